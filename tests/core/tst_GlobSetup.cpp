/*
 * Qt Test suite for the settings dialog GlobSetup, driven entirely through its widgets and apply
 * buttons. Each test builds a TestEnv, gets the dialog from GlobSetup::instance(), changes fields,
 * presses a button, and then checks the "Default" section of the shared settings store and the
 * message boxes recorded by env.prompts. The dialog is a singleton: cleanup() unloads it after
 * every test function and data row, so each instance() call starts from a new dialog loaded from
 * the store as it stands. Most apply cases come from the applyCases() table, and several tests
 * rebuild a status band on the main command bar so the indicator captions can be read after OK.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTreeWidget>
#include <functional>

#include "commands/BarCommands.h"
#include "core/base/AppState.h"
#include "core/base/Dispatcher.h"
#include "core/base/MainWindow.h"
#include "core/base/Preferences.h"
#include "core/settings/GlobSetup.h"
#include "documents/Form1.h"
#include "shell/MDIForm1.h"
#include "core/pickers/Pickers.h"
#include "platform/AppPaths.h"
#include "platform/CommandBar.h"
#include "platform/RichEdit.h"
#include "sitetools/Browsers.h"
#include "sitetools/Notes.h"
#include "support/MainWindowFixture.h"
#include "support/TestEnv.h"

namespace {

// Section name for every store read and write here; expected key lists are compared against this
// section alone.
const QString Def = QStringLiteral("Default");

// Returns a reference, so a value set here is the same one the dialog reads when its instance is
// built, and the same one its buttons write.
SettingsStore &store()
{
    return Services::settings();
}

using KeyValues = QList<QPair<QString, QString>>;

// One apply button: how the page is filled, and every key it must write, in order.
struct ApplyCase {
    // Also used as the QTest row name; string literals keep the pointer valid for the whole run.
    const char *name;
    // Runs before the test clears the section, so anything the dialog writes while being filled
    // (for example the immediate AddStopTaggs write when SyntaxHelp is unticked) is wiped and not
    // counted.
    std::function<void(GlobSetup *, TestEnv &)> fill;
    std::function<void(GlobSetup *)> press;
    // Takes the env because some expected values depend on it, such as the working-folder path
    // built with env.file().
    std::function<KeyValues(TestEnv &)> expected;
    QString notice;   // a message box the button shows, "" for none
};

// Builds a fresh list on each call; the _data function and the test both call it and index rows by
// position, so the order must stay the same between calls. Each expected list is compared as a
// QList of pairs, so the key order matters as well as the values.
QList<ApplyCase> applyCases()
{
    // Each row pairs one apply button with the keys it writes; several keys differ from their
    // widget names, e.g. TipsNo writes ShowTip and EpostAdress writes RegMailLink.
    return {
        {"Autogranska Ja", [](GlobSetup *d, TestEnv &) { d->ChkCodeYes->setChecked(true); },
         [](GlobSetup *d) { d->Command15->click(); }, [](TestEnv &) { return KeyValues{{"ChkCodeYes", "1"}}; }, {}},
        {"Autogranska Nej", [](GlobSetup *d, TestEnv &) { d->ChkCodeNo->setChecked(true); },
         [](GlobSetup *d) { d->Command15->click(); }, [](TestEnv &) { return KeyValues{{"ChkCodeYes", "0"}}; }, {}},
        {"Konvertera", [](GlobSetup *d, TestEnv &) { d->KonvSweCharYes->setChecked(true); },
         [](GlobSetup *d) { d->Command23->click(); }, [](TestEnv &) { return KeyValues{{"KonvSweCharYes", "1"}}; }, {}},
        {"Autokopiera", [](GlobSetup *d, TestEnv &) { d->AutoCopyNo->setChecked(true); },
         [](GlobSetup *d) { d->Command16->click(); }, [](TestEnv &) { return KeyValues{{"AutoCopyYes", "0"}}; }, {}},
        {"Radbrytning", [](GlobSetup *d, TestEnv &) { d->BrYes->setChecked(true); },
         [](GlobSetup *d) { d->Command22->click(); }, [](TestEnv &) { return KeyValues{{"BrYes", "1"}}; }, {}},
        {"Tipsboxen", [](GlobSetup *d, TestEnv &) { d->TipsNo->setChecked(true); },
         [](GlobSetup *d) { d->Command14->click(); }, [](TestEnv &) { return KeyValues{{"ShowTip", "0"}}; }, {}},
        {"Bild-editor", [](GlobSetup *d, TestEnv &) { d->PhotoEdit->setText("/usr/bin/gimp"); },
         [](GlobSetup *d) { d->Command20->click(); },
         [](TestEnv &) { return KeyValues{{"PhotoEdit", "/usr/bin/gimp"}}; }, {}},
        {"Webläsare",
         [](GlobSetup *d, TestEnv &) {
             // The button writes both browser paths; PathIE is cleared so its pair is expected
             // with an empty value rather than left out.
             d->PathNS->setText("/opt/netscape/netscape");
             d->PathIE->clear();
         },
         [](GlobSetup *d) { d->Command12->click(); },
         [](TestEnv &) { return KeyValues{{"PathNS", "/opt/netscape/netscape"}, {"PathIE", ""}}; }, {}},
        {"Epost-adress", [](GlobSetup *d, TestEnv &) { d->EpostAdress->setText("anna@exempel.se"); },
         [](GlobSetup *d) { d->Command11->click(); },
         [](TestEnv &) { return KeyValues{{"RegMailLink", "anna@exempel.se"}}; }, {}},
        {"Epost-adress tom", [](GlobSetup *d, TestEnv &) { d->EpostAdress->clear(); },
         [](GlobSetup *d) { d->Command11->click(); }, [](TestEnv &) { return KeyValues{{"RegMailLink", ""}}; }, {}},
        {"Meta",
         [](GlobSetup *d, TestEnv &) {
             // Each of the three fields is written under a key with the same name as its widget.
             d->DefOpenValuesAuthor->setText("Anna Åberg");
             d->DefOpenValuesDescription->setText("Välkommen till Annas sida");
             d->DefOpenValuesKeywords->setText("hemsida,sverige");
         },
         [](GlobSetup *d) { d->Command10->click(); },
         [](TestEnv &) {
             return KeyValues{{"DefOpenValuesAuthor", "Anna Åberg"},
                              {"DefOpenValuesDescription", "Välkommen till Annas sida"},
                              {"DefOpenValuesKeywords", "hemsida,sverige"}};
         },
         {}},
        {"Meta utan sökord",
         [](GlobSetup *d, TestEnv &) {
             // With the keywords cleared the comma check does not refuse the apply, unlike the
             // single-keyword row in validationsWriteNothing, and an empty string is stored.
             d->DefOpenValuesAuthor->setText("A");
             d->DefOpenValuesDescription->setText("B");
             d->DefOpenValuesKeywords->clear();
         },
         [](GlobSetup *d) { d->Command10->click(); },
         [](TestEnv &) {
             return KeyValues{{"DefOpenValuesAuthor", "A"}, {"DefOpenValuesDescription", "B"}, {"DefOpenValuesKeywords", ""}};
         },
         {}},
        {"Arbetskatalog", [](GlobSetup *d, TestEnv &env) { d->StandKat->setText(env.file("nya sidor")); },
         [](GlobSetup *d) { d->Command9->click(); },
         [](TestEnv &env) { return KeyValues{{"StandKat", env.file("nya sidor")}}; },
         QStringLiteral("Standard arbetskatalog förändras ej förrän du skapar ett nytt dokument!")},
        {"Logotype",
         [](GlobSetup *d, TestEnv &) {
             // Widget and key names differ only in case or wording: SidfotLogo writes SidFotLogo,
             // SidfotText writes SidFotText, MailText writes MyMailLink.
             d->SidfotLogo->clear();
             d->SidfotText->setText("Annas Bageri");
             d->SidFotUrl->setText("http://www.exempel.se");
             d->MailText->setText("anna@exempel.se");
             // Ticking Sidhuvud gives SidFotLocation "0"; in the next row it is left as loaded and
             // the location written is "1".
             d->Sidhuvud->setChecked(true);
             d->AddLogoYes->setChecked(true);
         },
         [](GlobSetup *d) { d->Command18->click(); },
         [](TestEnv &) {
             // The cleared logo field is still written, as an empty value.
             return KeyValues{{"MyMailLink", "anna@exempel.se"}, {"SidFotText", "Annas Bageri"}, {"SidFotLogo", ""},
                              {"SidFotUrl", "http://www.exempel.se"}, {"SidFotLocation", "0"}, {"AddLogoYes", "1"}};
         },
         {}},
        {"Logotype utan position",
         [](GlobSetup *d, TestEnv &) { d->AddLogoNo->setChecked(true); },
         [](GlobSetup *d) { d->Command18->click(); },
         [](TestEnv &) {
             // Only AddLogoNo is set, so every text field keeps what the load gave it, which is
             // empty because cleanup and a new TestEnv precede each row.
             return KeyValues{{"MyMailLink", ""}, {"SidFotText", ""}, {"SidFotLogo", ""}, {"SidFotUrl", ""},
                              {"SidFotLocation", "1"}, {"AddLogoYes", "0"}};
         },
         {}},
        {"Övriga",
         [](GlobSetup *d, TestEnv &) {
             // Four of these boxes write keys under other names: ChkBrokelinks to ChkBrokenLinks,
             // ShowRemind to ShowReminder, AssHelp to AssistanceHelp and Autokod to AddStopTaggs.
             d->ChkBrokelinks->setChecked(true);
             d->SyntaxHelp->setChecked(true);
             d->ShowRemind->setChecked(false);
             d->ChkCreateNew->setChecked(true);
             d->AssHelp->setChecked(false);
             d->Autokod->setChecked(true);
         },
         [](GlobSetup *d) { d->Command26->click(); },
         [](TestEnv &) {
             return KeyValues{{"ChkBrokenLinks", "1"}, {"SyntaxHelp", "1"}, {"ShowReminder", "0"},
                              {"ChkCreateNew", "1"}, {"AssistanceHelp", "0"}, {"AddStopTaggs", "1"}};
         },
         {}},
        {"Övriga utan syntaxhjälp",
         [](GlobSetup *d, TestEnv &) {
             // With SyntaxHelp off, the expected list has no AddStopTaggs at all, so the button
             // skips that key instead of writing Autokod's state.
             d->SyntaxHelp->setChecked(false);   // Autokod is disabled and left alone
             d->Autokod->setChecked(true);
         },
         [](GlobSetup *d) { d->Command26->click(); },
         [](TestEnv &) {
             // The "0" values here come from the boxes as loaded, because this row ticks none of
             // them.
             return KeyValues{{"ChkBrokenLinks", "0"}, {"SyntaxHelp", "0"}, {"ShowReminder", "0"},
                              {"ChkCreateNew", "0"}, {"AssistanceHelp", "0"}};
         },
         {}},
        {"Färger",
         [](GlobSetup *d, TestEnv &) {
             // Colours are set as integers and written back as decimal strings; EditBackCol is
             // written under the key EditorBackColor.
             d->UseColorTaggs->setChecked(false);
             d->ColorImg->setBackColor(1);
             d->ColorLink->setBackColor(2);
             d->ColorTagg->setBackColor(3);
             d->ColorRem->setBackColor(4);
             d->EditBackCol->setBackColor(16777215);
             d->ColorText->setBackColor(0);
             // The combo's edit text, not a list item, becomes MaxKbColorText.
             d->MaxKb->setEditText("80000");
         },
         [](GlobSetup *d) { d->Command21->click(); },
         [](TestEnv &) {
             return KeyValues{{"UseColorTaggs", "0"}, {"ColorImg", "1"}, {"ColorLink", "2"}, {"ColorTagg", "3"},
                              {"ColorRem", "4"}, {"EditorBackColor", "16777215"}, {"ColorText", "0"},
                              {"MaxKbColorText", "80000"}};
         },
         {}},
    };
}

// Clears every band from the main command bar and adds one status band with label tools named as
// the indicators. Ids count up from 1. Tests that read indicator captions after OK must call this
// first, because caption() looks tools up in this band.
void addStatusBand()
{
    CommandBar *bar = MDIForm1::instance()->barMain;
    bar->clear();
    CommandBand *status = bar->addBand(QStringLiteral("Statusrad"), CommandBand::Kind::Status);
    int id = 1;
    // The names must match those passed to caption(), including the non-ASCII "Br Länk", which is
    // why each one goes through fromUtf8.
    for (const char *name : {"Autogranska", "Autokop", "Autokod", "Autokonv", "Br Länk", "Syntax", "Assist", "Anteck"})
        status->addTool(id++, QString::fromUtf8(name), CommandTool::Kind::Label);
}

// Looks the band and the tool up by name with no null checks, so it needs addStatusBand() to have
// run in the same test.
QString caption(const char *tool)
{
    return MDIForm1::instance()->barMain->band(QStringLiteral("Statusrad"))->tool(QString::fromUtf8(tool))->caption();
}

} // namespace

class tst_GlobSetup : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Runs after every test function and every data row.
    void cleanup()
    {
        GlobSetup::unload();
        // Flushes deferred deletes so the old dialog is gone before the next instance() call;
        // okReloadsAndTheIndicatorsFollow relies on reopening giving a different object.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Runs once after all tests, tearing down the main form singleton that the dialog and
    // addStatusBand use.
    void cleanupTestCase() { MDIForm1::destroyInstance(); }

    // Checks the page tree as built by a fresh dialog: seven groups with their keys, icons and
    // child counts, all collapsed, plus the front box and the number of page boxes.
    void treeHasItsGroupsAndPages()
    {
        TestEnv env;
        GlobSetup *d = GlobSetup::instance();
        QCOMPARE(d->windowTitle(), QStringLiteral("Inställningar i Orbelune"));
        QCOMPARE(d->TreeView1->topLevelItemCount(), 7);
        const QStringList groups{"AUTO-FUNKTIONER", "FÄRGER", "KATALOGER", "KNAPPAR & MENYER", "META OCH LOGOTYPE",
                                 "WEBLÄSARE", "ÖVRIGT"};
        const QStringList keys{"auto", "farger", "kataloger", "dragdrop", "logotyp", "netscape", "ovrigt"};
        // One-based picture numbers; the icon compared is ImageList1[pictures[i] - 1], so "FÄRGER"
        // with 5 must share its cacheKey with ImageList1[4].
        const QList<int> pictures{1, 5, 6, 7, 3, 4, 2};
        const QList<int> children{4, 1, 2, 1, 2, 1, 5};
        int nodes = 0;
        for (int i = 0; i < 7; ++i) {
            QTreeWidgetItem *g = d->TreeView1->topLevelItem(i);
            QCOMPARE(g->text(0), groups[i]);
            QCOMPARE(g->data(0, Qt::UserRole).toString(), keys[i]);
            QCOMPARE(g->icon(0).cacheKey(), d->ImageList1[pictures[i] - 1].cacheKey());
            QCOMPARE(g->childCount(), children[i]);
            QVERIFY(!g->isExpanded());
            // Counts the group plus its children: 7 groups and 4+1+2+1+2+1+5 = 16 pages give 23.
            nodes += 1 + g->childCount();
            for (int c = 0; c < g->childCount(); ++c)
                QVERIFY(g->child(c)->icon(0).isNull());
        }
        QCOMPARE(nodes, 23);
        QCOMPARE(d->TreeView1->topLevelItem(0)->child(1)->text(0),
                 QStringLiteral("Autokonvertera till svenska samt övriga tecken"));
        QCOMPARE(d->TreeView1->topLevelItem(6)->child(4)->text(0), QStringLiteral("Övriga inställningar"));
        // A fresh dialog: "Övriga inställningar" in front, nothing selected.
        QCOMPARE(d->frontBox(), 7);
        QVERIFY(d->TreeView1->selectedItems().isEmpty());
        // Sixteen boxes, the same count as the page nodes in the tree.
        QCOMPARE(d->Box.size(), 16);
        QCOMPARE(d->Box[14]->title(), QStringLiteral("Färgsättning på olika texter i editorn"));
        QCOMPARE(d->Box[0]->title(), QStringLiteral("Sökväg till Webläsare för granskning av dokument som hemsidor"));
    }

    // Rows come from GlobSetup::pageNodes(), so every page the dialog lists is tested, with its
    // caption as the row name.
    void pageNodeBringsItsPage_data()
    {
        QTest::addColumn<QString>("node");
        QTest::addColumn<int>("box");
        for (const GlobSetup::PageNode &p : GlobSetup::pageNodes())
            QTest::newRow(qPrintable(p.caption)) << p.caption << p.box;
    }

    void pageNodeBringsItsPage()
    {
        QFETCH(QString, node);
        QFETCH(int, box);
        TestEnv env;
        GlobSetup *d = GlobSetup::instance();
        // Searches the whole tree, so exactly one match means captions must be unique across all
        // groups.
        const QList<QTreeWidgetItem *> found = d->TreeView1->findItems(node, Qt::MatchExactly | Qt::MatchRecursive);
        QCOMPARE(found.size(), 1);
        QVERIFY(found.first()->parent());   // a page node sits under its group
        // Calls the click handler directly rather than simulating a mouse click, so only the
        // handler's own logic is tested.
        d->TreeView1_NodeClick(found.first());
        QCOMPARE(d->frontBox(), box);
        // A group node changes nothing.
        d->TreeView1_NodeClick(found.first()->parent());
        QCOMPARE(d->frontBox(), box);
    }

    // setChecked emits toggled at once, so expansion is checked right after each change with no
    // event processing.
    void expandAllAndCollapseAll()
    {
        TestEnv env;
        GlobSetup *d = GlobSetup::instance();
        d->Check1->setChecked(true);
        for (int i = 0; i < 7; ++i)
            QVERIFY(d->TreeView1->topLevelItem(i)->isExpanded());
        d->Check1->setChecked(false);
        for (int i = 0; i < 7; ++i)
            QVERIFY(!d->TreeView1->topLevelItem(i)->isExpanded());
    }

    void eachApplyWritesExactlyItsKeys_data()
    {
        QTest::addColumn<int>("index");
        const QList<ApplyCase> cases = applyCases();
        for (int i = 0; i < cases.size(); ++i)
            QTest::newRow(cases[i].name) << i;
    }

    // Order matters here: fill, then clear the section, then press, so the store afterwards holds
    // only what the button wrote.
    void eachApplyWritesExactlyItsKeys()
    {
        QFETCH(int, index);
        TestEnv env;
        const ApplyCase c = applyCases().at(index);
        GlobSetup *d = GlobSetup::instance();
        c.fill(d, env);
        store().removeSection(Def);
        // An empty notice means the row expects no message box, and none is queued.
        if (!c.notice.isEmpty())
            env.prompts->expect(c.notice, Answer::OK);
        c.press(d);
        // Fails if an expected prompt was never shown, e.g. if the working-folder notice were
        // dropped.
        QVERIFY(env.prompts->allUsed());
        QCOMPARE(store().list(Def), c.expected(env));
        QVERIFY(GlobSetup::isLoaded());   // apply keeps the dialog open
    }

    // Each row names the page whose apply is triggered, the text typed, and the box title and
    // message the refusal must show. The four limit rows establish that the size limit has to be a
    // positive whole number.
    void validationsWriteNothing_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("message");
        QTest::newRow("e-mail without @") << "epost" << "anna.exempel.se" << "Fel epost-adress"
                                          << "Angiven epost-adress är inte korrekt, försök igen...";
        QTest::newRow("one keyword") << "meta" << "hemsida" << "Kommatecken saknas"
                                     << "Du måste ange ett kommatecken mellan varje sökord annars fungerar det inte. "
                                        "Försök igen...";
        QTest::newRow("limit not a number") << "maxkb" << "mycket" << "Ogiltig storlek" << "positivt heltal";
        QTest::newRow("limit zero") << "maxkb" << "0" << "Ogiltig storlek" << "positivt heltal";
        QTest::newRow("limit empty") << "maxkb" << "" << "Ogiltig storlek" << "positivt heltal";
        QTest::newRow("limit negative") << "maxkb" << "-5" << "Ogiltig storlek" << "positivt heltal";
    }

    // A refused apply must show a warning box and leave the section exactly as it was.
    void validationsWriteNothing()
    {
        QFETCH(QString, page);
        QFETCH(QString, text);
        QFETCH(QString, title);
        QFETCH(QString, message);
        TestEnv env;
        GlobSetup *d = GlobSetup::instance();
        // Seeds an unrelated key, so the final check proves the section was neither written to nor
        // cleared.
        store().set(Def, QStringLiteral("Kvar"), QStringLiteral("1"));
        env.prompts->expect(message, Answer::OK, title);
        if (page == QLatin1String("epost")) {
            d->EpostAdress->setText(text);
            d->Command11->click();
        } else if (page == QLatin1String("meta")) {
            // An author is filled in, so the refusal can only come from the keyword text.
            d->DefOpenValuesAuthor->setText(QStringLiteral("Anna"));
            d->DefOpenValuesKeywords->setText(text);
            d->Command10->click();
            // Only the meta page's refusal is checked for a system-modal box.
            QCOMPARE(env.prompts->shown.value(0).systemModal, true);
        } else {
            d->MaxKb->setEditText(text);
            d->Command21->click();
        }
        QVERIFY(env.prompts->allUsed());
        QCOMPARE(env.prompts->shown.value(0).icon, MsgIcon::Exclamation);
        QCOMPARE(store().list(Def), KeyValues({{"Kvar", "1"}}));
    }

    // A stored value of "-" stands for a missing key. Traced from the rows: a missing, empty,
    // non-numeric or negative value shows 50000, any other value is shown as is ("64000", even
    // "0"), and the list keeps its four items either way.
    void maxKbShowsTheLimitInForce_data()
    {
        QTest::addColumn<QString>("stored");   // "-" for no key
        QTest::addColumn<QString>("shown");
        QTest::newRow("missing") << "-" << "50000";
        QTest::newRow("empty") << "" << "50000";
        QTest::newRow("listed") << "80000" << "80000";
        QTest::newRow("own value") << "64000" << "64000";
        QTest::newRow("not a number") << "stor" << "50000";
        QTest::newRow("zero") << "0" << "0";
        QTest::newRow("negative") << "-5" << "50000";
    }

    // The key is written before instance() runs, because the value is read when the dialog loads.
    void maxKbShowsTheLimitInForce()
    {
        QFETCH(QString, stored);
        QFETCH(QString, shown);
        TestEnv env;
        if (stored != QLatin1String("-"))
            store().set(Def, QStringLiteral("MaxKbColorText"), stored);
        GlobSetup *d = GlobSetup::instance();
        QCOMPARE(d->MaxKb->currentText(), shown);
        // A stored value that is not in the list, such as 64000, is shown as edit text and not
        // added, so the list stays at four items with "100000" last.
        QCOMPARE(d->MaxKb->count(), 4);
        QCOMPARE(d->MaxKb->itemText(3), QStringLiteral("100000"));
    }

    // Values set in the store before the dialog is built must appear in its fields on load.
    void loadFillsTheDialogOwnTexts()
    {
        TestEnv env;
        store().set(Def, QStringLiteral("SidFotText"), QStringLiteral("Annas Bageri"));
        store().set(Def, QStringLiteral("SidFotLogo"), QStringLiteral("/bilder/logo.gif"));
        store().set(Def, QStringLiteral("SidFotUrl"), QStringLiteral("http://exempel.se"));
        store().set(Def, QStringLiteral("MyMailLink"), QStringLiteral("anna@exempel.se"));
        store().set(Def, QStringLiteral("PathIE"), QStringLiteral("/opt/ie"));
        store().set(Def, QStringLiteral("ColorText"), QStringLiteral("4210752"));
        store().set(Def, QStringLiteral("FavoriteDir0"), QStringLiteral("Hem,/home"));
        GlobSetup *d = GlobSetup::instance();
        QCOMPARE(d->SidfotText->text(), QStringLiteral("Annas Bageri"));
        QCOMPARE(d->SidfotLogo->text(), QStringLiteral("/bilder/logo.gif"));
        QCOMPARE(d->SidFotUrl->text(), QStringLiteral("http://exempel.se"));
        QCOMPARE(d->MailText->text(), QStringLiteral("anna@exempel.se"));
        QCOMPARE(d->PathIE->text(), QStringLiteral("/opt/ie"));
        QCOMPARE(d->ColorText->backColor(), 4210752);
        // One FavoriteDir0 entry gives a count of 1, and the Statbar field shows that entry's raw
        // text.
        QCOMPARE(d->FavNum->value(), 1);
        QCOMPARE(d->Statbar->text(), QStringLiteral("Hem,/home"));
        // Both start ticked and enabled until the preferences say otherwise.
        QVERIFY(d->SyntaxHelp->isChecked() && d->Autokod->isChecked() && d->Autokod->isEnabled());
    }

    // Unticking SyntaxHelp disables Autokod, keeps it ticked and writes AddStopTaggs "0" at once
    // with no apply pressed. Ticking SyntaxHelp again only re-enables Autokod.
    void syntaxHelpClearedStoresEndTagsOffAtOnce()
    {
        TestEnv env;
        GlobSetup *d = GlobSetup::instance();
        store().set(Def, QStringLiteral("AddStopTaggs"), QStringLiteral("1"));
        d->SyntaxHelp->setChecked(false);
        QVERIFY(!d->Autokod->isEnabled());
        QVERIFY(d->Autokod->isChecked());
        QCOMPARE(store().get(Def, QStringLiteral("AddStopTaggs")), QStringLiteral("0"));
        // Ticking it again enables the box and writes nothing.
        store().removeKey(Def, QStringLiteral("AddStopTaggs"));
        d->SyntaxHelp->setChecked(true);
        QVERIFY(d->Autokod->isEnabled());
        QVERIFY(!store().contains(Def, QStringLiteral("AddStopTaggs")));
    }

    // OK with the working folder empty shows the prompt and keeps the same dialog open, with
    // nothing else done.
    void okRefusedWithoutWorkingFolder()
    {
        TestEnv env;
        GlobSetup *d = GlobSetup::instance();
        d->StandKat->clear();
        env.prompts->expect(QStringLiteral("Standard arbetskatalog saknas! Ange ny arbetskatalog under fliken "
                                           "\"Standard arbetskatalog\"..."),
                            Answer::OK, QStringLiteral("Arbetskatalog saknas"));
        d->Command2->click();
        QVERIFY(env.prompts->allUsed());
        QVERIFY(GlobSetup::isLoaded());
        QCOMPARE(GlobSetup::instance(), d);
        QVERIFY(!store().contains(Def, QStringLiteral("AppPath")));   // nothing was reloaded
    }

    // Apply buttons write only the store; the indicators and Prefs change only when OK reloads. A
    // box ticked without its own apply is also written by OK.
    void okReloadsAndTheIndicatorsFollow()
    {
        TestEnv env;
        addStatusBand();
        // Set together with SetupReady before instance(), as in the other tests whose load runs
        // the preferences.
        store().set(Def, QStringLiteral("SkipPathNS"), QStringLiteral("Yes"));
        state().SetupReady = true;
        GlobSetup *d = GlobSetup::instance();   // its load runs the preferences
        // These captions come from the load before anything is changed and act as the baseline for
        // the checks after OK.
        QCOMPARE(caption("Autogranska"), QStringLiteral("Autogranska: Nej"));
        QCOMPARE(caption("Br Länk"), QStringLiteral("Br Länk: Nej"));
        QCOMPARE(caption("Autokop"), QStringLiteral("Autokop: Ja"));
        QVERIFY(Prefs::AutoCopyYes.get());
        QVERIFY(d->TipsYes->isChecked());

        d->ChkCodeYes->setChecked(true);
        d->Command15->click();
        d->AutoCopyNo->setChecked(true);
        d->Command16->click();
        d->ChkBrokelinks->setChecked(true);
        d->Command26->click();
        d->TipsNo->setChecked(true);
        d->Command14->click();
        // Ticked by the user but not applied: OK applies it.
        d->KonvSweCharYes->click();
        // Apply writes only the store.
        QCOMPARE(caption("Autogranska"), QStringLiteral("Autogranska: Nej"));
        QVERIFY(!store().contains(Def, QStringLiteral("KonvSweCharYes")));

        // After OK the dialog is unloaded, and the indicators, Prefs::AutoCopyYes and the
        // still-unapplied KonvSweCharYes all show the new values.
        d->Command2->click();
        QVERIFY(!GlobSetup::isLoaded());
        QCOMPARE(caption("Autogranska"), QStringLiteral("Autogranska: Ja"));
        QCOMPARE(caption("Autokop"), QStringLiteral("Autokop: Nej"));
        QCOMPARE(caption("Br Länk"), QStringLiteral("Br Länk: Ja"));
        QCOMPARE(caption("Autokonv"), QStringLiteral("Autokonv: Ja"));
        QVERIFY(!Prefs::AutoCopyYes.get());
        QCOMPARE(store().get(Def, QStringLiteral("KonvSweCharYes")), QStringLiteral("1"));

        // The next opening shows the stored values again.
        GlobSetup *again = GlobSetup::instance();
        QVERIFY(again != d);
        QVERIFY(again->ChkCodeYes->isChecked());
        QVERIFY(again->KonvSweCharYes->isChecked());
        QVERIFY(again->TipsNo->isChecked());
        QCOMPARE(again->frontBox(), 7);
    }

    // A stored value of "-" means the key is missing, which ticks "yes". An empty value ticks
    // "no", so a missing key and an empty one are treated differently.
    void tipOptionFollowsShowTip_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("yes");
        QTest::newRow("missing") << "-" << true;
        QTest::newRow("1") << "1" << true;
        QTest::newRow("0") << "0" << false;
        QTest::newRow("empty") << "" << false;
        // Read as the start-up reads it: the whole number 1 shows the tip there,
        // so the dialog says so too.
        QTest::newRow("blank and 1") << " 1" << true;
        QTest::newRow("two") << "2" << false;
        QTest::newRow("not a number") << "abc" << false;
    }

    // The tip option is read at load, so the key and SetupReady are set before instance().
    void tipOptionFollowsShowTip()
    {
        QFETCH(QString, stored);
        QFETCH(bool, yes);
        TestEnv env;
        store().set(Def, QStringLiteral("SkipPathNS"), QStringLiteral("Yes"));
        if (stored != QLatin1String("-"))
            store().set(Def, QStringLiteral("ShowTip"), stored);
        state().SetupReady = true;
        GlobSetup *d = GlobSetup::instance();
        QCOMPARE(d->TipsYes->isChecked(), yes);
        QCOMPARE(d->TipsNo->isChecked(), !yes);
    }

    // However it is shown, the dialog is a window of the main window's (a
    // click into the page leaves it in front), and shown again while open it
    // comes forward with the keys: what the user types goes into it, not
    // into the page.
    void shownAgainItTakesTheKeys_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("again");
        QTest::newRow("Inställningar") << "Inställningar" << "Inställningar";
        QTest::newRow("EditMenuButtons") << "EditMenuButtons" << "EditMenuButtons";
        QTest::newRow("notes switched off") << "notes" << "notes";
        QTest::newRow("browser path typed, not applied") << "Inställningar" << "browser";
    }
    // Uses a real main window with a document, so activation and keyboard focus can be checked
    // between the dialog, the main window and the page's edit field.
    void shownAgainItTakesTheKeys()
    {
        QFETCH(QString, first);
        QFETCH(QString, again);
        // Registers the commands that Dispatcher::handler() looks up by name in show().
        registerHelpCommands();
        MainWindowWithEnv fx;
        store().set(Def, QStringLiteral("SkipPathNS"), QStringLiteral("Yes"));
        store().set(Def, QStringLiteral("ShowReminder"), QStringLiteral("0"));
        QWidget *main = mainWindow();
        Form1 *doc = NewDocument();
        const auto show = [&](const QString &way) {
            if (way == QLatin1String("notes")) {
                fx.env.prompts->expect(QStringLiteral("Egna anteckningar"), Answer::Yes);
                ChkNotesEnabled();
            } else if (way == QLatin1String("browser")) {
                fx.env.prompts->expect(QStringLiteral("Programfil för webläsaren ej angivet"), Answer::OK);
                PreviewInNetscape(fx.env.file(QStringLiteral("sida.htm")), false);
            } else {
                // Fails at once if the name has no registered handler, rather than calling an
                // empty one.
                const CommandHandler h = Dispatcher::handler(way);
                QVERIFY(h);
                h(nullptr);
            }
            QVERIFY(fx.env.prompts->allUsed());
        };

        show(first);
        GlobSetup *d = GlobSetup::existing();
        QVERIFY(d && d->isVisible());
        QVERIFY(d->isWindow());
        QCOMPARE(d->parentWidget(), main);
        // The transient parent is checked as well as the QWidget parent, because window-manager
        // stacking follows the window handle.
        QCOMPARE(d->windowHandle()->transientParent(), main->windowHandle());
        QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget *>(d));
        if (again == QLatin1String("browser"))
            d->PathNS->setText(QStringLiteral("/usr/bin/webblasare"));

        // The user clicks into the page: the dialog stays, the main window's.
        main->activateWindow();
        doc->Text1->setFocus();
        QTRY_COMPARE(QApplication::activeWindow(), main);
        QVERIFY(d->isVisible());
        QCOMPARE(d->windowHandle()->transientParent(), main->windowHandle());

        show(again);
        // Showing again reuses the open dialog; the typed browser path is therefore still in the
        // same object.
        QCOMPARE(GlobSetup::existing(), d);
        QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget *>(d));
        QCOMPARE(QGuiApplication::focusWindow(), d->windowHandle());
        // Sends the key to whichever window has focus, so it lands in the page if the dialog did
        // not take focus, and the empty-text check would then fail.
        QTest::keyClick(QGuiApplication::focusWindow(), Qt::Key_X);
        QCOMPARE(doc->Text1->text(), QString());
    }

    // The close box, Escape and "Avbryt" apply nothing of what was changed.
    void closingWritesNothingAndUnloads_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("close box") << "close";
        QTest::newRow("Escape") << "escape";
        QTest::newRow("Avbryt") << "cancel";
    }
    // Each way of closing must unload the dialog and write nothing. One box is clicked and an
    // address typed first, so there are real user changes that could have been applied.
    void closingWritesNothingAndUnloads()
    {
        QFETCH(QString, how);
        TestEnv env;
        GlobSetup *d = GlobSetup::instance();
        QCOMPARE(d->CancelButton->text(), QStringLiteral("Avbryt"));
        d->ChkCodeYes->click();
        QTest::keyClicks(d->EpostAdress, QStringLiteral("anna@exempel.se"));
        if (how == QLatin1String("close"))
            d->close();
        else if (how == QLatin1String("escape"))
            QTest::keyClick(d, Qt::Key_Escape);
        else
            d->CancelButton->click();
        // Flushes deferred deletes before isLoaded is checked, as cleanup does.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!GlobSetup::isLoaded());
        QVERIFY(!store().contains(Def, QStringLiteral("ChkCodeYes")));
        QVERIFY(!store().contains(Def, QStringLiteral("RegMailLink")));
    }

    // OK applies every page the user changed, as the page's own "Verkställ"
    // would, and no other page.
    void okAppliesTheChangedPages()
    {
        TestEnv env;
        addStatusBand();
        store().set(Def, QStringLiteral("SkipPathNS"), QStringLiteral("Yes"));
        state().SetupReady = true;
        GlobSetup *d = GlobSetup::instance();
        // Starts with box 1 in front, so pages that are not in front are applied too.
        d->showBox(1);
        QTest::keyClicks(d->EpostAdress, QStringLiteral("anna@exempel.se"));
        d->KonvSweCharYes->click();
        // Selecting all first makes the typed "5000" replace the loaded text instead of adding to
        // it.
        d->MaxKb->lineEdit()->selectAll();
        QTest::keyClicks(d->MaxKb->lineEdit(), QStringLiteral("5000"));
        // A page whose field was filled in code, not by the user, is left alone.
        d->PhotoEdit->setText(QStringLiteral("/usr/bin/gimp"));
        d->Command2->click();
        QVERIFY(env.prompts->allUsed());
        QVERIFY(!GlobSetup::isLoaded());
        QCOMPARE(store().get(Def, QStringLiteral("RegMailLink")), QStringLiteral("anna@exempel.se"));
        QCOMPARE(store().get(Def, QStringLiteral("KonvSweCharYes")), QStringLiteral("1"));
        QCOMPARE(store().get(Def, QStringLiteral("MaxKbColorText")), QStringLiteral("5000"));
        QCOMPARE(caption("Autokonv"), QStringLiteral("Autokonv: Ja"));
        // Keys of pages the user never touched must stay absent, including PhotoEdit, whose field
        // was set only in code.
        for (const char *key : {"PhotoEdit", "ChkCodeYes", "BrYes", "ShowTip", "DefOpenValuesAuthor", "PathIE"})
            QVERIFY2(!store().contains(Def, QString::fromLatin1(key)), key);
    }

    // A changed page whose values its apply refuses keeps the dialog open on
    // that page; nothing of it is written.
    void okStopsAtARefusedPage()
    {
        TestEnv env;
        GlobSetup *d = GlobSetup::instance();
        // A real folder passes the working-folder check, so OK goes on to the page checks.
        d->StandKat->setText(env.root());
        // Box 7 is in front first, so the front box turning to 1 shows the dialog switched to the
        // refused e-mail page.
        d->showBox(7);
        QTest::keyClicks(d->EpostAdress, QStringLiteral("anna.exempel.se"));
        env.prompts->expect(QStringLiteral("Angiven epost-adress är inte korrekt"), Answer::OK,
                            QStringLiteral("Fel epost-adress"));
        d->Command2->click();
        QVERIFY(env.prompts->allUsed());
        QVERIFY(GlobSetup::isLoaded());
        QCOMPARE(GlobSetup::instance(), d);
        QCOMPARE(d->frontBox(), 1);
        QVERIFY(!store().contains(Def, QStringLiteral("RegMailLink")));
        QVERIFY(!store().contains(Def, QStringLiteral("AppPath")));   // nothing was reloaded
    }

    // Each page a message sends the user to is named by the way the menus
    // and the page tree really lead there.
    void wayToAPageLeadsThere_data()
    {
        QTest::addColumn<int>("box");
        QTest::addColumn<QString>("way");
        QTest::newRow("browser") << 0 << "Verktyg > Inställningar > WEBLÄSARE > Sökväg till Netscape";
        QTest::newRow("e-mail address") << 1 << "Verktyg > Inställningar > ÖVRIGT > Egen epost-adress";
        QTest::newRow("picture editor") << 8 << "Verktyg > Inställningar > ÖVRIGT > Egen bild-editor";
        QTest::newRow("working folder") << 11 << "Verktyg > Inställningar > KATALOGER > Standard arbetskatalog";
    }
    // Follows the returned path through the designed menu bar and the page tree, and checks that
    // it ends at the box.
    void wayToAPageLeadsThere()
    {
        QFETCH(int, box);
        QFETCH(QString, way);
        TestEnv env;
        QCOMPARE(GlobSetup::wayToPage(box), way);
        const QStringList steps = way.split(QStringLiteral(" > "));
        QCOMPARE(steps.size(), 4);
        // The menu bar as designed holds the menu, the menu the settings command.
        CommandBar bar;
        QVERIFY(bar.loadDesign(AppPaths::path(QStringLiteral("sys/standardmeny.json"))));
        // Strips accelerator ampersands and a trailing ellipsis, so menu captions compare equal to
        // the plain words in the path.
        const auto shown = [](const CommandTool *t) {
            return t->caption().remove(QLatin1Char('&')).remove(QStringLiteral("..."));
        };
        CommandBand *menu = nullptr;
        for (CommandTool *t : bar.band(QStringLiteral("Menyrad"))->tools())
            if (shown(t) == steps[0])
                menu = bar.band(t->subBand());
        QVERIFY(menu);
        QStringList commands;
        for (CommandTool *t : menu->tools())
            if (shown(t) == steps[1])
                commands << t->name();
        // Exactly one command in that menu may carry the caption, and its name must be
        // "Inställningar".
        QCOMPARE(commands, QStringList{QStringLiteral("Inställningar")});
        // In the settings the group holds the page, and the page brings its box.
        GlobSetup *d = GlobSetup::instance();
        // Without MatchRecursive only top-level items match, so the group name must be a group and
        // not a page caption.
        const QList<QTreeWidgetItem *> groups = d->TreeView1->findItems(steps[2], Qt::MatchExactly);
        QCOMPARE(groups.size(), 1);
        QTreeWidgetItem *page = nullptr;
        for (int c = 0; c < groups[0]->childCount(); ++c)
            if (groups[0]->child(c)->text(0) == steps[3])
                page = groups[0]->child(c);
        QVERIFY(page);
        // Puts some other box in front first, so the click must really change the front box for
        // the check to pass.
        d->showBox(box == 7 ? 2 : 7);
        d->TreeView1_NodeClick(page);
        QCOMPARE(d->frontBox(), box);
    }

    // The size typed is the size stored, never completed from the list.
    void maxKbTakesTheNumberTyped_data()
    {
        // "8" could be completed to the listed "80000" and "1000000" goes past the largest item,
        // so these rows catch any completion from the list.
        QTest::addColumn<QString>("typed");
        QTest::newRow("5000") << "5000";
        QTest::newRow("30") << "30";
        QTest::newRow("8") << "8";
        QTest::newRow("100000") << "100000";
        QTest::newRow("1000000") << "1000000";
    }
    // What is typed must be both the edit text and the stored value, with no prompt.
    void maxKbTakesTheNumberTyped()
    {
        QFETCH(QString, typed);
        TestEnv env;
        GlobSetup *d = GlobSetup::instance();
        d->showBox(14);
        d->MaxKb->lineEdit()->selectAll();
        QTest::keyClicks(d->MaxKb->lineEdit(), typed);
        QCOMPARE(d->MaxKb->currentText(), typed);
        d->Command21->click();
        QVERIFY(env.prompts->allUsed());
        QCOMPARE(store().get(Def, QStringLiteral("MaxKbColorText")), typed);
    }

    // Two buttons link the logo page (box 15) and the meta page (box 6) each way; switching pages
    // this way leaves the tree with no selection.
    void logoAndMetaPagesPointAtEachOther()
    {
        TestEnv env;
        GlobSetup *d = GlobSetup::instance();
        d->showBox(15);
        d->Command49->click();
        QCOMPARE(d->frontBox(), 6);
        d->Command50->click();
        QCOMPARE(d->frontBox(), 15);
        QVERIFY(d->TreeView1->selectedItems().isEmpty());
    }
};

// Creates the application object and runs every private slot as a test.
QTEST_MAIN(tst_GlobSetup)
#include "tst_GlobSetup.moc"
