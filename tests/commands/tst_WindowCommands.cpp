#include <QtTest>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QTextDocument>

#include "core/base/Dispatcher.h"
#include "commands/WindowCommands.h"
#include "core/base/AppState.h"
#include "shell/MDIForm1.h"
#include "documents/Documents.h"
#include "documents/Form1.h"
#include "platform/AppPaths.h"
#include "platform/CommandBar.h"
#include "platform/RichEdit.h"
#include "support/DesktopOpener.h"
#include "support/MainWindowFixture.h"

using namespace Qt::StringLiterals;

namespace {

// A companion that does its work on the file it is given while the program waits.
class ScriptedCompanion : public FakeLauncher {
public:
    std::function<void(const QStringList &arguments)> work;
    std::optional<int> runAndWait(const QString &program, const QStringList &arguments) override
    {
        const std::optional<int> result = FakeLauncher::runAndWait(program, arguments);
        if (result && work)
            work(arguments);
        return result;
    }
};

QString toText(const QRect &r)
{
    return u"%1,%2 %3x%4"_s.arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

void writeBytes(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// The widest part of window i's title bar (barHeight high) that the windows
// in front of it leave in sight, along the middle line where the title is
// written; backToFront as the windows are stacked.
int titleInSight(const QList<QRect> &backToFront, qsizetype i, int barHeight)
{
    const QRect &r = backToFront.at(i);
    QRegion title(QRect(r.left(), r.top() + barHeight / 2, r.width(), 1));
    for (qsizetype j = i + 1; j < backToFront.size(); ++j)
        title -= backToFront.at(j);
    int widest = 0;
    for (const QRect &part : title)
        widest = std::max(widest, part.width());
    return widest;
}

} // namespace

class TstWindowCommands : public QObject {
    Q_OBJECT

    MainWindowWithEnv *m_fx = nullptr;
    ScriptedCompanion *m_launcher = nullptr;
    Form1 *m_doc = nullptr;
    QString m_workDir;

    FakePrompts *prompts() { return m_fx->env.prompts; }
    RichEdit *ed() { return m_doc->Text1; }
    void run(const QString &name)
    {
        CommandTool tool(nullptr, name);
        QVERIFY(Dispatcher::dispatch(&tool));
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_fx = new MainWindowWithEnv;
        registerWindowCommands();
    }
    void cleanupTestCase() { delete m_fx; }
    void init()
    {
        auto launcher = std::make_unique<ScriptedCompanion>();
        m_launcher = launcher.get();
        Services::setLauncher(std::move(launcher));
        m_doc = NewDocument();
        QVERIFY(m_doc);
        // A working folder with a blank in its name.
        m_workDir = m_fx->env.root() + u"/mina sidor/"_s;
        QDir().mkpath(m_workDir);
        state().WorkDir = m_workDir;
        QFile::remove(m_workDir + u"tempfil.htm"_s);
        QFile::remove(spellCheckerProgram());
        QFile::remove(replaceInFilesProgram());
    }
    void cleanup()
    {
        QVERIFY2(prompts()->allUsed(), qPrintable(prompts()->pending().join(u'|')));
        // Closing all passes over a document whose window is minimised.
        for (QMdiSubWindow *w : m_fx->main->mdiArea->subWindowList())
            if (w->isMinimized())
                w->showNormal();
        CloseDocumentWindows(UnsavedChanges::Discard);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(m_fx->main->mdiArea->subWindowList().isEmpty());
    }


    void tiles_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QSize>("minimum");
        QTest::addColumn<QList<QRect>>("places");
        const int h = int(WindowArrangement::Mode::TileHorizontally);
        const int v = int(WindowArrangement::Mode::TileVertically);
        QTest::newRow("none") << 0 << h << QSize() << QList<QRect>{};
        QTest::newRow("one") << 1 << v << QSize() << QList<QRect>{QRect(10, 20, 300, 100)};
        QTest::newRow("three above each other")
            << 3 << h << QSize() << QList<QRect>{QRect(10, 20, 300, 33), QRect(10, 53, 300, 33), QRect(10, 86, 300, 34)};
        QTest::newRow("three side by side")
            << 3 << v << QSize() << QList<QRect>{QRect(10, 20, 100, 100), QRect(110, 20, 100, 100), QRect(210, 20, 100, 100)};
        QTest::newRow("three above each other, as high as the least")
            << 3 << h << QSize(300, 33)
            << QList<QRect>{QRect(10, 20, 300, 33), QRect(10, 53, 300, 33), QRect(10, 86, 300, 34)};
        // Strips of 20 and 33 px are too low: rows of three, the last row shared by two.
        QTest::newRow("five too many for strips above each other")
            << 5 << h << QSize(100, 40)
            << QList<QRect>{QRect(10, 20, 100, 50), QRect(110, 20, 100, 50), QRect(210, 20, 100, 50),
                            QRect(10, 70, 150, 50), QRect(160, 70, 150, 50)};
        // Columns of 60 px are too narrow: columns of two, the last one alone.
        QTest::newRow("five too many for strips side by side")
            << 5 << v << QSize(100, 40)
            << QList<QRect>{QRect(10, 20, 100, 50), QRect(10, 70, 100, 50), QRect(110, 20, 100, 50),
                            QRect(110, 70, 100, 50), QRect(210, 20, 100, 100)};
        // Nothing keeps 200 x 80: two by two comes closest.
        QTest::newRow("no grid keeps the least")
            << 4 << h << QSize(200, 80)
            << QList<QRect>{QRect(10, 20, 150, 50), QRect(160, 20, 150, 50), QRect(10, 70, 150, 50),
                            QRect(160, 70, 150, 50)};
    }
    void tiles()
    {
        QFETCH(int, count);
        QFETCH(int, mode);
        QFETCH(QSize, minimum);
        QFETCH(QList<QRect>, places);
        QCOMPARE(WindowArrangement::tiles(count, QRect(10, 20, 300, 100), WindowArrangement::Mode(mode), minimum), places);
    }

    void iconPlaces()
    {
        const QList<QRect> places = WindowArrangement::iconPlaces(3, QRect(0, 0, 100, 100), QSize(40, 20));
        QCOMPARE(places, (QList<QRect>{QRect(0, 80, 40, 20), QRect(40, 80, 40, 20), QRect(0, 60, 40, 20)}));
    }

    void arrangingTheWindows()
    {
        QList<Form1 *> docs{m_doc, NewDocument(), NewDocument()};
        QMdiArea *area = m_fx->main->mdiArea;
        const QRect inside = area->viewport()->rect();
        run(u"Justera vertikalt"_s);
        QList<int> lefts;
        for (Form1 *f : docs) {
            QCOMPARE(f->subWindow()->height(), inside.height());
            lefts << f->subWindow()->x();
        }
        std::sort(lefts.begin(), lefts.end());
        QCOMPARE(lefts, (QList<int>{0, inside.width() / 3, inside.width() * 2 / 3}));

        run(u"Justera horisontalt"_s);
        for (Form1 *f : docs)
            QCOMPARE(f->subWindow()->width(), inside.width());

        run(u"miWCascade"_s);
        QVERIFY(docs[0]->subWindow()->pos() != docs[1]->subWindow()->pos());

        docs[1]->subWindow()->showMinimized();
        docs[2]->subWindow()->showMinimized();
        run(u"OrdnaIkoner"_s);
        const QSize icon = docs[1]->subWindow()->size();
        QList<QPoint> spots{docs[1]->subWindow()->pos(), docs[2]->subWindow()->pos()};
        std::sort(spots.begin(), spots.end(), [](QPoint a, QPoint b) { return a.x() < b.x(); });
        QCOMPARE(spots, (QList<QPoint>{QPoint(0, inside.bottom() + 1 - icon.height()),
                                       QPoint(icon.width(), inside.bottom() + 1 - icon.height())}));
    }

    void cascadePlaces_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QRect>("area");
        QTest::addColumn<int>("offset");
        QTest::addColumn<QList<QRect>>("places");
        QTest::newRow("none") << 0 << QRect(0, 0, 400, 300) << 20 << QList<QRect>{};
        QTest::newRow("one fills the area") << 1 << QRect(5, 7, 400, 300) << 20 << QList<QRect>{QRect(5, 7, 400, 300)};
        QTest::newRow("three, a title bar apart")
            << 3 << QRect(0, 0, 400, 300) << 20
            << QList<QRect>{QRect(0, 0, 360, 260), QRect(20, 20, 360, 260), QRect(40, 40, 360, 260)};
        // Half of 300 is 150: eight steps of 20 fit down, the ninth window
        // starts a new round at the top, a step to the right of the last.
        QTest::newRow("more than fit down start a round to the right")
            << 9 << QRect(0, 0, 400, 300) << 20
            << QList<QRect>{QRect(0, 0, 240, 160),     QRect(20, 20, 240, 160),   QRect(40, 40, 240, 160),
                            QRect(60, 60, 240, 160),   QRect(80, 80, 240, 160),   QRect(100, 100, 240, 160),
                            QRect(120, 120, 240, 160), QRect(140, 140, 240, 160), QRect(160, 0, 240, 160)};
        // Half of 400 is 200: twelve windows take eleven steps of 18 across.
        QTest::newRow("steps across shrink to the width")
            << 12 << QRect(0, 0, 400, 300) << 20
            << QList<QRect>{QRect(0, 0, 202, 160),     QRect(18, 20, 202, 160),   QRect(36, 40, 202, 160),
                            QRect(54, 60, 202, 160),   QRect(72, 80, 202, 160),   QRect(90, 100, 202, 160),
                            QRect(108, 120, 202, 160), QRect(126, 140, 202, 160), QRect(144, 0, 202, 160),
                            QRect(162, 20, 202, 160),  QRect(180, 40, 202, 160),  QRect(198, 60, 202, 160)};
        QTest::newRow("an offset larger than half the area")
            << 2 << QRect(0, 0, 30, 30) << 20 << QList<QRect>{QRect(0, 0, 15, 30), QRect(15, 0, 15, 30)};
    }
    void cascadePlaces()
    {
        QFETCH(int, count);
        QFETCH(QRect, area);
        QFETCH(int, offset);
        QFETCH(QList<QRect>, places);
        const QList<QRect> got = WindowArrangement::cascade(count, area, offset);
        QCOMPARE(got, places);
        for (const QRect &r : got) {
            QVERIFY(area.contains(r));
            QVERIFY(2 * r.width() >= area.width());
            QVERIFY(2 * r.height() >= area.height());
        }
    }

    // Forty windows on a screen of 1024 x 768: every one on a place of its
    // own and a part of every title bar in sight, a step wide at least
    // (as wide as the width allows), the windows in front covering the rest.
    void fortyWindowsCascaded_data()
    {
        QTest::addColumn<QRect>("area");
        QTest::addColumn<int>("offset");
        QTest::addColumn<int>("leastInSight");
        // The document area of a maximised main window, with and without the side panel.
        QTest::newRow("whole width") << QRect(0, 0, 1020, 540) << 22 << 13;
        QTest::newRow("beside the side panel") << QRect(0, 0, 740, 540) << 22 << 9;
        QTest::newRow("room for full steps") << QRect(0, 0, 2000, 540) << 22 << 22;
    }
    void fortyWindowsCascaded()
    {
        QFETCH(QRect, area);
        QFETCH(int, offset);
        QFETCH(int, leastInSight);
        const QList<QRect> places = WindowArrangement::cascade(40, area, offset);
        QCOMPARE(places.size(), 40);
        QSet<QPoint> corners;
        for (const QRect &r : places)
            corners.insert(r.topLeft());
        QCOMPARE(corners.size(), 40);
        int rounds = 1;
        for (qsizetype i = 0; i < places.size(); ++i) {
            const QRect &r = places.at(i);
            QVERIFY(area.contains(r));
            QVERIFY(2 * r.width() >= area.width() && 2 * r.height() >= area.height());
            if (i > 0) {
                // Each a step to the right of the one before; a new round at the top.
                QVERIFY(r.x() > places.at(i - 1).x());
                if (r.y() < places.at(i - 1).y()) {
                    QCOMPARE(r.y(), area.top());
                    ++rounds;
                } else {
                    QCOMPARE(r.y() - places.at(i - 1).y(), offset);
                }
            }
            // What the windows in front leave of its title bar.
            const int widest = titleInSight(places, i, offset);
            QVERIFY2(widest >= leastInSight, qPrintable(u"window %1: %2 px"_s.arg(i).arg(widest)));
        }
        QVERIFY(rounds > 1);
    }

    // The windows of "Fönster > Överlappande" keep a size to work in, from
    // ordinary and from maximised windows alike.
    void cascadingTheWindows_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("maximised");
        QTest::newRow("one") << 1 << false;
        QTest::newRow("three") << 3 << false;
        QTest::newRow("one maximised") << 1 << true;
        QTest::newRow("three, the active one maximised") << 3 << true;
    }
    void cascadingTheWindows()
    {
        QFETCH(int, count);
        QFETCH(bool, maximised);
        QMdiArea *area = m_fx->main->mdiArea;
        const QSize mainSize = m_fx->main->size();
        m_fx->main->resize(1000, 720);
        QList<Form1 *> docs{m_doc};
        while (docs.size() < count)
            docs << NewDocument();
        Form1 *active = docs.last();
        MainWindowFixture::activate(active);
        if (maximised)
            active->subWindow()->showMaximized();
        QCoreApplication::processEvents();

        run(u"miWCascade"_s);
        QCoreApplication::processEvents();

        const QRect inside = area->viewport()->rect();
        QSet<QPoint> corners;
        for (Form1 *f : docs) {
            QMdiSubWindow *w = f->subWindow();
            QVERIFY(!w->isMaximized());
            const QRect r = w->geometry();
            QVERIFY2(2 * r.width() >= inside.width() && 2 * r.height() >= inside.height(),
                     qPrintable(u"%1x%2 in %3x%4"_s.arg(r.width()).arg(r.height()).arg(inside.width()).arg(inside.height())));
            QVERIFY2(inside.contains(r), qPrintable(u"%1,%2 %3x%4"_s.arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height())));
            corners.insert(r.topLeft());
        }
        QCOMPARE(corners.size(), count);
        // The window worked in stays the active one, in front of the others.
        QCOMPARE(area->currentSubWindow(), active->subWindow());
        QCOMPARE(area->subWindowList(QMdiArea::StackingOrder).last(), active->subWindow());
        if (count > 1) {
            // Each a title bar's height across and down from the one before.
            QList<QPoint> sorted = corners.values();
            std::sort(sorted.begin(), sorted.end(), [](QPoint a, QPoint b) { return a.x() < b.x(); });
            const int step = sorted[1].x() - sorted[0].x();
            QVERIFY(step >= 10);
            for (int i = 1; i < sorted.size(); ++i)
                QCOMPARE(sorted[i] - sorted[i - 1], QPoint(step, step));
            QCOMPARE(sorted.last(), active->subWindow()->pos());
        }
        m_fx->main->resize(mainSize);
    }

    // "Fönster > Överlappande" with forty documents in a main window of a
    // 1024 x 768 screen: each window on a place of its own, a part of each
    // title bar in sight, the active one in front.
    void cascadingFortyWindows()
    {
        const QSize mainSize = m_fx->main->size();
        m_fx->main->resize(1024, 700);
        QList<Form1 *> docs{m_doc};
        while (docs.size() < 40)
            docs << NewDocument();
        QCoreApplication::processEvents();
        run(u"miWCascade"_s);
        QCoreApplication::processEvents();
        QMdiArea *area = m_fx->main->mdiArea;
        const QList<QMdiSubWindow *> backToFront = area->subWindowList(QMdiArea::StackingOrder);
        QCOMPARE(backToFront.size(), 40);
        QCOMPARE(backToFront.last(), area->currentSubWindow());
        QList<QRect> places;
        for (const QMdiSubWindow *window : backToFront)
            places << window->geometry();
        QSet<QPoint> corners;
        int rounds = 0;
        for (qsizetype i = 0; i < backToFront.size(); ++i) {
            const QRect &r = places.at(i);
            corners.insert(r.topLeft());
            rounds += r.top() == 0 ? 1 : 0;
            QStyleOptionTitleBar option;
            option.initFrom(backToFront.at(i));
            const int bar = backToFront.at(i)->style()->pixelMetric(QStyle::PM_TitleBarHeight, &option,
                                                                     backToFront.at(i));
            const int widest = titleInSight(places, i, bar);
            QVERIFY2(widest >= 8, qPrintable(u"%1: %2 px"_s.arg(backToFront.at(i)->windowTitle()).arg(widest)));
        }
        QCOMPARE(corners.size(), 40);
        QVERIFY(rounds > 1);
        m_fx->main->resize(mainSize);
    }

    // Eight windows, some of them minimised: the open ones are arranged above
    // the icons, which stay minimised where they were and in front, and an
    // open window is the active one afterwards.
    void arrangingBesideTheIcons_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<bool>("activeMinimised");
        for (const QString &command : {u"miWCascade"_s, u"Justera horisontalt"_s, u"Justera vertikalt"_s, u"OrdnaIkoner"_s}) {
            QTest::addRow("%s, one minimised", qPrintable(command)) << command << false;
            QTest::addRow("%s, the active one minimised", qPrintable(command)) << command << true;
        }
    }
    void arrangingBesideTheIcons()
    {
        QFETCH(QString, command);
        QFETCH(bool, activeMinimised);
        QMdiArea *area = m_fx->main->mdiArea;
        const QSize mainSize = m_fx->main->size();
        m_fx->main->resize(1000, 720);
        QList<Form1 *> docs{m_doc};
        while (docs.size() < 8)
            docs << NewDocument();
        // Used in order: the last one is the active one.
        for (Form1 *f : docs)
            MainWindowFixture::activate(f);
        QCoreApplication::processEvents();
        // Minimising a window makes it the active one: the user goes back to the last.
        QList<QMdiSubWindow *> icons{docs[2]->subWindow()};
        icons.first()->showMinimized();
        MainWindowFixture::activate(docs[7]);
        if (activeMinimised) {
            icons << docs[7]->subWindow();
            icons.last()->showMinimized();
        }
        QCoreApplication::processEvents();
        QCOMPARE(area->currentSubWindow()->isMinimized(), activeMinimised);
        // One icon dragged a little out of its row: it stays where the user put it.
        const QRect inside = area->viewport()->rect();
        QMdiSubWindow *dragged = icons.first();
        dragged->move(inside.width() / 3, inside.bottom() + 1 - 2 * dragged->height());
        // Open windows in front of the icons, as after working in them.
        for (Form1 *f : docs)
            if (!f->subWindow()->isMinimized())
                f->subWindow()->raise();
        QHash<QMdiSubWindow *, QRect> before;
        for (QMdiSubWindow *w : icons)
            before.insert(w, w->geometry());
        QMdiSubWindow *expectedActive = (activeMinimised ? docs[6] : docs[7])->subWindow();

        run(command);
        QCoreApplication::processEvents();

        QCOMPARE(area->viewport()->rect(), inside);
        const bool iconsMove = command == u"OrdnaIkoner"_s;
        const QList<QMdiSubWindow *> stacking = area->subWindowList(QMdiArea::StackingOrder);
        for (QMdiSubWindow *icon : icons) {
            QVERIFY(icon->isMinimized());
            QCOMPARE(icon->size(), before.value(icon).size());
            if (iconsMove)
                QCOMPARE(icon->geometry().bottom(), inside.bottom());   // back in the row
            else
                QCOMPARE(icon->pos(), before.value(icon).topLeft());
            QVERIFY(inside.contains(icon->geometry()));
        }
        for (Form1 *f : docs) {
            QMdiSubWindow *w = f->subWindow();
            if (icons.contains(w))
                continue;
            QVERIFY(!w->isMinimized());
            for (QMdiSubWindow *icon : icons) {
                // Tiled and cascaded windows leave the icons free; the icons are in front in any case.
                if (!iconsMove)
                    QVERIFY2(!w->geometry().intersects(icon->geometry()),
                             qPrintable(u"%1 over the icon %2"_s.arg(toText(w->geometry()), toText(icon->geometry()))));
                QVERIFY2(stacking.indexOf(icon) > stacking.indexOf(w),
                         qPrintable(w->windowTitle() + u" in front of an icon"_s));
            }
            if (!iconsMove)
                QVERIFY2(inside.contains(w->geometry()), qPrintable(toText(w->geometry())));
        }
        // The keys go to the open window used last.
        QCOMPARE(area->currentSubWindow(), expectedActive);
        QCOMPARE(QApplication::focusWidget(), qobject_cast<Form1 *>(expectedActive->widget())->Text1);
        m_fx->main->resize(mainSize);
    }

    // An icon dragged up high would leave no room above it: it goes back into
    // its row, and the windows are tiled above the row.
    void iconDraggedUpGoesBackToItsRow()
    {
        QMdiArea *area = m_fx->main->mdiArea;
        QList<Form1 *> docs{m_doc, NewDocument(), NewDocument()};
        QMdiSubWindow *icon = docs[1]->subWindow();
        icon->showMinimized();
        MainWindowFixture::activate(docs[2]);
        QCoreApplication::processEvents();
        const QRect inside = area->viewport()->rect();
        const QSize iconSize = icon->size();
        icon->move(inside.width() / 2, inside.height() / 4);

        run(u"Justera horisontalt"_s);
        QCoreApplication::processEvents();

        QVERIFY(icon->isMinimized());
        QCOMPARE(icon->geometry(), QRect(QPoint(0, inside.bottom() + 1 - iconSize.height()), iconSize));
        int lowest = 0;
        for (Form1 *f : {docs[0], docs[2]}) {
            const QRect r = f->subWindow()->geometry();
            QVERIFY2(!r.intersects(icon->geometry()), qPrintable(toText(r)));
            QCOMPARE(r.width(), inside.width());
            lowest = std::max(lowest, r.bottom());
        }
        QCOMPARE(lowest, icon->y() - 1);
    }

    // Thirty windows tiled keep five lines of their text and 150 px each,
    // in a grid inside the area, in their order.
    void tilingManyWindows_data()
    {
        QTest::addColumn<QString>("command");
        QTest::newRow("horizontally") << u"Justera horisontalt"_s;
        QTest::newRow("vertically") << u"Justera vertikalt"_s;
    }
    void tilingManyWindows()
    {
        QFETCH(QString, command);
        QMdiArea *area = m_fx->main->mdiArea;
        const QSize mainSize = m_fx->main->size();
        m_fx->main->resize(1600, 1000);
        QList<Form1 *> docs{m_doc};
        while (docs.size() < 30)
            docs << NewDocument();
        for (Form1 *f : docs)
            MainWindowFixture::activate(f);
        QCoreApplication::processEvents();

        run(command);
        QCoreApplication::processEvents();

        const QRect inside = area->viewport()->rect();
        for (Form1 *f : docs) {
            const QRect r = f->subWindow()->geometry();
            QVERIFY2(inside.contains(r), qPrintable(toText(r) + u" outside "_s + toText(inside)));
            QVERIFY2(r.width() >= WindowArrangement::tileWidth, qPrintable(toText(r)));
            // Room for the lines in the editor's own font, within its margins.
            const RichEdit *e = f->Text1;
            const int lines = WindowArrangement::tileLines * e->fontMetrics().lineSpacing();
            QVERIFY2(e->viewport()->height() - 2 * e->document()->documentMargin() >= lines,
                     qPrintable(u"%1: %2 px for %3"_s.arg(toText(r)).arg(e->viewport()->height()).arg(lines)));
            for (Form1 *g : docs)
                QVERIFY(f == g || !r.intersects(g->subWindow()->geometry()));
        }
        // The active window first, then back through the ones used before it,
        // row by row or column by column.
        const bool byRows = command == u"Justera horisontalt"_s;
        QList<Form1 *> placed = docs;
        std::sort(placed.begin(), placed.end(), [byRows](Form1 *a, Form1 *b) {
            const QPoint p = a->subWindow()->pos(), q = b->subWindow()->pos();
            return byRows ? std::pair(p.y(), p.x()) < std::pair(q.y(), q.x())
                          : std::pair(p.x(), p.y()) < std::pair(q.x(), q.y());
        });
        QList<Form1 *> used(docs.crbegin(), docs.crend());
        QCOMPARE(placed, used);
        // A grid, not one line of strips.
        if (byRows)
            QCOMPARE(placed[1]->subWindow()->y(), placed[0]->subWindow()->y());
        else
            QCOMPARE(placed[1]->subWindow()->x(), placed[0]->subWindow()->x());
        m_fx->main->resize(mainSize);
    }

    void spellCheckWithoutTheCompanion()
    {
        ed()->setText(u"<P>Text</P>"_s);
        prompts()->expect(u"Filen "_s + spellCheckerProgram() + u" saknas!"_s, Answer::OK, u"Modul saknas"_s);
        run(u"Rättstavning"_s);
        QCOMPARE(prompts()->shown.last().icon, MsgIcon::Exclamation);
        QVERIFY(m_launcher->calls.isEmpty());
        QVERIFY(!QFileInfo::exists(m_workDir + u"tempfil.htm"_s));
        QCOMPARE(ed()->text(), u"<P>Text</P>"_s);
    }

    // The companion corrects the copy; the answer decides what becomes of the document.
    void spellCheck_data()
    {
        QTest::addColumn<QString>("document");
        QTest::addColumn<QByteArray>("corrected");   // "<gone>": the companion removed the copy
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("result");
        QTest::addColumn<bool>("readFailure");
        QTest::newRow("No") << u"<P>Stavnig</P>"_s << "<P>Stavning</P>\r\n"_ba << int(Answer::No)
                            << u"<P>Stavnig</P>"_s << false;
        QTest::newRow("Yes") << u"<P>Stavnig</P>"_s << "<P>Stavning</P>\r\n"_ba << int(Answer::Yes)
                             << u"<P>Stavning</P>"_s << false;
        QTest::newRow("Yes, final line break kept") << u"<P>a</P>\nrad\n"_s << "<P>b</P>\r\nrad\r\n"_ba
                                                    << int(Answer::Yes) << u"<P>b</P>\nrad\n"_s << false;
        QTest::newRow("Yes, Swedish letters") << u"smorgas"_s << "sm\xf6rg\xe5s\r\n"_ba << int(Answer::Yes)
                                              << u"smörgås"_s << false;
        QTest::newRow("Yes, copy gone") << u"<P>kvar</P>"_s << "<gone>"_ba << int(Answer::Yes) << u"<P>kvar</P>"_s
                                        << true;
    }
    void spellCheck()
    {
        QFETCH(QString, document);
        QFETCH(QByteArray, corrected);
        QFETCH(int, answer);
        QFETCH(QString, result);
        QFETCH(bool, readFailure);
        writeBytes(spellCheckerProgram(), "#!/bin/sh\n");
        ed()->setText(document);
        ed()->setSelStart(3);
        QString seen;
        m_launcher->work = [&](const QStringList &arguments) {
            QCOMPARE(arguments.size(), 1);
            QFile copy(arguments.first());
            QVERIFY(copy.open(QIODevice::ReadOnly));
            seen = QString::fromUtf8(copy.readAll());
            copy.close();
            if (corrected == "<gone>")
                QFile::remove(arguments.first());
            else
                writeBytes(arguments.first(), corrected);
        };
        prompts()->expect(u"Vill du uppdatera aktuellt dokument med det stavningskontrollerade dokumentet?"_s, answer,
                          u"Uppdatera dokument"_s);
        if (readFailure)
            prompts()->expect(u"kunde inte läsas"_s, Answer::OK, u"Uppdatera dokument"_s);
        run(u"Rättstavning"_s);

        QCOMPARE(m_launcher->calls.size(), 1);
        QCOMPARE(m_launcher->calls[0].program, spellCheckerProgram());
        QCOMPARE(m_launcher->calls[0].arguments, QStringList{m_workDir + u"tempfil.htm"_s});
        QVERIFY(m_launcher->calls[0].waited);
        QCOMPARE(seen.left(document.size()), document);
        QCOMPARE(state().DialogAnswer, answer);
        QCOMPARE(ed()->text(), result);
        if (answer == Answer::Yes && !readFailure)
            QCOMPARE(ed()->selStart(), 0);
        // The copy stays in the working folder, still the program's for the next preview to replace.
        QCOMPARE(QFileInfo::exists(m_workDir + u"tempfil.htm"_s), !readFailure);
        QCOMPARE(WritePreviewFile(), m_workDir + u"tempfil.htm"_s);
        if (readFailure) {
            // One full stop between the reason and what follows.
            const QString told = prompts()->shown.last().text;
            QVERIFY2(told.endsWith(u"finns inte. Dokumentet lämnas oförändrat."_s), qPrintable(told));
        }
    }

    void spellCheckerThatDoesNotStart()
    {
        writeBytes(spellCheckerProgram(), "#!/bin/sh\n");
        m_launcher->runResult = std::nullopt;
        ed()->setText(u"text"_s);
        prompts()->expect(u"kunde inte startas"_s, Answer::OK, u"Rättstavning"_s);
        run(u"Rättstavning"_s);
        QCOMPARE(ed()->text(), u"text"_s);
    }

    void spellCheckWithoutACopy()
    {
        writeBytes(spellCheckerProgram(), "#!/bin/sh\n");
        state().WorkDir = m_fx->env.root() + u"/finns inte/"_s;
        ed()->setText(u"text"_s);
        prompts()->expect(u"Kunde ej skapa tempfilen"_s, Answer::OK, u"Granska dokument i webläsare"_s);
        run(u"Rättstavning"_s);
        QVERIFY(m_launcher->calls.isEmpty());
        QCOMPARE(ed()->text(), u"text"_s);
    }

    void replaceInFiles()
    {
        prompts()->expect(u"Tillbehörsprogrammet "_s + replaceInFilesProgram() + u" saknas. Installera om Orbelune..."_s,
                          Answer::OK, u"Programtillbehör saknas"_s);
        run(u"SökBytutIFiler"_s);
        QVERIFY(m_launcher->calls.isEmpty());

        writeBytes(replaceInFilesProgram(), "#!/bin/sh\n");
        run(u"SökBytutIFiler"_s);
        QCOMPARE(m_launcher->calls.size(), 1);
        QCOMPARE(m_launcher->calls[0].program, replaceInFilesProgram());
        QVERIFY(m_launcher->calls[0].arguments.isEmpty());
        QVERIFY(!m_launcher->calls[0].waited);
    }

    void fileManagerOnTheWorkingFolder()
    {
        run(u"Utforskaren"_s);
        QCOMPARE(m_launcher->opened, QList<QUrl>{QUrl::fromLocalFile(m_workDir)});
    }

    // The desktop's opener is watched to its end: when it found no file
    // manager, the user is told, once it has ended; when it opened one,
    // nothing is said.
    void fileManagerThatDidNotOpenIsTold_data()
    {
        QTest::addColumn<FakeDesktopOpener::Ending>("ending");
        QTest::addColumn<bool>("told");
        QTest::newRow("a file manager opened") << FakeDesktopOpener::Ending::Opens << false;
        QTest::newRow("no file manager") << FakeDesktopOpener::Ending::FindsNoProgram << true;
        QTest::newRow("no opener on the desktop") << FakeDesktopOpener::Ending::NotInstalled << true;
    }
    void fileManagerThatDidNotOpenIsTold()
    {
        QFETCH(FakeDesktopOpener::Ending, ending);
        QFETCH(bool, told);
        FakeDesktopOpener opener(ending);
        auto launcher = std::make_unique<WatchedLauncher>();
        WatchedLauncher *watched = launcher.get();
        Services::setLauncher(std::move(launcher));
        if (told)
            prompts()->expect(u"Filhanteraren kunde inte startas för mappen "_s + m_workDir + u"..."_s, Answer::OK,
                              u"Utforskaren"_s);
        const qsizetype before = prompts()->shown.size();
        run(u"Utforskaren"_s);
        // Not while the command runs: the window goes on meanwhile.
        QCOMPARE(prompts()->shown.size(), before);
        watched->waitForEnds(1);
        QCOMPARE(prompts()->shown.size(), before + (told ? 1 : 0));
        if (ending != FakeDesktopOpener::Ending::NotInstalled)
            QCOMPARE(opener.arguments(), QStringList{QString::fromLatin1(QUrl::fromLocalFile(m_workDir).toEncoded())});
    }

    void editCommands()
    {
        ed()->setText(u"abc"_s);
        // As a loaded document: no history before the typing.
        ed()->document()->clearUndoRedoStacks();
        MainWindowFixture::type(m_doc, u"def"_s);
        QCOMPARE(ed()->text(), u"abcdef"_s);
        run(u"Ångra/gör om"_s);
        QCOMPARE(ed()->text(), u"abc"_s);

        MainWindowFixture::type(m_doc, u"x"_s);
        run(u"ÅngraGörOm"_s);
        QCOMPARE(ed()->text(), u"abc"_s);

        ed()->setSelStart(1);
        run(u"MarkeraAllt"_s);
        QCOMPARE(ed()->selStart(), 0);
        QCOMPARE(ed()->selLength(), 3);

        // The tools that do nothing at all.
        const qsizetype boxes = prompts()->shown.size();
        for (const QString &name : {u"PasteDel"_s, u"AddSelText"_s, u"SökFilerIDisk"_s})
            run(name);
        QCOMPARE(ed()->text(), u"abc"_s);
        QCOMPARE(ed()->selLength(), 3);
        QCOMPARE(prompts()->shown.size(), boxes);
        QVERIFY(m_launcher->calls.isEmpty());
    }
};

QTEST_MAIN(TstWindowCommands)
#include "tst_WindowCommands.moc"
