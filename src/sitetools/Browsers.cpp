/*
 * Finds the desktop's default web browser and a second browser program of the user's choice. It
 * previews the active document in either one, and it opens the built-in pages, the local resource
 * collection and a configurable home page with the desktop's default handler. The default
 * browser's menu name comes from reading the mimeapps.list files in priority order, taking the
 * first HTML handler entry (or else the http handler) and reading the Name= line of that entry's
 * desktop file. ConnectNetscape and ConnectIExplorer share the "Default" settings section with
 * PreviewInNetscape: their Skip keys limit each notice to one showing, and PathNS holds the second
 * browser. registerBrowserCommands connects all of this to dispatcher tool names and to the setup
 * hook that runs detection.
 */
#include "sitetools/Browsers.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLineEdit>
#include <QStandardPaths>
#include <QUrl>

#include "core/base/Dispatcher.h"
#include "core/base/AppState.h"
#include "core/base/Preferences.h"
#include "core/settings/GlobSetup.h"
#include "core/settings/Setup.h"
#include "documents/Documents.h"
#include "platform/AppPaths.h"
#include "platform/Prompts.h"
#include "platform/ProgramWatch.h"
#include "platform/Services.h"
#include "platform/TextCodec.h"
#include "sitetools/SiteServices.h"

namespace {

// Settings section for SkipPathIE, SkipPathNS and PathNS; every Services::settings() read and
// write in this file uses it.
const QString Section = QStringLiteral("Default");

// The settings dialog's page with the second browser's program.
constexpr int BrowserPage = 0;

// Reads every candidate mimeapps.list file that can be read, keeping their priority order, then
// names the first default entry found. Files that cannot be read are skipped, so one of them does
// not stop the lookup. With no entry the result is empty rather than a guessed name.
QString machineDefaultBrowser()
{
    QStringList texts;
    for (const QString &file : BrowserDetection::mimeappsFiles())
        if (const std::optional<QString> text = TextCodec::readDataFile(file))
            texts << *text;
    const QString entry = BrowserDetection::defaultEntryIn(texts);
    return entry.isEmpty() ? QString() : BrowserDetection::entryName(entry);
}

// The first entry of a "Default Applications" value ("a.desktop;b.desktop;").
QString firstEntry(const QString &value)
{
    // Empty pieces and pieces made only of blanks are skipped, so ";; b.desktop;" gives
    // "b.desktop". An all-blank value gives an empty string, which callers treat as no default.
    for (const QString &e : value.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        if (!e.trimmed().isEmpty())
            return e.trimmed();
    return QString();
}

// Looks for the key equal to mimeType only inside [Default Applications]. Each group header turns
// the flag on or off, so the same key under another group is ignored. The first matching line wins
// even when its value names no entry; the result is then empty and defaultEntryIn moves on to the
// next text.
QString defaultFor(const QString &text, const QString &mimeType)
{
    bool inDefaults = false;
    for (const QString &raw : TextCodec::splitLines(text)) {
        const QString line = raw.trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            inDefaults = line == QLatin1String("[Default Applications]");
            continue;
        }
        if (!inDefaults)
            continue;
        // eq > 0 rejects lines without '=' and lines that start with it (an empty key). For
        // "text/html = a.desktop;" the trimmed key matches, and " a.desktop;" goes to firstEntry.
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq > 0 && line.left(eq).trimmed() == mimeType)
            return firstEntry(line.mid(eq + 1));
    }
    return QString();
}

// Opens an address or a local file with the desktop's default program and
// says so when nothing could open it.
void openWithDefault(const QString &address, const QString &title)
{
    // An absolute path becomes a file: URL; anything else, such as an https address, is parsed as
    // a URL as it stands. The failure callback captures address and title by value, so it holds
    // its own copies whenever it runs.
    const QUrl url = QFileInfo(address).isAbsolute() ? QUrl::fromLocalFile(address) : QUrl(address);
    Services::launcher().openUrl(url, [address, title] {
        msgBox(title, QStringLiteral("Ingen webbläsare kunde öppna ") + address + QStringLiteral("."),
               MsgIcon::Exclamation);
    });
}

// Only web addresses are opened from the data file, so it cannot make us
// start a program or open a local file.
bool isWebAddress(const QString &text)
{
    // StrictMode makes a malformed address invalid instead of repairing it. A value also needs a
    // host and an http or https scheme (compared in lower case), so "http:/x" (no host) and any
    // other scheme are refused.
    const QUrl url(text, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty() &&
           (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

} // namespace

namespace BrowserDetection {

// A replaceable function object that starts as the mimeapps-based lookup. ConnectIExplorer tests
// it before calling it, so an empty function makes that notice do nothing.
std::function<QString()> defaultBrowserName = machineDefaultBrowser;

const QStringList &knownBrowsers()
{
    // Built once on first use and kept for the program's lifetime, so the returned reference stays
    // valid. The order here is the search order that findSecondBrowser passes to the launcher.
    static const QStringList names{
        QStringLiteral("firefox"),       QStringLiteral("firefox-esr"),   QStringLiteral("chromium"),
        QStringLiteral("chromium-browser"), QStringLiteral("google-chrome"), QStringLiteral("google-chrome-stable"),
        QStringLiteral("brave-browser"), QStringLiteral("vivaldi"),       QStringLiteral("opera"),
        QStringLiteral("epiphany-browser"), QStringLiteral("epiphany"),  QStringLiteral("falkon"),
        QStringLiteral("konqueror"),     QStringLiteral("midori"),        QStringLiteral("seamonkey"),
    };
    return names;
}

QString findSecondBrowser()
{
    // The result is a program path or empty; ConnectNetscape also requires it to be an existing
    // regular file before saving it.
    return Services::launcher().findFirstProgram(knownBrowsers());
}

QString defaultEntryIn(const QStringList &mimeappsTexts)
{
    // The outer loop runs over types, so an HTML default in a lower-priority file beats an http
    // handler in a higher one. For example, texts A (http only) and B (text/html) give B's entry.
    for (const QString &type : {QStringLiteral("text/html"), QStringLiteral("x-scheme-handler/http")})
        for (const QString &text : mimeappsTexts) {
            const QString entry = defaultFor(text, type);
            if (!entry.isEmpty())
                return entry;
        }
    return QString();
}

QStringList mimeappsFiles()
{
    // XDG_CURRENT_DESKTOP may hold several names separated by ':'. For example, "ubuntu:GNOME"
    // gives "ubuntu" and "gnome", in lower case as the desktop-specific file names use them.
    QStringList desktops;
    for (const QString &d : qEnvironmentVariable("XDG_CURRENT_DESKTOP").split(QLatin1Char(':'), Qt::SkipEmptyParts))
        desktops << d.toLower();
    // For each folder the desktop-specific files come before the plain mimeapps.list. An empty
    // folder adds nothing, so no path such as "/mimeapps.list" is made from it.
    const auto add = [&desktops](QStringList &out, const QString &folder) {
        if (folder.isEmpty())
            return;
        for (const QString &d : desktops)
            out << folder + QLatin1Char('/') + d + QStringLiteral("-mimeapps.list");
        out << folder + QStringLiteral("/mimeapps.list");
    };
    QStringList files;
    // Config folders come before applications folders, and Qt lists the user's own folder first
    // within each kind, so the list runs from most to least important.
    for (const QString &dir : QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation))
        add(files, dir);
    for (const QString &dir : QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation))
        add(files, dir);
    return files;
}

QString entryName(const QString &desktopEntry)
{
    // locate searches the applications folders for the entry's file. When it finds none, or the
    // file cannot be read, the code falls through to the bare entry name.
    const QString file = QStandardPaths::locate(QStandardPaths::ApplicationsLocation, desktopEntry);
    if (!file.isEmpty()) {
        if (const std::optional<QStringList> lines = TextCodec::readDataLines(file)) {
            bool inEntry = false;
            for (const QString &raw : *lines) {
                const QString line = raw.trimmed();
                // Only a Name= line inside [Desktop Entry] counts. Localized keys such as
                // "Name[sv]=" do not start with "Name=" and are skipped, as are names in other
                // groups. An empty Name= keeps the search going.
                if (line.startsWith(QLatin1Char('['))) {
                    inEntry = line == QLatin1String("[Desktop Entry]");
                    continue;
                }
                if (inEntry && line.startsWith(QLatin1String("Name="))) {
                    const QString name = line.mid(5).trimmed();
                    if (!name.isEmpty())
                        return name;
                }
            }
        }
    }
    // Fallback: "a.desktop" loses its 8-character suffix and becomes "a"; an entry without the
    // suffix is returned as it is.
    QString name = desktopEntry;
    if (name.endsWith(QLatin1String(".desktop")))
        name.chop(8);
    return name;
}

} // namespace BrowserDetection

// Fixed addresses; each one is opened by the matching Open function below through openWithDefault.
QString WebResursOnlineAddress()
{
    return QStringLiteral("https://www.orbelune.se/webbresurs/");
}

QString NewsPageAddress()
{
    return QStringLiteral("https://www.orbelune.se/nyheter/");
}

QString WorkshopPageAddress()
{
    return QStringLiteral("https://www.orbelune.se/html-verkstaden/");
}

void ConnectIExplorer()
{
    // The desktop opens the previews; the program itself is offered through
    // its shipped desktop file, so nothing is registered here.
    const QString name = BrowserDetection::defaultBrowserName ? BrowserDetection::defaultBrowserName() : QString();
    // With no known default the function returns before touching SkipPathIE, so a later run, after
    // a default has been chosen, can still show the notice.
    if (name.isEmpty())
        return;
    SettingsStore &store = Services::settings();
    // Any non-empty SkipPathIE means the notice was shown before. The key is set before the box
    // appears, which keeps the notice to one showing.
    if (!store.get(Section, QStringLiteral("SkipPathIE")).isEmpty())
        return;
    store.set(Section, QStringLiteral("SkipPathIE"), QStringLiteral("Yes"));
    msgBox(QStringLiteral("Automatisk koppling till standard-webläsaren"),
           QStringLiteral("Webläsaren ") + name +
               QStringLiteral(" är vald som standard-webläsare i denna dator, du kommer att kunna granska dokument i "
                              "den från detta program, så länge den är vald som standard-webläsare."),
           MsgIcon::Information, MsgButtons::OK, 0, true);
}

void ConnectNetscape()
{
    SettingsStore &store = Services::settings();
    // SkipPathNS is set before anything else, so detection runs once even when it finds nothing or
    // the found path is rejected. PreviewInNetscape clears the key to ask for a new search.
    if (!store.get(Section, QStringLiteral("SkipPathNS")).isEmpty())
        return;
    store.set(Section, QStringLiteral("SkipPathNS"), QStringLiteral("Yes"));
    // A browser already chosen is never replaced by detection.
    if (!store.get(Section, QStringLiteral("PathNS")).isEmpty())
        return;
    const QString path = BrowserDetection::findSecondBrowser();
    if (path.isEmpty()) {
        msgBox(QStringLiteral("Webläsare saknas i denna dator"),
               QStringLiteral("Ingen webläsare upptäckt i denna dator, du kommer ej kunna granska dina färdiga "
                              "hemsidor från detta program med en egen vald webläsare!"),
               MsgIcon::Exclamation, MsgButtons::OK, 0, true);
        return;
    }
    // A launcher result that is not a regular file, such as a folder, is dropped without a
    // message, and PathNS stays empty.
    if (!QFileInfo(path).isFile())
        return;
    msgBox(QStringLiteral("Automatisk koppling till webläsare"),
           QStringLiteral("Webläsaren ") + path +
               QStringLiteral(" upptäckt i denna dator, du kommer att kunna granska dokument i den från detta program."),
           MsgIcon::Information, MsgButtons::OK, 0, true);
    // Stored after the notice; an open settings window is then refreshed so its field does not
    // keep the old value.
    store.set(Section, QStringLiteral("PathNS"), path);
    // An open settings window shows it; a later one reads it when it loads.
    if (GlobSetup *setup = GlobSetup::existing())
        setup->showBrowserPaths();
}

void PreviewInDefaultBrowser()
{
    AppState &st = state();
    st.ChosenPath.clear();
    // WritePreviewFile's result is kept in the shared ChosenPath. When the path is empty, nothing
    // is opened.
    st.ChosenPath = WritePreviewFile();
    if (st.ChosenPath.isEmpty())
        return;
    // The callback gets its own copy, so its message names this file whatever ChosenPath holds
    // later.
    const QString file = st.ChosenPath;
    Services::launcher().openUrl(QUrl::fromLocalFile(file), [file] {
        msgBox(QStringLiteral("Granska dokument i webläsare"),
               QStringLiteral("Ingen standard-webläsare kunde visa ") + file +
                   QStringLiteral(", välj en standard-webläsare för webbsidor i skrivbordets inställningar..."),
               MsgIcon::Exclamation);
    });
}

bool PreviewInNetscape(const QString &file, bool inNewWindow)
{
    Q_UNUSED(inNewWindow)
    AppState &st = state();
    // The path as the user last saw it: an open settings window's field, else
    // the store; the window is not made just to be read.
    const GlobSetup *setup = GlobSetup::existing();
    // This test uses the value the user sees, but the launch below reads the store. A field that
    // is filled in but not yet saved therefore passes here and ends in the empty-program branch.
    if ((setup ? setup->PathNS->text() : Prefs::PathNS.get()).isEmpty()) {
        st.DialogAnswer = msgBox(
            QStringLiteral("Programfil saknas"),
            QStringLiteral("Ingen webläsare för granskning är angiven! Om du har installerat en webläsare efter det "
                           "att du installerade detta program, kan du låta programmet söka efter den och konfigurera "
                           "den automatiskt. Vill du det?"),
            MsgIcon::Question, MsgButtons::YesNo, 0, true);
        // Yes clears SkipPathNS, so ConnectNetscape searches again instead of returning at once.
        // The preview is not retried, so false is returned either way.
        if (st.DialogAnswer == Answer::Yes) {
            Services::settings().set(Section, QStringLiteral("SkipPathNS"), QString());
            ConnectNetscape();
        }
        return false;
    }
    // An empty file name fails quietly. The check comes after the browser test, so the user still
    // hears about a missing browser.
    if (file.isEmpty())
        return false;
    const QString program = Services::settings().get(Section, QStringLiteral("PathNS"));
    if (program.isEmpty()) {
        msgBox(QStringLiteral("Webläsare saknas i Inställningar"),
               QStringLiteral("Programfil för webläsaren ej angivet under \"") + GlobSetup::wayToPage(BrowserPage)
                   + QStringLiteral("\", åtgärda detta och försök igen..."),
               MsgIcon::Exclamation, MsgButtons::OK);
        // instance() creates the settings window when none exists, unlike existing(). The window
        // opens on the browser page, and processEvents lets it appear before the function returns.
        GlobSetup *dlg = GlobSetup::instance();
        dlg->showBox(BrowserPage);
        dlg->showInFront();
        QCoreApplication::processEvents();
        return false;
    }
    // The file goes as one argument of its own, whatever its name holds. A
    // browser that ends with a failure (Chromium run by root ends at once)
    // shows nothing: that is told as the default browser's failure is.
    const bool started = startWatched(program, {file}, [program, file](bool ok) {
        if (ok)
            return;
        msgBox(QStringLiteral("Granska dokument i webläsare"),
               QStringLiteral("Webläsaren ") + program + QStringLiteral(" kunde inte visa ") + file +
                   QStringLiteral(", den avslutades med ett fel. Kontrollera webläsaren och sökvägen under \"")
                   + GlobSetup::wayToPage(BrowserPage) + QStringLiteral("\"..."),
               MsgIcon::Exclamation);
    });
    // started only says that the process began. A later failure arrives through the callback, so
    // true here does not prove that the page was shown.
    if (started)
        return true;
    msgBox(QStringLiteral("Webläsaren kan ej startas"),
           QStringLiteral("Webläsaren ") + program +
               QStringLiteral(" kunde inte startas, kontrollera sökvägen under \"") + GlobSetup::wayToPage(BrowserPage)
               + QStringLiteral("\"..."),
           MsgIcon::Exclamation, MsgButtons::OK);
    return false;
}

void DoPreviewNetscape()
{
    // The boolean result is dropped. Every failure path already shows its own message, except an
    // empty file name, which is quiet.
    PreviewInNetscape(WritePreviewFile(), false);
}

void OpenWebResurs()
{
    const QString index = AppPaths::path(QStringLiteral("sys/tarvik webresurs/index.html"));
    // A missing index.html gives a reinstall message instead of handing the launcher a path it
    // cannot open.
    if (!QFileInfo(index).isFile()) {
        msgBox(QStringLiteral("Tarvik Webresurs kan ej startas"),
               QStringLiteral("Filen ") + index + QStringLiteral(" saknas! Installera om programmet..."),
               MsgIcon::Exclamation, MsgButtons::OK, 0, true);
        return;
    }
    openWithDefault(index, QStringLiteral("Tarvik Webresurs kan ej startas"));
}

void OpenWebResursOnline()
{
    openWithDefault(WebResursOnlineAddress(), QStringLiteral("Sidan kan inte visas"));
}

void OpenNewsPage()
{
    openWithDefault(NewsPageAddress(), QStringLiteral("Sidan kan inte visas"));
}

void OpenWorkshopPage()
{
    openWithDefault(WorkshopPageAddress(), QStringLiteral("Sidan kan inte visas"));
}

std::optional<QString> homePageIn(const QStringList &lines)
{
    // Every address line replaces the one before; a label before the address
    // ("Hemsida: http://...") or text after it is not part of it.
    std::optional<QString> address;
    for (const QString &line : lines) {
        qsizetype at = line.indexOf(QStringLiteral("http://"), 0, Qt::CaseInsensitive);
        if (const qsizetype s = line.indexOf(QStringLiteral("https://"), 0, Qt::CaseInsensitive);
            s >= 0 && (at < 0 || s < at))
            at = s;
        if (at < 0)
            continue;
        qsizetype end = at;
        while (end < line.size() && !line.at(end).isSpace())
            ++end;
        const QString candidate = line.mid(at, end - at);
        if (isWebAddress(candidate))
            address = candidate;
    }
    return address;
}

void OpenHomePage()
{
    // Built-in address, used when the data file is absent, cannot be read, is empty or holds no
    // valid address.
    QString address = QStringLiteral("https://www.orbelune.se/");
    const QString dat = AppPaths::path(QStringLiteral("sys/homepage.dat"));
    if (QFileInfo::exists(dat)) {
        const TextCodec::CheckedData read = TextCodec::readCheckedDataLines(dat);
        // An empty file counts as no file and is silent. Any other read problem is reported, and
        // the built-in address is still opened.
        if (read.ok()) {
            if (const std::optional<QString> found = homePageIn(read.lines))
                address = *found;
        } else if (read.problem != TextCodec::CheckedData::Problem::Empty) {
            msgBox(QStringLiteral("Hemsidans adress kan inte läsas"),
                   QStringLiteral("Filen ") + dat + QLatin1Char(' ') + read.why +
                       QStringLiteral(" Programmets egen adress ") + address + QStringLiteral(" används."),
                   MsgIcon::Exclamation);
        }
    }
    openWithDefault(address, QStringLiteral("Hemsidan kan inte visas"));
}

void registerBrowserCommands()
{
    // Runs the second-browser search first and then the default-browser notice. Each one guards
    // itself with its own Skip key, so running the hook again after both keys are set shows
    // nothing.
    setupHooks().detectBrowsers = [] {
        ConnectNetscape();
        ConnectIExplorer();
    };
    // The strings are the dispatcher's tool names. None of these handlers uses its CommandTool
    // argument.
    Dispatcher::registerCommand(QStringLiteral("IE"), [](CommandTool *) { PreviewInDefaultBrowser(); });
    Dispatcher::registerCommand(QStringLiteral("Netscape"), [](CommandTool *) { DoPreviewNetscape(); });
    Dispatcher::registerCommand(QStringLiteral("Tarvik Webresurs OffLine"), [](CommandTool *) { OpenWebResurs(); });
    Dispatcher::registerCommand(QStringLiteral("Tarvik Webresurs OnLine"), [](CommandTool *) { OpenWebResursOnline(); });
    Dispatcher::registerCommand(QStringLiteral("ConnectHome"), [](CommandTool *) { OpenHomePage(); });
    Dispatcher::registerCommand(QStringLiteral("ConnectToNews"), [](CommandTool *) { OpenNewsPage(); });
    Dispatcher::registerCommand(QStringLiteral("ConnectToHtmlShop"), [](CommandTool *) { OpenWorkshopPage(); });
}
