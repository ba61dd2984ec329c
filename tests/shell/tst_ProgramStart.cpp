#include <QLocale>
#include <QTimer>
#include <QtTest>

#include "core/base/MainWindow.h"
#include "platform/Services.h"
#include "platform/SettingsStore.h"
#include "shell/Startup.h"
#include "support/TestEnv.h"

using namespace Qt::StringLiterals;

// The program as it starts for real, from the entry that makes the
// application object, on a machine whose locale is C: it speaks Swedish
// whatever the machine does. (The other tests make the program Swedish
// themselves, so only this one sees whether the start does.)
class TstProgramStart : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void theStartMakesTheProgramSwedish()
    {
        QCOMPARE(QLocale::system().name(), u"C"_s);
        QCOMPARE(QLocale().language(), QLocale::Swedish);
        QCOMPARE(QLocale().territory(), QLocale::Sweden);
        QCOMPARE(QLocale().toString(1.5, 'f', 1), u"1,5"_s);
        QCOMPARE(QLocale().toString(QDate(2026, 12, 15), QLocale::ShortFormat), u"2026-12-15"_s);
        // Qt's own windows: Debian's catalogue, and the program's additions to it.
        QCOMPARE(QCoreApplication::translate("QFileDialog", "&New Folder"), u"&Ny mapp"_s);
        QVERIFY(mainWindow());
    }
};

namespace {

TestEnv *world = nullptr;
int result = -1;

// Runs as the program makes its application object: the test's world is
// set up before the start reads its folders and settings, and the checks run
// once the program turns to its events.
void whenTheApplicationIsMade()
{
    world = new TestEnv(false);
    SettingsStore &store = Services::settings();
    // No first-start notice and no tip of the day: nobody answers them here.
    store.set(u"Default"_s, u"SkipPathNS"_s, u"Yes"_s);
    store.set(u"Default"_s, u"SkipPathIE"_s, u"Yes"_s);
    store.set(u"Default"_s, u"ShowTip"_s, u"0"_s);
    store.set(u"Default"_s, u"ShowReminder"_s, u"0"_s);
    // Once the main window is up, so the start has run past its windows.
    auto *poll = new QTimer(QCoreApplication::instance());
    QObject::connect(poll, &QTimer::timeout, poll, [poll] {
        if (!mainWindow() || !mainWindow()->isVisible())
            return;
        poll->stop();
        TstProgramStart checks;
        result = QTest::qExec(&checks, QCoreApplication::arguments());
        RequestQuit();
    });
    poll->start(10);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(whenTheApplicationIsMade)

int main(int, char **argv)
{
    qputenv("LC_ALL", "C");
    qputenv("LANG", "C");
    qunsetenv("LANGUAGE");
    // The program's own start, with no document named.
    char *programOnly[] = {argv[0], nullptr};
    runOrbelune(1, programOnly);
    delete world;
    if (result < 0) {
        qCritical("the program ended before its main window was up");
        return 1;
    }
    return result;
}

#include "tst_ProgramStart.moc"
