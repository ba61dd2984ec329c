/*
 * Tests drive the code-library page, which reads "koder.ini" into a tree of groups and codes,
 * inserts or drops a clicked code into the editor and runs an external editor on the file, and the
 * search-and-mark page, which colours every occurrence of a term. The parsing (CodeLibrary::parse)
 * and drop splitting (CodeLibrary::dropPieces) are checked as pure functions on lines and strings.
 * The page tests first write the library with writeLibrary, then load it and reach tree items
 * through find by their stored key. Each slot runs on fresh state and a fresh empty document from
 * DocumentCase, set up by init and closed by cleanup. Expected message boxes are queued on
 * m_doc.prompts() before the action that shows them, and allUsed() then checks that each one
 * appeared.
 */
#include <QtTest>

#include "core/base/AppState.h"
#include "dialogs/CodeWizard.h"
#include "documents/ColorCoding.h"
#include "documents/DocWriter.h"
#include "documents/Documents.h"
#include "documents/Form1.h"
#include "platform/AppPaths.h"
#include "platform/RichEdit.h"
#include "platform/TextCodec.h"
#include "sidepanel/CodeLibraryPage.h"
#include "sidepanel/SearchMarkPage.h"
#include "support/DocumentCase.h"
#include "support/MarkedText.h"

using namespace Qt::StringLiterals;

namespace {

// "Name=code" lines of a library file, written as the program's data files are.
void writeLibrary(const QStringList &lines)
{
    // A failing QVERIFY here leaves only this helper, so the failure is recorded but the calling
    // test keeps running.
    QVERIFY(TextCodec::writeDataLines(AppPaths::path(u"koder.ini"_s), lines));
}

// Walks every item, including children, in the iterator's depth-first order and returns the first
// one whose column-0 UserRole data equals the key, or nullptr. Callers that call ->parent() or
// ->text() on the result rely on the key being present in the tree.
QTreeWidgetItem *find(QTreeWidget *tree, const QString &key)
{
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        if ((*it)->data(0, Qt::UserRole).toString() == key)
            return *it;
    return nullptr;
}

} // namespace

// The code-library page over "koder.ini" (the file's rules, the tree, the
// insert button and a drag's drop with its placeholder) and the
// search-and-mark page (its colours, its list and its markings).
class TstLibraryPages : public QObject {
    Q_OBJECT

    DocumentCase m_doc;
    // Replaced in init for every test, and reassigned by emptyTermOrNoDocumentDoesNothing after it
    // closes the documents itself.
    Form1 *m_form = nullptr;

    RichEdit *editor() const { return m_form->Text1; }
    // Gives one letter per character of the editor's text, judged against the text colour; in the
    // data rows below, '.' marks a character written in that colour.
    QString mask() const { return colourMask(editor(), ColorCoding::textColor()); }
    // "ab|c" or "a[b]c", written in the text colour the writer ends in.
    void setUp(const QString &marked)
    {
        // Strips the markers to get the text to type; for example "a[bc]d" becomes "abcd".
        QString plain = marked;
        plain.remove(u'|').remove(u'[').remove(u']');
        // Set before inserting, so the typed text is in the colour that mask() compares against.
        editor()->setTypingColor(ColorCoding::textColor());
        editor()->setSelText(plain);
        // For "a[bc]d", open is 1 and the close index is 4, so 4 - 1 - 1 = 2 characters from 1,
        // which is "bc". For "ab|c" the caret goes to index 2. Either form assumes only one kind
        // of marker appears in the string.
        const qsizetype open = marked.indexOf(u'[');
        if (open >= 0)
            editor()->select(int(open), int(marked.indexOf(u']') - open - 1));
        else
            editor()->setSelStart(int(marked.indexOf(u'|')));
    }

private Q_SLOTS:
    void initTestCase() { m_doc.start(); }
    void cleanupTestCase() { m_doc.stop(); }
    // Each test starts from reset program state and one empty document.
    void init()
    {
        m_doc.freshState();
        m_form = m_doc.freshDocument();
        QVERIFY(m_form);
    }
    void cleanup() { m_doc.closeDocuments(); }

    void libraryLines_data();
    void libraryLines();
    void runningCountNumbersSavedCodes();
    void shippedLibraryFillsEveryLetterItUses();
    void loadBuildsTheTreeAndCounts();
    void missingLibraryIsReportedAndChangesNothing();
    void damagedLibraryIsToldNotShownEmpty_data();
    void damagedLibraryIsToldNotShownEmpty();
    void nodeClickRemembersCodeAndPlaceholder();
    void longDescriptionDoesNotWidenThePage();
    void insertSelectsThePlaceholderOfTheNewCopy_data();
    void insertSelectsThePlaceholderOfTheNewCopy();
    void insertWithoutUsableCodeWritesNothing_data();
    void insertWithoutUsableCodeWritesNothing();
    void dropPieces_data();
    void dropPieces();
    void dropIntoTheEditor_data();
    void dropIntoTheEditor();
    void groupNodesDragNothing();
    void editRunsTheEditorAndReloads();
    void editWithoutLibraryWarns();
    void wizardButtonOpensTheCodeWizard();

    void searchListHoldsEveryLineOfTheReferenceFile();
    void markingNeedsAColourChosenSinceOpening();
    void markingColoursEveryOccurrenceIgnoringCase();
    void emptyTermOrNoDocumentDoesNothing();
    void typedTermCountsPickedEntryDoesNot();
    void colourButtonsCarryTheirColours();
};

void TstLibraryPages::libraryLines_data()
{
    // Each row gives the library lines, the expected count, and the tree nodes that parse should
    // build from them.
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<int>("count");
    // "parent|key|text" of each code node, in order.
    QTest::addColumn<QStringList>("nodes");

    // A value that is an entity goes under the Special group rather than a letter.
    QTest::newRow("special character") << QStringList{u"Mellanslag=&nbsp;"_s} << 1
                                       << QStringList{u"Special|Mellanslag|&nbsp;"_s};
    // The group comes from the code's tag letter, not from the name: "Fet" lands under B.
    QTest::newRow("bold code under B") << QStringList{u"Fet=<B>...</B>"_s} << 1 << QStringList{u"B|Fet|<B>...</B>"_s};
    QTest::newRow("lower-case tag under its capital") << QStringList{u"Rubrik=<h1>...</h1>"_s} << 1
                                                      << QStringList{u"H|Rubrik|<h1>...</h1>"_s};
    // A "..." that stands only inside an attribute value makes the line count for nothing at all.
    QTest::newRow("placeholder only in a value") << QStringList{u"Länk=<A HREF=\"...\">x</A>"_s} << 0 << QStringList{};
    QTest::newRow("comment placeholder") << QStringList{u"Kommentar=<!-- ... -->"_s} << 0 << QStringList{};
    // Counted, but a digit has no letter group, so no node is made.
    QTest::newRow("digit names no group") << QStringList{u"Etta=<1>...</1>"_s} << 1 << QStringList{};
    // Both lines count, but only the first line with a given name becomes a node.
    QTest::newRow("same name twice") << QStringList{u"Fet=<B>...</B>"_s, u"Fet=<STRONG>...</STRONG>"_s} << 2
                                     << QStringList{u"B|Fet|<B>...</B>"_s};
    // A name equal to a group key is counted but gets no node of its own.
    QTest::newRow("name of a group") << QStringList{u"A=<A>...</A>"_s} << 1 << QStringList{};
    // The marker name is matched regardless of case; the node is renamed with the running count
    // and filed under Autogranska.
    QTest::newRow("marker in capitals") << QStringList{u"SPARAT VIA ORBELUNE UNDER AUTOGRANSKA=<FONT SIZE="_s} << 1
                                        << QStringList{u"Autogranska|Sparad via autogranska som kod: 1|<FONT SIZE="_s};
    // An entity still takes precedence over the marker: the node keeps its name and goes under
    // Special.
    QTest::newRow("marker with an entity is a special character")
        << QStringList{u"Sparat via orbelune under autogranska=&amp;"_s} << 1
        << QStringList{u"Special|Sparat via orbelune under autogranska|&amp;"_s};
    // The empty line and the line without '=' are skipped, and so is "Fet=<B>x</B>", which has no
    // placeholder. Only the last line counts, and its empty name gives an empty key.
    QTest::newRow("text, empty and plain lines skipped")
        << QStringList{u""_s, u"bara text"_s, u"Fet=<B>x</B>"_s, u"=<B>...</B>"_s} << 1 << QStringList{u"B||<B>...</B>"_s};
}

void TstLibraryPages::libraryLines()
{
    QFETCH(QStringList, lines);
    QFETCH(int, count);
    QFETCH(QStringList, nodes);
    // count can exceed the number of nodes, because duplicates, digit names and group names are
    // counted but not shown.
    const CodeLibrary::Library lib = CodeLibrary::parse(lines);
    QCOMPARE(lib.count, count);
    QStringList got;
    for (const CodeLibrary::Node &n : lib.codes)
        got << n.parent + u'|' + n.key + u'|' + n.text;
    QCOMPARE(got, nodes);
}

void TstLibraryPages::runningCountNumbersSavedCodes()
{
    const CodeLibrary::Library lib = CodeLibrary::parse(
        {u"Fet=<B>...</B>"_s, u"Kursiv=<I>...</I>"_s, u"Sparat via orbelune under autogranska=<BLINK>"_s});
    QCOMPARE(lib.count, 3);
    // The number is the running count of all counted lines, not only of saved codes: Fet is 1,
    // Kursiv is 2, so the marker line becomes 3.
    QCOMPARE(lib.codes.last().key, u"Sparad via autogranska som kod: 3"_s);
    QCOMPARE(lib.codes.last().text, u"<BLINK>"_s);
}

// Every line of the shipped library is a code that lands in the tree.
void TstLibraryPages::shippedLibraryFillsEveryLetterItUses()
{
    const QString shipped = AppPaths::shippedDir() + u"/koder.ini"_s;
    const QByteArray bytes = [&] {
        QFile f(shipped);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    QVERIFY(!bytes.isEmpty());
    // Each '\n' must belong to a "\r\n" pair, so the two counts are equal only when every line
    // break is CR LF.
    QVERIFY2(bytes.count("\r\n") == bytes.count('\n'), "CR LF line breaks");
    QCOMPARE(TextCodec::decodeDocument(bytes).encoding, TextCodec::Encoding::Windows1252);
    const std::optional<QStringList> lines = TextCodec::readDataLines(shipped);
    QVERIFY(lines);
    const CodeLibrary::Library lib = CodeLibrary::parse(*lines);
    // Equal counts and node numbers mean the shipped file holds no duplicates, digit names or
    // group names, and no line that parse skips.
    QCOMPARE(lib.count, int(lines->size()));
    QCOMPARE(lib.codes.size(), lines->size());
}

void TstLibraryPages::loadBuildsTheTreeAndCounts()
{
    writeLibrary({u"Fet=<B>...</B>"_s, u"Mellanslag=&nbsp;"_s, u"Sparat via orbelune under autogranska=<BLINK>"_s});
    CodeLibraryPage page;
    page.load();
    QTreeWidget *tree = page.TreeView2;
    // There are 26 letter groups, A to Z, followed by the special-character group and the
    // auto-review group.
    QCOMPARE(tree->topLevelItemCount(), 28);
    QCOMPARE(tree->topLevelItem(0)->text(0), u"A..."_s);
    QCOMPARE(tree->topLevelItem(25)->text(0), u"Z..."_s);
    QCOMPARE(tree->topLevelItem(26)->text(0), u"Övriga specialtecken..."_s);
    QCOMPARE(tree->topLevelItem(27)->text(0), u"Övriga koder sparat via autogranska..."_s);
    QCOMPARE(find(tree, u"Fet"_s)->parent(), find(tree, u"B"_s));
    QCOMPARE(find(tree, u"Mellanslag"_s)->parent(), find(tree, u"Special"_s));
    // The saved code gets number 3 because it is the third counted line, and its node shows the
    // code itself as its text.
    QCOMPARE(find(tree, u"Sparad via autogranska som kod: 3"_s)->text(0), u"<BLINK>"_s);
    QCOMPARE(page.DescText->text(), u"HTML-koder:3 st"_s);

    // A reload starts afresh: nothing is left over from the last one.
    writeLibrary({u"Kursiv=<I>...</I>"_s});
    // The file is rewritten first, so this reload must replace the tree and the count rather than
    // add to them.
    page.LaddaKoder();
    QVERIFY(!find(tree, u"Fet"_s));
    QVERIFY(find(tree, u"Kursiv"_s));
    QCOMPARE(page.DescText->text(), u"HTML-koder:1 st"_s);

    // Command12 toggles all groups; its label shows "-" while they are expanded and "+" while they
    // are collapsed.
    page.Command12->click();
    QCOMPARE(page.Command12->text(), u"-"_s);
    QVERIFY(find(tree, u"I"_s)->isExpanded());
    page.Command12->click();
    QCOMPARE(page.Command12->text(), u"+"_s);
    QVERIFY(!find(tree, u"I"_s)->isExpanded());
}

void TstLibraryPages::missingLibraryIsReportedAndChangesNothing()
{
    writeLibrary({u"Fet=<B>...</B>"_s});
    CodeLibraryPage page;
    // A successful first load, so the test can show that the failed reload below keeps it.
    page.LaddaKoder();
    QFile::remove(AppPaths::path(u"koder.ini"_s));
    m_doc.prompts()->expect(u"koder.ini saknas!"_s, Answer::OK, u"Lista med HTML-koder kunde ej hittas"_s);
    page.LaddaKoder();
    QVERIFY(m_doc.prompts()->allUsed());
    // The tree and the count still show the earlier load; only the critical message reports the
    // missing file.
    QCOMPARE(m_doc.prompts()->shown.last().icon, MsgIcon::Critical);
    QVERIFY(find(page.TreeView2, u"Fet"_s));
    QCOMPARE(page.DescText->text(), u"HTML-koder:1 st"_s);
}

void TstLibraryPages::damagedLibraryIsToldNotShownEmpty_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("why");
    // Explicit lengths are needed because QByteArray built from a plain char pointer would stop at
    // the first NUL byte. This row is a byte-order mark, 2 bytes, plus 16 two-byte characters,
    // making 34.
    QTest::newRow("utf-16") << QByteArray("\xff\xfe" "F\0e\0t\0=\0<\0B\0>\0.\0.\0.\0<\0/\0B\0>\0\r\0\n\0", 34)
                            << u"är sparad som UTF-16"_s;
    // The same text without the mark, 16 characters of 2 bytes each, making 28; it must still be
    // recognised as UTF-16.
    QTest::newRow("utf-16 without a mark") << QByteArray("F\0e\0t\0=\0<\0B\0>\0.\0.\0.\0<\0/\0B\0>\0", 28)
                                           << u"är sparad som UTF-16"_s;
    // NUL bytes ahead of a valid-looking line mark the file as binary, even though a code follows
    // them.
    QTest::newRow("binary") << QByteArray("\x7f" "ELF\x02\x01\x01\0\0\0\0Fet=<B>...</B>", 25)
                            << u"innehåller binära data"_s;
    // Lines without '=' parse to no codes, which is reported as damage rather than shown as an
    // empty list.
    QTest::newRow("no codes") << QByteArray("Fet\r\nKursiv\r\n") << u"innehåller inga giltiga rader"_s;
}

void TstLibraryPages::damagedLibraryIsToldNotShownEmpty()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, why);
    writeLibrary({u"Fet=<B>...</B>"_s});
    CodeLibraryPage page;
    page.LaddaKoder();
    QFile f(AppPaths::path(u"koder.ini"_s));
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
    f.close();
    m_doc.prompts()->expect(u"koder.ini "_s + why, Answer::OK, u"Lista med HTML-koder kunde ej läsas"_s);
    page.LaddaKoder();
    QVERIFY(m_doc.prompts()->allUsed());
    // Exactly one message is shown. The old tree stays, and the count text reads as damaged
    // instead of "0 st".
    QCOMPARE(m_doc.prompts()->shown.size(), 1);
    QVERIFY(find(page.TreeView2, u"Fet"_s));
    QCOMPARE(page.DescText->text(), u"HTML-koder: filen är skadad"_s);
}

void TstLibraryPages::nodeClickRemembersCodeAndPlaceholder()
{
    writeLibrary({u"Fet=<B>...</B>"_s, u"Mellanslag=&nbsp;"_s});
    CodeLibraryPage page;
    page.LaddaKoder();
    page.TreeView2_NodeClick(find(page.TreeView2, u"Fet"_s));
    QCOMPARE(page.SelectedCodeText, u"<B>...</B>"_s);
    QCOMPARE(page.DescText->text(), u"Fet"_s);
    // The placeholder is the 1-based position of "..." in the code: in "<B>...</B>" it starts at
    // index 3, so position 4. Zero means no placeholder.
    QCOMPARE(page.placeholder(), 4);
    // Other commands' answers do not reach the page's placeholder.
    state().DialogAnswer = 1;
    QCOMPARE(page.placeholder(), 4);
    // Expanding the tree clears the placeholder to 0.
    page.TreeView2_Expand();
    QCOMPARE(page.placeholder(), 0);
    page.TreeView2_NodeClick(find(page.TreeView2, u"Mellanslag"_s));
    QCOMPARE(page.placeholder(), 0);
    // Clicking a letter group selects the group, shows its key, and leaves no placeholder.
    page.TreeView2_NodeClick(find(page.TreeView2, u"A"_s));
    QVERIFY(page.groupSelected());
    QCOMPARE(page.placeholder(), 0);
    QCOMPARE(page.DescText->text(), u"A"_s);
}

// A description wraps inside the page; the page, and with it the side
// panel, keeps its width.
void TstLibraryPages::longDescriptionDoesNotWidenThePage()
{
    const QString longName = u"En mycket lång beskrivning av en kod som inte får bredda sidopanelen"_s;
    writeLibrary({longName + u"=<B>...</B>"_s});
    CodeLibraryPage page;
    page.LaddaKoder();
    // Both widths are packed into one QSize so that a single comparison checks both the size hint
    // and the minimum size hint.
    const QSize before(page.sizeHint().width(), page.minimumSizeHint().width());
    page.TreeView2_NodeClick(find(page.TreeView2, longName));
    QCOMPARE(page.DescText->text(), longName);
    QCOMPARE(QSize(page.sizeHint().width(), page.minimumSizeHint().width()), before);
}

void TstLibraryPages::insertSelectsThePlaceholderOfTheNewCopy_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("after");
    QTest::addColumn<QString>("afterMask");
    QTest::addColumn<bool>("notice");

    // The 2 characters of "ab" keep the text colour, and the 10 characters of the inserted code do
    // not.
    QTest::newRow("at the caret") << u"ab|"_s << u"<B>...</B>"_s << u"ab<B>[...]</B>"_s << u"..TTTTTTTTTT"_s << false;
    // The earlier "..." in the text is not the one selected.
    QTest::newRow("same code earlier") << u"<B>...</B> x |"_s << u"<B>...</B>"_s
                                       << u"<B>...</B> x <B>[...]</B>"_s << u".............TTTTTTTTTT"_s << false;
    // The selected text stays in front of the code, as it was.
    QTest::newRow("after a selection") << u"a[bc]d"_s << u"<I>...</I>"_s << u"abc<I>[...]</I>d"_s
                                       << u"...TTTTTTTTTT."_s << true;
    // A code without "..." leaves the caret after it, and per this row all 7 characters stay in
    // the text colour.
    QTest::newRow("code without placeholder") << u"x|"_s << u"&nbsp;"_s << u"x&nbsp;|"_s << u"......."_s << false;
}

void TstLibraryPages::insertSelectsThePlaceholderOfTheNewCopy()
{
    QFETCH(QString, before);
    QFETCH(QString, code);
    QFETCH(QString, after);
    QFETCH(QString, afterMask);
    QFETCH(bool, notice);
    setUp(before);
    CodeLibraryPage page;
    // Set directly, so no library or tree is needed for this test.
    page.SelectedCodeText = code;
    if (notice)
        m_doc.prompts()->expect(u"Du har text markerad"_s, Answer::OK, u"Information"_s);
    page.Command10_Click();
    QVERIFY(m_doc.prompts()->allUsed());
    QCOMPARE(MarkedText::marked(editor()), after);
    QCOMPARE(mask(), afterMask);
}

void TstLibraryPages::insertWithoutUsableCodeWritesNothing_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("group");
    QTest::newRow("nothing clicked") << QString() << false;
    // Text starting with "Koder:" is not taken as a code, so nothing is inserted.
    QTest::newRow("starts with Koder:") << u"Koder: <B>...</B>"_s << false;
    QTest::newRow("a letter group") << u"A..."_s << true;
}

void TstLibraryPages::insertWithoutUsableCodeWritesNothing()
{
    QFETCH(QString, code);
    QFETCH(bool, group);
    writeLibrary({u"Fet=<B>...</B>"_s});
    CodeLibraryPage page;
    page.LaddaKoder();
    if (group)
        page.TreeView2_NodeClick(find(page.TreeView2, u"A"_s));
    else
        page.SelectedCodeText = code;
    setUp(u"ab|c"_s);
    page.Command10_Click();
    QCOMPARE(MarkedText::marked(editor()), u"ab|c"_s);
    // Nothing is written and no message is shown in any of these cases.
    QVERIFY(m_doc.prompts()->shown.isEmpty());
}

void TstLibraryPages::dropPieces_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<int>("placeholder");
    QTest::addColumn<QString>("text");
    // The caret column is the offset within the dropped text where the caret should land.
    QTest::addColumn<QString>("roles");   // one letter per character: T tag, . text
    QTest::addColumn<int>("caret");

    // The placeholder at position 4 is removed, giving "<B></B>", and the caret goes to offset 3,
    // where "..." began.
    QTest::newRow("start tag, placeholder, end tag") << u"<B>...</B>"_s << 4 << u"<B></B>"_s << u".T..TT."_s << 3;
    // With no placeholder, the whole code is kept and the caret lands after it, at its length of
    // 6.
    QTest::newRow("no placeholder") << u"&nbsp;"_s << 0 << u"&nbsp;"_s << u"TTTTTT"_s << 6;
    // Nothing outside the code is touched, whatever its shape.
    QTest::newRow("placeholder first") << u"...</B>"_s << 1 << u"</B>"_s << u".TT."_s << 0;
    QTest::newRow("placeholder last") << u"<B>..."_s << 4 << u"<B>"_s << u".T."_s << 3;
    // Position 4 points at "x", not at "...", so the code stays whole and the caret goes to its
    // end, 8.
    QTest::newRow("a position that holds no placeholder") << u"<B>x</B>"_s << 4 << u"<B>x</B>"_s << u"TTTTTTTT"_s << 8;
}

void TstLibraryPages::dropPieces()
{
    QFETCH(QString, code);
    QFETCH(int, placeholder);
    QFETCH(QString, text);
    QFETCH(QString, roles);
    QFETCH(int, caret);
    const CodeLibrary::Drop d = CodeLibrary::dropPieces(code, placeholder);
    QCOMPARE(piecesText(d.pieces), text);
    QString got;
    for (const DocPiece &p : d.pieces)
        got += QString(p.text.size(), p.role == PieceRole::Tag ? u'T' : u'.');
    QCOMPARE(got, roles);
    QCOMPARE(d.caret, caret);
}

void TstLibraryPages::dropIntoTheEditor_data()
{
    QTest::addColumn<QString>("node");
    QTest::addColumn<QString>("after");
    QTest::addColumn<QString>("afterMask");
    QTest::newRow("bold code") << u"Fet"_s << u"ab<B>|</B>cd"_s << u"...T..TT..."_s;
    QTest::newRow("entity") << u"Mellanslag"_s << u"ab&nbsp;|cd"_s << u"..TTTTTT.."_s;
}

// A drag from a clicked node drops the code at the drop point, the
// placeholder taken out and the caret in its place.
void TstLibraryPages::dropIntoTheEditor()
{
    QFETCH(QString, node);
    QFETCH(QString, after);
    QFETCH(QString, afterMask);
    writeLibrary({u"Fet=<B>...</B>"_s, u"Mellanslag=&nbsp;"_s});
    CodeLibraryPage page;
    page.LaddaKoder();
    page.TreeView2_NodeClick(find(page.TreeView2, node));
    setUp(u"|abcd"_s);
    std::unique_ptr<QMimeData> data(page.makeDragData());
    QVERIFY(data);
    // The drag carries the clicked node's code as its text.
    QCOMPARE(data->text(), page.SelectedCodeText);
    // The editor must be shown and laid out before cursorRect gives a usable point for the drop.
    editor()->show();
    QApplication::processEvents();
    // The drop point: just after "ab".
    QTextCursor at(editor()->document());
    at.setPosition(2);
    // The centre of the caret rectangle at position 2 maps back to that position when the drop is
    // handled.
    const QPoint pos = editor()->cursorRect(at).center();
    state().DialogAnswer = 1;   // as any message box in between leaves it
    QVERIFY(CodeLibraryPage::dropCode(m_form, pos, data.get()));
    QCOMPARE(MarkedText::marked(editor()), after);
    QCOMPARE(mask(), afterMask);
    // One undo takes the whole drop back.
    editor()->undo();
    // A single undo must restore the text as it was before the drop.
    QCOMPARE(editor()->text(), u"abcd"_s);
}

void TstLibraryPages::groupNodesDragNothing()
{
    writeLibrary({u"Fet=<B>...</B>"_s});
    CodeLibraryPage page;
    page.LaddaKoder();
    QVERIFY(!page.makeDragData());   // nothing clicked yet
    // Letter, special and auto-review groups each give no drag data.
    for (const QString &key : {u"B"_s, u"Special"_s, u"Autogranska"_s}) {
        page.TreeView2_NodeClick(find(page.TreeView2, key));
        QVERIFY2(!page.makeDragData(), qPrintable(key));
    }
    page.TreeView2_NodeClick(find(page.TreeView2, u"Fet"_s));
    std::unique_ptr<QMimeData> data(page.makeDragData());
    QVERIFY(data);
    // Data of another kind is not taken as a code.
    QMimeData plain;
    plain.setText(u"<B>...</B>"_s);
    // Plain text, even when it holds a code, is rejected, and the empty editor stays empty.
    QVERIFY(!CodeLibraryPage::dropCode(m_form, QPoint(1, 1), &plain));
    QCOMPARE(editor()->text(), QString());
}

void TstLibraryPages::editRunsTheEditorAndReloads()
{
    writeLibrary({u"Fet=<B>...</B>"_s});
    CodeLibraryPage page;
    page.LaddaKoder();
    FakeLauncher *launcher = m_doc.env()->launcher;
    // The fake launcher finds this program and records the call instead of starting it.
    launcher->installed.insert(u"mousepad"_s, u"/usr/bin/mousepad"_s);
    // The editor "changes" the file while the program waits for it.
    writeLibrary({u"Fet=<B>...</B>"_s, u"Kursiv=<I>...</I>"_s});
    page.Command9_Click();
    // Cleared so the installed program does not carry over to later tests; the calls are cleared
    // at the end for the same reason.
    launcher->installed.clear();
    QCOMPARE(launcher->calls.size(), 1);
    QCOMPARE(launcher->calls.first().program, u"/usr/bin/mousepad"_s);
    QVERIFY(launcher->calls.first().waited);
    // The library path is passed as the last argument to the editor program.
    QCOMPARE(launcher->calls.first().arguments.last(), AppPaths::path(u"koder.ini"_s));
    QVERIFY(find(page.TreeView2, u"Kursiv"_s));
    QCOMPARE(page.DescText->text(), u"HTML-koder:2 st"_s);
    launcher->calls.clear();
}

void TstLibraryPages::editWithoutLibraryWarns()
{
    QFile::remove(AppPaths::path(u"koder.ini"_s));
    CodeLibraryPage page;
    m_doc.prompts()->expect(u"koder.ini med koder saknas!"_s, Answer::OK, u"Fil saknas"_s);
    page.Command9_Click();
    QVERIFY(m_doc.prompts()->allUsed());
    QCOMPARE(m_doc.prompts()->shown.last().icon, MsgIcon::Exclamation);
    // With the file missing, the page warns and starts no program.
    QVERIFY(m_doc.env()->launcher->calls.isEmpty());
}

// The page's wizard button shows the code wizard, with the wizard's
// registration as at start.
void TstLibraryPages::wizardButtonOpensTheCodeWizard()
{
    // Registered before the click, so the wizard finds its commands as it would at program start.
    registerCodeWizardCommands();
    // The wizard writes into a document that has its base codes.
    setUp(u"<HTML>|</HTML>"_s);
    CodeLibraryPage page;
    // The wizard is created by the button click, not by building the page.
    QVERIFY(!CodeWizard::isLoaded());
    page.Command16->click();
    CodeWizard *wizard = CodeWizard::existing();
    QVERIFY(wizard);
    QVERIFY(wizard->isVisible());
    // Destroyed so that later tests start without a loaded wizard.
    CodeWizard::destroyInstance();
}

// ---------------------------------------------------------------------------
// The search-and-mark page

void TstLibraryPages::searchListHoldsEveryLineOfTheReferenceFile()
{
    // Three lines: a tag, an empty line, and a line with leading spaces, each expected as one list
    // entry as written.
    QVERIFY(TextCodec::writeDataLines(AppPaths::path(u"sys/refkoder.dat"_s), {u"<B>"_s, u""_s, u"  <font size="_s}));
    SearchMarkPage page;
    page.load();
    QCOMPARE(page.List1->count(), 3);
    QCOMPARE(page.List1->item(1)->text(), QString());
    QCOMPARE(page.List1->item(2)->text(), u"  <font size="_s);
    // An empty entry empties the term, and the marking then does nothing.
    page.SearchTerm = u"x"_s;
    // Picking the empty entry clears the term set just before.
    page.List1_Click(page.List1->item(1));
    QCOMPARE(page.SearchTerm, QString());
    page.MarkColor = 0xFF0000;
    // A colour is set, so it is the empty term alone that keeps the marking silent.
    page.Command1_Click();
    QVERIFY(m_doc.prompts()->shown.isEmpty());
}

void TstLibraryPages::markingNeedsAColourChosenSinceOpening()
{
    SearchMarkPage page;
    page.colorButtonNamed(u"Command5"_s)->click();
    // Command5 picks 0xFF0000; load then stands for the page being opened again.
    QCOMPARE(page.MarkColor, 0xFF0000);
    page.load();   // the page opened again
    page.SearchTerm = u"x"_s;
    m_doc.prompts()->expect(u"Du måste välja en markeringsfärg först!"_s, Answer::OK, u"Ingen markeringsfärg vald"_s);
    // The colour chosen before the reopening no longer counts, so the warning appears.
    page.Command1->click();
    QVERIFY(m_doc.prompts()->allUsed());
    QCOMPARE(m_doc.prompts()->shown.last().icon, MsgIcon::Exclamation);
    // A refused marking does not add the term to the drop-down list.
    QCOMPARE(page.Text1->count(), 0);
}

void TstLibraryPages::markingColoursEveryOccurrenceIgnoringCase()
{
    MarkedText::setUp(editor(), u"<B>a</B> <b>c</b>|"_s);
    // Cleared first, so the check at the end shows that the marking itself set it.
    DocStates()[m_form->Tag].Dirty = false;
    SearchMarkPage page;
    // The red button's number, read back below, is 0x0000FF, so toColorNumber keeps red in the low
    // byte.
    page.colorButtonNamed(u"Command18"_s)->click();   // red
    page.SearchTerm = u"<B>"_s;
    m_doc.prompts()->expect(u"2 textsträngar hittades och har markerats med angiven färg!"_s, Answer::OK, u"Klart"_s);
    page.Command1_Click();
    QVERIFY(m_doc.prompts()->allUsed());
    QCOMPARE(m_doc.prompts()->shown.last().icon, MsgIcon::Information);
    QTextCursor c(editor()->document());
    // charFormat gives the format of the character before the cursor: position 1 checks '<' of
    // "<B>", and position 11 checks 'b' of "<b>", so both cases of the term are coloured.
    for (int pos : {1, 11}) {
        c.setPosition(pos);
        QCOMPARE(RichEdit::toColorNumber(c.charFormat().foreground().color()), 0x0000FF);
        QVERIFY(!c.charFormat().fontUnderline());
    }
    QVERIFY(DocStates()[m_form->Tag].Dirty);

    // A term not in the text: the count 0, and the document counts as edited all the same.
    DocStates()[m_form->Tag].Dirty = false;
    page.SearchTerm = u"<i>"_s;
    m_doc.prompts()->expect(u"0 textsträngar hittades"_s, Answer::OK, u"Klart"_s);
    page.Command1_Click();
    QVERIFY(DocStates()[m_form->Tag].Dirty);

    // Every marking adds its term to the drop-down list, also a term already there.
    page.SearchTerm = u"<B>"_s;
    // The title is left out, so only the text of this prompt is checked.
    m_doc.prompts()->expect(u"2 textsträngar hittades"_s, Answer::OK);
    page.Command1_Click();
    QStringList listed;
    for (int i = 0; i < page.Text1->count(); ++i)
        listed << page.Text1->itemText(i);
    // The list grows by one entry per marking, in order, keeping the duplicate "<B>".
    QCOMPARE(listed, (QStringList{u"<B>"_s, u"<i>"_s, u"<B>"_s}));
}

void TstLibraryPages::emptyTermOrNoDocumentDoesNothing()
{
    SearchMarkPage page;
    page.MarkColor = 0x008000;
    // With no term, nothing happens even though a colour is set.
    page.Command1_Click();   // no term
    m_doc.closeDocuments();
    page.SearchTerm = u"a"_s;
    page.Command1_Click();   // no document
    // Neither case shows a message or adds to the list.
    QVERIFY(m_doc.prompts()->shown.isEmpty());
    QCOMPARE(page.Text1->count(), 0);
    // Reopened so that m_form again points at an open document.
    m_form = m_doc.freshDocument();
}

void TstLibraryPages::typedTermCountsPickedEntryDoesNot()
{
    SearchMarkPage page;
    page.Text1->addItem(u"<P>"_s);
    page.Text1->addItem(u"<H1>"_s);
    page.Text1->setEditText(QString());
    // Typing into the line edit sets the term.
    typeText(page.Text1->lineEdit(), u"<tå>"_s);
    QCOMPARE(page.SearchTerm, u"<tå>"_s);
    // Picking an entry from the list leaves the typed term unchanged.
    page.Text1->setCurrentIndex(1);
    QCOMPARE(page.SearchTerm, u"<tå>"_s);
}

void TstLibraryPages::colourButtonsCarryTheirColours()
{
    SearchMarkPage page;
    // The page builds 9 colour buttons.
    QCOMPARE(page.colorButtonWidgets.size(), 9);
    for (const SearchMarkPage::ColorButton &c : SearchMarkPage::colorButtons()) {
        // No listed colour equals the value that stands for "no colour chosen".
        QVERIFY(c.color != SearchMarkPage::NoMarkColor);
        QToolButton *b = page.colorButtonNamed(QString::fromLatin1(c.name));
        QVERIFY(b);
        QVERIFY(b->toolTip().startsWith(u"Visa markerad text i "_s));
        b->click();
        // Each click sets the button's own colour, checked in list order.
        QCOMPARE(page.MarkColor, c.color);
    }
    QCOMPARE(page.colorButtonNamed(u"Command3"_s)->toolTip(), u"Visa markerad text i blågrönt"_s);
    QCOMPARE(page.colorButtonNamed(u"Command34"_s)->toolTip(), u"Visa markerad text i gult"_s);
}

QTEST_MAIN(TstLibraryPages)
#include "tst_LibraryPages.moc"
