/*
 * Tests the CommandBar model, in which bands (menu bars, pop-ups, toolbars, tabbed bands whose
 * tabs are bands too, status bars) hold tools, and one CommandTool object may stand on several
 * bands while counting once in the bar's collection. The tests look tools up by exact name, index
 * and ID, and cover tool state and signals, combo tools and shortcut dispatch. They also cover
 * removing tools and bands, the order of the customize signals, saving and reloading a layout file
 * (with and without run-time parts), refusing unreadable layouts, building the bar from a JSON
 * design, and resolving picture names. Each test builds its own bar, and every failed load must
 * leave that bar as it was.
 */
#include <sys/stat.h>
#include <QSignalSpy>
#include <QTest>

#include "platform/CommandBar.h"
#include "support/TestEnv.h"

// The command-bar model: bands and tools by name, index and ID, tool state,
// combo tools, shortcuts, the layout file and the designed layout.
class TestCommandBar : public QObject {
    Q_OBJECT

private:
    // A small bar: a menu bar, a pop-up, a toolbar with a combo, a tabbed band with two tabs.
    static void build(CommandBar &bar)
    {
        // Each band is created by the bar and later found again by the name given here.
        CommandBand *menuBar = bar.addBand(QStringLiteral("Menyrad"), CommandBand::Kind::MenuBar);
        CommandBand *file = bar.addBand(QStringLiteral("Arkiv"), CommandBand::Kind::Popup);
        CommandBand *standard = bar.addBand(QStringLiteral("Standard"), CommandBand::Kind::Toolbar);
        CommandBand *tabs = bar.addBand(QStringLiteral("Flik-meny"), CommandBand::Kind::Tabbed);
        // createTool adds a tool to the bar's collection without a band; insertTool then places
        // that same object on a band, whereas a band's addTool creates a new tool on that band.
        CommandTool *title = bar.createTool(QStringLiteral("Arkiv"));
        // The menu title opens the pop-up band of this name, so the tool and the band share the
        // name "Arkiv".
        title->setSubBand(QStringLiteral("Arkiv"));
        menuBar->insertTool(title);
        CommandTool *save = bar.createTool(QStringLiteral("Spara"));
        save->setCaption(QStringLiteral("Spara"));
        save->setShortcut(QKeySequence(QStringLiteral("Ctrl+S")));
        file->insertTool(save);
        // The same pointer goes on both bands, so toolCount counts it once: five tools in all.
        standard->insertTool(save);   // one object on two bands
        CommandTool *combo = standard->addTool(0, QStringLiteral("Fontstorlek"), CommandTool::Kind::Combo);
        combo->setItems({QStringLiteral("a"), QStringLiteral("b")});
        // addChildBand takes the tab's band name and then its caption, as layoutRoundTrip and
        // designedLayout read back.
        CommandBand *t0 = tabs->addChildBand(QStringLiteral("Flik-Text"), QStringLiteral("Text"));
        CommandBand *t1 = tabs->addChildBand(QStringLiteral("Egna knappar"), QStringLiteral("Egna knappar"));
        CommandTool *bold = bar.createTool(QStringLiteral("Fetstil"));
        // Only a picture name goes in, with an empty icon; after reloading, the layout gives a
        // non-null icon from this name.
        bold->setPicture(QIcon(), QStringLiteral("theme:format-text-bold"));
        t0->insertTool(bold);
        // The ID 7 is what toolById looks up later.
        CommandTool *own = t1->addTool(7, QStringLiteral("Eget1"));
        own->setSubBand(QStringLiteral("Egen knapp"));
        own->setSplitDropDown(true);
        own->setCaption(QStringLiteral("1"));
    }

private Q_SLOTS:
    void findsBandsAndTools()
    {
        CommandBar bar;
        build(bar);
        QVERIFY(bar.band(QStringLiteral("Flik-Text")));   // tabs are bands too
        QCOMPARE(bar.band(QStringLiteral("Flik-meny"))->childBand(1)->name(), QStringLiteral("Egna knappar"));
        // A child index past the two tabs gives nullptr.
        QCOMPARE(bar.band(QStringLiteral("Flik-meny"))->childBand(13), nullptr);
        // "Spara" stands on two bands but is one tool of the collection.
        QCOMPARE(bar.toolCount(), 5);
        QCOMPARE(bar.toolAt(0)->name(), QStringLiteral("Arkiv"));
        // Index 5 is one past the five tools.
        QCOMPARE(bar.toolAt(5), nullptr);
        // The bar's lookup and the band's lookup return the same object.
        QCOMPARE(bar.tool(QStringLiteral("Spara")), bar.band(QStringLiteral("Standard"))->tool(QStringLiteral("Spara")));
        QCOMPARE(bar.toolById(7)->name(), QStringLiteral("Eget1"));
        QCOMPARE(bar.band(QStringLiteral("Egna knappar"))->toolById(7)->caption(), QStringLiteral("1"));
        QCOMPARE(bar.tool(QStringLiteral("spara")), nullptr);   // exact names only
        QCOMPARE(bar.band(QStringLiteral("standard")), nullptr);
    }

    void copiesOfOneCommand()
    {
        CommandBar bar;
        CommandBand *a = bar.addBand(QStringLiteral("A"));
        CommandBand *b = bar.addBand(QStringLiteral("B"));
        a->addTool(0, QStringLiteral("IE"))->setCaption(QStringLiteral("Internet Explorer"));
        // Two separate tools with the same name, one per band, each keeping its own caption.
        b->addTool(0, QStringLiteral("IE"))->setCaption(QStringLiteral("Granska dokument i Internet Explorer..."));
        QCOMPARE(bar.toolsNamed(QStringLiteral("IE")).size(), 2);
        // By name alone the bar returns the tool added first, the one on band A.
        QCOMPARE(bar.tool(QStringLiteral("IE"))->caption(), QStringLiteral("Internet Explorer"));
    }

    void toolStateAndSignals()
    {
        CommandBar bar;
        build(bar);
        CommandTool *save = bar.tool(QStringLiteral("Spara"));
        QSignalSpy changed(&bar, &CommandBar::toolChanged);
        QSignalSpy clicks(&bar, &CommandBar::toolClicked);
        save->setEnabled(false);
        save->click();
        // A disabled tool's click() sends no toolClicked.
        QCOMPARE(clicks.size(), 0);   // a disabled tool sends no click
        save->setEnabled(true);
        save->click();
        QCOMPARE(clicks.size(), 1);
        // The signal carries the clicked tool itself.
        QCOMPARE(clicks.at(0).at(0).value<CommandTool *>(), save);
        save->setPressed(true);
        QVERIFY(save->isPressed());
        save->setDisplayStyle(2);
        // Style 7 is refused and the earlier 2 stays.
        save->setDisplayStyle(7);     // not a style: ignored
        QCOMPARE(save->displayStyle(), 2);
        save->setCaptionPosition(4);
        // Caption position 0 is refused, so 4 stays.
        save->setCaptionPosition(0);
        QCOMPARE(save->captionPosition(), 4);
        // Only a lower bound is checked, because the count of toolChanged signals per setter is
        // not fixed here.
        QVERIFY(changed.size() >= 4);
        // setDisplayStyleAll reaches every tool in the collection, shared ones included.
        bar.setDisplayStyleAll(1);
        for (CommandTool *t : bar.tools())
            QCOMPARE(t->displayStyle(), 1);
    }

    void comboTool()
    {
        CommandBar bar;
        build(bar);
        CommandTool *combo = bar.tool(QStringLiteral("Fontstorlek"));
        QSignalSpy picks(&bar, &CommandBar::comboSelChange);
        combo->clearItems();
        QCOMPARE(combo->items().size(), 0);
        // An empty list has no selection, so the index is -1.
        QCOMPARE(combo->listIndex(), -1);
        combo->addItem(QStringLiteral("Minska typsnitt: -1"));
        combo->addItem(QStringLiteral("Annan storlek: 3"));
        combo->setListIndex(1);
        QCOMPARE(combo->text(), QStringLiteral("Annan storlek: 3"));
        combo->setText(QStringLiteral("Minska typsnitt: -1"));
        // Text that equals an item selects that item's index.
        QCOMPARE(combo->listIndex(), 0);
        combo->setText(QStringLiteral("Arial"));   // not in the list
        // Text found in no item clears the index to -1 but is still kept as the text.
        QCOMPARE(combo->listIndex(), -1);
        QCOMPARE(combo->text(), QStringLiteral("Arial"));
        QCOMPARE(picks.size(), 0);   // the program's changes are no picks
        // pick() stands for the user's choice, which alone sends comboSelChange and sets the text.
        combo->pick(1);
        QCOMPARE(picks.size(), 1);
        QCOMPARE(combo->text(), QStringLiteral("Annan storlek: 3"));
        combo->pick(5);              // no such entry
        QCOMPARE(picks.size(), 1);
        combo->setEnabled(false);
        // A disabled combo sends nothing for a pick, just like an index that does not exist.
        combo->pick(0);
        QCOMPARE(picks.size(), 1);
    }

    void keyboardShortcutTest()
    {
        CommandBar bar;
        build(bar);
        QSignalSpy clicks(&bar, &CommandBar::toolClicked);
        // isShortcut finds Ctrl+S on "Spara", clicks that tool and returns true; a key with no
        // match returns false and clicks nothing.
        QVERIFY(bar.isShortcut(Qt::Key_S, Qt::ControlModifier));
        QCOMPARE(clicks.size(), 1);
        QVERIFY(!bar.isShortcut(Qt::Key_S, Qt::NoModifier));
        QVERIFY(!bar.isShortcut(Qt::Key_B, Qt::ControlModifier));
        QCOMPARE(clicks.size(), 1);
    }

    void runtimeToolsAndBands()
    {
        CommandBar bar;
        build(bar);
        CommandBand *docs = bar.addBand(QStringLiteral("docList"));
        CommandTool *d1 = docs->addTool(1, QStringLiteral("docList"));
        // Two tools with the same name on one band are told apart by their IDs.
        CommandTool *d2 = docs->addTool(2, QStringLiteral("docList"));
        d2->setToolTip(QStringLiteral("/tmp/b.htm"));
        QCOMPARE(docs->tools().size(), 2);
        QCOMPARE(docs->toolById(2), d2);
        docs->removeTool(d1);
        QCOMPARE(docs->tools(), QList<CommandTool *>{d2});
        docs->removeAllTools();
        QVERIFY(docs->tools().isEmpty());
        // removeAllTools empties the band but keeps it; only removeBand takes it away.
        QVERIFY(bar.band(QStringLiteral("docList")));   // the band stays
        bar.removeBand(QStringLiteral("docList"));
        QCOMPARE(bar.band(QStringLiteral("docList")), nullptr);
        // A tool still on another band survives its removal from one.
        CommandTool *save = bar.tool(QStringLiteral("Spara"));
        // "Spara" still stands on "Standard", so removing it from "Arkiv" leaves it in the bar.
        bar.band(QStringLiteral("Arkiv"))->removeTool(save);
        QCOMPARE(bar.tool(QStringLiteral("Spara")), save);
    }

    void customizeEvents()
    {
        CommandBar bar;
        QStringList order;
        connect(&bar, &CommandBar::preCustomizeMenu, this, [&] {
            order << QStringLiteral("pre");
            // The texts are set inside the preCustomizeMenu handler, which must run before
            // customizeRequested; the bar splits them on ";".
            bar.setCustomizeTexts(QStringLiteral("a;b;c"));
        });
        connect(&bar, &CommandBar::customizeRequested, this, [&] { order << QStringLiteral("show"); });
        bar.customize();
        QCOMPARE(order, (QStringList{QStringLiteral("pre"), QStringLiteral("show")}));
        QCOMPARE(bar.customizeTexts(), (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}));
    }

    void layoutRoundTrip()
    {
        TestEnv env;
        CommandBar bar;
        build(bar);
        CommandBand *standard = bar.band(QStringLiteral("Standard"));
        standard->setDock(CommandBand::Dock::Left);
        // The two numbers come back as dockLine 2 and dockOffset 40.
        standard->setDockPlace(2, 40);
        standard->setVisible(false);
        bar.band(QStringLiteral("Flik-meny"))->setTabPosition(2);
        bar.band(QStringLiteral("Flik-meny"))->setCurrentTab(1);
        bar.band(QStringLiteral("Arkiv"))->setCaption(QStringLiteral("Filer"));
        bar.tool(QStringLiteral("Spara"))->setToolTip(QStringLiteral("Spara aktuellt dokument"));
        bar.tool(QStringLiteral("Fetstil"))->setDisplayStyle(1);
        bar.tool(QStringLiteral("Fetstil"))->setCaptionPosition(3);
        bar.setBackgroundPicture(QStringLiteral("/tmp/bild.bmp"));
        const QString path = env.file(QStringLiteral("layout.tb"));
        QSignalSpy before(&bar, &CommandBar::aboutToSaveLayout);
        // Each save sends aboutToSaveLayout once.
        QVERIFY(bar.saveLayout(path));
        QCOMPARE(before.size(), 1);

        // A new, empty bar gets everything from the file alone.
        CommandBar again;
        QVERIFY(again.loadLayout(path));
        // The shared "Spara" comes back once, so the counts match.
        QCOMPARE(again.toolCount(), bar.toolCount());
        CommandBand *std2 = again.band(QStringLiteral("Standard"));
        QCOMPARE(std2->dock(), CommandBand::Dock::Left);
        QCOMPARE(std2->dockLine(), 2);
        QCOMPARE(std2->dockOffset(), 40);
        QVERIFY(!std2->isVisible());
        QCOMPARE(again.band(QStringLiteral("Flik-meny"))->tabPosition(), 2);
        QCOMPARE(again.band(QStringLiteral("Flik-meny"))->currentTab(), 1);
        QCOMPARE(again.band(QStringLiteral("Flik-meny"))->childBands().size(), 2);
        QCOMPARE(again.band(QStringLiteral("Arkiv"))->caption(), QStringLiteral("Filer"));
        // Shared stays shared: the tool on two bands is one object after loading.
        QCOMPARE(again.band(QStringLiteral("Arkiv"))->tool(QStringLiteral("Spara")), std2->tool(QStringLiteral("Spara")));
        CommandTool *save = again.tool(QStringLiteral("Spara"));
        QCOMPARE(save->toolTip(), QStringLiteral("Spara aktuellt dokument"));
        QCOMPARE(save->shortcut(), QKeySequence(QStringLiteral("Ctrl+S")));
        CommandTool *bold = again.tool(QStringLiteral("Fetstil"));
        QCOMPARE(bold->displayStyle(), 1);
        QCOMPARE(bold->captionPosition(), 3);
        QCOMPARE(bold->pictureName(), QStringLiteral("theme:format-text-bold"));
        QVERIFY(!bold->picture().isNull());   // the icon theme of the set-up
        CommandTool *own = again.tool(QStringLiteral("Eget1"));
        QCOMPARE(own->id(), 7);
        QCOMPARE(own->subBand(), QStringLiteral("Egen knapp"));
        QVERIFY(own->splitDropDown());
        QCOMPARE(again.tool(QStringLiteral("Fontstorlek"))->kind(), CommandTool::Kind::Combo);
        QCOMPARE(again.backgroundPicture(), QStringLiteral("/tmp/bild.bmp"));
    }

    // The stored layout leaves out what only a running program shows, and
    // the running bar keeps all of it.
    void layoutLeavesOutRunTimeParts()
    {
        TestEnv env;
        CommandBar bar;
        build(bar);
        CommandBand *docs = bar.addBand(QStringLiteral("docList"));
        docs->addTool(1, QStringLiteral("docList"))->setCaption(QStringLiteral("index.htm"));
        // "Spara" also stands on "Standard", which is written, so leaving out docList's tools must
        // not drop it.
        docs->insertTool(bar.tool(QStringLiteral("Spara")));   // also on a band that is written
        CommandBand *recent = bar.addBand(QStringLiteral("RecentFiles"), CommandBand::Kind::Popup);
        recent->addTool(0, QStringLiteral("MRUFile"))->setCaption(QStringLiteral("/home/anna/a.htm"));
        CommandBand *status = bar.addBand(QStringLiteral("Statusrad"), CommandBand::Kind::Status);
        CommandTool *edited = status->addTool(0, QStringLiteral("DocRed"));
        edited->setCaption(QStringLiteral("Redigerat"));
        edited->setToolTip(QStringLiteral("Aktuellt dokument är redigerat..."));
        edited->setPicture(QIcon(), QStringLiteral("ikoner/redigerat.png"));
        CommandTool *rows = status->addTool(0, QStringLiteral("RowCount"));
        rows->setCaption(QStringLiteral("Rad: 7 / 90"));
        rows->setToolTip(QStringLiteral("Markörens rad"));

        // bands names whole bands to leave out, and a tab may be one of them; toolsOf names bands
        // that are kept but written without tools; restingLooks gives each tool a caption, tooltip
        // and picture name to write instead of its current ones, and an empty field keeps the
        // current value, as RowCount's tooltip shows.
        CommandBar::RunTimeParts parts;
        parts.bands = {QStringLiteral("RecentFiles"), QStringLiteral("Egna knappar")};
        parts.toolsOf = {QStringLiteral("docList")};
        parts.restingLooks.insert(QStringLiteral("DocRed"), {QStringLiteral("Ej redigerat"), QStringLiteral("Ej ändrat"),
                                                             QStringLiteral("ikoner/ej_redigerat.png")});
        parts.restingLooks.insert(QStringLiteral("RowCount"), {QStringLiteral("Rad: 0 / 0"), {}, {}});
        const QString path = env.file(QStringLiteral("layout.tb"));
        QSignalSpy before(&bar, &CommandBar::aboutToSaveLayout);
        QVERIFY(bar.saveLayout(path, parts));
        QCOMPARE(before.size(), 1);

        CommandBar again;
        QVERIFY(again.loadLayout(path));
        QVERIFY(!again.band(QStringLiteral("RecentFiles")));
        QVERIFY(!again.band(QStringLiteral("Egna knappar")));   // a tab left out
        QVERIFY(again.band(QStringLiteral("Flik-Text")));
        QVERIFY(again.band(QStringLiteral("docList"))->tools().isEmpty());
        // "Eget1" stood only on the tab that was left out, so it is gone as well.
        for (const char *gone : {"MRUFile", "docList", "Eget1"})
            QVERIFY2(again.toolsNamed(QString::fromUtf8(gone)).isEmpty(), gone);
        QVERIFY(again.band(QStringLiteral("Standard"))->tool(QStringLiteral("Spara")));
        CommandTool *storedEdited = again.tool(QStringLiteral("DocRed"));
        QCOMPARE(storedEdited->caption(), QStringLiteral("Ej redigerat"));
        QCOMPARE(storedEdited->toolTip(), QStringLiteral("Ej ändrat"));
        QCOMPARE(storedEdited->pictureName(), QStringLiteral("ikoner/ej_redigerat.png"));
        QCOMPARE(again.tool(QStringLiteral("RowCount"))->caption(), QStringLiteral("Rad: 0 / 0"));
        QCOMPARE(again.tool(QStringLiteral("RowCount"))->toolTip(), QStringLiteral("Markörens rad"));

        // The running bar is as it was.
        QCOMPARE(docs->tools().size(), 2);
        QCOMPARE(recent->tools().size(), 1);
        QVERIFY(bar.band(QStringLiteral("Egna knappar")));
        QCOMPARE(edited->caption(), QStringLiteral("Redigerat"));
        QCOMPARE(edited->pictureName(), QStringLiteral("ikoner/redigerat.png"));
        QCOMPARE(rows->caption(), QStringLiteral("Rad: 7 / 90"));
        // Without parts to leave out, everything is written.
        QCOMPARE(bar.layoutData(), bar.layoutData({}));
        // setLayoutData reads from bytes instead of a file; docList comes back with both its tool
        // and the shared "Spara".
        QVERIFY(again.setLayoutData(bar.layoutData()));
        QCOMPARE(again.band(QStringLiteral("docList"))->tools().size(), 2);
    }

    void unreadableLayoutLeavesBar_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("not json") << QByteArray("\x01\x02 trasig");
        QTest::newRow("other format") << QByteArray(R"json({"format":"annat","version":1,"tools":[],"bands":[]})json");
        // The band points at tool index 4 while only one tool exists.
        QTest::newRow("bad tool index") << QByteArray(
            R"json({"format":"orbelune-commandbar","version":1,"tools":[{"name":"A"}],"bands":[{"name":"B","tools":[4]}]})json");
        QTest::newRow("nameless band") << QByteArray(
            R"json({"format":"orbelune-commandbar","version":1,"tools":[],"bands":[{"name":""}]})json");
    }

    void unreadableLayoutLeavesBar()
    {
        QFETCH(QByteArray, bytes);
        TestEnv env;
        CommandBar bar;
        build(bar);
        const int before = bar.toolCount();
        // writeFile returns the path of the file it wrote.
        QVERIFY(!bar.loadLayout(env.writeFile(QStringLiteral("x.tb"), bytes)));
        QVERIFY(!bar.loadLayout(env.file(QStringLiteral("saknas.tb"))));
        // A FIFO in the layout's place is refused without waiting for a writer.
        const QString fifo = env.file(QStringLiteral("fifo.tb"));
        // mkfifo returns 0 when the pipe was made.
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        QVERIFY(!bar.loadLayout(fifo));
        // None of the failed loads changed the bar: the tool count and the tabbed band are still
        // there.
        QCOMPARE(bar.toolCount(), before);
        QVERIFY(bar.band(QStringLiteral("Flik-meny")));
    }

    void designedLayout()
    {
        TestEnv env;
        // In a design, tools are defined once by name. In a band's list a plain name places that
        // one shared tool, "-" places a separator, and an object with "tool" makes a separate copy
        // with its own overrides. A band's "style" and "captionPos" give its tools their defaults.
        const QByteArray design = R"json({
          "format": "orbelune-standardmeny", "version": 1,
          "tools": {
            "Fetstil": {"caption": "Fetstil", "picture": "theme:format-text-bold", "shortcut": "Ctrl+B"},
            "IE": {"caption": "Internet Explorer", "tooltip": "Granska"},
            "Fontstorlek": {"kind": "combo"},
            "Rubrik": {"subBand": "Rubrik"},
            "AppTitle": {"kind": "label", "style": 1}
          },
          "bands": [
            {"name": "Menyrad", "kind": "menubar", "tools": ["Fetstil"]},
            {"name": "Rubrik", "kind": "popup", "tools": ["IE"]},
            {"name": "Standard", "kind": "toolbar", "dock": "bottom", "line": 1, "style": 2,
             "tools": ["Fetstil", "-", {"tool": "IE", "caption": "Granska dokument i Internet Explorer..."}, "Fontstorlek"]},
            {"name": "Flik-meny", "kind": "tabbed", "tabPosition": 2, "style": 3, "captionPos": 4,
             "tabs": [{"name": "Flik-Text", "caption": "Text", "tools": ["Rubrik"]}]},
            {"name": "Statusrad", "kind": "status", "tools": ["AppTitle"]}
          ]})json";
        CommandBar bar;
        QString why;
        QVERIFY2(bar.setDesignData(design, &why), qPrintable(why));
        // designData gives back exactly the bytes that were accepted.
        QCOMPARE(bar.designData(), design);
        QCOMPARE(bar.band(QStringLiteral("Menyrad"))->kind(), CommandBand::Kind::MenuBar);
        QCOMPARE(bar.band(QStringLiteral("Statusrad"))->kind(), CommandBand::Kind::Status);
        CommandBand *standard = bar.band(QStringLiteral("Standard"));
        QCOMPARE(standard->dock(), CommandBand::Dock::Bottom);
        QCOMPARE(standard->dockLine(), 1);
        QCOMPARE(standard->tools().size(), 4);
        QCOMPARE(standard->tools().at(1)->kind(), CommandTool::Kind::Separator);
        // A plain name is the one shared tool; an object entry is a copy of its own.
        CommandTool *bold = bar.band(QStringLiteral("Menyrad"))->tool(QStringLiteral("Fetstil"));
        QCOMPARE(standard->tool(QStringLiteral("Fetstil")), bold);
        // The shared tool takes the toolbar's style 2, since the menu bar gives none.
        QCOMPARE(bold->displayStyle(), 2);   // the look of the toolbar; a menu has none
        QCOMPARE(bold->shortcut(), QKeySequence(QStringLiteral("Ctrl+B")));
        QVERIFY(!bold->picture().isNull());
        const QList<CommandTool *> ies = bar.toolsNamed(QStringLiteral("IE"));
        QCOMPARE(ies.size(), 2);
        QCOMPARE(ies.at(0)->caption(), QStringLiteral("Internet Explorer"));
        QCOMPARE(ies.at(1)->caption(), QStringLiteral("Granska dokument i Internet Explorer..."));
        QCOMPARE(ies.at(1)->toolTip(), QStringLiteral("Granska"));
        // The copy overrides only its caption: the tooltip comes from the tool's definition and
        // the style from its band.
        QCOMPARE(ies.at(1)->displayStyle(), 2);   // the band's default
        QCOMPARE(standard->tool(QStringLiteral("Fontstorlek"))->kind(), CommandTool::Kind::Combo);
        CommandBand *tabs = bar.band(QStringLiteral("Flik-meny"));
        QCOMPARE(tabs->tabPosition(), 2);
        QCOMPARE(tabs->childBand(0)->caption(), QStringLiteral("Text"));
        CommandTool *heading = tabs->childBand(0)->tool(QStringLiteral("Rubrik"));
        QCOMPARE(heading->subBand(), QStringLiteral("Rubrik"));
        // The tabbed band's captionPos of 4 reaches the tools on its tab.
        QCOMPARE(heading->captionPosition(), 4);
        QCOMPARE(bar.tool(QStringLiteral("AppTitle"))->kind(), CommandTool::Kind::Label);
        // The tool's own "style" of 1 is kept on the status band, which gives no style.
        QCOMPARE(bar.tool(QStringLiteral("AppTitle"))->displayStyle(), 1);
    }

    void badDesignLeavesBar_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("not json") << QByteArray("{");
        QTest::newRow("format") << QByteArray(R"json({"format":"x","version":1})json");
        // Two bands share one name.
        QTest::newRow("double band") << QByteArray(
            R"json({"format":"orbelune-standardmeny","version":1,"tools":{},"bands":[{"name":"A"},{"name":"A"}]})json");
        // The tab has the same name as its tabbed band.
        QTest::newRow("tab named as band") << QByteArray(
            R"json({"format":"orbelune-standardmeny","version":1,"tools":{},"bands":[{"name":"A","kind":"tabbed","tabs":[{"name":"A"}]}]})json");
        QTest::newRow("band kind") << QByteArray(
            R"json({"format":"orbelune-standardmeny","version":1,"tools":{},"bands":[{"name":"A","kind":"flytande"}]})json");
        QTest::newRow("tool kind") << QByteArray(
            R"json({"format":"orbelune-standardmeny","version":1,"tools":{"X":{"kind":"hjul"}},"bands":[]})json");
        QTest::newRow("empty entry") << QByteArray(
            R"json({"format":"orbelune-standardmeny","version":1,"tools":{},"bands":[{"name":"A","tools":[""]}]})json");
    }

    void badDesignLeavesBar()
    {
        QFETCH(QByteArray, bytes);
        CommandBar bar;
        build(bar);
        QString why;
        QVERIFY(!bar.setDesignData(bytes, &why));
        QVERIFY(!why.isEmpty());
        QVERIFY(bar.band(QStringLiteral("Flik-meny")));
        // A refused design sets nothing, so designData stays empty and the built bar is untouched.
        QVERIFY(bar.designData().isEmpty());
    }

    void pictureNames()
    {
        TestEnv env;
        // A "theme:" name is looked up in the icon theme; an unknown name or an empty one gives a
        // null icon.
        QVERIFY(!CommandBar::resolvePicture(QStringLiteral("theme:document-save")).isNull());
        QVERIFY(CommandBar::resolvePicture(QStringLiteral("theme:finns-inte-alls")).isNull());
        QVERIFY(CommandBar::resolvePicture(QString()).isNull());
        // Our own drawings, relative to the installation folder.
        QVERIFY(!CommandBar::resolvePicture(QStringLiteral("ikoner/knappar/tabell.png")).isNull());
        // A relative path to a missing file gives a null icon.
        QVERIFY(CommandBar::resolvePicture(QStringLiteral("ikoner/knappar/saknas.png")).isNull());
        CommandBar bar;
        CommandTool *t = bar.addBand(QStringLiteral("A"))->addTool(0, QStringLiteral("Tabell"));
        // setPictureByName stores the name and the icon resolved from it on the tool.
        CommandBar::setPictureByName(t, QStringLiteral("ikoner/knappar/tabell.png"));
        QCOMPARE(t->pictureName(), QStringLiteral("ikoner/knappar/tabell.png"));
        QVERIFY(!t->picture().isNull());
    }
};

// QTEST_MAIN creates the application object that icons and signals here run under.
QTEST_MAIN(TestCommandBar)
#include "tst_CommandBar.moc"
