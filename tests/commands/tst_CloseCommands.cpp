/*
 * Tests closing documents, ending the program and starting the FTP companion, mostly by calling
 * registered handlers directly instead of clicking tools. run() looks a handler up in the
 * Dispatcher by name, calls it with no source tool, then flushes deferred deletes so that closed
 * windows are really gone before the checks. Documents are read back through their DocWindows()
 * slots; after three NewDocument calls the tests read slots 1 to 3. MainWindowWithEnv supplies
 * both the main window and the scripted environment, prompts are expected in order, and allUsed
 * confirms that each expected one was asked.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include "core/base/Dispatcher.h"
#include "core/base/AppState.h"
#include "core/base/Preferences.h"
#include "core/pickers/FolderBrowser.h"
#include "media/Fotolista.h"
#include "shell/MDIForm1.h"
#include "shell/RegisterAll.h"
#include "sidepanel/LinkStructurePage.h"
#include "sidepanel/SidePanel.h"
#include "support/BrowserReading.h"
#include "support/MainWindowFixture.h"
#include "support/TestPictures.h"
#include "documents/Documents.h"
#include "documents/Form1.h"
#include "platform/AppPaths.h"
#include "platform/CommandBar.h"
#include "platform/RichEdit.h"
#include "platform/Services.h"

// Closing documents from the bar, ending the program and the FTP companion.
class TestCloseCommands : public QObject {
    Q_OBJECT

    static void run(const QString &name)
    {
        // An unregistered name fails the test here with that name as the message.
        const CommandHandler h = Dispatcher::handler(name);
        QVERIFY2(h, qPrintable(name));
        h(nullptr);
        // Closed windows are deleted later, so the flush lets DocWindows() slots read empty
        // straight afterwards.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

private Q_SLOTS:
    void initTestCase() { registerAllCommands(); }

    // Three documents fill slots 1 to 3, only b (slot 2) is changed, and a is active.
    void closeAllStopsAtCancel()
    {
        MainWindowWithEnv fx;
        Form1 *a = NewDocument();
        Form1 *b = NewDocument();
        NewDocument();
        MainWindowFixture::type(b, QStringLiteral("ändrad"));
        MainWindowFixture::activate(a);
        fx.env.prompts->expect(QStringLiteral("har ändrats"), Answer::Cancel, QStringLiteral("Bekräfta"));
        run(QStringLiteral("CloseAllDok"));
        // Cancel at b: a, unchanged, has already closed, b stays open and slot 3 has not been
        // reached.
        QVERIFY(fx.env.prompts->allUsed());
        // The changed document the user kept stays open, and the loop stopped there.
        QVERIFY(AnyDocumentsLeft());
        QVERIFY(DocWindows()[2]);
        QVERIFY(!DocWindows()[1]);
        QVERIFY(DocWindows()[3]);

        // Now only b is changed; answering No discards it and the rest close as well.
        fx.env.prompts->expect(QStringLiteral("har ändrats"), Answer::No);
        run(QStringLiteral("CloseAllDok"));
        QVERIFY(fx.env.prompts->allUsed());
        QVERIFY(!AnyDocumentsLeft());

        // Nothing open: nothing happens, nothing is asked.
        run(QStringLiteral("CloseAllDok"));
        QVERIFY(!AnyDocumentsLeft());
    }

    void closeAllWithoutSaving()
    {
        MainWindowWithEnv fx;
        Form1 *a = NewDocument();
        Form1 *b = NewDocument();
        MainWindowFixture::type(a, QStringLiteral("x"));
        MainWindowFixture::type(b, QStringLiteral("y"));
        // Both documents are changed, yet no question is asked and activation is switched back on
        // at the end.
        run(QStringLiteral("CloseAllDokNoSave"));
        QVERIFY(!AnyDocumentsLeft());
        QVERIFY(fx.env.prompts->shown.isEmpty());
        QVERIFY(DocumentActivationOn());

        // A document opened afterwards asks again.
        Form1 *c = NewDocument();
        MainWindowFixture::type(c, QStringLiteral("z"));
        fx.env.prompts->expect(QStringLiteral("har ändrats"), Answer::Cancel);
        run(QStringLiteral("CloseDok"));
        QVERIFY(fx.env.prompts->allUsed());
        QVERIFY(AnyDocumentsLeft());
        fx.env.prompts->expect(QStringLiteral("har ändrats"), Answer::No);
        run(QStringLiteral("CloseDok"));
        QVERIFY(!AnyDocumentsLeft());
    }

    // The bar's Ctrl+W must be the only one: a second window-wide Ctrl+W (the
    // document window's own close entry) makes Qt run neither.
    void ctrlWClosesTheActiveDocument()
    {
        // Ctrl+W comes from the designed bar, so that bar is needed here.
        MainWindowFixture::Options designed;
        designed.bar = MainWindowFixture::Bar::Designed;
        MainWindowWithEnv fx(designed);
        Form1 *a = NewDocument();
        Form1 *b = NewDocument();
        MainWindowFixture::activate(b);
        QApplication::setActiveWindow(fx.main);
        QVERIFY(QTest::qWaitForWindowActive(fx.main));
        // The key goes to b's editor; the shortcut works across the whole window, so the bar's
        // entry receives it.
        QTest::keyClick(b->Text1, Qt::Key_W, Qt::ControlModifier);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!DocWindows()[2]);
        // Only the active document b closed, and a stays in slot 1.
        QCOMPARE(DocWindows()[1], a);
    }

    void endKeepsRunningOnCancel()
    {
        MainWindowWithEnv fx;
        Form1 *a = NewDocument();
        MainWindowFixture::type(a, QStringLiteral("x"));
        // Cancelling the question keeps the program running: the window stays visible, the
        // document stays open and activation is back on.
        fx.env.prompts->expect(QStringLiteral("har ändrats"), Answer::Cancel);
        run(QStringLiteral("end"));
        QVERIFY(fx.env.prompts->allUsed());
        QVERIFY(MDIForm1::existing());
        QVERIFY(MDIForm1::existing()->isVisible());
        QVERIFY(DocWindows()[1]);
        QVERIFY(DocumentActivationOn());
    }

    // Ending the program, or closing every document, stops at the question
    // about a changed new page: the saved page in front closed, the new page
    // is left in front and is the active document in every way. A picture
    // put in then is written for where the page will be, and its first save
    // into another folder leaves an address that still leads to it.
    void closingStoppedLeavesItsWindowActive_data()
    {
        QTest::addColumn<QString>("command");
        QTest::newRow("end") << QStringLiteral("end");
        QTest::newRow("CloseAllDok") << QStringLiteral("CloseAllDok");
    }

    void closingStoppedLeavesItsWindowActive()
    {
        QFETCH(QString, command);
        MainWindowWithEnv fx;
        Prefs::AutoCopyYes.set(QStringLiteral("0"));
        // A standard folder is created and set, and is expected to become WorkDir once the unsaved
        // new page is in front.
        const QString standard = fx.env.file(QStringLiteral("Documents/Webbsidor"));
        QVERIFY(QDir().mkpath(standard));
        Prefs::StandKat.set(standard);
        const QByteArray picture = TestPictures::gifBytes(12, 8);
        const QString picturePath = fx.env.writeFile(QStringLiteral("pics/side.gif"), picture);
        // The saved page comes from work/, so with it active WorkDir is that folder and the status
        // tool reads unchanged.
        QVERIFY(OpenDocument(fx.env.writeFile(QStringLiteral("work/sida.htm"), "<html><body>sida</body></html>\r\n")));
        Form1 *saved = ActiveDocument();
        const int savedSlot = saved->Tag;
        Form1 *fresh = NewDocument();
        MainWindowFixture::type(fresh, QStringLiteral("Ny sida"));
        MainWindowFixture::activate(saved);
        QCOMPARE(QDir::cleanPath(state().WorkDir), fx.env.file(QStringLiteral("work")));
        QCOMPARE(fx.statusTool(QStringLiteral("DocRed"))->caption(), QStringLiteral("Ej redigerat"));

        fx.env.prompts->expect(QStringLiteral("har ändrats"), Answer::Cancel, QStringLiteral("Bekräfta"));
        run(command);
        QVERIFY(fx.env.prompts->allUsed());
        // The saved page, not asked about, has closed; the changed new page stopped the run and is
        // now in front.
        QVERIFY(!DocWindows()[savedSlot]);
        QCOMPARE(ActiveDocument(), fresh);
        QVERIFY(DocumentActivationOn());
        QCOMPARE(fx.statusTool(QStringLiteral("DocRed"))->caption(), QStringLiteral("Redigerat"));
        QCOMPARE(QDir::cleanPath(state().WorkDir), standard);
        // Only the new page's tab is pressed, and the link page shows that page.
        QCOMPARE(fx.pressedTips(), QStringList{fresh->Caption()});
        LinkStructurePage *links = sidePanel()->linkPage;
        QVERIFY(links->isVisible());
        QCOMPARE(links->shownDocument(), fresh->Caption());
        // Waits up to 30 seconds for the link page to finish building before a picture is
        // inserted.
        QTRY_VERIFY_WITH_TIMEOUT(!links->isBuilding(), 30000);

        run(QStringLiteral("GIF-bild"));
        Fotolista *f = Fotolista::existing();
        QVERIFY(f);
        // The picture list opens in the standard folder, where the unsaved page will live.
        QCOMPARE(QDir::cleanPath(f->Dir1->folder()), standard);
        QVERIFY(f->Dir1->setFolder(QFileInfo(picturePath).absolutePath()));
        QVERIFY(f->Dir1->selectFile(QStringLiteral("side.gif")));
        // Selecting side.gif in the pics folder and clicking this button inserts it into the page.
        f->Command3D3->click();

        const QString target = fx.env.file(QStringLiteral("site/deep/ny.htm"));
        QVERIFY(QDir().mkpath(QFileInfo(target).absolutePath()));
        // Queued so that the save dialog returns this path in a deeper folder.
        fx.env.dialogs->saveResults << target;
        run(QStringLiteral("Spara"));
        QCOMPARE(fresh->Caption(), target);
        QFile written(target);
        QVERIFY(written.open(QIODevice::ReadOnly));
        QStringList sources;
        // Collects the src of every img start tag in the saved file; exactly one is expected.
        for (const BrowserReading::StartTag &t : BrowserReading::readStartTags(QString::fromUtf8(written.readAll())))
            if (t.name == QLatin1String("img"))
                sources << t.value(QStringLiteral("src"));
        QCOMPARE(sources.size(), 1);
        // The src is resolved against the saved page's folder, with a trailing slash as a base,
        // and must lead to the original picture bytes.
        QFile loaded(BrowserReading::resolvedFile(sources.first(), QFileInfo(target).absolutePath() + u'/'));
        QVERIFY2(loaded.open(QIODevice::ReadOnly), qPrintable(sources.first()));
        QCOMPARE(loaded.readAll(), picture);
    }

    void ftpCompanionMissing_data()
    {
        QTest::addColumn<QString>("command");
        QTest::newRow("FTP") << QStringLiteral("FTP");
        QTest::newRow("SaveFTP") << QStringLiteral("SaveFTP");
        QTest::newRow("OpenFTP") << QStringLiteral("OpenFTP");
    }

    // With no program/OrbeluneFtp, each FTP command only reports it: the path appears in the
    // message, nothing is launched, no start folder is written and no download folder is made.
    void ftpCompanionMissing()
    {
        QFETCH(QString, command);
        TestEnv env;
        env.prompts->expect(QStringLiteral("Installera om Orbelune och försök igen..."), Answer::OK,
                            QStringLiteral("FTP-programmet saknas"));
        run(command);
        QVERIFY(env.prompts->allUsed());
        QVERIFY(env.prompts->shown.first().text.contains(AppPaths::path(QStringLiteral("program/OrbeluneFtp"))));
        QVERIFY(env.launcher->calls.isEmpty());
        QVERIFY(!Services::ftpSettings().contains(QStringLiteral("default"), QStringLiteral("autostartkatalog")));
        QVERIFY(!QFileInfo::exists(AppPaths::path(QStringLiteral("hämtade filer med ftp"))));
    }

    void ftpCompanionStarts()
    {
        TestEnv env;
        const QString program = AppPaths::path(QStringLiteral("program/OrbeluneFtp"));
        // An empty file at the program's path is enough for the command to find it.
        QDir().mkpath(AppPaths::path(QStringLiteral("program")));
        QFile f(program);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();

        run(QStringLiteral("FTP"));
        // FTP launches the companion once, with no arguments and without waiting, and writes no
        // start folder.
        QCOMPARE(env.launcher->calls.size(), 1);
        QCOMPARE(env.launcher->calls[0].program, program);
        QVERIFY(env.launcher->calls[0].arguments.isEmpty());
        QVERIFY(!env.launcher->calls[0].waited);
        QVERIFY(!Services::ftpSettings().contains(QStringLiteral("default"), QStringLiteral("autostartkatalog")));
    }

    void openFtpSetsStartFolderWhileItRuns()
    {
        TestEnv env;
        QDir().mkpath(AppPaths::path(QStringLiteral("program")));
        QFile f(AppPaths::path(QStringLiteral("program/OrbeluneFtp")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();

        // The start folder as the companion sees it while it runs.
        struct Watching : FakeLauncher {
            QString seen;
            std::optional<int> runAndWait(const QString &program, const QStringList &arguments) override
            {
                seen = Services::ftpSettings().get(QStringLiteral("default"), QStringLiteral("autostartkatalog"));
                return FakeLauncher::runAndWait(program, arguments);
            }
        };
        auto watching = std::make_unique<Watching>();
        // A raw pointer is kept so the launcher can still be read after ownership passes to
        // Services.
        Watching *w = watching.get();
        Services::setLauncher(std::move(watching));

        const QString folder = AppPaths::path(QStringLiteral("hämtade filer med ftp"));
        QVERIFY(!QFileInfo::exists(folder));
        run(QStringLiteral("OpenFTP"));
        // OpenFTP creates the download folder, sets it as the start folder while the companion
        // runs and waits for it, and afterwards leaves the key present but empty.
        QVERIFY(QFileInfo(folder).isDir());
        QCOMPARE(w->seen, folder);
        QCOMPARE(w->calls.size(), 1);
        QVERIFY(w->calls[0].waited);
        const std::optional<QString> after =
            Services::ftpSettings().value(QStringLiteral("default"), QStringLiteral("autostartkatalog"));
        QVERIFY(after && after->isEmpty());
    }
};

QTEST_MAIN(TestCloseCommands)
#include "tst_CloseCommands.moc"
