/*
 * Tests DocWriter, which writes role-tagged text into a document's editor, by checking the
 * editor's text, caret, per-character colour mask, typing colour, InTag state and undo steps after
 * each write. init gives every test a fresh document from DocumentCase and settings with a known
 * text colour, and cleanup closes the documents and requires that every expected prompt was shown.
 * setUp and marked convert between the editor's state and a compact string with a caret or
 * selection mark, so table rows can state the before and after states as plain strings. everyWrite
 * runs each WriteAction row and then requires that a single undo restores the text. The other
 * tests cover disabled colouring, refused key notation, movement by screen line, writing into a
 * document that is not active, having no document, and a document that closes while a Step is
 * still open.
 */
#include <QtTest>
#include <functional>

#include "core/base/AppState.h"
#include "core/base/Preferences.h"
#include "documents/ColorCoding.h"
#include "documents/DocWriter.h"
#include "documents/Documents.h"
#include "documents/Form1.h"
#include "platform/RichEdit.h"
#include "support/DocumentCase.h"

namespace {

// Stored as the ColorText setting by init and used as the typing colour by setUp, so typed text
// shows as '.' in every mask.
constexpr int TextColor = 0x123456;

// Returns what wrapSelection answered; the other writes answer nothing.
using WriteAction = std::function<QString(DocWriter &)>;

// The mask has one character per character of the editor's text. Per the "each role" row of
// pieces_data, text is '.', tag 'T', link 'L', picture 'I' and comment 'R'.
QString colourMask(RichEdit *ed)
{
    return ::colourMask(ed, TextColor);
}

// "ab|cd" is a caret after "ab"; "a[bc]d" selects "bc". The text goes in
// as the user's typing would leave it: in the text colour, its own undo step.
void setUp(RichEdit *ed, const QString &marked)
{
    // For "a[bc]d", open is 1 and ']' is at 4 in the marked string, so the selection length is 4 -
    // 1 - 1 = 2 and select(1, 2) picks "bc". For "ab|cd" the caret goes to 2, and a string with no
    // mark puts the caret at the end.
    QString text = marked;
    const qsizetype caret = text.indexOf(QLatin1Char('|'));
    const qsizetype open = text.indexOf(QLatin1Char('['));
    text.remove(QLatin1Char('|')).remove(QLatin1Char('[')).remove(QLatin1Char(']'));
    // Set before the insert so the inserted characters take the text colour.
    ed->setSelColor(TextColor);
    ed->setSelText(text);
    if (open >= 0)
        ed->select(int(open), int(marked.indexOf(QLatin1Char(']')) - open - 1));
    else
        ed->setSelStart(caret >= 0 ? int(caret) : int(text.size()));
}

// The editor's text with the caret or selection marked as setUp reads it.
QString marked(RichEdit *ed)
{
    // Produces the same notation that setUp reads, so a row's "after" column can be compared as
    // one string.
    QString t = ed->text();
    if (ed->selLength() == 0)
        return t.insert(ed->selStart(), QLatin1Char('|'));
    // The ']' goes in first so that selStart stays a valid index for the '['. Text "abcd" with a
    // selection from 1 to 3 becomes "abc]d" and then "a[bc]d".
    t.insert(ed->selStart() + ed->selLength(), QLatin1Char(']'));
    return t.insert(ed->selStart(), QLatin1Char('['));
}

DocPiece tag(const QString &t)
{
    return {PieceRole::Tag, t};
}

DocPiece text(const QString &t)
{
    return {PieceRole::Text, t};
}

} // namespace

// Lets QTest table columns hold WriteAction values.
Q_DECLARE_METATYPE(WriteAction)

class TstDocWriter : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void pieces_data();
    void pieces();
    void everyWrite_data();
    void everyWrite();
    void writtenPiecesMatchTheirMask();
    void colouringOff();
    void badKeyNotation_data();
    void badKeyNotation();
    void downFollowsScreenLinesInsideAStep();
    void writesIntoItsOwnDocument();
    void noDocument();
    void documentClosedUnderTheWriter();

private:
    // Follows m_form, which init replaces for each test, so it always returns the current test's
    // editor.
    RichEdit *editor() const { return m_form->Text1; }
    DocumentCase m_doc;
    // Comes from freshState in init; cleanup fails the test if any expected prompt in it was never
    // shown.
    FakePrompts *m_prompts = nullptr;
    Form1 *m_form = nullptr;
};

void TstDocWriter::initTestCase()
{
    m_doc.start();
}

void TstDocWriter::cleanupTestCase()
{
    m_doc.stop();
}

// Resets the shared settings before the document is made, so no value from an earlier test carries
// over. Tests that need a different value, such as BrYes in the keys rows, set it themselves.
void TstDocWriter::init()
{
    m_prompts = m_doc.freshState();
    SettingsStore &s = Services::settings();
    s.removeKey(QStringLiteral("Default"), QStringLiteral("MaxKbColorText"));
    s.set(QStringLiteral("Default"), QStringLiteral("ColorText"), QString::number(TextColor));
    s.set(QStringLiteral("Default"), QStringLiteral("AddStopTaggs"), QStringLiteral("0"));
    Prefs::SyntaxHelp.set(QStringLiteral("0"));
    Prefs::AssistanceHelp.set(QStringLiteral("0"));
    Prefs::BrYes.set(QStringLiteral("0"));
    Prefs::KonvSweCharYes.set(QStringLiteral("0"));
    m_form = m_doc.freshDocument();
    QVERIFY(m_form);
}

void TstDocWriter::cleanup()
{
    m_doc.closeDocuments();
    // On failure, the message lists the prompts that were never shown, joined with '|'.
    QVERIFY2(m_prompts->allUsed(), qPrintable(m_prompts->pending().join(QLatin1Char('|'))));
}

// piecesText and piecesMask are computed from the pieces alone, without an editor. In the
// line-break row "\r\n" counts as one "\n", but a "\r" and a "\n" in separate pieces are two
// breaks, giving "x\n\ny". In the html row the Html piece is scanned: the brackets and content
// stay '.', names inside tags are 'T', "A HREF=y" is eight 'L', "IMG SRC=p" is nine 'I', and "!--
// r --" is eight 'R'. The plain Tag piece "<" is 'T' throughout.
void TstDocWriter::pieces_data()
{
    QTest::addColumn<DocPieces>("pieces");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("mask");
    QTest::newRow("nothing") << DocPieces{} << "" << "";
    QTest::newRow("each role") << DocPieces{text("a"), tag("b"), {PieceRole::Link, "c"}, {PieceRole::Picture, "d"},
                                            {PieceRole::Comment, "e"}}
                               << "abcde" << ".TLIR";
    QTest::newRow("a line break is one character") << DocPieces{tag("<P>\r\n"), text("x\r"), text("\ny")}
                                                   << "<P>\nx\n\ny" << "TTTT....";
    QTest::newRow("html by the tag scanner")
        << DocPieces{tag("<"), {PieceRole::Html, "<B>x</B><A HREF=y>z<IMG SRC=p><!-- r -->"}}
        << "<<B>x</B><A HREF=y>z<IMG SRC=p><!-- r -->"
        << "T.T...TT..LLLLLLLL...IIIIIIIII..RRRRRRRR.";
}

void TstDocWriter::pieces()
{
    QFETCH(DocPieces, pieces);
    QFETCH(QString, text);
    QFETCH(QString, mask);
    QCOMPARE(piecesText(pieces), text);
    QCOMPARE(piecesMask(pieces), mask);
}

void TstDocWriter::everyWrite_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<WriteAction>("action");
    QTest::addColumn<QString>("after");
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QString>("result");

    // Captures by value so the action stays valid after the data function returns.
    const auto write = [](PieceRole role, const QString &t) {
        return WriteAction([=](DocWriter &w) {
            w.write(role, t);
            return QString();
        });
    };
    const auto pieces = [](const DocPieces &p) {
        return WriteAction([=](DocWriter &w) {
            w.write(p);
            return QString();
        });
    };
    const auto wrap = [](const QString &start, const QString &end) {
        return WriteAction([=](DocWriter &w) { return w.wrapSelection(start, end); });
    };
    // Sets BrYes before the call, so each row's autoBr decides whether Enter adds "<BR>". A
    // refusal is reported as "refused" so the result column can catch it.
    const auto keys = [](const QString &notation, int autoBr = 0) {
        return WriteAction([=](DocWriter &w) {
            Prefs::BrYes.set(QString::number(autoBr));
            if (!w.keys(notation))
                return QStringLiteral("refused");
            return QString();
        });
    };

    QTest::newRow("text after typed text") << "ab|" << write(PieceRole::Text, "cd") << "abcd|" << "...." << "";
    QTest::newRow("tag") << "ab|" << write(PieceRole::Tag, "<BR>") << "ab<BR>|" << "..TTTT" << "";
    QTest::newRow("link") << "ab|" << write(PieceRole::Link, "x") << "abx|" << "..L" << "";
    QTest::newRow("picture") << "ab|" << write(PieceRole::Picture, "x") << "abx|" << "..I" << "";
    QTest::newRow("comment") << "ab|" << write(PieceRole::Comment, "x") << "abx|" << "..R" << "";
    QTest::newRow("html") << "ab|" << write(PieceRole::Html, "<B>x</B>") << "ab<B>x</B>|" << "...T...TT." << "";
    QTest::newRow("html replacing a selection")
        << "a[bc]d" << write(PieceRole::Html, "<I>") << "a<I>|d" << "..T.." << "";
    QTest::newRow("pieces replacing a selection")
        << "a[bc]d" << pieces({tag("<P>"), text("x")}) << "a<P>x|d" << ".TTT.." << "";
    QTest::newRow("tag ending a line") << "ab|" << write(PieceRole::Tag, "<HR>\r\n") << "ab<HR>\n|" << "..TTTTT"
                                       << "";

    // Without a selection the caret ends up between the pair. In "ab<B></B>" only the names B and
    // /B are tag-coloured, giving "...T..TT.".
    QTest::newRow("pair without selection") << "ab|" << wrap("B", "/B") << "ab<B>|</B>" << "...T..TT." << "";
    // With a selection, wrapSelection returns the wrapped text, and the caret moves past the
    // closing tag.
    QTest::newRow("pair around a selection")
        << "a[bc]d" << wrap("B", "/B") << "a<B>bc</B>|d" << "..T....TT.." << "<B>bc</B>";
    QTest::newRow("pair with empty end, no selection") << "ab|" << wrap("HR", "") << "ab<HR>|" << "...TT." << "";
    QTest::newRow("pair with empty end around a selection")
        << "a[bc]d" << wrap("LI", "") << "a<LI>bc|d" << "..TT...." << "<LI>bc<>";
    QTest::newRow("pair around a selection over lines")
        << "[a\nb]" << wrap("PRE", "/PRE") << "<PRE>a\nb</PRE>|" << ".TTT.....TTTT." << "<PRE>a\nb</PRE>";

    // These rows show the key notation: an optional count, key names in any case, moves clamped at
    // the start, LEFT collapsing a selection to its start, and "~" as Enter.
    QTest::newRow("left") << "abcd|" << keys("{LEFT 2}") << "ab|cd" << "...." << "";
    QTest::newRow("right, then left without a count") << "|abcd" << keys("{RIGHT 3}{left}") << "ab|cd" << "...."
                                                        << "";
    QTest::newRow("left past the start") << "ab|" << keys("{LEFT 5}") << "|ab" << ".." << "";
    QTest::newRow("left drops a selection") << "a[bc]d" << keys("{LEFT}") << "a|bcd" << "...." << "";
    QTest::newRow("home") << "ab\ncd|" << keys("{HOME}") << "ab\n|cd" << "....." << "";
    QTest::newRow("end") << "ab\nc|d" << keys("{END}") << "ab\ncd|" << "....." << "";
    QTest::newRow("up") << "ab\nab\nab|" << keys("{UP 2}") << "ab|\nab\nab" << "........" << "";
    QTest::newRow("up, then down") << "ab\nab\nab|" << keys("{UP 2}{DOWN}") << "ab\nab|\nab" << "........" << "";
    QTest::newRow("enter") << "ab|cd" << keys("~") << "ab\n|cd" << "....." << "";
    QTest::newRow("enter twice") << "ab|cd" << keys("{ENTER 2}") << "ab\n\n|cd" << "......" << "";
    // With BrYes set to 1, Enter also writes "<BR>" before the line break. The break itself keeps
    // the text colour.
    QTest::newRow("enter with automatic line-break tags")
        << "ab|" << keys("~", 1) << "ab<BR>\n|" << "..TTTT." << "";

    // Traced: "ab<UL>|", then Enter gives "ab<UL>\n|", then "x", then UP and END put the caret
    // after "<UL>", where "<LI>" goes in. Everything inside the Step must undo as one step.
    QTest::newRow("one step of writes, Enter and moves")
        << "ab|" << WriteAction([](DocWriter &w) {
               DocWriter::Step step(w);
               w.write(PieceRole::Tag, QStringLiteral("<UL>"));
               w.keys(QStringLiteral("~"));
               w.write(PieceRole::Text, QStringLiteral("x"));
               w.keys(QStringLiteral("{UP}{END}"));
               w.write(PieceRole::Tag, QStringLiteral("<LI>"));
               return QString();
           })
        << "ab<UL><LI>|\nx" << "..TTTTTTTT.." << "";
    // everyWrite's undo check expects the caret back at 5, where the step began, even though the
    // tag went in at 0.
    QTest::newRow("one step that starts with a move")
        << "ab\ncd|" << WriteAction([](DocWriter &w) {
               DocWriter::Step step(w);
               w.keys(QStringLiteral("{UP}{HOME}"));
               w.write(PieceRole::Tag, QStringLiteral("<P>"));
               return QString();
           })
        << "<P>|ab\ncd" << "TTT....." << "";
    // Closing the inner Step does not end the outer one, so a single undo takes out both "<P>" and
    // "<!>".
    QTest::newRow("steps nest")
        << "ab|" << WriteAction([](DocWriter &w) {
               DocWriter::Step outer(w);
               {
                   DocWriter::Step inner(w);
                   w.write(PieceRole::Tag, QStringLiteral("<P>"));
               }
               w.keys(QStringLiteral("{HOME}"));
               w.write(PieceRole::Comment, QStringLiteral("<!>"));
               return QString();
           })
        << "<!>|ab<P>" << "RRR..TTT" << "";
}

void TstDocWriter::everyWrite()
{
    QFETCH(QString, before);
    QFETCH(WriteAction, action);
    QFETCH(QString, after);
    QFETCH(QString, mask);
    QFETCH(QString, result);
    RichEdit *ed = editor();
    setUp(ed, before);
    const QString textBefore = ed->text();
    const int selStartBefore = ed->selStart();
    const int selEndBefore = selStartBefore + ed->selLength();
    // Recorded so that rows which only move the caret can be shown to add no undo step.
    const int commandsBefore = ed->document()->availableUndoSteps();
    // What a careless writer leaves behind: typing in the tag colour inside a tag.
    AppState &st = state();
    // Left out when there is a selection, because setSelColor would then recolour the selected
    // text and change the starting state. The writer is expected to undo both this colour and
    // InTag.
    if (ed->selLength() == 0)
        ed->setSelColor(Prefs::ColorTagg.get());
    st.InTag = true;

    std::optional<DocWriter> w = DocWriter::forActive();
    QVERIFY(w);
    QCOMPARE(action(*w), result);

    QCOMPARE(marked(ed), after);
    QCOMPARE(colourMask(ed), mask);
    // Whatever colour was left behind, after the write typing goes on in the text colour.
    QCOMPARE(ed->typingColor(), TextColor);
    QVERIFY(!st.InTag);
    // One undo gives back the text, with the caret where the write began (at
    // either end of a selection it replaced); moves alone leave nothing to undo.
    if (ed->text() == textBefore) {
        QCOMPARE(ed->document()->availableUndoSteps(), commandsBefore);
        return;
    }
    // For a selection the write replaced, the caret may come back at either end of it, so the
    // check accepts any position from selStartBefore to selEndBefore.
    ed->undo();
    QCOMPARE(ed->text(), textBefore);
    QVERIFY2(ed->selStart() >= selStartBefore && ed->selStart() <= selEndBefore,
             qPrintable(QString::number(ed->selStart())));
}

// Checks that writing to the editor gives the same text and mask as the pure functions, including
// a "\r\n" break and a non-ASCII letter.
void TstDocWriter::writtenPiecesMatchTheirMask()
{
    const DocPieces pieces{tag("<P>"), text("Hej\r\nhopp "), {PieceRole::Link, "<A HREF=x>"}, text("länk"),
                           {PieceRole::Picture, "<IMG SRC=y>"}, {PieceRole::Comment, "<!-- z -->"},
                           {PieceRole::Html, "<B>fet</B> <A HREF=#q>"}};
    std::optional<DocWriter> w = DocWriter::forActive();
    QVERIFY(w);
    w->write(pieces);
    QCOMPARE(editor()->text(), piecesText(pieces));
    QCOMPARE(colourMask(editor()), piecesMask(pieces));
}

// With UseColorTaggs set to 0, every written character takes the typing colour left by the link
// colour set below. The 14 'L' cover "<P>x<B><I></I>" (3 + 1 + 3 + 3 + 4). InTag is still cleared.
void TstDocWriter::colouringOff()
{
    AppState &st = state();
    Prefs::UseColorTaggs.set(QStringLiteral("0"));
    setUp(editor(), QStringLiteral("ab|"));
    editor()->setSelColor(Prefs::ColorLink.get());
    st.InTag = true;
    std::optional<DocWriter> w = DocWriter::forActive();
    QVERIFY(w);
    w->write({tag("<P>"), text("x"), {PieceRole::Html, "<B>"}});
    w->wrapSelection(QStringLiteral("I"), QStringLiteral("/I"));
    // The same text, in whatever colour typing had: nothing is coloured.
    QCOMPARE(marked(editor()), QStringLiteral("ab<P>x<B><I>|</I>"));
    QCOMPARE(colourMask(editor()), QStringLiteral("..") + QString(14, QLatin1Char('L')));
    QVERIFY(!st.InTag);
}

// Each notation must be refused as a whole: a non-numeric or negative count, bare letters, an
// unknown key, a count on HOME, unclosed or empty braces, and trailing junk. In "~x" and "{LEFT
// 1}{" a valid prefix must not act either, since the caret has to stay at "ab|cd".
void TstDocWriter::badKeyNotation_data()
{
    QTest::addColumn<QString>("notation");
    for (const char *bad : {"{LEFT x}", "abc", "{FOO}", "{HOME 2}", "{LEFT 2", "{LEFT -1}", "{}", "~x", "{LEFT 1}{"})
        QTest::newRow(bad) << QString::fromLatin1(bad);
}

void TstDocWriter::badKeyNotation()
{
    QFETCH(QString, notation);
    setUp(editor(), QStringLiteral("ab|cd"));
    std::optional<DocWriter> w = DocWriter::forActive();
    QVERIFY(w);
    QVERIFY(!w->keys(notation));
    QCOMPARE(marked(editor()), QStringLiteral("ab|cd"));
}

// 400 repeats of "ord " give a 1600-character line that wraps in the editor. DOWN and END must
// stay inside it, and one undo must then remove both writes and the moves together.
void TstDocWriter::downFollowsScreenLinesInsideAStep()
{
    QString line;
    for (int i = 0; i < 400; ++i)
        line += QStringLiteral("ord ");
    std::optional<DocWriter> w = DocWriter::forActive();
    QVERIFY(w);
    {
        DocWriter::Step step(*w);
        w->write(PieceRole::Text, line + QStringLiteral("\nslut"));
        editor()->setSelStart(0);
        QVERIFY(w->keys(QStringLiteral("{DOWN}")));
        // The next screen line of the wrapped first line, not the next line of text.
        const int p = editor()->selStart();
        QVERIFY2(p > 0 && p < line.size(), qPrintable(QString::number(p)));
        QVERIFY(w->keys(QStringLiteral("{END}")));
        QVERIFY2(editor()->selStart() < line.size(), qPrintable(QString::number(editor()->selStart())));
        w->write(PieceRole::Tag, QStringLiteral("<BR>"));
    }
    editor()->undo();
    QCOMPARE(editor()->text(), QString());
}

// forDocument aims the writer at own while other stays active. Inside the Step, SetColorImg and
// Enter with BrYes set to 1 affect own only, giving "<P><BR>\n" with the break in the text colour.
// After the Step, own's typing colour is TextColor again and other keeps its link colour.
void TstDocWriter::writesIntoItsOwnDocument()
{
    QPointer<Form1> own = m_form;
    // The user moves on to another document while the dialog stays open.
    Form1 *other = m_doc.freshDocument();
    QVERIFY(other && other != own);
    other->Text1->setSelColor(Prefs::ColorLink.get());
    Prefs::BrYes.set(QStringLiteral("1"));

    std::optional<DocWriter> w = DocWriter::forDocument(own);
    QVERIFY(w);
    {
        DocWriter::Step step(*w);
        // The colour setters colour the document being written.
        SetColorImg();
        QCOMPARE(own->Text1->typingColor(), Prefs::ColorImg.get());
        w->write(PieceRole::Tag, QStringLiteral("<P>"));
        // Enter goes through that document's own key handling, whose
        // automatic "<BR>" is coloured there too.
        w->keys(QStringLiteral("~"));
    }
    QCOMPARE(ActiveDocument(), other);
    QCOMPARE(own->Text1->text(), QStringLiteral("<P><BR>\n"));
    QCOMPARE(colourMask(own->Text1), QStringLiteral("TTTTTTT."));
    QCOMPARE(own->Text1->typingColor(), TextColor);
    QCOMPARE(other->Text1->text(), QString());
    QCOMPARE(other->Text1->typingColor(), Prefs::ColorLink.get());
    // Outside a write the setters colour the active document, as before.
    SetColorTagg();
    QCOMPARE(other->Text1->typingColor(), Prefs::ColorTagg.get());
    QCOMPARE(own->Text1->typingColor(), TextColor);
}

// Without an argument, forActive shows one prompt. The Quiet variants show none, so the count
// stays at 1.
void TstDocWriter::noDocument()
{
    m_doc.closeDocuments();
    QVERIFY(!ActiveDocument());
    m_prompts->expect(QStringLiteral("Det finns inget öppet dokument"), Answer::OK, QStringLiteral("Dokument saknas"));
    QVERIFY(!DocWriter::forActive());
    QCOMPARE(m_prompts->shown.size(), 1);
    QVERIFY(!DocWriter::forActive(DocWriter::IfNone::Quiet));
    QVERIFY(!DocWriter::forDocument(nullptr, DocWriter::IfNone::Quiet));
    QCOMPARE(m_prompts->shown.size(), 1);
    QVERIFY(!ActiveEditor());
}

// Deleting the subwindow and flushing deferred deletes closes own in the middle of the Step. After
// that the writer has no document or editor, every call does nothing, and the end of the Step
// still clears InTag.
void TstDocWriter::documentClosedUnderTheWriter()
{
    AppState &st = state();
    QPointer<Form1> own = m_form;
    Form1 *other = m_doc.freshDocument();
    QVERIFY(other);
    other->Text1->setSelColor(Prefs::ColorLink.get());
    std::optional<DocWriter> w = DocWriter::forDocument(own);
    QVERIFY(w);
    {
        DocWriter::Step step(*w);
        w->write(PieceRole::Tag, QStringLiteral("<P>"));
        delete own->subWindow();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!own);
        QVERIFY(!w->document());
        QVERIFY(!w->editor());
        // Nothing reaches the document the user is in now.
        SetColorTagg();
        w->write(PieceRole::Tag, QStringLiteral("<P>"));
        QCOMPARE(w->wrapSelection(QStringLiteral("B"), QStringLiteral("/B")), QString());
        QVERIFY(!w->keys(QStringLiteral("~")));
    }
    QVERIFY(!st.InTag);
    QCOMPARE(other->Text1->text(), QString());
    QCOMPARE(other->Text1->typingColor(), Prefs::ColorLink.get());
    // The next write into the other document is a step of its own.
    std::optional<DocWriter> next = DocWriter::forActive();
    QVERIFY(next);
    next->write(PieceRole::Text, QStringLiteral("x"));
    next->write(PieceRole::Tag, QStringLiteral("<P>"));
    other->Text1->undo();
    QCOMPARE(other->Text1->text(), QStringLiteral("x"));
}

QTEST_MAIN(TstDocWriter)
#include "tst_DocWriter.moc"
