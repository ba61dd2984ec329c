/*
 * Turns the lines of "koder.ini" into a two-level tree of fixed group nodes with code nodes under
 * them, and writes codes into documents. The CodeLibrary functions do the pure text work: grouping
 * and counting lines, and splitting a dropped code into coloured pieces. CodeLibraryPage builds
 * the tree and keeps the state of the last pressed node in SelectedCodeText, m_placeholder,
 * m_groupSelected and m_dragArmed. A press on a node sets that state, and Infoga, makeDragData and
 * the drag all read it. A drag ends disarmed, so each drag needs a new press. A drop in a document
 * reaches dropCode through one shared EditorDropFilter.
 */
#include "sidepanel/CodeLibraryPage.h"

#include <QCoreApplication>
#include <QDropEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QSet>
#include <QVBoxLayout>

#include "core/base/Dispatcher.h"
#include "core/base/Helpers.h"
#include "core/help/Help.h"
#include "documents/Documents.h"
#include "documents/Form1.h"
#include "core/base/PlainTextEditor.h"
#include "sidepanel/SidePanelHooks.h"
#include "platform/AppPaths.h"
#include "platform/BusyCursor.h"
#include "platform/Controls.h"
#include "platform/Prompts.h"
#include "platform/RichEdit.h"
#include "platform/TextCodec.h"
#include "sidepanel/EditorDrops.h"
#include "sidepanel/PageIcons.h"
#include "sidepanel/SidePanel.h"

namespace CodeLibrary {

// Builds 28 groups: 26 letter groups, then "Special" and "Autogranska". Each has an empty parent,
// and its key is the letter or the word itself.
QList<Node> groups()
{
    QList<Node> out;
    for (char c = 'A'; c <= 'Z'; ++c) {
        const QString letter(QLatin1Char{c});
        out.append(Node{QString(), letter, letter + QStringLiteral("..."), GroupImage});
    }
    out.append(Node{QString(), QStringLiteral("Special"), QStringLiteral("Övriga specialtecken..."), GroupImage});
    out.append(Node{QString(), QStringLiteral("Autogranska"), QStringLiteral("Övriga koder sparat via autogranska..."),
                    SavedGroupImage});
    return out;
}

Library parse(const QStringList &lines)
{
    Library lib;
    // Keys start with the group keys. A code keyed "A" is therefore refused even when its group
    // exists, though it is still counted.
    QSet<QString> keys;
    for (const Node &g : groups())
        keys.insert(g.key);
    // A code is refused when its parent is no group or its key is already taken, so the first line
    // with a key wins. Callers raise the count before calling, so refused lines still count.
    const auto place = [&](const QString &parent, const QString &key, const QString &code) {
        if (!keys.contains(parent) || keys.contains(key))
            return;
        keys.insert(key);
        lib.codes.append(Node{parent, key, code, CodeImage});
    };
    for (const QString &line : lines) {
        // eq is -1 when there is no "=". In the first two branches the line surely has one,
        // because "=&" and the marker both contain it. The key is everything before the first "=",
        // the code everything after it; for example "amp=&amp;" gives the key "amp" and the code
        // "&amp;".
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (line.contains(QLatin1String("=&"))) {
            ++lib.count;
            place(QStringLiteral("Special"), line.left(eq), line.mid(eq + 1));
        } else if (line.size() >= SavedMarker.size() &&
                   line.left(SavedMarker.size()).compare(SavedMarker, Qt::CaseInsensitive) == 0) {
            ++lib.count;
            // Saved codes are keyed by the running count, so the third accepted line becomes
            // "Sparad via autogranska som kod: 3". That keeps their keys apart from one another.
            // The marker's only "=" is its last character, so the code is the rest of the line.
            place(QStringLiteral("Autogranska"),
                  QStringLiteral("Sparad via autogranska som kod: ") + QString::number(lib.count), line.mid(eq + 1));
        } else if (!line.isEmpty() && eq >= 0 && line.contains(QLatin1String(">...<"))) {
            ++lib.count;
            const QString code = line.mid(eq + 1);
            // The letter of the tag name: the character after the code's "<".
            const QString group = code.size() >= 2 ? code.mid(1, 1).toUpper() : QString();
            const bool letter = group.size() == 1 && group.at(0) >= QLatin1Char('A') && group.at(0) <= QLatin1Char('Z');
            if (letter)
                place(group, line.left(eq), code);
        }
    }
    return lib;
}

// For 12 the caption reads "HTML-koder:12 st", with no space after the colon.
QString countCaption(int count)
{
    return QStringLiteral("HTML-koder:") + QString::number(count) + QStringLiteral(" st");
}

Drop dropPieces(const QString &code, int placeholder)
{
    Drop d;
    const int n = int(code.size());
    const int p = placeholder - 1;
    // Without a valid placeholder the code is written as one tag piece and the caret goes after
    // it. An empty code writes nothing and leaves the caret at 0.
    if (placeholder < 1 || code.mid(p, 3) != QLatin1String("...")) {
        if (!code.isEmpty())
            d.pieces.append(DocPiece{PieceRole::Tag, code});
        d.caret = n;
        return d;
    }
    // Only the code's own characters are recoloured, whatever its shape.
    QList<bool> plain(n, false);
    for (const int i : {0, n - 1, p - 1, p + 3})
        if (i >= 0 && i < n && (i < p || i >= p + 3))
            plain[i] = true;
    for (int i = 0; i < n; ++i) {
        if (i >= p && i < p + 3)
            continue;
        const PieceRole role = plain.at(i) ? PieceRole::Text : PieceRole::Tag;
        // Neighbouring characters of one role merge into one piece. For "<b>...</b>" with
        // placeholder 4, the pieces are text "<", tag "b", text "><", tag "/b" and text ">", and
        // the caret ends at 3, where the placeholder was.
        if (!d.pieces.isEmpty() && d.pieces.last().role == role)
            d.pieces.last().text += code.at(i);
        else
            d.pieces.append(DocPiece{role, QString(code.at(i))});
    }
    d.caret = p;
    return d;
}

} // namespace CodeLibrary

namespace {

// Each node stores its key under this role in column 0; node() reads it back.
constexpr int KeyRole = Qt::UserRole;
// This private format carries the placeholder as decimal text, while the code travels as the
// drag's plain text. Only dropCode acts on it.
const QString DropFormat = QStringLiteral("application/x-orbelune-library-code");

QString libraryFile()
{
    return AppPaths::path(QStringLiteral("koder.ini"));
}

QIcon imageIcon(int image)
{
    switch (image) {
    case CodeLibrary::GroupImage:
        return sidePanelIcon(QStringLiteral("folder"), QStyle::SP_DirIcon);
    case CodeLibrary::SavedGroupImage:
        return sidePanelIcon(QStringLiteral("folder-documents"), QStyle::SP_DirLinkIcon);
    default:
        return sidePanelIcon(QStringLiteral("text-html"), QStyle::SP_FileIcon);
    }
}

EditorDropFilter *dropTargets()
{
    // One filter serves the program's whole run. It is made on the first drag and hands each drop
    // to dropCode.
    static auto *t = new EditorDropFilter(DropFormat, &CodeLibraryPage::dropCode);
    return t;
}

QPushButton *button(const QString &caption, const QString &tip, const char *name, QWidget *parent)
{
    QPushButton *b = makeButton(caption, tip, parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

} // namespace

CodeTreeView::CodeTreeView(CodeLibraryPage *page, QWidget *parent) : QTreeWidget(parent), m_page(page) {}

void CodeTreeView::startDrag(Qt::DropActions)
{
    // The tree's own drag is replaced: what gets dragged comes from the page's state, not from the
    // tree's selection.
    if (m_page)
        m_page->TreeView2_OLEStartDrag();
}

CodeLibraryPage::CodeLibraryPage(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("CodeLibraryPage"));
    Command10 = button(QStringLiteral("Infoga"), QStringLiteral("Infoga html-kod i dokumentet i editorn"), "Command10", this);
    Command9 = button(QStringLiteral("Redigera"), QStringLiteral("Öppnar listan med koder för redigering"), "Command9", this);
    Command16 = button(QStringLiteral("Kodguid"), QStringLiteral("Starta Kodguiden..."), "Command16", this);
    Command12 = button(QStringLiteral("+"), QStringLiteral("Expandera/minimera hela listan"), "Command12", this);
    QFont bold = Command12->font();
    bold.setBold(true);
    Command12->setFont(bold);
    Command12->setFixedWidth(Command12->fontMetrics().horizontalAdvance(QStringLiteral("+")) + 18);

    DescText = new QLabel(this);
    DescText->setObjectName(QStringLiteral("DescText"));
    DescText->setToolTip(QStringLiteral("Förklaringar till varje kod"));
    DescText->setFont(bold);
    DescText->setWordWrap(true);
    DescText->setAutoFillBackground(true);
    QPalette pal = DescText->palette();
    pal.setColor(QPalette::Window, Qt::white);
    pal.setColor(QPalette::WindowText, Qt::black);
    DescText->setPalette(pal);
    DescText->setFrameShape(QFrame::Panel);
    DescText->setFrameShadow(QFrame::Sunken);
    DescText->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    DescText->setMinimumHeight(DescText->fontMetrics().lineSpacing() * 3 + 6);
    DescText->setTextInteractionFlags(Qt::NoTextInteraction);
    // The box takes the page's width; a long description wraps inside it
    // and never widens the panel.
    DescText->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);

    TreeView2 = new CodeTreeView(this, this);
    TreeView2->setObjectName(QStringLiteral("TreeView2"));
    TreeView2->setHeaderHidden(true);
    TreeView2->setColumnCount(1);
    // The tree only starts drags; it never takes a drop, not even one of its own codes.
    TreeView2->setDragDropMode(QAbstractItemView::DragOnly);
    TreeView2->setDragEnabled(true);

    auto *top = new QHBoxLayout;
    top->setSpacing(3);
    top->addWidget(Command10);
    top->addWidget(Command9);
    top->addWidget(Command16);
    top->addWidget(Command12);
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(2, 2, 2, 2);
    lay->addLayout(top);
    lay->addWidget(DescText);
    lay->addWidget(TreeView2, 1);

    connect(Command10, &QPushButton::clicked, this, &CodeLibraryPage::Command10_Click);
    connect(Command9, &QPushButton::clicked, this, &CodeLibraryPage::Command9_Click);
    connect(Command16, &QPushButton::clicked, this, &CodeLibraryPage::Command16_Click);
    connect(Command12, &QPushButton::clicked, this, &CodeLibraryPage::Command12_Click);
    // A press, so that the node a drag starts from is the one clicked.
    connect(TreeView2, &QTreeWidget::itemPressed, this, [this](QTreeWidgetItem *item) {
        // In What's This mode a press shows the tree's help and does not change the selected code.
        if (WhatsThis::isOn())
            TreeView2_Click();
        else
            TreeView2_NodeClick(item);
    });
    connect(TreeView2, &QTreeWidget::itemExpanded, this, &CodeLibraryPage::TreeView2_Expand);
    connect(TreeView2, &QTreeWidget::itemCollapsed, this, &CodeLibraryPage::TreeView2_Collapse);
}

void CodeLibraryPage::load()
{
    DescText->setText(QStringLiteral("Läser in lista..."));
    // Paints "Läser in lista..." before the load blocks the event loop.
    QCoreApplication::processEvents();
    LaddaKoder();
}

QTreeWidgetItem *CodeLibraryPage::node(const QString &key) const
{
    for (QTreeWidgetItemIterator it(TreeView2); *it; ++it)
        if ((*it)->data(0, KeyRole).toString() == key)
            return *it;
    return nullptr;
}

void CodeLibraryPage::LaddaKoder()
{
    const QString file = libraryFile();
    if (!QFileInfo(file).isFile()) {
        msgBox(QStringLiteral("Lista med HTML-koder kunde ej hittas"), QStringLiteral("Filen ") + file + QStringLiteral(" saknas!"),
               MsgIcon::Critical, MsgButtons::OK);
        return;
    }
    BusyCursor wait;
    // Gives the reader the same test parse uses: a line counts as a code when a one-line parse
    // accepts it.
    const auto isCode = [](const QString &line) { return CodeLibrary::parse({line}).count > 0; };
    const TextCodec::CheckedData read = TextCodec::readCheckedDataLines(file, isCode);
    // An empty library is one the user emptied; a damaged one is told and
    // never shown as if it were empty: the tree stays as it was.
    if (!read.ok() && read.problem != TextCodec::CheckedData::Problem::Empty) {
        DescText->setText(QStringLiteral("HTML-koder: filen är skadad"));
        // The busy cursor ends before the message box, so the box does not come up under the wait
        // cursor.
        wait.end();
        msgBox(QStringLiteral("Lista med HTML-koder kunde ej läsas"),
               QStringLiteral("Filen ") + file + QLatin1Char(' ') + read.why, MsgIcon::Critical, MsgButtons::OK);
        return;
    }
    // The old tree is cleared only after a read that is usable. The groups come first, and parse
    // places codes only under group keys, so every code finds its parent item in groupItems.
    TreeView2->clear();
    QHash<QString, QTreeWidgetItem *> groupItems;
    for (const CodeLibrary::Node &g : CodeLibrary::groups()) {
        auto *item = new QTreeWidgetItem(TreeView2, QStringList{g.text});
        item->setData(0, KeyRole, g.key);
        item->setIcon(0, imageIcon(g.image));
        groupItems.insert(g.key, item);
    }
    const CodeLibrary::Library lib = CodeLibrary::parse(read.lines);
    for (const CodeLibrary::Node &c : lib.codes) {
        auto *item = new QTreeWidgetItem(groupItems.value(c.parent), QStringList{c.text});
        item->setData(0, KeyRole, c.key);
        item->setIcon(0, imageIcon(c.image));
    }
    // The count includes refused lines, so the caption can be higher than the number of code
    // nodes.
    DescText->setText(CodeLibrary::countCaption(lib.count));
}

void CodeLibraryPage::TreeView2_NodeClick(QTreeWidgetItem *item)
{
    if (!item)
        return;
    // Every press arms a drag, even one on a group; makeDragData still refuses groups.
    m_dragArmed = true;
    SelectedCodeText = item->text(0);
    // The description box shows the node's key, which for a code is the name before its "=" in the
    // file.
    DescText->setText(item->data(0, KeyRole).toString());
    // Group nodes stand for no code: they insert and drag nothing.
    m_groupSelected = item->parent() == nullptr;
    // indexOf gives -1 when there is no placeholder, so the result is 0. For "<b>...</b>" it is 4.
    m_placeholder = m_groupSelected ? 0 : int(SelectedCodeText.indexOf(QLatin1String("..."))) + 1;
}

void CodeLibraryPage::TreeView2_Expand()
{
    // After an expand or collapse a drag carries 0, so dropPieces writes the whole code, "..."
    // included, in the tag colour.
    m_placeholder = 0;
}

void CodeLibraryPage::TreeView2_Collapse()
{
    m_placeholder = 0;
}

void CodeLibraryPage::TreeView2_Click()
{
    if (!WhatsThis::isOn())
        return;
    WhatsThis::end();
    ShowButtonHelp(QStringLiteral("1008"));
}

void CodeLibraryPage::Command10_Click()
{
    // Group nodes and text starting with "Koder: " insert nothing.
    if (m_groupSelected || SelectedCodeText.startsWith(QLatin1String("Koder: ")))
        return;
    std::optional<DocWriter> w = DocWriter::forActive(DocWriter::IfNone::Tell);
    if (!w)
        return;
    RichEdit *ed = w->editor();
    if (!ed->selText().isEmpty())
        msgBox(QStringLiteral("Information"),
               QStringLiteral("Du har text markerad, vald HTML-kod kommer att infogas efter den markerade texten!"),
               MsgIcon::Exclamation, MsgButtons::OK);
    if (!w->document())
        return;
    const QString code = SelectedCodeText;
    // The code goes in after the selected text, which stays as it is.
    ed->setSelStart(ed->selStart() + ed->selLength());
    const qsizetype dots = code.indexOf(QLatin1String("..."));
    if (dots >= 0) {
        const int start = ed->selStart();
        w->write(PieceRole::Tag, code);
        // The placeholder of the copy just written, whatever stands earlier in the text.
        ed->select(start + int(dots), 3);
        // Whatever is typed over the selected placeholder takes the text role.
        DocWriter::setTyping(ed, PieceRole::Text);
    } else if (!code.isEmpty()) {
        w->write(PieceRole::Html, code);
    }
    ed->setFocus();
}

void CodeLibraryPage::Command9_Click()
{
    const QString file = libraryFile();
    if (!QFileInfo(file).isFile()) {
        msgBox(QStringLiteral("Fil saknas"), QStringLiteral("Filen ") + file + QStringLiteral(" med koder saknas!"),
               MsgIcon::Exclamation, MsgButtons::OK);
        return;
    }
    // The tree is reloaded only when the edit reports true.
    if (EditListFile(file))
        LaddaKoder();
}

void CodeLibraryPage::Command12_Click()
{
    ChkTreeAction(TreeView2, Command12);
}

void CodeLibraryPage::Command16_Click()
{
    sidePanelHooks().showCodeWizard();
}

QMimeData *CodeLibraryPage::makeDragData() const
{
    // No data before any press, after a drag has used the press, on a group node, or for an empty
    // code.
    if (!m_dragArmed || m_groupSelected || SelectedCodeText.isEmpty())
        return nullptr;
    auto *data = new QMimeData;
    data->setText(SelectedCodeText);
    data->setData(DropFormat, QByteArray::number(m_placeholder));
    return data;
}

bool CodeLibraryPage::dropCode(Form1 *document, const QPoint &viewportPos, const QMimeData *data)
{
    if (!data || !data->hasFormat(DropFormat))
        return false;
    bool ok = false;
    // A format payload that is not a number refuses the drop.
    const int placeholder = data->data(DropFormat).toInt(&ok);
    if (!ok)
        return false;
    std::optional<DocWriter> w = writerAtDropPoint(document, viewportPos);
    if (!w)
        return false;
    RichEdit *editor = document->Text1;
    const CodeLibrary::Drop drop = CodeLibrary::dropPieces(data->text(), placeholder);
    // The caret offset is relative to where the write starts, and writerAtDropPoint has already
    // moved the cursor to the drop point.
    const int start = editor->selStart();
    w->write(drop.pieces);
    editor->setSelStart(start + drop.caret);
    editor->setFocus();
    return true;
}

void CodeLibraryPage::TreeView2_OLEStartDrag()
{
    QMimeData *data = makeDragData();
    if (!data)
        return;
    // runDrag returns only when the drag is over, whether the real drag or a replacement runner
    // ran it.
    dropTargets()->runDrag(TreeView2, data);
    // The next drag needs a new click on a node.
    m_dragArmed = false;
}
