/*
 * Exercises document search and replace: the position rules of SearchStart and FindOccurrence, the
 * string helpers and ReplaceAllSteps through data tables, then FindNextText, ReplaceAllIn,
 * ReplaceAllInDoc and the frmFind and frmFindRepl dialogs on a real document window. The searching
 * code and the dialogs share state(): SearchText, SearchDirection, SearchMatchCase, NewSearch and
 * LastFoundPos, which init resets before every test. Each message box goes through env.prompts, so
 * a test registers the prompt it awaits with expect before the action that shows it, and cleanup
 * fails if one was never shown. In the tables direction 1 searches forward and 0 backward.
 */
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "core/base/AppState.h"
#include "core/info/StatusWindows.h"
#include "shell/MDIForm1.h"
#include "documents/Documents.h"
#include "documents/FindReplace.h"
#include "documents/Form1.h"
#include "platform/CommandBar.h"
#include "platform/RichEdit.h"
#include "support/MainWindowFixture.h"
#include "support/TestEnv.h"

// One document window in the main window, with the test's text.
struct OpenDocument1 {
    // Declared first, so the hidden, inactive main window exists before the constructor body calls
    // NewDocument; form and editor below are set only in that body.
    MainWindowFixture window{{.show = false, .activate = false, .statusTools = {}}};

    explicit OpenDocument1(const QString &text)
    {
        // NewDocument gives the new document form; findNextSequence checks that it has become
        // ActiveDocument().
        form = NewDocument();
        editor = form->Text1;
        editor->setText(text);
        // An empty selection at 0 puts the caret at the start of the text, so searches begin there
        // unless the test moves it.
        editor->select(0, 0);
    }
    ~OpenDocument1()
    {
        // Closes whichever dialog the test opened, then flushes deferred deletions so it is
        // destroyed before the next test; findDialog shows that after a close and this flush
        // frmFind::existing() is null.
        if (frmFind *d = frmFind::existing())
            d->close();
        if (frmFindRepl *d = frmFindRepl::existing())
            d->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    Form1 *form = nullptr;
    RichEdit *editor = nullptr;
};

// Qt Test runs the private slots in their declared order, with init before and cleanup after each
// test function.
class tst_FindReplace : public QObject {
    Q_OBJECT

    // One installation for the whole run: filling it is the slow part.
    std::unique_ptr<TestEnv> m_env;

private Q_SLOTS:
    void initTestCase() { m_env = std::make_unique<TestEnv>(); }
    void cleanupTestCase() { m_env.reset(); }
    void init()
    {
        // Starts each test from the reset search state; findDialog relies on it when it expects
        // the forward option checked without setting a direction.
        AppState::reset();
        // Leaves in shown only the prompts of this test, which the tests check by size and by
        // their first and last entries.
        m_env->prompts->shown.clear();
    }
    // Fails the test when a prompt registered with expect was never shown, naming the pending ones
    // joined by commas.
    void cleanup() { QVERIFY2(m_env->prompts->allUsed(), qPrintable(m_env->prompts->pending().join(QLatin1Char(',')))); }
    // The search step as a table: caret, the last search's position and
    // whether the text changed decide where it starts; direction and case
    // decide what it finds.
    void searchStep_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("what");
        QTest::addColumn<int>("caret");
        QTest::addColumn<int>("lastFound");
        QTest::addColumn<bool>("newSearch");
        QTest::addColumn<int>("direction");
        QTest::addColumn<bool>("matchCase");
        QTest::addColumn<int>("expected");

        // Occurrences of "abc" ignoring case stand at 0, 4 (the capital "Abc") and 8; the text is
        // 11 characters long.
        const QString t = QStringLiteral("abc Abc abc");
        // A new search starts at the caret itself, so the hit at 4 is found again.
        QTest::newRow("forward, new search finds at the caret") << t << "abc" << 4 << 4 << true << 1 << false << 4;
        // A repeat with the caret still on the last hit starts one past it: 4 gives 5, and the
        // next hit is 8.
        QTest::newRow("forward, repeat skips the hit at the caret") << t << "abc" << 4 << 4 << false << 1 << false << 8;
        // The caret 4 differs from the last hit 0, so the search starts at the caret itself, as a
        // new one would.
        QTest::newRow("forward, caret moved: no skip") << t << "abc" << 4 << 0 << false << 1 << false << 4;
        // From 1 with case on, "Abc" at 4 does not match and 8 is the first hit.
        QTest::newRow("forward, match case") << t << "abc" << 1 << 1 << true << 1 << true << 8;
        QTest::newRow("forward, case off") << t << "ABC" << 1 << 1 << true << 1 << false << 4;
        // A repeat from the hit at 8 starts at 9; nothing follows, and the search does not go back
        // to 0.
        QTest::newRow("forward, past the last: no wrap") << t << "abc" << 8 << 8 << false << 1 << false << -1;
        QTest::newRow("forward, caret at the end") << t << "abc" << 11 << 0 << true << 1 << false << -1;
        // 1 - 1 is direction 0, backward. Backward, the last position tried is two before the
        // caret: 11 gives 9, so the hit at 8 is found.
        QTest::newRow("backward, from the end") << t << "abc" << 11 << 0 << true << 1 - 1 << false << 8;
        QTest::newRow("backward, repeat from a hit") << t << "abc" << 8 << 8 << false << 0 << false << 4;
        QTest::newRow("backward, match case") << t << "abc" << 8 << 8 << false << 0 << true << 0;
        // Caret 9 gives 7 as the last position tried, so the hit at 8 is skipped and 4 is found.
        QTest::newRow("backward, one before the caret is not tried") << t << "abc" << 9 << 0 << true << 0 << false << 4;
        // Caret 12 lies past the end; 12 - 2 gives 10, where the "c" stands, so that position is
        // tried.
        QTest::newRow("backward, two before the caret is") << t << "c" << 12 << 0 << true << 0 << false << 10;
        // Caret 0 or 1 gives a last position below 0, so even the hit at 0 is never found.
        QTest::newRow("backward, caret at the start") << t << "abc" << 0 << 0 << true << 0 << false << -1;
        QTest::newRow("backward, caret at 1") << t << "abc" << 1 << 0 << true << 0 << false << -1;
        // ÅÄÖ stands at 7 and åäö at 15; with case off the upper-case national letters match, with
        // case on only 15 does.
        QTest::newRow("national letters, case off") << "Ärlig, ÅÄÖ och åäö" << "åäö" << 0 << 0 << true << 1 << false << 7;
        QTest::newRow("national letters, match case") << "Ärlig, ÅÄÖ och åäö" << "åäö" << 0 << 0 << true << 1 << true << 15;
        // Upper-casing "ß" gives "SS": comparing upper-cased copies would shift every later position.
        QTest::newRow("ß keeps positions") << "ßa xa" << "XA" << 0 << 0 << true << 1 << false << 3;
        // From 1 the first "Straße" is passed and "STRASSE" at 8 is no match, so 17 is the next
        // hit.
        QTest::newRow("ß is no SS") << "Straße, STRASSE, straße" << "straße" << 1 << 1 << true << 1 << false << 17;
        // An empty search text finds nothing rather than matching at the start position.
        QTest::newRow("empty search text") << t << "" << 0 << 0 << true << 1 << false << -1;
        QTest::newRow("longer than the text, backward") << "ab" << "abc" << 2 << 0 << true << 0 << false << -1;
    }
    void searchStep()
    {
        QFETCH(QString, text);
        QFETCH(QString, what);
        QFETCH(int, caret);
        QFETCH(int, lastFound);
        QFETCH(bool, newSearch);
        QFETCH(int, direction);
        QFETCH(bool, matchCase);
        QFETCH(int, expected);
        // SearchStart turns caret, last hit and NewSearch into a start position; FindOccurrence
        // then looks from it in the given direction and case mode, giving -1 when nothing is
        // found.
        const int start = SearchStart(caret, lastFound, newSearch);
        const int found = FindOccurrence(text, what, start, direction, matchCase);
        QCOMPARE(found, expected);
        // Checks, apart from the table, that a hit really holds the search text at that position,
        // so a wrong expected value cannot pass on its own.
        if (found >= 0)
            QCOMPARE(text.mid(found, what.size()).compare(what, Qt::CaseInsensitive), 0);
    }

    // Find next on a document: the occurrences in order, then the end message,
    // which repeats (no wrap-around) and leaves the selection alone.
    void findNextSequence_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("what");
        QTest::addColumn<int>("direction");
        QTest::addColumn<int>("matchCase");
        QTest::addColumn<int>("caret");
        QTest::addColumn<QList<int>>("hits");
        // "ord" ignoring case stands at 4, 9 ("ORD") and 17 ("Ord"); the text is 21 characters
        // long, so caret 21 is its end.
        const QString t = QStringLiteral("Ett ord, ORD och Ord.");
        QTest::newRow("forward, case off") << t << "ord" << 1 << 0 << 0 << QList<int>{4, 9, 17};
        QTest::newRow("forward, match case") << t << "ord" << 1 << 1 << 0 << QList<int>{4};
        QTest::newRow("backward, case off") << t << "ord" << 0 << 0 << 21 << QList<int>{17, 9, 4};
        QTest::newRow("backward, match case") << t << "Ord" << 0 << 1 << 21 << QList<int>{17};
        // "åker" matches at 4 and "ÅKER" at 9, while "Åke" at 0 is too short.
        QTest::newRow("national letters") << "Åke åker ÅKER" << "åker" << 1 << 0 << 0 << QList<int>{4, 9};
        // Only "STRASSE" at 8 matches: "ß" is not treated as "SS".
        QTest::newRow("ß") << "Straße, STRASSE, straße" << "STRASSE" << 1 << 0 << 0 << QList<int>{8};
        // Backward from 0 nothing can be found, so the first call already gives the end message.
        QTest::newRow("backward from the start") << t << "ord" << 0 << 0 << 0 << QList<int>{};
        QTest::newRow("not in the text") << t << "xyz" << 1 << 0 << 0 << QList<int>{};
    }
    void findNextSequence()
    {
        QFETCH(QString, text);
        QFETCH(QString, what);
        QFETCH(int, direction);
        QFETCH(int, matchCase);
        QFETCH(int, caret);
        QFETCH(QList<int>, hits);
        TestEnv &env = *m_env;
        OpenDocument1 doc(text);
        QCOMPARE(ActiveDocument(), doc.form);
        // Sets the shared search state the dialogs would otherwise fill, with NewSearch on so the
        // first hit may lie at the caret.
        state().SearchText = what;
        state().SearchDirection = direction;
        state().SearchMatchCase = matchCase;
        state().NewSearch = true;
        doc.editor->select(caret, 0);
        // Each call selects the next hit over the length of the search text, stores its position
        // in LastFoundPos and clears NewSearch, so the following call skips it.
        for (int hit : hits) {
            FindNextText();
            QCOMPARE(doc.editor->selStart(), hit);
            QCOMPARE(doc.editor->selLength(), what.size());
            QCOMPARE(state().LastFoundPos, hit);
            QVERIFY(!state().NewSearch);
        }
        QVERIFY(env.prompts->shown.isEmpty());
        const int selStart = doc.editor->selStart(), selLength = doc.editor->selLength();
        // Two more calls after the last hit each show the end message once and keep the selection,
        // so the search neither wraps nor clears it; each expect is registered before its call.
        for (int round = 0; round < 2; ++round) {
            env.prompts->expect(QStringLiteral("Kan inte hitta fler förekomster av \"") + what + QStringLiteral("\""),
                                Answer::OK, QStringLiteral("Sökning klar"));
            FindNextText();
            QVERIFY(env.prompts->allUsed());
            QCOMPARE(doc.editor->selStart(), selStart);
            QCOMPARE(doc.editor->selLength(), selLength);
        }
        // The end message names the search text in quotes and carries the information icon.
        QCOMPARE(env.prompts->shown.last().text,
                 QStringLiteral("Kan inte hitta fler förekomster av \"") + what + QStringLiteral("\""));
        QCOMPARE(env.prompts->shown.last().icon, MsgIcon::Information);
    }

    // Only with NewSearch set does the caret on the last hit stay a candidate: unset, caret 0
    // equals LastFoundPos 0, the search would start at 1 and "ab " would be found at 3 instead.
    void changedSearchTextFindsAtTheCaret()
    {
        OpenDocument1 doc(QStringLiteral("ab ab abc"));
        state().SearchText = QStringLiteral("ab");
        FindNextText();
        QCOMPARE(doc.editor->selStart(), 0);
        // The caret stands on the hit; a new text is looked for from the caret itself.
        state().SearchText = QStringLiteral("ab ");
        state().NewSearch = true;
        FindNextText();
        QCOMPARE(doc.editor->selStart(), 0);
        QCOMPARE(doc.editor->selLength(), 3);
    }

    void replaceAllSteps_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("what");
        QTest::addColumn<QString>("with");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("direction");
        QTest::addColumn<bool>("matchCase");
        QTest::addColumn<QString>("result");
        QTest::addColumn<QList<int>>("steps");
        // Forward, "&" at 2 becomes "&amp;", the second "&" moves from 6 to 10, and the search
        // goes on past the inserted text instead of finding its own "&".
        QTest::newRow("forward, replacement holds the text")
            << "a & b & c" << "&" << "&amp;" << 0 << 1 << true << "a &amp; b &amp; c" << QList<int>{2, 10};
        // Backward from 11, past the 9-character text, the later "&" at 6 goes first, so the one
        // at 2 keeps its position.
        QTest::newRow("backward, replacement holds the text")
            << "a & b & c" << "&" << "&amp;" << 11 << 0 << true << "a &amp; b &amp; c" << QList<int>{6, 2};
        // The hit at 0 is replaced, and the "&" at 2 moves by 4 to 6.
        QTest::newRow("occurrence at 0 and at the end")
            << "&x&" << "&" << "&amp;" << 0 << 1 << true << "&amp;x&amp;" << QList<int>{0, 6};
        QTest::newRow("backward reaches position 0")
            << "&x&" << "&" << "&amp;" << 5 << 0 << true << "&amp;x&amp;" << QList<int>{2, 0};
        // Starting at 3 leaves the "ab" at 0; after the first replacement at 3 the next "ab" has
        // moved from 6 to 5.
        QTest::newRow("from the middle") << "ab ab ab" << "ab" << "X" << 3 << 1 << true << "ab X X" << QList<int>{3, 5};
        QTest::newRow("case off, national letters")
            << "Åsa åsa ÅSA" << "åsa" << "X" << 0 << 1 << false << "X X X" << QList<int>{0, 2, 4};
        QTest::newRow("match case") << "Åsa åsa ÅSA" << "åsa" << "X" << 0 << 1 << true << "Åsa X ÅSA" << QList<int>{4};
        // "xxxx" gives "yxx" after the hit at 0, and the next "xx" then stands at 1.
        QTest::newRow("shorter replacement") << "xxxx" << "xx" << "y" << 0 << 1 << true << "yy" << QList<int>{0, 1};
        // Backward, each step looks at the text as it now stands, the new text included.
        QTest::newRow("backward into the replacement") << "aab" << "ab" << "b" << 3 << 0 << true << "b" << QList<int>{1, 0};
        QTest::newRow("nothing found") << "abc" << "x" << "y" << 0 << 1 << true << "abc" << QList<int>{};
        QTest::newRow("empty search text") << "abc" << "" << "y" << 0 << 1 << true << "abc" << QList<int>{};
        // Backward from 1 the last position tried is -1, so the "a" at 0 is out of reach, as in
        // searchStep.
        QTest::newRow("backward at the start") << "abc" << "a" << "y" << 1 << 0 << true << "abc" << QList<int>{};
    }
    void replaceAllSteps()
    {
        QFETCH(QString, text);
        QFETCH(QString, what);
        QFETCH(QString, with);
        QFETCH(int, start);
        QFETCH(int, direction);
        QFETCH(bool, matchCase);
        QFETCH(QString, result);
        QFETCH(QList<int>, steps);
        // ReplaceAllSteps edits text in place and returns the position of each replacement in the
        // order made.
        QCOMPARE(ReplaceAllSteps(text, what, with, start, direction, matchCase), steps);
        QCOMPARE(text, result);
    }

    void replaceAllOnALongText()
    {
        QString text;
        // 200000 pieces of "a&b " give an 800000-character text holding 200000 "&".
        for (int i = 0; i < 200000; ++i)
            text += QStringLiteral("a&b ");
        QString back = text;
        QCOMPARE(ReplaceAllSteps(text, QStringLiteral("&"), QStringLiteral("&amp;"), 0, 1, true).size(), 200000);
        // The backward run starts one past the end; both runs must replace every "&" and agree on
        // the result.
        QCOMPARE(ReplaceAllSteps(back, QStringLiteral("&"), QStringLiteral("&amp;"), back.size() + 1, 0, true).size(),
                 200000);
        QCOMPARE(back, text);
        QVERIFY(text.startsWith(QStringLiteral("a&amp;b a&amp;b ")));
    }

    void replaceDialogReplacesAll_data()
    {
        QTest::addColumn<int>("direction");
        QTest::addColumn<int>("caret");
        // Every occurrence in the document, wherever the caret stands and
        // whichever way the search goes.
        QTest::newRow("forward from the start") << 1 << 0;
        // The text is 22 characters long, so caret 22 is its end; caret 9 stands just after the
        // "&&" at 7 and 8.
        QTest::newRow("forward from the end") << 1 << 22;
        QTest::newRow("forward from the middle") << 1 << 9;
        QTest::newRow("backward from the end") << 0 << 22;
        QTest::newRow("backward from the start") << 0 << 0;
        QTest::newRow("backward from the middle") << 0 << 9;
    }
    void replaceDialogReplacesAll()
    {
        QFETCH(int, direction);
        QFETCH(int, caret);
        TestEnv &env = *m_env;
        OpenDocument1 doc(QStringLiteral("&Å & b && c och & slut"));
        state().SearchDirection = direction;
        doc.editor->select(caret, 0);
        frmFindRepl *d = frmFindRepl::instance();
        // Command1, which replaces one occurrence, and Command2, which replaces all, start
        // disabled while the search box is empty.
        QVERIFY(!d->Command1->isEnabled());
        QVERIFY(!d->Command2->isEnabled());
        // The direction options are indexed by SearchDirection, so the option for the row's
        // direction is checked on opening.
        QVERIFY(d->optDirection[direction]->isChecked());
        d->Text1->setText(QStringLiteral("&"));
        QVERIFY(!d->Command2->isEnabled());   // no replacement yet
        d->Text2->setText(QStringLiteral("&amp;"));
        QVERIFY(d->Command1->isEnabled());
        QVERIFY(d->Command2->isEnabled());
        // Replacing all shows the end message once, so it is registered before the click.
        env.prompts->expect(QStringLiteral("Kan inte hitta fler förekomster av \"&\" att ersätta..."), Answer::OK,
                            QStringLiteral("Klart"));
        d->Command2->click();
        QVERIFY(env.prompts->allUsed());
        QCOMPARE(env.prompts->shown.size(), 1);
        const QString replaced = QStringLiteral("&amp;Å &amp; b &amp;&amp; c och &amp; slut");
        QCOMPARE(doc.editor->text(), replaced);
        // The dialog's search text is copied into the shared state, and NewSearch is cleared as
        // after a find.
        QCOMPARE(state().SearchText, QStringLiteral("&"));
        QVERIFY(!state().NewSearch);
        // The caret after the last replacement made, the editor drawn with
        // its caret again, the busy pointer gone, no status window left; one
        // undo takes it all back.
        QCOMPARE(doc.editor->selStart(), int(replaced.lastIndexOf(QStringLiteral("&amp;"))) + 5);
        QVERIFY(doc.editor->updatesEnabled());
        QVERIFY(!doc.editor->hideSelection());
        QVERIFY(!QApplication::overrideCursor());
        QVERIFY(!StatBox::existing() || !StatBox::existing()->isVisible());
        doc.editor->undo();
        QCOMPARE(doc.editor->text(), QStringLiteral("&Å & b && c och & slut"));
    }

    // After a find the found occurrence is replaced with the others; case
    // counts as the box says; with none, only the message.
    void replaceAllAfterAFind()
    {
        TestEnv &env = *m_env;
        // "x" stands at 0, 3 ("X") and 6; the text is 8 characters long.
        OpenDocument1 doc(QStringLiteral("x1 X2 x3"));
        frmFindRepl *d = frmFindRepl::instance();
        d->Text1->setText(QStringLiteral("x"));
        d->Text2->setText(QStringLiteral("y"));
        d->optDirection[0]->setChecked(true);
        doc.editor->setSelStart(8);
        // Backward from the end the last position tried is 6, so the find selects the "x" at 6.
        d->cmdFind->click();
        QCOMPARE(doc.editor->selStart(), 6);
        env.prompts->expect(QStringLiteral("att ersätta..."), Answer::OK);
        // With case off, replacing all also takes the selected hit at 6 and the "X" at 3.
        d->Command2->click();
        QCOMPARE(doc.editor->text(), QStringLiteral("y1 y2 y3"));

        // Undo restores "x1 X2 x3" before the same replacement runs with case on, from the end
        // again.
        doc.editor->undo();
        d->chkCase->setChecked(true);
        doc.editor->setSelStart(8);
        env.prompts->expect(QStringLiteral("att ersätta..."), Answer::OK);
        d->Command2->click();
        QCOMPARE(doc.editor->text(), QStringLiteral("y1 X2 y3"));

        // A search text absent from the document gives only the end message and changes nothing.
        d->Text1->setText(QStringLiteral("z"));
        env.prompts->expect(QStringLiteral("Kan inte hitta fler förekomster av \"z\" att ersätta..."), Answer::OK,
                            QStringLiteral("Klart"));
        d->Command2->click();
        QCOMPARE(doc.editor->text(), QStringLiteral("y1 X2 y3"));
        QVERIFY(env.prompts->allUsed());
    }

    void replaceOneByOne()
    {
        TestEnv &env = *m_env;
        OpenDocument1 doc(QStringLiteral("ett, ett, ett"));
        frmFindRepl *d = frmFindRepl::instance();
        d->Text1->setText(QStringLiteral("ett"));
        d->Text2->setText(QStringLiteral("två"));
        // Nothing selected yet: nothing is replaced, the first occurrence is selected.
        d->Command1->click();
        QCOMPARE(doc.editor->text(), QStringLiteral("ett, ett, ett"));
        QCOMPARE(doc.editor->selStart(), 0);
        // The second click replaces the selected hit and selects the next one, at 5 in "två, ett,
        // ett".
        d->Command1->click();
        QCOMPARE(doc.editor->text(), QStringLiteral("två, ett, ett"));
        QCOMPARE(doc.editor->selStart(), 5);
        QCOMPARE(doc.editor->selText(), QStringLiteral("ett"));
        // The third replaces at 5 and selects the last hit, at 10.
        d->Command1->click();
        env.prompts->expect(QStringLiteral("Kan inte hitta fler förekomster av \"ett\" att ersätta..."), Answer::OK,
                            QStringLiteral("Klart"));
        // The fourth replaces at 10, finds nothing more and shows the end message, the only one of
        // the test.
        d->Command1->click();
        QCOMPARE(doc.editor->text(), QStringLiteral("två, två, två"));
        QCOMPARE(env.prompts->shown.size(), 1);
        QCOMPARE(env.prompts->shown.first().title, QStringLiteral("Klart"));
    }

    // Without a search text nothing changes and nothing loops.
    void emptySearchTextChangesNothing()
    {
        TestEnv &env = *m_env;
        OpenDocument1 doc(QStringLiteral("abc"));
        doc.editor->select(1, 1);
        frmFindRepl *d = frmFindRepl::instance();
        d->Text1->clear();
        d->Text2->setText(QStringLiteral("X"));
        QVERIFY(!d->Command1->isEnabled());
        QVERIFY(!d->Command2->isEnabled());
        // Calls the click handlers directly, since clicking a disabled button does nothing.
        d->Command1_Click();
        d->Command2_Click();
        // With the shared search text empty too, each entry point is tried once and must return
        // without a change or a message.
        state().SearchText.clear();
        ReplaceText(1);
        ReplaceText(0);
        FindNextText();
        ReplaceAllInDoc(QString(), QStringLiteral("X"));
        QCOMPARE(doc.editor->text(), QStringLiteral("abc"));
        QVERIFY(env.prompts->shown.isEmpty());
    }

    void replaceDialogTakesTheSelection()
    {
        OpenDocument1 doc(QStringLiteral("välj detta ord"));
        // Selects "detta", characters 5 to 9.
        doc.editor->select(5, 5);
        state().SearchMatchCase = 1;
        state().SearchDirection = 0;
        // NewSearch starts false so that opening the dialog can be seen to set it.
        state().NewSearch = false;
        frmFindRepl *d = frmFindRepl::instance();
        QCOMPARE(d->Text1->text(), QStringLiteral("detta"));
        QVERIFY(d->cmdFind->isEnabled());
        QVERIFY(state().NewSearch);
        QVERIFY(d->chkCase->isChecked());
        QVERIFY(d->optDirection[0]->isChecked());
        // Typing does not reach the shared search text; closing does.
        QVERIFY(state().SearchText.isEmpty());
        // The direction option writes the shared state at once, unlike the search text.
        d->optDirection[1]->setChecked(true);
        QCOMPARE(state().SearchDirection, 1);
        d->chkCase->setChecked(false);
        // Cancelling stores the box's text and the unchecked case box, so SearchMatchCase becomes
        // 0.
        d->cmdcancel->click();
        QCOMPARE(state().SearchText, QStringLiteral("detta"));
        QCOMPARE(state().SearchMatchCase, 0);
    }

    void findDialog()
    {
        // "här" stands at 4 and 12.
        OpenDocument1 doc(QStringLiteral("Sök här och här"));
        state().SearchText = QStringLiteral("här");
        state().SearchMatchCase = 1;
        // With no selection the box takes the shared search text, and the forward option is
        // checked, as SearchDirection was not set here.
        ShowFindDialog();
        frmFind *d = frmFind::existing();
        QVERIFY(d && d->isVisible());
        QCOMPARE(d->windowTitle(), QStringLiteral("Sökning i dokument"));
        QCOMPARE(d->Text1->toPlainText(), QStringLiteral("här"));
        QVERIFY(d->cmdFind->isEnabled());
        QVERIFY(d->chkCase->isChecked());
        QVERIFY(d->optDirection[1]->isChecked());
        // The first find starts at caret 0 and selects 4; the second, starting one past that hit,
        // selects 12.
        d->cmdFind->click();
        QCOMPARE(doc.editor->selStart(), 4);
        d->cmdFind->click();
        QCOMPARE(doc.editor->selStart(), 12);
        // A selection fills the box instead.
        doc.editor->select(0, 3);
        // Calling it again while the dialog is open refills the box from the selection.
        ShowFindDialog();
        QCOMPARE(d->Text1->toPlainText(), QStringLiteral("Sök"));
        d->Text1->clear();
        QVERIFY(!d->cmdFind->isEnabled());
        d->Text1->setPlainText(QStringLiteral("och"));
        d->cmdcancel->click();
        QCOMPARE(state().SearchText, QStringLiteral("och"));
        // Cancel leaves the dialog for deferred deletion; flushing it makes existing() return
        // null.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!frmFind::existing());
    }

    void replaceAllInDoc()
    {
        TestEnv &env = *m_env;
        // Each call replaces every occurrence with case counting and shows no message, unlike the
        // dialog's replace-all.
        OpenDocument1 doc(QStringLiteral("&a && ÅÄ &"));
        ReplaceAllInDoc(QStringLiteral("&"), QStringLiteral("&amp;"));
        QCOMPARE(doc.editor->text(), QStringLiteral("&amp;a &amp;&amp; ÅÄ &amp;"));
        ReplaceAllInDoc(QStringLiteral("Å"), QStringLiteral("&Aring;"));
        ReplaceAllInDoc(QStringLiteral("ä"), QStringLiteral("&auml;"));   // case counts: nothing
        QCOMPARE(doc.editor->text(), QStringLiteral("&amp;a &amp;&amp; &Aring;Ä &amp;"));
        QVERIFY(env.prompts->shown.isEmpty());
        // One undo step takes the whole replacement back.
        doc.editor->undo();
        // The text after the "&" replacement comes back, so the "ä" call, which found nothing,
        // left no undo step of its own.
        QCOMPARE(doc.editor->text(), QStringLiteral("&amp;a &amp;&amp; ÅÄ &amp;"));
    }

    // Undo and redo of a replace-all leave the caret where the user was, not
    // at the start of the text, so what is typed next lands there.
    void undoOfReplaceAllKeepsTheCaret_data()
    {
        QTest::addColumn<int>("direction");
        QTest::newRow("forward") << 1;
        QTest::newRow("backward") << 0;
    }
    void undoOfReplaceAllKeepsTheCaret()
    {
        QFETCH(int, direction);
        QString text;
        for (int i = 0; i < 200; ++i)
            text += QStringLiteral("rad %1 med ord och ord\n").arg(i);
        OpenDocument1 doc(text);
        const int caret = int(text.indexOf(QStringLiteral("rad 100 ")));
        doc.editor->setSelStart(caret);
        state().SearchText = QStringLiteral("ord");
        state().SearchDirection = direction;
        state().NewSearch = true;
        // ReplaceAllIn takes the search text, direction and NewSearch from the shared state and
        // returns how many replacements it made.
        QVERIFY(ReplaceAllIn(doc.editor, QStringLiteral("ORD")) > 0);
        doc.editor->undo();
        QCOMPARE(doc.editor->text(), text);
        QCOMPARE(doc.editor->textCursor().position(), caret);
        doc.editor->redo();
        QVERIFY(doc.editor->text() != text);
        // After redo the caret only has to be off the start of the text.
        QVERIFY(doc.editor->textCursor().position() > 0);
    }

    void replaceInString_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("what");
        QTest::addColumn<QString>("with");
        QTest::addColumn<QString>("result");
        // ReplaceInString replaces every occurrence with case counting and goes on after each
        // replacement, so the new "&amp;" is not replaced again.
        QTest::newRow("entity holding the text") << "a & b && c" << "&" << "&amp;" << "a &amp; b &amp;&amp; c";
        QTest::newRow("at position 0") << "åå" << "å" << "&aring;" << "&aring;&aring;";
        QTest::newRow("case counts") << "Å å" << "å" << "&aring;" << "Å &aring;";
        QTest::newRow("empty search text") << "abc" << "" << "x" << "abc";
        // An empty replacement removes the search text.
        QTest::newRow("removal") << "a<br>b" << "<br>" << "" << "ab";
    }
    void replaceInString()
    {
        QFETCH(QString, text);
        QFETCH(QString, what);
        QFETCH(QString, with);
        QFETCH(QString, result);
        QCOMPARE(ReplaceInString(text, what, with), result);
        QCOMPARE(text, result);
    }

    void replaceCharInName_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("ch");
        QTest::addColumn<QString>("with");
        QTest::addColumn<QString>("result");
        // ReplaceCharInName swaps one character for one, so the text keeps its length.
        QTest::newRow("every occurrence") << "a:b:c" << ":" << "_" << "a_b_c";
        QTest::newRow("none") << "abc" << "?" << "_" << "abc";
        QTest::newRow("same character does not loop") << "a_b" << "_" << "_" << "a_b";
        // With an empty replacement the character stays and the length holds.
        QTest::newRow("empty replacement leaves it") << "a:b" << ":" << "" << "a:b";
    }
    void replaceCharInName()
    {
        QFETCH(QString, text);
        QFETCH(QString, ch);
        QFETCH(QString, with);
        QFETCH(QString, result);
        const qsizetype before = text.size();
        QCOMPARE(ReplaceCharInName(text, ch, with), result);
        QCOMPARE(text, result);
        // Every row replaces one character with one or with nothing at all, so the length never
        // changes.
        QCOMPARE(text.size(), before);
    }

    void fixLineBreaksInText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("result");
        // Every lone LF becomes CR LF, empty lines included.
        QTest::newRow("LF lines, empty ones too") << "a\nb\n\nc\n" << "a\r\nb\r\n\r\nc\r\n";
        QTest::newRow("CR LF kept") << "a\r\nb\r\n" << "a\r\nb\r\n";
        // A CR followed by a tab becomes CR LF, the tab dropped.
        QTest::newRow("CR TAB") << "a\r\tb" << "a\r\nb";
        QTest::newRow("LF first") << "\nx" << "\r\nx";
        // Each rule applies on its own: "\r\n" kept, the lone "\n" widened, "\r\t" turned into
        // "\r\n".
        QTest::newRow("mixed") << "a\r\n\nb\r\tc" << "a\r\n\r\nb\r\nc";
    }
    void fixLineBreaksInText()
    {
        QFETCH(QString, text);
        QFETCH(QString, result);
        QCOMPARE(FixLineBreaksInText(text), result);
    }
};

// QTEST_MAIN creates a QApplication here, which the widget tests need.
QTEST_MAIN(tst_FindReplace)
#include "tst_FindReplace.moc"
