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
};

QTEST_MAIN(TestWindowPlacement)
#include "tst_WindowPlacement.moc"
