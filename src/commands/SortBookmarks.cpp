// Sorting the selected lines, and bookmark lines in the document.

#include "commands/SortBookmarks.h"

#include <QCollator>
#include <QComboBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "core/base/Dispatcher.h"
#include "core/base/AppState.h"
#include "core/info/StatusWindows.h"
#include "documents/DocWriter.h"
#include "documents/Documents.h"
#include "documents/Form1.h"
#include "platform/Prompts.h"
#include "platform/RichEdit.h"

namespace {

// The collator is built once, on first use. It uses Swedish order with case ignored, so "a" and
// "A" compare equal, while å, ä and ö sort after z.
const QCollator &swedish()
{
    static const QCollator c = [] {
        QCollator col{QLocale(QLocale::Swedish, QLocale::Sweden)};
        col.setCaseSensitivity(Qt::CaseInsensitive);
        return col;
    }();
    return c;
}

} // namespace

namespace SortLines {

// Example: "b\r\na\n" gives "b" and "a", with the trailing empty piece skipped and the CR removed.
// "a\n\nb" gives "a", "" and "b".
QStringList itemsOf(const QString &selection)
{
    QStringList items;
    const QStringList pieces = selection.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        QString piece = pieces[i];
        // Only the remainder after the last line break is skipped when empty;
        // an empty line inside the selection is an item.
        if (piece.isEmpty() && i == pieces.size() - 1)
            continue;
        if (piece.endsWith(QLatin1Char('\r')))
            piece.chop(1);
        items << piece;
    }
    return items;
}

// stable_sort keeps items the collator calls equal, such as "Ab" and "ab", in their input order.
QStringList sorted(QStringList items)
{
    std::stable_sort(items.begin(), items.end(),
                     [](const QString &a, const QString &b) { return swedish().compare(a, b) < 0; });
    return items;
}

// Example: items "a" and "b" with suffix "<BR>" and endWithBreak set give "a<BR>\nb<BR>\n".
QString lines(const QStringList &items, const QString &suffix, bool endWithBreak)
{
    QStringList out;
    for (const QString &item : items)
        out << item + suffix;
    return out.join(QLatin1Char('\n')) + (endWithBreak ? QStringLiteral("\n") : QString());
}

// Items are joined by single spaces, and no suffix is added.
QString runningText(const QStringList &items, bool endWithBreak)
{
    return items.join(QLatin1Char(' ')) + (endWithBreak ? QStringLiteral("\n") : QString());
}

} // namespace SortLines

namespace Bookmarks {

QString startMark()
{
    return QStringLiteral("<!===BOKMÄRKE:");
}

QString endMark()
{
    return QStringLiteral("===!>");
}

// Each character is mapped on its own, so the result has exactly the length of the input. find
// relies on this, because the index it returns is used on the original text.
QString upper(const QString &text)
{
    QString out = text;
    for (QChar &c : out)
        c = c.toUpper();
    return out;
}

QString lineFor(const QString &name)
{
    return startMark() + name + endMark();
}

// Each entry is the upper-cased line from its start through the first end mark. Any text before
// the start mark is therefore kept, and anything after the end mark, such as a trailing CR, is cut
// off. A line without an end mark gives no entry.
QStringList entriesOf(const QString &text)
{
    QStringList entries;
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        const QString up = upper(line);
        if (!up.contains(startMark()))
            continue;
        const qsizetype end = up.indexOf(endMark());
        if (end < 0)
            continue;
        entries << up.left(end + endMark().size());
    }
    return entries;
}

// Both sides are upper-cased, so matching ignores case. The function returns -1 when the bookmark
// is not found.
int find(const QString &text, const QString &what)
{
    return int(upper(text).indexOf(upper(what)));
}

} // namespace Bookmarks

void SortSelectedLines()
{
    // Having no editor counts as an empty selection and gets the same message.
    RichEdit *ed = ActiveEditor();
    const QString selection = ed ? ed->selText() : QString();
    if (selection.isEmpty()) {
        msgBox(QStringLiteral("Sortera textrader i dokument"),
               QStringLiteral("Du har inte markerat några textrader för sortering, försök igen..."),
               MsgIcon::Exclamation);
        return;
    }
    const QStringList items = SortLines::itemsOf(selection);
    if (items.isEmpty())
        return;
    // Items are added one at a time, and addItem places each one in collator order, so the window
    // shows them already sorted.
    SortBox *box = SortBox::instance();
    for (const QString &item : items)
        box->addItem(item);
    box->show();
    box->raise();
    QCoreApplication::processEvents();
}

void InsertBookmark()
{
    const QString name = inputBox(QStringLiteral("Ange nytt bokmärke:"), QStringLiteral("Lägga till nytt bokmärke"));
    // A cancelled or empty input writes nothing.
    if (name.isEmpty())
        return;
    std::optional<DocWriter> w = DocWriter::forActive();
    if (!w)
        return;
    RichEdit *ed = w->editor();
    DocWriter::Step step(*w);
    // The selection stays, followed by a line break; the bookmark gets a line of its own.
    w->write(PieceRole::Text, (ed ? ed->selText() : QString()) + QLatin1Char('\n'));
    w->write(PieceRole::Comment, Bookmarks::lineFor(name) + QLatin1Char('\n'));
}

void FindBookmarks()
{
    // Does nothing until the bookmark window exists; its Form_Load is what calls this function.
    BookmarkBox *box = BookmarkBox::existing();
    if (!box)
        return;
    RichEdit *ed = ActiveEditor();
    const QString text = ed ? ed->text() : QString();
    ShowStatus(QStringLiteral("Söker efter bokmärken, vänta..."));
    // Emptied whole: the edit field too, or a document without bookmarks
    // would offer the field's first text as one.
    box->Combo1->clear();
    box->Combo1->clearEditText();
    // Entries are sorted with the same Swedish collator as the sorted lines.
    QStringList entries = SortLines::sorted(Bookmarks::entriesOf(text));
    box->Combo1->addItems(entries);
    HideStatus();
}

// ---------------------------------------------------------------------------

SortBox::SortBox()
{
    setWindowTitle(QStringLiteral("Så här ser de sorterade raderna ut:"));
    List1 = new QListWidget(this);
    Command2 = new QPushButton(QStringLiteral("Infoga som det ser ut"), this);
    Command3 = new QPushButton(QStringLiteral("Infoga som löptext"), this);
    Command1 = new QPushButton(QStringLiteral("&Avbryt"), this);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(Command2);
    buttons->addWidget(Command3);
    buttons->addStretch(1);
    buttons->addWidget(Command1);
    auto *top = new QVBoxLayout(this);
    top->addWidget(List1, 1);
    top->addLayout(buttons);
    resize(420, 320);
    connect(Command1, &QPushButton::clicked, this, &SortBox::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &SortBox::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &SortBox::Command3_Click);
}

// Inserting at this row keeps the list sorted. Example: with the list "a", "c", adding "b" starts
// at row 2, steps past "c" to row 1, and stops at "a".
void SortBox::addItem(const QString &item)
{
    // After the last item that does not sort after it: equal items keep the order they came in.
    int row = List1->count();
    while (row > 0 && swedish().compare(List1->item(row - 1)->text(), item) > 0)
        --row;
    List1->insertItem(row, item);
}

QStringList SortBox::items() const
{
    QStringList out;
    for (int i = 0; i < List1->count(); ++i)
        out << List1->item(i)->text();
    return out;
}

// When asLines is set, asks whether each line gets a "<BR>" suffix; the default answer is No.
// Running text never gets a suffix.
void SortBox::insertItems(bool asLines)
{
    QString suffix;
    if (asLines && msgBox(QStringLiteral("Lägga till <BR>"),
                          QStringLiteral("Vill du lägga till HTML-koden för radbrytning efter varje ord?"),
                          MsgIcon::Question, MsgButtons::YesNo, Answer::No) == Answer::Yes)
        suffix = QStringLiteral("<BR>");
    if (std::optional<DocWriter> w = DocWriter::forActive()) {
        RichEdit *ed = w->editor();
        // The lines that were sorted normally end with a line break: the
        // block keeps it, so the next line is not joined onto the last item.
        const bool endWithBreak = ed && ed->selText().endsWith(QLatin1Char('\n'));
        const QStringList list = items();
        w->write(PieceRole::Text, asLines ? SortLines::lines(list, suffix, endWithBreak)
                                          : SortLines::runningText(list, endWithBreak));
    }
    // The window is unloaded whether or not a writer was found.
    unload();
    QCoreApplication::processEvents();
}

void SortBox::Command2_Click()
{
    insertItems(true);
}

void SortBox::Command3_Click()
{
    insertItems(false);
}

void SortBox::Command1_Click()
{
    unload();
    QCoreApplication::processEvents();
}

// ---------------------------------------------------------------------------

BookmarkBox::BookmarkBox()
{
    setWindowTitle(QStringLiteral("Hoppa till bokmärke i hemsida"));
    Label1 = new QLabel(QStringLiteral("Välj det bokmärke du vill söka i aktuell hemsida, och klicka sedan på OK för "
                                       "att \"hoppa\" till det."),
                        this);
    Label1->setWordWrap(true);
    Combo1 = new QComboBox(this);
    Combo1->setEditable(true);
    Combo1->setInsertPolicy(QComboBox::NoInsert);
    Combo1->setEditText(QStringLiteral("Combo1"));
    Combo1->setToolTip(QStringLiteral("Välj det bokmärke du vill hoppa till i dokumentet"));
    Combo1->setMinimumWidth(320);
    GoToIt = new QPushButton(QStringLiteral("&OK"), this);
    GoToIt->setToolTip(QStringLiteral("Startar sökning av valt bokmärke"));
    GoToIt->setDefault(true);
    DontFind = new QPushButton(QStringLiteral("&Avbryt"), this);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(GoToIt);
    buttons->addWidget(DontFind);
    auto *top = new QVBoxLayout(this);
    top->addWidget(Label1);
    top->addWidget(Combo1);
    top->addLayout(buttons);
    // The window is fixed at the size its layout asks for, so it cannot be resized.
    setFixedSize(sizeHint());
    connect(GoToIt, &QPushButton::clicked, this, &BookmarkBox::GoToIt_Click);
    connect(DontFind, &QPushButton::clicked, this, &BookmarkBox::DontFind_Click);
}

// Fills the list from the active document, then shows the first entry in the edit field. When
// there are no bookmarks, the field stays empty.
void BookmarkBox::Form_Load()
{
    FindBookmarks();
    if (Combo1->count() > 0) {
        Combo1->setCurrentIndex(0);
        Combo1->setEditText(Combo1->itemText(0));
    }
    QCoreApplication::processEvents();
}

void BookmarkBox::GoToIt_Click()
{
    // The entry is upper-case and may include text that came before the start mark. find ignores
    // case, and upper keeps lengths, so the selection covers exactly that text in the document.
    const QString what = Combo1->currentText();
    if (RichEdit *ed = ActiveEditor()) {
        const int at = Bookmarks::find(ed->text(), what);
        if (at >= 0)
            ed->select(at, int(what.size()));
        else
            msgBox(QStringLiteral("Bokmärke saknas"),
                   QStringLiteral("Kunde inte hitta bokmärket \"") + what + QStringLiteral("\"..."));
    }
    // The window closes in every case: when the bookmark is found, when it is not, and when there
    // is no editor.
    DontFind_Click();
}

void BookmarkBox::DontFind_Click()
{
    unload();
    QCoreApplication::processEvents();
}

void registerSortBookmarkCommands()
{
    Dispatcher::registerCommand(QStringLiteral("Sortera"), [](CommandTool *) { SortSelectedLines(); });
    Dispatcher::registerCommand(QStringLiteral("Lägg till bokmärke"), [](CommandTool *) { InsertBookmark(); });
    Dispatcher::registerCommand(QStringLiteral("Sök bokmärke"), [](CommandTool *) {
        BookmarkBox *box = BookmarkBox::instance();
        box->show();
        box->raise();
        QCoreApplication::processEvents();
    });
    // The tool only opens its band of the two tools above.
    Dispatcher::registerCommand(QStringLiteral("Bokmärken"), [](CommandTool *) {});
}
