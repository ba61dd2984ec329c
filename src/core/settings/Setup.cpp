/*
 * Fills the global setup dialog from stored preferences and shows several on/off options as
 * captions on tools in a command bar band. LoadSetup reads the settings store's default section
 * and Prefs entries, sets the GlobSetup instance's buttons, check boxes, text fields and swatches,
 * and writes a few defaults back to the store. ResetToDefaultSetup asks first, then removes that
 * section and the .tb files in the sys folder, sets a flag in the shared AppState and runs
 * LoadSetup again. AccountOwnerName supplies the owner name used in the default author,
 * description and keyword texts.
 */
#include "core/settings/Setup.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QRadioButton>

#include <pwd.h>
#include <unistd.h>

#include "core/base/AppState.h"
#include "core/base/DefineHooks.h"
#include "core/base/Preferences.h"
#include "core/settings/GlobSetup.h"
#include "core/base/MainWindow.h"
#include "platform/AppPaths.h"
#include "platform/BusyCursor.h"
#include "platform/CommandBar.h"
#include "platform/Services.h"

namespace {

// Computed once at static initialisation; every read and write in this file uses this one section.
const QString Default = defaultSection();

QString read(const QString &key, const QString &defaultValue)
{
    // The fallback is handed to the store's get together with the section and key.
    return Services::settings().get(Default, key, defaultValue);
}

// Only exactly "1" is yes; any other text, the empty one included, is no.
bool readYes(const QString &key, const QString &defaultValue)
{
    return read(key, defaultValue) == QLatin1String("1");
}

// The caption becomes the tool name plus ": Ja" or ": Nej", e.g. "Syntax: Ja". Nothing happens
// when there is no main bar, no band named Statusrad or no tool of that name.
void setIndicator(const QString &toolName, bool yes)
{
    CommandBar *bar = mainBar();
    if (!bar)
        return;
    CommandBand *band = bar->band(QStringLiteral("Statusrad"));
    if (!band)
        return;
    if (CommandTool *tool = band->tool(toolName))
        tool->setCaption(toolName + (yes ? QStringLiteral(": Ja") : QStringLiteral(": Nej")));
}

// Does nothing when there is no main bar.
void refreshBar()
{
    if (CommandBar *bar = mainBar())
        bar->refresh();
}

// Only one button of the pair is checked; the other is not unchecked here.
void select(QRadioButton *yes, QRadioButton *no, bool on)
{
    if (on)
        yes->setChecked(true);
    else
        no->setChecked(true);
}

} // namespace

// Tries three sources in order: the first comma section of the real user's comment field, then the
// login name, then the USER variable, which may itself be empty.
QString AccountOwnerName()
{
    if (const passwd *pw = getpwuid(getuid())) {
        // The comment field holds "Full Name,room,phone,...".
        const QString gecos = QString::fromLocal8Bit(pw->pw_gecos ? pw->pw_gecos : "");
        // A comment field that starts with a comma, or holds only spaces before it, gives an empty
        // name, so the login is used instead.
        const QString full = gecos.section(QLatin1Char(','), 0, 0).trimmed();
        if (!full.isEmpty())
            return full;
        const QString login = QString::fromLocal8Bit(pw->pw_name ? pw->pw_name : "");
        if (!login.isEmpty())
            return login;
    }
    return qEnvironmentVariable("USER");
}

// Lists the eight tools that LoadSetup captions through setIndicator.
QStringList StatusIndicatorNames()
{
    return {QStringLiteral("Autogranska"), QStringLiteral("Autokop"), QStringLiteral("Autokod"),
            QStringLiteral("Autokonv"), QStringLiteral("Br Länk"), QStringLiteral("Syntax"),
            QStringLiteral("Assist"), QStringLiteral("Anteck")};
}

// Provides setupHooks(), through which LoadSetup asks for browser detection and for the folder
// shown on the file page.
DEFINE_HOOKS(SetupHooks, setupHooks)

void LoadSetup()
{
    // The hourglass stays up for the whole load, whichever way it ends.
    BusyCursor wait;
    AppState &s = state();
    SettingsStore &store = Services::settings();
    const QString app = AppPaths::appPath();
    // A name already set is kept; it later fills the default author, description and keywords.
    if (s.OwnerName.isEmpty())
        s.OwnerName = AccountOwnerName();

    // AppPath is rewritten on every load, so it follows wherever the program now runs from.
    store.set(Default, QStringLiteral("AppPath"), app);

    // Must run before showBrowserPaths, which only shows what this detection has stored.
    setupHooks().detectBrowsers();

    GlobSetup *dlg = GlobSetup::instance();
    // The browser detection keeps what it found in the store.
    dlg->showBrowserPaths();

    const bool chkCode = Prefs::ChkCodeYes.get();
    select(dlg->ChkCodeYes, dlg->ChkCodeNo, chkCode);
    setIndicator(QStringLiteral("Autogranska"), chkCode);
    refreshBar();

    const bool autoCopy = Prefs::AutoCopyYes.get();
    select(dlg->AutoCopyYes, dlg->AutoCopyNo, autoCopy);
    setIndicator(QStringLiteral("Autokop"), autoCopy);
    refreshBar();

    // Two options that change only on exactly "1" or "0".
    const QString addLogo = read(QStringLiteral("AddLogoYes"), QStringLiteral("1"));
    // Any text other than "1" or "0" leaves both buttons as they were.
    if (addLogo == QLatin1String("1"))
        dlg->AddLogoYes->setChecked(true);
    else if (addLogo == QLatin1String("0"))
        dlg->AddLogoNo->setChecked(true);
    const QString footer = read(QStringLiteral("SidFotLocation"), QStringLiteral("1"));
    if (footer == QLatin1String("1"))
        dlg->Sidfot->setChecked(true);
    else if (footer == QLatin1String("0"))
        dlg->Sidhuvud->setChecked(true);

    dlg->PhotoEdit->setText(read(QStringLiteral("PhotoEdit"), QString()));

    // The swatches show the stored colours also while colouring is off: the
    // page's apply writes them back with the switch, so a swatch left unread
    // would wipe the user's colours the next time colouring is turned on.
    dlg->UseColorTaggs->setChecked(Prefs::UseColorTaggs.get());
    dlg->ColorTagg->setBackColor(Prefs::ColorTagg.get());
    dlg->ColorRem->setBackColor(Prefs::ColorRem.get());
    dlg->ColorImg->setBackColor(Prefs::ColorImg.get());
    dlg->ColorLink->setBackColor(Prefs::ColorLink.get());

    select(dlg->BrYes, dlg->BrNo, Prefs::BrYes.get());

    const bool stopTags = Prefs::AddStopTaggs.get();
    dlg->Autokod->setChecked(stopTags);
    setIndicator(QStringLiteral("Autokod"), stopTags);

    const bool konv = Prefs::KonvSweCharYes.get();
    select(dlg->KonvSweCharYes, dlg->KonvSweCharNo, konv);
    setIndicator(QStringLiteral("Autokonv"), konv);

    // The standard folder of new documents; a folder that cannot be made is
    // no failure. The default lies in the documents folder, which a fresh
    // account may not have yet.
    const QString standKat = Prefs::StandKat.stored().value_or(QString());
    // An absent or empty value takes the fallback, which is created with all missing parents and
    // saved, so the next load takes the other branch.
    if (standKat.isEmpty()) {
        const QString folder = Prefs::StandKat.fallback();
        if (!QFileInfo(folder).isDir())
            QDir().mkpath(folder);
        dlg->StandKat->setText(folder);
        Prefs::StandKat.set(folder);
    } else {
        // mkdir creates only the last level, unlike mkpath above; if it fails the path is still
        // shown.
        if (!QFileInfo(standKat).isDir())
            QDir().mkdir(standKat);
        dlg->StandKat->setText(standKat);
    }

    dlg->EpostAdress->setText(read(QStringLiteral("RegMailLink"), QString()));

    // The file page shows the folder it showed last, when that is still there.
    const QString dragDir = read(QStringLiteral("DragDir"), QString());
    // An empty or vanished folder leaves the file page as it is.
    if (!dragDir.isEmpty() && QFileInfo(dragDir).isDir())
        setupHooks().showFilePageFolder(dragDir);

    const bool links = Prefs::ChkBrokenLinks.get();
    dlg->ChkBrokelinks->setChecked(links);
    setIndicator(QStringLiteral("Br Länk"), links);

    const bool syntax = Prefs::SyntaxHelp.get();
    dlg->SyntaxHelp->setChecked(syntax);
    setIndicator(QStringLiteral("Syntax"), syntax);

    const bool assist = Prefs::AssistanceHelp.get();
    dlg->AssHelp->setChecked(assist);
    setIndicator(QStringLiteral("Assist"), assist);

    // A missing key counts as "1", so the box starts checked.
    dlg->ChkCreateNew->setChecked(readYes(QStringLiteral("ChkCreateNew"), QStringLiteral("1")));

    // Written only when missing or empty; with AppPath "/opt/app" it becomes
    // "/opt/app/anteckningar/nodrava".
    if (read(QStringLiteral("NotePath"), QString()).isEmpty())
        store.set(Default, QStringLiteral("NotePath"), app + QStringLiteral("/anteckningar/nodrava"));

    const bool remind = Prefs::ShowReminder.get();
    dlg->ShowRemind->setChecked(remind);
    setIndicator(QStringLiteral("Anteck"), remind);

    const QString owner = s.OwnerName;
    // Stored texts win; the owner-based texts are only defaults, e.g. owner "Kim" gives keywords
    // "Kim,hemsida,sverige".
    dlg->DefOpenValuesAuthor->setText(read(QStringLiteral("DefOpenValuesAuthor"), owner));
    dlg->DefOpenValuesDescription->setText(read(QStringLiteral("DefOpenValuesDescription"),
                                                QStringLiteral("Välkommen till ") + owner + QStringLiteral("´s hemsida!")));
    dlg->DefOpenValuesKeywords->setText(read(QStringLiteral("DefOpenValuesKeywords"),
                                             owner + QStringLiteral(",hemsida,sverige")));

    // One last refresh, since the captions set after the second refresh would otherwise not show.
    refreshBar();
}

void ResetToDefaultSetup()
{
    // No is the default button; whatever is chosen is stored in DialogAnswer before the check.
    const int answer = msgBox(QStringLiteral("Återgå till standardinställningar"),
                              QStringLiteral("Vill du radera alla personliga inställningar och återgå till "
                                             "programmets standardinställningar?"),
                              MsgIcon::Question, MsgButtons::YesNo, Answer::No, true);
    state().DialogAnswer = answer;
    if (answer != Answer::Yes)
        return;
    Services::settings().removeSection(Default);
    const QDir sys(AppPaths::path(QStringLiteral("sys")));
    // Hidden files are listed as well, and the suffix test ignores case, so "X.TB" is also
    // removed.
    const QStringList files = sys.entryList(QDir::Files | QDir::Hidden);
    for (const QString &name : files)
        if (name.endsWith(QStringLiteral(".tb"), Qt::CaseInsensitive))
            QFile::remove(sys.filePath(name));
    // Set before LoadSetup runs, so it holds even if the load throws.
    state().SetupWasReset = true;
    try {
        // This load writes AppPath, NotePath and the StandKat fallback back into the emptied
        // section.
        LoadSetup();
    } catch (...) {
        // The restart below loads the defaults anyway.
    }
    msgBox(QStringLiteral("Konfigurationen ändrad"),
           QStringLiteral("Du måste starta om detta program för att den nya konfigurationen skall börja gälla..."),
           MsgIcon::Information);
}

bool DefaultSetupWasReset()
{
    // Stays true for the rest of the run; nothing in this file clears it.
    return state().SetupWasReset;
}
