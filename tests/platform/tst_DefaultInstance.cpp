#include <QCloseEvent>
#include <QDialog>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include "platform/DefaultInstance.h"

struct Counts {
    int made = 0;
    int loads = 0;
    int destroyed = 0;
};

// A dialog as the program writes them: private making, a load step, a
// button whose handler unloads its own window and then goes on working.
class Probe : public QDialog, public DefaultInstance<Probe> {
    Q_OBJECT
    friend class DefaultInstance<Probe>;

public:
    static inline Counts counts;
    QLabel *Label1 = nullptr;
    QPushButton *Command1 = nullptr;
    QString afterUnload;

    void Form_Load() { ++counts.loads; }

    void Command1_Click()
    {
        unload();
        // What real handlers do after unloading: let the screen catch up,
        // then touch their own controls.
        QCoreApplication::processEvents();
        Label1->setText(QStringLiteral("klart"));
        afterUnload = Label1->text();
    }

protected:
    void closeEvent(QCloseEvent *event) override
    {
        event->accept();
        if (isDefaultInstance(this))
            unload();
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

    void handlerThatUnloadsItsOwnWindowFinishesAndTheNextTouchIsFresh()
    {
        QPointer<Probe> old = Probe::instance();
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
