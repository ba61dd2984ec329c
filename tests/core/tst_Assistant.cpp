/*
 * Checks the tip assistant at two levels. The first level is the pure geometry and timing helpers
 * of AssistGeometry, fed fixed rectangles and traced to exact integers. The second is the
 * frmAssist window, driven through ShowAssistTip, its timer tick and mouse clicks. The window
 * tests run effects to the end with settle, so each later check sees a finished effect. One
 * assistant is shared through frmAssist::existing and removed in cleanup after every test, so no
 * phase, timer or played intro carries over. Each window test builds its own TestEnv, whose sound
 * and prompt objects record what the code played or showed.
 */
#include <QApplication>
#include <QFile>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTest>

#include "support/TestEnv.h"
#include "core/help/AssistGeometry.h"
#include "core/help/Assistant.h"
#include "core/base/AppState.h"
#include "core/base/Preferences.h"
#include "core/help/HelpViewer.h"
#include "shell/MDIForm1.h"
#include "documents/Documents.h"
#include "documents/Form1.h"
#include "platform/RichEdit.h"
#include "platform/AppPaths.h"

using namespace AssistGeometry;

// Registers WinRect with the meta-type system so data columns of that type can be declared and
// read back with QFETCH.
Q_DECLARE_METATYPE(AssistGeometry::WinRect)

namespace {
// Runs the assistant's pending effects and waits to their end.
void settle(frmAssist *a)
{
    // All the work happens in the call to advance; the cap of 100 rounds ends the loop even if
    // advance never reports that nothing is left.
    for (int i = 0; i < 100 && a->advance(); ++i) {
    }
}
} // namespace

class tst_Assistant : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void cleanup();

    void nearestRoundsHalvesToEven_data();
    void nearestRoundsHalvesToEven();
    void anchorPoints_data();
    void anchorPoints();
    void trayColumn();
    void growthRects_data();
    void growthRects();
    void growthSequenceLength_data();
    void growthSequenceLength();
    void sampledStepsEndOnTheLastStep();
    void zoomEndsOnItsTarget();
    void blinkSequence_data();
    void blinkSequence();

    void tipOpensWithoutWaitingAndPlaysTheSound();
    void tipIsSilentWithoutTheSoundFile();
    void keystrokesAreHandledWhileTheFigureMoves();
    void blinkPlaysTheOpeningFramesOnce();
    void nextTipReplacesTheShownOne();
    void clickOnFigureClosesAndOpensHelp();
    void clickElsewhereClosesTheTip();
    void closingAHiddenWindowDoesNothing();
    void unknownAnchorsZoomFromTheCorner();
    void growthKindWithoutRectanglesStillShowsTheWindow();
};

// Runs after every test function and every data row. It removes the assistant singleton and any
// open help viewer, then delivers pending DeferredDelete events at once, so objects queued for
// deletion are gone before the next test starts.
void tst_Assistant::cleanup()
{
    frmAssist::destroyInstance();
    if (HelpViewer *v = HelpViewer::existing())
        v->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Exact halves go to the even neighbour for both signs, as 2.5 to 2 and -1.5 to -2, while a value
// past the half, as 2.6, rounds up as usual.
void tst_Assistant::nearestRoundsHalvesToEven_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("expected");
    QTest::newRow("0.5") << 0.5 << 0;
    QTest::newRow("1.5") << 1.5 << 2;
    QTest::newRow("2.5") << 2.5 << 2;
    QTest::newRow("2.6") << 2.6 << 3;
    QTest::newRow("-0.5") << -0.5 << 0;
    QTest::newRow("-1.5") << -1.5 << -2;
    QTest::newRow("512.5") << 512.5 << 512;
}

void tst_Assistant::nearestRoundsHalvesToEven()
{
    QFETCH(double, value);
    QFETCH(int, expected);
    QCOMPARE(nearest(value), expected);
}

// Anchors 0 to 8 read the desktop as a three by three grid, left to right and top to bottom. Right
// and bottom mean the last pixel, so width 1600 gives x 1599 and height 769 gives y 768. Anchor 9
// lands on the centre like 4, and 14 and -1 fall back to the top-left corner.
void tst_Assistant::anchorPoints_data()
{
    QTest::addColumn<int>("anchor");
    QTest::addColumn<WinRect>("desktop");
    QTest::addColumn<QPoint>("expected");
    const WinRect even{0, 0, 1600, 1000};
    const WinRect odd{0, 0, 1025, 769};   // halves: 512.5 and 384.5 go to the even neighbour
    QTest::newRow("0 top-left") << 0 << even << QPoint(0, 0);
    QTest::newRow("1 top centre") << 1 << even << QPoint(800, 0);
    QTest::newRow("1 odd width") << 1 << odd << QPoint(512, 0);
    QTest::newRow("2 top-right") << 2 << even << QPoint(1599, 0);
    QTest::newRow("3 left middle") << 3 << odd << QPoint(0, 384);
    QTest::newRow("4 centre") << 4 << even << QPoint(800, 500);
    QTest::newRow("5 right middle") << 5 << even << QPoint(1599, 500);
    QTest::newRow("6 bottom-left") << 6 << even << QPoint(0, 999);
    QTest::newRow("7 bottom centre") << 7 << odd << QPoint(512, 768);
    QTest::newRow("8 bottom-right") << 8 << even << QPoint(1599, 999);
    QTest::newRow("9 as 4") << 9 << odd << QPoint(512, 384);
    QTest::newRow("12 pointer") << 12 << even << QPoint(123, 456);
    QTest::newRow("13 active window") << 13 << even << QPoint(40, 30);
    QTest::newRow("14 as 0") << 14 << even << QPoint(0, 0);
    QTest::newRow("-1 as 0") << -1 << even << QPoint(0, 0);
}

void tst_Assistant::anchorPoints()
{
    QFETCH(int, anchor);
    QFETCH(WinRect, desktop);
    QFETCH(QPoint, expected);
    // The third argument is the point used for anchor 12 and the fourth the one used for anchor
    // 13, as the rows expecting 123,456 and 40,30 show.
    const auto p = AnchorPoint(anchor, desktop, QPoint(123, 456), QPoint(40, 30));
    QVERIFY(p.has_value());
    QCOMPARE(*p, expected);
    // AnchorRect widens the point to a one pixel rectangle whose right and bottom lie one past the
    // point.
    QCOMPARE(AnchorRect(*p), (WinRect{expected.x(), expected.y(), expected.x() + 1, expected.y() + 1}));
}

void tst_Assistant::trayColumn()
{
    // Anchors 10 and 11 yield no point on the desktop at all.
    QVERIFY(!AnchorPoint(10, WinRect{0, 0, 800, 600}, {}, {}).has_value());
    QVERIFY(!AnchorPoint(11, WinRect{0, 0, 800, 600}, {}, {}).has_value());
    // Without a tray rectangle the column is the degenerate {0, 0, 1, 0}. With one, it is a one
    // pixel wide column at the tray's horizontal middle spanning its full height, so 1400 to 1600
    // gives x 1500, that is 1600 - 200 / 2.
    QCOMPARE(TrayColumn(std::nullopt), (WinRect{0, 0, 1, 0}));
    QCOMPARE(TrayColumn(WinRect{1400, 960, 1600, 1000}), (WinRect{1500, 960, 1501, 1000}));
    // 1600 - 99.5 = 1500.5: the half goes to the even neighbour.
    QCOMPARE(TrayColumn(WinRect{1401, 960, 1600, 1000}), (WinRect{1500, 960, 1501, 1000}));
}

void tst_Assistant::growthRects_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("i");
    QTest::addColumn<int>("steps");
    QTest::addColumn<WinRect>("expected");
    // Window 100,200 - 160,240: W 60, H 40. At i 1 of 4: w 15, h 10, cx 122.5 -> 122, cy 215.
    QTest::newRow("0 band") << 0 << 1 << 4 << WinRect{100, 215, 160, 225};
    // Edge and corner kinds take the same i / steps share of width and height, 15 and 10 here, and
    // pin it to the side or corner the row names.
    QTest::newRow("1 left edge") << 1 << 1 << 4 << WinRect{100, 200, 115, 240};
    QTest::newRow("2 right edge") << 2 << 1 << 4 << WinRect{145, 200, 160, 240};
    QTest::newRow("3 top-right") << 3 << 1 << 4 << WinRect{145, 200, 160, 210};
    QTest::newRow("4 right middle") << 4 << 1 << 4 << WinRect{145, 215, 160, 225};
    QTest::newRow("5 left middle") << 5 << 1 << 4 << WinRect{100, 215, 115, 225};
    QTest::newRow("6 top-left") << 6 << 1 << 4 << WinRect{100, 200, 115, 210};
    QTest::newRow("7 centre") << 7 << 1 << 4 << WinRect{122, 215, 137, 225};
    QTest::newRow("8 top edge") << 8 << 1 << 4 << WinRect{100, 200, 160, 210};
    // When i reaches steps, or steps is 1, kind 7 gives the window rectangle itself, so the last
    // frame of growth matches the real window.
    QTest::newRow("7 last step is the window") << 7 << 4 << 4 << WinRect{100, 200, 160, 240};
    QTest::newRow("7 one step is the window") << 7 << 1 << 1 << WinRect{100, 200, 160, 240};
}

void tst_Assistant::growthRects()
{
    QFETCH(int, kind);
    QFETCH(int, i);
    QFETCH(int, steps);
    QFETCH(WinRect, expected);
    const WinRect window{100, 200, 160, 240};
    const auto r = GrowthRect(window, i, steps, kind);
    QVERIFY(r.has_value());
    QCOMPARE(*r, expected);
}

void tst_Assistant::growthSequenceLength_data()
{
    QTest::addColumn<int>("steps");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("count");
    // A steps value of zero or below falls back to 900 rectangles, and kinds 9, 10 and -1 give an
    // empty list instead of failing.
    QTest::newRow("0 means 900") << 0 << 7 << 900;
    QTest::newRow("negative means 900") << -3 << 7 << 900;
    QTest::newRow("5") << 5 << 7 << 5;
    QTest::newRow("kind 9 draws nothing") << 5 << 9 << 0;
    QTest::newRow("kind 10 draws nothing") << 5 << 10 << 0;
    QTest::newRow("kind -1 draws nothing") << 5 << -1 << 0;
}

void tst_Assistant::growthSequenceLength()
{
    QFETCH(int, steps);
    QFETCH(int, kind);
    QFETCH(int, count);
    // The odd sizes, 59 by 43, put centred rectangles on half pixels, so the bounds check below
    // also covers the rounding.
    const WinRect window{0, 0, 59, 43};
    const QList<WinRect> seq = GrowthSequence(window, steps, kind);
    QCOMPARE(seq.size(), count);
    if (kind == 7 && count > 0) {
        QCOMPARE(seq.last(), window);
        // Every rectangle lies inside the window's place, so the window covers them all.
        for (const WinRect &r : seq)
            QVERIFY(r.left >= 0 && r.top >= 0 && r.right <= 59 && r.bottom <= 43);
    }
}

void tst_Assistant::sampledStepsEndOnTheLastStep()
{
    // SampleSteps picks step numbers out of a total: 900 thinned to 16 strictly rising values that
    // end on 900. A total at or below the count, as 5, keeps every step 1 to 5, and a total of 0
    // gives none.
    const QList<int> many = SampleSteps(900, 16);
    QCOMPARE(many.size(), 16);
    QCOMPARE(many.last(), 900);
    for (int k = 1; k < many.size(); ++k)
        QVERIFY(many.at(k) > many.at(k - 1));
    QCOMPARE(SampleSteps(5, 16), (QList<int>{1, 2, 3, 4, 5}));
    QVERIFY(SampleSteps(0, 16).isEmpty());
}

void tst_Assistant::zoomEndsOnItsTarget()
{
    const WinRect from{0, 0, 1, 1};
    const WinRect to{770, 476, 833, 523};
    // The zoom yields exactly the requested number of rectangles and ends on its target in both
    // directions, so a zoom back lands on the one pixel start.
    const QList<WinRect> z = ZoomSequence(from, to, 10);
    QCOMPARE(z.size(), 10);
    QCOMPARE(z.last(), to);
    QCOMPARE(ZoomSequence(to, from, 10).last(), from);
}

void tst_Assistant::blinkSequence_data()
{
    QTest::addColumn<bool>("introPlayed");
    QTest::addColumn<bool>("repeat");
    QTest::addColumn<QList<int>>("frames");
    QTest::addColumn<int>("totalWait");
    // The first tick shows opening frames 22 and 2 before the 0, 1 blink, 800 ms in all. A repeat
    // appends another 0, 1 for 200 ms more, so a later tick takes 200 ms, or 400 ms when repeated.
    QTest::newRow("first tick") << false << false << QList<int>{22, 2, 0, 1} << 800;
    QTest::newRow("first tick, blink twice") << false << true << QList<int>{22, 2, 0, 1, 0, 1} << 1000;
    QTest::newRow("later tick") << true << false << QList<int>{0, 1} << 200;
    QTest::newRow("later tick, blink twice") << true << true << QList<int>{0, 1, 0, 1} << 400;
}

void tst_Assistant::blinkSequence()
{
    QFETCH(bool, introPlayed);
    QFETCH(bool, repeat);
    QFETCH(QList<int>, frames);
    QFETCH(int, totalWait);
    QList<int> got;
    int wait = 0;
    for (const BlinkFrame &f : BlinkSequence(introPlayed, repeat)) {
        got << f.frame;
        wait += f.waitMs;
    }
    QCOMPARE(got, frames);
    QCOMPARE(wait, totalWait);
    // BlinkRepeats decides from a random value between 0 and 1: from 0.5 upward the blink plays
    // twice, below it once.
    QVERIFY(!BlinkRepeats(0.0));
    QVERIFY(!BlinkRepeats(0.4999));
    QVERIFY(BlinkRepeats(0.5));
    QVERIFY(BlinkRepeats(0.9999));
}

void tst_Assistant::tipOpensWithoutWaitingAndPlaysTheSound()
{
    TestEnv env;
    ShowAssistTip(QStringLiteral("Klicka här om du vill veta mer om \"TABLE\""), QStringLiteral("TABLE"));
    frmAssist *a = frmAssist::existing();
    QVERIFY(a);
    // It returned while the figure still moves: nothing waited for the effect.
    QCOMPARE(a->phase(), frmAssist::Phase::Opening);
    QVERIFY(WindowEffectRunning(a));
    QVERIFY(a->Timer1->isActive());
    // The tick timer already runs during the opening effect and fires every 1200 ms.
    QCOMPARE(a->Timer1->interval(), 1200);
    QCOMPARE(a->tipText(), QStringLiteral("Klicka här om du vill veta mer om \"TABLE\""));
    QCOMPARE(a->helpKeyword(), QStringLiteral("TABLE"));
    QCOMPARE(a->currentFrame(), 0);
    // TestEnv's sound object records every played path, so exactly one notify sound from the
    // application's sys folder is expected.
    QCOMPARE(env.sound->played, QStringList{AppPaths::path(QStringLiteral("sys/notify.wav"))});
    // LastAnimateMode reports the anchor of the last AnimateAssist call; anchor 0 is the top-left
    // corner.
    QCOMPARE(LastAnimateMode(), 0);
    // Frame 2, which the opening blink shows, must already be loaded when the tip opens.
    QVERIFY(!a->Image1.value(2).isNull());

    settle(a);
    QCOMPARE(a->phase(), frmAssist::Phase::Shown);
    QVERIFY(a->isVisible());
    QVERIFY(a->imgPic->isVisible());
    // It ends centred on the screen.
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    QCOMPARE(a->frameGeometry().center().x(), screen.center().x());
    QVERIFY(qAbs(a->frameGeometry().center().y() - screen.center().y()) <= 1);
}

void tst_Assistant::tipIsSilentWithoutTheSoundFile()
{
    TestEnv env;
    // The check also proves the sound file existed at that path, so the silence below comes from
    // its absence and not from a wrong path.
    QVERIFY(QFile::remove(AppPaths::path(QStringLiteral("sys/notify.wav"))));
    ShowAssistTip(QStringLiteral("Tips"), QStringLiteral("IMG"));
    settle(frmAssist::existing());
    QCOMPARE(frmAssist::existing()->phase(), frmAssist::Phase::Shown);
    QVERIFY(env.sound->played.isEmpty());
}

void tst_Assistant::keystrokesAreHandledWhileTheFigureMoves()
{
    TestEnv env;
    // With these two preference values, typing "<table " in the editor raises the assistant tip.
    Prefs::AssistanceHelp.set(QStringLiteral("1"));
    Prefs::SyntaxHelp.set(QStringLiteral("0"));
    MDIForm1::instance()->show();
    Form1 *doc = NewDocument();
    QVERIFY(doc);
    RichEdit *editor = doc->Text1;
    MDIForm1::instance()->activateWindow();
    editor->setFocus();
    // QTest sends keys to the focus widget, so the main window must be active and the editor
    // focused first, or the typed text would go elsewhere.
    QVERIFY(QTest::qWaitForWindowActive(MDIForm1::instance()));
    QCOMPARE(QApplication::focusWidget(), editor);

    // The typing assistance calls the tip for "<table ".
    typeText(editor, QStringLiteral("<table "));
    frmAssist *a = frmAssist::existing();
    QVERIFY(a);
    // The tip text names its keyword, as the sentence in the first test contains "TABLE".
    QVERIFY(a->tipText().contains(a->helpKeyword()));
    QCOMPARE(a->phase(), frmAssist::Phase::Opening);
    QVERIFY(WindowEffectRunning(a));

    // A keystroke during the zoom is handled at once, in the editor.
    typeText(editor, QStringLiteral("å"));
    QCOMPARE(editor->toRawText(), QStringLiteral("<table å"));
    QVERIFY(WindowEffectRunning(a));

    // Posted keys go through the event loop while the effect still runs.
    QCoreApplication::postEvent(editor, new QKeyEvent(QEvent::KeyPress, Qt::Key_B, Qt::NoModifier, QStringLiteral("b")));
    QCoreApplication::postEvent(editor, new QKeyEvent(QEvent::KeyRelease, Qt::Key_B, Qt::NoModifier, QStringLiteral("b")));
    QCoreApplication::processEvents();
    QCOMPARE(editor->toRawText(), QStringLiteral("<table åb"));

    settle(a);
    QCoreApplication::processEvents();
    QCOMPARE(a->phase(), frmAssist::Phase::Shown);
    // The figure never kept the keyboard.
    QCOMPARE(QApplication::focusWidget(), editor);
    QVERIFY(!a->isActiveWindow());

    // During the blink the waits are timers: the tick returns at once.
    a->Timer1_Timer();
    QVERIFY(a->blinkRunning());
    typeText(editor, QStringLiteral("ö"));
    QCOMPARE(editor->toRawText(), QStringLiteral("<table åbö"));
    QVERIFY(a->blinkRunning());
    QCOMPARE(a->phase(), frmAssist::Phase::Shown);
    QCOMPARE(QApplication::focusWidget(), editor);

    // cleanup removes only the assistant and the help viewer, so the main window and the document
    // slots are reset here for the tests that follow.
    frmAssist::destroyInstance();
    MDIForm1::destroyInstance();
    ResetDocumentSlots();
}

void tst_Assistant::blinkPlaysTheOpeningFramesOnce()
{
    TestEnv env;
    ShowAssistTip(QStringLiteral("Tips"), QStringLiteral("TABLE"));
    frmAssist *a = frmAssist::existing();
    // Each tick draws one value: 0.1 keeps the first blink single and 0.7 makes the second repeat.
    // The lambda holds randoms by reference, so the list must outlive the ticks that draw from it.
    QList<double> randoms{0.1, 0.7};
    a->setRandomSource([&randoms] { return randoms.takeFirst(); });
    settle(a);
    // Before any tick, only the resting frame 0 has been shown.
    QCOMPARE(a->framesShown(), QList<int>{0});
    QVERIFY(!a->IntroPlayed);

    a->Timer1_Timer();
    // The first opening frame appears during the call itself. The rest follow through settle, and
    // IntroPlayed is set only once the whole sequence has played.
    QCOMPARE(a->currentFrame(), 22);
    QVERIFY(!a->IntroPlayed);
    settle(a);
    QCOMPARE(a->framesShown(), (QList<int>{0, 22, 2, 0, 1}));
    QVERIFY(a->IntroPlayed);
    QCOMPARE(a->currentFrame(), 1);   // frame 1 stays until the next tick

    a->Timer1_Timer();   // 0.7: the blink repeats
    settle(a);
    QCOMPARE(a->framesShown(), (QList<int>{0, 22, 2, 0, 1, 0, 1, 0, 1}));
}

void tst_Assistant::nextTipReplacesTheShownOne()
{
    TestEnv env;
    ShowAssistTip(QStringLiteral("Första"), QStringLiteral("TABLE"));
    frmAssist *a = frmAssist::existing();
    // A source that always gives 0.0 keeps every blink single.
    a->setRandomSource([] { return 0.0; });
    settle(a);
    a->Timer1_Timer();
    settle(a);
    QVERIFY(a->IntroPlayed);

    QList<frmAssist::Phase> phases;
    connect(a, &frmAssist::phaseChanged, this, [&phases](frmAssist::Phase p) { phases << p; });
    // A new tip while one is shown first closes the old one, so text and keyword stay those of the
    // first tip until the closing ends.
    ShowAssistTip(QStringLiteral("Andra"), QStringLiteral("IMG"));
    // The shown tip goes back to its corner first.
    QCOMPARE(a->phase(), frmAssist::Phase::Closing);
    QCOMPARE(a->tipText(), QStringLiteral("Första"));
    settle(a);
    QCOMPARE(phases, (QList<frmAssist::Phase>{frmAssist::Phase::Closing, frmAssist::Phase::NotLoaded,
                                               frmAssist::Phase::Opening, frmAssist::Phase::Shown}));
    QCOMPARE(a->tipText(), QStringLiteral("Andra"));
    QCOMPARE(a->helpKeyword(), QStringLiteral("IMG"));
    // The new tip clears IntroPlayed, so its first tick plays frames 22 and 2 again.
    QVERIFY(!a->IntroPlayed);
    a->Timer1_Timer();
    QCOMPARE(a->currentFrame(), 22);   // the opening frames play again
}

void tst_Assistant::clickOnFigureClosesAndOpensHelp()
{
    TestEnv env;
    // Every prompt is answered with OK, so no message box waits for input during the test.
    env.prompts->answerAllWith(Answer::OK);
    ShowAssistTip(QStringLiteral("Tips"), QStringLiteral("TABLE"));
    frmAssist *a = frmAssist::existing();
    settle(a);
    // A click on the figure image starts the closing effect at once.
    QTest::mouseClick(a->imgPic, Qt::LeftButton);
    QCOMPARE(a->phase(), frmAssist::Phase::Closing);
    settle(a);
    QCOMPARE(a->phase(), frmAssist::Phase::NotLoaded);
    QVERIFY(!a->isVisible());
    QVERIFY(!a->Timer1->isActive());
    // The assistant's own help file, at the tip's keyword.
    bool reported = false;
    // Either a shown message naming assist.hlp or an open viewer holding that file counts as help
    // having been opened.
    for (const MessageRequest &m : env.prompts->shown)
        reported = reported || m.text.contains(QStringLiteral("assist.hlp"));
    HelpViewer *v = HelpViewer::existing();
    QVERIFY(reported || (v && v->helpFile().endsWith(QStringLiteral("assist.hlp"))));
}

void tst_Assistant::clickElsewhereClosesTheTip()
{
    TestEnv env;
    QPlainTextEdit editor;
    editor.show();
    ShowAssistTip(QStringLiteral("Tips"), QStringLiteral("TABLE"));
    frmAssist *a = frmAssist::existing();
    settle(a);
    // A click in another window also closes the tip, and the closing clears IntroPlayed.
    QTest::mouseClick(editor.viewport(), Qt::LeftButton);
    QCOMPARE(a->phase(), frmAssist::Phase::Closing);
    settle(a);
    QCOMPARE(a->phase(), frmAssist::Phase::NotLoaded);
    QVERIFY(!a->isVisible());
    QVERIFY(!a->IntroPlayed);
    // Once closed, clicks elsewhere change nothing.
    QTest::mouseClick(editor.viewport(), Qt::LeftButton);
    QCOMPARE(a->phase(), frmAssist::Phase::NotLoaded);
}

void tst_Assistant::closingAHiddenWindowDoesNothing()
{
    TestEnv env;
    QWidget w;
    w.setGeometry(300, 200, 80, 60);
    // The anchor comes second and the open or close choice third: 0 opens, while the later calls
    // with 1 and a callback close the window.
    AnimateAssist(&w, 4, 0, 3, 7);
    QCOMPARE(LastAnimateMode(), 4);
    FinishWindowEffects(&w);
    w.hide();
    const QRect before = w.geometry();
    bool done = false;
    // On a hidden window the close request runs its callback at once, starts no effect, records no
    // anchor and leaves the geometry alone.
    AnimateAssist(&w, 8, 1, 0, 7, [&done] { done = true; });
    QVERIFY(done);
    QCOMPARE(LastAnimateMode(), 4);   // nothing stored
    QVERIFY(!WindowEffectRunning(&w));
    QCOMPARE(w.geometry(), before);
}

void tst_Assistant::unknownAnchorsZoomFromTheCorner()
{
    TestEnv env;
    for (int anchor : {14, -1}) {
        // Frameless, so frameGeometry and geometry coincide and the zoom's starting corner can be
        // compared exactly.
        QWidget w(nullptr, Qt::FramelessWindowHint);
        w.setGeometry(300, 200, 80, 60);
        AnimateAssist(&w, anchor, 0, 5, 7);
        QCOMPARE(LastAnimateMode(), anchor);
        // The zoom starts at the screen's top-left corner.
        QCOMPARE(w.frameGeometry().topLeft(), QPoint(0, 0));
        QVERIFY(w.isVisible());
        FinishWindowEffects(&w);
        QCOMPARE(w.geometry(), QRect(300, 200, 80, 60));

        // Closing zooms back and closes the window.
        bool closed = false;
        AnimateAssist(&w, anchor, 1, 0, 7, [&closed] { closed = true; });
        // The close callback waits for the effect: the window closes and the callback runs only
        // once FinishWindowEffects has ended it.
        QVERIFY(!closed);
        FinishWindowEffects(&w);
        QVERIFY(closed);
        QVERIFY(!w.isVisible());
    }
}

void tst_Assistant::growthKindWithoutRectanglesStillShowsTheWindow()
{
    TestEnv env;
    QWidget w(nullptr, Qt::FramelessWindowHint);
    w.setGeometry(300, 200, 80, 60);
    bool done = false;
    // Kind 10 has no growth rectangles, as growthSequenceLength shows, yet the window still
    // appears at its own geometry and the callback runs.
    ExplodeWindow(&w, 10, 10, [&done] { done = true; });
    FinishWindowEffects(&w);
    QVERIFY(done);
    QVERIFY(w.isVisible());
    QCOMPARE(w.geometry(), QRect(300, 200, 80, 60));

    // Steps 1, kind 7: the one rectangle is the whole window.
    QWidget v(nullptr, Qt::FramelessWindowHint);
    v.setGeometry(100, 100, 60, 40);
    ExplodeWindow(&v, 1, 7);
    // The geometry is final before the effects finish, because the single rectangle is the window
    // itself.
    QCOMPARE(v.geometry(), QRect(100, 100, 60, 40));
    FinishWindowEffects(&v);
}

QTEST_MAIN(tst_Assistant)
#include "tst_Assistant.moc"
