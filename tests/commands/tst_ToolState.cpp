/*
 * Qt Test cases that drive the tool-state functions against a main window built with the designed
 * command bar. They check which tools are enabled with and without an open document, whether the
 * side panel follows the ShowDragMenuYes setting, and how the font combos are filled. Each test
 * makes a TestEnv and a fresh window through start(). It then fakes the document count by filling
 * the document slot lists directly, calls EnableDocTools, DisableDocTools or EnableBaseTools, and
 * checks the tool flags. cleanup clears the slots and destroys the window after every test, so no
 * state carries over to the next.
 */
#include <QDockWidget>
#include <QFile>
#include <QFontDatabase>
#include <QTest>

#include "commands/FontLists.h"
#include "commands/ToolState.h"
#include "core/base/AppState.h"
#include "shell/MDIForm1.h"
#include "documents/Documents.h"
#include "platform/AppPaths.h"
#include "platform/CommandBar.h"
#include "platform/Services.h"
#include "platform/TextCodec.h"
#include "sidepanel/SidePanel.h"
#include "support/MainWindowFixture.h"
#include "support/TestEnv.h"

using namespace Qt::StringLiterals;

// Which tools can be clicked with and without a document, and the font combos.
class TestToolState : public QObject {
    Q_OBJECT

    std::unique_ptr<MainWindowFixture> m_window;

    // The main window with the designed bar, as at start.
    MDIForm1 *start()
    {
        // Assigning destroys any window left from an earlier call. The returned pointer is only
        // valid while m_window holds the fixture.
        m_window = std::make_unique<MainWindowFixture>(MainWindowFixture::designedBar());
        return m_window->main;
    }

    // A document in slot 1, as far as the tool state can tell.
    static void pretendDocumentOpen(bool open)
    {
        // Clearing first leaves exactly one slot when open is true and none otherwise, whatever an
        // earlier call left.
        ResetDocumentSlots();
        if (open) {
            // The state list and the window list are appended together so they keep the same
            // length.
            DocStates().append(DocumentState{});
            DocWindows().append(nullptr);
        }
    }

    // Separators are dropped and each name is kept once, since one name can sit on several tools,
    // as "Öppna" does. The list is sorted so it can be compared with a sorted expectation.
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
    // The side panel the tool state shows and hides.
    void initTestCase() { registerSidePanelCommands(); }
    // The slots are cleared before the window is destroyed.
    void cleanup()
    {
        ResetDocumentSlots();
        m_window.reset();
    }

    // With one document, EnableDocTools enables every tool on the bar, separators included.
    void documentOpensEveryTool()
    {
        TestEnv env;
        MDIForm1 *w = start();
        CommandBar *bar = w->barMain;
        pretendDocumentOpen(true);
        EnableDocTools();
        for (CommandTool *t : bar->tools())
            QVERIFY2(t->isEnabled(), qPrintable(t->name()));
        QVERIFY(FontCombosReady());
        // A tool disabled in between is enabled by the next document; the combos stay as they are.
        bar->tool(u"Fetstil"_s)->setEnabled(false);
        CommandTool *sizes = FontComboTool(u"Fontstorlek"_s);
        // The index must still be 4 after the second EnableDocTools, so enabling again does not
        // refill the combos.
        sizes->setListIndex(4);
        EnableDocTools();
        QVERIFY(bar->tool(u"Fetstil"_s)->isEnabled());
        QCOMPARE(sizes->listIndex(), 4);
    }

    void sidePanelFollowsTheSetting_data()
    {
        // A missing key or "1" shows the panel, while "0" leaves it as it was before.
        QTest::addColumn<QString>("value");   // "-" for a missing key
        QTest::addColumn<bool>("shownBefore");
        QTest::addColumn<bool>("shownAfter");
        QTest::newRow("missing key") << u"-"_s << false << true;
        QTest::newRow("1") << u"1"_s << false << true;
        QTest::newRow("0, hidden stays hidden") << u"0"_s << false << false;
        QTest::newRow("0, shown stays shown") << u"0"_s << true << true;
    }

    void sidePanelFollowsTheSetting()
    {
        QFETCH(QString, value);
        QFETCH(bool, shownBefore);
        QFETCH(bool, shownAfter);
        TestEnv env;
        start();
        if (value != "-"_L1)
            Services::settings().set(u"Default"_s, u"ShowDragMenuYes"_s, value);
        showSidePanel(shownBefore);
        pretendDocumentOpen(true);
        EnableDocTools();
        QCOMPARE(!sidePanel()->isHidden(), shownAfter);
        // Dropbox entry 6 is checked only when the setting itself showed the panel, so the "0,
        // shown stays shown" row skips it.
        if (shownAfter && value != "0"_L1)
            QVERIFY(!sidePanel()->Dropbox.at(6)->isHidden());
    }

    void lastDocumentClosed()
    {
        TestEnv env;
        MDIForm1 *w = start();
        CommandBar *bar = w->barMain;
        Services::settings().set(u"Recent Files"_s, u"RecentFile1"_s, u"/hem/a.htm"_s);
        pretendDocumentOpen(true);
        EnableDocTools();
        // Another document is still open: nothing changes.
        DisableDocTools();
        QVERIFY(bar->tool(u"Fetstil"_s)->isEnabled());
        QVERIFY(!sidePanel()->isHidden());
        pretendDocumentOpen(false);
        // With no slots left, only the file and info tools below stay enabled and the panel is
        // hidden.
        DisableDocTools();
        QStringList expected{u"Arkiv"_s, u"Nytt dokument"_s, u"Öppna"_s, u"OpenUsed"_s, u"open"_s, u"end"_s,
                             u"OpenDokmall"_s, u"Öppna projekt"_s, u"OpenInternet"_s, u"Övrigt"_s, u"TackTill"_s,
                             u"About"_s};
        expected.sort();
        QCOMPARE(enabledNames(bar), expected);
        QVERIFY(sidePanel()->isHidden());
        // The recent files open documents without one, so they stay usable.
        CommandTool *mru = bar->band(u"RecentFiles"_s)->addTool(0, u"MRUFile"_s);
        mru->setEnabled(false);
        EnableBaseTools(true);
        QVERIFY(mru->isEnabled());
    }

    // EnableBaseTools(false) disables the file tools, every "Öppna" copy included, but leaves the
    // three info tools enabled.
    void baseToolsWithFalse()
    {
        TestEnv env;
        CommandBar *bar = start()->barMain;
        EnableBaseTools(false);
        QVERIFY(!bar->tool(u"Arkiv"_s)->isEnabled());
        QVERIFY(!bar->tool(u"end"_s)->isEnabled());
        for (CommandTool *t : bar->toolsNamed(u"Öppna"_s))
            QVERIFY(!t->isEnabled());
        QVERIFY(bar->tool(u"Övrigt"_s)->isEnabled());
        QVERIFY(bar->tool(u"TackTill"_s)->isEnabled());
        QVERIFY(bar->tool(u"About"_s)->isEnabled());
    }

    void baseToolMissingFromTheBar()
    {
        TestEnv env;
        CommandBar *bar = start()->barMain;
        // The user removed "end" with the customise dialog.
        for (CommandBand *b : bar->bands())
            for (CommandTool *t : b->tools())
                if (t->name() == "end"_L1)
                    b->removeTool(t);
        QVERIFY(!bar->tool(u"end"_s));
        // Both calls must cope with "end" being gone, and Arkiv must still end up enabled.
        EnableBaseTools(true);
        pretendDocumentOpen(false);
        DisableDocTools();
        QVERIFY(bar->tool(u"Arkiv"_s)->isEnabled());
    }

    void fontCombos()
    {
        TestEnv env;
        start();
        // prefont0 gets a full template, prefont2 a font line only, and prefont1 is removed.
        TextCodec::writeDataLines(AppPaths::path(u"konfigdata/prefont0.dat"_s),
                                  {u"Template:Rubrikstil"_s, u"Font:Verdana"_s, u"Size:Storlek 3"_s, u"Color: 255"_s});
        TextCodec::writeDataLines(AppPaths::path(u"konfigdata/prefont2.dat"_s), {u"Font:Arial"_s});
        QFile::remove(AppPaths::path(u"konfigdata/prefont1.dat"_s));   // the shipped sample
        LoadFontTemplates();
        CommandTool *templates = FontComboTool(u"Fontmallar"_s);
        // Ten entries: entry 0 takes the Template line of prefont0, entry 1 is empty because its
        // file is missing, and entry 2 is empty because its first line lacks "Template:".
        QCOMPARE(templates->items().size(), 10);
        QCOMPARE(templates->items().at(0), u"Rubrikstil"_s);
        QCOMPARE(templates->items().at(1), EmptyFontTemplate);
        QCOMPARE(templates->items().at(2), EmptyFontTemplate);   // a first line without "Template:"
        QCOMPARE(EmptyFontTemplate.size(), 49);
        QCOMPARE(templates->listIndex(), 0);
        QCOMPARE(templates->comboStyle(), 1);

        LoadFontSizes();
        CommandTool *sizes = FontComboTool(u"Fontstorlek"_s);
        // The list holds two step entries followed by "Annan storlek" 1 to 9, so 2 + 9 = 11 items.
        QCOMPARE(sizes->items().first(), u"Minska typsnitt: -1"_s);
        QCOMPARE(sizes->items().at(1), u"Öka typsnitt: +1"_s);
        QCOMPARE(sizes->items().at(2), u"Annan storlek: 1"_s);
        QCOMPARE(sizes->items().last(), u"Annan storlek: 9"_s);
        QCOMPARE(sizes->items().size(), 11);
        QCOMPARE(sizes->listIndex(), 0);

        FillFontCombo();
        CommandTool *faces = FontComboTool(u"Infoga typsnitt"_s);
        // The face list must match fontFaceNames applied to the installed families, and no name
        // may keep a '['.
        QCOMPARE(faces->items(), fontFaceNames(QFontDatabase::families()));
        for (const QString &face : faces->items())
            QVERIFY2(!face.contains(u'['), qPrintable(face));
        QCOMPARE(faces->text(), u"Arial"_s);
        QCOMPARE(faces->comboStyle(), 3);
    }
};

// QTEST_MAIN runs initTestCase once and then every test slot, calling cleanup after each one.
QTEST_MAIN(TestToolState)
#include "tst_ToolState.moc"
