/*
 * Tests the Telnet command and the document-shortcut window against a test environment whose fake
 * launcher, prompts and file dialogs record what they are asked. Each Telnet test queues the
 * prompts and dialog results it expects and runs the "Telnet" dispatcher handler. It then checks
 * which program the launcher was given, with which arguments, and what the settings hold. The
 * shortcut tests cover the file-name rule and the desktop-entry text, then drive the Shortcuts
 * window from the "SparaGenväg" command through browsing to writing the link file. Commands are
 * registered once per run, and the Shortcuts singleton is destroyed after every test so no window
 * state carries into the next row.
 */
#include <QtTest>

#include "core/base/Helpers.h"
#include "core/base/Dispatcher.h"
#include "shell/RegisterAll.h"
#include "documents/Documents.h"
#include "documents/Form1.h"
#include "platform/SettingsStore.h"
#include "sitetools/Shortcuts.h"
#include "sitetools/Telnet.h"
#include "support/MainWindowFixture.h"

using namespace Qt::StringLiterals;

namespace {

// The first prompt of every Telnet run. Yes means a program of the user's own, No means the
// standard telnet. Queued prompts are compared against this text, so it must match what the
// command shows.
const QString Question = u"Vill du använda ett annat program än standard Telnet-program för Unix-emulering?"_s;

// Reads a whole file for byte comparison. An absent or unreadable file gives "<missing>", so a
// failed comparison shows a telling value instead of an empty array.
QByteArray content(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

} // namespace

// Telnet in a terminal and shortcuts to documents.
class TstTelnetShortcuts : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { registerAllCommands(); }
    // Without this, Shortcuts::instance() in a later test would return the window left over from
    // an earlier one, with its fields already filled.
    void cleanup() { Shortcuts::destroyInstance(); }

    void terminals_data()
    {
        QTest::addColumn<QStringList>("installed");
        QTest::addColumn<QString>("program");
        QTest::addColumn<QStringList>("arguments");
        // Rows list the fake-installed terminals, the one expected to be picked, and its
        // arguments. x-terminal-emulator wins even when listed after xterm. gnome-terminal wins
        // over xterm. Each terminal gets its own marker before the command: -e, -- or -x.
        QTest::newRow("the desktop's choice first") << QStringList{u"xterm"_s, u"x-terminal-emulator"_s}
                                                    << u"x-terminal-emulator"_s
                                                    << QStringList{u"-e"_s, u"/usr/bin/telnet"_s, u"a.se"_s};
        QTest::newRow("gnome") << QStringList{u"gnome-terminal"_s, u"xterm"_s} << u"gnome-terminal"_s
                               << QStringList{u"--"_s, u"/usr/bin/telnet"_s, u"a.se"_s};
        QTest::newRow("xfce") << QStringList{u"xfce4-terminal"_s} << u"xfce4-terminal"_s
                              << QStringList{u"-x"_s, u"/usr/bin/telnet"_s, u"a.se"_s};
        // With no terminal installed, inTerminal must return no command at all.
        QTest::newRow("none") << QStringList() << QString() << QStringList();
    }
    void terminals()
    {
        QFETCH(QStringList, installed);
        QFETCH(QString, program);
        QFETCH(QStringList, arguments);
        TestEnv env;
        for (const QString &name : installed)
            env.launcher->install(name);
        const std::optional<Telnet::Command> cmd = Telnet::inTerminal(u"/usr/bin/telnet"_s, {u"a.se"_s});
        QCOMPARE(cmd.has_value(), !program.isEmpty());
        if (!cmd)
            return;
        // The launcher's installed map turns the expected terminal name into the path install()
        // created for it.
        QCOMPARE(cmd->program, env.launcher->installed.value(program));
        QCOMPARE(cmd->arguments, arguments);
    }

    // No: the system's telnet in a terminal, or the missing-file warning.
    void standardTelnet_data()
    {
        QTest::addColumn<QStringList>("installed");
        QTest::addColumn<QString>("missing");   // empty: it starts
        QTest::addColumn<QString>("package");   // what the user is told to install
        QTest::newRow("telnet and a terminal") << QStringList{u"telnet"_s, u"xterm"_s} << QString() << QString();
        // A missing telnet names /usr/bin/telnet and the package telnet.
        QTest::newRow("no telnet") << QStringList{u"xterm"_s} << u"/usr/bin/telnet"_s << u"telnet"_s;
        // A missing terminal names /usr/bin/x-terminal-emulator but tells the user to install
        // xterm.
        QTest::newRow("no terminal") << QStringList{u"telnet"_s} << u"/usr/bin/x-terminal-emulator"_s << u"xterm"_s;
    }
    void standardTelnet()
    {
        QFETCH(QStringList, installed);
        QFETCH(QString, missing);
        QFETCH(QString, package);
        TestEnv env;
        QStringList made;
        for (const QString &p : installed)
            made << env.launcher->install(p);
        // The No answer is queued first. The missing-file warning is queued after it, and only in
        // rows where a file is absent.
        env.prompts->expect(Question, Answer::No, u"Välj Telnet-programvara"_s);
        if (!missing.isEmpty())
            env.prompts->expect(u"Filen "_s + missing + u" för Telnet-modulen saknas! Installera paketet "_s + package
                                    + u" (till exempel med \"sudo apt install "_s + package
                                    + u"\") för att åtgärda detta..."_s,
                                Answer::OK, u"Fil saknas"_s);
        Dispatcher::handler(u"Telnet"_s)(nullptr);
        // Fails if any queued prompt was never shown, and lists the unused texts joined by '|'.
        QVERIFY2(env.prompts->allUsed(), qPrintable(env.prompts->pending().join(u'|')));
        QCOMPARE(env.prompts->shown.first().icon, MsgIcon::Information);
        QCOMPARE(env.prompts->shown.first().buttons, MsgButtons::YesNo);
        if (!missing.isEmpty()) {
            QVERIFY(env.launcher->calls.isEmpty());
            return;
        }
        QCOMPARE(env.launcher->calls.size(), 1);
        // Only the "telnet and a terminal" row gets here. There, made holds telnet then xterm in
        // install order, so at(1) is the terminal and at(0) the telnet path passed after -e with
        // no host.
        QCOMPARE(env.launcher->calls.first().program, made.at(1));
        QCOMPARE(env.launcher->calls.first().arguments, (QStringList{u"-e"_s, made.at(0)}));
        // The launch must not wait for the program to exit.
        QVERIFY(!env.launcher->calls.first().waited);
    }

    // Yes with nothing chosen yet: choose, then the question again.
    void chooseOwnProgram_data()
    {
        QTest::addColumn<int>("secondAnswer");
        QTest::newRow("Yes starts the chosen one") << int(Answer::Yes);
        QTest::newRow("No starts the standard one") << int(Answer::No);
    }
    // With no program saved, Yes opens a file dialog. The choice is stored under
    // Default/TelnetApplication and the question is asked again. Either second answer leads to
    // exactly one launch, and both land in xterm.
    void chooseOwnProgram()
    {
        QFETCH(int, secondAnswer);
        TestEnv env;
        const QString telnet = env.launcher->install(u"telnet"_s);
        const QString xterm = env.launcher->install(u"xterm"_s);
        const QString own = env.writeFile(u"program/min-terminal"_s, "#!/bin/sh\n");
        env.prompts->expect(Question, Answer::Yes);
        env.prompts->expect(Question, secondAnswer);
        // One queued result for the one file dialog the first Yes opens.
        env.dialogs->openResults << std::optional<QString>(own);
        Dispatcher::handler(u"Telnet"_s)(nullptr);
        QVERIFY(env.prompts->allUsed());
        QCOMPARE(env.dialogs->titles, QStringList{u"Välj Telnet-program att använda i Orbelune:"_s});
        // The chosen path is saved whatever the second answer is.
        QCOMPARE(Services::settings().get(u"Default"_s, u"TelnetApplication"_s), own);
        QCOMPARE(env.launcher->calls.size(), 1);
        if (secondAnswer == Answer::Yes) {
            // A program the desktop does not know as a window of its own runs in a terminal.
            QCOMPARE(env.launcher->calls.first().program, xterm);
            QCOMPARE(env.launcher->calls.first().arguments, (QStringList{u"-e"_s, own}));
        } else {
            QCOMPARE(env.launcher->calls.first().program, xterm);
            QCOMPARE(env.launcher->calls.first().arguments, (QStringList{u"-e"_s, telnet}));
        }
    }

    // Yes with a program chosen before: a console program (ssh, telnet)
    // gets the desktop's terminal window, one that opens a window of its own
    // starts as it is. "desktop entry" is what the program's desktop entry
    // says ("" none); "terminal" the terminal installed ("" none).
    void ownProgramStarts_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("desktopEntry");
        QTest::addColumn<QString>("terminal");
        QTest::addColumn<bool>("inTerminal");
        // Rows pair a saved program and its optional desktop-entry line with an installed
        // terminal. inTerminal says whether the program is expected to be wrapped in that terminal
        // or started directly.
        QTest::newRow("ssh") << u"ssh"_s << QString() << u"xterm"_s << true;
        QTest::newRow("ssh, konsole") << u"ssh"_s << QString() << u"konsole"_s << true;
        QTest::newRow("a terminal itself") << u"gnome-terminal"_s << QString() << u"xterm"_s << false;
        QTest::newRow("graphical by its entry") << u"putty"_s << u"Terminal=false"_s << u"xterm"_s << false;
        QTest::newRow("entry asks a terminal") << u"mosh"_s << u"Terminal=true"_s << u"xterm"_s << true;
        QTest::newRow("ssh, no terminal") << u"ssh"_s << QString() << QString() << true;
    }
    void ownProgramStarts()
    {
        QFETCH(QString, program);
        QFETCH(QString, desktopEntry);
        QFETCH(QString, terminal);
        QFETCH(bool, inTerminal);
        TestEnv env;
        const QString own = env.writeFile(u"program/"_s + program, "#!/bin/sh\n");
        // The terminal is installed only when the row names one; otherwise terminalPath stays
        // empty.
        const QString terminalPath = terminal.isEmpty() ? QString() : env.launcher->install(terminal);
        // The entry goes into the user's writable applications folder, under the program's name
        // with a "-test.desktop" suffix, and its Exec line points at the test program.
        const QString entry = QStandardPaths::writableLocation(QStandardPaths::ApplicationsLocation) + u"/"_s
                              + program + u"-test.desktop"_s;
        if (!desktopEntry.isEmpty()) {
            QVERIFY(QDir().mkpath(QFileInfo(entry).absolutePath()));
            QFile f(entry);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write((u"[Desktop Entry]\nType=Application\nName="_s + program + u"\nExec=\""_s + own + u"\" %U\n"_s
                     + desktopEntry + u"\n"_s).toUtf8());
        }
        // Removes the entry when the test returns, including the early return below, so it cannot
        // affect later rows.
        const auto removeEntry = qScopeGuard([&] { QFile::remove(entry); });
        Services::settings().set(u"Default"_s, u"TelnetApplication"_s, own);
        env.prompts->expect(Question, Answer::Yes);
        // Only the "ssh, no terminal" row needs this warning: ssh must run in a terminal and none
        // exists.
        if (inTerminal && terminal.isEmpty())
            env.prompts->expect(u"Filen /usr/bin/x-terminal-emulator för Telnet-modulen saknas! Installera paketet xterm"_s,
                                Answer::OK, u"Fil saknas"_s);
        Dispatcher::handler(u"Telnet"_s)(nullptr);
        QVERIFY(env.prompts->allUsed());
        // A saved program is used as it is, without opening the file dialog.
        QVERIFY(env.dialogs->titles.isEmpty());
        if (inTerminal && terminal.isEmpty()) {
            QVERIFY(env.launcher->calls.isEmpty());
            return;
        }
        QCOMPARE(env.launcher->calls.size(), 1);
        if (inTerminal) {
            QCOMPARE(env.launcher->calls.first().program, terminalPath);
            // In these rows only xterm and konsole are expected inside a terminal, and both take
            // -e before the command.
            const QString marker = terminal == u"xterm"_s || terminal == u"konsole"_s ? u"-e"_s : u"--"_s;
            QCOMPARE(env.launcher->calls.first().arguments, (QStringList{marker, own}));
        } else {
            // A program that opens its own window is started directly with no arguments.
            QCOMPARE(env.launcher->calls.first().program, own);
            QCOMPARE(env.launcher->calls.first().arguments, QStringList());
        }
        QVERIFY(!env.launcher->calls.first().waited);
    }

    // A cancelled file dialog ends the command. Nothing is launched, nothing is stored, and the
    // question is not asked a second time.
    void choiceCancelled()
    {
        TestEnv env;
        env.prompts->expect(Question, Answer::Yes);
        env.dialogs->openResults << std::nullopt;
        Dispatcher::handler(u"Telnet"_s)(nullptr);
        QVERIFY(env.prompts->allUsed());
        QVERIFY(env.launcher->calls.isEmpty());
        QVERIFY(!Services::settings().contains(u"Default"_s, u"TelnetApplication"_s));
    }

    // The saved path does not exist. The command warns and launches nothing, does not offer the
    // file dialog, and leaves the setting unchanged.
    void ownProgramGone()
    {
        TestEnv env;
        const QString gone = env.file(u"borta/terminal"_s);
        Services::settings().set(u"Default"_s, u"TelnetApplication"_s, gone);
        env.prompts->expect(Question, Answer::Yes);
        env.prompts->expect(u"Programmet "_s + gone +
                                u" för Unix-emulering mot server med saknas på angiven plats på hårddisken!"_s,
                            Answer::OK, u"Telnet-program saknas"_s);
        Dispatcher::handler(u"Telnet"_s)(nullptr);
        QVERIFY(env.prompts->allUsed());
        QVERIFY(env.launcher->calls.isEmpty());
        QVERIFY(env.dialogs->titles.isEmpty());
        QCOMPARE(Services::settings().get(u"Default"_s, u"TelnetApplication"_s), gone);
    }

    void shortcutNames_data()
    {
        // isPlainFileName rejects empty or blank names, either kind of folder separator, any "..",
        // and line breaks. A single dot is accepted, as in "index.htm".
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("plain");
        QTest::newRow("proposed") << u"Genväg till index.htm"_s << true;
        QTest::newRow("empty") << QString() << false;
        QTest::newRow("blanks") << u"   "_s << false;
        QTest::newRow("a folder") << u"sidor/index"_s << false;
        QTest::newRow("a windows folder") << u"C:\\sidor\\index"_s << false;
        QTest::newRow("up a folder") << u".."_s << false;
        QTest::newRow("dots inside") << u"a..b"_s << false;
        QTest::newRow("a line break") << u"a\nExec=rm"_s << false;
        QTest::newRow("one dot") << u"index.htm"_s << true;
    }
    void shortcutNames()
    {
        QFETCH(QString, name);
        QFETCH(bool, plain);
        QCOMPARE(isPlainFileName(name), plain);
    }

    // The entry is of type Link. The path becomes a percent-encoded file URL, so a space becomes
    // %20 and # becomes %23, and the icon is fixed.
    void desktopEntry()
    {
        QCOMPARE(ShortcutFile::desktopEntry(u"Genväg till min sida.htm"_s, u"/hem/ola/min sida #1.htm"_s),
                 u"[Desktop Entry]\n"
                 "Version=1.0\n"
                 "Type=Link\n"
                 "Name=Genväg till min sida.htm\n"
                 "URL=file:///hem/ola/min%20sida%20%231.htm\n"
                 "Icon=text-html\n"_s.toUtf8());
        // Escapes keep a value on its line, whatever it holds.
        QVERIFY(ShortcutFile::desktopEntry(u"a\\b"_s, u"/x"_s).contains("Name=a\\\\b\n"));
        // pathFor joins a folder that ends in a slash with the name plus ".desktop", without
        // doubling the slash.
        QCOMPARE(ShortcutFile::pathFor(u"/hem/ola/Skrivbord/"_s, u"Genväg till a.htm"_s),
                 u"/hem/ola/Skrivbord/Genväg till a.htm.desktop"_s);
    }

    // The command on a saved document fills the window; saving writes the link file.
    void shortcutOfSavedDocument()
    {
        // MainWindowWithEnv supplies a main window so that OpenDocument and the dispatcher have a
        // document to act on.
        MainWindowWithEnv fx;
        const QString doc = fx.env.writeFile(u"sidor/min sida.htm"_s, "<HTML></HTML>\r\n");
        QVERIFY(OpenDocument(doc));
        Dispatcher::handler(u"SparaGenväg"_s)(nullptr);
        QVERIFY(Shortcuts::isLoaded());
        Shortcuts *w = Shortcuts::instance();
        QVERIFY(w->isVisible());
        QCOMPARE(w->windowTitle(), u"Spara dokument som genväg"_s);
        QCOMPARE(w->Sourcepath->text(), doc);
        // The proposed name is "Genväg till " plus the document's file name. The destination stays
        // empty until the user picks one.
        QCOMPARE(w->Shortcutname->text(), u"Genväg till min sida.htm"_s);
        QCOMPARE(w->Destinationpath->text(), QString());

        const QString desk = fx.env.file(u"Skrivbord"_s);
        QDir().mkpath(desk);
        // The folder dialog returns this queued path when the browse button is clicked.
        fx.env.dialogs->folderResults << std::optional<QString>(desk);
        w->Browsedestination->click();
        QCOMPARE(fx.env.dialogs->titles.last(), u"Tips: Du kan även spara dokumentet direkt på skrivbordet"_s);
        QCOMPARE(w->Destinationpath->text(), desk);

        // QPointer becomes null when the window is deleted. QTRY_VERIFY polls because the deletion
        // may only take effect once events are processed.
        QPointer<Shortcuts> window = w;
        w->Create->click();
        // A valid name, folder and document give no prompt at all.
        QVERIFY(fx.env.prompts->shown.isEmpty());
        const QString link = desk + u"/Genväg till min sida.htm.desktop"_s;
        QCOMPARE(content(link), ShortcutFile::desktopEntry(u"Genväg till min sida.htm"_s, doc));
        // The link file is given the executable bit as well as its contents.
        QVERIFY(QFileInfo(link).isExecutable());
        QTRY_VERIFY(window.isNull());
    }

    void browseCancelledKeepsTheFolder()
    {
        TestEnv env;
        Shortcuts *w = Shortcuts::instance();
        w->Destinationpath->setText(u"/tmp"_s);
        env.dialogs->folderResults << std::nullopt;
        // A cancelled folder dialog must leave the typed destination untouched.
        w->Browsedestination->click();
        QCOMPARE(w->Destinationpath->text(), u"/tmp"_s);
    }

    // Anything missing or a name with a folder: the warning, and the window stays for a correction.
    void shortcutRefused_data()
    {
        // "<desk>" is replaced by the real test folder before use.
        QTest::addColumn<QString>("destination");   // "<desk>": a real folder
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("sourceExists");
        QTest::newRow("no destination") << QString() << u"Genväg till a.htm"_s << true;
        QTest::newRow("destination not a folder") << u"<desk>/finns-inte"_s << u"Genväg till a.htm"_s << true;
        QTest::newRow("name with a folder") << u"<desk>"_s << u"../Genväg till a.htm"_s << true;
        QTest::newRow("no name") << u"<desk>"_s << QString() << true;
        QTest::newRow("document gone") << u"<desk>"_s << u"Genväg till a.htm"_s << false;
    }
    // Each row breaks exactly one condition. Each expects the same system-modal exclamation
    // warning, the window staying open, and no file written.
    void shortcutRefused()
    {
        QFETCH(QString, destination);
        QFETCH(QString, name);
        QFETCH(bool, sourceExists);
        TestEnv env;
        const QString desk = env.file(u"Skrivbord"_s);
        QDir().mkpath(desk);
        const QString doc = sourceExists ? env.writeFile(u"a.htm"_s, "<HTML>") : env.file(u"a.htm"_s);
        Shortcuts::showFor(doc);
        Shortcuts *w = Shortcuts::instance();
        w->Shortcutname->setText(name);
        w->Destinationpath->setText(QString(destination).replace(u"<desk>"_s, desk));
        env.prompts->expect(u"Genvägen kunde ej skapas! Data saknas, eller så innehåller namnet på genvägen en sökväg vilket "
                            "ej är tillåtet. Åtgärda detta och försök igen eller avbryt..."_s,
                            Answer::OK, u"Skapa genväg"_s);
        w->Create->click();
        QVERIFY(env.prompts->allUsed());
        QVERIFY(env.prompts->shown.first().systemModal);
        QCOMPARE(env.prompts->shown.first().icon, MsgIcon::Exclamation);
        QVERIFY(w->isVisible());
        // Nothing is written into the chosen folder.
        QCOMPARE(QDir(desk).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
        // Nor is a stray .desktop file written into the test root.
        QCOMPARE(QDir(env.root()).entryList({u"*.desktop"_s}), QStringList());
    }

    void shortcutReplacesOnlyWhenAsked_data()
    {
        QTest::addColumn<int>("answer");
        QTest::newRow("No keeps the old one") << int(Answer::No);
        QTest::newRow("Yes replaces it") << int(Answer::Yes);
    }
    void shortcutReplacesOnlyWhenAsked()
    {
        QFETCH(int, answer);
        TestEnv env;
        const QString doc = env.writeFile(u"a.htm"_s, "<HTML>");
        // An existing link with the proposed name makes Create ask before overwriting.
        const QString old = env.writeFile(u"Skrivbord/Genväg till a.htm.desktop"_s, "gammal");
        Shortcuts::showFor(doc);
        Shortcuts *w = Shortcuts::instance();
        w->Destinationpath->setText(env.file(u"Skrivbord"_s));
        env.prompts->expect(u"finns redan sparad"_s, answer, u"Skapa genväg"_s);
        w->Create->click();
        QVERIFY(env.prompts->allUsed());
        // No leaves the old bytes "gammal" in place; Yes replaces them.
        QCOMPARE(content(old) == "gammal", answer == Answer::No);
    }

    // A never-saved document cannot have a shortcut. The command explains this, then offers a save
    // dialog proposing "dokument.htm", compared case-insensitively.
    void unsavedDocumentIsSavedFirst()
    {
        MainWindowWithEnv fx;
        NewDocument();
        QVERIFY(ActiveDocument());
        fx.env.prompts->expect(u"En genväg kan ej skapas till ett dokument som ej ännu är sparat."_s, Answer::OK,
                               u"Skapa genväg"_s);
        fx.env.dialogs->saveResults << std::nullopt;
        Dispatcher::handler(u"SparaGenväg"_s)(nullptr);
        QVERIFY(fx.env.prompts->allUsed());
        QCOMPARE(fx.env.dialogs->requests.last().fileName.toLower(), u"dokument.htm"_s);
        // Cancelling the save means the Shortcuts window is never created.
        QVERIFY(!Shortcuts::isLoaded());
    }
};

// QTEST_MAIN creates the application object and runs every private slot in order. The moc include
// is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TstTelnetShortcuts)
#include "tst_TelnetShortcuts.moc"
