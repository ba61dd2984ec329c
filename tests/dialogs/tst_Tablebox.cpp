/*
 * Qt Test cases for the table dialog, the writer that turns a Table into HTML pieces, and the .kol
 * template files the dialog saves and loads. Writer cases build Table values with grid(), pass
 * them to TableWriter::tablePieces, and check the joined text, the per-character colour mask, or
 * the start tags as a browser reads them. Dialog cases drive the Tablebox singleton through box()
 * with combo picks, clicks, keys and input-method events. Answers are queued in m_prompts and
 * file-dialog results in m_fx->env.dialogs, and the checks cover the cells, the prompts shown and
 * the editor's text. init gives each case a fresh state and document; cleanup unloads the dialogs
 * and fails the case if any queued prompt answer went unused.
 */
#include <QtTest>

#include <QClipboard>
#include <QComboBox>
#include <QInputMethodEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTableWidget>

#include "platform/AppPaths.h"
#include "core/base/Dispatcher.h"
#include "core/base/AppState.h"
#include "core/base/Preferences.h"
#include "core/info/StatusWindows.h"
#include "core/pickers/Pickers.h"
#include "shell/MDIForm1.h"
#include "dialogs/DialogHooks.h"
#include "dialogs/Tablebox.h"
#include "dialogs/TableTemplates.h"
#include "dialogs/TableWriter.h"
#include "dialogs/UrlBox.h"
#include "documents/ColorCoding.h"
#include "documents/DocWriter.h"
#include "documents/Documents.h"
#include "documents/Form1.h"
#include "platform/RichEdit.h"
#include "platform/Services.h"
#include "support/BrowserReading.h"
#include "support/DocumentCase.h"
#include "support/MainWindowFixture.h"
#include "support/MarkedText.h"

using namespace Qt::StringLiterals;
using TableWriter::Table;
// Lets Table serve as a QTest data column, so writer_data can supply whole tables and writer can
// take them with QFETCH.
Q_DECLARE_METATYPE(TableWriter::Table)

namespace {

// The writer ends every line but the last with CR LF. Once inserted, the editor holds "\n"
// instead, so the inserting cases replace it before comparing.
const QString CrLf = QStringLiteral("\r\n");
// The cell tag for the default left cell alignment. "*%" is the width exactly as the writer emits
// it.
const QString Td = QStringLiteral("<TD WIDTH=*% ALIGN=LEFT>");
// The start tag written for the dialog's defaults: width 100, border, spacing and padding 1, and
// no colour or picture attributes.
const QString DefaultTable = QStringLiteral("<TABLE WIDTH=100% BORDER=1 CELLSPACING=1 CELLPADDING=1>");

// The lines, each ended by CR LF but the last.
QString lines(const QStringList &l)
{
    // For example, lines({"a", "b"}) gives "a\r\nb". With no trailing CR LF the expected text ends
    // as the writer's does, which writerColours checks.
    return l.join(CrLf);
}

// Fills a rows x columns table row by row from texts. For example, grid(2, 2, {"a", "b", "c",
// "d"}) gives {a, b} and {c, d}, and cell (1, 0) takes texts[1 * 2 + 0], which is "c". Past the
// end of texts, value() gives an empty string, so grid(1, 1, {}) gives one empty cell.
Table grid(int rows, int columns, const QStringList &texts)
{
    Table t;
    // The column count is kept as text, the same way the dialog's combo boxes hold it.
    t.columns = QString::number(columns);
    // Cleared first so that cells holds exactly the rows built below, whatever a Table starts
    // with.
    t.cells.clear();
    for (int r = 0; r < rows; ++r) {
        QStringList row;
        for (int c = 0; c < columns; ++c)
            row << texts.value(r * columns + c);
        t.cells << row;
    }
    return t;
}

// The text UrlBox writes for the page "sida.htm", shown as "Min sida", with its second option
// chosen; linkIntoTheCurrentCell compares against it.
const QString LinkCell = QStringLiteral("<A HREF=\"sida.htm\" TARGET=\"_blank\">Min sida</A>");
// A cell holding an image tag. The writer copies cell text unchanged, tags included.
const QString PictureCell = QStringLiteral("<IMG SRC=\"bild.gif\" WIDTH=120 HEIGHT=45>");

} // namespace

// The fixture lives for the whole run: m_fx is made once in initTestCase, while m_prompts and
// m_form are renewed by init before each case.
class TstTablebox : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    // The writer.
    void writer_data();
    void writer();
    void writerValues_data();
    void writerValues();
    void backgroundFileNames_data();
    void backgroundFileNames();
    void writerColours();

    // The dialog.
    void listsAndDefaults();
    void resetAfterEditing();
    void rowAndColumnCounts();
    void borderWidthDrawsTheGrid();
    void inputBox();
    void typingIntoACell();
    void keysAsThePlatformGivesThem_data();
    void keysAsThePlatformGivesThem();
    void lettersFromTheInputMethod_data();
    void lettersFromTheInputMethod();
    void keysInTheGrid_data();
    void keysInTheGrid();
    void escapeAsksBeforeCellsAreLost_data();
    void escapeAsksBeforeCellsAreLost();
    void buttonLetters();
    void clearingACell();
    void colourPickers_data();
    void colourPickers();
    void backgroundPicture_data();
    void backgroundPicture();
    void cellRequests();
    void linkIntoTheCurrentCell();
    void inserting();
    void insertingReplacesASelection();
    void insertingIntoTheActiveDocument();
    void insertingWithoutDocument();
    void afterClosingLinksGoToTheDocument();
    void toolShowsWithoutBlocking();
    // The templates.
    void templateFormat();
    void templateRoundTrip();
    void templateNames_data();
    void templateNames();
    void templateOverwrite();
    void templateLoadDamaged_data();
    void templateLoadDamaged();
    void templateCancelAndDelete();
    void templateDialogsOpenWhereTemplatesAreSaved_data();
    void templateDialogsOpenWhereTemplatesAreSaved();

private:
    // Every call goes through the singleton. Because cleanup unloads the dialog, cases such as
    // listsAndDefaults see a dialog with its default values.
    Tablebox *box() { return Tablebox::instance(); }
    // The editor of the document made in init. A table is inserted into the active document, which
    // is this one unless a case opens another.
    RichEdit *editor() const { return m_form->Text1; }
    // Selects an entry by its shown text, the way a user's pick would, so the dialog's change
    // handlers run; for example, the grid resizes when Rowsar or Colsar changes. A text not in the
    // list fails the check and names the text.
    void choose(QComboBox *list, const QString &text)
    {
        const int i = list->findText(text);
        QVERIFY2(i >= 0, qPrintable(text));
        list->setCurrentIndex(i);
    }

    // The main window with its environment: modal driver, file dialogs, trash and app path, all of
    // which the cases configure.
    MainWindowWithEnv *m_fx = nullptr;
    DocumentCase m_doc;
    // The prompt queue from m_doc.freshState(). Each expect or expectInput queues one answer, and
    // shown records the messages that appeared.
    FakePrompts *m_prompts = nullptr;
    Form1 *m_form = nullptr;
};

// Registers the table commands once for every case before the main window is built;
// toolShowsWithoutBlocking runs the "Tabell" tool through this registration.
void TstTablebox::initTestCase()
{
    registerTableboxCommands();
    m_fx = new MainWindowWithEnv;
}

void TstTablebox::cleanupTestCase()
{
    // Deleted once after the last case, which also takes the environment with it.
    delete m_fx;
}

// Each case starts from fresh state and a new document. QVERIFY stops the case at once if no
// document could be made.
void TstTablebox::init()
{
    m_prompts = m_doc.freshState();
    SetDocumentActivation(true);
    m_form = m_doc.freshDocument();
    QVERIFY(m_form);
}

// Runs after every case, passing or failing, so that one case's windows and hooks cannot reach the
// next.
void TstTablebox::cleanup()
{
    // The modal driver and the dialog hooks hold lambdas that capture locals of the finished case
    // by reference (pick in colourPickers; size and folder in backgroundPicture). They must be
    // cleared before those locals are gone.
    m_fx->env.modal->driver = nullptr;
    m_fx->env.dialogs->openResults.clear();
    m_fx->env.trash->trashed.clear();
    dialogHooks().showPictureDialog = nullptr;
    dialogHooks().chooseBackgroundPicture = nullptr;
    // Both tool windows are unloaded, so the next box() or UrlBox::existing() starts from scratch.
    UrlBox::unload();
    Tablebox::unload();
    Colorpalett::unload();
    // Destroys the widgets that unloading scheduled with deleteLater now, rather than on a later
    // turn of the event loop, so they are gone before the documents close.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_doc.closeDocuments();
    // Each case must use every answer it queued. A missing prompt fails here and lists the pending
    // texts joined by '|'.
    QVERIFY2(m_prompts->allUsed(), qPrintable(m_prompts->pending().join(u'|')));
}

// ---------------------------------------------------------------------------
// The writer

void TstTablebox::writer_data()
{
    // Each row pairs a table with the full text expected when all its pieces are joined.
    QTest::addColumn<Table>("table");
    QTest::addColumn<QString>("expected");

    // Every row begins with "<TR>", and one more "<TR>" comes before "</TABLE>"; no closing cell
    // or row tags are written. The empty cell still takes its own line after the cell tag.
    QTest::newRow("1 x 1, empty cell")
        << grid(1, 1, {}) << lines({"<CENTER>", DefaultTable, "<TR>", Td, "", "<TR>", "</TABLE>", "</CENTER>"});
    // Worked example: 2 rows give two "<TR>" lines plus the final one, and each of the 4 cells is
    // a Td line followed by its text line.
    QTest::newRow("2 x 2, worked example")
        << grid(2, 2, {"a", "b", "c", "d"})
        << lines({"<CENTER>", DefaultTable, "<TR>", Td, "a", Td, "b", "<TR>", Td, "c", Td, "d", "<TR>", "</TABLE>",
                  "</CENTER>"});
    // Three rows of two: a link cell, an empty cell, a picture, text.
    QTest::newRow("3 x 2, link and empty cells")
        << grid(3, 2, {LinkCell, "", "Text", PictureCell, "", "slut"})
        << lines({"<CENTER>", DefaultTable, "<TR>", Td, LinkCell, Td, "", "<TR>", Td, "Text", Td, PictureCell,
                  "<TR>", Td, "", Td, "slut", "<TR>", "</TABLE>", "</CENTER>"});
    QTest::newRow("1 x 3, one row") << grid(1, 3, {"x", "y", "z"})
                                    << lines({"<CENTER>", DefaultTable, "<TR>", Td, "x", Td, "y", Td, "z", "<TR>",
                                              "</TABLE>", "</CENTER>"});
    QTest::newRow("3 x 1, one column") << grid(3, 1, {"x", "y", "z"})
                                       << lines({"<CENTER>", DefaultTable, "<TR>", Td, "x", "<TR>", Td, "y", "<TR>", Td,
                                                 "z", "<TR>", "</TABLE>", "</CENTER>"});
    // A carriage return typed into a cell stays a line break.
    QTest::newRow("cell typed with Enter")
        << grid(1, 1, {"rad ett\rrad två"})
        << lines({"<CENTER>", DefaultTable, "<TR>", Td, "rad ett", "rad två", "<TR>", "</TABLE>", "</CENTER>"});

    // Only the attributes that hold a value are added, after CELLPADDING, with BORDERCOLORLIGHT
    // before BACKGROUND. "bg.gif" has no blank, so it stays bare.
    Table light = grid(1, 1, {"a"});
    light.colorLight = QStringLiteral("FF0000");
    light.bgPicture = QStringLiteral("bg.gif");
    QTest::newRow("light border and picture")
        << light
        << lines({"<CENTER>",
                  "<TABLE WIDTH=100% BORDER=1 CELLSPACING=1 CELLPADDING=1 BORDERCOLORLIGHT=FF0000 BACKGROUND=bg.gif>",
                  "<TR>", Td, "a", "<TR>", "</TABLE>", "</CENTER>"});

    // Every field is set. A border of "0" is still written, a width of "50" becomes "50%", and the
    // attribute order is ALIGN, WIDTH, BORDER, CELLSPACING, CELLPADDING, BORDERCOLORLIGHT,
    // BORDERCOLORDARK, BGCOLOR, BACKGROUND.
    Table all = grid(1, 1, {"a"});
    all.placement = QStringLiteral("Right");
    all.cellAlign = QStringLiteral("Right");
    all.width = QStringLiteral("50");
    all.border = QStringLiteral("0");
    all.spacing = QStringLiteral("3");
    all.padding = QStringLiteral("7");
    all.colorLight = QStringLiteral("FFFFFF");
    all.colorDark = QStringLiteral("000000");
    all.bgColor = QStringLiteral("C0C0C0");
    all.bgPicture = QStringLiteral("rutor en.gif");
    // A side placement is the table's own ALIGN: there is no LEFT or RIGHT
    // element to wrap it in.
    QTest::newRow("every attribute, right")
        << all
        << lines({"<TABLE ALIGN=RIGHT WIDTH=50% BORDER=0 CELLSPACING=3 CELLPADDING=7 BORDERCOLORLIGHT=FFFFFF "
                  "BORDERCOLORDARK=000000 BGCOLOR=C0C0C0 BACKGROUND=\"rutor en.gif\">",
                  "<TR>", "<TD WIDTH=*% ALIGN=RIGHT>", "a", "<TR>", "</TABLE>"});

    // "Left" gives ALIGN=LEFT with no CENTER wrapper, and the "Center" cell alignment appears in
    // each cell tag as ALIGN=CENTER.
    Table left = grid(1, 1, {"a"});
    left.placement = QStringLiteral("Left");
    left.cellAlign = QStringLiteral("Center");
    QTest::newRow("left, centred cells")
        << left
        << lines({"<TABLE ALIGN=LEFT WIDTH=100% BORDER=1 CELLSPACING=1 CELLPADDING=1>", "<TR>",
                  "<TD WIDTH=*% ALIGN=CENTER>", "a", "<TR>", "</TABLE>"});

    // Two rows of three: every cell spans one row and one column.
    Table twoByThree = grid(2, 3, {"1", "2", "3", "4", "5", "6"});
    // A width of "40" is written as "40%". The picture name with a blank is quoted, as
    // writerValues checks in detail.
    twoByThree.placement = QStringLiteral("Right");
    twoByThree.width = QStringLiteral("40");
    twoByThree.bgPicture = QStringLiteral("mina bilder/rutor.gif");
    QTest::newRow("2 x 3 at the right, picture with a blank")
        << twoByThree
        << lines({"<TABLE ALIGN=RIGHT WIDTH=40% BORDER=1 CELLSPACING=1 CELLPADDING=1 "
                  "BACKGROUND=\"mina bilder/rutor.gif\">",
                  "<TR>", Td, "1", Td, "2", Td, "3", "<TR>", Td, "4", Td, "5", Td, "6", "<TR>", "</TABLE>"});
}

// What the user typed into the colour and picture boxes reaches the browser
// whole: bare when it can stand bare, else between double quotes.
void TstTablebox::writerValues_data()
{
    // What was typed into the field, and the attribute value the writer must produce for it.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("written");
    QTest::newRow("plain") << QStringLiteral("rutor.gif") << QStringLiteral("rutor.gif");
    // Letters outside ASCII, '/', '_' and '-' need no quotes.
    QTest::newRow("folder and letters") << QStringLiteral("bilder/Ruta_ä-1.GIF") << QStringLiteral("bilder/Ruta_ä-1.GIF");
    QTest::newRow("blank") << QStringLiteral("mina bilder/rutor.gif") << QStringLiteral("\"mina bilder/rutor.gif\"");
    // A double quote inside the value becomes &quot;, and the whole value is put between double
    // quotes.
    QTest::newRow("double quote") << QStringLiteral("a\"b.gif") << QStringLiteral("\"a&quot;b.gif\"");
    // An apostrophe, '>' and '=' each force the quotes even without a blank.
    QTest::newRow("apostrophe") << QStringLiteral("'a.gif") << QStringLiteral("\"'a.gif\"");
    QTest::newRow("greater-than") << QStringLiteral("a>b.gif") << QStringLiteral("\"a>b.gif\"");
    QTest::newRow("equals") << QStringLiteral("a=b.gif") << QStringLiteral("\"a=b.gif\"");
}

void TstTablebox::writerValues()
{
    QFETCH(QString, typed);
    QFETCH(QString, written);
    // The same typed value goes into all four fields. With the default Center placement the first
    // line is "<CENTER>", so the table tag is element 1 of piecesText split on '\n'.
    Table t = grid(1, 1, {"a"});
    t.colorLight = typed;
    t.colorDark = typed;
    t.bgColor = typed;
    t.bgPicture = typed;
    QCOMPARE(piecesText(TableWriter::tablePieces(t)).split(u'\n').value(1),
             QStringLiteral("<TABLE WIDTH=100% BORDER=1 CELLSPACING=1 CELLPADDING=1 BORDERCOLORLIGHT=") + written
                 + QStringLiteral(" BORDERCOLORDARK=") + written + QStringLiteral(" BGCOLOR=") + written
                 + QStringLiteral(" BACKGROUND=") + written + QLatin1Char('>'));
}

// The background picture's name is a file's: a browser must load that file.
void TstTablebox::backgroundFileNames_data()
{
    // Names holding '#', '?', a '%' before hex digits, a blank or letters outside ASCII:
    // characters that mean something else in a URL if written bare.
    QTest::addColumn<QString>("name");
    for (const char *name : {"Bild #1.gif", "sol?.gif", "a%41.gif", "min bild.gif", "räksmörgås.gif"})
        QTest::newRow(name) << QString::fromUtf8(name);
}

void TstTablebox::backgroundFileNames()
{
    QFETCH(QString, name);
    Table t = grid(1, 1, {"a"});
    t.bgPicture = name;
    // Reads the written text as a browser would and finds the first tag named "table". The reader
    // compares tag and attribute names in lower case, although the writer writes them in upper
    // case.
    const QList<BrowserReading::StartTag> tags = BrowserReading::readStartTags(piecesText(TableWriter::tablePieces(t)));
    const auto table = std::find_if(tags.cbegin(), tags.cend(),
                                    [](const BrowserReading::StartTag &tag) { return tag.name == u"table"; });
    QVERIFY(table != tags.cend());
    // The BACKGROUND value, resolved as a browser resolves a relative file reference, must name
    // the very file under "/site/", so that for example "a%41.gif" is not read as an escape.
    QCOMPARE(BrowserReading::resolvedFile(table->value(QStringLiteral("background"))), QStringLiteral("/site/") + name);
}

void TstTablebox::writer()
{
    QFETCH(Table, table);
    QFETCH(QString, expected);
    // The pieces' texts are joined with nothing in between, so every line break in the result
    // comes from the pieces themselves.
    const DocPieces pieces = TableWriter::tablePieces(table);
    QString html;
    for (const DocPiece &p : pieces)
        html += p.text;
    QCOMPARE(html, expected);
}

// Tags in the tag colour, cell texts (tags they hold included) in the text colour.
void TstTablebox::writerColours()
{
    // A one-row table with a plain cell and a cell holding a link tag.
    const DocPieces pieces = TableWriter::tablePieces(grid(1, 2, {"ab", LinkCell}));
    const QString text = piecesText(pieces);
    // One mask character per text character: 'T' where the text takes the tag colour, '.' where it
    // takes the text colour.
    const QString mask = piecesMask(pieces);
    // The slice of the mask under the first place where what occurs in the text.
    const auto span = [&](const QString &what) { return mask.mid(text.indexOf(what), what.size()); };
    // "<CENTER>", the line break and "<TABLE" are 8 + 1 + 6 = 15 characters, all in the tag
    // colour.
    QCOMPARE(span(QStringLiteral("<CENTER>\n<TABLE")), QString(15, u'T'));
    // The cell's line break takes the cell's colour, so "ab\n" is three text-coloured characters.
    QCOMPARE(span(QStringLiteral("ab\n")), QStringLiteral("..."));
    QCOMPARE(span(LinkCell), QString(LinkCell.size(), u'.'));
    QCOMPARE(span(Td), QString(Td.size(), u'T'));
    // After the last cell's text and its line break, "<TR>", "\n", "</TABLE>", "\n" and
    // "</CENTER>" make 4 + 1 + 8 + 1 + 9 = 23 tag-coloured characters.
    QVERIFY(mask.endsWith(QString(23, u'T')));
    QVERIFY(!text.endsWith(u'\n'));
}

// ---------------------------------------------------------------------------
// The dialog

void TstTablebox::listsAndDefaults()
{
    // The window title the dialog shows.
    Tablebox *t = box();
    QCOMPARE(t->windowTitle(), QStringLiteral("Kolumn-meny"));
    // These five lists hold the numbers 1 to 100 and cannot be edited, so only listed values can
    // be chosen.
    for (QComboBox *c : {t->Rowsar, t->Colsar, t->RViddProc, t->CellSpac, t->CellPadd}) {
        QCOMPARE(c->count(), 100);
        QCOMPARE(c->itemText(0), QStringLiteral("1"));
        QCOMPARE(c->itemText(99), QStringLiteral("100"));
        QVERIFY(!c->isEditable());
    }
    // The border list runs 0 to 10, one entry more than the count of its values above zero.
    QCOMPARE(t->BordWidth->count(), 11);
    QCOMPARE(t->BordWidth->itemText(0), QStringLiteral("0"));
    QCOMPARE(t->BordWidth->itemText(10), QStringLiteral("10"));
    QCOMPARE(t->AlignType->count(), 3);
    QCOMPARE(t->ColAlign->itemText(2), QStringLiteral("Right"));

    // The defaults as table() reports them: a 1 x 1 grid with one empty cell, and every size
    // setting at its first sensible value.
    const Table tab = t->table();
    QCOMPARE(tab.placement, QStringLiteral("Center"));
    QCOMPARE(tab.cellAlign, QStringLiteral("Left"));
    QCOMPARE(tab.border, QStringLiteral("1"));
    QCOMPARE(tab.width, QStringLiteral("100"));
    QCOMPARE(tab.spacing, QStringLiteral("1"));
    QCOMPARE(tab.padding, QStringLiteral("1"));
    QCOMPARE(tab.columns, QStringLiteral("1"));
    QCOMPARE(tab.cells, (QList<QStringList>{{QString()}}));
    QCOMPARE(t->Grid1->columnWidth(0), Tablebox::ColumnWidth);
    QCOMPARE(t->gridLineWidth(), 1);
}

void TstTablebox::resetAfterEditing()
{
    // Every control is moved off its default. Cell (2, 3) exists only because the 3 x 4 grid was
    // chosen first.
    Tablebox *t = box();
    choose(t->Rowsar, QStringLiteral("3"));
    choose(t->Colsar, QStringLiteral("4"));
    choose(t->AlignType, QStringLiteral("Right"));
    choose(t->ColAlign, QStringLiteral("Center"));
    choose(t->BordWidth, QStringLiteral("5"));
    choose(t->RViddProc, QStringLiteral("40"));
    choose(t->CellSpac, QStringLiteral("9"));
    choose(t->CellPadd, QStringLiteral("8"));
    for (QLineEdit *e : {t->ColorLight, t->ColorDark, t->BgColor, t->BgPic})
        e->setText(QStringLiteral("x"));
    t->Mallfil->setText(QStringLiteral("/mall.kol"));
    t->setCellText(2, 3, QStringLiteral("hörn"));
    // The reset button restores all of it: lists, colour and picture fields, the template path in
    // Mallfil, and a 1 x 1 grid with its one cell empty.
    t->ResetValues->click();
    const Table tab = t->table();
    QCOMPARE(tab.placement, QStringLiteral("Center"));
    QCOMPARE(tab.cellAlign, QStringLiteral("Left"));
    QCOMPARE(tab.border, QStringLiteral("1"));
    QCOMPARE(tab.width, QStringLiteral("100"));
    QCOMPARE(tab.spacing, QStringLiteral("1"));
    QCOMPARE(tab.padding, QStringLiteral("1"));
    // The concatenation is empty only if all four fields are empty.
    QCOMPARE(tab.colorLight + tab.colorDark + tab.bgColor + tab.bgPicture, QString());
    QCOMPARE(t->Rowsar->currentText(), QStringLiteral("1"));
    QCOMPARE(t->Grid1->rowCount(), 1);
    QCOMPARE(t->Grid1->columnCount(), 1);
    QCOMPARE(tab.cells, (QList<QStringList>{{QString()}}));
    QCOMPARE(t->Mallfil->text(), QString());
    QCOMPARE(t->gridLineWidth(), 1);
}

void TstTablebox::rowAndColumnCounts()
{
    // Columns are chosen before rows; the grid takes each count at once, and every column is given
    // the fixed width.
    Tablebox *t = box();
    choose(t->Colsar, QStringLiteral("3"));
    choose(t->Rowsar, QStringLiteral("4"));
    QCOMPARE(t->Grid1->columnCount(), 3);
    QCOMPARE(t->Grid1->rowCount(), 4);
    for (int c = 0; c < 3; ++c)
        QCOMPARE(t->Grid1->columnWidth(c), Tablebox::ColumnWidth);
    t->setCellText(0, 0, QStringLiteral("kvar"));
    t->setCellText(3, 2, QStringLiteral("borta"));
    // Fewer rows drop their texts without a question; added rows are empty.
    choose(t->Rowsar, QStringLiteral("2"));
    choose(t->Rowsar, QStringLiteral("4"));
    // Shrinking to 2 rows dropped row 3's text, so growing back to 4 brings an empty cell there,
    // while row 0 keeps its text.
    QCOMPARE(t->cellText(0, 0), QStringLiteral("kvar"));
    QCOMPARE(t->cellText(3, 2), QString());
    QVERIFY(m_prompts->shown.isEmpty());
    // table() mirrors the grid: 4 rows of 3 cells.
    QCOMPARE(t->table().cells.size(), 4);
    QCOMPARE(t->table().cells.first().size(), 3);
}

void TstTablebox::borderWidthDrawsTheGrid()
{
    Tablebox *t = box();
    choose(t->BordWidth, QStringLiteral("0"));
    QCOMPARE(t->gridLineWidth(), 1);
    choose(t->BordWidth, QStringLiteral("5"));
    QCOMPARE(t->gridLineWidth(), 5);
    QCOMPARE(t->table().border, QStringLiteral("5"));
}

void TstTablebox::inputBox()
{
    // setCurrentCellText fills the cell without changing its row height, which the check below
    // relies on.
    Tablebox *t = box();
    t->setCurrentCellText(QStringLiteral("gammal"));
    const int before = t->Grid1->rowHeight(0);
    QVERIFY(before != Tablebox::FilledRowHeight);
    // An empty answer (Cancel too) leaves the text.
    m_prompts->expectInput(QStringLiteral("Mata in text för denna kolumn:"), QString());
    t->SSCommand1->click();
    QCOMPARE(t->currentCellText(), QStringLiteral("gammal"));
    QCOMPARE(t->Grid1->rowHeight(0), before);
    m_prompts->expectInput(QStringLiteral("Mata in text för denna kolumn:"), QStringLiteral("ny text"));
    // A non-empty answer replaces the text and raises the row to FilledRowHeight.
    t->Grid1_DblClick();
    QCOMPARE(t->currentCellText(), QStringLiteral("ny text"));
    QCOMPARE(t->Grid1->rowHeight(0), Tablebox::FilledRowHeight);
    // Lines pasted into the box come in as one, without control characters.
    m_prompts->expectInput(QStringLiteral("Mata in text för denna kolumn:"), QStringLiteral("två\r\nrader\x7f"));
    t->SSCommand1->click();
    QCOMPARE(t->currentCellText(), QStringLiteral("två rader"));
}

void TstTablebox::typingIntoACell()
{
    // A 1 x 2 grid with the second cell current and the focus in the grid, so keys go to that
    // cell.
    Tablebox *t = box();
    choose(t->Colsar, QStringLiteral("2"));
    t->Grid1->setCurrentCell(0, 1);
    t->Grid1->setFocus();
    // Backspace on an empty cell leaves it empty.
    QTest::keyClick(t->Grid1, Qt::Key_Backspace);
    QCOMPARE(t->cellText(0, 1), QString());
    typeText(t->Grid1, QStringLiteral("Öl"));
    // Key_X with no Shift types a lower-case "x" after the typed letters.
    QTest::keyClick(t->Grid1, Qt::Key_X);
    QCOMPARE(t->cellText(0, 1), QStringLiteral("Ölx"));
    QTest::keyClick(t->Grid1, Qt::Key_Backspace);
    QCOMPARE(t->cellText(0, 1), QStringLiteral("Öl"));
    // Editing stays within the current cell; the cell to its left is untouched.
    QCOMPARE(t->cellText(0, 0), QString());
    // The arrows move the current cell.
    QTest::keyClick(t->Grid1, Qt::Key_Left);
    QCOMPARE(t->Grid1->currentColumn(), 0);
}

// Keys as the platform delivers them, with their text: a key that commands
// types nothing (Delete comes with 7F, Ctrl+V with 16, Ctrl+Z with 1A,
// Ctrl+A with 01), Ctrl+V puts the clipboard's text in as one line, and
// Backspace takes the last character as the reader sees it. The written
// table holds the cell's text and not one control character.
void TstTablebox::keysAsThePlatformGivesThem_data()
{
    // "type x" types text, "key Name" presses a named key with its platform text, and "commit x"
    // sends x as input-method text.
    QTest::addColumn<QStringList>("steps");   // "type x", "key Name" (pressPlatformKey), "commit x"
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QString>("cell");
    // Lines broken by CR LF and by LF, with the controls 01, 7F and 9B between them. The cell must
    // end up with "ett två tre!": each break becomes one blank and the controls are gone.
    const QString lines = u"ett\r\ntvå\ntre\x01\x7f\u009b!"_s;
    QTest::newRow("Delete") << QStringList{u"type ab"_s, u"key Delete"_s, u"type Z"_s} << QString() << u"abZ"_s;
    QTest::newRow("Ctrl+V") << QStringList{u"type a "_s, u"key Ctrl+V"_s, u"type ."_s} << lines
                            << u"a ett två tre!."_s;
    QTest::newRow("Ctrl+V, an empty clipboard") << QStringList{u"type a"_s, u"key Ctrl+V"_s} << QString() << u"a"_s;
    QTest::newRow("Ctrl+Z, Ctrl+A") << QStringList{u"type ab"_s, u"key Ctrl+Z"_s, u"key Ctrl+A"_s, u"type c"_s}
                                    << QString() << u"abc"_s;
    // Each of these Backspace rows removes one whole character as read: a surrogate pair, a pair
    // of regional indicators, a hand with its skin-tone modifier, or a letter with its combining
    // accent.
    QTest::newRow("Backspace after an emoji")
        << QStringList{u"type A😀"_s, u"key Backspace"_s, u"type B"_s} << QString() << u"AB"_s;
    QTest::newRow("Backspace after a flag")
        << QStringList{u"type A🇸🇪"_s, u"key Backspace"_s, u"type B"_s} << QString() << u"AB"_s;
    QTest::newRow("Backspace after a thumb and its skin tone")
        << QStringList{u"type A👍🏽"_s, u"key Backspace"_s, u"type B"_s} << QString() << u"AB"_s;
    QTest::newRow("Backspace after a letter and its accent")
        << QStringList{u"type Ae\u0301"_s, u"key Backspace"_s, u"type B"_s} << QString() << u"AB"_s;
    QTest::newRow("an emoji from the input method, Backspace")
        << QStringList{u"type A"_s, u"commit 😀"_s, u"key Backspace"_s, u"type B"_s} << QString() << u"AB"_s;
}

void TstTablebox::keysAsThePlatformGivesThem()
{
    QFETCH(QStringList, steps);
    QFETCH(QString, clipboard);
    QFETCH(QString, cell);
    // The clipboard is set for every row; an empty one must leave the cell as it was.
    QGuiApplication::clipboard()->setText(clipboard);
    // An editor that is empty except for the caret, so the inserted table is the whole text.
    MarkedText::setUp(editor(), QStringLiteral("|"));
    // Shown modeless and waited until active, because key presses go to the active window's focus
    // widget; the focus is then awaited as well.
    Tablebox::showModeless();
    Tablebox *t = box();
    QVERIFY(QTest::qWaitForWindowActive(t));
    t->Grid1->setCurrentCell(0, 0);
    t->Grid1->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), t->Grid1);
    for (const QString &step : steps) {
        // The argument is everything after the first blank, so "type a " keeps its trailing blank.
        const QString arg = step.section(u' ', 1);
        if (step.startsWith(u"type"_s))
            typeText(t->Grid1, arg);
        else if (step.startsWith(u"key"_s))
            pressPlatformKey(t->Grid1, arg);
        else
            commitText(t->Grid1, arg);
    }
    QCOMPARE(t->cellText(0, 0), cell);
    // The insert button writes the table into the document and unloads the dialog.
    t->Command3D4->click();
    QVERIFY(!Tablebox::isLoaded());
    const QString written = editor()->text();
    // The cell text must stand on its own line, between the Td line and the next "<TR>".
    QVERIFY2(written.contains(u'\n' + cell + u'\n'), qPrintable(written));
    // In the written text only '\n' may be a control character, so no CR and none of the typed
    // controls reach the document.
    for (const QChar c : written)
        QVERIFY2(c == u'\n' || c.category() != QChar::Other_Control, qPrintable(QString::number(c.unicode(), 16)));
}

// Letters made with a dead key (a compose key, an input method) come as the
// input method's committed text: the cell takes them like typed keys, and
// the written table holds them.
void TstTablebox::lettersFromTheInputMethod_data()
{
    // "compose" sends a preedit string only, "backspace" presses Backspace, and the other steps
    // behave as in keysAsThePlatformGivesThem.
    QTest::addColumn<QStringList>("steps");   // "type x", "commit é", "compose ´" (nothing committed yet), "backspace"
    QTest::addColumn<QString>("cell");
    QTest::newRow("é after typed letters") << QStringList{u"type Caf"_s, u"commit é"_s} << u"Café"_s;
    QTest::newRow("first in an empty cell") << QStringList{u"commit é"_s, u"type x"_s} << u"éx"_s;
    QTest::newRow("è ê ë ñ ü ~") << QStringList{u"commit è"_s, u"commit ê"_s, u"commit ë"_s, u"commit ñ"_s,
                                                u"commit ü"_s, u"commit ~"_s}
                                  << u"èêëñü~"_s;
    QTest::newRow("composing shows nothing until committed")
        << QStringList{u"type a"_s, u"compose ´"_s, u"commit é"_s} << u"aé"_s;
    QTest::newRow("Backspace takes the composed letter")
        << QStringList{u"type x"_s, u"commit é"_s, u"backspace"_s} << u"x"_s;
}

void TstTablebox::lettersFromTheInputMethod()
{
    QFETCH(QStringList, steps);
    QFETCH(QString, cell);
    MarkedText::setUp(editor(), QStringLiteral("|"));
    Tablebox *t = box();
    // The platform sends the input method's text only to a widget that takes it.
    QVERIFY(t->Grid1->testAttribute(Qt::WA_InputMethodEnabled));
    QInputMethodQueryEvent asked(Qt::ImEnabled);
    QApplication::sendEvent(t->Grid1, &asked);
    QVERIFY(asked.value(Qt::ImEnabled).toBool());
    t->Grid1->setCurrentCell(0, 0);
    t->Grid1->setFocus();
    for (const QString &step : steps) {
        const QString arg = step.section(u' ', 1);
        if (step.startsWith(u"type"_s)) {
            typeText(t->Grid1, arg);
        } else if (step.startsWith(u"commit"_s)) {
            // An event with only a commit string, the way a finished composition arrives.
            QInputMethodEvent event;
            event.setCommitString(arg);
            QApplication::sendEvent(t->Grid1, &event);
        } else if (step.startsWith(u"compose"_s)) {
            // The argument is the preedit string with no attributes; nothing is committed, so the
            // cell must not change.
            QInputMethodEvent event(arg, {});
            QApplication::sendEvent(t->Grid1, &event);
        } else {
            QTest::keyClick(t->Grid1, Qt::Key_Backspace);
        }
    }
    QCOMPARE(t->cellText(0, 0), cell);
    // Inserting must carry the committed letters into the document as its own line.
    t->Command3D4->click();
    QVERIFY(!Tablebox::isLoaded());
    QVERIFY2(editor()->text().contains(u'\n' + cell + u'\n'), qPrintable(editor()->text()));
}

// From the keyboard alone, in a 2 x 2 grid with the focus on a cell: Tab
// goes from cell to cell and out after the last (Shift+Tab before the
// first), Ctrl+Tab leaves from any cell, Enter goes on to the next cell
// (Shift+Enter back) and is never typed, and the buttons answer Alt and
// their letter: Alt+I writes the table.
void TstTablebox::keysInTheGrid_data()
{
    // QPoint keeps the column in x and the row in y. Outcomes "at c,r" name the expected column
    // and row in that order.
    QTest::addColumn<QPoint>("from");   // the current cell: column, row
    // Each int is a key code with its modifiers OR-ed in, split apart again in keysInTheGrid.
    QTest::addColumn<QList<int>>("keys");   // each with its modifiers
    QTest::addColumn<QString>("outcome");   // "out forward", "out backward" or what a button does
    const int tab = int(Qt::Key_Tab);
    // Shift+Tab arrives as Key_Backtab with Shift, so that is the form sent here.
    const int back = int(Qt::ShiftModifier) | int(Qt::Key_Backtab);
    const int ctrl = int(Qt::ControlModifier);
    const int alt = int(Qt::AltModifier);
    QTest::newRow("Tab through every cell and out") << QPoint(0, 0) << QList<int>{tab, tab, tab, tab}
                                                    << u"out forward"_s;
    QTest::newRow("Tab, last cell") << QPoint(1, 1) << QList<int>{tab} << u"out forward"_s;
    QTest::newRow("Shift+Tab back through every cell and out") << QPoint(1, 1) << QList<int>{back, back, back, back}
                                                               << u"out backward"_s;
    QTest::newRow("Shift+Tab, first cell") << QPoint(0, 0) << QList<int>{back} << u"out backward"_s;
    QTest::newRow("Ctrl+Tab, first cell") << QPoint(0, 0) << QList<int>{ctrl | tab} << u"out forward"_s;
    QTest::newRow("Ctrl+Tab, middle cell") << QPoint(1, 0) << QList<int>{ctrl | tab} << u"out forward"_s;
    QTest::newRow("Ctrl+Shift+Tab, last cell") << QPoint(1, 1) << QList<int>{ctrl | back} << u"out backward"_s;
    const int enter = int(Qt::Key_Return);
    const int shiftEnter = int(Qt::ShiftModifier) | enter;
    // From column 1, row 0, Enter moves on in reading order to column 0, row 1.
    QTest::newRow("Enter") << QPoint(1, 0) << QList<int>{enter} << u"at 0,1"_s;
    // Keypad Enter carries the keypad modifier and behaves like Return: from column 0, row 1 it
    // moves to column 1, row 1.
    QTest::newRow("Enter on the keypad") << QPoint(0, 1) << QList<int>{int(Qt::KeypadModifier) | int(Qt::Key_Enter)}
                                         << u"at 1,1"_s;
    // Three Enters from the first cell pass through column 1 row 0 and column 0 row 1, and end on
    // the last cell.
    QTest::newRow("Enter through every cell") << QPoint(0, 0) << QList<int>{enter, enter, enter} << u"at 1,1"_s;
    // On the last cell Enter stays where it is; Shift+Enter on the first cell does the same.
    QTest::newRow("Enter, last cell") << QPoint(1, 1) << QList<int>{enter} << u"at 1,1"_s;
    QTest::newRow("Shift+Enter back") << QPoint(1, 1) << QList<int>{shiftEnter, shiftEnter} << u"at 1,0"_s;
    QTest::newRow("Shift+Enter, first cell") << QPoint(0, 0) << QList<int>{shiftEnter} << u"at 0,0"_s;
    QTest::newRow("Enter, then Alt+I") << QPoint(0, 0) << QList<int>{enter, alt | int(Qt::Key_I)} << u"inserted"_s;
    QTest::newRow("Alt+I") << QPoint(0, 0) << QList<int>{alt | int(Qt::Key_I)} << u"inserted"_s;
    QTest::newRow("Alt+S") << QPoint(0, 0) << QList<int>{alt | int(Qt::Key_S)} << u"closed"_s;
    QTest::newRow("Alt+T") << QPoint(1, 1) << QList<int>{alt | int(Qt::Key_T)} << u"text asked"_s;
    QTest::newRow("Alt+L") << QPoint(1, 1) << QList<int>{alt | int(Qt::Key_L)} << u"link asked"_s;
}

void TstTablebox::keysInTheGrid()
{
    QFETCH(QPoint, from);
    QFETCH(QList<int>, keys);
    QFETCH(QString, outcome);
    MarkedText::setUp(editor(), QStringLiteral("|"));
    Tablebox::showModeless();
    Tablebox *t = box();
    QVERIFY(QTest::qWaitForWindowActive(t));
    choose(t->Rowsar, QStringLiteral("2"));
    choose(t->Colsar, QStringLiteral("2"));
    // Cell (r, c) gets 'a' + r * 2 + c, so row 1, column 0 holds "c", and the cells read a, b, c,
    // d in order.
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 2; ++c)
            t->setCellText(r, c, QString(QChar(u'a' + r * 2 + c)));
    // setCurrentCell takes the row first, which is from.y().
    t->Grid1->setCurrentCell(from.y(), from.x());
    t->activateWindow();
    t->Grid1->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), t->Grid1);
    // Queued before the keys, because Alt+T asks for the text at once.
    if (outcome == u"text asked"_s)
        m_prompts->expectInput(QStringLiteral("Mata in text för denna kolumn:"), QStringLiteral("ny"));

    // Each key but the last keeps the focus in the grid, a cell on.
    int row = from.y();
    int column = from.x();
    for (qsizetype i = 0; i < keys.size(); ++i) {
        const int key = keys.at(i);
        // Splits the int back into the key and its modifiers; the keypad flag falls within the
        // modifier mask.
        const auto code = Qt::Key(key & ~int(Qt::KeyboardModifierMask));
        const auto modifiers = Qt::KeyboardModifiers(key & int(Qt::KeyboardModifierMask));
        // A button's letter is found by the window, as a real key press is.
        if (modifiers & Qt::AltModifier)
            QTest::keyClick(t->windowHandle(), code, modifiers);
        else
            QTest::keyClick(QApplication::focusWidget(), code, modifiers);
        // Only keys before the last are checked to stay in the grid; the last key's effect is
        // checked by the outcome below.
        if (i + 1 < keys.size()) {
            const bool enter = code == Qt::Key_Return || code == Qt::Key_Enter;
            const int step = code == Qt::Key_Tab || (enter && !(modifiers & Qt::ShiftModifier)) ? 1 : -1;
            const int at = row * 2 + column + step;
            row = at / 2;
            column = at % 2;
            QCOMPARE(QApplication::focusWidget(), t->Grid1);
            QCOMPARE(t->Grid1->currentRow(), row);
            QCOMPARE(t->Grid1->currentColumn(), column);
        }
    }

    const QStringList cells{u"a"_s, u"b"_s, u"c"_s, u"d"_s};
    // Focus must have left the grid but stayed inside the dialog. The opposite Tab must bring it
    // back to the cell last reached.
    if (outcome.startsWith(u"out "_s)) {
        QWidget *now = QApplication::focusWidget();
        QVERIFY(now && now != t->Grid1);
        QVERIFY(t->isAncestorOf(now));
        // The way back leads into the grid, to the cell it left.
        const bool forward = outcome == u"out forward"_s;
        QTest::keyClick(now, forward ? Qt::Key_Backtab : Qt::Key_Tab, forward ? Qt::ShiftModifier : Qt::NoModifier);
        QCOMPARE(QApplication::focusWidget(), t->Grid1);
        QCOMPARE(t->Grid1->currentRow(), row);
        QCOMPARE(t->Grid1->currentColumn(), column);
    } else if (outcome == u"inserted"_s) {
        QTRY_VERIFY(!Tablebox::isLoaded());
        const QString text = editor()->text();
        QVERIFY2(text.contains(u"<TABLE"_s), qPrintable(text));
        // The document gets "\n" line breaks, never the CR of the writer's CR LF.
        QVERIFY2(!text.contains(u'\r'), qPrintable(text));
        for (const QString &cell : cells)
            QVERIFY(text.contains(u'\n' + cell + u'\n'));
    } else if (outcome.startsWith(u"at "_s)) {
        // Still filling the grid: nothing written, nothing typed.
        QCoreApplication::processEvents();
        QVERIFY(Tablebox::isLoaded());
        QCOMPARE(QApplication::focusWidget(), t->Grid1);
        // "at c,r" has single digits: the column at position 3 and the row at position 5.
        QCOMPARE(t->Grid1->currentColumn(), outcome.mid(3, 1).toInt());
        QCOMPARE(t->Grid1->currentRow(), outcome.mid(5, 1).toInt());
        QCOMPARE(editor()->text(), QString());
        for (int i = 0; i < 4; ++i)
            QCOMPARE(t->cellText(i / 2, i % 2), cells.at(i));
    } else if (outcome == u"closed"_s) {
        QTRY_VERIFY(!Tablebox::isLoaded());
        QCOMPARE(editor()->text(), QString());
    } else if (outcome == u"text asked"_s) {
        QTRY_VERIFY(m_prompts->allUsed());
        QCOMPARE(t->cellText(1, 1), u"ny"_s);
    } else if (outcome == u"link asked"_s) {
        // Alt+L opens the link box, and the dialog waits for the link to land in a cell.
        QTRY_VERIFY(UrlBox::isLoaded() && UrlBox::existing()->isVisible());
        QVERIFY(Tablebox::waitsForCell());
    } else {
        // An outcome with no branch here fails instead of passing unchecked.
        QFAIL(qPrintable(outcome));
    }
    if (outcome.startsWith(u"out "_s)) {
        // Nothing the keys did was typed into a cell.
        for (int i = 0; i < 4; ++i)
            QCOMPARE(t->cellText(i / 2, i % 2), cells.at(i));
    }
}

// Escape, wherever the focus is in the window: with something in a cell it
// first asks (No the default, the cells are lost on Yes); Yes closes without
// writing, No leaves the window with its cells and nothing of the key typed.
// With every cell empty it closes at once.
void TstTablebox::escapeAsksBeforeCellsAreLost_data()
{
    QTest::addColumn<QStringList>("steps");   // "type x", "key Name" (pressPlatformKey), "link x" into the current cell
    QTest::addColumn<QString>("focus");       // "grid" or "field" (the background picture's box)
    QTest::addColumn<int>("answer");          // to the question; 0: no question
    QTest::addColumn<QString>("cell");        // what the first cell holds afterwards; empty: the window is closed
    // The expected cell text is empty in rows where the window must close.
    QTest::newRow("nothing typed") << QStringList{} << u"grid"_s << 0 << QString();
    // Text typed and then erased leaves every cell empty, so Escape closes with no question.
    QTest::newRow("typed, then taken back") << QStringList{u"type ab"_s, u"key Backspace"_s, u"key Backspace"_s}
                                            << u"grid"_s << 0 << QString();
    QTest::newRow("typed, No") << QStringList{u"type Öl"_s} << u"grid"_s << int(Answer::No) << u"Öl"_s;
    QTest::newRow("typed, Yes") << QStringList{u"type Öl"_s} << u"grid"_s << int(Answer::Yes) << QString();
    // The link is set into the current cell directly, and Escape is pressed in the background
    // picture field rather than in the grid.
    QTest::newRow("a link, Escape in a field, No")
        << QStringList{u"link <A HREF=\"a.htm\">A</A>"_s} << u"field"_s << int(Answer::No)
        << u"<A HREF=\"a.htm\">A</A>"_s;
    QTest::newRow("a link, Escape in a field, Yes")
        << QStringList{u"link <A HREF=\"a.htm\">A</A>"_s} << u"field"_s << int(Answer::Yes) << QString();
}

void TstTablebox::escapeAsksBeforeCellsAreLost()
{
    QFETCH(QStringList, steps);
    QFETCH(QString, focus);
    QFETCH(int, answer);
    QFETCH(QString, cell);
    MarkedText::setUp(editor(), QStringLiteral("|"));
    Tablebox::showModeless();
    Tablebox *t = box();
    QVERIFY(QTest::qWaitForWindowActive(t));
    choose(t->Colsar, QStringLiteral("2"));
    t->Grid1->setCurrentCell(0, 0);
    t->Grid1->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), t->Grid1);
    for (const QString &step : steps) {
        const QString arg = step.section(u' ', 1);
        if (step.startsWith(u"type"_s))
            typeText(t->Grid1, arg);
        else if (step.startsWith(u"key"_s))
            pressPlatformKey(t->Grid1, arg);
        else
            t->setCurrentCellText(arg);
    }
    // Focus is moved to where the row says, so Escape is tested from both the grid and a field.
    QWidget *target = focus == u"grid"_s ? static_cast<QWidget *>(t->Grid1) : t->BgPic;
    target->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), target);
    const QString question = u"Tabellens celler innehåller text som inte har infogats i dokumentet."_s;
    // The answer is queued only for rows that expect the question. With no answer queued, any
    // prompt shown would be recorded and fail the check below.
    if (answer)
        m_prompts->expect(question, answer, u"STÄNG KOLUMN-MENY"_s);
    // As the platform gives it: with its control character.
    QTest::sendKeyEvent(QTest::Click, target, Qt::Key_Escape, QString(QChar(0x1b)), Qt::NoModifier);
    QCoreApplication::processEvents();
    if (answer) {
        QCOMPARE(m_prompts->shown.size(), 1);
        const MessageRequest r = m_prompts->shown.last();
        // The full message adds a second paragraph to the question that the expectation named.
        QCOMPARE(r.text, question + u"\n\nVill du stänga menyn och radera texten?"_s);
        QCOMPARE(r.icon, MsgIcon::Question);
        QCOMPARE(r.buttons, MsgButtons::YesNo);
        QCOMPARE(r.defaultButton, int(Answer::No));
    } else {
        QVERIFY(m_prompts->shown.isEmpty());
    }
    // An empty expected cell means Yes or no question at all, so the dialog must be gone.
    if (cell.isEmpty()) {
        QTRY_VERIFY(!Tablebox::isLoaded());
    } else {
        QVERIFY(Tablebox::isLoaded());
        QCOMPARE(Tablebox::existing(), t);
        QVERIFY(t->isVisible());
        QCOMPARE(t->cellText(0, 0), cell);
        QCOMPARE(t->cellText(0, 1), QString());
        // After No, the focus stays where Escape was pressed.
        QCOMPARE(QApplication::focusWidget(), target);
    }
    // Closed or kept, nothing went into the document.
    QCOMPARE(editor()->text(), QString());
}

// The buttons of the window answer Alt and a letter, no two the same.
void TstTablebox::buttonLetters()
{
    Tablebox *t = box();
    QHash<QChar, QString> taken;
    QStringList captions;
    // Takes the character after the first '&' in upper case. Captions with no '&', or with '&' as
    // the last character, are skipped, and a letter met twice fails with both captions.
    const auto note = [&](const QString &caption) {
        const qsizetype amp = caption.indexOf(u'&');
        if (amp < 0 || amp + 1 >= caption.size())
            return;
        const QChar letter = caption.at(amp + 1).toUpper();
        QVERIFY2(!taken.contains(letter), qPrintable(caption + u" / "_s + taken.value(letter)));
        taken.insert(letter, caption);
    };
    // Buttons, labels and group titles share one set of letters, because Alt+letter reaches them
    // all from the same window.
    for (QAbstractButton *b : t->findChildren<QAbstractButton *>())
        note(b->text());
    for (QLabel *l : t->findChildren<QLabel *>())
        note(l->text());
    for (QGroupBox *g : t->findChildren<QGroupBox *>())
        note(g->title());
    for (QPushButton *b : {t->Command3D4, t->Command3D2, t->SSCommand1, t->Command3D3})
        QVERIFY2(b->text().contains(u'&'), qPrintable(b->text()));
    // The four main buttons carry the letters I, S, T and L that keysInTheGrid presses.
    QCOMPARE(QStringList({t->Command3D4->text(), t->Command3D2->text(), t->SSCommand1->text(), t->Command3D3->text()}),
             QStringList({u"&Infoga"_s, u"&Stäng"_s, u"&Text"_s, u"&Länk"_s}));
}

void TstTablebox::clearingACell()
{
    Tablebox *t = box();
    t->setCurrentCellText(QStringLiteral("bort"));
    // The question shows the cell's text after a blank line.
    const QString question = QStringLiteral("Vill du radera denna text? \n\nbort");
    m_prompts->expect(question, Answer::No, QStringLiteral("RADERA TEXT I KOLUMN"));
    // With No, the text stays and the message is an information prompt with Yes and No, No being
    // the default.
    t->SSCommand2->click();
    QCOMPARE(t->currentCellText(), QStringLiteral("bort"));
    const MessageRequest r = m_prompts->shown.last();
    QCOMPARE(r.icon, MsgIcon::Information);
    QCOMPARE(r.buttons, MsgButtons::YesNo);
    QCOMPARE(r.defaultButton, int(Answer::No));
    // The right mouse button asks the same.
    m_prompts->expect(question, Answer::Yes);
    // A right click on the grid asks the same question about the current cell; here Yes clears it.
    QTest::mouseClick(t->Grid1->viewport(), Qt::RightButton, {}, QPoint(5, 5));
    QCOMPARE(t->currentCellText(), QString());
    // Also for an empty cell.
    m_prompts->expect(QStringLiteral("Vill du radera denna text? \n\n"), Answer::Yes);
    t->SSCommand2_Click();
    QCOMPARE(t->currentCellText(), QString());
}

void TstTablebox::colourPickers_data()
{
    // 0, 1 and 2 index the parallel arrays of fields and buttons in colourPickers.
    QTest::addColumn<int>("button");   // 0 light, 1 dark, 2 background
    QTest::addColumn<QString>("pick");   // empty: closed without a choice
    QTest::newRow("light border") << 0 << "FF0000";
    QTest::newRow("dark border") << 1 << "0000FF";
    QTest::newRow("background") << 2 << "800080";
    QTest::newRow("nothing chosen") << 0 << "";
}

// Each colour field has its own button. Picking a colour writes its hex text into the field and
// colours the field's text with it.
void TstTablebox::colourPickers()
{
    QFETCH(int, button);
    QFETCH(QString, pick);
    Tablebox *t = box();
    QLineEdit *boxes[] = {t->ColorLight, t->ColorDark, t->BgColor};
    QPushButton *buttons[] = {t->Command4, t->Command5, t->Command6};
    QLineEdit *target = boxes[button];
    target->setText(QStringLiteral("före"));
    const QColor before = target->palette().color(QPalette::Text);
    // Runs when the colour palette is shown modally. It either closes the palette with no choice
    // or clicks a colour and then Command2.
    m_fx->env.modal->driver = [&](QDialog *d) {
        auto *p = qobject_cast<Colorpalett *>(d);
        QVERIFY(p);
        if (pick.isEmpty()) {
            p->close();
            return;
        }
        p->HtmlColor1->clickColor(pick);
        p->Command2->click();
    };
    buttons[button]->click();
    if (pick.isEmpty()) {
        QCOMPARE(target->text(), QStringLiteral("före"));
        QCOMPARE(target->palette().color(QPalette::Text), before);
        return;
    }
    QCOMPARE(target->text(), pick);
    // For example, "FF0000" gives QColor("#FF0000") as the field's text colour.
    QCOMPARE(target->palette().color(QPalette::Text), QColor(QStringLiteral("#") + pick));
}

void TstTablebox::backgroundPicture_data()
{
    // The file size in bytes; -1 writes no file and has the picker choose nothing.
    QTest::addColumn<int>("size");   // -1: the picker cancelled
    QTest::addColumn<bool>("warned");
    // The limit is 20000 bytes: one byte more brings the warning, and the picture is still taken.
    QTest::newRow("20000 bytes") << 20000 << false;
    QTest::newRow("20001 bytes") << 20001 << true;
    QTest::newRow("cancelled") << -1 << false;
}

void TstTablebox::backgroundPicture()
{
    QFETCH(int, size);
    QFETCH(bool, warned);
    const QString folder = m_fx->env.file(QStringLiteral("bakgrund/"));
    if (size >= 0)
        m_fx->env.writeFile(QStringLiteral("bakgrund/papper.gif"), QByteArray(size, 'x'));
    const QString work = m_fx->env.file(QStringLiteral("arbete/"));
    QDir().mkpath(work);
    // The copy an earlier row made is another file of that name.
    QFile::remove(work + QStringLiteral("papper.gif"));
    // With a work folder set and AutoCopyYes at "1", the chosen picture is copied into the work
    // folder.
    state().WorkDir = work;
    Prefs::AutoCopyYes.set(QStringLiteral("1"));
    // Takes the place of the file picker. It leaves ChosenPath and ChosenFile untouched when
    // cancelling, which must keep the old field text.
    dialogHooks().chooseBackgroundPicture = [&] {
        if (size < 0)
            return;
        state().ChosenPath = folder;
        state().ChosenFile = QStringLiteral("papper.gif");
    };
    if (warned)
        m_prompts->expect(QStringLiteral("Bilden som du tänker använda som bakgrundsbild är större än 20 Kb"),
                          Answer::OK, QStringLiteral("Varning"));
    Tablebox *t = box();
    t->BgPic->setText(QStringLiteral("före.gif"));
    t->Command7->click();
    QCOMPARE(m_prompts->shown.size(), warned ? 1 : 0);
    if (size < 0) {
        QCOMPARE(t->BgPic->text(), QStringLiteral("före.gif"));
        return;
    }
    // The field gets the bare file name, not the folder path.
    QCOMPARE(t->BgPic->text(), QStringLiteral("papper.gif"));
    QVERIFY(QFileInfo::exists(work + QStringLiteral("papper.gif")));
}

void TstTablebox::cellRequests()
{
    QString pattern;
    bool allowMap = true;
    int shown = 0;
    // Records the file pattern and the map flag each picture request passes, and counts how many
    // were made.
    dialogHooks().showPictureDialog = [&](const QString &p, bool map) {
        pattern = p;
        allowMap = map;
        ++shown;
    };
    Tablebox *t = box();
    choose(t->Rowsar, QStringLiteral("2"));
    t->Grid1->setCurrentCell(1, 0);
    // This button asks for "*.jpg" with maps allowed; SSCommand3 asks for "*.gif" without. Either
    // sets the dialog waiting for a cell and raises the current row to FilledRowHeight.
    t->Command3D5->click();
    QCOMPARE(shown, 1);
    QCOMPARE(pattern, QStringLiteral("*.jpg"));
    QVERIFY(allowMap);
    QVERIFY(Tablebox::waitsForCell());
    QCOMPARE(t->Grid1->rowHeight(1), Tablebox::FilledRowHeight);
    t->SSCommand3->click();
    QCOMPARE(pattern, QStringLiteral("*.gif"));
    QVERIFY(!allowMap);
    // The picture dialog answers into the current cell.
    t->setCurrentCellText(PictureCell);
    QCOMPARE(t->cellText(1, 0), PictureCell);

    // Set to a non-zero value first, to show that opening the link box resets it to 0.
    state().DialogAnswer = 1;
    t->Command3D3->click();
    // The link box opens non-modal, and the table dialog stays loaded beside it.
    QVERIFY(UrlBox::isLoaded());
    QVERIFY(UrlBox::existing()->isVisible());
    QVERIFY(!UrlBox::existing()->isModal());
    QCOMPARE(state().DialogAnswer, 0);
    QVERIFY(Tablebox::isLoaded());
}

void TstTablebox::linkIntoTheCurrentCell()
{
    Tablebox::showModeless();
    Tablebox *t = box();
    choose(t->Colsar, QStringLiteral("2"));
    t->Grid1->setCurrentCell(0, 1);
    t->Command3D3->click();
    UrlBox *u = UrlBox::existing();
    u->Url->setText(QStringLiteral("sida.htm"));
    u->Adress->setText(QStringLiteral("Min sida"));
    // This option adds TARGET="_blank", so the link written into cell (0, 1) equals LinkCell and
    // nothing reaches the editor.
    u->Option2->click();
    u->Command3D4->click();
    QCOMPARE(t->cellText(0, 1), LinkCell);
    QCOMPARE(editor()->text(), QString());
    // Still on: a later link from anywhere goes into the table.
    QVERIFY(Tablebox::waitsForCell());
    // The dialog still waits. A link from a newly shown link box, made without that option, goes
    // into the new current cell with no TARGET.
    t->Grid1->setCurrentCell(0, 0);
    UrlBox::showModeless();
    UrlBox::existing()->Url->setText(QStringLiteral("b.htm"));
    UrlBox::existing()->Adress->setText(QStringLiteral("B"));
    UrlBox::existing()->Command3D4->click();
    QCOMPARE(t->cellText(0, 0), QStringLiteral("<A HREF=\"b.htm\">B</A>"));
}

void TstTablebox::inserting()
{
    // The '|' marks the caret between the two lines; the table must be inserted there.
    MarkedText::setUp(editor(), QStringLiteral("före\n|efter"));
    Tablebox::showModeless();
    Tablebox *t = box();
    choose(t->Rowsar, QStringLiteral("3"));
    choose(t->Colsar, QStringLiteral("2"));
    t->setCellText(0, 0, LinkCell);
    t->setCellText(1, 0, QStringLiteral("Text"));
    t->setCellText(1, 1, PictureCell);
    t->setCellText(2, 1, QStringLiteral("slut"));
    dialogHooks().showPictureDialog = [](const QString &, bool) {};
    // A picture request sets waiting for a cell; inserting must end that along with the dialog.
    t->SSCommand3->click();
    QVERIFY(Tablebox::waitsForCell());
    t->Command3D4->click();
    const QString table = lines({"<CENTER>", DefaultTable, "<TR>", Td, LinkCell, Td, "", "<TR>", Td, "Text", Td,
                                 PictureCell, "<TR>", Td, "", Td, "slut", "<TR>", "</TABLE>", "</CENTER>"});
    QString inEditor = table;
    // The document holds "\n" where the writer wrote CR LF.
    inEditor.replace(CrLf, QStringLiteral("\n"));
    // The caret ends just after the inserted table.
    QCOMPARE(MarkedText::marked(editor()), QStringLiteral("före\n") + inEditor + QStringLiteral("|efter"));
    QVERIFY(!Tablebox::isLoaded());
    QVERIFY(!Tablebox::waitsForCell());
    // After the insert, typing goes on in the text colour and outside a tag.
    QCOMPARE(editor()->typingColor(), ColorCoding::textColor());
    QVERIFY(!state().InTag);
    const QString mask = colourMask(editor(), ColorCoding::textColor());
    // "före\n" is 5 characters, so the 8 characters of "<CENTER>" start at index 5 and must be
    // marked in the tag colour.
    QCOMPARE(mask.mid(5, 8), QString(8, u'T'));
    // A single undo removes the whole table.
    editor()->undo();
    QCOMPARE(editor()->text(), QStringLiteral("före\nefter"));
}

void TstTablebox::insertingReplacesASelection()
{
    // The brackets mark a selection, which the inserted table replaces.
    MarkedText::setUp(editor(), QStringLiteral("a[bort]b"));
    Tablebox::showModeless();
    box()->Command3D4->click();
    // The default 1 x 1 table with its empty cell, which leaves an empty line between the cell tag
    // and the next "<TR>".
    QCOMPARE(editor()->text(), QStringLiteral("a<CENTER>\n") + DefaultTable
                                   + QStringLiteral("\n<TR>\n") + Td + QStringLiteral("\n\n<TR>\n</TABLE>\n</CENTER>b"));
}

void TstTablebox::insertingIntoTheActiveDocument()
{
    // The dialog is shown before a second document opens, and the insert goes to the document
    // active at the click.
    Tablebox::showModeless();
    Form1 *other = NewDocument();
    QCOMPARE(ActiveDocument(), other);
    box()->Command3D4->click();
    QVERIFY(other->Text1->text().startsWith(QStringLiteral("<CENTER>")));
    QCOMPARE(editor()->text(), QString());
}

void TstTablebox::insertingWithoutDocument()
{
    Tablebox::showModeless();
    box()->setCurrentCellText(QStringLiteral("behålls"));
    // Every document window is closed and, once the deferred deletes have run, truly gone.
    qDeleteAll(m_fx->main->mdiArea->subWindowList());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_prompts->expect(QStringLiteral("Det finns inget öppet dokument"), Answer::OK, QStringLiteral("Dokument saknas"));
    // With no document, the insert shows a message and leaves the dialog open with its cells.
    box()->Command3D4->click();
    QVERIFY(Tablebox::isLoaded());
    QVERIFY(box()->isVisible());
    QCOMPARE(box()->currentCellText(), QStringLiteral("behålls"));
}

void TstTablebox::afterClosingLinksGoToTheDocument()
{
    // Both ways of closing are tried: the close button (way 0) and closing the window (way 1).
    for (int way = 0; way < 2; ++way) {
        Tablebox::showModeless();
        box()->Command3D3->click();
        QVERIFY(Tablebox::waitsForCell());
        if (way == 0)
            box()->Command3D2->click();
        else
            box()->close();
        // Closing ends the wait for a cell, so the link box, which stays open, sends each link to
        // the document.
        QVERIFY(!Tablebox::isLoaded());
        QVERIFY(!Tablebox::waitsForCell());
        UrlBox *u = UrlBox::existing();
        QVERIFY(u);
        u->Url->setText(QStringLiteral("a.htm"));
        u->Adress->setText(QStringLiteral("A"));
        u->Command3D4->click();
    }
    // One link from each round, written one after the other at the caret.
    QCOMPARE(editor()->text(), QStringLiteral("<A HREF=\"a.htm\">A</A><A HREF=\"a.htm\">A</A>"));
}

void TstTablebox::toolShowsWithoutBlocking()
{
    // Running the tool shows the dialog without blocking, and the status window is not shown with
    // it.
    MarkedText::run(QStringLiteral("Tabell"));
    QVERIFY(Tablebox::isLoaded());
    QVERIFY(box()->isVisible());
    QVERIFY(!box()->isModal());
    QVERIFY(!StatBox::isLoaded() || !StatBox::existing()->isVisible());
    // Shown again, it keeps what it holds.
    box()->setCurrentCellText(QStringLiteral("kvar"));
    // Running the tool again reuses the loaded dialog, so its cells are kept.
    MarkedText::run(QStringLiteral("Tabell"));
    QCOMPARE(box()->currentCellText(), QStringLiteral("kvar"));
}

// ---------------------------------------------------------------------------
// The templates

// Lines with breaks become one line each; a file that holds only part of
// what it should gives what it has.
void TstTablebox::templateFormat()
{
    TableTemplates::Template t;
    // Settings "0" to SettingCount - 1, so each can be told apart after reading.
    for (int i = 0; i < TableTemplates::SettingCount; ++i)
        t.settings << QString::number(i);
    t.cells = {{QStringLiteral("a\r\nb"), QStringLiteral("c\rd")}, {QStringLiteral("e\nf"), QString()}};
    const QStringList l = TableTemplates::lines(t);
    // One "Rev 3" header, SettingCount settings, then one line per cell: 1 + 12 + 4 = 17.
    QCOMPARE(l.size(), 17);
    QCOMPARE(l.first(), QStringLiteral("Rev 3"));
    // CR LF, a lone CR and a lone LF inside a cell each become one blank, and an empty cell is an
    // empty line.
    QCOMPARE(l.mid(13), QStringList({"a b", "c d", "e f", ""}));

    const std::optional<TableTemplates::Loaded> back = TableTemplates::read(l);
    QVERIFY(back);
    QCOMPARE(back->settings, t.settings);
    QCOMPARE(back->cellLines.size(), 4);
    // A file that ends early keeps the settings it has and yields no cells.
    const std::optional<TableTemplates::Loaded> shortFile = TableTemplates::read({"Rev 3", "2", "3"});
    QVERIFY(shortFile);
    QCOMPARE(shortFile->settings, QStringList({"2", "3"}));
    QVERIFY(shortFile->cellLines.isEmpty());
    // The header must match "Rev 3" exactly, case included, and an empty file reads as nothing.
    QVERIFY(!TableTemplates::read({"rev 3"}));
    QVERIFY(!TableTemplates::read({}));
}

// Saving a 3 x 2 table and loading it into a dialog reset in between gives
// the same table, rows filled and columns at their width.
void TstTablebox::templateRoundTrip()
{
    Tablebox *t = box();
    choose(t->Rowsar, QStringLiteral("3"));
    choose(t->Colsar, QStringLiteral("2"));
    choose(t->AlignType, QStringLiteral("Right"));
    choose(t->ColAlign, QStringLiteral("Center"));
    choose(t->BordWidth, QStringLiteral("4"));
    choose(t->RViddProc, QStringLiteral("80"));
    choose(t->CellSpac, QStringLiteral("3"));
    choose(t->CellPadd, QStringLiteral("7"));
    t->ColorLight->setText(QStringLiteral("FF0000"));
    t->BgPic->setText(QStringLiteral("rutor.gif"));
    // Six cells for 3 rows of 2, including the link and picture tags and letters outside ASCII.
    const QStringList texts{LinkCell, "", "Räksmörgås", PictureCell, "x", "sist"};
    for (int i = 0; i < texts.size(); ++i)
        t->setCellText(i / 2, i % 2, texts.at(i));
    const Table saved = t->table();

    // The typed name is cut to its first eight characters, "Tabell12", and saved in the app folder
    // with ".kol" added.
    m_prompts->expectInput(QStringLiteral("max 8 tecken"), QStringLiteral("Tabell12345"));
    t->Command1->click();
    QCOMPARE(m_prompts->inputTitles.last(), QStringLiteral("Spara kolumn"));
    const QString app = m_fx->env.appPath();
    const QString path = app + QStringLiteral("/Tabell12.kol");
    QVERIFY(QFileInfo::exists(path));
    QCOMPARE(t->Mallfil->text(), path);
    // A template's path, however long, leaves the dialog as wide as it was:
    // it is shortened in the middle, whole in its tooltip.
    {
        t->show();
        QVERIFY(QTest::qWaitForWindowExposed(t));
        const int least = t->minimumSizeHint().width();
        const int width = t->width();
        // Each of 20 slashes becomes "/mallar för tabeller", giving a path 20 folders deep.
        const QString deep = app + QString(20, u'/').replace(u'/', QStringLiteral("/mallar för tabeller")) + QStringLiteral("/T.kol");
        t->Mallfil->setText(deep);
        QCoreApplication::processEvents();
        t->Mallfil->repaint();
        QCOMPARE(t->minimumSizeHint().width(), least);
        QCOMPARE(t->width(), width);
        QVERIFY(least <= 1024);
        // The path is wider than the field, so the unchanged dialog width shows it was shortened,
        // not laid out whole.
        QVERIFY(t->Mallfil->fontMetrics().horizontalAdvance(deep) > t->Mallfil->contentsRect().width());
        QCOMPARE(t->Mallfil->toolTip(), deep);
        t->Mallfil->setText(path);
    }
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    // 1 header line + 12 settings + 6 cells = 19 lines, each ended by CR LF.
    QCOMPARE(bytes.count("\r\n"), 19);
    // The settings in file order: rows, columns, placement, cell alignment, border, width,
    // spacing, padding, light, dark, background colour and picture; the two unset colours are
    // empty lines.
    QVERIFY(bytes.startsWith("Rev 3\r\n3\r\n2\r\nRight\r\nCenter\r\n4\r\n80\r\n3\r\n7\r\nFF0000\r\n\r\n\r\nrutor.gif\r\n"));
    QVERIFY(bytes.contains("R\xe4ksm\xf6rg\xe5s\r\n"));   // Windows-1252

    // Reset first, so everything the load brings back must come from the file.
    t->Reset();
    QCOMPARE(t->table().cells.size(), 1);
    // The queued result answers the next open-file dialog.
    m_fx->env.dialogs->openResults << path;
    t->Command2->click();
    const FileDialogRequest &r = m_fx->env.dialogs->requests.last();
    QCOMPARE(r.title, QStringLiteral("Hämta mallfil för kolumn:"));
    QCOMPARE(r.filter, QStringLiteral("Kolumner (*.kol)|*.kol"));
    const Table loaded = t->table();
    QCOMPARE(loaded.cells, saved.cells);
    QCOMPARE(loaded.placement, saved.placement);
    QCOMPARE(loaded.cellAlign, saved.cellAlign);
    QCOMPARE(loaded.border, saved.border);
    QCOMPARE(loaded.width, saved.width);
    QCOMPARE(loaded.spacing, saved.spacing);
    QCOMPARE(loaded.padding, saved.padding);
    QCOMPARE(loaded.colorLight, saved.colorLight);
    // The dark colour was never set, so it comes back empty.
    QCOMPARE(loaded.colorDark, QString());
    QCOMPARE(loaded.bgPicture, saved.bgPicture);
    QCOMPARE(loaded.columns, saved.columns);
    // Table has no compare of its own here, so the written pieces of both tables are compared
    // instead.
    QCOMPARE(TableWriter::tablePieces(loaded), TableWriter::tablePieces(saved));
    // Loading sets the grid line width from the border of 4, and fills every row to
    // FilledRowHeight.
    QCOMPARE(t->gridLineWidth(), 4);
    for (int r = 0; r < 3; ++r)
        QCOMPARE(t->Grid1->rowHeight(r), Tablebox::FilledRowHeight);
    QCOMPARE(t->Grid1->columnWidth(1), Tablebox::ColumnWidth);
    QCOMPARE(t->Mallfil->text(), path);
}

void TstTablebox::templateNames_data()
{
    QTest::addColumn<QString>("typed");
    // The expected file name; an empty one means the name is refused with a message.
    QTest::addColumn<QString>("file");   // empty: refused
    QTest::newRow("eight letters") << "Kolumner" << "Kolumner.kol";
    QTest::newRow("three letters") << "abc" << "abc.kol";
    // Cut to the first eight characters with case kept: "TolvBoks".
    QTest::newRow("cut after eight, case kept") << "TolvBokstäver" << "TolvBoks.kol";
    // The cut to eight happens before the separator, so "abcdefgh" is left and accepted, while
    // "a/b" is refused.
    QTest::newRow("separator cut off") << "abcdefgh/x" << "abcdefgh.kol";
    QTest::newRow("up a folder") << "../x" << "";
    QTest::newRow("two dots") << ".." << "";
    QTest::newRow("slash") << "a/b" << "";
    QTest::newRow("backslash") << "a\\b" << "";
    QTest::newRow("colon") << "c:x" << "";
    QTest::newRow("star") << "a*" << "";
    QTest::newRow("quote") << "a\"b" << "";
    QTest::newRow("tab") << "a\tb" << "";
}

void TstTablebox::templateNames()
{
    QFETCH(QString, typed);
    QFETCH(QString, file);
    const QString app = m_fx->env.appPath();
    // Taken before saving, to show that a refused name adds no file.
    const QStringList before = QDir(app).entryList(QDir::Files);
    m_prompts->expectInput(QStringLiteral("max 8 tecken"), typed);
    if (file.isEmpty())
        m_prompts->expect(QStringLiteral("kan inte användas som filnamn"), Answer::OK, QStringLiteral("Spara kolumn"));
    box()->Command1->click();
    if (file.isEmpty()) {
        QCOMPARE(QDir(app).entryList(QDir::Files), before);
        // The "../x" row must not have written x.kol one folder up, at the environment root.
        QVERIFY(!QFileInfo::exists(m_fx->env.root() + QStringLiteral("/x.kol")));
        QVERIFY(box()->Mallfil->text().isEmpty());
    } else {
        QVERIFY(QFileInfo::exists(app + u'/' + file));
        // Removed so that later rows start from the same folder contents.
        QFile::remove(app + u'/' + file);
    }
}

void TstTablebox::templateOverwrite()
{
    // A file already present under the name that will be typed.
    const QString path = m_fx->env.appPath() + QStringLiteral("/Min.kol");
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("gammal\r\n");
    f.close();
    box()->setCurrentCellText(QStringLiteral("ny"));
    // The path as it is spelt on disk.
    const QString question = QStringLiteral("Filen ") + path + QStringLiteral(" finns redan! Vill du skriva över den?");
    m_prompts->expectInput(QStringLiteral("max 8 tecken"), QStringLiteral("Min"));
    m_prompts->expect(question, Answer::No, QStringLiteral("Spara kolumn"));
    box()->Command1->click();
    // No is the default. With No, the old contents stay and the template path stays empty.
    QCOMPARE(m_prompts->shown.last().defaultButton, int(Answer::No));
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("gammal\r\n"));
    f.close();
    QVERIFY(box()->Mallfil->text().isEmpty());

    m_prompts->expectInput(QStringLiteral("max 8 tecken"), QStringLiteral("Min"));
    m_prompts->expect(question, Answer::Yes);
    box()->Command1->click();
    QVERIFY(f.open(QIODevice::ReadOnly));
    // Yes overwrites the file; it now ends with the cell "ny" on its own line.
    QVERIFY(f.readAll().endsWith("\r\nny\r\n"));
}

void TstTablebox::templateLoadDamaged_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("versionMessage");
    QTest::addColumn<QString>("rows");
    QTest::addColumn<QString>("border");
    QTest::addColumn<QString>("light");
    QTest::addColumn<QStringList>("cells");   // row by row, as the grid shows them

    // Header, 2 rows, 2 columns, Left, Right, border 3, width 50, spacing 1, padding 1, light
    // AABBCC, then three empty settings, for 12 in all.
    const QByteArray head = "Rev 3\r\n2\r\n2\r\nLeft\r\nRight\r\n3\r\n50\r\n1\r\n1\r\nAABBCC\r\n\r\n\r\n\r\n";
    // A refused version changes nothing: rows and border stay 1, the light field keeps "kvar" and
    // the cell keeps "gammal".
    QTest::newRow("version in other case") << QByteArray("rev 3\r\n2\r\n") << true << "1" << "1" << "kvar"
                                           << QStringList{"gammal"};
    QTest::newRow("other text") << QByteArray("Version 2\r\n") << true << "1" << "1" << "kvar" << QStringList{"gammal"};
    QTest::newRow("empty file") << QByteArray() << true << "1" << "1" << "kvar" << QStringList{"gammal"};
    QTest::newRow("whole") << head + "a\r\nb\r\nc\r\nd\r\n" << false << "2" << "3" << "AABBCC"
                           << QStringList{"a", "b", "c", "d"};
    // Cells past rows x columns are left out.
    QTest::newRow("surplus lines left out") << head + "a\r\nb\r\nc\r\nd\r\ne\r\nf\r\n" << false << "2" << "3"
                                            << "AABBCC" << QStringList{"a", "b", "c", "d"};
    // Missing cells load empty.
    QTest::newRow("ends in the cells") << head + "a\r\n" << false << "2" << "3" << "AABBCC"
                                       << QStringList{"a", "", "", ""};
    // Only rows = 2 is read. Columns stay 1, the first cell keeps "gammal", the new row is empty
    // and the light field ends empty.
    QTest::newRow("ends in the settings") << QByteArray("Rev 3\r\n2\r\n") << false << "2" << "1" << ""
                                          << QStringList{"gammal", ""};
    // Rows "0", columns "många", placement "Mitten" and border "99" match no list entry, so those
    // lists stay at 1; "x" fills the one cell and "y" is surplus.
    QTest::newRow("values that are no entries")
        << QByteArray("Rev 3\r\n0\r\nmånga\r\nMitten\r\nRight\r\n99\r\n50\r\n1\r\n1\r\n\r\n\r\n\r\n\r\nx\r\ny\r\n")
        << false << "1" << "1" << "" << QStringList{"x"};
    // A lone CR also ends a line: 2 rows of 1 column, border 0, cells "ett" and "två".
    QTest::newRow("CR only") << QByteArray("Rev 3\r2\r1\rLeft\rLeft\r0\r10\r1\r1\r\r\r\r\rett\rtvå\r") << false
                             << "2" << "0" << "" << QStringList{"ett", "två"};
}

void TstTablebox::templateLoadDamaged()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, versionMessage);
    QFETCH(QString, rows);
    QFETCH(QString, border);
    QFETCH(QString, light);
    QFETCH(QStringList, cells);
    Tablebox *t = box();
    // Values set before loading, so the rows can show what a load keeps or replaces.
    t->ColorLight->setText(QStringLiteral("kvar"));
    t->setCurrentCellText(QStringLiteral("gammal"));
    const QString path = m_fx->env.writeFile(QStringLiteral("mallar/test.kol"), bytes);
    m_fx->env.dialogs->openResults << path;
    if (versionMessage)
        m_prompts->expect(QStringLiteral("Mallfilen ") + path + QStringLiteral(" är skapad av en tidigare version"),
                          Answer::OK, QStringLiteral("Fel version av mallfil tyvärr"));
    t->Command2->click();
    QCOMPARE(t->Rowsar->currentText(), rows);
    QCOMPARE(t->BordWidth->currentText(), border);
    QCOMPARE(t->ColorLight->text(), light);
    QStringList shown;
    // The rows flattened into one list, row by row.
    for (const QStringList &row : t->table().cells)
        shown << row;
    QCOMPARE(shown, cells);
    // The template path is set only when the file was taken.
    QCOMPARE(t->Mallfil->text(), versionMessage ? QString() : path);
}

void TstTablebox::templateCancelAndDelete()
{
    Tablebox *t = box();
    t->setCurrentCellText(QStringLiteral("kvar"));
    FakeFileDialogs *d = m_fx->env.dialogs;
    // Two cancelled file dialogs, one for load and one for delete; neither changes the cell nor
    // trashes anything.
    d->openResults << std::nullopt << std::nullopt;
    t->Command2->click();
    t->Command3->click();
    QCOMPARE(t->currentCellText(), QStringLiteral("kvar"));
    QVERIFY(m_fx->env.trash->trashed.isEmpty());
    QCOMPARE(d->requests.last().title, QStringLiteral("Radera mallfil för kolumn:"));

    const QString path = m_fx->env.writeFile(QStringLiteral("bort.kol"), "Rev 3\r\n");
    // Two results for two delete attempts: the first is answered No and the second Yes.
    d->openResults << path << path;
    m_prompts->expect(QStringLiteral("Vill du flytta mallfilen ") + path, Answer::No,
                      QStringLiteral("Radera mallfil för kolumn"));
    t->Command3->click();
    QVERIFY(m_fx->env.trash->trashed.isEmpty());
    m_prompts->expect(QStringLiteral("Vill du flytta mallfilen ") + path, Answer::Yes);
    // Set before the delete to show that deleting resets it to 0.
    state().DialogAnswer = 5;
    t->Command3->click();
    // Yes moves the file to the trash. The cells stay, and the template path is emptied.
    QCOMPARE(m_fx->env.trash->trashed, QStringList{path});
    QCOMPARE(state().DialogAnswer, 0);
    QCOMPARE(t->currentCellText(), QStringLiteral("kvar"));
    QVERIFY(t->Mallfil->text().isEmpty());
}


void TstTablebox::templateDialogsOpenWhereTemplatesAreSaved_data()
{
    // 2 stands for the load button and 3 for the delete button.
    QTest::addColumn<int>("button");
    QTest::newRow("Hämta") << 2;
    QTest::newRow("Radera") << 3;
}

// A template just saved is among the files the next dialog shows.
void TstTablebox::templateDialogsOpenWhereTemplatesAreSaved()
{
    QFETCH(int, button);
    Tablebox *t = box();
    // A different name for each row, so the second row's save meets no existing file.
    const QString name = QStringLiteral("ny%1").arg(button);
    m_prompts->expectInput(QStringLiteral("Ange namn på denna mallfil"), name);
    t->Command1->click();
    const QString saved = AppPaths::appPath() + QLatin1Char('/') + name + QStringLiteral(".kol");
    QVERIFY(QFileInfo::exists(saved));
    FakeFileDialogs *d = m_fx->env.dialogs;
    d->openResults << std::nullopt;
    (button == 2 ? t->Command2 : t->Command3)->click();
    // Canonical paths on both sides, so the folder the dialog opens in and the saved file's folder
    // compare equal however they are spelt.
    QCOMPARE(QFileInfo(d->requests.last().startDir).canonicalFilePath(), QFileInfo(saved).canonicalPath());
}

// Creates the application object and runs each private slot as a test: initTestCase first,
// cleanupTestCase last, with init and cleanup around each one.
QTEST_MAIN(TstTablebox)
#include "tst_Tablebox.moc"
