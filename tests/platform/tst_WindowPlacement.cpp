#include <QDialog>
#include <QScreen>
#include <QTest>

#include "platform/WindowPlacement.h"

using WindowPlacement::besideAsker;

// A window that answers part of another stands beside it where the screen
// has room, over it only where not, and inside the screen.
class TestWindowPlacement : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void places_data()
    {
        QTest::addColumn<QRect>("screen");
        QTest::addColumn<QRect>("asker");
        QTest::addColumn<QRect>("keep");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("mayMove");
        QTest::addColumn<QPoint>("window");
        QTest::addColumn<QPoint>("askerAt");
        const QRect xga(0, 0, 1024, 768);
        // The link dialog (580 x 620) and the code wizard (402 x 340), each with a frame.
        const QSize link(584, 647);
        const QRect wizardCentred(309, 200, 406, 367);
        const QRect askingRow(320, 280, 380, 22);

        QTest::newRow("room to the right") << xga << QRect(10, 10, 406, 367) << QRect() << link << true
                                           << QPoint(416, 10) << QPoint(10, 10);
        QTest::newRow("room only to the left") << xga << QRect(600, 50, 406, 367) << QRect() << link << true
                                               << QPoint(16, 50) << QPoint(600, 50);
        // Near the bottom the window goes up as far as it must to stay on the screen.
        QTest::newRow("beside, raised into the screen") << xga << QRect(10, 380, 406, 367) << QRect() << link << true
                                                        << QPoint(416, 121) << QPoint(10, 380);
        QTest::newRow("room below") << xga << QRect(0, 0, 1024, 200) << QRect() << QSize(500, 400) << true
                                    << QPoint(0, 200) << QPoint(0, 0);
        QTest::newRow("room above") << xga << QRect(0, 500, 1024, 268) << QRect() << QSize(500, 400) << true
                                    << QPoint(0, 100) << QPoint(0, 500);
        // Neither side holds the dialog: the wizard moves as little as it
        // takes for both to stand side by side.
        QTest::newRow("centred wizard makes room") << xga << wizardCentred << askingRow << link << true
                                                   << QPoint(440, 121) << QPoint(34, 200);
        QTest::newRow("wizard right of centre makes room to its left")
            << xga << QRect(500, 100, 406, 367) << QRect() << link << true << QPoint(0, 100) << QPoint(584, 100);
        // A window that may not move is covered where it must be, as little
        // of the asking row as the screen allows.
        QTest::newRow("centred wizard that stays") << xga << wizardCentred << askingRow << link << false
                                                   << QPoint(440, 121) << QPoint(309, 200);
        // The maximised map editor: the dialog goes over it, clear of the area.
        QTest::newRow("area at the left of a maximised editor")
            << xga << xga << QRect(20, 60, 130, 70) << link << false << QPoint(440, 0) << QPoint(0, 0);
        QTest::newRow("area at the right of a maximised editor")
            << xga << xga << QRect(700, 400, 200, 100) << link << false << QPoint(0, 0) << QPoint(0, 0);
        QTest::newRow("area over the whole width, near the top")
            << xga << xga << QRect(0, 10, 1024, 80) << QSize(584, 500) << false << QPoint(440, 90) << QPoint(0, 0);
        QTest::newRow("larger than the screen") << xga << QRect(100, 100, 300, 200) << QRect() << QSize(1100, 800)
                                                << true << QPoint(0, 0) << QPoint(100, 100);
        // Partly past the screen's right edge: an asker that may move comes
        // back onto the screen; one that may not keeps its place, and the
        // window goes to its left.
        QTest::newRow("partly past the right edge") << xga << QRect(700, 100, 406, 367) << QRect() << link << true
                                                    << QPoint(34, 100) << QPoint(618, 100);
        QTest::newRow("partly past the right edge, may not move")
            << xga << QRect(700, 100, 406, 367) << QRect() << link << false << QPoint(116, 100) << QPoint(700, 100);
        QTest::newRow("may not move, room only above") << xga << QRect(0, 500, 1024, 268) << QRect()
                                                       << QSize(500, 400) << false << QPoint(0, 100) << QPoint(0, 500);
        QTest::newRow("may not move, area at the bottom right of a maximised editor")
            << xga << xga << QRect(600, 500, 300, 200) << QSize(584, 600) << false << QPoint(0, 0) << QPoint(0, 0);
        // The screen holds the two only over each other: the asker slides as
        // far as it takes to have the part that asked beside the window...
        QTest::newRow("map near the right edge slides left") << xga << QRect(324, 40, 700, 600)
                                                             << QRect(500, 200, 200, 150) << link << true
                                                             << QPoint(440, 121) << QPoint(64, 40);
        QTest::newRow("map near the bottom slides up")
            << xga << QRect(0, 200, 1024, 560) << QRect(100, 300, 300, 100) << QSize(900, 500) << true
            << QPoint(124, 268) << QPoint(0, 68);
        // ...and where the screen's edge stops it, as much of it as can be is in sight.
        QTest::newRow("wide map slides to the screen's edge") << xga << QRect(100, 40, 924, 600)
                                                              << QRect(400, 200, 300, 150) << link << true
                                                              << QPoint(440, 121) << QPoint(0, 40);
        // A slide that brings nothing more into sight is not made.
        QTest::newRow("no slide that does not help") << xga << QRect(0, 0, 1024, 700) << QRect(300, 100, 400, 500)
                                                     << QSize(1000, 700) << true << QPoint(24, 68) << QPoint(0, 0);
        // Screens that do not start at the origin, or lose a panel.
        QTest::newRow("second screen") << QRect(1024, 0, 1280, 1024) << QRect(1100, 100, 400, 300) << QRect() << link
                                       << true << QPoint(1500, 100) << QPoint(1100, 100);
        QTest::newRow("second screen, left of the asker")
            << QRect(1024, 0, 1280, 1024) << QRect(1900, 100, 400, 300) << QRect() << link << true
            << QPoint(1316, 100) << QPoint(1900, 100);
        QTest::newRow("panel at the top") << QRect(0, 30, 1024, 738) << QRect(10, 35, 400, 300) << QRect()
                                          << QSize(584, 720) << true << QPoint(410, 35) << QPoint(10, 35);
    }
    void places()
    {
        QFETCH(QRect, screen);
        QFETCH(QRect, asker);
        QFETCH(QRect, keep);
        QFETCH(QSize, size);
        QFETCH(bool, mayMove);
        QFETCH(QPoint, window);
        QFETCH(QPoint, askerAt);
        const WindowPlacement::Places p = besideAsker(size, asker, keep, screen, mayMove);
        QCOMPARE(p.window, window);
        QCOMPARE(p.asker, askerAt);
        const QRect placed(p.window, size);
        if (size.width() <= screen.width() && size.height() <= screen.height())
            QVERIFY(screen.contains(placed));
        else
            QVERIFY(screen.contains(p.window));
        const QRect movedAsker(p.asker, asker.size());
        if (!mayMove)
            QCOMPARE(p.asker, asker.topLeft());
        else
            QVERIFY(screen.contains(movedAsker) || !screen.contains(asker));
        // Wherever the screen holds both apart, nothing of the asker is covered.
        if (mayMove && asker.width() + size.width() <= screen.width())
            QVERIFY(!placed.intersects(movedAsker));
        // The part that asked stays on the screen when the asker moves.
        const QRect asking = (keep.isEmpty() ? asker : keep).translated(p.asker - asker.topLeft());
        if (mayMove && asking.width() <= screen.width() && asking.height() <= screen.height())
            QVERIFY(screen.contains(asking));
    }

    // With real windows: the answering window's frame, known only after it
    // is shown, goes where the frames fit beside each other.
    void realWindows()
    {
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        QDialog asker;
        asker.resize(screen.width() / 3, screen.height() / 3);
        asker.move(screen.topLeft() + QPoint(10, 10));
        asker.show();
        QVERIFY(QTest::qWaitForWindowExposed(&asker));
        QDialog answer(&asker);
        answer.resize(screen.width() / 2, screen.height() / 2);
        WindowPlacement::placeBeside(&answer, &asker, QRect(0, 0, 10, 10));
        answer.show();
        QVERIFY(QTest::qWaitForWindowExposed(&answer));
        QVERIFY(screen.contains(answer.frameGeometry()));
        QVERIFY(!answer.frameGeometry().intersects(asker.frameGeometry()));
        QCOMPARE(answer.frameGeometry().left(), asker.frameGeometry().right() + 1);
    }

    // A maximised asker keeps its place: the window goes over it, clear of
    // the part that asked.
    void maximisedAskerStays()
    {
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        QDialog asker;
        asker.showMaximized();
        QVERIFY(QTest::qWaitForWindowExposed(&asker));
        QVERIFY(asker.isMaximized());
        const QRect before = asker.frameGeometry();
        QDialog answer(&asker);
        answer.resize(screen.width() / 2, screen.height() / 2);
        // Clear of the answering window's frame, which only a shown window knows.
        const QRect keep(screen.width() / 2 + 20, 20, screen.width() / 3, 40);
        WindowPlacement::placeBeside(&answer, &asker, keep);
        answer.show();
        QVERIFY(QTest::qWaitForWindowExposed(&answer));
        QCOMPARE(asker.frameGeometry(), before);
        QVERIFY(screen.contains(answer.frameGeometry()));
        QVERIFY(!answer.frameGeometry().intersects(QRect(asker.mapToGlobal(keep.topLeft()), keep.size())));
    }
};

QTEST_MAIN(TestWindowPlacement)
#include "tst_WindowPlacement.moc"
