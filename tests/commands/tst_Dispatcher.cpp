/*
 * Checks that a click on a command-bar tool runs exactly the one registered command whose name
 * equals the tool's name, character for character. A fixed index of names is checked for its own
 * shape, then against the designed bar, and then each name is clicked while a Spy stands in for
 * its handler. Spy swaps its recorder into the Dispatcher registry on construction and puts back
 * the earlier handler on destruction. initTestCase registers the real commands once, and cleanup
 * ends the what-is-this mode and drops the window after every test function. Further tests cover
 * near-miss names, one name on several bands, commands that throw, and the what-is-this help mode.
 */
#include <QApplication>
#include <QCursor>
#include <QTest>
#include <stdexcept>

#include "core/base/Dispatcher.h"
#include "shell/RegisterAll.h"
#include "shell/MDIForm1.h"
#include "documents/Documents.h"
#include "documents/Form1.h"
#include "platform/CommandBar.h"
#include "platform/RichEdit.h"
#include "support/MainWindowFixture.h"
#include "support/TestEnv.h"

using namespace Qt::StringLiterals;

// The command index: every tool name the dispatcher knows, exactly as written
// (three end in a blank, one holds two blanks in a row).
static const QStringList &commandIndex()
{
    // A function-local static, built once on the first call; everyNameReachesItsCommand clicks the
    // names in this order.
    static const QStringList names{
    u"Hjälp om knappar"_s, u"HelpAbout"_s, u"Cirklar"_s, u"Öka text"_s, u"Ej radbrytning"_s, u"Bryt ord"_s,
    u"Litterär text"_s, u"BlinkTxt"_s, u"Extern länk"_s, u"Lokal länk"_s, u"Ankare lokal länk"_s, u"SUP"_s, u"SUB"_s,
    u"STR"_s, u"SMA"_s, u"SAM"_s, u"PRE"_s, u"PAR"_s, u"MUL"_s, u"KBD"_s, u"EM"_s, u"DFN"_s, u"COD"_s, u"CIT"_s,
    u"BLO"_s, u"BAS"_s, u"ADR"_s, u"3D-linje"_s, u"Vanlig linje"_s, u"Ny rad"_s, u"Nytt stycke"_s,
    u"Definitionslista"_s, u"Målfönster"_s, u"Styckebokstäver"_s, u"Styckenumeriska "_s, u"Styckefyrkanter"_s,
    u"Styckepunkter "_s, u"Punkt "_s, u"Rubrik"_s, u"TAB"_s, u"ALIGN"_s, u"Stryk under"_s, u"Kursivera"_s,
    u"Fetstil"_s, u"Höger-justera"_s, u"Centrera"_s, u"Vänster-justera"_s, u"Epost-länk"_s,
    u"Uppdatera färgkodning"_s, u"Färgvärde i hex"_s, u"Endast färgvärde i hex"_s, u"Nytt dokument"_s,
    u"Radera alla HTML-koder"_s, u"HTML till övriga tecken"_s, u"Övriga tecken till HTML"_s, u"FormatText"_s,
    u"HTMLSve"_s, u"SveHTML"_s, u"Gemener"_s, u"Versaler"_s, u"Bortkommentera"_s, u"Samma fönster"_s,
    u"Nytt fönster"_s, u"Ny webläsare"_s, u"Fönsternamn i ram/frame"_s, u"Ovanför huvudfönster"_s, u"H1"_s, u"H2"_s,
    u"H3"_s, u"H4"_s, u"H5"_s, u"H6"_s, u"LEFT"_s, u"CENTER"_s, u"RIGHT"_s, u"TOP"_s, u"MIDDLE"_s, u"BOTTOM"_s,
    u"TEXTTOP"_s, u"ABSMIDDLE"_s, u"ABSBOTTOM"_s, u"BASELINE"_s, u"VSPACE"_s, u"HSPACE"_s, u"Version"_s,
    u"Slutdatum"_s, u"Reviderat"_s, u"SBU"_s, u"Nyckelord"_s, u"Författare"_s, u"Epost-svar"_s, u"Beskrivning"_s,
    u"Aktiv"_s, u"Automatisk länkning"_s, u"Datum i  annat format"_s, u"Datum i siffer-format"_s, u"Tid"_s,
    u"Specialtecken"_s, u"Katalog-struktur"_s, u"META"_s, u"Auto-uppdatering"_s, u"end if"_s, u"else"_s, u"if"_s,
    u"<%=%>"_s, u"<% %>"_s, u"Infoga fil"_s, u"Server variabler"_s, u"ASP Taggar"_s, u"Radioknapp"_s, u"Kryssruta"_s,
    u"Knapp"_s, u"Lista"_s, u"Textbox"_s, u"Textfält"_s, u"Editera typsnitt"_s, u"Granska typsnitt"_s,
    u"Typsnittsmallar"_s, u"Menysystemet - skapa egna menyer samt menyknappar"_s, u"EditMenuButtons"_s,
    u"Ändra menyer"_s, u"InstEget1"_s, u"InstEget2"_s, u"InstEget3"_s, u"InstEget4"_s, u"InstEget5"_s,
    u"InstEget6"_s, u"InstEget7"_s, u"InstEget8"_s, u"InstEget9"_s, u"InstEget10"_s, u"InstEget11"_s,
    u"InstEget12"_s, u"InstEget13"_s, u"InstEget14"_s, u"InstEget15"_s, u"Eget1"_s, u"Eget2"_s, u"Eget3"_s,
    u"Eget4"_s, u"Eget5"_s, u"Eget6"_s, u"Eget7"_s, u"Eget8"_s, u"Eget9"_s, u"Eget10"_s, u"Eget11"_s, u"Eget12"_s,
    u"Eget13"_s, u"Eget14"_s, u"Eget15"_s, u"Sök bokmärke"_s, u"Lägg till bokmärke"_s, u"Sortera"_s, u"Bokmärken"_s,
    u"Fotoalbum"_s, u"Flera länkar"_s, u"Grundfärgsättning"_s, u"LiveAudio-objekt"_s, u"AU-fil"_s, u"MID-fil"_s,
    u"WAV-fil"_s, u"AVI/Filmklipp"_s, u"Flera bilder"_s, u"Klickbar bild/bildmapp"_s, u"Bakgrundsbild"_s,
    u"GIF-bild"_s, u"JPG-bild"_s, u"Rtf-dokument för Word"_s, u"SparaGenväg"_s, u"SparaNyttDok"_s, u"MRUFile"_s,
    u"Spara"_s, u"Öppna"_s, u"KonvertInfo"_s, u"StartKonvert"_s, u"ImportWinfile"_s, u"ImportRtf"_s, u"Exportera"_s,
    u"SaveProject"_s, u"SaveDokMall"_s, u"SaveAllOpen"_s, u"Öppna projekt"_s, u"OpenDokmall"_s, u"OpenInternet"_s,
    u"docList"_s, u"CloseAllDokNoSave"_s, u"IE"_s, u"Netscape"_s, u"Print"_s, u"IP-information"_s, u"FTP"_s,
    u"Telnet"_s, u"WhatIsPublication"_s, u"ShowPublication"_s, u"MakePublication"_s, u"CloseAllDok"_s, u"CloseDok"_s,
    u"SaveFTP"_s, u"OpenFTP"_s, u"end"_s, u"CSS"_s, u"Ångra/gör om"_s, u"Kodguiden"_s, u"Fönster/Ram"_s,
    u"Formulär"_s, u"Tabell"_s, u"Klipp ut"_s, u"Kopiera"_s, u"Klistra in"_s, u"Rättstavning"_s, u"Utforskaren"_s,
    u"OrdnaIkoner"_s, u"Justera vertikalt"_s, u"Justera horisontalt"_s, u"miWCascade"_s, u"EditProjekt"_s,
    u"SkapaCSS"_s, u"MarkeraAllt"_s, u"SökFilerIDisk"_s, u"SökBytutIFiler"_s, u"SökBytMedFärg"_s, u"SökErsätt"_s,
    u"SökIgen"_s, u"Sök"_s, u"PasteDel"_s, u"AddSelText"_s, u"ÅngraGörOm"_s, u"Filmklipp"_s,
    u"Tarvik Webresurs OnLine"_s, u"Tarvik Webresurs OffLine"_s, u"Inställningar"_s, u"Systeminformation"_s,
    u"Dokumentinformation"_s, u"Dalvire"_s, u"Brutna länkar"_s, u"Granska ljud"_s, u"Granska bilder"_s,
    u"Skriv ut"_s, u"About"_s, u"TackTill"_s, u"HowToUseHelp"_s, u"ConnectHome"_s, u"ConnectToNews"_s,
    u"ConnectToHtmlShop"_s, u"HTML-Verkstad"_s, u"Tips och trix"_s, u"HtmlKoder"_s, u"HelpSetup"_s, u"News"_s,
    u"HelpUse"_s, u"HelpSeltext"_s, u"ÖppnaHjälpfil"_s, u"WhatAnt"_s, u"AntToDoc"_s, u"AnteckToDat"_s,
    u"DoDefaultSetup"_s, u"VisaStartmeny"_s, u"RaderaMRU"_s, u"ChkDefWebbrowser"_s, u"76"_s, u"89"_s, u"98"_s,
    u"93"_s, u"25"_s, u"3"_s, u"77"_s, u"21"_s
    };
    // Returned by reference; the list has static lifetime, so callers may keep the reference.
    return names;
}

// The dispatcher: a click runs the one command whose name equals the tool's
// name, exactly; the what-is-this mode; a failing command is reported.
class TestDispatcher : public QObject {
    Q_OBJECT

    std::unique_ptr<MainWindowFixture> m_window;

    // The main window with the designed bar, as at start.
    MDIForm1 *start()
    {
        // Each call builds a fresh fixture, and reassigning m_window destroys the previous one, so
        // pointers from an earlier start() stop being valid.
        m_window = std::make_unique<MainWindowFixture>(MainWindowFixture::designedBar());
        // Valid only while m_window holds this fixture, that is, until the next start() or
        // cleanup.
        return m_window->main;
    }

    // Replaces a command by a recorder for the life of the object.
    struct Spy {
        QString name;
        // Empty when the name had no handler before; the destructor then unregisters the name
        // instead of restoring it.
        CommandHandler old;
        // One entry per dispatch, holding the tool that was clicked, so both the count and the
        // tool can be checked.
        QList<CommandTool *> calls;
        explicit Spy(const QString &n) : name(n), old(Dispatcher::handler(n))
        {
            // The lambda keeps this, so the Spy must stay where it is and outlive every click it
            // is meant to record.
            Dispatcher::registerCommand(n, [this](CommandTool *t) { calls << t; });
        }
        ~Spy()
        {
            // Restoring here means the next Spy, or the next test, sees the command as
            // registerAllCommands left it.
            if (old)
                Dispatcher::registerCommand(name, old);
            else
                Dispatcher::unregisterCommand(name);
        }
    };

    // The tool a user clicks for the name: designed, or made at run time as the documents do.
    static CommandTool *toolFor(CommandBar *bar, const QString &name)
    {
        // MRUFile and docList are not part of the designed layout; they are added at run time into
        // bands of their own, so a tool is made for them here.
        if (name == "MRUFile"_L1)
            return bar->band(u"RecentFiles"_s)->addTool(0, name);
        if (name == "docList"_L1)
            return bar->band(u"docList"_s)->addTool(1, name);
        return bar->tool(name);
    }

private Q_SLOTS:
    // Runs once for the whole class; Spy and registerCommand only layer changes on top of this
    // registry.
    void initTestCase() { registerAllCommands(); }

    void cleanup()
    {
        // Ends the mode if a test left it on; otherwise the next test's first click would show
        // help instead of dispatching.
        WhatsThis::end();
        m_window.reset();
    }

    void indexAsWritten()
    {
        const QStringList &names = commandIndex();
        // The count and the set size must both be 268; a duplicate name would make the set smaller
        // than the list.
        QCOMPARE(names.size(), 268);
        QCOMPARE(QSet<QString>(names.cbegin(), names.cend()).size(), 268);
        QStringList endInBlank;
        for (const QString &n : names)
            if (n.endsWith(u' '))
                endInBlank << n;
        // Sorting makes the comparison independent of index order: the three names come out as
        // "Punkt ", "Styckenumeriska ", "Styckepunkter ".
        endInBlank.sort();
        QCOMPARE(endInBlank, (QStringList{u"Punkt "_s, u"Styckenumeriska "_s, u"Styckepunkter "_s}));
        // The double blank must survive, because matching is exact and "Datum i annat format" with
        // one blank runs nothing.
        QVERIFY(names.contains(u"Datum i  annat format"_s));
    }

    void everyNameIsInTheDesignedLayout()
    {
        TestEnv env;
        CommandBar *bar = start()->barMain;
        QStringList missing;
        for (const QString &name : commandIndex()) {
            if (name == "MRUFile"_L1 || name == "docList"_L1)
                continue;   // made at run time, in bands of their own
            // Every missing name is collected, so one failure reports them all, joined by " | ".
            if (!bar->tool(name))
                missing << name;
        }
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(u" | ")));
        QVERIFY(bar->band(u"RecentFiles"_s));
        QVERIFY(bar->band(u"docList"_s));
    }

    void everyNameReachesItsCommand()
    {
        TestEnv env;
        MDIForm1 *w = start();
        CommandBar *bar = w->barMain;
        // Every designed tool is enabled first, so a click reaches the dispatcher whatever state
        // the bar started in.
        for (CommandTool *t : bar->tools())
            t->setEnabled(true);
        for (const QString &name : commandIndex()) {
            // Declared inside the loop, so each spy is destroyed and the real handler restored
            // before the next name is tried.
            Spy spy(name);
            CommandTool *tool = toolFor(bar, name);
            QVERIFY2(tool, qPrintable(name));
            // Tools made by toolFor at run time are new, so they are enabled here as well.
            tool->setEnabled(true);
            tool->click();
            // Exactly one call: a click that reached no command, or reached the same command
            // twice, fails and names the tool.
            QVERIFY2(spy.calls.size() == 1, qPrintable(name));
            // The handler receives the very tool that was clicked, not another tool of the same
            // name.
            QCOMPARE(spy.calls.first(), tool);
        }
        QVERIFY(env.prompts->shown.isEmpty());
    }

    // Each row differs from a registered name only by a blank, by letter case, or by being unknown
    // or empty.
    void nearNamesDoNothing_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("Punkt without its blank") << u"Punkt"_s;
        QTest::newRow("Punkt with two blanks") << u"Punkt  "_s;
        QTest::newRow("Fetstil in capitals") << u"FETSTIL"_s;
        QTest::newRow("fetstil in small letters") << u"fetstil"_s;
        QTest::newRow("blank first") << u" Fetstil"_s;
        QTest::newRow("one blank in the date") << u"Datum i annat format"_s;
        QTest::newRow("unknown") << u"Finns inte"_s;
        QTest::newRow("empty") << QString();
    }

    void nearNamesDoNothing()
    {
        QFETCH(QString, name);
        TestEnv env;
        MDIForm1 *w = start();
        // Spies on the three real names nearest to the rows, so a loose match, such as trimming or
        // ignoring case, would show up as a call.
        Spy point(u"Punkt "_s), bold(u"Fetstil"_s), date(u"Datum i  annat format"_s);
        CommandTool *tool = w->barMain->band(u"Standard"_s)->addTool(0, name);
        tool->setEnabled(true);
        tool->click();
        // Calling dispatch directly must also return false for a name that matches no command.
        QVERIFY(!Dispatcher::dispatch(tool));
        QVERIFY(point.calls.isEmpty());
        QVERIFY(bold.calls.isEmpty());
        QVERIFY(date.calls.isEmpty());
        QVERIFY(env.prompts->shown.isEmpty());   // no message, no sound
        QVERIFY(env.sound->played.isEmpty());
    }

    void oneCommandPerClickWhateverTheBand()
    {
        TestEnv env;
        MDIForm1 *w = start();
        Spy ie(u"IE"_s);
        // IE is placed on at least two bands with different captions; the caption must not decide
        // which command runs.
        const QList<CommandTool *> copies = w->barMain->toolsNamed(u"IE"_s);
        QVERIFY(copies.size() >= 2);
        QVERIFY(copies.at(0)->caption() != copies.at(1)->caption());
        for (CommandTool *t : copies) {
            t->setEnabled(true);
            t->click();
        }
        // One call per click: two copies clicked give 2 calls, not 4.
        QCOMPARE(ie.calls.size(), copies.size());
    }

    void failingCommandIsReported()
    {
        TestEnv env;
        MDIForm1 *w = start();
        // Sets a busy cursor and then throws, so the dispatcher must both report the error and
        // take the cursor back.
        Dispatcher::registerCommand(u"TestFel"_s, [](CommandTool *) {
            QApplication::setOverrideCursor(Qt::WaitCursor);
            throw std::runtime_error("trasig fil");
        });
        // Throws an int, not a std::exception, so it has no message text; it gets the second,
        // generic prompt.
        Dispatcher::registerCommand(u"TestOkänt"_s, [](CommandTool *) { throw 42; });
        CommandTool *bad = w->barMain->band(u"Standard"_s)->addTool(0, u"TestFel"_s);
        bad->setCaption(u"Trasigt kommando"_s);
        CommandTool *odd = w->barMain->band(u"Standard"_s)->addTool(0, u"TestOkänt"_s);
        // Expectations are queued in the order of the two clicks: first the named failure with its
        // caption, then the generic one.
        env.prompts->expect(u"Kommandot \"Trasigt kommando\" kunde inte utföras"_s, Answer::OK, u"Fel i kommando"_s);
        env.prompts->expect(u"kunde inte utföras"_s, Answer::OK, u"Fel i kommando"_s);
        bad->click();
        // The text of the exception is part of the message shown.
        QVERIFY(env.prompts->shown.last().text.contains(u"trasig fil"_s));
        QCOMPARE(env.prompts->shown.last().icon, MsgIcon::Critical);
        QVERIFY(QApplication::overrideCursor() == nullptr);   // the busy pointer is gone
        odd->click();
        QVERIFY(env.prompts->allUsed());
        // The program goes on: the next command runs as usual.
        Spy bold(u"Fetstil"_s);
        w->barMain->tool(u"Fetstil"_s)->setEnabled(true);
        w->barMain->tool(u"Fetstil"_s)->click();
        QCOMPARE(bold.calls.size(), 1);
        // These two were registered directly, not through a Spy, so they are removed by hand to
        // keep them out of later tests.
        Dispatcher::unregisterCommand(u"TestFel"_s);
        Dispatcher::unregisterCommand(u"TestOkänt"_s);
    }

    void whatIsThisMode_data()
    {
        QTest::addColumn<QString>("starter");
        QTest::newRow("Hjälp om knappar") << u"Hjälp om knappar"_s;
        QTest::newRow("HelpAbout") << u"HelpAbout"_s;
    }

    void whatIsThisMode()
    {
        QFETCH(QString, starter);
        TestEnv env;
        MDIForm1 *w = start();
        CommandBar *bar = w->barMain;
        for (CommandTool *t : bar->tools())
            t->setEnabled(true);
        env.prompts->expect(u"Klicka på det område eller den knapp du vill ha mer information om..."_s, Answer::OK,
                            u"Utökad information"_s);
        // Either starter must switch the mode on, show a system-modal prompt and set the
        // WhatsThisCursor.
        bar->tool(starter)->click();
        QVERIFY(WhatsThis::isOn());
        QVERIFY(QApplication::overrideCursor());
        QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WhatsThisCursor);
        QVERIFY(env.prompts->shown.last().systemModal);
        // Any help text shown afterwards is acknowledged, whatever it says.
        env.prompts->answerAllWith(Answer::OK);   // whatever the help itself says
        Spy bold(u"Fetstil"_s);
        // In the mode, a click shows help for the tool instead of running it, and leaves the mode.
        bar->tool(u"Fetstil"_s)->click();
        QVERIFY(bold.calls.isEmpty());             // only help, no command
        QVERIFY(!WhatsThis::isOn());               // one help request per start
        QVERIFY(!QApplication::overrideCursor() || QApplication::overrideCursor()->shape() != Qt::WhatsThisCursor);
        // Out of the mode again, the same tool runs its command normally.
        bar->tool(u"Fetstil"_s)->click();
        QCOMPARE(bold.calls.size(), 1);
        // Override cursors stack, so every level is popped to keep one from leaking into the next
        // test.
        while (QApplication::overrideCursor())
            QApplication::restoreOverrideCursor();
    }

    void whatIsThisWithSelectedWord()
    {
        TestEnv env;
        env.prompts->answerAllWith(Answer::OK);
        MDIForm1 *w = start();
        Form1 *doc = NewDocument();
        QVERIFY(doc);
        doc->Text1->setText(u"<B>fetstil</B>"_s);
        // The selection starts at index 3, just after "<B>", inside the word.
        doc->Text1->select(3, 7);
        w->barMain->tool(u"Hjälp om knappar"_s)->setEnabled(true);
        w->barMain->tool(u"Hjälp om knappar"_s)->click();
        QVERIFY(!WhatsThis::isOn());   // the help for the word instead of the mode
        for (const MessageRequest &m : env.prompts->shown)
            QVERIFY(!m.text.startsWith(u"Klicka på det område"_s));
        while (QApplication::overrideCursor())
            QApplication::restoreOverrideCursor();
    }
};

// The class is declared in this .cpp file and uses Q_OBJECT, so its moc output is included here.
QTEST_MAIN(TestDispatcher)
#include "tst_Dispatcher.moc"
