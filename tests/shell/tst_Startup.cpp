/*
 * Tests the program's start routine, which is reached through Main, RunProgram and the main
 * window's own load and close. init builds a fresh TestEnv before each case. Its modal driver
 * counts each TipsBox instead of running it and shows every other dialog without blocking, so the
 * start goes on. Its fake prompts answer the messages each case expects. cleanup takes the
 * program-wide pieces down in order: the online probe, then the instance lock, the singletons and
 * the main window, then deferred deletes, and the environment last. The cases cover the
 * single-instance lock, error handling and the settings reset, damaged or cut-off settings files,
 * the splash, and window placement in twips.
 */
#include <QCheckBox>
#include <QtTest>
#include <QWindow>
#include <QTimer>
#include <filesystem>
#include <csignal>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "core/base/AppIcon.h"

#include "core/base/AppState.h"
#include "core/settings/GlobSetup.h"
#include "shell/MDIForm1.h"
#include "core/settings/Setup.h"
#include "shell/SingleInstance.h"
#include "shell/Startup.h"
#include "core/help/TipsBox.h"
#include "documents/Documents.h"
#include "documents/DocumentsInternal.h"
#include "documents/Form1.h"
#include "core/info/StatusWindows.h"
#include "shell/frmSplash.h"
#include "platform/AppPaths.h"
#include "platform/CommandBar.h"
#include "platform/Prompts.h"
#include "platform/SafeWrite.h"
#include "platform/SaveRecovery.h"
#include "sitetools/SiteServices.h"
#include "support/TestEnv.h"

namespace {

// Section name used by most settings the start reads and writes.
const QString D = QStringLiteral("Default");

// Reads Services each time, so a case that installs a new SettingsStore with Services::setSettings
// reaches that one through this helper too.
SettingsStore &store()
{
    return Services::settings();
}

// The bands the start-up and the exit address, as the designed layout has them.
void makeBands()
{
    // MDIForm1::instance() makes the main window when none exists, so this may create it; both
    // checks let a second call leave the bands as they are.
    CommandBar *bar = MDIForm1::instance()->barMain;
    if (!bar->band("Statusrad")) {
        CommandBand *status = bar->addBand("Statusrad", CommandBand::Kind::Status);
        // Each status tool starts with its own name as caption, so the exit test can see that
        // DocRed and RowCount were given other captions in the saved layout.
        for (const char *name : {"AppTitle", "DocRed", "RowCount"})
            status->addTool(0, name)->setCaption(name);
    }
    // An empty docList band: the exit test fills it and then checks that the saved layout keeps
    // the band but none of its tools.
    if (!bar->band("docList"))
        bar->addBand("docList");
}

} // namespace

// Drives the start and exit paths against the fake environment that init sets up; each slot is one
// case, and the _data slots feed rows to the case of the same name.
class TestStartup : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void secondInstanceIsRefused();
    void alreadyStartedIsShownInFront();
    void aLeftOverLockDoesNotBlock();
    void firstStartOpensTheMainWindow();
    void tipOfTheDay_data();
    void tipOfTheDay();
    void errorHandlingOffersTheReset();
    void errorHandlingWithoutReset_data();
    void errorHandlingWithoutReset();
    void outOfMemoryEndsTheStart();
    void commandLineDocument();
    void commandLineWithoutDotOpensNothing();
    void dayNoteAtStart_data();
    void dayNoteAtStart();
    void updateOffer_data();
    void updateOffer();
    void homePageAddress();
    void damagedSettingsAreReportedOnce();
    void unreadableSettingsAreReportedAndKept();
    void oversizedSettingsAreReportedAsDamaged();
    void aCutOffSaveOfTheSettingsIsSettled();
    void aCutOffSaveIsSweptWhereverItWas();
    void missingSplashPicture();
    void installationThatCannotBeFilled();
    void splashLayoutAndClose();
    void placementIsRestored_data();
    void placementIsRestored();
    void placementOffTheScreensIsBroughtBack_data();
    void placementOffTheScreensIsBroughtBack();
    void exitSavesLayoutAndPlacement();
    void exitAfterResetWritesNothingBack();
    void closingDuringTheStartEndsTheProgram_data();
    void closingDuringTheStartEndsTheProgram();
    void theLockGoesWithTheMainWindow();
    void theProgramsIconIsOnEveryWindow();

private:
    // Number of TipsBox dialogs the modal driver has seen in the current case; init sets it back
    // to zero.
    int m_tips = 0;
    std::unique_ptr<TestEnv> m_env;   // outlives the windows and the lock of a test
};

void TestStartup::init()
{
    m_env = std::make_unique<TestEnv>(false);
    // Reset here as well as at declaration, because QtTest reuses one object for all cases.
    m_tips = 0;
    // The tip of the day is counted; the day's note stays up for the case to read.
    m_env->modal->driver = [this](QDialog *d) {
        // The tip dialog is never run; it must arrive with its start-up box ticked, which matches
        // GlobSetup's TipsYes being checked after a first start.
        if (auto *tips = qobject_cast<TipsBox *>(d)) {
            QVERIFY(tips->chkLoadTipsAtStartup->isChecked());
            ++m_tips;
        } else {
            // Shown without blocking: the driver returns at once and the start carries on, while
            // the window stays open for dayNoteAtStart to read.
            d->show();
        }
    };
    // With an empty probe IsOnline is false, as updateOffer shows, so no update question comes
    // unless a case installs a probe.
    SetOnlineProbe({});
}

// The lock is released before the main window is destroyed, so a case that failed halfway cannot
// leave it held for the next case's tryAcquire.
void TestStartup::cleanup()
{
    SetOnlineProbe({});
    SingleInstance::program().release();
    GlobalMessages::unload();
    TipsBox::unload();
    GlobSetup::unload();
    frmSplash::unload();
    HideStatus();
    MDIForm1::destroyInstance();
    // Set by the cases that point the start at another shipped folder; clearing it keeps the next
    // case on the default.
    qunsetenv("ORBELUNE_SHIPPED");
    // Widgets closed with deleteLater are only freed when deferred deletes are delivered; this
    // happens while the TestEnv they may use still exists.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_env.reset();
}

// The lock is held by another SingleInstance object in this same process, so tryAcquire in Main
// fails just as it would for a second process.
void TestStartup::secondInstanceIsRefused()
{
    TestEnv &env = *m_env;
    fillInstallation();
    SingleInstance running;
    QVERIFY(running.tryAcquire());
    env.prompts->expect(" är redan startat!", Answer::OK, "Programstart avbryts");
    QVERIFY(!Main(QString()));
    QCOMPARE(env.prompts->shown.size(), 1);
    QCOMPARE(env.prompts->shown.first().text, QString::fromUtf8("Orbelune är redan startat!"));
    QCOMPARE(env.prompts->shown.first().icon, MsgIcon::Exclamation);
    QVERIFY(!MDIForm1::existing());
    QVERIFY(!frmSplash::existing());
    QVERIFY(running.isHeld());   // the running one is untouched
    // Nothing was written to the Default section: the refusal comes before the start touches the
    // settings.
    QVERIFY(store().list(D).isEmpty());
}

// The message of a second start is the real question window, brought above
// the running program's windows; the windows shown after it are not.
void TestStartup::alreadyStartedIsShownInFront()
{
    fillInstallation();
    SingleInstance running;
    QVERIFY(running.tryAcquire());
    // The real prompt implementation replaces the fake, so an actual modal box appears and Main
    // blocks inside it until the timer below closes it.
    Services::setPrompts(std::make_unique<QtPrompts>());
    QString title;
    bool onTop = false;
    QTimer answer;
    answer.setInterval(10);
    // Polls every 10 ms. Once the modal box is active, the handler records its title and
    // stays-on-top flag, then sends Escape to close it.
    QObject::connect(&answer, &QTimer::timeout, [&] {
        QWidget *box = QApplication::activeModalWidget();
        if (!box)
            return;
        title = box->windowTitle();
        onTop = box->windowHandle() && box->windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint);
        QTest::keyClick(box, Qt::Key_Escape);
    });
    answer.start();
    QTimer::singleShot(20000, [] {   // never hang the run when the box does not come
        if (QWidget *box = QApplication::activeModalWidget())
            box->close();
    });
    QVERIFY(!Main(QString()));
    answer.stop();
    QCOMPARE(title, QStringLiteral("Programstart avbryts"));
    QVERIFY(onTop);
    QVERIFY(!MDIForm1::existing());

    // A window made after the refusal, which must not have inherited the stays-on-top hint given
    // to the box.
    QWidget later;
    later.show();
    QVERIFY(later.windowHandle());
    QVERIFY(!later.windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint));
}

void TestStartup::aLeftOverLockDoesNotBlock()
{
    // A lock file naming a live process (this one) that does not answer: left by a crash.
    QDir().mkpath(QFileInfo(SingleInstance::lockFilePath()).absolutePath());
    QFile lock(SingleInstance::lockFilePath());
    QVERIFY(lock.open(QIODevice::WriteOnly));
    // Three lines: this process's id, the application name and the host name. The id names a live
    // process, yet nothing answers on the socket.
    lock.write(QByteArray::number(QCoreApplication::applicationPid()) + "\n" +
               QCoreApplication::applicationName().toUtf8() + "\n" + QSysInfo::machineHostName().toUtf8() + "\n");
    lock.close();
    SingleInstance instance;
    QVERIFY(instance.tryAcquire());
    SingleInstance second;
    QVERIFY(!second.tryAcquire());
    instance.release();
    // The released lock passes to the waiting object, so after a stale file the lock behaves as
    // usual.
    QVERIFY(second.tryAcquire());
}

void TestStartup::firstStartOpensTheMainWindow()
{
    // There is no fillInstallation here, and no skip keys are set, so the 'Ingen webläsare
    // upptäckt' prompt is the one message expected.
    TestEnv &env = *m_env;   // the start fills the installation folder itself
    makeBands();
    env.prompts->expect("Ingen webläsare upptäckt", Answer::OK);
    QVERIFY(Main(QString()));
    QVERIFY2(env.prompts->allUsed(), qPrintable(env.prompts->pending().join(", ")));
    QCOMPARE(env.prompts->shown.size(), 1);

    MDIForm1 *main = MDIForm1::existing();
    QVERIFY(main && main->isVisible());
    // With no FormWindowState stored, the first start opens the window maximised.
    QVERIFY(main->windowState() & Qt::WindowMaximized);
    QCOMPARE(main->windowTitle(), QStringLiteral("Orbelune"));
    QVERIFY(!frmSplash::existing());
    // With no ShowTip stored, the tip is shown once.
    QCOMPARE(m_tips, 1);
    QVERIFY(GlobSetup::instance()->TipsYes->isChecked());
    QVERIFY(state().SetupReady);
    QVERIFY(DocumentActivationOn());
    QCOMPARE(state().SearchDirection, 1);
    QVERIFY(state().ChosenPath.isEmpty());
    QCOMPARE(main->barMain->band("Statusrad")->tool("AppTitle")->caption(), QStringLiteral("Version 6.6"));
    // The start makes the installation folder the process's working folder.
    QCOMPARE(QDir::currentPath(), AppPaths::appPath());
    // The start copies the splash picture into the installation itself.
    QVERIFY(QFileInfo(AppPaths::path("sys/splash2.gif")).isFile());
    QCOMPARE(store().get(D, "AppPath"), AppPaths::appPath());
    QVERIFY(SingleInstance::program().isHeld());
    // The busy cursor set during the start must be restored on the way out.
    QVERIFY(!QApplication::overrideCursor());
}

void TestStartup::tipOfTheDay_data()
{
    // ShowTip is read as text. Only a value that is exactly 1 once blanks are trimmed turns the
    // tip on; "2", "1.5", a word and an empty value all turn it off.
    QTest::addColumn<QString>("showTip");
    QTest::addColumn<bool>("shown");
    QTest::newRow("1") << "1" << true;
    QTest::newRow("1 with blanks") << " 1 " << true;
    QTest::newRow("0") << "0" << false;
    QTest::newRow("2") << "2" << false;
    QTest::newRow("word") << "abc" << false;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("decimal") << "1.5" << false;
}

void TestStartup::tipOfTheDay()
{
    QFETCH(QString, showTip);
    QFETCH(bool, shown);
    TestEnv &env = *m_env;
    fillInstallation();
    store().set(D, "ShowTip", showTip);
    env.prompts->expect("Ingen webläsare upptäckt", Answer::OK);
    QVERIFY(Main(QString()));
    QCOMPARE(m_tips, shown ? 1 : 0);
    // The start reads the choice from the store; the settings window is not
    // made again to hold it, and shows it when it is opened.
    QVERIFY(!GlobSetup::isLoaded());
    // TipsYes and TipsNo always show opposite states, both taken from the store.
    QCOMPARE(GlobSetup::instance()->TipsYes->isChecked(), shown);
    QCOMPARE(GlobSetup::instance()->TipsNo->isChecked(), !shown);
    QVERIFY(MDIForm1::existing()->isVisible());
}

// A std::runtime_error thrown while the tip dialog is shown is reported as error number 51.
// Accepting both questions wipes the Default section, and the start still ends with Main returning
// false.
void TestStartup::errorHandlingOffersTheReset()
{
    TestEnv &env = *m_env;
    fillInstallation();
    store().set(D, "FormWidth", "12000");
    store().set(D, "SkipPathNS", "Yes");
    // Lives in another section, which the reset leaves alone; only Default keys such as FormWidth
    // are removed.
    store().set("Recent Files", "/home/anna/a.htm", "1");
    env.modal->driver = [](QDialog *d) {
        if (qobject_cast<TipsBox *>(d))
            throw std::runtime_error("tips");
    };
    env.prompts->expect("Fel nummer 51 har uppstått!", Answer::Yes, "Fel upptäckt vid programinitiering");
    env.prompts->expect("Vill du radera alla personliga inställningar", Answer::Yes);
    // Other cases show that SkipPathNS=Yes keeps this prompt away, so it is expected here only
    // because the reset removed that key.
    env.prompts->expect("Ingen webläsare upptäckt", Answer::OK);
    env.prompts->expect("Du måste starta om detta program", Answer::OK);
    env.prompts->expect("Starta om detta program för att se om felet är åtgärdat...", Answer::OK,
                        "Programmets inställningar är återställda");
    QVERIFY(!Main(QString()));
    QVERIFY2(env.prompts->allUsed(), qPrintable(env.prompts->pending().join(", ")));
    const MessageRequest &offer = env.prompts->shown.first();
    QCOMPARE(offer.icon, MsgIcon::Question);
    QCOMPARE(offer.buttons, MsgButtons::YesNo);
    // Yes is the default button, so pressing Enter on the system-modal question accepts the reset.
    QCOMPARE(offer.defaultButton, int(Answer::Yes));
    QVERIFY(offer.systemModal);
    QVERIFY(!store().contains(D, "FormWidth"));
    QCOMPARE(store().get("Recent Files", "/home/anna/a.htm"), QStringLiteral("1"));
    // The lock and the splash are both given up on the failing path, not only on a normal exit.
    QVERIFY(!SingleInstance::program().isHeld());
    QVERIFY(!frmSplash::existing());
}

void TestStartup::errorHandlingWithoutReset_data()
{
    // Two ways to get through the error without a reset: decline the offer at once, or accept it
    // and then decline the reset question itself.
    QTest::addColumn<bool>("offerAccepted");
    QTest::newRow("reset declined at once") << false;
    QTest::newRow("reset declined at its own question") << true;
}

void TestStartup::errorHandlingWithoutReset()
{
    QFETCH(bool, offerAccepted);
    TestEnv &env = *m_env;
    fillInstallation();
    store().set(D, "FormWidth", "12000");
    env.modal->driver = [](QDialog *d) {
        if (qobject_cast<TipsBox *>(d))
            throw StartupError{1234};
    };
    // Comes before the error because SkipPathNS is not set, so the browser check runs before the
    // tip dialog throws.
    env.prompts->expect("Ingen webläsare upptäckt", Answer::OK);
    env.prompts->expect("Fel nummer 1234 har uppstått!", offerAccepted ? Answer::Yes : Answer::No);
    if (offerAccepted)
        env.prompts->expect("Vill du radera alla personliga inställningar", Answer::No);
    else
        env.prompts->expect("Fel nummer 1234 kvarstår, v.v. och rapportera detta", Answer::OK,
                            "Fel upptäckt vid programinitiering");
    QVERIFY(!Main(QString()));
    QVERIFY2(env.prompts->allUsed(), qPrintable(env.prompts->pending().join(", ")));
    // When the reset question is declined, the last message is that Question; when the offer is
    // declined, the Critical note that the error remains comes last.
    QCOMPARE(env.prompts->shown.last().icon, offerAccepted ? MsgIcon::Question : MsgIcon::Critical);
    // Declining at either point leaves the stored settings unchanged.
    QCOMPARE(store().get(D, "FormWidth"), QStringLiteral("12000"));
}

void TestStartup::outOfMemoryEndsTheStart()
{
    TestEnv &env = *m_env;
    fillInstallation();
    env.modal->driver = [](QDialog *d) {
        // std::bad_alloc goes its own way: a memory warning, no reset offer, and the start ends.
        if (qobject_cast<TipsBox *>(d))
            throw std::bad_alloc();
    };
    env.prompts->expect("Ingen webläsare upptäckt", Answer::OK);
    env.prompts->expect("Det är för litet ledigt minne kvar", Answer::OK, "Varning: För litet ledigt minne upptäckt");
    QVERIFY(!Main(QString()));
    QVERIFY(env.prompts->allUsed());
    QVERIFY(env.prompts->shown.last().text.contains("Orbelune, Svensk HTML-Editor! Programstarten avbryts"));
}

void TestStartup::commandLineDocument()
{
    TestEnv &env = *m_env;
    fillInstallation();
    store().set(D, "SkipPathNS", "Yes");
    // The document is written with a CRLF line end.
    const QString doc = env.writeFile("webb/index.htm", "<html><body>Hej</body></html>\r\n");
    QVERIFY(Main(doc));
    // The document's folder, with its trailing slash, becomes the working folder.
    QCOMPARE(state().WorkDir, env.file("webb/"));
    QVERIFY(ActiveDocument());
    // The docList tool bound to the document through its Tag shows the bare file name.
    QCOMPARE(DocTool(ActiveDocument()->Tag)->caption(), QStringLiteral("index.htm"));
    QVERIFY(state().ChosenPath.isEmpty());
    QVERIFY(!QApplication::overrideCursor());
    // Opening a document from the command line adds nothing to Recent Files.
    QVERIFY(store().list("Recent Files").isEmpty());
}

void TestStartup::commandLineWithoutDotOpensNothing()
{
    TestEnv &env = *m_env;
    fillInstallation();
    store().set(D, "SkipPathNS", "Yes");
    QDir().mkpath(env.file("webb"));
    // The argument is a folder name with no dot; the start neither opens it nor sets any folder
    // from it.
    QVERIFY(Main(env.file("webb")));
    QVERIFY(state().WorkDir.isEmpty());
    QVERIFY(state().ChosenPath.isEmpty());
    QVERIFY(MDIForm1::existing()->mdiArea->subWindowList().isEmpty());
}

void TestStartup::dayNoteAtStart_data()
{
    QTest::addColumn<QString>("reminder");
    QTest::addColumn<bool>("shown");
    // ShowReminder "1" shows the note window at the start and "0" does not.
    QTest::newRow("reminders on") << "1" << true;
    QTest::newRow("reminders off") << "0" << false;
}

void TestStartup::dayNoteAtStart()
{
    QFETCH(QString, reminder);
    QFETCH(bool, shown);
    TestEnv &env = *m_env;
    fillInstallation();
    store().set(D, "SkipPathNS", "Yes");
    store().set(D, "ShowReminder", reminder);
    // Two note files with CRLF and Latin-1 text; only the one whose name matches the date in the
    // expected title is shown.
    env.writeFile("app/anteckningar/20261214.ant", "Ring Bo\r\nK\xf6p mj\xf6lk\r\n");
    env.writeFile("app/anteckningar/20261213.ant", "I går\r\n");
    QVERIFY(Main(QString()));
    GlobalMessages *w = GlobalMessages::existing();
    QCOMPARE(w != nullptr && w->isVisible(), shown);
    if (shown) {
        QCOMPARE(w->windowTitle(), QStringLiteral("Egen anteckning 2026-12-14"));
        // CRLF becomes a plain newline, and the Latin-1 bytes are read as ö.
        QCOMPARE(w->Text1->toPlainText(), QString::fromUtf8("Ring Bo\nKöp mjölk\n"));
    }
}

void TestStartup::updateOffer_data()
{
    QTest::addColumn<int>("answer");
    QTest::newRow("yes") << int(Answer::Yes);
    QTest::newRow("no") << int(Answer::No);
}

void TestStartup::updateOffer()
{
    QFETCH(int, answer);
    TestEnv &env = *m_env;
    fillInstallation();
    store().set(D, "SkipPathNS", "Yes");
    // A probe that always reports a connection, so the start asks the update question.
    SetOnlineProbe([] { return true; });
    env.prompts->expect("Den aktuella versionen av detta program Orbelune, är 6.6. Vill du veta om det finns någon ny "
                        "uppdatering för detta program, via Orbelunes hemsida?",
                        answer, "Uppkoppling mot internet upptäckt");
    QVERIFY(Main(QString()));
    QVERIFY(env.prompts->allUsed());
    // The answer is kept in state().DialogAnswer; only Yes opens an address, and it must be http
    // or https.
    QCOMPARE(state().DialogAnswer, answer);
    QCOMPARE(env.launcher->opened.size(), answer == Answer::Yes ? 1 : 0);
    if (answer == Answer::Yes)
        QVERIFY(env.launcher->opened.first().scheme().startsWith("http"));

    // Without a connection: no question at all.
    SetOnlineProbe({});
    // With the probe emptied, IsOnline is false, and CheckForUpdate adds no message, so the count
    // stays at the start's single question.
    QVERIFY(!IsOnline());
    CheckForUpdate();
    QCOMPARE(env.prompts->shown.size(), 1);
}

void TestStartup::homePageAddress()
{
    TestEnv &env = *m_env;
    fillInstallation();
    // The homepage.dat that fillInstallation leaves gives an https address.
    OpenHomePage();
    QCOMPARE(env.launcher->opened.size(), 1);
    QCOMPARE(env.launcher->opened.first().scheme(), QStringLiteral("https"));

    // The address of the last line holding one wins, a label before it left out.
    env.writeFile("app/sys/homepage.dat", "  http://www.example.se/orbelune  \r\n"
                                          "HTTP://WWW.EXAMPLE.SE/NY\r\n"
                                          "file:///bin/sh?http://example.se\r\n"
                                          "Se http://example.se/x\r\n"
                                          "ingen adress\r\n");
    OpenHomePage();
    QCOMPARE(env.launcher->opened.last(), QUrl("http://example.se/x"));

    // The launcher now reports failure, so a message naming the address is expected.
    env.launcher->openResult = false;
    env.prompts->expect("Ingen webbläsare kunde öppna http://example.se/x", Answer::OK, "Hemsidan kan inte visas");
    OpenHomePage();
    env.launcher->endOpens();
    QVERIFY(env.prompts->allUsed());

    // A damaged file is told, and the program's own address is used.
    env.launcher->openResult = true;
    // The explicit length of 24 (21 text bytes and 3 control bytes) keeps the bytes after the NUL,
    // which a plain C string would cut off.
    env.writeFile("app/sys/homepage.dat", QByteArray("http://example.se/y\r\n\x00\x01\x02", 24));
    env.prompts->expect("homepage.dat innehåller binära data", Answer::OK, "Hemsidans adress kan inte läsas");
    OpenHomePage();
    QVERIFY(env.prompts->allUsed());
    // A file found to hold binary data is not used at all, not even its readable first line; the
    // program's built-in address is opened.
    QCOMPARE(env.launcher->opened.last().host(), QStringLiteral("www.orbelune.se"));
}

void TestStartup::damagedSettingsAreReportedOnce()
{
    TestEnv &env = *m_env;
    fillInstallation();
    const QString ini = Services::settingsFilePath("Orbelune");
    QDir().mkpath(QFileInfo(ini).absolutePath());
    QFile f(ini);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // Invalid UTF-8 bytes, a line without '=', and a broken key in a second section, around valid
    // Default keys.
    f.write("[Default]\nSkipPathNS=Yes\nShowTip=0\n\xff\xfe garbage without equals\n[Colors]\nHavsbl\xe5\n");
    f.close();
    Services::setSettings(std::make_unique<SettingsStore>(ini));   // read the file as a start would
    FakePrompts *prompts = env.prompts;
    prompts->expect("är skadad", Answer::OK, "Inställningsfilen är skadad");
    QVERIFY(Main(QString()));
    QVERIFY(prompts->allUsed());
    // SkipPathNS=Yes and ShowTip=0 from the readable part still hold, so the damage report is the
    // only message and no tip comes.
    QCOMPARE(prompts->shown.size(), 1);
    QVERIFY(prompts->shown.first().text.contains(ini + ".skadad"));
    QCOMPARE(m_tips, 0);   // what could be read is used
    // The damaged file is kept beside the settings with .skadad added to its name, and the report
    // names that copy.
    QVERIFY(QFileInfo::exists(ini + ".skadad"));
}

// A settings file past any sane size is not read (it would hold up the
// start): it is told as a damaged one and kept whole beside the new file.
void TestStartup::oversizedSettingsAreReportedAsDamaged()
{
    TestEnv &env = *m_env;
    fillInstallation();
    const QString ini = Services::settingsFilePath("Orbelune");
    QByteArray big("[Default]\nSkipPathNS=Yes\n[Recent Files]\n");
    // Appends until the size is past kMaxFileBytes, so the file is at least one byte over the
    // limit whatever the line length.
    for (int i = 0; big.size() <= SettingsStore::kMaxFileBytes; ++i)
        big += "RecentFile" + QByteArray::number(i) + "=/home/anna/webb/en/lang/sokvag/till/sidan.htm\n";
    writeTestFile(ini, big);
    Services::setSettings(std::make_unique<SettingsStore>(ini));
    FakePrompts *prompts = env.prompts;
    prompts->expect("är större än 8 MB och lästes inte", Answer::OK, "Inställningsfilen är skadad");
    // SkipPathNS=Yes sits inside the unread file, so the browser prompt comes as on a first start.
    prompts->expect("Ingen webläsare upptäckt", Answer::OK);   // nothing of the file was read
    QVERIFY(Main(QString()));
    QVERIFY2(prompts->allUsed(), qPrintable(prompts->pending().join(", ")));
    QVERIFY(prompts->shown.first().text.contains(ini + ".skadad"));
    // Nothing was read, so nothing "that could be read" is used.
    QVERIFY(!prompts->shown.first().text.contains("Det som gick att läsa"));
    QFile backup(ini + ".skadad");
    QVERIFY(backup.open(QIODevice::ReadOnly));
    // The kept copy is byte for byte the oversized file; the new settings file written in its
    // place is under the limit.
    QVERIFY(backup.readAll() == big);
    QVERIFY(QFileInfo(ini).size() < SettingsStore::kMaxFileBytes);
}

// The settings file rewritten in place (a second hard link) and cut off:
// the start settles it before the settings are used, as an opened
// document's cut-off save is, and the whole old file is what the start reads.
void TestStartup::aCutOffSaveOfTheSettingsIsSettled()
{
    TestEnv &env = *m_env;
    fillInstallation();
    const QString ini = Services::settingsFilePath("Orbelune");
    const QByteArray old = "[Default]\nSkipPathNS=Yes\nShowTip=0\nMyTitle=Anna\n";
    writeTestFile(ini, old);
    // Gives the settings file a second hard link, so the save below rewrites it in place.
    QCOMPARE(::link(QFile::encodeName(ini).constData(), QFile::encodeName(env.file("andra.ini")).constData()), 0);
    const QByteArray fresh = "[Default]\nSkipPathNS=Yes\nShowTip=0\nMyTitle=Anna Andersson\n";
    {
        const int fd = ::open(QFile::encodeName(ini).constData(), O_RDWR | O_CLOEXEC);
        QVERIFY(fd >= 0);
        int error = 0;
        // Stores the old content as a kept copy and records that a rewrite of this file has begun;
        // a non-empty result means the copy exists.
        QVERIFY(!keepCopyBeforeRewrite(QFile::encodeName(ini), fd, fresh, &error).isEmpty());
        ::close(fd);
    }
    const QByteArray torn = fresh.left(24);   // cut off inside the first key
    {
        QFile f(ini);
        QVERIFY(f.open(QIODevice::ReadWrite));
        // Truncates and writes part of the new content, as an end of the process in the middle of
        // the rewrite would leave it.
        QVERIFY(f.resize(0));
        QCOMPARE(f.write(torn), qint64(torn.size()));
    }
    Services::setSettings(std::make_unique<SettingsStore>(ini));   // read as a start would
    FakePrompts *prompts = env.prompts;
    // Answering Yes puts the kept copy back before the settings are used.
    prompts->expect("Orbelune avslutades mitt i en sparning av " + ini, Answer::Yes, "Avbruten sparning");
    QVERIFY(Main(QString()));
    QVERIFY2(prompts->allUsed(), qPrintable(prompts->pending().join(", ")));
    QCOMPARE(prompts->shown.size(), 1);   // nothing told damaged: the whole file is read
    QVERIFY(keptCopiesOf(ini).isEmpty());
    QCOMPARE(m_tips, 0);
    QCOMPARE(store().loadProblem(), SettingsStore::LoadProblem::None);
    // The old value comes back, not the one from the cut-off write.
    QCOMPARE(store().get(D, "MyTitle"), QStringLiteral("Anna"));
    // The torn file is kept as .skadad, at exactly the size of its cut-off content.
    QCOMPARE(QFileInfo(ini + ".skadad").size(), qint64(torn.size()));
}

// A page opened from the command line, in a folder no recent file names,
// whose save was cut off by the end of the process: the next start removes
// the temporary it left there.
void TestStartup::aCutOffSaveIsSweptWhereverItWas()
{
    TestEnv &env = *m_env;
    fillInstallation();
    store().set(D, "SkipPathNS", "Yes");
    store().set(D, "ShowTip", "0");
    // 200 KiB page with a second hard link, so writeFileAtomically takes the in-place path that
    // keeps a temporary copy in the page's folder.
    const QString page = env.writeFile("utanför/sida.htm", QByteArray(200 * 1024, 'a'));
    QCOMPARE(::link(QFile::encodeName(page).constData(), QFile::encodeName(env.file("länk.htm")).constData()), 0);
    // Only the child is killed; the parent waits and then checks what the dead save left behind.
    const pid_t pid = ::fork();
    if (pid == 0) {
        // The hook fires at named steps of the save; killing at "copy synced" leaves the temporary
        // copy and skips the clean-up.
        setInPlaceStepHook([](const char *step) {
            if (qstrcmp(step, "copy synced") == 0)
                ::raise(SIGKILL);
        });
        writeFileAtomically(page, "ny text\n");
        ::_exit(0);
    }
    int status = 0;
    QCOMPARE(::waitpid(pid, &status, 0), pid);
    const QStringList pattern{QStringLiteral(".orbelune-*.tmp")};
    const QString folder = QFileInfo(page).absolutePath();
    // QDir::Hidden is needed because the temporary's name starts with a dot.
    QCOMPARE(QDir(folder).entryList(pattern, QDir::Files | QDir::Hidden).size(), 1);
    // The page is in no recent file, so the start cannot have found the folder through that list.
    QVERIFY(store().list("Recent Files").isEmpty());
    QVERIFY(Main(QString()));
    QVERIFY2(env.prompts->allUsed(), qPrintable(env.prompts->pending().join(", ")));
    QCOMPARE(QDir(folder).entryList(pattern, QDir::Files | QDir::Hidden), QStringList());
    QVERIFY(!foldersWithSavesUnderWay().contains(folder));
}

void TestStartup::unreadableSettingsAreReportedAndKept()
{
    TestEnv &env = *m_env;
    fillInstallation();
    // A settings "file" that is a folder cannot be read by anyone, root included.
    const QString ini = Services::settingsFilePath("Orbelune");
    // mkpath makes a folder at the settings file's own path.
    QVERIFY(QDir().mkpath(ini));
    Services::setSettings(std::make_unique<SettingsStore>(ini));
    FakePrompts *prompts = env.prompts;
    prompts->expect("kan inte läsas", Answer::OK, "Inställningarna kan inte läsas");
    prompts->expect("Ingen webläsare upptäckt", Answer::OK);
    QVERIFY(Main(QString()));
    QVERIFY2(prompts->allUsed(), qPrintable(prompts->pending().join(", ")));
    // The start leaves the folder where it is and goes on with default settings.
    QVERIFY(QFileInfo(ini).isDir());
    QVERIFY(MDIForm1::existing()->isVisible());
}

void TestStartup::missingSplashPicture()
{
    TestEnv &env = *m_env;
    fillInstallation();
    store().set(D, "SkipPathNS", "Yes");
    // Nothing to fill the installation from, so the missing picture stays missing.
    QDir().mkpath(env.file("empty"));
    // The start fills the installation from the folder in ORBELUNE_SHIPPED; an empty folder means
    // the deleted picture cannot come back.
    qputenv("ORBELUNE_SHIPPED", QFile::encodeName(env.file("empty")));
    QVERIFY(QFile::remove(AppPaths::path("sys/splash2.gif")));
    env.prompts->expect("saknas, installera om programmet!", Answer::OK, "Fil saknas");
    QVERIFY(Main(QString()));
    QVERIFY(env.prompts->allUsed());
    QCOMPARE(env.prompts->shown.first().text,
             "Bildfilen " + AppPaths::path("sys/splash2.gif") + " saknas, installera om programmet!");
    QVERIFY(MDIForm1::existing()->isVisible());
}

void TestStartup::installationThatCannotBeFilled()
{
    TestEnv &env = *m_env;
    fillInstallation();
    store().set(D, "SkipPathNS", "Yes");
    env.writeFile("shipped/extra/data.dat", "x");
    // A plain file sits where the shipped folder extra must go, so the start cannot create it.
    env.writeFile("app/extra", "a file where a folder belongs");
    qputenv("ORBELUNE_SHIPPED", QFile::encodeName(env.file("shipped")));
    env.prompts->expect("kunde inte skapas i installationskatalogen", Answer::OK, "Installationen är ofullständig");
    QVERIFY(Main(QString()));
    QVERIFY(env.prompts->allUsed());
    // The message names the path that could not be made, and the start carries on.
    QVERIFY(env.prompts->shown.first().text.contains(AppPaths::path("extra")));
    QVERIFY(MDIForm1::existing()->isVisible());
}

void TestStartup::splashLayoutAndClose()
{
    fillInstallation();
    // Builds the splash without showing it; its layout is fixed at 480 by 300.
    frmSplash *s = frmSplash::instance();
    QVERIFY(s->hasPicture());
    QCOMPARE(s->size(), QSize(480, 300));
    QCOMPARE(s->Version->text(), QStringLiteral("Version 6.6"));
    QCOMPARE(s->LoadStat->text(), QStringLiteral("Initierar programmet..."));
    QCOMPARE(s->Progress->maximum(), 5);
    // Width 90 %, centred, from 95 % of 80 % of the height, stacked.
    QCOMPARE(s->Version->geometry().left(), 24);
    QCOMPARE(s->Version->width(), 432);
    QCOMPARE(s->Version->y(), 228);
    QCOMPARE(s->Progress->y(), s->Version->y() + s->Version->height());
    QCOMPARE(s->LoadStat->y(), s->Progress->y() + s->Progress->height());
    QVERIFY(s->LoadStat->geometry().bottom() < 300);

    // Called with no splash argument: both calls act on the one splash instance.
    SplashProgress(3);
    SplashStatus("Laddar inställningar");
    QCOMPARE(s->Progress->value(), 3);
    // The status text gets "..." added.
    QCOMPARE(s->LoadStat->text(), QStringLiteral("Laddar inställningar..."));

    s->show();
    // A click closes and unloads the splash, and later progress calls do nothing.
    QTest::mouseClick(s, Qt::LeftButton);
    QVERIFY(!frmSplash::existing());
    SplashProgress(4);   // goes nowhere, and nothing fails
    SplashStatus("Laddar");
    QVERIFY(!frmSplash::existing());
}

void TestStartup::placementIsRestored_data()
{
    // Stored in twips, 15 to a pixel: FormLeft 1500 is 100, FormTop 3000 is 200, and 9000 by 6000
    // is 600 by 400.
    QTest::addColumn<QString>("state");
    QTest::addColumn<QString>("left");
    QTest::addColumn<QRect>("expected");   // null: not placed
    QTest::addColumn<int>("flags");
    QTest::newRow("normal") << "0" << "1500" << QRect(100, 200, 600, 400) << 0;
    // A left that is not a number keeps the current x of 33; the -1 marks that row.
    QTest::newRow("left not a number") << "0" << "vänster" << QRect(-1, 200, 600, 400) << 0;
    // State 2 maximises and 1 minimises, and the stored rectangle is not applied.
    QTest::newRow("maximised") << "2" << "1500" << QRect() << int(Qt::WindowMaximized);
    QTest::newRow("minimised") << "1" << "1500" << QRect() << int(Qt::WindowMinimized);
    // A state that is not a number counts as normal.
    QTest::newRow("state not a number") << "max" << "1500" << QRect(100, 200, 600, 400) << 0;
}

void TestStartup::placementIsRestored()
{
    QFETCH(QString, state);
    QFETCH(QString, left);
    QFETCH(QRect, expected);
    QFETCH(int, flags);
    fillInstallation();
    store().set(D, "FormWindowState", state);
    store().set(D, "FormLeft", left);
    store().set(D, "FormTop", "3000");
    store().set(D, "FormWidth", "9000");
    store().set(D, "FormHeight", "6000");
    MDIForm1 *main = MDIForm1::instance();
    main->move(33, 44);
    main->resize(300, 200);
    // Calls the load handler directly, without Main, to test only the placement.
    main->MDIForm_Load();
    QCOMPARE(int(main->windowState() & (Qt::WindowMaximized | Qt::WindowMinimized)), flags);
    if (expected.isNull()) {
        QCOMPARE(main->pos(), QPoint(33, 44));
        QCOMPARE(main->size(), QSize(300, 200));
    } else {
        QCOMPARE(main->x(), expected.x() < 0 ? 33 : expected.x());
        QCOMPARE(main->y(), expected.y());
        QCOMPARE(main->size(), expected.size());
    }
    QVERIFY(DocumentActivationOn());
}

void TestStartup::exitSavesLayoutAndPlacement()
{
    fillInstallation();
    store().set(D, "FormWindowState", "0");
    MDIForm1 *main = MDIForm1::instance();
    makeBands();
    CommandBar *bar = main->barMain;
    CommandBand *recent = bar->addBand("RecentFiles", CommandBand::Kind::Popup);
    recent->addTool(0, "MRUFile")->setCaption("/home/anna/a.htm");
    bar->band("docList")->addTool(1, "docList")->setCaption("index.htm");
    bar->band("docList")->addTool(2, "docList")->setCaption("Dokument:2");
    bar->band("Statusrad")->tool("DocRed")->setCaption("Redigerat");
    bar->band("Statusrad")->tool("RowCount")->setCaption("Rad: 7 / 90");
    main->MDIForm_Load();
    main->show();
    main->setGeometry(60, 50, 700, 500);

    QVERIFY(main->close());
    // Closing the main window also closes any StatBox.
    QVERIFY(!StatBox::existing());

    CommandBar saved;
    // The layout file written at the close is read back into a new bar.
    QVERIFY(saved.loadLayout(AppPaths::path("sys/orbmeny.tb")));
    // The recent-files popup is dropped from the saved layout, and the tools added to docList are
    // removed.
    QVERIFY(!saved.band("RecentFiles"));
    QVERIFY(saved.band("docList"));
    QVERIFY(saved.band("docList")->tools().isEmpty());
    // The status captions are reset to the empty-document state before saving.
    QCOMPARE(saved.band("Statusrad")->tool("DocRed")->caption(), QStringLiteral("Ej redigerat"));
    QCOMPARE(saved.band("Statusrad")->tool("DocRed")->toolTip(), QString::fromUtf8("Aktuellt dokument är ej redigerat..."));
    QCOMPARE(saved.band("Statusrad")->tool("RowCount")->caption(), QStringLiteral("Rad: 0 / 0"));

    QCOMPARE(store().get(D, "FormWindowState"), QStringLiteral("0"));
    QCOMPARE(store().get(D, "FormLeft"), QString::number(main->x() * 15));
    QCOMPARE(store().get(D, "FormTop"), QString::number(main->y() * 15));
    // Saved in twips: 700 and 500 pixels times 15 give 10500 and 7500.
    QCOMPARE(store().get(D, "FormWidth"), QStringLiteral("10500"));
    QCOMPARE(store().get(D, "FormHeight"), QStringLiteral("7500"));

    // And the next start puts the window back there.
    const QPoint pos = main->pos();
    MDIForm1::destroyInstance();
    MDIForm1 *again = MDIForm1::instance();
    again->MDIForm_Load();
    QCOMPARE(again->size(), QSize(700, 500));
    QCOMPARE(again->pos(), pos);
}

void TestStartup::exitAfterResetWritesNothingBack()
{
    TestEnv &env = *m_env;
    fillInstallation();
    MDIForm1 *main = MDIForm1::instance();
    makeBands();
    main->MDIForm_Load();
    main->show();
    store().set(D, "FormWidth", "99990");
    env.prompts->expect("Vill du radera alla personliga inställningar", Answer::Yes);
    env.prompts->expect("Ingen webläsare upptäckt", Answer::OK);
    env.prompts->expect("Du måste starta om", Answer::OK);
    // The three prompts come in this call: the question, then the browser note now that SkipPathNS
    // is gone, then the restart note.
    ResetToDefaultSetup();
    QVERIFY(main->close());
    QVERIFY(env.prompts->allUsed());
    // After the reset, closing writes no layout file and puts no placement keys back.
    QVERIFY(!QFileInfo::exists(AppPaths::path("sys/orbmeny.tb")));
    QVERIFY(!store().contains(D, "FormWidth"));
    QVERIFY(!store().contains(D, "FormWindowState"));
}

void TestStartup::placementOffTheScreensIsBroughtBack_data()
{
    // Twips, as stored: 15 to a pixel.
    QTest::addColumn<QString>("left");
    QTest::addColumn<QString>("top");
    QTest::addColumn<QString>("width");
    QTest::addColumn<QString>("height");
    // 99999990 twips over 15 is 6666666 pixels, far wider than any screen; -750000 is 50000 pixels
    // to the left.
    QTest::newRow("far too wide") << "0" << "0" << "99999990" << "6000";
    QTest::newRow("far too high") << "1500" << "1500" << "6000" << "99999990";
    QTest::newRow("left of every screen") << "-750000" << "1500" << "6000" << "4500";
    QTest::newRow("below every screen") << "1500" << "900000" << "6000" << "4500";
    QTest::newRow("half off the right edge") << "9000" << "1500" << "6000" << "4500";
    QTest::newRow("larger than the screen") << "0" << "0" << "30000" << "30000";
}

void TestStartup::placementOffTheScreensIsBroughtBack()
{
    QFETCH(QString, left);
    QFETCH(QString, top);
    QFETCH(QString, width);
    QFETCH(QString, height);
    fillInstallation();
    store().set(D, "FormWindowState", "0");
    store().set(D, "FormLeft", left);
    store().set(D, "FormTop", top);
    store().set(D, "FormWidth", width);
    store().set(D, "FormHeight", height);
    MDIForm1 *main = MDIForm1::instance();
    main->MDIForm_Load();
    // The placed window must lie wholly inside the primary screen's available area.
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const QRect placed(main->pos(), main->size());
    QVERIFY2(screen.contains(placed), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                    .arg(placed.x()).arg(placed.y()).arg(placed.width()).arg(placed.height())));
    // Only the part that did not fit changed.
    const int w = width.toInt() / 15, h = height.toInt() / 15;
    QCOMPARE(main->width(), qMin(w, screen.width()));
    QCOMPARE(main->height(), qMin(h, screen.height()));

    // A placement the screen shows whole stays as it was.
    const QRect fits(screen.x() + 10, screen.y() + 20, screen.width() / 2, screen.height() / 2);
    // PlaceOnScreen returns a rectangle that fits unchanged.
    QCOMPARE(MDIForm1::PlaceOnScreen(fits), fits);
}

void TestStartup::closingDuringTheStartEndsTheProgram_data()
{
    QTest::addColumn<bool>("withDocument");
    QTest::newRow("at the tip of the day") << false;
    QTest::newRow("with a document to open") << true;
}

void TestStartup::closingDuringTheStartEndsTheProgram()
{
    // The window is up but the start-up is not done when the user closes it.
    QFETCH(bool, withDocument);
    TestEnv &env = *m_env;
    fillInstallation();
    store().set(D, "SkipPathNS", "Yes");
    store().set(D, "ShowReminder", "1");
    env.writeFile("app/anteckningar/20261214.ant", "Ring Bo\r\n");
    const QString doc = withDocument ? env.writeFile("webb/index.htm", "<html></html>\r\n") : QString();
    bool lockHeldAfterClose = true;
    // The main window is closed from inside the tip dialog, while the start is still running, and
    // the lock is checked at that moment.
    env.modal->driver = [&](QDialog *d) {
        if (qobject_cast<TipsBox *>(d)) {
            ++m_tips;
            QVERIFY(MDIForm1::existing()->close());
            lockHeldAfterClose = SingleInstance::program().isHeld();
        } else {
            d->show();
        }
    };
    // Should the event loop ever be entered, it ends at once with 99 instead of running on without a window.
    bool loopEntered = false;
    QTimer watch;
    watch.setInterval(0);
    // A zero-interval timer fires only while events are processed, and loopLevel above zero means
    // an event loop is running.
    connect(&watch, &QTimer::timeout, this, [&] {
        if (QThread::currentThread()->loopLevel() > 0) {
            loopEntered = true;
            QCoreApplication::exit(99);
        }
    });
    watch.start();
    const int rc = RunProgram(doc);
    watch.stop();

    // RunProgram returns 0 without entering the event loop.
    QCOMPARE(rc, 0);
    QVERIFY(!loopEntered);
    QCOMPARE(m_tips, 1);
    QVERIFY(!lockHeldAfterClose);
    QVERIFY(!MDIForm1::existing());
    QVERIFY(!SingleInstance::program().isHeld());
    SingleInstance next;
    QVERIFY(next.tryAcquire());
    next.release();
    // The rest of the start-up was left out, and the settings were saved at the close.
    QVERIFY(!GlobalMessages::existing() || !GlobalMessages::existing()->isVisible());
    // The close saved the first start's maximised state, 2, and the layout file.
    QCOMPARE(store().get(D, "FormWindowState"), QStringLiteral("2"));
    QVERIFY(QFileInfo::exists(AppPaths::path("sys/orbmeny.tb")));
    QVERIFY(QuitRequested());
}

void TestStartup::theLockGoesWithTheMainWindow()
{
    TestEnv &env = *m_env;
    fillInstallation();
    env.prompts->expect("Ingen webläsare upptäckt", Answer::OK);
    QVERIFY(Main(QString()));
    // After a normal start no quit is requested, and the lock stays held until the main window
    // goes.
    QVERIFY(!QuitRequested());
    QVERIFY(SingleInstance::program().isHeld());
    MDIForm1::destroyInstance();
    // Destroying the main window releases the lock, so another start can take it.
    QVERIFY(!SingleInstance::program().isHeld());
    SingleInstance next;
    QVERIFY(next.tryAcquire());
}

void TestStartup::theProgramsIconIsOnEveryWindow()
{
    TestEnv &env = *m_env;
    fillInstallation();
    env.prompts->expect("Ingen webläsare upptäckt", Answer::OK);
    // The icon from ApplicationIcon is compared as a 32-pixel image with the application icon and
    // with each visible top-level window.
    const QImage icon = ApplicationIcon().pixmap(32, 32).toImage();
    QVERIFY(!icon.isNull());
    QVERIFY(Main(QString()));
    QCOMPARE(QApplication::windowIcon().pixmap(32, 32).toImage(), icon);
    // Shown so that a window made after the start is checked too.
    GlobSetup::instance()->show();
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible())
            QVERIFY2(w->windowIcon().pixmap(32, 32).toImage() == icon, qPrintable(w->objectName()));
    GlobSetup::instance()->hide();

    // The menu entry of the desktop names the same icon, which ships with the program.
    QFile desktop(AppPaths::path("orbelune.desktop"));
    QVERIFY(desktop.open(QIODevice::ReadOnly));
    // Each key must appear as a whole line of the desktop file.
    const QStringList lines = QString::fromUtf8(desktop.readAll()).split('\n');
    QVERIFY(lines.contains("[Desktop Entry]"));
    QVERIFY(lines.contains("Icon=orbelune"));
    QVERIFY(lines.contains("Name=Orbelune"));
    QVERIFY(lines.contains("Exec=orbelune %f"));
    QVERIFY(QFileInfo(AppPaths::path("ikoner/program/orbelune.svg")).isFile());
    QVERIFY(!QImage(AppPaths::path("ikoner/program/orbelune-48.png")).isNull());
}

QTEST_MAIN(TestStartup)
#include "tst_Startup.moc"
