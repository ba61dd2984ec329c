/*
 * Tests the code that brings a document's creator and time stamp comments up to date, using a
 * fixed owner and a fixed fake clock. The string functions Stamps::edits and Stamps::apply are
 * checked on plain text, and expand turns the {C} and {T} placeholders into the stamps expected
 * for those two values. UpdateCreatedStamp is then checked on a live editor, using the "|" and
 * "[...]" marker notation that setMarked and marked read and write. Those checks cover where the
 * caret and selection end up, the text colour, a single undo step and the modified flag. init must
 * run before each test, because it resets state, settings, owner and clock before it opens the
 * document whose editor the tests use.
 */
#include <QtTest>

#include "core/base/AppState.h"
#include "documents/Documents.h"
#include "documents/Form1.h"
#include "documents/Stamps.h"
#include "platform/RichEdit.h"
#include "support/DocumentCase.h"

namespace {

// Written to the ColorText setting in init and used for the text in the colour test, so that test
// can tell the editor's text colour from the comment colour.
constexpr int TextColor = 0x123456;
const QString Owner = QStringLiteral("Nisse");
// init puts this on the fake clock, and rewrite passes it straight to Stamps::edits, so the
// literal stamp text in expand has to match what the stamp code formats from it.
const QDateTime Now(QDate(2026, 12, 14), QTime(10, 30, 0));

// "{C}" stands for today's creator stamp, "{T}" for today's time stamp.
QString expand(QString text)
{
    // These literals must be exactly the stamps built from Owner and Now; if either constant
    // changes, these strings have to change with it.
    const QString date = QStringLiteral("2026-12-14");
    text.replace(QStringLiteral("{C}"), QStringLiteral("<!Skapad av Nisse med Orbelune>"));
    return text.replace(QStringLiteral("{T}"), QStringLiteral("<!Tid: 10.30 Datum: ") + date + QLatin1Char('>'));
}

// "ab|cd" is a caret after "ab"; "a[bc]d" selects "bc".
void setMarked(RichEdit *ed, const QString &marked)
{
    // The marker indexes are taken on the marked string before the markers are removed. For
    // "ab|cd" the caret index 2 is already the position in the stripped text, because nothing that
    // gets removed comes before it.
    QString text = marked;
    const qsizetype caret = text.indexOf(QLatin1Char('|'));
    const qsizetype open = text.indexOf(QLatin1Char('['));
    text.remove(QLatin1Char('|')).remove(QLatin1Char('[')).remove(QLatin1Char(']'));
    ed->setText(text);
    // The length subtracts the index of "[" and the "[" itself. For "a[bc]d", open is 1 and "]" is
    // at 4, so select(1, 4 - 1 - 1) selects "bc" in "abcd".
    if (open >= 0)
        ed->select(int(open), int(marked.indexOf(QLatin1Char(']')) - open - 1));
    else
        ed->setSelStart(int(caret));
}

// The inverse of setMarked: it writes the editor's caret as "|", or its selection as "[...]", back
// into the text so that a whole result can be compared as one string.
QString marked(RichEdit *ed)
{
    QString t = ed->text();
    if (ed->selLength() == 0)
        return t.insert(ed->selStart(), QLatin1Char('|'));
    // "]" goes in before "[" so that selStart still indexes the unchanged text; inserting "["
    // first would push the end position one place to the right.
    t.insert(ed->selStart() + ed->selLength(), QLatin1Char(']'));
    return t.insert(ed->selStart(), QLatin1Char('['));
}

} // namespace

// The stamp comments brought up to date before a save: only the comments
// change, found by their own position, whatever else stands on their lines.
class TstStamps : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void timeStampIsSwedish_data();
    void timeStampIsSwedish();
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void rewrite_data();
    void rewrite();
    void currentStampsNeedNoEdit();
    void caretAndSelectionStay_data();
    void caretAndSelectionStay();
    void rewriteIsOneCommentColouredUndoStep();
    void upToDateDocumentIsNotTouched();
    void caretKeepsItsPlaceInTheText();
    void withoutDocumentNothingHappens();

private:
    // The test harness: it starts and stops the environment, resets state, and opens and closes
    // the documents.
    DocumentCase m_doc;
    // Replaced in every init with a newly opened document; each test works in its Text1 editor.
    Form1 *m_form = nullptr;
};

void TstStamps::initTestCase()
{
    m_doc.start();
}

void TstStamps::cleanupTestCase()
{
    m_doc.stop();
}

void TstStamps::init()
{
    // Owner, clock and colour setting are all in place before freshDocument opens the document, so
    // every test starts from the same values.
    m_doc.freshState();
    Services::settings().set(QStringLiteral("Default"), QStringLiteral("ColorText"), QString::number(TextColor));
    state().OwnerName = Owner;
    m_doc.env()->clock->current = Now;
    m_form = m_doc.freshDocument();
    QVERIFY(m_form);
}

void TstStamps::cleanup()
{
    // Closing every document after each test means the next init's freshDocument starts without
    // leftover windows.
    m_doc.closeDocuments();
}

void TstStamps::rewrite_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    // "Tid:" outside a "<!" comment is ordinary text and gets no edit.
    QTest::newRow("no stamps") << "<HTML>\n<p>Tid: 10</p>" << "<HTML>\n<p>Tid: 10</p>";
    QTest::newRow("empty text") << "" << "";
    // Only the two stamp comments are rewritten; the DOCTYPE is also a "<!" comment but its text
    // starts with neither stamp word.
    QTest::newRow("a new page's stamps")
        << "<!DOCTYPE x>\n<!Skapad av Åsa med Orbelune>\n<!Tid: 09.15 Datum: 261201>\n<HTML>"
        << "<!DOCTYPE x>\n{C}\n{T}\n<HTML>";
    QTest::newRow("text before and after on the line")
        << "Sidan <!Skapad av A med B> och <b>mer</b>\n" << "Sidan {C} och <b>mer</b>\n";
    QTest::newRow("text right before the marker") << "x<!Tid: 1 Datum: 2>y" << "x{T}y";
    QTest::newRow("two stamps on one line") << "<!Skapad av A med B> <!Tid: 1 Datum: 2>" << "{C} {T}";
    // The order of the two stamps on a line does not matter; each one is found on its own.
    QTest::newRow("time stamp first on its line") << "<!Tid: x><!Skapad av y>" << "{T}{C}";
    QTest::newRow("the same stamp line twice") << "<!Skapad av A>\n<p>\n<!Skapad av A>" << "{C}\n<p>\n{C}";
    QTest::newRow("last line without a line break") << "<p>\n<!Tid: 01.02 Datum: 990101>" << "<p>\n{T}";
    QTest::newRow("only a creator stamp") << "<!Skapad av X med Y>" << "{C}";
    // Lower case and nothing after the colon: "<!tid:>" still counts as a whole time stamp.
    QTest::newRow("shortest stamp") << "<!tid:>" << "{T}";
    QTest::newRow("mixed case") << "<!SKAPAD AV x>\n<!tId: y>" << "{C}\n{T}";
    // Only the stamp's own characters are replaced, so the "\r" before each "\n" stays.
    QTest::newRow("carriage returns kept") << "<!Tid: x>\r\n<p>\r\n" << "{T}\r\n<p>\r\n";
    // QString::toLower turns "İ" into two UTF-16 units, so a match index taken from a lower-cased
    // copy would land two places too far; positions must be found in the text as it stands.
    QTest::newRow("letters longer in lower case before it") << "İİ <!Skapad av X>" << "İİ {C}";
    // A stamp must close on its own line; one whose ">" comes on a later line is left as it is.
    QTest::newRow("comment going on over the line") << "<!Skapad av X\nmed Y>\n<p>" << "<!Skapad av X\nmed Y>\n<p>";
    QTest::newRow("bracket only on a later line") << "<!Tid: x\n<p>" << "<!Tid: x\n<p>";
    // "<!--" comments and "<!Tiden:" do not match: the word has to follow "<!" directly and end
    // where the stamp word ends.
    QTest::newRow("ordinary comments") << "<!-- Skapad av X -->\n<!--Tid: 10-->\n<!Tiden: x>"
                                       << "<!-- Skapad av X -->\n<!--Tid: 10-->\n<!Tiden: x>";
    // The stamp ends at its first ">", so "b>" after it is kept.
    QTest::newRow("ends at the first bracket") << "<!Tid: a>b>" << "{T}b>";
}

void TstStamps::rewrite()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    // The edits hold positions in the text they were computed on, so they are applied to that same
    // text.
    QCOMPARE(Stamps::apply(text, Stamps::edits(text, Owner, Now)), expand(expected));
}

void TstStamps::currentStampsNeedNoEdit()
{
    const QString current = expand(QStringLiteral("<!DOCTYPE x>\n{C}\n{T}\n"));
    // Stamps that already match owner and time give an empty edit list, and UpdateCreatedStamp
    // then has nothing to write.
    QVERIFY(Stamps::edits(current, Owner, Now).isEmpty());
    // A minute later only the time stamp is due.
    const QList<Stamps::Edit> later = Stamps::edits(current, Owner, Now.addSecs(60));
    QCOMPARE(later.size(), 1);
    // The creator stamp does not depend on the clock, so the one remaining edit starts where the
    // old time stamp begins.
    QCOMPARE(later.first().pos, int(current.indexOf(QStringLiteral("<!Tid"))));
}

void TstStamps::caretAndSelectionStay_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");

    const QString date = QStringLiteral("2026-12-14");
    QTest::newRow("at the start of the text") << "|<!Tid: x>" << "|{T}";
    QTest::newRow("before the stamp on its line") << "ab|c <!Tid: x>" << "ab|c {T}";
    QTest::newRow("after the stamp on its line") << "<!Tid: x> d|e" << "{T} d|e";
    QTest::newRow("on a later line") << "<!Tid: x>\n<!Skapad av y>\n<p>|</p>" << "{T}\n{C}\n<p>|</p>";
    QTest::newRow("at the end") << "<p>\n<!Tid: x>|" << "<p>\n{T}|";
    // A caret inside a stamp keeps its offset (4, after "<!Ti") as long as the new stamp still
    // reaches that far.
    QTest::newRow("inside the stamp") << "<!Ti|d: x>" << "<!Ti|d: 10.30 Datum: " + date + ">";
    QTest::newRow("inside a longer old stamp, past the new one's end")
        << "<!Skapad av ett mycket långt gammalt namn med Annat program|> <p>" << "{C}| <p>";
    // A selection that covers a stamp stretches or shrinks with it, so it still covers the same
    // text on both sides.
    QTest::newRow("selection over a stamp") << "[a <!Tid: x> b]\nc" << "[a {T} b]\nc";
    QTest::newRow("selection between two stamps") << "<!Tid: x> [mitt] <!Skapad av y>" << "{T} [mitt] {C}";
}

void TstStamps::caretAndSelectionStay()
{
    QFETCH(QString, before);
    QFETCH(QString, after);
    RichEdit *ed = m_form->Text1;
    setMarked(ed, before);
    // Unlike rewrite, this goes through the document's editor, where the caret and selection are
    // part of the result.
    UpdateCreatedStamp(m_form);
    QCOMPARE(marked(ed), expand(after));
}

void TstStamps::rewriteIsOneCommentColouredUndoStep()
{
    RichEdit *ed = m_form->Text1;
    const QString old = QStringLiteral("<p>\n<!Skapad av A med B> x <!Tid: 1 Datum: 2>\n</p>");
    // Setting the colour first makes every inserted character TextColor, so any other colour
    // afterwards comes from the rewrite.
    ed->setSelColor(TextColor);
    ed->setSelText(old);
    ed->setSelStart(2);
    // Called with no form, so it works on the active document, which is m_form.
    UpdateCreatedStamp();
    const QString now = ed->text();
    QCOMPARE(now, expand(QStringLiteral("<p>\n{C} x {T}\n</p>")));
    // colourMask gives one character per text position; these checks read "R" inside each stamp
    // and "." for text in TextColor.
    const QString mask = colourMask(ed, TextColor);
    const qsizetype creator = now.indexOf(QStringLiteral("<!Skapad"));
    const qsizetype creatorEnd = now.indexOf(QLatin1Char('>'), creator);
    const qsizetype time = now.indexOf(QStringLiteral("<!Tid"));
    const qsizetype timeEnd = now.indexOf(QLatin1Char('>'), time);
    // The brackets keep the colour they had; what is between them is a comment.
    QCOMPARE(mask.mid(creator + 1, creatorEnd - creator - 1), QString(creatorEnd - creator - 1, QLatin1Char('R')));
    QCOMPARE(mask.mid(time + 1, timeEnd - time - 1), QString(timeEnd - time - 1, QLatin1Char('R')));
    QCOMPARE(mask.mid(creator, 1), QStringLiteral("."));
    QCOMPARE(mask.mid(timeEnd, 1), QStringLiteral("."));
    // Text around the stamps is not touched.
    QCOMPARE(mask.left(4), QStringLiteral("...."));
    // The " x " between the two stamps keeps TextColor.
    QCOMPARE(mask.mid(creatorEnd + 1, 3), QStringLiteral("..."));
    // One undo gives the old stamps back, both of them.
    ed->undo();
    // Both stamps are rewritten in one undo step, so a single undo brings the whole old text back.
    QCOMPARE(ed->text(), old);
}

void TstStamps::upToDateDocumentIsNotTouched()
{
    RichEdit *ed = m_form->Text1;
    ed->setText(expand(QStringLiteral("{C}\n{T}\n<p>")));
    // The selection lies inside the creator stamp, so it would have moved if the stamp had been
    // rewritten.
    ed->select(3, 4);
    ed->document()->setModified(false);
    const int steps = ed->document()->availableUndoSteps();
    UpdateCreatedStamp(m_form);
    // With nothing due, the document is not written to at all: it is not modified, gets no new
    // undo step, and the selection is unchanged.
    QVERIFY(!ed->document()->isModified());
    QCOMPARE(ed->document()->availableUndoSteps(), steps);
    QCOMPARE(ed->selStart(), 3);
    QCOMPARE(ed->selLength(), 4);
}

// A stamp that grows or shrinks moves the text after it; the caret stays
// in front of the same character.
void TstStamps::caretKeepsItsPlaceInTheText()
{
    RichEdit *ed = m_form->Text1;
    // The short old time stamp grows into the full "Tid: ... Datum: ..." form, so everything after
    // it moves right.
    ed->setText(QStringLiteral("<!Tid: 1 Datum: 2>\nHej <b>hej</b> \n</BODY>"));
    const int before = int(ed->text().indexOf(QStringLiteral("\n</BODY>")));
    ed->setSelStart(before);
    UpdateCreatedStamp(m_form);
    // The caret moves by as much as the stamp grew and stays in front of "\n</BODY>".
    QCOMPARE(ed->selStart(), int(ed->text().indexOf(QStringLiteral("\n</BODY>"))));
    QCOMPARE(ed->selLength(), 0);
}

void TstStamps::withoutDocumentNothingHappens()
{
    m_doc.closeDocuments();
    QVERIFY(!ActiveDocument());
    // Both ways of calling it, with no document open, must return without showing any prompt.
    UpdateCreatedStamp();
    UpdateCreatedStamp(nullptr);
    QVERIFY(m_doc.prompts()->shown.isEmpty());
}

void TstStamps::timeStampIsSwedish_data()
{
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<QString>("stamp");
    // Hours and minutes are zero-padded and joined by a dot, and the date is year-month-day,
    // whatever the locale.
    QTest::newRow("morning") << QDateTime(QDate(2026, 12, 15), QTime(9, 5)) << "<!Tid: 09.05 Datum: 2026-12-15>";
    QTest::newRow("evening") << QDateTime(QDate(2027, 1, 2), QTime(23, 59)) << "<!Tid: 23.59 Datum: 2027-01-02>";
}

// The program runs under the C locale here (see main): its short date would be "12/15/26".
void TstStamps::timeStampIsSwedish()
{
    QFETCH(QDateTime, now);
    QFETCH(QString, stamp);
    // Confirms that the C locale is really in effect, so a stamp built from the locale's short
    // format would fail the next comparison.
    QCOMPARE(QLocale::system().name(), QStringLiteral("C"));
    QCOMPARE(Stamps::timeStamp(now), stamp);
}

int main(int argc, char *argv[])
{
    // Stamps are Swedish whatever the machine's locale: run as under LANG=C.
    qputenv("LC_ALL", "C");
    qputenv("LANG", "C");
    QApplication app(argc, argv);
    TstStamps test;
    // Sets the source directory that QFINDTESTDATA searches, before the tests run.
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_Stamps.moc"
