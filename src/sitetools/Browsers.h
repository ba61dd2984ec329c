#pragma once
#include <optional>

#include <QString>
#include <QStringList>
#include <functional>

// Web browsers: previews of the active document, the local web-resource
// collection and the maker's pages. The first browser is whatever the
// desktop opens web pages with; the second ("PathNS" in the settings) is a
// browser program of the user's choice, started with the file.
// ConnectNetscape and ConnectIExplorer (SiteServices.h) look for both when
// the preferences are loaded.

namespace BrowserDetection {

// The desktop's default program for web pages as the user knows it (its
// menu name), or empty when the desktop names none.
extern std::function<QString()> defaultBrowserName;

// The browser programs looked for as the second browser, in that order.
const QStringList &knownBrowsers();
// The first of them that is installed, or empty.
QString findSecondBrowser();

// The desktop entry (such as "firefox-esr.desktop") that mimeapps.list
// texts, given most important first, name as the default for HTML pages
// (or, when none does, for http addresses); empty when none.
QString defaultEntryIn(const QStringList &mimeappsTexts);
// The mimeapps.list files of the desktop, most important first.
QStringList mimeappsFiles();
// The name an entry's desktop file gives (its "Name=" line), else the entry
// without ".desktop".
QString entryName(const QString &desktopEntry);

} // namespace BrowserDetection

// The built-in addresses.
QString WebResursOnlineAddress();
QString NewsPageAddress();
QString WorkshopPageAddress();

// The preview file of the active document in the desktop's default browser.
void PreviewInDefaultBrowser();
// A file in the second browser. inNewWindow is kept for the callers; the
// browser decides about windows itself. True when the browser was started.
bool PreviewInNetscape(const QString &file, bool inNewWindow);
// The tool "Netscape": the preview file in the second browser.
void DoPreviewNetscape();

// The home-page address of the lines of "sys/homepage.dat": the address
// (from "http://" or "https://" up to the next blank) of the last line that
// holds a valid one; nothing when no line does.
std::optional<QString> homePageIn(const QStringList &lines);

// "sys/tarvik webresurs/index.html" with the default program.
void OpenWebResurs();
void OpenWebResursOnline();
void OpenNewsPage();
void OpenWorkshopPage();

// The tools "IE", "Netscape", "Tarvik Webresurs OffLine", "Tarvik Webresurs
// OnLine", "ConnectHome", "ConnectToNews" and "ConnectToHtmlShop".
void registerBrowserCommands();
