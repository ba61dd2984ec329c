/*
 * Qt Test cases for loading and resetting the preferences. Each test starts from TestEnv(false)
 * with fillInstallation(), writes keys into the store, and runs LoadSetup() or
 * ResetToDefaultSetup(). It then checks the Prefs accessors, the stored keys, the settings dialog
 * (GlobSetup) and the status-band captions on MDIForm1's barMain. The browser detection that the
 * load runs is registered once for the whole run. Because no browser is found in the test machine,
 * every test that loads preferences first scripts the "no browser" notice. cleanup destroys the
 * settings dialog and the main window after each test.
 */
#include <QtTest>
#include <filesystem>

#include "core/base/AppState.h"
#include "core/base/Preferences.h"
#include "core/settings/GlobSetup.h"
#include "shell/MDIForm1.h"
#include "core/settings/Setup.h"
#include "platform/AppPaths.h"
#include "platform/CommandBar.h"
#include "sitetools/Browsers.h"
#include "support/TestEnv.h"

namespace {

const QString D = QStringLiteral("Default");

// A shortcut for the settings store shared by every test.
SettingsStore &store()
{
    return Services::settings();
}

// The status band with the eight indicators, as the designed layout has it.
void makeStatusBand()
{
    // The "Statusrad" band is reused if it exists, or added as a status band. Each indicator
    // missing from it is added with its bare name as caption, and LoadSetup later rewrites that
    // caption with its yes/no word.
    CommandBar *bar = MDIForm1::instance()->barMain;
    CommandBand *band = bar->band("Statusrad");
    if (!band)
        band = bar->addBand("Statusrad", CommandBand::Kind::Status);
    for (const QString &name : StatusIndicatorNames())
        if (!band->tool(name))
            band->addTool(0, name)->setCaption(name);
}

QString caption(const QString &tool)
{
    // Reads an indicator's current caption; makeStatusBand must have run first for the tool to be
    // there.
    return MDIForm1::instance()->barMain->band("Statusrad")->tool(tool)->caption();
}

// The first preference load looks for a browser program once; there is none here.
void expectBrowserNotice(TestEnv &env)
{
    env.prompts->expect("Ingen webläsare upptäckt", Answer::OK, "Webläsare saknas i denna dator");
}

} // namespace

class TestSetup : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The browser detection the preference load runs.
    void initTestCase() { registerBrowserCommands(); }
    void cleanup();
    void emptyStoreGivesEveryDefault();
    void yesNoKeysTakeOnlyExactlyOne_data();
    void yesNoKeysTakeOnlyExactlyOne();
    void keysMatchWithoutRegardToCase();
    void colorsAreKeptThroughOffRestartAndOn();
    void colorValues_data();
    void colorValues();
    void unusableValuesFallBackAndTheLoadGoesOn();
    void storedEmptyMetaTextIsKept();
    void logoOptionsChangeOnlyOnOneOrZero_data();
    void logoOptionsChangeOnlyOnOneOrZero();
    void standardFolder();
    void browserNoticeOnlyOnce();
    void browsersFoundOnThisMachine_data();
    void browsersFoundOnThisMachine();
    void resetAnsweredNoTouchesNothing();
    void resetKeepsTheOtherSections();
    void ownerNameComesFromTheAccount();
};

// Deferred deletions are flushed so the next test builds a new dialog and a new main window.
void TestSetup::cleanup()
{
    GlobSetup::unload();
    MDIForm1::destroyInstance();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void TestSetup::emptyStoreGivesEveryDefault()
{
    TestEnv env(false);
    fillInstallation();
    // The owner name is set before the load because the default author, description and keywords
    // are built from it.
    state().OwnerName = "Anna Berg";
    makeStatusBand();
    expectBrowserNotice(env);
    const QString app = AppPaths::appPath();

    LoadSetup();

    QVERIFY(env.prompts->allUsed());
    QVERIFY(Prefs::AutoCopyYes.get());
    QVERIFY(Prefs::UseColorTaggs.get());
    QCOMPARE(Prefs::ColorTagg.get(), 32768);
    QCOMPARE(Prefs::ColorRem.get(), 255);
    QCOMPARE(Prefs::ColorImg.get(), 8388736);
    QCOMPARE(Prefs::ColorLink.get(), 8388608);
    QVERIFY(!Prefs::BrYes.get());
    QVERIFY(!Prefs::KonvSweCharYes.get());
    QVERIFY(Prefs::SyntaxHelp.get());
    QVERIFY(Prefs::AssistanceHelp.get());

    // The captions are listed in the order StatusIndicatorNames gives them, so this comparison
    // also checks that order.
    const QStringList expected = {"Autogranska: Nej", "Autokop: Ja", "Autokod: Nej", "Autokonv: Nej",
                                  "Br Länk: Nej", "Syntax: Ja", "Assist: Ja", "Anteck: Ja"};
    QStringList got;
    for (const QString &name : StatusIndicatorNames())
        got << caption(name);
    QCOMPARE(got, expected);

    QCOMPARE(store().get(D, "AppPath"), app);
    // New pages start in a folder the user sees, in the documents folder
    // (which a fresh account may not have yet), not in the hidden installation.
    const QString standard = env.documentsPath() + "/Webbsidor";
    QCOMPARE(store().get(D, "StandKat"), standard);
    QVERIFY(QFileInfo(standard).isDir());
    // The notes path is built under the installation path.
    QCOMPARE(store().get(D, "NotePath"), app + "/anteckningar/nodrava");
    // SkipPathNS is stored as "Yes" once the "no browser" notice has been shown.
    QCOMPARE(store().get(D, "SkipPathNS"), QStringLiteral("Yes"));

    GlobSetup *g = GlobSetup::instance();
    QVERIFY(g->ChkCodeNo->isChecked());
    QVERIFY(g->AutoCopyYes->isChecked());
    QVERIFY(g->AddLogoYes->isChecked());
    QVERIFY(g->Sidfot->isChecked());
    QVERIFY(g->BrNo->isChecked());
    QVERIFY(g->KonvSweCharNo->isChecked());
    QVERIFY(g->UseColorTaggs->isChecked());
    QCOMPARE(g->ColorTagg->backColor(), 32768);
    QCOMPARE(g->ColorRem->backColor(), 255);
    QCOMPARE(g->ColorImg->backColor(), 8388736);
    QCOMPARE(g->ColorLink->backColor(), 8388608);
    QVERIFY(!g->Autokod->isChecked());
    QVERIFY(!g->ChkBrokelinks->isChecked());
    QVERIFY(g->SyntaxHelp->isChecked());
    QVERIFY(g->AssHelp->isChecked());
    QVERIFY(g->ChkCreateNew->isChecked());
    QVERIFY(g->ShowRemind->isChecked());
    QVERIFY(g->PhotoEdit->text().isEmpty());
    QVERIFY(g->EpostAdress->text().isEmpty());
    QCOMPARE(g->StandKat->text(), standard);
    QCOMPARE(g->DefOpenValuesAuthor->text(), QStringLiteral("Anna Berg"));
    QCOMPARE(g->DefOpenValuesDescription->text(), QString::fromUtf8("Välkommen till Anna Berg´s hemsida!"));
    QCOMPARE(g->DefOpenValuesKeywords->text(), QStringLiteral("Anna Berg,hemsida,sverige"));
    // The load must not leave an override cursor set.
    QVERIFY(!QApplication::overrideCursor());
}

void TestSetup::yesNoKeysTakeOnlyExactlyOne_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("tool");
    QTest::addColumn<bool>("yes");
    // Eight keys with five values each give 40 rows. Only the exact text "1" turns an indicator to
    // "Ja".
    const QList<QPair<QString, QString>> keys = {
        {"ChkCodeYes", "Autogranska"}, {"AutoCopyYes", "Autokop"}, {"AddStopTaggs", "Autokod"},
        {"KonvSweCharYes", "Autokonv"}, {"ChkBrokenLinks", "Br Länk"}, {"SyntaxHelp", "Syntax"},
        {"AssistanceHelp", "Assist"}, {"ShowReminder", "Anteck"}};
    for (const auto &k : keys) {
        const QByteArray key = k.first.toUtf8();
        QTest::addRow("%s=1", key.constData()) << k.first << "1" << k.second << true;
        QTest::addRow("%s=0", key.constData()) << k.first << "0" << k.second << false;
        QTest::addRow("%s empty", key.constData()) << k.first << "" << k.second << false;
        QTest::addRow("%s leading blank", key.constData()) << k.first << " 1" << k.second << false;
        QTest::addRow("%s word", key.constData()) << k.first << "Ja" << k.second << false;
    }
}

void TestSetup::yesNoKeysTakeOnlyExactlyOne()
{
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(QString, tool);
    QFETCH(bool, yes);
    TestEnv env(false);
    fillInstallation();
    makeStatusBand();
    expectBrowserNotice(env);
    store().set(D, key, value);
    LoadSetup();
    QCOMPARE(caption(tool), tool + (yes ? ": Ja" : ": Nej"));

    // Most keys are also checked where they are read: through Prefs, or through the dialog's check
    // box when Prefs has no accessor for them here. ChkCodeYes is checked through its caption
    // only.
    if (key == "AutoCopyYes")
        QCOMPARE(Prefs::AutoCopyYes.get(), yes);
    else if (key == "KonvSweCharYes")
        QCOMPARE(Prefs::KonvSweCharYes.get(), yes);
    else if (key == "SyntaxHelp")
        QCOMPARE(Prefs::SyntaxHelp.get(), yes);
    else if (key == "AssistanceHelp")
        QCOMPARE(Prefs::AssistanceHelp.get(), yes);
    else if (key == "ShowReminder")
        QCOMPARE(GlobSetup::instance()->ShowRemind->isChecked(), yes);
    else if (key == "ChkBrokenLinks")
        QCOMPARE(GlobSetup::instance()->ChkBrokelinks->isChecked(), yes);
    else if (key == "AddStopTaggs")
        QCOMPARE(GlobSetup::instance()->Autokod->isChecked(), yes);
}

void TestSetup::keysMatchWithoutRegardToCase()
{
    TestEnv env(false);
    fillInstallation();
    expectBrowserNotice(env);
    // Section and key names match regardless of case, so the spellings "DEFAULT", "default" and
    // "Default" all reach one section. That section keeps the spelling "DEFAULT" that was used
    // first.
    store().set("DEFAULT", "autocopyyes", "0");
    store().set("default", "BRYES", "1");
    LoadSetup();
    QVERIFY(!Prefs::AutoCopyYes.get());
    QVERIFY(Prefs::BrYes.get());
    QCOMPARE(store().sections(), QStringList{"DEFAULT"});
}

// Turning colouring off, restarting and turning it on again keeps the
// user's four tag colours: the swatches are filled while colouring is off.
void TestSetup::colorsAreKeptThroughOffRestartAndOn()
{
    TestEnv env(false);
    fillInstallation();
    expectBrowserNotice(env);
    const QList<QPair<const char *, QString>> colours = {
        {"ColorTagg", "111"}, {"ColorRem", "222"}, {"ColorImg", "333"}, {"ColorLink", "444"}};
    for (const auto &c : colours)
        store().set(D, c.first, c.second);
    LoadSetup();

    GlobSetup *g = GlobSetup::instance();
    QVERIFY(g->UseColorTaggs->isChecked());
    g->UseColorTaggs->setChecked(false);
    // Command21 saves the dialog into the store, which is why UseColorTaggs reads "0" right
    // afterwards.
    g->Command21->click();
    QCOMPARE(store().get(D, "UseColorTaggs"), QStringLiteral("0"));

    // A restart: a fresh dialog, the preferences loaded from the store.
    GlobSetup::unload();
    // The old dialog must really be deleted so that instance() builds a new one, the way a restart
    // would.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    LoadSetup();
    g = GlobSetup::instance();
    QVERIFY(!Prefs::UseColorTaggs.get());
    QVERIFY(!g->UseColorTaggs->isChecked());
    // The swatches show the stored colours even though colouring is off.
    QCOMPARE(g->ColorTagg->backColor(), 111);
    QCOMPARE(g->ColorRem->backColor(), 222);
    QCOMPARE(g->ColorImg->backColor(), 333);
    QCOMPARE(g->ColorLink->backColor(), 444);

    g->UseColorTaggs->setChecked(true);
    g->Command21->click();
    // After saving with colouring on and loading again, all four stored colour texts are
    // unchanged.
    LoadSetup();
    QVERIFY(Prefs::UseColorTaggs.get());
    for (const auto &c : colours)
        QCOMPARE(store().get(D, c.first), c.second);
    QCOMPARE(Prefs::ColorTagg.get(), 111);
    QCOMPARE(Prefs::ColorLink.get(), 444);
    QVERIFY(env.prompts->allUsed());
}

void TestSetup::colorValues_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("value");
    QTest::newRow("a colour number") << "123456" << 123456;
    // Every unusable text gives ColorTagg's default of 32768. ColorLink is set to "255" in every
    // row to show that one key's fallback does not disturb another key.
    QTest::newRow("empty means the default") << "" << 32768;
    QTest::newRow("not a number: the default") << "grön" << 32768;
    QTest::newRow("hex text: the default") << "FF0000" << 32768;
    QTest::newRow("out of range: the default") << "99999999" << 32768;
    QTest::newRow("negative: the default") << "-5" << 32768;
}

void TestSetup::colorValues()
{
    QFETCH(QString, stored);
    QFETCH(int, value);
    TestEnv env(false);
    fillInstallation();
    expectBrowserNotice(env);
    store().set(D, "ColorTagg", stored);
    store().set(D, "ColorLink", "255");
    LoadSetup();
    QCOMPARE(Prefs::ColorTagg.get(), value);
    QCOMPARE(GlobSetup::instance()->ColorTagg->backColor(), value);
    QCOMPARE(Prefs::ColorLink.get(), 255);
}

void TestSetup::unusableValuesFallBackAndTheLoadGoesOn()
{
    TestEnv env(false);
    fillInstallation();
    state().OwnerName = "Anna";
    makeStatusBand();
    expectBrowserNotice(env);
    const QStringList keys = {"ChkCodeYes", "AutoCopyYes", "AddLogoYes", "SidFotLocation", "UseColorTaggs",
                              "BrYes", "AddStopTaggs", "KonvSweCharYes", "ChkBrokenLinks", "SyntaxHelp",
                              "AssistanceHelp", "ChkCreateNew", "ShowReminder"};
    // Every yes/no key is given unusable text containing a control character. UseColorTaggs is
    // then set back to "1" so the colour values are still read.
    for (const QString &k : keys)
        store().set(D, k, "\x01?");
    store().set(D, "UseColorTaggs", "1");
    store().set(D, "ColorTagg", "grön");
    // "1e9999" is not plain digits, so ColorRem falls back to its default of 255.
    store().set(D, "ColorRem", "1e9999");
    store().set(D, "StandKat", env.file("saknas/inte/heller"));
    store().set(D, "DefOpenValuesKeywords", "egna,ord");
    LoadSetup();
    QCOMPARE(Prefs::ColorTagg.get(), 32768);
    QCOMPARE(Prefs::ColorRem.get(), 255);
    // Later values are filled in normally, so the load goes on past every unusable value.
    QCOMPARE(caption("Anteck"), QStringLiteral("Anteck: Nej"));   // the last indicator was reached
    QCOMPARE(GlobSetup::instance()->DefOpenValuesKeywords->text(), QStringLiteral("egna,ord"));
    QCOMPARE(GlobSetup::instance()->DefOpenValuesAuthor->text(), QStringLiteral("Anna"));
    QVERIFY(env.prompts->allUsed());
}

void TestSetup::storedEmptyMetaTextIsKept()
{
    TestEnv env(false);
    fillInstallation();
    state().OwnerName = "Anna";
    expectBrowserNotice(env);
    // A stored empty author stays empty and is not replaced by the owner name. The keywords are
    // not stored, so they are built from the owner name.
    store().set(D, "DefOpenValuesAuthor", "");
    store().set(D, "PhotoEdit", "/usr/bin/gimp");
    store().set(D, "RegMailLink", "anna@example.se");
    LoadSetup();
    GlobSetup *g = GlobSetup::instance();
    QVERIFY(g->DefOpenValuesAuthor->text().isEmpty());
    QCOMPARE(g->DefOpenValuesKeywords->text(), QStringLiteral("Anna,hemsida,sverige"));
    QCOMPARE(g->PhotoEdit->text(), QStringLiteral("/usr/bin/gimp"));
    QCOMPARE(g->EpostAdress->text(), QStringLiteral("anna@example.se"));
}

void TestSetup::logoOptionsChangeOnlyOnOneOrZero_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("logoYes");   // what the options show afterwards
    QTest::addColumn<bool>("footer");
    QTest::newRow("1") << "1" << true << true;
    QTest::newRow("0") << "0" << false << false;
    QTest::newRow("2 changes neither") << "2" << false << false;
    QTest::newRow("empty changes neither") << "" << false << false;
}

void TestSetup::logoOptionsChangeOnlyOnOneOrZero()
{
    QFETCH(QString, stored);
    QFETCH(bool, logoYes);
    QFETCH(bool, footer);
    TestEnv env(false);
    fillInstallation();
    expectBrowserNotice(env);
    GlobSetup *g = GlobSetup::instance();
    // Both radio pairs are set to the opposite choice before loading, so a row that changes
    // neither leaves them as set here.
    g->AddLogoNo->setChecked(true);
    g->Sidhuvud->setChecked(true);
    store().set(D, "AddLogoYes", stored);
    store().set(D, "SidFotLocation", stored);
    LoadSetup();
    QCOMPARE(g->AddLogoYes->isChecked(), logoYes);
    QCOMPARE(g->AddLogoNo->isChecked(), !logoYes);
    QCOMPARE(g->Sidfot->isChecked(), footer);
    QCOMPARE(g->Sidhuvud->isChecked(), !footer);
}

void TestSetup::standardFolder()
{
    TestEnv env(false);
    fillInstallation();
    expectBrowserNotice(env);
    // One level is made; a folder whose parent is missing is not, and nobody is asked.
    store().set(D, "StandKat", env.file("webb"));
    LoadSetup();
    QVERIFY(QFileInfo(env.file("webb")).isDir());
    QCOMPARE(GlobSetup::instance()->StandKat->text(), env.file("webb"));

    store().set(D, "StandKat", env.file("saknas/webb"));
    LoadSetup();
    // The missing parent is not created, yet the stored value and the dialog keep the path as it
    // was given.
    QVERIFY(!QFileInfo::exists(env.file("saknas")));
    QCOMPARE(GlobSetup::instance()->StandKat->text(), env.file("saknas/webb"));
    QCOMPARE(store().get(D, "StandKat"), env.file("saknas/webb"));
    QVERIFY(env.prompts->allUsed());
    // A folder already set stays, also the installation's own of earlier
    // versions; nothing is made in the documents folder.
    const QString earlier = AppPaths::appPath() + "/nyafiler";
    store().set(D, "StandKat", earlier);
    LoadSetup();
    QCOMPARE(store().get(D, "StandKat"), earlier);
    QCOMPARE(Prefs::StandKat.get(), earlier);
    // A folder that is already set means nothing is created in the documents folder, not even the
    // folder itself.
    QVERIFY(!QFileInfo::exists(env.documentsPath()));
    // An empty value is no folder: the default takes its place.
    store().set(D, "StandKat", "");
    LoadSetup();
    // An empty stored value is replaced by "Webbsidor" in the documents folder, and that folder is
    // created.
    QCOMPARE(store().get(D, "StandKat"), env.documentsPath() + "/Webbsidor");
    QVERIFY(QFileInfo(env.documentsPath() + "/Webbsidor").isDir());
}

void TestSetup::browserNoticeOnlyOnce()
{
    TestEnv env(false);
    fillInstallation();
    expectBrowserNotice(env);
    LoadSetup();
    // Only the first load shows the notice. It is shown with an exclamation icon and is
    // system-modal.
    LoadSetup();   // an unscripted second notice would fail here
    QCOMPARE(env.prompts->shown.size(), 1);
    QCOMPARE(env.prompts->shown.first().icon, MsgIcon::Exclamation);
    QVERIFY(env.prompts->shown.first().systemModal);

    store().set(D, "PathNS", "/opt/netscape/netscape");
    LoadSetup();
    // Once a browser path is stored, the dialog shows it.
    QCOMPARE(GlobSetup::instance()->PathNS->text(), QStringLiteral("/opt/netscape/netscape"));
}

void TestSetup::browsersFoundOnThisMachine_data()
{
    QTest::addColumn<QString>("defaultBrowser");
    QTest::addColumn<bool>("browserProgram");
    QTest::newRow("a default and a program") << "Firefox ESR" << true;
    QTest::newRow("a program, no default") << "" << true;
    QTest::newRow("a default, no program") << "Firefox ESR" << false;
}

// The desktop's default browser is told once; a browser program found on the
// machine becomes the second browser, told once. No notice speaks of a
// registry or of Windows.
void TestSetup::browsersFoundOnThisMachine()
{
    QFETCH(QString, defaultBrowser);
    QFETCH(bool, browserProgram);
    TestEnv env(false);
    fillInstallation();
    const QString program = env.writeFile("bin/chromium", "#!/bin/sh\n");
    if (browserProgram)
        env.launcher->installed.insert("chromium", program);
    BrowserDetection::defaultBrowserName = [&] { return defaultBrowser; };
    // The program notice takes the place of the "no browser" notice. The default-browser notice is
    // added only when a default name is reported.
    if (browserProgram)
        env.prompts->expect("Webläsaren " + program + " upptäckt i denna dator", Answer::OK,
                            "Automatisk koppling till webläsare");
    else
        expectBrowserNotice(env);
    if (!defaultBrowser.isEmpty())
        env.prompts->expect("Webläsaren Firefox ESR är vald som standard-webläsare", Answer::OK,
                            "Automatisk koppling till standard-webläsaren");
    LoadSetup();
    LoadSetup();   // once only
    QVERIFY2(env.prompts->allUsed(), qPrintable(env.prompts->pending().join(", ")));
    // One notice for the program (or its absence), plus one more when a default browser is named.
    QCOMPARE(env.prompts->shown.size(), defaultBrowser.isEmpty() ? 1 : 2);
    for (const MessageRequest &r : env.prompts->shown) {
        QVERIFY(r.systemModal);
        // No notice text or title may contain any of the listed words.
        for (const char *word : {"Windows", "registr", "DDE", "Netscape", "Internet Explorer"})
            QVERIFY2(!r.text.contains(word) && !r.title.contains(word), qPrintable(r.text));
    }
    // PathNS holds the found program's path and is otherwise empty. SkipPathIE is set to "Yes"
    // only when a default browser was reported.
    QCOMPARE(store().get(D, "PathNS"), browserProgram ? program : QString());
    QCOMPARE(GlobSetup::instance()->PathNS->text(), browserProgram ? program : QString());
    QCOMPARE(store().get(D, "SkipPathIE"), defaultBrowser.isEmpty() ? QString() : QStringLiteral("Yes"));
}

void TestSetup::resetAnsweredNoTouchesNothing()
{
    TestEnv env(false);
    fillInstallation();
    store().set(D, "FormWidth", "12000");
    const QString layout = env.writeFile("app/sys/orbmeny.tb", "layout");
    // Answering No to the reset question changes nothing: no key is removed, no layout file is
    // deleted, and DefaultSetupWasReset stays false. The question's default button is No.
    env.prompts->expect("Vill du radera alla personliga inställningar", Answer::No, "Återgå till standardinställningar");
    ResetToDefaultSetup();
    QVERIFY(env.prompts->allUsed());
    QCOMPARE(env.prompts->shown.size(), 1);
    QCOMPARE(env.prompts->shown.first().defaultButton, int(Answer::No));
    QCOMPARE(store().get(D, "FormWidth"), QStringLiteral("12000"));
    QVERIFY(QFileInfo::exists(layout));
    QVERIFY(!DefaultSetupWasReset());
}

void TestSetup::resetKeepsTheOtherSections()
{
    TestEnv env(false);
    fillInstallation();
    makeStatusBand();
    store().set(D, "FormWidth", "12000");
    store().set(D, "SkipPathNS", "Yes");
    store().set(D, "ChkBrokenLinks", "1");
    // These entries in other sections must survive the reset.
    store().set("Recent Files", "/home/anna/webb/index.htm", "1");
    store().set("Colors", "Havsblå", "0000FF");
    store().set("StyleSheets", "Rubrik", "h1 {}");
    store().set("anteckningar", "/home/anna/webb/index.htm", "/x/1.ant");
    const QString layout = env.writeFile("app/sys/orbmeny.tb", "layout");
    // Layout files are matched regardless of the case of the ".tb" ending, so both are deleted,
    // while the ".dat" file is kept.
    const QString other = env.writeFile("app/sys/gammal.TB", "layout");
    const QString data = env.writeFile("app/sys/behåll.dat", "data");

    // After Yes, the preferences load again, so the browser notice comes back, followed by a
    // notice asking for a restart.
    env.prompts->expect("Vill du radera alla personliga inställningar", Answer::Yes);
    expectBrowserNotice(env);   // the notices come again
    env.prompts->expect("Du måste starta om detta program", Answer::OK, "Konfigurationen ändrad");
    ResetToDefaultSetup();
    QVERIFY2(env.prompts->allUsed(), qPrintable(env.prompts->pending().join(", ")));

    // The Default section is cleared except SkipPathNS, and AppPath is written again. The captions
    // also show the fallback values, so "Br Länk" reads "Nej" even though ChkBrokenLinks was "1".
    QVERIFY(!store().contains(D, "FormWidth"));
    QCOMPARE(store().get(D, "SkipPathNS"), QStringLiteral("Yes"));
    QCOMPARE(store().get(D, "AppPath"), AppPaths::appPath());
    QCOMPARE(caption("Br Länk"), QString::fromUtf8("Br Länk: Nej"));
    QCOMPARE(store().get("Recent Files", "/home/anna/webb/index.htm"), QStringLiteral("1"));
    QCOMPARE(store().get("Colors", "Havsblå"), QStringLiteral("0000FF"));
    QCOMPARE(store().get("StyleSheets", "Rubrik"), QStringLiteral("h1 {}"));
    QCOMPARE(store().get("anteckningar", "/home/anna/webb/index.htm"), QStringLiteral("/x/1.ant"));
    QVERIFY(!QFileInfo::exists(layout));
    QVERIFY(!QFileInfo::exists(other));
    QVERIFY(QFileInfo::exists(data));
    QVERIFY(DefaultSetupWasReset());
}

void TestSetup::ownerNameComesFromTheAccount()
{
    TestEnv env(false);
    fillInstallation();
    // The account must report a non-empty name for this test to check anything.
    QVERIFY(!AccountOwnerName().isEmpty());
    expectBrowserNotice(env);
    LoadSetup();
    QCOMPARE(state().OwnerName, AccountOwnerName());
    QCOMPARE(GlobSetup::instance()->DefOpenValuesAuthor->text(), AccountOwnerName());
}

QTEST_MAIN(TestSetup)
#include "tst_Setup.moc"
