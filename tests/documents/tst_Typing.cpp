/*
 * Drives the HTML editor through key clicks, committed input-method text and right clicks on the
 * document form, then checks the raw text, the caret, the undo stack and a per-character colour
 * mask. Before each case, init resets prompts and settings through DocumentCase, restores the
 * shipped code library file and opens a fresh Form1. After each case, cleanup unloads the
 * attribute dialog, closes the documents and fails if an expected prompt never appeared. Each
 * data-driven case pairs a _data table with a body that fetches the columns in the same order.
 * Masks compare against TextColor, which init also writes as the document's text colour.
 */
#include <QtTest>

#include "core/base/Dispatcher.h"
#include "core/base/AppState.h"
#include "core/base/Preferences.h"
#include "shell/MDIForm1.h"
#include "core/pickers/Pickers.h"
#include "dialogs/HtmlAttrib.h"
#include "documents/ColorCoding.h"
#include "documents/Documents.h"
#include "documents/EditCommands.h"
#include "documents/SyntaxHelp.h"
#include "documents/Form1.h"
#include "platform/AppPaths.h"
#include "platform/CommandBar.h"
#include "platform/RichEdit.h"
#include "support/DocumentCase.h"

namespace {

// Written to the ColorText setting in init and passed to the mask helper, so '.' in each expected
// mask means this colour. It must differ from black, since the SetColorBlack row expects '?'
// rather than '.'.
constexpr int TextColor = 0x123456;

// In this program's text colour.
QString colourMask(RichEdit *ed)
{
    // The :: prefix is needed because an unqualified call would find only this one-argument
    // overload in the anonymous namespace.
    return ::colourMask(ed, TextColor);
}

// Returns the attribute list row whose text matches exactly, or null when there is none;
// rightClickPlaceholderIsSelected uses the null to check that an attribute the tag already holds
// is not offered.
QListWidgetItem *entry(HtmlAttrib *dialog, const QString &text)
{
    const QList<QListWidgetItem *> items = dialog->Hotmeny->findItems(text, Qt::MatchExactly);
    return items.isEmpty() ? nullptr : items.first();
}

} // namespace

// QtTest runs each private slot in declaration order, with init before it and cleanup after it; a
// slot with a _data partner runs once for each row of that table.
class TstTyping : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void endTag_data();
    void endTag();
    void endTagIsOneUndoStep();
    void enterIsOneUndoStep_data();
    void enterIsOneUndoStep();
    void undoKeys_data();
    void undoKeys();
    void endTagNeedsSettings_data();
    void endTagNeedsSettings();
    void tagColoursWhileTyping_data();
    void tagColoursWhileTyping();
    void swedishLetters_data();
    void swedishLetters();
    void swedishLettersFromInputMethod();
    void modifiedEnter_data();
    void modifiedEnter();
    void ctrlSpace();
    void homeAndEndTypeInTextColour();
    void homeAndEndSelectionsKeepTagColours_data();
    void homeAndEndSelectionsKeepTagColours();
    void settersLeaveASelectionAlone_data();
    void settersLeaveASelectionAlone();
    void copyAndCut();
    void pasteColoursTags();
    void pasteEdges();
    void clipboardCommandsRegistered();
    void barShortcutTakesTheKey();
    void rightClickAddsAttribute();
    void rightClickPlaceholderIsSelected();
    void rightClickNothingLeft();
    void rightClickOutsideTag();
    void mouseDownClosesAttributeDialog();
    void leftEdgePointer();

private:
    // Valid only between init and cleanup, since m_form is replaced in every case.
    RichEdit *editor() const { return m_form->Text1; }
    QPoint twipsOf(int pos) const;
    // Every case gets fresh prompts, settings it relies on and a new document.
    DocumentCase m_doc;
    // Returned by freshState in init; cases queue the prompts they expect on it, and cleanup
    // checks that all of them were used.
    FakePrompts *m_prompts = nullptr;
    // Opened by freshDocument in init and closed by closeDocuments in cleanup.
    Form1 *m_form = nullptr;
};

void TstTyping::initTestCase()
{
    // Registered once for the whole run; clipboardCommandsRegistered checks that the dispatcher
    // knows them by name.
    registerClipboardCommands();
    registerColorCodingCommands();
    registerSyntaxHelpCommands();
    // The right click in a tag asks for the attribute dialog.
    registerHtmlAttrib();
    m_doc.start();
}

void TstTyping::cleanupTestCase()
{
    m_doc.stop();
}

void TstTyping::init()
{
    m_prompts = m_doc.freshState();
    // The user copy of the code library is replaced with the shipped one, because
    // rightClickNothingLeft overwrites it with a single entry.
    const QString lib = AppPaths::path(QStringLiteral("sys/codelib2.dat"));
    // Removed first because QFile::copy does not overwrite an existing file.
    QFile::remove(lib);
    QVERIFY(QFile::copy(AppPaths::shippedDir() + QStringLiteral("/sys/codelib2.dat"), lib));
    SettingsStore &s = Services::settings();
    // Removed rather than set, so each case sees these keys' defaults unless it writes them;
    // rightClickPlaceholderIsSelected reads HideManualLinkInfo back.
    for (const char *key : {"MaxKbColorText", "HideManualLinkInfo"})
        s.removeKey(QStringLiteral("Default"), QString::fromLatin1(key));
    // Text colour and automatic end tags are on in every case; endTagNeedsSettings switches
    // AddStopTaggs off or removes it per row.
    s.set(QStringLiteral("Default"), QStringLiteral("ColorText"), QString::number(TextColor));
    s.set(QStringLiteral("Default"), QStringLiteral("AddStopTaggs"), QStringLiteral("1"));
    // Syntax help on, assistance off, automatic BR off and Swedish letter conversion off: the
    // baseline that endTagNeedsSettings, modifiedEnter and the swedishLetters cases switch from.
    Prefs::SyntaxHelp.set(QStringLiteral("1"));
    Prefs::AssistanceHelp.set(QStringLiteral("0"));
    Prefs::BrYes.set(QStringLiteral("0"));
    Prefs::KonvSweCharYes.set(QStringLiteral("0"));
    m_form = m_doc.freshDocument();
    QVERIFY(m_form);
    // Emptied so no copy or paste case can see text left by an earlier case.
    QGuiApplication::clipboard()->clear();
}

void TstTyping::cleanup()
{
    // Unloaded here as well as by the cases, so a dialog left loaded cannot carry into the next
    // case.
    HtmlAttrib::unload();
    m_doc.closeDocuments();
    // Fails the case and lists every expected prompt that never appeared, joined with '|'.
    QVERIFY2(m_prompts->allUsed(), qPrintable(m_prompts->pending().join(QLatin1Char('|'))));
}

// Turns a character position into the twip coordinates that Text1_MouseUp takes. It uses the
// centre of the caret rectangle before that character, moved 2 pixels right into the character,
// then scales by 1440 twips per inch over the logical DPI. At 96 DPI a centre of (50, 10) becomes
// (52, 10) pixels and then (780, 150) twips.
QPoint TstTyping::twipsOf(int pos) const
{
    QTextCursor c(editor()->document());
    c.setPosition(pos);
    const QPoint px = editor()->cursorRect(c).center() + QPoint(2, 0);
    return QPoint(px.x() * 1440 / editor()->logicalDpiX(), px.y() * 1440 / editor()->logicalDpiY());
}

// Columns are what is typed, the raw text expected afterwards and the caret. The end tag goes
// after the caret, so the caret stays just after the typed '>'. The rows show the added end tag
// copies an all-lower or all-upper start tag and is lower case for mixed case. Nothing is added
// for a typed end tag, a void element or an unknown name.
void TstTyping::endTag_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("caret");
    QTest::newRow("table") << "<table>" << "<table></table>" << 7;
    QTest::newRow("TABLE") << "<TABLE>" << "<TABLE></TABLE>" << 7;
    QTest::newRow("Table") << "<Table>" << "<Table></table>" << 7;
    QTest::newRow("with attributes") << "<table border=1>" << "<table border=1></table>" << 16;
    QTest::newRow("b after a blank") << "x <b>" << "x <b></b>" << 5;
    QTest::newRow("no blank before") << "x<b>" << "x<b></b>" << 4;
    QTest::newRow("typed end tag") << "x </b>" << "x </b>" << 6;
    // Typing "<B>" adds "</B>" after the caret at 3, and " </B>" is then typed in front of it. The
    // typed end tag leaves the added one in place, and the caret ends at 8, before it.
    QTest::newRow("typed end tag after a pair") << "<B> </B>" << "<B> </B></B>" << 8;
    QTest::newRow("void element") << "<br>" << "<br>" << 4;
    QTest::newRow("unknown tag") << "<xyz>" << "<xyz>" << 5;
}

void TstTyping::endTag()
{
    QFETCH(QString, typed);
    QFETCH(QString, text);
    QFETCH(int, caret);
    // Any prompt the typing raises is answered OK, so the row does not depend on which prompts
    // appear.
    m_prompts->answerAllWith(Answer::OK);
    typeText(editor(), typed);
    QCOMPARE(editor()->toRawText(), text);
    QCOMPARE(editor()->selStart(), caret);
    QCOMPARE(editor()->selLength(), 0);
    // Typing '>' takes the editor out of the tag state, whether or not an end tag was added.
    QVERIFY(!state().InTag);
}

// Alt+Backspace undoes, as Ctrl+Z does; Backspace alone deletes.
void TstTyping::undoKeys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("after");
    QTest::newRow("Ctrl+Z undoes") << int(Qt::Key_Z) << int(Qt::ControlModifier) << QStringLiteral("ab");
    // This platform binds Alt+Backspace to Undo itself, a desktop may bind it
    // to nothing: the editor decides on it before asking the platform, so
    // this row sees the editor's own handling.
    QTest::newRow("Alt+Backspace undoes") << int(Qt::Key_Backspace) << int(Qt::AltModifier) << QStringLiteral("ab");
    // Redo brings back the 'Q' that the body undid, giving "QabXYZ".
    QTest::newRow("Ctrl+Shift+Z redoes") << int(Qt::Key_Z) << int(Qt::ControlModifier | Qt::ShiftModifier)
                                         << QStringLiteral("QabXYZ");
    // With no modifier, Backspace deletes the 'Z' before the caret at 5.
    QTest::newRow("Backspace deletes") << int(Qt::Key_Backspace) << int(Qt::NoModifier) << QStringLiteral("abXY");
}

void TstTyping::undoKeys()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, after);
    editor()->setText(QStringLiteral("ab"));
    // The stacks are cleared after setText, so the first undo step is the "XYZ" insert, and undo
    // gives "ab" rather than an empty document.
    editor()->document()->clearUndoRedoStacks();
    editor()->setSelStart(2);
    editor()->setSelText(QStringLiteral("XYZ"));
    editor()->setSelStart(0);
    editor()->setSelText(QStringLiteral("Q"));
    // A step to undo and one to redo: the three outcomes differ.
    editor()->undo();
    QCOMPARE(editor()->toRawText(), QStringLiteral("abXYZ"));
    // The caret goes back after 'Z', which is what the Backspace row deletes.
    editor()->setSelStart(5);
    QTest::keyClick(editor(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(editor()->toRawText(), after);
}

void TstTyping::endTagIsOneUndoStep()
{
    m_prompts->answerAllWith(Answer::OK);
    typeText(editor(), QStringLiteral("<table>"));
    QCOMPARE(editor()->toRawText(), QStringLiteral("<table></table>"));
    // The added end tag goes with one undo, and what was typed stays.
    editor()->undo();
    QCOMPARE(editor()->toRawText(), QStringLiteral("<table>"));
    // The 'x' goes directly after "<table>" and no end tag comes back, so the undo left the caret
    // where the typing ended.
    typeText(editor(), QStringLiteral("x"));
    QCOMPARE(editor()->toRawText(), QStringLiteral("<table>x"));
}

void TstTyping::enterIsOneUndoStep_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("caret");
    QTest::addColumn<int>("colouring");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    // The rows cover an empty line, the end of a text line, inside a tag and an empty document,
    // with tag colouring on and off. The keypad Enter arrives as Key_Enter with KeypadModifier.
    const int enter = Qt::Key_Return, none = Qt::NoModifier;
    // Caret 7 is just after "<BODY>\n", on the empty line.
    QTest::newRow("empty line") << QStringLiteral("<BODY>\n\n</BODY>") << 7 << 1 << enter << none;
    QTest::newRow("empty line, no colouring") << QStringLiteral("<BODY>\n\n</BODY>") << 7 << 0 << enter << none;
    // Caret 11 is 7 plus the 4 letters of "text": the end of that line.
    QTest::newRow("end of a line") << QStringLiteral("<BODY>\ntext\n</BODY>") << 11 << 1 << enter << none;
    // Caret 3 lies inside the tag, after "<BO".
    QTest::newRow("inside a tag") << QStringLiteral("<BODY>") << 3 << 1 << enter << none;
    QTest::newRow("empty document") << QString() << 0 << 1 << enter << none;
    QTest::newRow("empty line, keypad Enter") << QStringLiteral("<BODY>\n\n</BODY>") << 7 << 1 << int(Qt::Key_Enter)
                                              << int(Qt::KeypadModifier);
    QTest::newRow("end of a line, keypad Enter") << QStringLiteral("<BODY>\ntext\n</BODY>") << 11 << 1
                                                 << int(Qt::Key_Enter) << int(Qt::KeypadModifier);
}

// One Enter is one step back, wherever it breaks the line: a step that
// changes nothing would make the user press Ctrl+Z twice for it.
void TstTyping::enterIsOneUndoStep()
{
    QFETCH(QString, text);
    QFETCH(int, caret);
    QFETCH(int, colouring);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    Prefs::UseColorTaggs.set(QString::number(colouring));
    editor()->setText(text);
    editor()->document()->clearUndoRedoStacks();
    editor()->setSelStart(caret);
    QTest::keyClick(editor(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    // Exactly one character more: Enter adds a single line break and no BR, since init turns BrYes
    // off.
    QCOMPARE(editor()->toRawText().size(), text.size() + 1);
    editor()->undo();
    QCOMPARE(editor()->toRawText(), text);
    // No step is left after one undo, so Enter made exactly one step.
    QVERIFY(!editor()->document()->isUndoAvailable());
}

void TstTyping::endTagNeedsSettings_data()
{
    QTest::addColumn<QString>("addStop");
    QTest::addColumn<int>("syntaxHelp");
    // Each row fails one of the two conditions for an automatic end tag: AddStopTaggs must be "1"
    // and syntax help must be on. In every row "<table>" stays alone.
    QTest::newRow("AddStopTaggs 0") << "0" << 1;
    QTest::newRow("AddStopTaggs missing") << QString() << 1;
    QTest::newRow("syntax help off") << "1" << 0;
}

void TstTyping::endTagNeedsSettings()
{
    QFETCH(QString, addStop);
    QFETCH(int, syntaxHelp);
    // A null string in the row means the key is removed, which is different from writing an empty
    // or "0" value.
    if (addStop.isNull())
        Services::settings().removeKey(QStringLiteral("Default"), QStringLiteral("AddStopTaggs"));
    else
        Services::settings().set(QStringLiteral("Default"), QStringLiteral("AddStopTaggs"), addStop);
    Prefs::SyntaxHelp.set(QString::number(syntaxHelp));
    typeText(editor(), QStringLiteral("<table>"));
    QCOMPARE(editor()->toRawText(), QStringLiteral("<table>"));
}

void TstTyping::tagColoursWhileTyping_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("mask");
    // The colours apply while the tag is still open: the masks show them before any '>' is typed.
    // The '<' keeps the text colour, and a comment gets 'R', img in either case 'I', a 'L' and b
    // 'T'.
    QTest::newRow("comment") << "<!--" << ".RRR";
    QTest::newRow("img") << "<img" << ".III";
    QTest::newRow("IMG") << "<IMG" << ".III";
    QTest::newRow("a") << "<a" << ".L";
    // Like "<a", "<address" gets the 'L' colour over its whole name.
    QTest::newRow("address by its first letter") << "<address" << ".LLLLLLL";
    QTest::newRow("b") << "<b" << ".T";
    // The end tag follows the caret: "a<i>c</i>".
    QTest::newRow("closed tag") << "a<i>c" << "..I...TT.";
    // The name is coloured and each bracket keeps the text colour; in the added "</table>" the '/'
    // takes the tag colour with the name.
    QTest::newRow("end tag pair") << "<table>" << ".TTTTT..TTTTTT.";
}

void TstTyping::tagColoursWhileTyping()
{
    QFETCH(QString, typed);
    QFETCH(QString, mask);
    typeText(editor(), typed);
    QCOMPARE(colourMask(editor()), mask);
}

void TstTyping::swedishLetters_data()
{
    QTest::addColumn<int>("convert");
    QTest::addColumn<QString>("text");
    // With conversion on, each letter is written as its named entity; the plain 'e' stays as
    // typed.
    QTest::newRow("on") << 1 << "&aring;&auml;&ouml;&Aring;&Auml;&Ouml;e";
    QTest::newRow("off") << 0 << "åäöÅÄÖe";
}

void TstTyping::swedishLetters()
{
    QFETCH(int, convert);
    QFETCH(QString, text);
    // Set per row; init resets it to "0" before the next case.
    Prefs::KonvSweCharYes.set(QString::number(convert));
    typeText(editor(), QStringLiteral("åäöÅÄÖe"));
    QCOMPARE(editor()->toRawText(), text);
}

void TstTyping::swedishLettersFromInputMethod()
{
    Prefs::KonvSweCharYes.set(QStringLiteral("1"));
    editor()->setFocus();
    // Committed text goes through the same end-tag handling as typed keys: "<b>" gets "</b>" after
    // the caret.
    commitText(editor(), QStringLiteral("<b>"));
    // This letter lands between the two tags and is converted as a typed one would be.
    commitText(editor(), QStringLiteral("ö"));
    QCOMPARE(editor()->toRawText(), QStringLiteral("<b>&ouml;</b>"));
    Prefs::KonvSweCharYes.set(QStringLiteral("0"));
    // The setting is read at each insert, so after it is turned off the next letter stays plain.
    commitText(editor(), QStringLiteral("å"));
    QCOMPARE(editor()->toRawText(), QStringLiteral("<b>&ouml;å</b>"));
    // Fourteen characters. Only the tag names and the '/' take the tag colour; the entity and the
    // plain letter are in the text colour, not the colour of the "<b>" before them.
    QCOMPARE(colourMask(editor()), QStringLiteral(".T.........TT."));
}

void TstTyping::modifiedEnter_data()
{
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("autoBr");
    QTest::addColumn<QString>("text");
    // Shift writes BR, Alt writes HR and Ctrl writes P before the line break, and Shift+Ctrl acts
    // as Shift. With automatic BR on, Shift writes two BRs and plain Enter one.
    QTest::newRow("Shift") << int(Qt::ShiftModifier) << 0 << "a<BR>\nb";
    QTest::newRow("Shift, automatic BR") << int(Qt::ShiftModifier) << 1 << "a<BR><BR>\nb";
    QTest::newRow("Shift+Ctrl") << int(Qt::ShiftModifier | Qt::ControlModifier) << 0 << "a<BR>\nb";
    QTest::newRow("Alt") << int(Qt::AltModifier) << 0 << "a<HR>\nb";
    QTest::newRow("Ctrl") << int(Qt::ControlModifier) << 0 << "a<P>\nb";
    QTest::newRow("plain, automatic BR") << int(Qt::NoModifier) << 1 << "a<BR>\nb";
    QTest::newRow("plain") << int(Qt::NoModifier) << 0 << "a\nb";
}

void TstTyping::modifiedEnter()
{
    QFETCH(int, modifiers);
    QFETCH(int, autoBr);
    QFETCH(QString, text);
    // init set BrYes to "0", so only the "automatic BR" rows switch it on.
    Prefs::BrYes.set(QString::number(autoBr));
    typeText(editor(), QStringLiteral("a"));
    QTest::keyClick(editor(), Qt::Key_Return, Qt::KeyboardModifiers(modifiers));
    QVERIFY(!state().InTag);
    // Only modified Enter is checked for undo and redo here; enterIsOneUndoStep covers plain
    // Enter.
    if (modifiers != int(Qt::NoModifier)) {
        // The whole insert is one undo step, and redo brings all of it back.
        const QString written = editor()->toRawText();
        editor()->undo();
        QCOMPARE(editor()->toRawText(), QStringLiteral("a"));
        editor()->redo();
        QCOMPARE(editor()->toRawText(), written);
    }
    // 'b' is typed after the break, so each expected text ends with "\nb".
    typeText(editor(), QStringLiteral("b"));
    QCOMPARE(editor()->toRawText(), text);
    // A real line break, never a soft one.
    QVERIFY(!editor()->document()->toRawText().contains(QChar(0x2028)));
    QCOMPARE(editor()->lineCount(), 2);
    // The typed "b" is in the text colour again.
    QCOMPARE(colourMask(editor()).right(1), QStringLiteral("."));
}

void TstTyping::ctrlSpace()
{
    typeText(editor(), QStringLiteral("a"));
    QTest::keyClick(editor(), Qt::Key_Space, Qt::ControlModifier);
    // Ctrl+Space after 'a' writes a blank, the numeric non-breaking space reference and another
    // blank. Only the start is compared.
    QVERIFY(editor()->toRawText().startsWith(QStringLiteral("a &#160; ")));
}

void TstTyping::homeAndEndTypeInTextColour()
{
    // Both keys run in one case without a reset: the second pass types "<b" again wherever the
    // first pass left the caret.
    for (const Qt::Key key : {Qt::Key_Home, Qt::Key_End}) {
        typeText(editor(), QStringLiteral("<b"));
        QVERIFY(state().InTag);
        // Inside an open tag the typing colour is the ColorTagg preference; after Home or End it
        // is the text colour again and the tag state has ended.
        QCOMPARE(editor()->typingColor(), Prefs::ColorTagg.get());
        QTest::keyClick(editor(), key);
        QCOMPARE(editor()->typingColor(), TextColor);
        QVERIFY(!state().InTag);
    }
}

void TstTyping::homeAndEndSelectionsKeepTagColours_data()
{
    QTest::addColumn<int>("caret");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("selStart");
    QTest::addColumn<int>("selLength");
    QTest::addColumn<QString>("text");
    // In "<p>ett <b>två</b>\n<i>tre</i> fyra"; "x<b" is typed over the selection.
    QTest::newRow("Shift+Home") << 17 << int(Qt::Key_Home) << int(Qt::ShiftModifier) << 0 << 17
                                << "x<b\n<i>tre</i> fyra";
    // The document is 33 characters, and its first line "<p>ett <b>två</b>" is 17, so End from 0
    // selects that whole line.
    QTest::newRow("Shift+End") << 0 << int(Qt::Key_End) << int(Qt::ShiftModifier) << 0 << 17
                               << "x<b\n<i>tre</i> fyra";
    // The second line starts at 18, and caret 21 is just after its "<i>"; End selects to the end
    // at 33, a length of 12.
    QTest::newRow("Shift+End inside a line") << 21 << int(Qt::Key_End) << int(Qt::ShiftModifier) << 21 << 12
                                             << "<p>ett <b>två</b>\n<i>x<b";
    // From the end at 33 back to the start: the whole document is selected.
    QTest::newRow("Ctrl+Shift+Home") << 33 << int(Qt::Key_Home) << int(Qt::ShiftModifier | Qt::ControlModifier) << 0
                                     << 33 << "x<b";
}

void TstTyping::homeAndEndSelectionsKeepTagColours()
{
    QFETCH(int, caret);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(int, selStart);
    QFETCH(int, selLength);
    QFETCH(QString, text);
    // The whole text is coloured on load; the mask taken next is the baseline that selecting must
    // leave unchanged.
    LoadDocTextColored(m_form->Tag, QStringLiteral("<p>ett <b>två</b>\n<i>tre</i> fyra"));
    const QString before = colourMask(editor());
    QCOMPARE(before, QStringLiteral(".T......T.....TT...T.....TT......"));
    editor()->setSelStart(caret);
    QTest::keyClick(editor(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(editor()->selStart(), selStart);
    QCOMPARE(editor()->selLength(), selLength);
    // Selecting leaves the tags' colours; only what is typed next is in the text colour.
    QCOMPARE(colourMask(editor()), before);
    // Only the colour for what is typed next goes back to the text colour.
    QCOMPARE(editor()->typingColor(), TextColor);
    QVERIFY(!state().InTag);

    typeText(editor(), QStringLiteral("x<b"));
    QCOMPARE(editor()->toRawText(), text);
    const QString after = colourMask(editor());
    // The three typed characters read "..T": 'x' and '<' in the text colour and 'b' in the tag
    // colour.
    QCOMPARE(after.mid(selStart, 3), QStringLiteral("..T"));
    QCOMPARE(after.left(selStart), before.left(selStart));
    // The text after the selection keeps its colours, moved by the difference between 3 and the
    // selection length.
    QCOMPARE(after.mid(selStart + 3), before.mid(selStart + selLength));
}

void TstTyping::settersLeaveASelectionAlone_data()
{
    QTest::addColumn<int>("setter");
    QTest::addColumn<QString>("letter");   // of the character typed over the selection
    QTest::newRow("SetColorTagg") << 0 << "T";
    QTest::newRow("SetColorLink") << 1 << "L";
    QTest::newRow("SetColorImg") << 2 << "I";
    QTest::newRow("SetColorText") << 3 << ".";
    QTest::newRow("SetColorRem") << 4 << "R";
    QTest::newRow("SetColorRem2") << 5 << "R";
    QTest::newRow("SetColorBlack") << 6 << "?";   // black is not this test's text colour
}

void TstTyping::settersLeaveASelectionAlone()
{
    QFETCH(int, setter);
    QFETCH(QString, letter);
    // The mask shows 'L' over the whole open "<a href=x" tag, the text colour on its '>', and 'T'
    // on the b tag's name and '/'.
    LoadDocTextColored(m_form->Tag, QStringLiteral("<p>ett <b>två</b> <a href=x>"));
    const QString before = colourMask(editor());
    QCOMPARE(before, QStringLiteral(".T......T.....TT...LLLLLLLL."));
    editor()->select(5, 17);   // "t <b>två</b> <a h"
    // Each setter is applied while text is selected. It must leave the selected characters'
    // colours alone and set only the colour of what is typed next, which the letter column gives.
    switch (setter) {
    case 0: SetColorTagg(); break;
    case 1: SetColorLink(); break;
    case 2: SetColorImg(); break;
    case 3: SetColorText(); break;
    case 4: SetColorRem(); break;
    case 5: SetColorRem2(); break;
    default: SetColorBlack(); break;
    }
    QCOMPARE(colourMask(editor()), before);
    QCOMPARE(editor()->selLength(), 17);
    // The 'z' replaces the 17 selected characters: the first 5 characters stay, then 'z', then
    // everything from position 22.
    QTest::keyClick(editor(), Qt::Key_Z);
    QCOMPARE(editor()->toRawText(), QStringLiteral("<p>etzref=x>"));
    // Only the typed character gets the setter's colour; the characters either side keep their old
    // colours.
    QCOMPARE(colourMask(editor()), before.left(5) + letter + before.mid(22));
    // One undo takes the typing back with the selection's colours.
    editor()->undo();
    QCOMPARE(editor()->toRawText(), QStringLiteral("<p>ett <b>två</b> <a href=x>"));
    QCOMPARE(colourMask(editor()), before);
}

void TstTyping::copyAndCut()
{
    LoadDocTextColored(m_form->Tag, QStringLiteral("ett <b>två</b>"));
    // Selects "<b>", starting at 4 and 3 characters long.
    editor()->select(4, 3);
    QTest::keyClick(editor(), Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("<b>"));
    QCOMPARE(editor()->toRawText(), QStringLiteral("ett <b>två</b>"));
    // Copy puts plain text only on the clipboard, with no HTML form.
    QVERIFY(!QGuiApplication::clipboard()->mimeData()->hasHtml());
    editor()->select(0, 4);
    // Ctrl+Shift+X cuts too: the selected "ett " goes to the clipboard and leaves the document.
    QTest::keyClick(editor(), Qt::Key_X, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("ett "));
    QCOMPARE(editor()->toRawText(), QStringLiteral("<b>två</b>"));
}

void TstTyping::pasteColoursTags()
{
    LoadDocTextColored(m_form->Tag, QStringLiteral("ab"));
    // With tag colouring off, the paste still colours the tags it brings in.
    Prefs::UseColorTaggs.set(QStringLiteral("0"));   // pasted tags are coloured even then
    editor()->setSelStart(1);
    // The CRLF becomes a single '\n', so the paste is 20 characters, and the caret after it is 1 +
    // 20 = 21.
    QGuiApplication::clipboard()->setText(QStringLiteral("<b>x</b>\r\n<img src=y>"));
    QTest::keyClick(editor(), Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(editor()->toRawText(), QStringLiteral("a<b>x</b>\n<img src=y>b"));
    // The mask over exactly the 20 pasted characters: the brackets stay in text colour, b and its
    // '/' are 'T', and "img src=y" is 'I'.
    QCOMPARE(colourMask(editor()).mid(1, 20), QStringLiteral(".T...TT...IIIIIIIII."));
    QCOMPARE(editor()->selStart(), 21);
    QCOMPARE(editor()->selLength(), 0);
    // DocStates is keyed by the form's Tag; a paste marks that document dirty.
    QVERIFY(DocStates()[m_form->Tag].Dirty);
    // One undo takes back the whole paste.
    editor()->undo();
    QCOMPARE(editor()->toRawText(), QStringLiteral("ab"));
}

void TstTyping::pasteEdges()
{
    LoadDocTextColored(m_form->Tag, QStringLiteral("ett två"));
    // Over a selection: replaced, tags coloured from the selection's start.
    editor()->select(4, 3);
    // Replaces "två", selected at 4 with length 3, with the pasted tag.
    QGuiApplication::clipboard()->setText(QStringLiteral("<i>"));
    EditPaste();
    QCOMPARE(editor()->toRawText(), QStringLiteral("ett <i>"));
    QCOMPARE(colourMask(editor()).mid(4), QStringLiteral(".T."));
    // 4 + 3: the caret ends just after the pasted text.
    QCOMPARE(editor()->selStart(), 7);
    // One character: nothing to colour.
    QGuiApplication::clipboard()->setText(QStringLiteral("<"));
    EditPaste();
    // A lone '<' is pasted at the caret, which is still at 7.
    QCOMPARE(editor()->toRawText(), QStringLiteral("ett <i><"));
    // An empty clipboard keeps the selection and its text.
    QGuiApplication::clipboard()->clear();
    // With an empty clipboard, a paste over "ett" must leave the selection in place.
    editor()->select(0, 3);
    EditPaste();
    QCOMPARE(editor()->toRawText(), QStringLiteral("ett <i><"));
    QCOMPARE(editor()->selLength(), 3);
}

void TstTyping::clipboardCommandsRegistered()
{
    // The dispatcher's command names, converted from UTF-8 because two of them hold 'ä' and 'ö'.
    for (const char *name : {"Kopiera", "Klipp ut", "Klistra in", "Uppdatera färgkodning", "SökBytMedFärg", "HelpSeltext"})
        QVERIFY2(Dispatcher::hasCommand(QString::fromUtf8(name)), name);
}

void TstTyping::barShortcutTakesTheKey()
{
    CommandBar *bar = MDIForm1::instance()->barMain;
    QVERIFY(bar);
    CommandBand *band = bar->addBand(QStringLiteral("Testband"));
    CommandTool *tool = band->addTool(9999, QStringLiteral("Testverktyg"));
    // A command bar tool that claims Ctrl+C must take the key before the editor's copy.
    tool->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
    LoadDocTextColored(m_form->Tag, QStringLiteral("abc"));
    QGuiApplication::clipboard()->setText(QStringLiteral("förut"));
    editor()->select(0, 2);
    QTest::keyClick(editor(), Qt::Key_C, Qt::ControlModifier);
    // The clipboard still holds what was set before, so the editor's copy never ran.
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("förut"));
    QCOMPARE(editor()->toRawText(), QStringLiteral("abc"));
    // The band is removed so its Ctrl+C does not carry into later cases.
    bar->removeBand(QStringLiteral("Testband"));
}

void TstTyping::rightClickAddsAttribute()
{
    LoadDocTextColored(m_form->Tag, QStringLiteral("x <table>y"));
    QStringList offered;
    // While HtmlAttrib is shown modally, the driver stands in for the user. It records every
    // offered entry, picks "BORDER=1" and presses Command1_Click.
    m_doc.env()->modal->driver = [&offered](QDialog *d) {
        auto *dialog = qobject_cast<HtmlAttrib *>(d);
        QVERIFY(dialog);
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Addera attribut till kod"));
        for (int i = 0; i < dialog->Hotmeny->count(); ++i)
            offered << dialog->Hotmeny->item(i)->text();
        dialog->Hotmeny->setCurrentItem(entry(dialog, QStringLiteral("BORDER=1")));
        dialog->Command1_Click();
    };
    const QPoint at = twipsOf(5);
    // As in every right-click case here, the first argument is 2 and the coordinates come from
    // twipsOf; position 5 is the 'b' of "table".
    m_form->Text1_MouseUp(2, 0, at.x(), at.y());
    QVERIFY(offered.contains(QStringLiteral("BORDER=0")));
    QVERIFY(offered.contains(QStringLiteral("BGCOLOR=(#rrggbb)")));
    // The chosen attribute is written with its value quoted, before the '>'; the caret at 20 lies
    // just after that '>', before 'y'.
    QCOMPARE(editor()->toRawText(), QStringLiteral("x <table BORDER=\"1\">y"));
    QCOMPARE(editor()->selStart(), 20);
    // The dialog is unloaded after its button is pressed.
    QVERIFY(!HtmlAttrib::isLoaded());
}

void TstTyping::rightClickPlaceholderIsSelected()
{
    LoadDocTextColored(m_form->Tag, QStringLiteral("<table border=1>"));
    // The driver checks that an attribute the tag holds is not offered, then chooses the one with
    // a placeholder value.
    m_doc.env()->modal->driver = [](QDialog *d) {
        auto *dialog = qobject_cast<HtmlAttrib *>(d);
        QVERIFY(!entry(dialog, QStringLiteral("BORDER=0")));   // held already
        dialog->Hotmeny->setCurrentItem(entry(dialog, QStringLiteral("BGCOLOR=(#rrggbb)")));
        dialog->Command1_Click();
    };
    // The placeholder prompt is answered No, and afterwards HideManualLinkInfo reads "0".
    m_prompts->expect(QStringLiteral("Vill du bli påmind om detta nästa gång igen?"), Answer::No,
                           QStringLiteral("Viktigt: Markerad text mellan paranteser måste ersättas"));
    const QPoint at = twipsOf(3);
    m_form->Text1_MouseUp(2, 0, at.x(), at.y());
    // The placeholder is written as "(#RRGGBB)" in upper case, although the list shows it in lower
    // case.
    QCOMPARE(editor()->toRawText(), QStringLiteral("<table border=1 BGCOLOR=\"(#RRGGBB)\">"));
    // The placeholder is left selected, so typing replaces it.
    QCOMPARE(editor()->selText(), QStringLiteral("(#RRGGBB)"));
    QCOMPARE(Services::settings().get(QStringLiteral("Default"), QStringLiteral("HideManualLinkInfo")),
             QStringLiteral("0"));
}

void TstTyping::rightClickNothingLeft()
{
    {
        // The user code library is overwritten with a single entry for B; init restores the
        // shipped file before the next case.
        QFile lib(AppPaths::path(QStringLiteral("sys/codelib2.dat")));
        QVERIFY(lib.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // The file is written with a CRLF line end. The only attribute listed for B is ID, which
        // the loaded tag already holds.
        lib.write("<B>=ID|(namn)\r\n");
    }
    LoadDocTextColored(m_form->Tag, QStringLiteral("<b id=1>fet</b>"));
    m_prompts->expect(QStringLiteral("Det finns inga fler oanvända attribut för markerad html-kod..."), Answer::OK,
                           QStringLiteral("Addera attribut till markerad kod"));
    // Position 2 falls on the 'b' inside "<b id=1>".
    const QPoint at = twipsOf(2);
    m_form->Text1_MouseUp(2, 0, at.x(), at.y());
    QVERIFY(m_prompts->allUsed());
    // The last prompt shown is the "nothing left" message, and it is system modal.
    QVERIFY(m_prompts->shown.last().systemModal);
    // The tag's contents between the brackets are selected, although no dialog was shown.
    QCOMPARE(editor()->selText(), QStringLiteral("b id=1"));
    QVERIFY(!HtmlAttrib::isLoaded());
}

void TstTyping::rightClickOutsideTag()
{
    LoadDocTextColored(m_form->Tag, QStringLiteral("bara text > här"));
    bool shown = false;
    // The driver only records that a dialog appeared; no dialog is expected.
    m_doc.env()->modal->driver = [&shown](QDialog *) { shown = true; };
    const QPoint at = twipsOf(3);
    m_form->Text1_MouseUp(2, 0, at.x(), at.y());
    // A '>' after the click with no '<' before it is not a tag: no dialog, no selection and no
    // change.
    QVERIFY(!shown);
    QCOMPARE(editor()->selLength(), 0);
    QCOMPARE(editor()->toRawText(), QStringLiteral("bara text > här"));
}

void TstTyping::mouseDownClosesAttributeDialog()
{
    LoadDocTextColored(m_form->Tag, QStringLiteral("<table>"));
    editor()->select(1, 5);
    // instance() loads the dialog, and isLoaded confirms it.
    HtmlAttrib::instance();
    QVERIFY(HtmlAttrib::isLoaded());
    // A mouse down with 1 as the first argument in the text unloads the dialog.
    m_form->Text1_MouseDown(1, 0, 100, 100);
    QVERIFY(!HtmlAttrib::isLoaded());
}

void TstTyping::leftEdgePointer()
{
    // At x 100 the pointer is a bitmap cursor with its hot spot at (12, 0); at x 600 it is the
    // usual I-beam.
    m_form->Text1_MouseMove(0, 0, 100, 300);
    QCOMPARE(editor()->viewport()->cursor().shape(), Qt::BitmapCursor);
    QCOMPARE(editor()->viewport()->cursor().hotSpot(), QPoint(12, 0));
    m_form->Text1_MouseMove(0, 0, 600, 300);
    QCOMPARE(editor()->viewport()->cursor().shape(), Qt::IBeamCursor);
}

QTEST_MAIN(TstTyping)
#include "tst_Typing.moc"
