/*
 * Tests the main window's command bar from start to exit. Each test opens a TestEnv, whose prompts
 * object scripts the message boxes and answers the window will meet, and then calls start(), which
 * takes the window instance and runs its bar set-up. After every test, cleanup destroys that
 * instance, so the next start() builds a new window. The tests check the designed layout's bands,
 * captions, pictures, menu keys and which tools can be clicked without a document, and they read
 * back the layout written at exit on a second start. They also check that broken or missing layout
 * files fall back with a prompt and that a broken user file is copied aside before it is replaced.
 * The customise dialog's texts, targets, renaming and list widths are checked too, and so is the
 * rule that a combo pick waits for the font fill.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QTabWidget>
#include <QTest>
#include <QToolBar>
#include <algorithm>
#include <memory>

#include "commands/FontLists.h"
#include "core/base/Dispatcher.h"
#include "shell/RegisterAll.h"
#include "core/base/AppState.h"
#include "commands/BarLayout.h"
#include "shell/MDIForm1.h"
#include "platform/AppPaths.h"
#include "platform/CommandBar.h"
#include "platform/CommandBarView.h"
#include "platform/CustomizeDialog.h"
#include "platform/Services.h"
#include "sidepanel/SidePanel.h"
#include "support/TestEnv.h"
#include "support/MainWindowFixture.h"
#include "core/base/Preferences.h"
#include "documents/Form1.h"
#include "platform/RichEdit.h"

// The main window's command bar: its set-up at start, the stored layout from
// one run to the next, and the customise texts.
class TestMDIForm1Bar : public QObject {
    Q_OBJECT

    static MDIForm1 *start()
    {
        // The window is taken through instance() and released only through destroyInstance, so
        // within one test every start() after the first returns the same window unless the test
        // destroys it first, as the restart tests do.
        MDIForm1 *w = MDIForm1::instance();
        // The bar set-up loads the designed layout or the stored one, builds the recent files band
        // and sets which tools are enabled, which the later checks rely on.
        w->InitializeBar();
        return w;
    }

    // The names come out sorted and without duplicates, so a tool placed on several bands counts
    // once and the list can be compared with a plain sorted list. A name is listed as soon as any
    // one of its copies is enabled.
    static QStringList enabledNames(CommandBar *bar)
    {
        QStringList out;
        for (CommandTool *t : bar->tools())
            if (t->isEnabled() && t->kind() != CommandTool::Kind::Separator && !out.contains(t->name()))
                out << t->name();
        out.sort();
        return out;
    }

private Q_SLOTS:
    // Runs once for the whole run, before any window exists, so every command the bar dispatches
    // already has its handler.
    void initTestCase() { registerAllCommands(); }

    // In the designed bar every main menu, and every item of a menu, has a
    // key of its own: "Avsluta" too, the own buttons' settings beyond the
    // letters there are, and the recent files, whose paths share their letters.
    void everyMenuItemHasAKeyOfItsOwn()
    {
        TestEnv env;
        // Ten paths in the same folder share all their letters, so the only free keys are in the
        // numbers: 1 gets "&1", and 10 gets "1&0" because the 1 is taken.
        for (int n = 1; n <= 10; ++n)
            Services::settings().set(QStringLiteral("Recent Files"), QStringLiteral("RecentFile%1").arg(n),
                                     QStringLiteral("/hem/anna/webbplats/sida%1.htm").arg(n));
        MDIForm1 *w = start();
        // Within one list of actions, every visible entry with a letter or digit must have a key,
        // and no two entries may share one. taken maps each key to the first text that used it, so
        // a failure names both entries.
        const auto keysOf = [](const QList<QAction *> &actions, const QString &where) {
            QHash<QString, QString> taken;
            for (QAction *a : actions) {
                // A caption of signs alone ("<% %>") has nothing to underline.
                const QString text = a->text();
                if (a->isSeparator() || !a->isVisible()
                    || std::none_of(text.cbegin(), text.cend(), [](QChar c) { return c.isLetter() || c.isDigit(); }))
                    continue;
                // QKeySequence::mnemonic gives the Alt key of the letter after the '&', for
                // example "&Arkiv" gives Alt+A, and it gives an empty sequence when the text has
                // no '&'.
                const QString key = QKeySequence::mnemonic(a->text()).toString();
                QVERIFY2(!key.isEmpty(), qPrintable(where + QStringLiteral(": ") + a->text()));
                QVERIFY2(!taken.contains(key),
                         qPrintable(where + QStringLiteral(": ") + a->text() + QStringLiteral(" / ") + taken.value(key)));
                taken.insert(key, a->text());
            }
        };
        keysOf(w->menuBar()->actions(), QStringLiteral("menyraden"));
        QStringList checked;
        for (CommandBand *band : w->barMain->bands()) {
            // Bands without a menu in the view, such as toolbars and the status bar, are skipped.
            QMenu *menu = w->barView->menu(band->name());
            if (!menu)
                continue;
            // Emitting aboutToShow without opening the menu lets a menu that builds its entries
            // when shown have them before they are checked.
            Q_EMIT menu->aboutToShow();
            keysOf(menu->actions(), band->name());
            checked << band->name();
        }
        // Because skipped bands are silently passed over, these checks prove that the three menus
        // that matter most were really looked at.
        QVERIFY(checked.contains(QStringLiteral("Arkiv")));
        QVERIFY(checked.contains(QStringLiteral("Egen knapp")));
        QVERIFY(checked.contains(QStringLiteral("RecentFiles")));
        // Reads the text of the view's action for the tool at index at of the named band, which is
        // the text the user sees with its '&'.
        const auto textOf = [w](const QString &band, int at) {
            return w->barView->action(w->barMain->band(band)->tools().at(at))->text();
        };
        QCOMPARE(textOf(QStringLiteral("RecentFiles"), 0), QStringLiteral("&1 /hem/anna/webbplats/sida1.htm"));
        QCOMPARE(textOf(QStringLiteral("RecentFiles"), 9), QStringLiteral("1&0 /hem/anna/webbplats/sida10.htm"));
        // A numbered series is keyed by its numbers first.
        QCOMPARE(textOf(QStringLiteral("Egen knapp"), 0), QStringLiteral("Inställningar för knapp &1"));
        QCOMPARE(textOf(QStringLiteral("Egen knapp"), 8), QStringLiteral("Inställningar för knapp &9"));
        QCOMPARE(textOf(QStringLiteral("Egen knapp"), 9), QStringLiteral("Inställningar för knapp 1&0"));
        // Once the digits are used up, later buttons fall back to letters of the shared caption:
        // here 't' for button 14 and 'ä' for button 15.
        QCOMPARE(textOf(QStringLiteral("Egen knapp"), 13), QStringLiteral("Ins&tällningar för knapp 14"));
        QCOMPARE(textOf(QStringLiteral("Egen knapp"), 14), QStringLiteral("Inst&ällningar för knapp 15"));
        // Each heading level is keyed by its own digit, 1 to 6.
        for (int n = 1; n <= 6; ++n)
            QCOMPARE(textOf(QStringLiteral("Rubrik"), n - 1), QStringLiteral("Rubrik &%1 (H%1)").arg(n));
        QVERIFY(w->barView->action(w->barMain->band(QStringLiteral("Arkiv"))->tool(QStringLiteral("end")))
                    ->text()
                    .contains(QLatin1Char('&')));
    }

    // Runs after every test function and after every data row, so no window carries over between
    // them.
    void cleanup() { MDIForm1::destroyInstance(); }

    // The menu a right click on the command bar opens (which bars and
    // panels are shown): every entry has a key of its own, and an entry
    // chosen shows or hides its bar as Qt's own entry does.
    void barMenuHasAKeyForEveryEntry()
    {
        TestEnv env;
        MDIForm1 *w = start();
        w->show();
        // The window must be exposed, because a toolbar reports isVisible only once its window is
        // shown, and the check after the trigger depends on that.
        QVERIFY(QTest::qWaitForWindowExposed(w));
        // QMainWindow::createPopupMenu hands the menu to the caller, and unique_ptr deletes it at
        // the end of the test.
        std::unique_ptr<QMenu> menu(w->createPopupMenu());
        QVERIFY(menu);
        QHash<QString, QString> taken;
        QStringList shown;
        for (QAction *a : menu->actions()) {
            if (a->isSeparator())
                continue;
            shown << a->text();
            const QString key = QKeySequence::mnemonic(a->text()).toString();
            QVERIFY2(!key.isEmpty(), qPrintable(a->text()));
            QVERIFY2(!taken.contains(key), qPrintable(a->text() + QStringLiteral(" / ") + taken.value(key)));
            taken.insert(key, a->text());
        }
        // The designed bars, under their own names.
        for (const QString &bar : {QStringLiteral("Standard"), QStringLiteral("Verktyg"), QStringLiteral("Dokument")})
            QVERIFY2(std::any_of(shown.cbegin(), shown.cend(),
                                 [&bar](const QString &t) { return QString(t).remove(QLatin1Char('&')) == bar; }),
                     qPrintable(shown.join(QStringLiteral(", "))));
        // The toolbar's band is named "Verktygsrad", while its menu entry reads "Verktyg", so the
        // entry is found by its text with the '&' removed.
        QToolBar *tools = w->barView->toolBar(QStringLiteral("Verktygsrad"));
        QVERIFY(tools);
        QVERIFY(tools->isVisible());
        QAction *entry = nullptr;
        for (QAction *a : menu->actions())
            if (a->text().remove(QLatin1Char('&')) == QStringLiteral("Verktyg"))
                entry = a;
        QVERIFY(entry);
        // The entry starts checked because the toolbar is visible, and triggering it toggles the
        // toolbar off.
        QVERIFY(entry->isCheckable() && entry->isChecked());
        entry->trigger();
        QVERIFY(!tools->isVisible());
    }

    void firstStartShowsTheDesignedLayout()
    {
        TestEnv env;
        Services::settings().set(QStringLiteral("Recent Files"), QStringLiteral("RecentFile1"), QStringLiteral("/hem/a.htm"));
        Services::settings().set(QStringLiteral("Recent Files"), QStringLiteral("RecentFile2"), QStringLiteral("/hem/b.htm"));
        // Without a stored layout file, the designed layout is the one that loads.
        QVERIFY(!QFile::exists(AppPaths::path(QStringLiteral("sys/orbmeny.tb"))));
        MDIForm1 *w = start();
        CommandBar *bar = w->barMain;
        QVERIFY(w->barView);
        for (const char *band : {"Menyrad", "Arkiv", "Standard", "Verktygsrad", "Flik-meny", "Statusrad", "docList",
                                 "Justering", "Target", "Rubrik", "Meta-koder", "Bokmärken", "Drag och Släpp meny"})
            QVERIFY2(bar->band(QString::fromUtf8(band)), band);
        CommandBand *tabs = bar->band(QStringLiteral("Flik-meny"));
        QCOMPARE(tabs->kind(), CommandBand::Kind::Tabbed);
        // The tab band holds 13 child bands, and the one at index 11 holds the fifteen own
        // buttons, Eget1 to Eget15.
        QCOMPARE(tabs->childBands().size(), 13);
        QCOMPARE(tabs->childBand(11)->caption(), QStringLiteral("Egna knappar"));
        // Each own button shows its number as its caption and opens the "Egen knapp" band, where
        // the matching InstEget tool carries the settings caption.
        for (int n = 1; n <= 15; ++n) {
            CommandTool *own = tabs->childBand(11)->tool(QStringLiteral("Eget%1").arg(n));
            QVERIFY(own);
            QCOMPARE(own->caption(), QString::number(n));
            QCOMPARE(own->subBand(), QStringLiteral("Egen knapp"));
            QCOMPARE(own->toolTip(), QStringLiteral("Egen konfigurerbar knapp. Klicka på den lilla svarta pilen till höger för inställningar..."));
            QCOMPARE(bar->band(QStringLiteral("Egen knapp"))->tool(QStringLiteral("InstEget%1").arg(n))->caption(),
                     QStringLiteral("Inställningar för knapp %1").arg(n));
        }
        CommandBand *status = bar->band(QStringLiteral("Statusrad"));
        QCOMPARE(status->kind(), CommandBand::Kind::Status);
        for (const char *name : {"AppTitle", "DocRed", "RowCount", "Autogranska", "Autokop", "Autokod", "Autokonv",
                                 "Br Länk", "Syntax", "Assist", "Anteck"})
            QVERIFY2(status->tool(QString::fromUtf8(name)), name);
        // With no document open, the status tools show their starting captions, and the row
        // counter reads 0 of 0.
        QCOMPARE(status->tool(QStringLiteral("DocRed"))->caption(), QStringLiteral("Ej redigerat"));
        QVERIFY(!status->tool(QStringLiteral("DocRed"))->picture().isNull());
        QCOMPARE(status->tool(QStringLiteral("RowCount"))->caption(), QStringLiteral("Rad: 0 / 0"));
        // These tools each open a sub band, like a drop-down, rather than running a command
        // directly.
        for (const char *name : {"ALIGN", "Målfönster", "Rubrik", "META", "Bokmärken"})
            QVERIFY2(!bar->tool(QString::fromUtf8(name))->subBand().isEmpty(), name);
        QCOMPARE(bar->tool(QStringLiteral("ALIGN"))->subBand(), QStringLiteral("Justering"));
        QCOMPARE(bar->tool(QStringLiteral("Målfönster"))->subBand(), QStringLiteral("Target"));
        QCOMPARE(bar->tool(QStringLiteral("META"))->subBand(), QStringLiteral("Meta-koder"));
        QCOMPARE(bar->tool(QStringLiteral("OpenUsed"))->subBand(), QStringLiteral("RecentFiles"));
        // Every tool on a toolbar or a tab shows a picture.
        QList<CommandBand *> drawn{bar->band(QStringLiteral("Standard")), bar->band(QStringLiteral("Verktygsrad"))};
        drawn += tabs->childBands();
        for (CommandBand *b : drawn)
            for (CommandTool *t : b->tools())
                if (t->kind() == CommandTool::Kind::Button)
                    QVERIFY2(!t->picture().isNull(), qPrintable(b->name() + QStringLiteral(": ") + t->name()));
        for (const char *name : {"Fontmallar", "Fontstorlek", "Infoga typsnitt"})
            QCOMPARE(bar->band(QStringLiteral("Standard"))->tool(QString::fromUtf8(name))->kind(), CommandTool::Kind::Combo);

        // Only what works without a document can be clicked.
        QStringList expected{QStringLiteral("Arkiv"), QStringLiteral("Nytt dokument"), QStringLiteral("Öppna"),
                             QStringLiteral("OpenUsed"), QStringLiteral("open"), QStringLiteral("end"),
                             QStringLiteral("OpenDokmall"), QStringLiteral("Öppna projekt"), QStringLiteral("OpenInternet"),
                             QStringLiteral("Övrigt"), QStringLiteral("TackTill"), QStringLiteral("About"),
                             QStringLiteral("MRUFile")};
        expected.sort();
        QCOMPARE(enabledNames(bar), expected);
        // enabledNames lists a name when any copy is enabled, so a disabled copy of Öppna could
        // hide behind an enabled one; each copy is checked here.
        for (CommandTool *t : bar->toolsNamed(QStringLiteral("Öppna")))
            QVERIFY(t->isEnabled());   // every copy
        QVERIFY(!bar->tool(QStringLiteral("Fetstil"))->isEnabled());
        // The view's QAction mirrors the tool, so the disabled state also reaches the menu or
        // toolbar the user sees.
        QVERIFY(!w->barView->action(bar->tool(QStringLiteral("Fetstil")))->isEnabled());

        // The recent files band is made at start and lists the stored files.
        CommandBand *recent = bar->band(QStringLiteral("RecentFiles"));
        QVERIFY(recent);
        QCOMPARE(recent->kind(), CommandBand::Kind::Popup);
        QCOMPARE(recent->tools().size(), 2);
        QCOMPARE(recent->tools().at(0)->name(), QStringLiteral("MRUFile"));
        // The tool keeps the bare path as its caption; the "&2 " key prefix checked below is only
        // in the view's text.
        QCOMPARE(recent->tools().at(0)->caption(), QStringLiteral("/hem/a.htm"));
        QVERIFY(w->barView->menu(QStringLiteral("RecentFiles")));

        QVERIFY(sidePanel()->isHidden());
        QCOMPARE(w->menuBar()->actions().first()->text(), QStringLiteral("&Arkiv"));
        // A recent file is keyed by its number.
        QMenu *recentMenu = w->barView->menu(QStringLiteral("RecentFiles"));
        // The menu fills its entries when it is about to show, so the signal is emitted before the
        // entries are read.
        Q_EMIT recentMenu->aboutToShow();
        QCOMPARE(recentMenu->actions().at(1)->text(), QStringLiteral("&2 /hem/b.htm"));
        // The set-up leaves no busy cursor behind and shows no message.
        QVERIFY(QApplication::overrideCursor() == nullptr);
        QVERIFY(env.prompts->shown.isEmpty());
    }

    // The captions the picture commands and the side panel's tools carry;
    // an empty tooltip is not looked at.
    // key in a document's text, what the menu bar opens ("" none); the text never changes.
    void menusFromTheKeyboardInADocument_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("menu");
        // F10 carries no text and opens the first menu; each Alt row sends the letter as the key's
        // text, as a real keyboard would.
        QTest::newRow("F10") << int(Qt::Key_F10) << int(Qt::NoModifier) << QString() << QStringLiteral("&Arkiv");
        QTest::newRow("Alt+A") << int(Qt::Key_A) << int(Qt::AltModifier) << QStringLiteral("a") << QStringLiteral("&Arkiv");
        QTest::newRow("Alt+R") << int(Qt::Key_R) << int(Qt::AltModifier) << QStringLiteral("r")
                               << QStringLiteral("&Redigera");
        QTest::newRow("Alt+Ö") << int(Qt::Key_Odiaeresis) << int(Qt::AltModifier) << QStringLiteral("ö")
                               << QStringLiteral("F&önster");
        QTest::newRow("Alt+G") << int(Qt::Key_G) << int(Qt::AltModifier) << QStringLiteral("g")
                               << QStringLiteral("Övri&gt");
        // Keys the page's own typing help would write after "<".
        QTest::newRow("Alt+!") << int(Qt::Key_Exclam) << int(Qt::AltModifier | Qt::ShiftModifier) << QStringLiteral("!")
                               << QString();
        // For these keys the test expects no menu to open and the text to stay as it was.
        QTest::newRow("Alt+<") << int(Qt::Key_Less) << int(Qt::AltModifier) << QStringLiteral("<") << QString();
        QTest::newRow("Alt+å") << int(Qt::Key_Aring) << int(Qt::AltModifier) << QStringLiteral("å") << QString();
        QTest::newRow("Alt+Q") << int(Qt::Key_Q) << int(Qt::AltModifier) << QStringLiteral("q") << QString();
    }

    void menusFromTheKeyboardInADocument()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, text);
        QFETCH(QString, menu);
        // The window is shown and made active, because the menu bar's keyboard handling needs an
        // active window.
        MainWindowWithEnv fx({.bar = MainWindowFixture::Bar::Designed, .show = true, .activate = true, .statusTools = {}});
        Prefs::KonvSweCharYes.set(QStringLiteral("1"));
        Form1 *doc = NewDocument();
        QVERIFY(doc);
        MainWindowFixture::activate(doc);
        fx.main->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(fx.main));
        doc->Text1->setFocus();
        // "<" is typed first, so each key of the data rows arrives right after a "<".
        typeText(doc->Text1, QStringLiteral("<"));
        // The text is taken after the "<", so only the key under test is compared.
        const QString before = doc->Text1->text();
        QMenuBar *mb = fx.main->menuBar();
        // Only a press is sent, and it goes to the editor that has the focus, as a real key would.
        QTest::sendKeyEvent(QTest::Press, doc->Text1, Qt::Key(key), text, Qt::KeyboardModifiers(modifiers));
        QCOMPARE(doc->Text1->text(), before);
        if (menu.isEmpty()) {
            // No active action on the menu bar means no menu was opened.
            QVERIFY(!mb->activeAction());
            return;
        }
        QVERIFY(mb->activeAction());
        QCOMPARE(mb->activeAction()->text(), menu);
        // The popup may show after the key event returns, so the check retries until it shows;
        // hiding the menu afterwards keeps it from staying open into the next row.
        QTRY_VERIFY(mb->activeAction()->menu()->isVisible());
        mb->activeAction()->menu()->hide();
    }

    void designedCaptionsAndTooltips_data()
    {
        QTest::addColumn<QString>("tool");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("tooltip");
        const QList<std::array<const char *, 3>> rows{
            {"GIF-bild", "GIF-bild", ""},
            {"JPG-bild", "JPG-bild", ""},
            {"Bakgrundsbild", "Bakgrund", ""},
            {"Klickbar bild/bildmapp", "Klickbar", ""},
            {"Flera bilder", "Flera bilder", ""},
            {"Flera länkar", "Flera länkar", ""},
            {"Fotoalbum", "Fotoalbum", ""},
            {"WAV-fil", "WAV-fil", ""},
            {"MID-fil", "MID-fil", ""},
            {"AU-fil", "AU-fil", ""},
            {"AVI/Filmklipp", "AVI/Filmklipp", ""},
            {"LiveAudio-objekt", "LiveAudio-objekt", ""},
            {"Grundfärgsättning", "Grundfärger", ""},
            {"25", "Infoga/granska olika filtyper", "Infoga/granska olika filtyper"},
            {"3", "Extra HTML-koder", "Extra HTML-koder"},
            {"77", "Sök och markera text", "Sök och markera text med färg"},
            {"21", "Bildmarkera texter", "Bildmarkera texter"},
            {"89", "Texthopp", "Hoppa mellan olika texter, rubriker, länkar m.m..."},
            {"76", "Scriptfiler", "Infoga scriptfiler..."},
            {"93", "Dokumentstruktur", "Visa dokumentstruktur"},
            {"98", "Stäng Drag och Släpp-menyn", "Stäng Drag och Släpp-menyn"},
        };
        // Each row is named after its tool, so a failure names the tool.
        for (const auto &r : rows)
            QTest::newRow(r[0]) << QString::fromUtf8(r[0]) << QString::fromUtf8(r[1]) << QString::fromUtf8(r[2]);
    }

    void designedCaptionsAndTooltips()
    {
        QFETCH(QString, tool);
        QFETCH(QString, caption);
        QFETCH(QString, tooltip);
        TestEnv env;
        CommandBar *bar = start()->barMain;
        // The side panel's tools as its own band shows them (the Script
        // tab calls tool 76 "Javascript"); every copy of the others.
        QList<CommandTool *> copies;
        if (CommandTool *panelTool = bar->band(QStringLiteral("Drag och Släpp meny"))->tool(tool))
            copies << panelTool;
        else
            copies = bar->toolsNamed(tool);
        // The list must not be empty, so a tool that is missing or renamed fails instead of
        // passing an empty loop.
        QVERIFY(!copies.isEmpty());
        for (CommandTool *t : copies) {
            QCOMPARE(t->caption(), caption);
            if (!tooltip.isEmpty())
                QCOMPARE(t->toolTip(), tooltip);
        }
    }

    void layoutRoundTrip()
    {
        TestEnv env;
        // Any message box that comes up during the run is answered OK without being scripted.
        env.prompts->answerAllWith(Answer::OK);
        const QString stored = AppPaths::path(QStringLiteral("sys/orbmeny.tb"));
        {
            MDIForm1 *w = start();
            w->resize(1400, 800);
            w->show();
            QVERIFY(QTest::qWaitForWindowExposed(w));
            // The user drags a toolbar to the bottom and renames a menu.
            QToolBar *tools = w->barView->toolBar(QStringLiteral("Verktygsrad"));
            // QMainWindow moves a toolbar it already holds to the new area. processEvents lets the
            // move settle before the layout is saved.
            w->addToolBar(Qt::BottomToolBarArea, tools);
            QCoreApplication::processEvents();
            CustomizeDialog dlg(w->barMain);
            // The name dialog that renameMenu opens is scripted to answer "Filer".
            env.prompts->expectInput(QStringLiteral("Ange namn"), QStringLiteral("Filer"));
            QVERIFY(dlg.renameMenu(QStringLiteral("Arkiv")));
            // Documents are open at the exit.
            w->barMain->band(QStringLiteral("docList"))->addTool(1, QStringLiteral("docList"));
            w->SaveSettingsOnExit();
        }
        QVERIFY(QFile::exists(stored));
        QFile f(stored);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The stored file is JSON with a "bands" array and a "tools" array, and both are walked
        // below.
        const QJsonObject root = QJsonDocument::fromJson(f.readAll()).object();
        bool sawDocList = false;
        for (const QJsonValue v : root.value(QStringLiteral("bands")).toArray()) {
            const QJsonObject b = v.toObject();
            // The recent files band is never stored, because it is built anew from the settings at
            // each start.
            QVERIFY(b.value(QStringLiteral("name")).toString() != QLatin1String("RecentFiles"));
            if (b.value(QStringLiteral("name")).toString() == QLatin1String("docList")) {
                sawDocList = true;
                // The document band is stored as a band but without any tools.
                QVERIFY(b.value(QStringLiteral("tools")).toArray().isEmpty());
            }
        }
        QVERIFY(sawDocList);
        for (const QJsonValue v : root.value(QStringLiteral("tools")).toArray())
            QVERIFY(v.toObject().value(QStringLiteral("name")).toString() != QLatin1String("MRUFile"));

        // This second start reads the file just written.
        MDIForm1::destroyInstance();
        MDIForm1 *again = start();
        again->resize(1400, 800);
        again->show();
        QVERIFY(QTest::qWaitForWindowExposed(again));
        CommandBar *bar = again->barMain;
        // The dock side is kept both in the band's own state and in the toolbar area the view
        // places it in.
        QCOMPARE(bar->band(QStringLiteral("Verktygsrad"))->dock(), CommandBand::Dock::Bottom);
        QCOMPARE(again->toolBarArea(again->barView->toolBar(QStringLiteral("Verktygsrad"))), Qt::BottomToolBarArea);
        QCOMPARE(again->toolBarArea(again->barView->toolBar(QStringLiteral("Standard"))), Qt::TopToolBarArea);
        QCOMPARE(bar->band(QStringLiteral("Arkiv"))->caption(), QStringLiteral("Filer"));
        // The renamed menu shows on the menu bar with its key on the first letter.
        QCOMPARE(again->menuBar()->actions().first()->text(), QStringLiteral("&Filer"));
        QVERIFY(bar->band(QStringLiteral("docList"))->tools().isEmpty());
        // The recent files band is there again even though it was not stored.
        QVERIFY(bar->band(QStringLiteral("RecentFiles")));
        // The base tools hold after a stored layout too.
        QVERIFY(bar->tool(QStringLiteral("Arkiv"))->isEnabled());
        QVERIFY(!bar->tool(QStringLiteral("Fetstil"))->isEnabled());
    }

    void unreadableLayoutFallsBack_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // The size is given so that the bytes after the zero byte are kept in the array.
        QTest::newRow("garbage") << QByteArray("inte en meny \x00\xff", 16);
        QTest::newRow("empty") << QByteArray();
        // A well-formed file that lacks the status band must still be rejected as a whole.
        QTest::newRow("no status band") << QByteArray(
            R"json({"format":"orbelune-commandbar","version":1,"tools":[],"bands":[{"name":"Standard"},{"name":"docList"},{"name":"Flik-meny","kind":4}]})json");
    }

    void unreadableLayoutFallsBack()
    {
        QFETCH(QByteArray, bytes);
        TestEnv env;
        QFile f(AppPaths::path(QStringLiteral("sys/orbmeny.tb")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        f.close();
        // The fall-back asks exactly once, under the title "Menyer", and the scripted answer is
        // OK.
        env.prompts->expect(QStringLiteral("kunde inte läsas"), Answer::OK, QStringLiteral("Menyer"));
        MDIForm1 *w = start();
        // The designed layout, and every later step of the set-up ran.
        QCOMPARE(w->barMain->band(QStringLiteral("Flik-meny"))->childBands().size(), 13);
        QVERIFY(w->barMain->band(QStringLiteral("Statusrad")));
        QVERIFY(w->barMain->band(QStringLiteral("RecentFiles")));
        QVERIFY(!w->barMain->tool(QStringLiteral("Fetstil"))->isEnabled());
        QVERIFY(w->barMain->tool(QStringLiteral("Nytt dokument"))->isEnabled());
        QVERIFY(sidePanel()->isHidden());
        QVERIFY(w->barView);
        // No busy cursor is left behind, even though the load failed.
        QVERIFY(QApplication::overrideCursor() == nullptr);
        QVERIFY(env.prompts->allUsed());
    }

    void missingDesignIsReported()
    {
        TestEnv env;
        // The remove must succeed, which proves the designed file was there to begin with.
        QVERIFY(QFile::remove(AppPaths::path(QStringLiteral("sys/standardmeny.json"))));
        env.prompts->expect(QStringLiteral("standardmeny.json saknas"), Answer::OK, QStringLiteral("Fil saknas"));
        MDIForm1 *w = start();
        // A bare bar, but the set-up went on and nothing failed.
        QVERIFY(w->barMain->band(QStringLiteral("RecentFiles")));
        QVERIFY(w->barView);
        QVERIFY(env.prompts->allUsed());
    }

    // Neither the designed layout nor a stored one: the window still has a
    // menu, and the program can be ended from it and with Ctrl+Q.
    void withoutAnyLayoutTheExitRemains()
    {
        TestEnv env;
        QVERIFY(QFile::remove(AppPaths::path(QStringLiteral("sys/standardmeny.json"))));
        env.prompts->expect(QStringLiteral("standardmeny.json saknas"), Answer::OK, QStringLiteral("Fil saknas"));
        MDIForm1 *w = start();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        // The only menu is Arkiv, and it holds a single entry that ends the program.
        QCOMPARE(w->menuBar()->actions().size(), 1);
        QAction *file = w->menuBar()->actions().first();
        QCOMPARE(file->text(), QStringLiteral("&Arkiv"));
        QVERIFY(file->menu());
        QCOMPARE(file->menu()->actions().size(), 1);
        QAction *end = file->menu()->actions().first();
        QCOMPARE(end->text(), QStringLiteral("Avsluta"));
        QVERIFY(end->isEnabled());
        QCOMPARE(end->shortcut(), QKeySequence(QStringLiteral("Ctrl+Q")));
        // The click goes to the window, so the Ctrl+Q shortcut of the Avsluta entry fires and the
        // window closes.
        QTest::keyClick(w, Qt::Key_Q, Qt::ControlModifier);
        QVERIFY(!w->isVisible());
        QVERIFY(env.prompts->allUsed());
    }

    // The user's own layout that cannot be read is kept aside before the exit
    // writes the layout in use over it, and an earlier copy is never replaced.
    void unreadableLayoutIsKeptAside()
    {
        TestEnv env;
        env.prompts->answerAllWith(Answer::OK);
        const QString stored = AppPaths::path(QStringLiteral("sys/orbmeny.tb"));
        // The first content is JSON that stops before its closing brackets; the second is not JSON
        // at all.
        const QByteArray first("{\"format\":\"orbelune-commandbar\",\"version\":1,\"tools\":[{\"name\":\"Mitt\"}");
        const QByteArray second("mina menyer, andra gången");
        for (const QByteArray &bytes : {first, second}) {
            QFile f(stored);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(bytes);
            f.close();
            MDIForm1 *w = start();
            w->show();
            // Closing the window runs the exit, which writes the layout in use over the stored
            // file.
            QVERIFY(w->close());
            MDIForm1::destroyInstance();
            CommandBar written;
            // A successful load shows that the exit replaced the broken file with a readable
            // layout.
            QVERIFY(written.loadLayout(stored));   // the layout in use, readable again
        }
        // A missing file reads as "(saknas)", so a failed compare shows that the copy was never
        // made.
        const auto read = [](const QString &path) {
            QFile f(path);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(saknas)");
        };
        // The first broken file goes to .skadad; the second finds that name taken and goes to
        // .skadad.1, so the earlier copy survives.
        QCOMPARE(read(stored + QStringLiteral(".skadad")), first);
        QCOMPARE(read(stored + QStringLiteral(".skadad.1")), second);
        // Each prompt names the path of the copy it made.
        QVERIFY(env.prompts->shown.first().text.contains(stored + QStringLiteral(".skadad.")));
        QVERIFY(env.prompts->shown.last().text.contains(stored + QStringLiteral(".skadad.1.")));
    }

    // When it cannot even be copied, it is not written over.
    void unreadableLayoutThatCannotBeKeptIsLeftAlone()
    {
        TestEnv env;
        env.prompts->answerAllWith(Answer::OK);
        const QString stored = AppPaths::path(QStringLiteral("sys/orbmeny.tb"));
        // Opening a folder as a file fails for every user, so the stored layout can be neither
        // read nor copied.
        QVERIFY(QDir().mkpath(stored));   // a folder where the file belongs: unreadable for root too
        MDIForm1 *w = start();
        // Right after start, the bar already records that it will not write over the stored
        // layout.
        QVERIFY(BarLayout::leavesStoredLayout());
        w->show();
        QVERIFY(w->close());
        // The folder is still there after the exit, and the prompt says it was left untouched.
        QVERIFY(QFileInfo(stored).isDir());
        QVERIFY(env.prompts->shown.first().text.contains(QStringLiteral("Filen lämnas orörd.")));
    }

    void customiseTexts()
    {
        TestEnv env;
        MDIForm1 *w = start();
        QStringList shown;
        // The dialog is run through the modal driver, which reads the texts while the dialog is
        // open.
        env.modal->driver = [&](QDialog *d) {
            auto *dlg = qobject_cast<CustomizeDialog *>(d);
            shown << dlg->windowTitle() << dlg->pages->tabText(0) << dlg->pages->tabText(1) << dlg->bandsLabel->text()
                  << dlg->newButton->text() << dlg->renameButton->text() << dlg->deleteButton->text()
                  << dlg->resetButton->text() << dlg->libraryLabel->text() << dlg->dragHint->text()
                  << dlg->descriptionLabel->text() << dlg->closeButton->text();
            // The first twelve texts are the ones read from the widgets above, so only the
            // dialog's remaining texts are taken from texts().
            shown << dlg->texts().mid(12);
        };
        w->barMain->customize();
        const QStringList expected{
            QStringLiteral("Egna inställningar av menyer"), QStringLiteral("Menyer"), QStringLiteral("Knappar"),
            QStringLiteral("Tillgängliga menyer"), QStringLiteral("Ny meny"), QStringLiteral("Döp om meny"),
            QStringLiteral("Radera meny"), QStringLiteral("Återställ meny"), QStringLiteral("Bibliotek"),
            QStringLiteral("Dra och släpp valfri knapp till program-meny"), QStringLiteral("Beskrivining"),
            QStringLiteral("Stäng"), QStringLiteral("Ny meny"), QStringLiteral("Ange namn på ny meny:"),
            QStringLiteral("OK"), QStringLiteral("Avbryt"), QStringLiteral("Döp om meny"),
            QStringLiteral("Är du säker?"), QStringLiteral("Radera meny"), QStringLiteral("Meny finns redan...")};
        QCOMPARE(shown, expected);
        // The bar's own list is the same, so the dialog shows exactly the texts the bar holds.
        QCOMPARE(w->barMain->customizeTexts(), expected);
    }

    // "Till meny:" offers only menus that keep what is added to them: a tool
    // added to each of them is there after a restart; the recent files and
    // the open documents, which the program fills anew, are not offered.
    void customiseOffersOnlyMenusThatKeepTheirTools()
    {
        TestEnv env;
        env.prompts->answerAllWith(Answer::OK);
        MDIForm1 *w = start();
        CustomizeDialog dlg(w->barMain);
        QStringList offered;
        // Each entry of the target combo carries its band name as item data.
        for (int i = 0; i < dlg.targetBand->count(); ++i)
            offered << dlg.targetBand->itemData(i).toString();
        QVERIFY(!offered.contains(QStringLiteral("RecentFiles")));
        QVERIFY(!offered.contains(QStringLiteral("docList")));
        QVERIFY(offered.contains(QStringLiteral("Arkiv")));
        QVERIFY(offered.contains(QStringLiteral("Standard")));
        // The first library category is used for every tool added below.
        const QString category = dlg.libraryCategories().value(0);
        QVERIFY(!category.isEmpty());
        // Adding to a band that is not offered is refused, and the recent files band stays empty.
        QVERIFY(!dlg.addTool(QStringLiteral("RecentFiles"), category, 0));
        QVERIFY(!dlg.addTool(QStringLiteral("docList"), category, 0));
        QVERIFY(w->barMain->band(QStringLiteral("RecentFiles"))->tools().isEmpty());

        QHash<QString, QString> added;
        for (const QString &band : offered) {
            QVERIFY2(dlg.addTool(band, category, 0), qPrintable(band));
            // The name of the tool just added to each band is kept, so it can be compared after
            // the restart.
            added.insert(band, w->barMain->band(band)->tools().last()->name());
        }
        // The layout is saved and the window destroyed, so the next start() reads the stored file.
        w->SaveSettingsOnExit();
        MDIForm1::destroyInstance();
        CommandBar *bar = start()->barMain;
        for (auto it = added.cbegin(); it != added.cend(); ++it) {
            CommandBand *band = bar->band(it.key());
            QVERIFY2(band && !band->tools().isEmpty(), qPrintable(it.key()));
            QCOMPARE(band->tools().last()->name(), it.value());
        }
    }

    // The bands the program makes anew at every start keep the names it gives them.
    void customiseRenamesOnlyMenusThatKeepTheirNames_data()
    {
        QTest::addColumn<QString>("band");
        QTest::addColumn<bool>("renamed");
        QTest::newRow("Senast öppnade") << QStringLiteral("RecentFiles") << false;
        QTest::newRow("Dokument") << QStringLiteral("docList") << false;
        QTest::newRow("Arkiv") << QStringLiteral("Arkiv") << true;
        QTest::newRow("Standard") << QStringLiteral("Standard") << true;
    }

    void customiseRenamesOnlyMenusThatKeepTheirNames()
    {
        QFETCH(QString, band);
        QFETCH(bool, renamed);
        TestEnv env;
        MDIForm1 *w = start();
        CustomizeDialog dlg(w->barMain);
        dlg.selectBand(band);
        QCOMPARE(dlg.selectedBand(), band);
        // Renaming is offered only for bands that keep their names.
        QCOMPARE(dlg.renameButton->isEnabled(), renamed);
        const QString before = w->barMain->band(band)->caption();
        if (renamed)
            env.prompts->expectInput(QStringLiteral("Ange namn"), QStringLiteral("Nytt namn"));
        // For the recent files and document bands, renameMenu returns false without asking, which
        // the zero count of input prompts confirms.
        QCOMPARE(dlg.renameMenu(band), renamed);
        QCOMPARE(w->barMain->band(band)->caption(), renamed ? QStringLiteral("Nytt namn") : before);
        QVERIFY(env.prompts->allUsed());
        QCOMPARE(env.prompts->inputPrompts.size(), renamed ? 1 : 0);
    }

    // The library's lists show every name whole, and the dialog still fits
    // a screen of 1024 x 768.
    void customiseListsShowWholeNames()
    {
        TestEnv env;
        env.prompts->answerAllWith(Answer::OK);
        MDIForm1 *w = start();
        CustomizeDialog dlg(w->barMain);
        // The Buttons page holds the library lists that are measured below.
        dlg.pages->setCurrentIndex(1);
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        // The whole window, frame included, must fit in 1024 pixels of width.
        QVERIFY(dlg.frameGeometry().width() <= 1024);
        // An item fits when its text width, plus the icon width and a 4-pixel gap when it has an
        // icon, is no wider than the viewport. For example, with a 16-pixel icon, a 150-pixel name
        // needs 170 pixels.
        const auto fits = [](QListWidget *list, QListWidgetItem *item) {
            const int icon = item->icon().isNull() ? 0 : list->iconSize().width() + 4;
            return list->fontMetrics().horizontalAdvance(item->text()) + icon <= list->viewport()->width();
        };
        for (int i = 0; i < dlg.categoryList->count(); ++i)
            QVERIFY2(fits(dlg.categoryList, dlg.categoryList->item(i)), qPrintable(dlg.categoryList->item(i)->text()));
        QStringList seen;
        for (int c = 0; c < dlg.categoryList->count(); ++c) {
            // Selecting a category refills libraryTools, so each category's tools are measured in
            // turn.
            dlg.categoryList->setCurrentRow(c);
            for (int i = 0; i < dlg.libraryTools->count(); ++i) {
                QListWidgetItem *item = dlg.libraryTools->item(i);
                QVERIFY2(fits(dlg.libraryTools, item), qPrintable(item->text()));
                seen << item->text();
            }
        }
        // A known tool among those seen shows that the lists were actually filled.
        QVERIFY(seen.contains(QStringLiteral("Nytt dokument")));
    }

    void comboPicksWaitForTheFill()
    {
        TestEnv env;
        MDIForm1 *w = start();
        int ran = 0;
        // The handler counts how many picks reach the dispatcher.
        Dispatcher::registerComboHandler(QStringLiteral("Fontstorlek"), [&](CommandTool *) { ++ran; });
        CommandTool *size = w->barMain->tool(QStringLiteral("Fontstorlek"));
        // The tool is enabled and given an item, so the pick fails for no reason other than the
        // unfilled combos.
        size->setEnabled(true);
        size->setItems({QStringLiteral("a")});
        size->pick(0);
        QCOMPARE(ran, 0);   // the combos are not filled yet
        // Once the font combos are filled, the same pick is dispatched.
        FillFontCombosOnce();
        size->pick(0);
        QCOMPARE(ran, 1);
        // The handler is cleared because it refers to ran, which no longer exists once this test
        // returns.
        Dispatcher::registerComboHandler(QStringLiteral("Fontstorlek"), nullptr);
    }
};

// QTEST_MAIN builds the application object and runs every slot; the .moc include is needed because
// the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestMDIForm1Bar)
#include "tst_MDIForm1_Bar.moc"
