/*
 * Shows the files of one folder in a tree grouped by kind, and acts on the file node last clicked:
 * inserting or dragging its tag into a document, previewing or playing it, opening, trashing or
 * describing it. A click on a file node fills TreeFileName, TreeFilePath and m_fileName and arms
 * the drag. A refill, a click on a group node or a delete clears all four together. A drag goes
 * from FileTreeView::startDrag to TreeView1_OLEStartDrag, which hands the data to the shared
 * EditorDropFilter. The filter's static callback dropFileText only records the drop point. Once
 * the drag has returned, the file is copied into the receiving document's folder and its tag is
 * written at that point.
 */
#include "sidepanel/FilePage.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDateTime>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDropEvent>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QMenuBar>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QTextCursor>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <optional>

#include "core/base/Dispatcher.h"
#include "core/base/AppState.h"
#include "core/base/Helpers.h"
#include "core/base/PictureSize.h"
#include "core/help/Help.h"
#include "core/info/CopyToWorkDir.h"
#include "core/pickers/FolderBrowser.h"
#include "core/pickers/Pickers.h"
#include "documents/DocWriter.h"
#include "documents/Documents.h"
#include "documents/FileKinds.h"
#include "documents/Form1.h"
#include "documents/RecentFiles.h"
#include "sidepanel/SidePanelHooks.h"
#include "platform/BusyCursor.h"
#include "platform/Prompts.h"
#include "platform/RichEdit.h"
#include "platform/SafeRead.h"
#include "platform/Services.h"
#include "platform/TextCodec.h"
#include "sidepanel/EditorDrops.h"
#include "sidepanel/FileTreeTags.h"
#include "sidepanel/PageIcons.h"
#include "sidepanel/SidePanel.h"

namespace {

// Group nodes never get this role, so an empty value is how every handler tells a group node from
// a file node; groups keep their key under the next role instead.
constexpr int NameRole = Qt::UserRole;   // the file's name on disk; empty for a group node
// The drop filter takes only drops carrying this format; its payload is the tag kind as decimal
// text, so kind 3 travels as the bytes "3".
const QString DropFormat = QStringLiteral("application/x-orbelune-file-tag");

// Where a drop of the file came down. The tag is written once the drag is
// over and the file's copy into the working folder is settled: what the tag
// names depends on it, and the question about it may not come while the
// mouse still holds the drag.
struct PendingDrop {
    // A QPointer reads null if the document closes between the drop and the end of the drag, and
    // that is checked before anything is written.
    QPointer<Form1> document;
    // The character position under the drop point, worked out while the drop event is current,
    // because the viewport point means nothing once the drag is over.
    int position = 0;
    // Text and kind as the drag carried them; both are rebuilt when the copy into the working
    // folder ends up under another name.
    QString text;
    int kind = 0;
};

// One slot shared by the static dropFileText, which has no page to write to, and the drag that
// reads it afterwards; it is emptied before and after each drag, so a drop is only ever taken by
// the drag that made it.
std::optional<PendingDrop> &pendingDrop()
{
    static std::optional<PendingDrop> drop;
    return drop;
}

// A picture's size attributes for the tag; nothing for other files.
QString sizeTextOf(const QString &shownName, const QString &path)
{
    // Only gif and jpg get size attributes; every other type gives an empty string, which the tag
    // builders receive unchanged.
    const QString type = FileKinds::typeOf(shownName);
    return type == QLatin1String("gif") || type == QLatin1String("jpg") ? GetImageSizeAttr(path) : QString();
}
// The HTML preview is cut to this many characters of decoded text, matching the 29 Kb its window
// title states.
constexpr int PreviewChars = 29000;

// A tool button whose icon comes from the icon theme, with the style's standard pixmap as
// fallback; auto-raise is off, so it is drawn as a button at rest.
QToolButton *iconButton(QWidget *parent, const char *name, const QString &theme, QStyle::StandardPixmap fallback,
                        const QString &tip)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setIcon(sidePanelIcon(theme, fallback));
    b->setToolTip(tip);
    b->setAutoRaise(false);
    return b;
}

// Made on first use and never deleted, so every drag from any FilePage goes through the same
// filter, bound to DropFormat and dropFileText.
EditorDropFilter *dropTargets()
{
    static auto *t = new EditorDropFilter(DropFormat, &FilePage::dropFileText);
    return t;
}

} // namespace

FileTreeView::FileTreeView(FilePage *page, QWidget *parent) : QTreeWidget(parent), m_page(page) {}

// The supported actions are ignored; without an armed click the tree starts no drag at all, not
// even its default one.
void FileTreeView::startDrag(Qt::DropActions)
{
    if (m_page && m_page->dragArmed())
        m_page->TreeView1_OLEStartDrag();
}

FilePage::FilePage(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FilePage"));

    Command20 = new QPushButton(QStringLiteral("Infoga fil"), this);
    Command20->setObjectName(QStringLiteral("Command20"));
    Command20->setToolTip(QStringLiteral("Infoga markerad fil på den plats i dokumentet där markören står..."));
    Command17 = new QPushButton(QStringLiteral("Uppdatera"), this);
    Command17->setObjectName(QStringLiteral("Command17"));
    Command17->setToolTip(QStringLiteral("Läser in alla filer på nytt i aktuell katalog"));
    Command8 = iconButton(this, "Command8", QStringLiteral("user-bookmarks"), QStyle::SP_DirHomeIcon,
                          QStringLiteral("Hoppa till favoritkatalog"));
    Command21 = iconButton(this, "Command21", QStringLiteral("help-browser"), QStyle::SP_DialogHelpButton,
                           QStringLiteral("Funktionstips om denna meny"));
    Command32 = iconButton(this, "Command32", QStringLiteral("image-x-generic"), QStyle::SP_FileDialogContentsView,
                           QStringLiteral("Visa alla bilder i fotoalbumet..."));
    Command33 = iconButton(this, "Command33", QStringLiteral("edit-find"), QStyle::SP_FileDialogInfoView,
                           QStringLiteral("Granska innehållet i markerad fil..."));
    Command38 = iconButton(this, "Command38", QStringLiteral("document-properties"), QStyle::SP_FileDialogDetailedView,
                           QStringLiteral("Visa egenskaper för markerad fil..."));
    Command35 = iconButton(this, "Command35", QStringLiteral("insert-link"), QStyle::SP_ArrowUp,
                           QStringLiteral("Infoga som klickbar bild (bildmapp)..."));
    Command36 = iconButton(this, "Command36", QStringLiteral("user-trash"), QStyle::SP_TrashIcon,
                           QStringLiteral("Radera markerad fil..."));
    Command37 = iconButton(this, "Command37", QStringLiteral("document-open"), QStyle::SP_DialogOpenButton,
                           QStringLiteral("Öppna markerat dokument i nytt fönster..."));
    Command13 = new QPushButton(QStringLiteral("+"), this);
    Command13->setObjectName(QStringLiteral("Command13"));
    Command13->setToolTip(QStringLiteral("Expandera/minimera hela listan"));
    Command13->setFixedWidth(Command13->fontMetrics().horizontalAdvance(QStringLiteral("+")) + 24);
    // Delete, picture and open stay off until a file node is clicked.
    setSelectionButtons(false, false, false);

    Dir1 = new FolderBrowser(FolderBrowser::Locations | FolderBrowser::Folders, this);
    Dir1->setObjectName(QStringLiteral("Dir1"));
    Dir1->setLabels(QString(), QString(), QString());
    Dir1->setPattern(FileKinds::Pattern);

    TreeView1 = new FileTreeView(this, this);
    TreeView1->setObjectName(QStringLiteral("TreeView1"));
    TreeView1->setHeaderHidden(true);
    TreeView1->setColumnCount(1);
    TreeView1->setUniformRowHeights(true);
    TreeView1->setToolTip(QStringLiteral("Du kan även dra in filer och släppa dem i dokumenten..."));
    // Drag-only, but dragging stays disabled until a click on a file arms it.
    TreeView1->setDragDropMode(QAbstractItemView::DragOnly);
    TreeView1->setDragEnabled(false);

    auto *row1 = new QHBoxLayout;
    row1->setContentsMargins(0, 0, 0, 0);
    row1->addWidget(Command20);
    row1->addWidget(Command17);
    row1->addStretch(1);
    row1->addWidget(Command8);
    row1->addWidget(Command21);
    auto *row2 = new QHBoxLayout;
    row2->setContentsMargins(0, 0, 0, 0);
    for (QWidget *w : {static_cast<QWidget *>(Command32), static_cast<QWidget *>(Command33),
                       static_cast<QWidget *>(Command38), static_cast<QWidget *>(Command35),
                       static_cast<QWidget *>(Command36), static_cast<QWidget *>(Command37)})
        row2->addWidget(w);
    row2->addStretch(1);
    row2->addWidget(Command13);
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(4, 4, 4, 0);
    lay->addLayout(row1);
    lay->addLayout(row2);
    lay->addWidget(Dir1, 2);
    lay->addWidget(TreeView1, 3);

    connect(Command20, &QPushButton::clicked, this, &FilePage::InsertFileTag);
    connect(Command17, &QPushButton::clicked, this, &FilePage::Command17_Click);
    connect(Command8, &QToolButton::clicked, this, &FilePage::Command8_Click);
    connect(Command21, &QToolButton::clicked, this, &FilePage::Command21_Click);
    connect(Command32, &QToolButton::clicked, this, &FilePage::Command32_Click);
    connect(Command33, &QToolButton::clicked, this, &FilePage::GranskaTreeFile);
    connect(Command38, &QToolButton::clicked, this, &FilePage::ShowFileProperties);
    connect(Command35, &QToolButton::clicked, this, &FilePage::Command35_Click);
    connect(Command36, &QToolButton::clicked, this, &FilePage::DeleteTreeFile);
    connect(Command37, &QToolButton::clicked, this, &FilePage::OpenTreeFile);
    connect(Command13, &QPushButton::clicked, this, &FilePage::Command13_Click);
    connect(Dir1, &FolderBrowser::folderChanged, this, &FilePage::Dir1_Change);
    // The tree keeps the files of the folder still shown, and the user learns why.
    connect(Dir1, &FolderBrowser::folderUnreadable, this, &tellFolderUnreadable);
    // After the browser's own handling: a location it could not move to is told.
    connect(Dir1->locationList, &QComboBox::activated, this, [this](int index) {
        Drive1_Change(Dir1->locationList->itemData(index).toString());
    });
    // With what's-this help on, a click shows the tree's help instead of selecting the file.
    connect(TreeView1, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item) {
        if (WhatsThis::isOn())
            TreeView1_Click();
        else
            TreeView1_NodeClick(item);
    });
    // The first fill reads whatever folder the browser already holds.
    FillFileTypeTree();
}

QString FilePage::folder() const
{
    return Dir1->folder();
}

// An empty path is refused. When the cleaned path is the folder already shown, the tree is simply
// refilled here; otherwise the browser's own answer is returned.
bool FilePage::setFolder(const QString &path)
{
    if (path.isEmpty())
        return false;
    const QString clean = FolderBrowser::cleanFolder(path);
    if (clean == Dir1->folder()) {
        FillFileTypeTree();
        return true;
    }
    return Dir1->setFolder(clean);
}

void FilePage::setSelectionButtons(bool file, bool picture, bool document)
{
    Command36->setEnabled(file);
    Command35->setEnabled(picture);
    Command37->setEnabled(document);
}

// Rebuilds the tree from scratch: one top-level item per group, in FileKinds::groups order, then
// each listed file under the group groupOf names. Files with a negative group are left out. Each
// group's image must index the six-slot icon array; slot 0 is never loaded, so image 0 shows no
// icon.
void FilePage::FillFileTypeTree()
{
    TreeView1->clear();
    BusyCursor busy;
    // A refill forgets the clicked file: no button acts on a node that is gone.
    TreeFileName.clear();
    TreeFilePath.clear();
    m_fileName.clear();
    m_dragArmed = false;
    TreeView1->setDragEnabled(false);
    setSelectionButtons(false, false, false);

    const QList<FileKinds::Group> &groups = FileKinds::groups();
    QList<QTreeWidgetItem *> groupItems;
    for (const FileKinds::Group &g : groups) {
        auto *item = new QTreeWidgetItem(TreeView1);
        item->setText(0, g.text);
        item->setData(0, Qt::UserRole + 1, g.key);
        groupItems << item;
    }
    static const char *const themes[] = {nullptr, "text-html", "image-x-generic", "video-x-generic", "audio-x-generic",
                                         "camera-photo"};
    static const QStyle::StandardPixmap fallbacks[] = {QStyle::SP_FileIcon, QStyle::SP_FileIcon,
                                                       QStyle::SP_FileDialogContentsView, QStyle::SP_MediaPlay,
                                                       QStyle::SP_MediaVolume, QStyle::SP_FileDialogContentsView};
    QIcon icons[6];
    for (int i = 1; i <= 5; ++i)
        icons[i] = sidePanelIcon(QString::fromLatin1(themes[i]), fallbacks[i]);
    for (int i = 0; i < groups.size(); ++i)
        groupItems[i]->setIcon(0, icons[groups.at(i).image]);

    for (const QString &name : FileKinds::listedFiles(folder())) {
        const int g = FileKinds::groupOf(name);
        if (g < 0)
            continue;
        auto *item = new QTreeWidgetItem(groupItems.at(g));
        item->setText(0, name);
        item->setData(0, NameRole, name);
        item->setIcon(0, icons[groups.at(g).image]);
    }
}

// A node counts as a file when it carries a name on disk. The button tests search the shown text
// in lower case: "Foto.JPG" enables the picture button, and ".htm" also matches ".html" for the
// open button. A group node clears the selection and disarms the drag.
void FilePage::TreeView1_NodeClick(QTreeWidgetItem *item)
{
    if (!item)
        return;
    const QString text = item->text(0);
    const QString lower = text.toLower();
    const QString name = item->data(0, NameRole).toString();
    const bool file = !name.isEmpty();
    setSelectionButtons(file,
                        file && (lower.contains(QLatin1String(".jpg")) || lower.contains(QLatin1String(".gif"))),
                        file && lower.contains(QLatin1String(".htm")));
    if (!file) {
        TreeFileName.clear();
        TreeFilePath.clear();
        m_fileName.clear();
        m_dragArmed = false;
    } else {
        m_fileName = name;
        TreeFileName = text;
        TreeFilePath = joinPath(folder(), name);
        m_dragArmed = true;
    }
    TreeView1->setDragEnabled(m_dragArmed);
}

// Acts only in what's-this mode, which it ends before showing the tree's help.
void FilePage::TreeView1_Click()
{
    if (!WhatsThis::isOn())
        return;
    WhatsThis::end();
    ShowButtonHelp(QStringLiteral("1006"));
}

// An empty folder is not stored; the tree is refilled in either case.
void FilePage::Dir1_Change()
{
    const QString path = folder();
    if (!path.isEmpty())
        Services::settings().set(QStringLiteral("Default"), QStringLiteral("DragDir"), path);
    FillFileTypeTree();
}

// Runs after the browser has handled the pick: if its location is not the cleaned pick, the move
// failed and the user is told. An empty pick is ignored.
void FilePage::Drive1_Change(const QString &pickedLocation)
{
    if (pickedLocation.isEmpty() || Dir1->location() == FolderBrowser::cleanFolder(pickedLocation))
        return;
    tellFolderUnavailable();
}

// A cancelled choice arrives empty and does nothing; a folder that cannot be entered is reported.
void FilePage::Command8_Click()
{
    if (WhatsThis::isOn()) {
        WhatsThis::end();
        ShowButtonHelp(QStringLiteral("1001"));
        return;
    }
    const QString chosen = FavoritDirs::choose();
    if (!chosen.isEmpty() && !setFolder(chosen))
        tellFolderUnavailable();
}

void FilePage::Command13_Click()
{
    ChkTreeAction(TreeView1, Command13);
}

void FilePage::Command17_Click()
{
    FillFileTypeTree();
}

// Needs an open document and a clicked file, and the user's yes. CopyToWorkDir returns the name it
// wrote under. When that equals the name on disk, the tag uses the tree's shown name; otherwise it
// uses the new name. The size attributes still come from the original file.
void FilePage::InsertFileTag()
{
    if (!AnyDocumentsLeft() || TreeFileName.isEmpty())
        return;
    const int answer = msgBox(QStringLiteral("Infoga filtyp i dokument"),
                              QStringLiteral("Infoga vald filtyp i dokumentet där markören är placerad?"),
                              MsgIcon::Question, MsgButtons::YesNo, Answer::Yes);
    if (answer != Answer::Yes)
        return;
    // Copied first: the tag names the copy, or the file where it lies.
    const QString shown = TreeFileName;
    const QString path = TreeFilePath;
    const QString name = m_fileName;
    const QString written = CopyToWorkDir(folder(), name);
    const DocPieces pieces = FileTreeTags::insertPieces(written == name ? shown : written, sizeTextOf(shown, path));
    if (std::optional<DocWriter> w = DocWriter::forActive(DocWriter::IfNone::Quiet)) {
        if (RichEdit *editor = w->editor())
            editor->setFocus();
        w->write(pieces);
    }
}

// The caller owns the returned data; runDrag takes it over. DialogAnswer is set to the tag kind
// even though the drag may never land.
QMimeData *FilePage::makeDragData()
{
    if (!AnyDocumentsLeft() || TreeFileName.isEmpty())
        return nullptr;
    QString text;
    int kind = 0;
    if (!FileTreeTags::dragText(TreeFileName, sizeTextOf(TreeFileName, TreeFilePath), text, kind))
        return nullptr;
    state().DialogAnswer = kind;
    auto *data = new QMimeData;
    data->setText(text);
    data->setData(DropFormat, QByteArray::number(kind));
    return data;
}

// Static, so it can serve as the filter's handler. It writes nothing: it checks the format, the
// decimal kind and that the document has an editor, then records where the drop came down. A
// second drop in the same drag replaces the first.
bool FilePage::dropFileText(Form1 *document, const QPoint &viewportPos, const QMimeData *data)
{
    if (!data || !data->hasFormat(DropFormat))
        return false;
    bool ok = false;
    const int kind = data->data(DropFormat).toInt(&ok);
    if (!ok)
        return false;
    if (!document || !document->Text1)
        return false;
    pendingDrop() = PendingDrop{document, document->Text1->cursorForPosition(viewportPos).position(), data->text(), kind};
    return true;
}

QObject *FilePage::dropFilter()
{
    return dropTargets();
}

// The values are copied before the drag, which runs its own event loop. The pending slot is
// emptied first so a drop left from an earlier drag cannot be taken. After the drag the drop is
// copied into the document's working folder, and the tag is written at the recorded position.
void FilePage::TreeView1_OLEStartDrag()
{
    QMimeData *data = makeDragData();
    if (!data)
        return;
    if (RichEdit *editor = ActiveEditor())
        editor->setFocus();
    // The name is taken now: the drop may refill the tree.
    const QString source = folder();
    const QString name = m_fileName;
    const QString shown = TreeFileName;
    const QString path = TreeFilePath;
    pendingDrop().reset();
    // Blocks until the drag ends; true only when a document took the drop.
    const bool dropped = dropTargets()->runDrag(TreeView1, data);
    // The next drag needs a new click on a file node.
    m_dragArmed = false;
    TreeView1->setDragEnabled(false);
    // Moving out of an optional leaves it engaged with a moved-from value, so the slot is reset as
    // well.
    std::optional<PendingDrop> drop = std::move(pendingDrop());
    pendingDrop().reset();
    if (!dropped || !drop)
        return;
    // Copied once the drop has landed and the drag is over: a cancelled drag
    // copies nothing, and a question about a file already in the working
    // folder never comes up while the mouse still holds the drag. The
    // document that takes the drop is the one whose folder counts, active or
    // not.
    if (!drop->document || !drop->document->Text1)
        return;
    // The copy goes to the folder of the document that took the drop, which need not be the active
    // one.
    const QString written = CopyToFolder(drop->document->workDir(), source, name);
    // If the copy landed under another name, the text and kind are rebuilt for it; when no drag
    // text can be made for that name, nothing is written.
    if (written != name && !FileTreeTags::dragText(written, sizeTextOf(shown, path), drop->text, drop->kind))
        return;
    // Checked again after the copy, which may ask a question and so run events during which the
    // document can close.
    Form1 *document = drop->document;
    if (!document || !document->Text1)
        return;
    RichEdit *editor = document->Text1;
    QTextCursor at = editor->textCursor();
    // The text may have changed since the drop, so the position is clamped. characterCount
    // includes the final paragraph separator: for "abc" it is 4, so positions run from 0 to 3.
    at.setPosition(qBound(0, drop->position, int(editor->document()->characterCount() - 1)));
    editor->setTextCursor(at);
    std::optional<DocWriter> w = DocWriter::forDocument(document, DocWriter::IfNone::Quiet);
    if (!w)
        return;
    // The kind chooses the writer's role for the text.
    w->write(FileTreeTags::roleOfKind(drop->kind), drop->text);
    editor->setFocus();
}

namespace {

// The preview of a picture: its pixels, size in pixels and bytes in the caption.
QWidget *showPicture(const QString &path, const QImage &image, QSize natural, QWidget *parent)
{
    // A modeless window that deletes itself on close; the caller keeps a QPointer to it. It is
    // sized to the picture plus 24 and capped at 900 by 700: a 640×480 picture gets 664×504, and a
    // 1600×1200 one gets 900×700 with scrolling.
    auto *w = new QDialog(parent);
    w->setObjectName(QStringLiteral("GranskaBild"));
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->setWindowTitle(QStringLiteral("Pixels ") + pixelSizeText(natural) + QStringLiteral(", ")
                      + QString::number(QFileInfo(path).size()) + QStringLiteral(" bytes"));
    auto *label = new QLabel(w);
    label->setPixmap(QPixmap::fromImage(image));
    auto *scroll = new QScrollArea(w);
    scroll->setWidget(label);
    auto *lay = new QVBoxLayout(w);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->addWidget(scroll);
    w->resize(qMin(image.width() + 24, 900), qMin(image.height() + 24, 700));
    w->show();
    return w;
}

} // namespace

// Chooses the preview by type: pictures in a modeless window, HTML as text in a modal one, wav
// through the sound service, mid and avi through the desktop, and a notice for au. Other types do
// nothing. The busy cursor is ended before each message box.
void FilePage::GranskaTreeFile()
{
    if (TreeFilePath.isEmpty())
        return;
    BusyCursor busy;
    const QString path = TreeFilePath;
    const QString type = FileKinds::typeOf(path);
    if (type == QLatin1String("gif") || type == QLatin1String("jpg")) {
        // Only one picture preview at a time. processEvents lets the close go through before the
        // new picture is decoded.
        if (m_picturePreview)
            m_picturePreview->close();
        QCoreApplication::processEvents();
        // Decoded no larger than the screen: a camera picture of many
        // megapixels is previewed without holding all its pixels.
        const QScreen *screen = window()->screen();
        // Without a screen, 1024×768 bounds the decode.
        const QSize bounds = screen ? screen->availableSize() : QSize(1024, 768);
        const LoadedPicture picture = loadPicture(path, bounds);
        busy.end();
        if (picture.image.isNull()) {
            msgBox(QStringLiteral("Fel uppstod"),
                   picture.tooBig ? TooBigToShow
                                  : QStringLiteral("Kunde ej läsa in filen ") + path + QStringLiteral("!"),
                   MsgIcon::Exclamation);
            return;
        }
        // The caption shows the picture's natural size when the loader reports one, otherwise the
        // size of the decoded image.
        m_picturePreview = showPicture(path, picture.image,
                                       picture.natural.isValid() ? picture.natural : picture.image.size(), window());
    } else if (type == QLatin1String("htm") || type == QLatin1String("html")) {
        const FileRead read = readRegularFile(path);
        busy.end();
        if (read.status != FileRead::Status::Ok) {
            msgBox(QStringLiteral("Fel uppstod"), QStringLiteral("Kunde ej läsa in filen ") + path + QStringLiteral("!"),
                   MsgIcon::Exclamation);
            return;
        }
        // Decoded in full, then cut to PreviewChars characters.
        const QString text = TextCodec::decodeDocument(read.bytes).text.left(PreviewChars);
        auto *view = new QDialog(window());
        view->setObjectName(QStringLiteral("ViewDokument"));
        view->setWindowTitle(QStringLiteral("Visar max 29 Kb av ") + path);
        auto *menu = new QMenuBar(view);
        QAction *close = menu->addAction(QStringLiteral("Stäng"));
        close->setObjectName(QStringLiteral("Close"));
        connect(close, &QAction::triggered, view, &QDialog::reject);
        auto *edit = new QPlainTextEdit(view);
        edit->setObjectName(QStringLiteral("Text1"));
        edit->setPlainText(text);
        auto *lay = new QVBoxLayout(view);
        lay->setMenuBar(menu);
        lay->addWidget(edit);
        view->resize(640, 420);
        // Modal and deleted directly afterwards, so nothing outlives the call.
        Services::modal().exec(view);
        delete view;
    } else if (type == QLatin1String("wav")) {
        if (Services::sound().hasOutputDevice()) {
            Services::sound().play(path);
        } else {
            busy.end();
            msgBox(QStringLiteral("Ljudkort saknas"), QStringLiteral("Du kan inte lyssna på denna ljudfil tyvärr!"),
                   MsgIcon::Exclamation);
        }
    } else if (type == QLatin1String("mid") || type == QLatin1String("avi")) {
        // The desktop's own player for the type plays it beside the program.
        Services::launcher().openUrl(QUrl::fromLocalFile(path), [path] {
            msgBox(QStringLiteral("Kan ej spela upp fil"),
                   QStringLiteral("Det finns inget program som kan spela upp filen ") + path + QStringLiteral("!"),
                   MsgIcon::Exclamation);
        });
    } else if (type == QLatin1String("au")) {
        busy.end();
        msgBox(QStringLiteral("Kan ej spela upp ljudfil"),
               QStringLiteral("Tyvärr så stöder inte programmet ljudfiler av typen .au ännu..."), MsgIcon::Exclamation);
    }
}

// Acts only when the current item still carries the clicked name on disk, so the node removed is
// the file that was deleted. DialogAnswer holds the answer first and then the failure count. On
// success only that node is removed, without a refill, and the selection state is cleared as on a
// group click.
void FilePage::DeleteTreeFile()
{
    QTreeWidgetItem *item = TreeView1->currentItem();
    if (TreeFileName.isEmpty() || m_fileName.isEmpty() || !item || item->data(0, NameRole).toString() != m_fileName)
        return;
    const QString path = joinPath(folder(), m_fileName);
    const int answer = msgBox(QStringLiteral("Radera markerad fil"),
                              QStringLiteral("Vill du radera filen ") + path + QStringLiteral(" från hårddisken?"),
                              MsgIcon::Question, MsgButtons::YesNo, Answer::No, true);
    state().DialogAnswer = answer;
    if (answer != Answer::Yes)
        return;
    const int failed = FileKinds::DeleteToRecycleBin({path});
    state().DialogAnswer = failed;
    if (failed) {
        msgBox(QStringLiteral("Radera markerad fil"),
               QStringLiteral("Filen ") + path + QStringLiteral(" kunde inte flyttas till papperskorgen. ")
                   + FileKinds::trashFailureReason(path),
               MsgIcon::Exclamation);
        return;
    }
    delete item;
    TreeFileName.clear();
    TreeFilePath.clear();
    m_fileName.clear();
    m_dragArmed = false;
    TreeView1->setDragEnabled(false);
    setSelectionButtons(false, false, false);
    QCoreApplication::processEvents();
}

// Works from the current item's name on disk rather than the stored name. A document already open
// stops here, as does a failed open. A successful open makes its folder the working folder, adds
// it to the recent files and loads the tree for the now-active document.
void FilePage::OpenTreeFile()
{
    QTreeWidgetItem *item = TreeView1->currentItem();
    if (TreeFileName.isEmpty() || !item)
        return;
    if (!item->text(0).contains(QLatin1String(".htm"), Qt::CaseInsensitive)) {
        msgBox(QStringLiteral("Information"), QStringLiteral("Denna funktion fungerar endast med markerade dokument..."),
               MsgIcon::Information, MsgButtons::OK, 0, true);
        return;
    }
    const QString path = joinPath(folder(), item->data(0, NameRole).toString());
    if (ChkDocAlreadyOpen(path))
        return;
    if (!OpenDocument(path))
        return;
    state().WorkDir = folderPart(path);
    AddRecentFile(path);
    if (Form1 *doc = ActiveDocument())
        LoadTreeDocument(doc->Caption());
}

// Shows a modal dialog built from QFileInfo. If the file is gone since the click, the user is
// told. The type row shows the group's text, or the bare extension when the file is in no group.
// Size and date use Swedish formatting. "Skrivskyddad" reads "Ja" whenever the file is not
// writable.
void FilePage::ShowFileProperties()
{
    if (TreeFileName.isEmpty() || m_fileName.isEmpty())
        return;
    const QString path = joinPath(folder(), m_fileName);
    const QFileInfo fi(path);
    if (!fi.exists()) {
        msgBox(QStringLiteral("Egenskaper"), QStringLiteral("Filen ") + path + QStringLiteral(" finns inte längre!"),
               MsgIcon::Exclamation);
        return;
    }
    const int g = FileKinds::groupOf(m_fileName);
    auto *box = new QDialog(window());
    box->setObjectName(QStringLiteral("FileProperties"));
    box->setWindowTitle(QStringLiteral("Egenskaper för ") + fi.fileName());
    auto *form = new QFormLayout;
    const auto addRow = [box, form](const QString &label, const QString &value) {
        auto *v = new QLabel(value, box);
        v->setTextInteractionFlags(Qt::TextSelectableByMouse);
        v->setWordWrap(true);
        form->addRow(label, v);
    };
    const QLocale sv(QLocale::Swedish, QLocale::Sweden);
    addRow(QStringLiteral("Namn:"), fi.fileName());
    addRow(QStringLiteral("Katalog:"), fi.absolutePath());
    addRow(QStringLiteral("Filtyp:"), g >= 0 ? FileKinds::groups().at(g).text : FileKinds::typeOf(m_fileName));
    addRow(QStringLiteral("Storlek:"), sv.toString(fi.size()) + QStringLiteral(" bytes"));
    addRow(QStringLiteral("Ändrad:"), sv.toString(fi.lastModified(), QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    addRow(QStringLiteral("Skrivskyddad:"), fi.isWritable() ? QStringLiteral("Nej") : QStringLiteral("Ja"));
    if (FileKinds::typeOf(m_fileName) == QLatin1String("gif") || FileKinds::typeOf(m_fileName) == QLatin1String("jpg")) {
        // As browsers show it: a photo on its side measures turned.
        if (const std::optional<QSize> size = pictureSize(path))
            addRow(QStringLiteral("Bildstorlek:"), pixelSizeText(*size) + QStringLiteral(" pixels"));
    }
    auto *buttons = new QDialogButtonBox(box);
    QPushButton *close = buttons->addButton(QStringLiteral("Stäng"), QDialogButtonBox::RejectRole);
    close->setObjectName(QStringLiteral("Close"));
    connect(buttons, &QDialogButtonBox::rejected, box, &QDialog::reject);
    auto *lay = new QVBoxLayout(box);
    lay->addLayout(form);
    lay->addWidget(buttons);
    Services::modal().exec(box);
    delete box;
}

// The shown name decides whether the file is a picture, but the hook gets the name on disk.
void FilePage::Command35_Click()
{
    if (TreeFileName.isEmpty())
        return;
    const QString lower = TreeFileName.toLower();
    if (!lower.contains(QLatin1String(".jpg")) && !lower.contains(QLatin1String(".gif"))) {
        msgBox(QStringLiteral("Viktigt"), QStringLiteral("Denna funktion fungerar bara med bilder..."),
               MsgIcon::Information, MsgButtons::OK, 0, true);
        return;
    }
    // The name as it is on disk: the picture is copied and measured by it,
    // and the copy beside the document answers to that name.
    sidePanelHooks().insertPictureLink(folder(), m_fileName);
}

void FilePage::Command32_Click()
{
    // DialogAnswer is set to 1 before the album opens.
    state().DialogAnswer = 1;
    sidePanelHooks().showAlbum(folder());
}

// Opens the page's help popup.
void FilePage::Command21_Click()
{
    ShowHelpPopup(1190);
}
