/*
 * Tests drive the main window's command bar through its tools and check what the commands do to
 * documents, settings and prompts. Each test builds a TestEnv and gets a fresh main window from
 * start(), which keeps it in m_window. cleanup closes the document sub-windows, resets the
 * document slots, drops the window and pops override cursors, so each test begins from the same
 * state. initTestCase registers every command once, before any test runs. Prompt answers are
 * scripted on env.prompts with expect or answerAllWith, and its shown list records every question
 * asked, in order.
 */
#include <QAction>
#include <QApplication>
#include <QEventLoop>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include "core/base/Dispatcher.h"
#include "shell/RegisterAll.h"
#include "core/base/AppState.h"
#include "shell/MDIForm1.h"
#include "documents/Documents.h"
#include "documents/DocumentsInternal.h"
#include "documents/FindReplace.h"
#include "documents/Form1.h"
#include "core/base/PlainTextEditor.h"
#include "platform/AppPaths.h"
#include "platform/CommandBar.h"
#include "platform/CommandBarView.h"
#include "platform/Services.h"
#include "sidepanel/CodeLibraryPage.h"
#include "support/MainWindowFixture.h"
#include "support/TestEnv.h"

using namespace Qt::StringLiterals;

// The commands of the bar that lead into the application core and the documents.
class TestBarCommands : public QObject {
    Q_OBJECT

    std::unique_ptr<MainWindowFixture> m_window;

    // The main window with the designed bar, as at start.
    MDIForm1 *start()
    {
        // The new fixture is built before the assignment destroys any earlier one, though cleanup
        // has normally reset m_window already.
        m_window = std::make_unique<MainWindowFixture>(MainWindowFixture::designedBar());
        return m_window->main;
    }

    // Enables the tool before clicking so that commands greyed out at start, such as those that
    // need a document, still reach their handler. A missing tool fails the test with the name as
    // the message and returns from click only.
    static void click(CommandBar *bar, const QString &name)
    {
        CommandTool *t = bar->tool(name);
        QVERIFY2(t, qPrintable(name));
        t->setEnabled(true);
        t->click();
    }

private Q_SLOTS:
    // Every test depends on the handlers this installs, and it runs once for the whole class.
    void initTestCase() { registerAllCommands(); }

    // The order matters: document sub-windows are closed while the window that holds them still
    // exists, and the slots are reset before the window goes. Override cursors stack, so restoring
    // them in a loop removes nested ones that a single call would leave behind.
    void cleanup()
    {
        WhatsThis::end();
        for (Form1 *f : DocWindows())
            if (f && f->subWindow())
                f->subWindow()->close();
        ResetDocumentSlots();
        m_window.reset();
        while (QApplication::overrideCursor())
            QApplication::restoreOverrideCursor();
    }

    void forgetRecentFiles_data()
    {
        // The answer is stored as an int and compared with Answer values further down.
        QTest::addColumn<int>("answer");
        QTest::newRow("No keeps them") << int(Answer::No);
        QTest::newRow("Yes forgets them") << int(Answer::Yes);
    }

    void forgetRecentFiles()
    {
        QFETCH(int, answer);
        TestEnv env;
        // Seeded before start() so that the RecentFiles band is built with exactly one tool.
        Services::settings().set(u"Recent Files"_s, u"RecentFile1"_s, u"/hem/a.htm"_s);
        CommandBar *bar = start()->barMain;
        QCOMPARE(bar->band(u"RecentFiles"_s)->tools().size(), 1);
        // The arguments are the expected text, the scripted answer and the expected title.
        env.prompts->expect(u"Vill du radera alla filnamn (ej filerna) som är sparade under Arkiv-menyn?"_s, answer,
                            u"Radera sparade filnamn"_s);
        click(bar, u"RaderaMRU"_s);
        const MessageRequest &asked = env.prompts->shown.last();
        QCOMPARE(asked.icon, MsgIcon::Question);
        QCOMPARE(asked.buttons, MsgButtons::YesNo);
        // The question defaults to No, so pressing Enter keeps the list.
        QCOMPARE(asked.defaultButton, int(Answer::No));
        // With Yes, the settings list and the band's tools both end up empty; with No, both still
        // hold the one entry.
        const bool forgot = answer == Answer::Yes;
        QCOMPARE(Services::settings().list(u"Recent Files"_s).isEmpty(), forgot);
        QCOMPARE(bar->band(u"RecentFiles"_s)->tools().isEmpty(), forgot);
        QVERIFY(bar->band(u"RecentFiles"_s));   // the band stays
    }

    void recentFileOpensItsDocument()
    {
        TestEnv env;
        env.prompts->answerAllWith(Answer::OK);
        // The file name contains a space. The recent-file tool shows the full path, the document's
        // tool shows only the file name, and the document's own Caption is the full path again.
        const QString path = env.writeFile(u"sidor/min sida.htm"_s, "<HTML>hej</HTML>\r\n");
        Services::settings().set(u"Recent Files"_s, u"RecentFile1"_s, path);
        CommandBar *bar = start()->barMain;
        CommandTool *mru = bar->band(u"RecentFiles"_s)->tools().at(0);
        QCOMPARE(mru->caption(), path);
        mru->click();
        QVERIFY(ActiveDocument());
        QCOMPARE(DocTool(ActiveDocument()->Tag)->caption(), u"min sida.htm"_s);
        QCOMPARE(ActiveDocument()->Caption(), path);
        // The list itself is not changed.
        QCOMPARE(Services::settings().list(u"Recent Files"_s).size(), 1);
    }

    // Each window is named after its own file, whatever was opened before it
    // and by which way; the code library's edit opens no document window.
    void documentsOpenedOneAfterAnotherKeepTheirOwnNames()
    {
        TestEnv env;
        env.prompts->answerAllWith(Answer::OK);
        const QString first = env.writeFile(u"sidor/page3.htm"_s, "<HTML>tre</HTML>\r\n");
        const QString second = env.writeFile(u"annat/Om oss.htm"_s, "<HTML>om</HTML>\r\n");
        // The list is in the reverse of the order in which the files are opened; openRecent
        // matches by caption, so this order has no effect.
        Services::settings().set(u"Recent Files"_s, u"RecentFile1"_s, second);
        Services::settings().set(u"Recent Files"_s, u"RecentFile2"_s, first);
        // Gives the code library's edit command a file to open.
        env.writeFile(u"app/koder.ini"_s, "Fet=<B>...</B>\r\n");
        CommandBar *bar = start()->barMain;
        // Clicks every recent-file tool whose caption equals the path; if nothing matches, nothing
        // is clicked.
        const auto openRecent = [&](const QString &path) {
            for (CommandTool *t : bar->band(u"RecentFiles"_s)->tools())
                if (t->caption() == path)
                    t->click();
        };
        // Reads as "file name|full path" from the document's tool, for example "page3.htm|"
        // followed by the full path of first.
        const auto windowOf = [](Form1 *f) { return DocTool(f->Tag)->caption() + u'|' + DocTool(f->Tag)->toolTip(); };

        openRecent(first);
        Form1 *a = ActiveDocument();
        QVERIFY(a);
        QCOMPARE(windowOf(a), u"page3.htm|"_s + first);

        env.launcher->installed.clear();   // no text editor of the desktop
        QString edited;
        // Records the path of any PlainTextEditor and rejects every dialog, so the modal run
        // returns at once.
        env.modal->driver = [&](QDialog *d) {
            if (auto *ed = qobject_cast<PlainTextEditor *>(d))
                edited = ed->path();
            d->reject();
        };
        {
            // The page is scoped so that it is destroyed before the checks that follow.
            CodeLibraryPage page;
            page.Command9_Click();
        }
        // Cleared so that later dialogs are no longer rejected.
        env.modal->driver = nullptr;
        QCOMPARE(edited, AppPaths::path(u"koder.ini"_s));
        QCOMPARE(ActiveDocument(), a);
        QCOMPARE(windowOf(a), u"page3.htm|"_s + first);

        openRecent(second);
        Form1 *b = ActiveDocument();
        QVERIFY(b && b != a);
        QCOMPARE(windowOf(b), u"Om oss.htm|"_s + second);
        QCOMPARE(windowOf(a), u"page3.htm|"_s + first);

        // Already open: told so, and no second window.
        const int shown = env.prompts->shown.size();
        openRecent(first);
        // Exactly one new question is asked.
        QCOMPARE(env.prompts->shown.size(), shown + 1);
        QVERIFY(env.prompts->shown.last().text.contains(u"redan öppnat"_s));
        int windows = 0;
        // Counts slots that still have a live sub-window; 2 means the repeat open of first made no
        // third window.
        for (Form1 *f : DocWindows())
            windows += f && f->subWindow() ? 1 : 0;
        QCOMPARE(windows, 2);
    }

    void documentBandActivatesItsDocument()
    {
        TestEnv env;
        env.prompts->answerAllWith(Answer::OK);
        MDIForm1 *w = start();
        w->show();
        // Each new document becomes the active one, so second is active after both calls.
        Form1 *first = NewDocument();
        Form1 *second = NewDocument();
        QVERIFY(first && second);
        QCOMPARE(ActiveDocument(), second);
        CommandBand *docs = w->barMain->band(u"docList"_s);
        // Document tools carry the document's slot (Tag) as their id.
        CommandTool *toFirst = docs->toolById(first->Tag);
        QVERIFY(toFirst);
        toFirst->click();
        QCOMPARE(ActiveDocument(), first);
        // A slot that holds nothing does nothing.
        CommandTool *stray = docs->addTool(99, u"docList"_s);
        stray->click();
        QCOMPARE(ActiveDocument(), first);
    }

    void findCommands()
    {
        TestEnv env;
        env.prompts->answerAllWith(Answer::OK);
        CommandBar *bar = start()->barMain;
        state().SearchText.clear();
        click(bar, u"SökIgen"_s);   // nothing to search for yet: the find dialog
        QVERIFY(frmFind::existing() && frmFind::existing()->isVisible());
        // Closed here because cleanup only closes document sub-windows.
        frmFind::existing()->close();
        click(bar, u"SökErsätt"_s);
        QVERIFY(frmFindRepl::existing() && frmFindRepl::existing()->isVisible());
        frmFindRepl::existing()->close();
    }

    // Without a document no command of these may fail or end the program.
    void noDocumentNoFailure_data()
    {
        QTest::addColumn<QString>("name");
        // Each name is also the row tag, so a failure names its command.
        for (const char *n : {"Sök", "SökIgen", "SökErsätt", "Kopiera", "Klipp ut", "Klistra in",
                              "Uppdatera färgkodning", "HelpSeltext", "RaderaMRU", "Skriv ut", "Print", "Tips och trix",
                              "Systeminformation", "TackTill", "About", "Inställningar", "EditMenuButtons",
                              "DoDefaultSetup", "docList", "MRUFile"})
            QTest::newRow(n) << QString::fromUtf8(n);
    }

    void noDocumentNoFailure()
    {
        QFETCH(QString, name);
        TestEnv env;
        // Every prompt is answered No.
        env.prompts->answerAllWith(Answer::No);
        MDIForm1 *w = start();
        // Search text is set so that search-again takes its search path instead of opening the
        // find dialog.
        state().SearchText = u"hej"_s;
        CommandTool *tool = nullptr;
        // docList and MRUFile tools only exist as entries added at run time, so an entry is added:
        // document slot 1 with nothing in it, or recent-file id 0 with no file behind it.
        if (name == "docList"_L1)
            tool = w->barMain->band(u"docList"_s)->addTool(1, name);
        else if (name == "MRUFile"_L1)
            tool = w->barMain->band(u"RecentFiles"_s)->addTool(0, name);
        else
            tool = w->barMain->tool(name);
        QVERIFY(tool);
        tool->setEnabled(true);
        tool->click();
        // A prompt with this title counts as a failed command, and its text becomes the failure
        // message.
        for (const MessageRequest &m : env.prompts->shown)
            QVERIFY2(m.title != "Fel i kommando"_L1, qPrintable(m.text));
        // Closes whatever other visible top-level window the command opened, so it does not carry
        // over into the next row.
        for (QWidget *top : QApplication::topLevelWidgets())
            if (top != w && top->isVisible())
                top->close();
    }

    void endClosesTheProgram()
    {
        TestEnv env;
        env.prompts->answerAllWith(Answer::OK);
        MDIForm1 *w = start();
        w->show();
        // Set to a non-empty value so that clearing it by end can be seen.
        state().ChosenPath = u"något"_s;
        click(w->barMain, u"end"_s);
        QVERIFY(!w->isVisible());
        QVERIFY(state().ChosenPath.isEmpty());
        QVERIFY(QApplication::overrideCursor() == nullptr);
    }

    // The exit as a user makes it: the menu entry or Ctrl+Q, run by the event
    // loop. Saving the settings changes the bar (recent files, documents) and
    // lets events run, so the bar is drawn anew while the command still runs
    // inside the entry that started it.
    void endThroughTheBarsOwnEntry_data()
    {
        QTest::addColumn<bool>("byKey");
        QTest::newRow("Arkiv > Avsluta") << false;
        QTest::newRow("Ctrl+Q") << true;
    }

    void endThroughTheBarsOwnEntry()
    {
        QFETCH(bool, byKey);
        TestEnv env;
        env.prompts->answerAllWith(Answer::OK);
        Services::settings().set(u"Recent Files"_s, u"RecentFile1"_s, u"/hem/a.htm"_s);
        MDIForm1 *w = start();
        w->show();
        // The window must be active before Ctrl+Q can reach the bar's shortcut.
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        // One open document gives the bar's document band an entry to rebuild while the program
        // ends.
        Form1 *doc = NewDocument();
        QVERIFY(doc);
        CommandTool *end = w->barMain->tool(u"end"_s);
        QVERIFY(end && end->isEnabled());
        // QPointer goes null if the action is deleted while the command runs; entryLived records
        // whether it survived.
        QPointer<QAction> entry = w->barView->action(end);
        QVERIFY(entry);
        QCOMPARE(entry->shortcut(), QKeySequence(u"Ctrl+Q"_s));

        bool entryLived = false;
        QEventLoop loop;
        // Triggering from a zero-time timer inside a nested loop runs the command from the event
        // loop, as a real click or key press would, and quit ends the loop once it returns.
        QTimer::singleShot(0, &loop, [&] {
            if (byKey)
                QTest::keyClick(w, Qt::Key_Q, Qt::ControlModifier);
            else
                entry->trigger();
            entryLived = !entry.isNull();
            loop.quit();
        });
        loop.exec();

        QVERIFY(!w->isVisible());
        QVERIFY(entryLived);
        // The end command wrote sys/orbmeny.tb under the application paths.
        QVERIFY(QFile::exists(AppPaths::path(u"sys/orbmeny.tb"_s)));
        QVERIFY(QApplication::overrideCursor() == nullptr);
        // The window goes with its bar as the program's end does it.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        MDIForm1::destroyInstance();
        QVERIFY(!MDIForm1::existing());
    }
};

QTEST_MAIN(TestBarCommands)
#include "tst_BarCommands.moc"
