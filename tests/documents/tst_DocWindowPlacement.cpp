/*
 * Checks that document windows opened one after another stay inside the main window's document
 * area at three main-window sizes. Each row resizes the main window, opens six fresh documents
 * through the shared test case, then checks every sub-window's geometry and the step between
 * neighbours. The case is started once per run, reset before each row and has its documents closed
 * after it.
 */
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>

#include "shell/MDIForm1.h"
#include "documents/Documents.h"
#include "documents/Form1.h"
#include "support/DocumentCase.h"

// Where new document windows appear in the main window's document area.
class TestDocWindowPlacement : public QObject {
    Q_OBJECT
    DocumentCase m_case;

    // The viewport rectangle starts at the origin, so it can be compared directly with sub-window
    // geometry, which is measured from the viewport.
    static QRect room()
    {
        return QRect(QPoint(0, 0), MDIForm1::existing()->mdiArea->viewport()->size());
    }

private Q_SLOTS:
    void initTestCase() { m_case.start(); }
    void cleanupTestCase() { m_case.stop(); }
    void init() { m_case.freshState(); }
    void cleanup() { m_case.closeDocuments(); }

    void newWindowsCascadeInsideTheArea_data()
    {
        QTest::addColumn<QSize>("mainSize");
        QTest::addColumn<bool>("roomForSteps");
        QTest::newRow("roomy") << QSize(1100, 700) << true;  // the side panel takes a third
        QTest::newRow("small") << QSize(520, 400) << false;
        QTest::newRow("smaller than a document window") << QSize(360, 300) << false;
    }

    void newWindowsCascadeInsideTheArea()
    {
        QFETCH(QSize, mainSize);
        QFETCH(bool, roomForSteps);
        MDIForm1 *main = MDIForm1::existing();
        // Restores the normal state first so that a maximized state cannot override the requested
        // size.
        main->showNormal();
        main->resize(mainSize);
        QVERIFY(QTest::qWaitForWindowExposed(main));
        // Lets the resize settle so the viewport has its new size before documents open.
        QCoreApplication::processEvents();
        QList<QMdiSubWindow *> made;
        for (int i = 0; i < 6; ++i) {
            Form1 *f = m_case.freshDocument();
            QVERIFY(f);
            made << f->subWindow();
        }
        for (QMdiSubWindow *s : made)
            QVERIFY2(room().contains(s->geometry()),
                     qPrintable(QStringLiteral("%1,%2 %3x%4 in %5x%6")
                                    .arg(s->x()).arg(s->y()).arg(s->width()).arg(s->height())
                                    .arg(room().width()).arg(room().height())));
        // Each one down and right of the one before while there is room; two on the same place in a
        // row only when a window fills the area one way.
        QCOMPARE(made.at(0)->pos(), QPoint(0, 0));
        // Only the roomy row requires the second window to move off the origin, because smaller
        // areas may wrap back at once.
        if (roomForSteps)
            QVERIFY(made.at(1)->pos() != QPoint(0, 0));
        for (int i = 1; i < made.size(); ++i) {
            const QPoint step = made.at(i)->pos() - made.at(i - 1)->pos();
            // Each window either starts over at the origin or moves by the same positive amount
            // right and down.
            QVERIFY(made.at(i)->pos() == QPoint(0, 0) || (step.x() > 0 && step.x() == step.y()));
            // A window as wide or as tall as the area leaves no room for a diagonal step, so it
            // may reuse the previous position.
            const bool fills = room().width() == made.at(i)->width() || room().height() == made.at(i)->height();
            QVERIFY2(made.at(i)->pos() != made.at(i - 1)->pos() || fills,
                     qPrintable(QStringLiteral("%1,%2 %3x%4 in %5x%6").arg(made.at(i)->x()).arg(made.at(i)->y())
                                    .arg(made.at(i)->width()).arg(made.at(i)->height())
                                    .arg(room().width()).arg(room().height())));
        }
    }
};

QTEST_MAIN(TestDocWindowPlacement)
#include "tst_DocWindowPlacement.moc"
