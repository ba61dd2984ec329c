#include "shell/Startup.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QRadioButton>
#include <QWindow>
#include <new>

#include "core/base/AppIcon.h"
#include "shell/RegisterAll.h"
#include "core/base/AppState.h"
#include "core/base/Preferences.h"
#include "core/settings/GlobSetup.h"
#include "core/base/Helpers.h"
#include "shell/MDIForm1.h"
#include "core/settings/Setup.h"
#include "shell/SingleInstance.h"
#include "core/info/StatusWindows.h"
#include "core/help/TipsBox.h"
#include "core/base/Version.h"
#include "documents/Documents.h"
#include "shell/frmSplash.h"
#include "platform/AppPaths.h"
#include "platform/BusyCursor.h"
#include "platform/CommandBar.h"
#include "platform/QtCatalogue.h"
#include "platform/SaveRecovery.h"
#include "platform/Services.h"
#include "sitetools/SiteServices.h"

namespace {

std::function<bool()> g_onlineProbe;
bool g_quitRequested = false;

// A second start has no window the user has touched, so a desktop that
// guards against windows stealing the focus opens its message under the
// running main window, where nobody sees it. While this lives, every window
// shown is kept above the others and asks for the focus.
class InFrontWhileShown : public QObject {
public:
    InFrontWhileShown() { qApp->installEventFilter(this); }
    ~InFrontWhileShown() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Sent before the window is mapped, so the desktop reads the state when it places it.
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            auto *w = static_cast<QWidget *>(watched);
            if (w->isWindow()) {
                if (QWindow *handle = w->windowHandle())
                    handle->setFlag(Qt::WindowStaysOnTopHint, true);
                w->raise();
                w->activateWindow();
            }
        }
        return QObject::eventFilter(watched, event);
    }
};

void showTipsBox()
{
    TipsBox *box = TipsBox::instance();
    box->chkLoadTipsAtStartup->setChecked(true);
    Services::modal().exec(box);
}

// What the user must know before the start-up goes on: parts of the
// installation that could not be made, and a settings file that could not be
// read whole. The program starts all the same.
void reportInstallAndSettings()
{
    const AppPaths::InstallResult install = AppPaths::ensureInstalled();
    if (!install.ok) {
        QStringList shown = install.failed.mid(0, 10);
        if (install.failed.size() > shown.size())
            shown << QStringLiteral("... och %1 till").arg(install.failed.size() - shown.size());
        msgBox(QStringLiteral("Installationen är ofullständig"),
               QStringLiteral("Följande filer och kataloger kunde inte skapas i installationskatalogen ") +
                   AppPaths::appPath() + QStringLiteral(":\n\n") + shown.join(QLatin1Char('\n')) +
                   QStringLiteral("\n\nKontrollera att katalogen finns och är skrivbar. Programmet startar ändå, "
                                  "men det som behöver filerna fungerar inte."),
               MsgIcon::Exclamation);
    }
    const SettingsStore &store = Services::settings();
    switch (store.loadProblem()) {
    case SettingsStore::LoadProblem::None:
        break;
    case SettingsStore::LoadProblem::Unreadable:
        msgBox(QStringLiteral("Inställningarna kan inte läsas"),
               QStringLiteral("Inställningsfilen ") + store.filePath() +
                   QStringLiteral(" kan inte läsas. Programmet startar med standardinställningarna och lämnar "
                                  "filen orörd; ändringar du gör gäller bara tills programmet avslutas."),
               MsgIcon::Exclamation);
        break;
    case SettingsStore::LoadProblem::Damaged:
        msgBox(QStringLiteral("Inställningsfilen är skadad"),
               QStringLiteral("Inställningsfilen ") + store.filePath() +
                   QStringLiteral(" är skadad. Det som gick att läsa används och resten får standardvärden. "
                                  "Originalet sparas som ") +
                   store.backupPath() + QStringLiteral(" innan filen skrivs om."),
               MsgIcon::Exclamation);
        break;
    case SettingsStore::LoadProblem::TooLarge:
        msgBox(QStringLiteral("Inställningsfilen är skadad"),
               QStringLiteral("Inställningsfilen ") + store.filePath() +
                   QStringLiteral(" är större än %1 MB och lästes inte. Programmet startar med "
                                  "standardinställningarna. Originalet sparas som ")
                       .arg(SettingsStore::kMaxFileBytes / (1024 * 1024)) +
                   store.backupPath() + QStringLiteral(" innan filen skrivs om."),
               MsgIcon::Exclamation);
        break;
    }
}

// The start-up's one error handling: tell the number, offer a reset, end.
void startupFailed(int number)
{
    frmSplash::unload();
    HideStatus();
    HideWaitAnim();
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
    if (number == StartupErrorNumber::OutOfMemory) {
        msgBox(QStringLiteral("Varning: För litet ledigt minne upptäckt"),
               QStringLiteral("Det är för litet ledigt minne kvar i Windows för att starta ") +
                   Version::FileDescription +
                   QStringLiteral("! Programstarten avbryts, avsluta andra program och försök starta detta "
                                  "program igen..."),
               MsgIcon::Critical);
    } else {
        const QString nr = QString::number(number);
        const int answer = msgBox(
            QStringLiteral("Fel upptäckt vid programinitiering"),
            QStringLiteral("Fel nummer ") + nr +
                QStringLiteral(" har uppstått! Du kan eventuellt åtgärda detta fel genom att radera alla personliga "
                               "inställningar och återgå till programmets standardinställningar, då det kan bero på "
                               "att kataloger eller filer programmet hänvisar till under Inställningar, har raderats "
                               "från hårddisken vilket kan skapa fel i detta program. Vill du radera dina personliga "
                               "inställningar?"),
            MsgIcon::Question, MsgButtons::YesNo, Answer::Yes, true);
        if (answer == Answer::Yes) {
            try {
                ResetToDefaultSetup();
            } catch (...) {
            }
            // Only a reset that was made is reported as made.
            if (DefaultSetupWasReset())
                msgBox(QStringLiteral("Programmets inställningar är återställda"),
                       QStringLiteral("Starta om detta program för att se om felet är åtgärdat..."),
                       MsgIcon::Information, MsgButtons::OK, 0, true);
        } else {
            msgBox(QStringLiteral("Fel upptäckt vid programinitiering"),
                   QStringLiteral("Fel nummer ") + nr +
                       QStringLiteral(" kvarstår, v.v. och rapportera detta till i första hand programdistributören "
                                      "eller till upphovsmannen! Programmet avslutas..."),
                   MsgIcon::Critical, MsgButtons::OK, 0, true);
        }
    }
    SingleInstance::program().release();
}

// Saves an earlier run of the program did not finish: their kept copies in
// the program's own folder, beside the files used lately and wherever saves
// were under way, and the temporary files they left.
void settleInterruptedSaves()
{
    QStringList folders;
    for (const auto &entry : Services::settings().list(QStringLiteral("Recent Files")))
        folders.append(QFileInfo(entry.second).absolutePath());
    folders.append(Prefs::StandKat.get());
    folders += foldersWithSavesUnderWay();
    folders.removeAll(QString());
    folders.removeDuplicates();
    resolveInterruptedSavesIn(folders);
    forgetFinishedSaves();
}

// A save of a settings file itself that an earlier run did not finish is
// settled before what it holds is used, as a document's is before it is
// opened: the torn file must not be taken while the whole old one lies beside it.
void settleSettingsFiles()
{
    for (SettingsStore *store : {&Services::settings(), &Services::ftpSettings()}) {
        const QString path = store->filePath();
        if (path.isEmpty())
            continue;
        const bool cutOff = !keptCopiesOf(path).isEmpty();
        resolveInterruptedSaves(path);
        if (cutOff)
            store->reload();
    }
}

void runStartup(const QString &commandLine)
{
    AppState &s = state();
    settleSettingsFiles();
    registerAllCommands();
    reportInstallAndSettings();

    // The help unit finds its files in the installation folder itself.

    frmSplash *splash = frmSplash::instance();
    SplashProgress(0);
    splash->show();
    splash->raise();
    QCoreApplication::processEvents();

    SplashProgress(1);
    SplashStatus(QStringLiteral("Laddar huvudfönster"));

    QApplication::setWindowIcon(ApplicationIcon());
    MDIForm1 *main = MDIForm1::instance();
    main->MDIForm_Load();
    main->show();
    // Above the main window, but not above every window: a question asked
    // during the start-up must never hide behind the splash.
    if (frmSplash *s = frmSplash::existing())
        s->raise();

    SplashProgress(3);
    SplashStatus(QStringLiteral("Laddar övriga värden"));

    if (CommandBand *status = main->barMain->band(QStringLiteral("Statusrad")))
        if (CommandTool *title = status->tool(QStringLiteral("AppTitle")))
            title->setCaption(Version::text());
    main->barMain->refresh();
    // From here on the window is up and the user may close it at any time;
    // the rest of the start-up is then left out.
    if (QuitRequested())
        return;

    s.SetupReady = false;
    SplashProgress(4);
    SplashStatus(QStringLiteral("Laddar inställningar"));
    LoadSetup();
    s.SetupReady = true;
    GlobSetup::unload();

    SplashProgress(5);
    frmSplash::unload();
    if (QuitRequested())
        return;

    settleInterruptedSaves();

    // Only a whole number 1 shows the tip; anything else, a damaged value included, means no tip.
    if (Prefs::ShowTip.get())
        showTipsBox();
    if (QuitRequested())
        return;

    if (Prefs::ShowReminder.get())
        ShowDayNote();
    if (QuitRequested())
        return;

    if (!commandLine.isEmpty() && commandLine.contains(QLatin1Char('.'))) {
        BusyCursor wait;
        s.ChosenPath = commandLine;
        QString copy = commandLine;
        GetFolderPart(copy);
        OpenDocument(s.ChosenPath);
    }
    s.ChosenPath.clear();
    if (QuitRequested())
        return;

    CheckForUpdate();
}

} // namespace

void SetOnlineProbe(std::function<bool()> probe)
{
    g_onlineProbe = std::move(probe);
}

bool IsOnline()
{
    return g_onlineProbe ? g_onlineProbe() : false;
}

void CheckForUpdate()
{
    if (!IsOnline())
        return;
    const int answer = msgBox(
        QStringLiteral("Uppkoppling mot internet upptäckt"),
        QStringLiteral("Den aktuella versionen av detta program ") + Version::AppTitle + QStringLiteral(", är ") +
            QString::number(Version::Major) + QLatin1Char('.') + QString::number(Version::Revision) +
            QStringLiteral(". Vill du veta om det finns någon ny uppdatering för detta program, via Orbelunes hemsida?"),
        MsgIcon::Question, MsgButtons::YesNo, Answer::Yes, true);
    state().DialogAnswer = answer;
    if (answer == Answer::Yes)
        OpenHomePage();
}

void RequestQuit()
{
    g_quitRequested = true;
    // Ends a running event loop; before the loop runs it does nothing, and
    // the flag is what counts.
    QCoreApplication::quit();
}

bool QuitRequested()
{
    return g_quitRequested;
}

bool Main(const QString &commandLine)
{
    g_quitRequested = false;
    if (!SingleInstance::program().tryAcquire()) {
        const InFrontWhileShown inFront;
        msgBox(QStringLiteral("Programstart avbryts"), Version::ProductName + QStringLiteral(" är redan startat!"),
               MsgIcon::Exclamation);
        return false;
    }
    try {
        runStartup(commandLine);
        return true;
    } catch (const std::bad_alloc &) {
        startupFailed(StartupErrorNumber::OutOfMemory);
    } catch (const StartupError &e) {
        startupFailed(e.number);
    } catch (...) {
        startupFailed(StartupErrorNumber::Internal);
    }
    return false;
}

int RunProgram(const QString &commandLine)
{
    int rc = 1;
    if (Main(commandLine)) {
        rc = QuitRequested() ? 0 : QApplication::exec();
        // Ended whole: no save of this run is left to sweep at the next start.
        // Only the running program does this: a second start would take the
        // running one's saves out of the record.
        forgetFinishedSaves();
    }
    SingleInstance::program().release();
    GlobSetup::unload();
    MDIForm1::destroyInstance();
    return rc;
}

void SetUpSwedish()
{
    useSwedishLocale();
    installSwedishQtCatalogue();
}

int runOrbelune(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Orbelune"));
    QApplication::setWindowIcon(ApplicationIcon());
    QGuiApplication::setDesktopFileName(QStringLiteral("orbelune"));
    // The main window ends the program itself, after saving the settings.
    QApplication::setQuitOnLastWindowClosed(false);
    SetUpSwedish();

    // The whole command line is one document path (a path with blanks may arrive split at its blanks).
    QStringList parts;
    for (int i = 1; i < argc; ++i)
        parts << QString::fromLocal8Bit(argv[i]);
    QString commandLine = parts.join(QLatin1Char(' '));
    // The start-up makes the installation folder the current one, so a file
    // named relative to where the program was started is made whole first.
    if (!commandLine.isEmpty() && QFileInfo(commandLine).isRelative() && QFileInfo::exists(commandLine))
        commandLine = QFileInfo(commandLine).absoluteFilePath();

    return RunProgram(commandLine);
}
