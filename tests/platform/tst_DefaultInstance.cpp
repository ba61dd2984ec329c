#include <QCloseEvent>
#include <QDialog>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include "platform/DefaultWindow.h"

struct Counts {
    int made = 0;
    int loads = 0;
    int destroyed = 0;
};

// The ways a dialog goes: unloaded by its own handler, or closed through
// close() (the close box does the same), reject() or the Escape key.
enum class Ending { Unload, Close, Reject, Escape };
Q_DECLARE_METATYPE(Ending)

static void closeWindow(QDialog *w, Ending how)
{
    switch (how) {
    case Ending::Unload:
        break;
    case Ending::Close:
        w->close();
        break;
    case Ending::Reject:
        w->reject();
        break;
    case Ending::Escape:
        QTest::keyClick(w, Qt::Key_Escape);
        break;
    }
}

// A dialog as the program writes them: private making, a load step, a
// button whose handler makes its own window go and then goes on working.
class Probe : public DefaultDialog<Probe> {
    Q_OBJECT
    friend class DefaultInstance<Probe>;

public:
    static inline Counts counts;
    QLabel *Label1 = nullptr;
    QPushButton *Command1 = nullptr;
    QString afterUnload;
    Ending ending = Ending::Unload;

    void Form_Load() { ++counts.loads; }

    void Command1_Click()
    {
        if (ending == Ending::Unload) {
            unload();
            // What real handlers do after unloading: let the screen catch
            // up, then touch their own controls.
            QCoreApplication::processEvents();
        } else {
            // Closing goes through the close event, so the window may go as
            // soon as an event loop turns, the handler's own processEvents()
            // included: a handler that closes its window touches it before.
            closeWindow(this, ending);
        }
        Label1->setText(QStringLiteral("klart"));
        afterUnload = Label1->text();
    }

private:
    Probe()
    {
        ++counts.made;
        Label1 = new QLabel(this);
        Command1 = new QPushButton(QStringLiteral("OK"), this);
        Command1->setGeometry(0, 0, 80, 30);
        connect(Command1, &QPushButton::clicked, this, &Probe::Command1_Click);
    }
    ~Probe() override { ++counts.destroyed; }
};

// Has more to do on unloading than the template: closing runs it too.
class OwnUnload : public DefaultDialog<OwnUnload> {
    Q_OBJECT
    friend class DefaultInstance<OwnUnload>;

public:
    static inline int ownUnloads = 0;
    static void unload()
    {
        ++ownUnloads;
        DefaultInstance<OwnUnload>::unload();
    }

private:
    OwnUnload() = default;
};

// Refuses to close while it works; once done, closes as the others do.
class Busy : public DefaultDialog<Busy> {
    Q_OBJECT
    friend class DefaultInstance<Busy>;

public:
    bool busy = true;
    int refused = 0;

protected:
    void closeEvent(QCloseEvent *event) override
    {
        if (busy) {
            ++refused;
            event->ignore();
            return;
        }
        DefaultDialog::closeEvent(event);
    }

private:
    Busy() = default;
};

// A window that is no dialog; its base takes the making arguments.
class PlainWindow : public DefaultWindow<PlainWindow, QWidget> {
    Q_OBJECT
    friend class DefaultInstance<PlainWindow>;

private:
    PlainWindow()
        : DefaultWindow(nullptr, Qt::Tool)
    {
    }
};

// Runs its Form_Load itself, on every opening.
class OpensLater : public QWidget, public DefaultInstance<OpensLater, NoLoadStep> {
    Q_OBJECT
    friend class DefaultInstance<OpensLater, NoLoadStep>;

public:
    int loads = 0;
    void Form_Load() { ++loads; }

private:
    OpensLater() = default;
};

// No load step at all; goes by itself when it closes.
class GoesOnClose : public QWidget, public DefaultInstance<GoesOnClose> {
    Q_OBJECT
    friend class DefaultInstance<GoesOnClose>;

private:
    GoesOnClose() { setAttribute(Qt::WA_DeleteOnClose); }
};

// A load step that finds it cannot go on and unloads its own window.
class GivesUpInLoad : public QWidget, public DefaultInstance<GivesUpInLoad> {
    Q_OBJECT
    friend class DefaultInstance<GivesUpInLoad>;

public:
    void Form_Load() { unload(); }

private:
    GivesUpInLoad() = default;
};

static void flushDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

class TestDefaultInstance : public QObject {
    Q_OBJECT

    // The ways a window closes; with withUnload, also its handler's unload().
    static void endings(bool withUnload = false)
    {
        QTest::addColumn<Ending>("how");
        if (withUnload)
            QTest::newRow("unload") << Ending::Unload;
        QTest::newRow("close") << Ending::Close;
        QTest::newRow("reject") << Ending::Reject;
        QTest::newRow("Escape") << Ending::Escape;
    }

private Q_SLOTS:
    void init()
    {
        Probe::destroyInstance();
        flushDeletes();
        Probe::counts = {};
    }

    void firstTouchMakesItUnshownAndLoadsItOnce()
    {
        QVERIFY(!Probe::isLoaded());
        QVERIFY(!Probe::existing());
        QCOMPARE(Probe::counts.made, 0);   // asking whether it exists makes nothing

        Probe *p = Probe::instance();
        QVERIFY(p);
        QVERIFY(!p->isVisible());
        QVERIFY(Probe::isLoaded());
        QCOMPARE(Probe::existing(), p);
        QCOMPARE(Probe::instance(), p);
        QCOMPARE(Probe::counts.made, 1);
        QCOMPARE(Probe::counts.loads, 1);
    }

    void unloadForgetsAtOnceAndDestroysAtTheNextTurn()
    {
        QPointer<Probe> p = Probe::instance();
        p->show();
        Probe::unload();
        QVERIFY(!Probe::isLoaded());
        QVERIFY(!Probe::existing());
        QVERIFY(p);
        QVERIFY(!p->isVisible());
        QCOMPARE(Probe::counts.destroyed, 0);
        flushDeletes();
        QVERIFY(!p);
        QCOMPARE(Probe::counts.destroyed, 1);

        Probe::unload();   // nothing loaded: nothing happens
        QCOMPARE(Probe::counts.made, 1);
    }

    void handlerThatUnloadsItsOwnWindowFinishesAndTheNextTouchIsFresh_data() { endings(true); }

    void handlerThatUnloadsItsOwnWindowFinishesAndTheNextTouchIsFresh()
    {
        QFETCH(Ending, how);
        QPointer<Probe> old = Probe::instance();
        old->ending = how;
        old->show();
        QVERIFY(QTest::qWaitForWindowExposed(old));
        QTest::mouseClick(old->Command1, Qt::LeftButton);
        QVERIFY(old);
        QCOMPARE(old->afterUnload, QStringLiteral("klart"));
        QVERIFY(!old->isVisible());
        QVERIFY(!Probe::isLoaded());

        Probe *fresh = Probe::instance();
        QVERIFY(fresh != old.data());
        QCOMPARE(Probe::counts.loads, 2);
        flushDeletes();
        QVERIFY(!old);
        QCOMPARE(Probe::instance(), fresh);
    }

    void anOldWindowClosingLeavesTheFreshOneAlone()
    {
        QPointer<Probe> old = Probe::instance();
        Probe::unload();
        Probe *fresh = Probe::instance();
        old->close();
        QCOMPARE(Probe::existing(), fresh);
        fresh->show();
        fresh->close();
        QVERIFY(!Probe::isLoaded());
    }

    void closingTheDefaultInstanceUnloadsIt_data() { endings(); }

    void closingTheDefaultInstanceUnloadsIt()
    {
        QFETCH(Ending, how);
        QPointer<Probe> p = Probe::instance();
        p->show();
        QVERIFY(QTest::qWaitForWindowExposed(p));
        closeWindow(p, how);
        QVERIFY(!Probe::isLoaded());
        QVERIFY(p);   // gone at the next turn, not in mid-call
        QVERIFY(!p->isVisible());
        flushDeletes();
        QVERIFY(!p);
        QCOMPARE(Probe::counts.destroyed, 1);

        QVERIFY(Probe::instance());
        QCOMPARE(Probe::counts.made, 2);
        QCOMPARE(Probe::counts.loads, 2);
    }

    void closingAWindowThatIsNoLongerTheDefaultOnlyClosesIt_data() { endings(); }

    void closingAWindowThatIsNoLongerTheDefaultOnlyClosesIt()
    {
        QFETCH(Ending, how);
        QPointer<Probe> old = Probe::instance();
        Probe::unload();
        Probe *fresh = Probe::instance();
        fresh->show();
        old->show();
        closeWindow(old, how);
        QVERIFY(!old->isVisible());
        QCOMPARE(Probe::existing(), fresh);
        QVERIFY(fresh->isVisible());
        flushDeletes();
        QVERIFY(!old);
        QCOMPARE(Probe::existing(), fresh);
        QCOMPARE(Probe::counts.made, 2);
    }

    void closingRunsTheClassesOwnUnload_data() { endings(); }

    void closingRunsTheClassesOwnUnload()
    {
        QFETCH(Ending, how);
        OwnUnload::ownUnloads = 0;
        QPointer<OwnUnload> w = OwnUnload::instance();
        w->show();
        closeWindow(w, how);
        QCOMPARE(OwnUnload::ownUnloads, 1);
        QVERIFY(!OwnUnload::isLoaded());
        flushDeletes();
        QVERIFY(!w);
    }

    void escapeOnAWindowThatRefusesToCloseLeavesItOpen()
    {
        QPointer<Busy> w = Busy::instance();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        QTest::keyClick(w, Qt::Key_Escape);
        QCOMPARE(w->refused, 1);
        QVERIFY(w->isVisible());
        QVERIFY(Busy::isLoaded());

        w->busy = false;
        QTest::keyClick(w, Qt::Key_Escape);
        QVERIFY(!w->isVisible());
        QVERIFY(!Busy::isLoaded());
        flushDeletes();
        QVERIFY(!w);
    }

    void aWindowThatIsNoDialogUnloadsWhenClosed()
    {
        QPointer<PlainWindow> w = PlainWindow::instance();
        QVERIFY(w->windowFlags().testFlag(Qt::Tool));
        w->show();
        QVERIFY(w->close());
        QVERIFY(!w->isVisible());
        QVERIFY(!PlainWindow::isLoaded());
        flushDeletes();
        QVERIFY(!w);
    }

    void destroyInstanceDeletesAtOnce()
    {
        QPointer<Probe> p = Probe::instance();
        Probe::destroyInstance();
        QVERIFY(!p);
        QVERIFY(!Probe::isLoaded());
        QCOMPARE(Probe::counts.destroyed, 1);
    }

    void aWindowThatGoesByItselfIsForgotten()
    {
        QPointer<GoesOnClose> w = GoesOnClose::instance();
        w->show();
        w->close();
        flushDeletes();
        QVERIFY(!w);
        QVERIFY(!GoesOnClose::isLoaded());
        QVERIFY(GoesOnClose::instance());
        GoesOnClose::destroyInstance();
    }

    void aWindowThatLoadsOnOpeningIsOnlyMade()
    {
        OpensLater *w = OpensLater::instance();
        QCOMPARE(w->loads, 0);
        OpensLater::destroyInstance();
    }

    void aLoadStepThatUnloadsStillGivesTheCallerAWindow()
    {
        QPointer<GivesUpInLoad> w = GivesUpInLoad::instance();
        QVERIFY(w);
        QVERIFY(!GivesUpInLoad::isLoaded());
        flushDeletes();
        QVERIFY(!w);
    }
};

QTEST_MAIN(TestDefaultInstance)
#include "tst_DefaultInstance.moc"
