#include "SiteServices.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDate>
#include <QFileInfo>
#include <QLineEdit>
#include <QUrl>

#include "core/base/AppState.h"
#include "core/settings/GlobSetup.h"
#include "core/base/Helpers.h"
#include "core/info/StatusWindows.h"
#include "platform/AppPaths.h"
#include "platform/Services.h"
#include "platform/TextCodec.h"

namespace {

// The maker's home page; "sys/homepage.dat" can name another.
const QString HomePageAddress = QStringLiteral("https://www.orbelune.se/");

} // namespace

void OpenHomePage()
{
    QString address = HomePageAddress;
    // Every address line of the file replaces the one before; only web
    // addresses count, so the file cannot make us open a program or a local file.
    const QString dat = AppPaths::path(QStringLiteral("sys/homepage.dat"));
    if (QFileInfo(dat).isFile()) {
        if (const std::optional<QStringList> lines = TextCodec::readDataLines(dat)) {
            for (const QString &line : *lines) {
                if (!line.contains(QStringLiteral("http://"), Qt::CaseInsensitive) &&
                    !line.contains(QStringLiteral("https://"), Qt::CaseInsensitive))
                    continue;
                const QString candidate = line.trimmed();
                const QUrl url(candidate, QUrl::StrictMode);
                const QString scheme = url.scheme().toLower();
                if (url.isValid() && !url.host().isEmpty() &&
                    (scheme == QLatin1String("http") || scheme == QLatin1String("https")))
                    address = candidate;
            }
        }
    }
    if (!Services::launcher().openUrl(QUrl(address)))
        msgBox(QStringLiteral("Hemsidan kan inte visas"),
               QStringLiteral("Ingen webbläsare kunde öppna ") + address + QStringLiteral("."), MsgIcon::Exclamation);
}

void ConnectNetscape()
{
    SettingsStore &store = Services::settings();
    const QString section = QStringLiteral("Default");
    if (!store.get(section, QStringLiteral("SkipPathNS")).isEmpty()) {
        GlobSetup::instance()->PathNS->setText(store.get(section, QStringLiteral("PathNS")));
        return;
    }
    store.set(section, QStringLiteral("SkipPathNS"), QStringLiteral("Yes"));
    if (!store.get(section, QStringLiteral("PathNS")).isEmpty())
        return;
    QString path;
    if (!GetRegString(quint32(RegRoot::LocalMachine),
                      QStringLiteral("software\\microsoft\\windows\\currentversion\\app paths\\netscape.exe"),
                      QString(), path) ||
        path.isEmpty())
        GetRegString(quint32(RegRoot::ClassesRoot), QStringLiteral("NetscapeMarkup\\protocol\\StdFileEditing\\server"),
                     QString(), path);
    if (path.isEmpty()) {
        msgBox(QStringLiteral("Netscape saknas i denna dator"),
               QStringLiteral("Ingen installation av Netscape upptäckt i denna dator, du kommer ej kunna granska "
                              "dina färdiga hemsidor från detta program med Netscape!"),
               MsgIcon::Exclamation, MsgButtons::OK, 0, true);
        return;
    }
    if (!QFileInfo::exists(path))
        return;
    msgBox(QStringLiteral("Automatisk koppling till Netscape"),
           QStringLiteral("Installation av Netscape upptäckt i denna dator, du kommer att kunna granska dokument i "
                          "Netscape från detta program."),
           MsgIcon::Information, MsgButtons::OK, 0, true);
    store.set(section, QStringLiteral("PathNS"), path);
    GlobSetup::instance()->PathNS->setText(path);
}

void ConnectIExplorer()
{
    QString fileClass, openCommand;
    if (!GetRegString(quint32(RegRoot::ClassesRoot), QStringLiteral(".htm"), QString(), fileClass) || fileClass.isEmpty())
        return;
    if (!GetRegString(quint32(RegRoot::ClassesRoot), fileClass + QStringLiteral("\\shell\\open\\command"), QString(),
                      openCommand))
        return;
    const QString program = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
    SetRegString(QStringLiteral("shell\\Redigera med Orbelune\\command"), fileClass,
                 AppPaths::appPath() + QLatin1Char('/') + program + QStringLiteral(" %1"));
    SettingsStore &store = Services::settings();
    const QString section = QStringLiteral("Default");
    if (!store.get(section, QStringLiteral("SkipPathIE")).isEmpty())
        return;
    const QString lower = openCommand.toLower();
    if (lower.contains(QStringLiteral("iexplore.exe"))) {
        store.set(section, QStringLiteral("SkipPathIE"), QStringLiteral("Yes"));
        msgBox(QStringLiteral("Automatisk koppling till Internet Explorer"),
               QStringLiteral("Installation av Internet Explorer upptäckt i denna dator, du kommer att kunna granska "
                              "dokument i Internet Explorer från detta program, så länge du har Internet Explorer "
                              "vald som standard-webläsare i Windows."),
               MsgIcon::Information, MsgButtons::OK, 0, true);
    } else if (lower.contains(QStringLiteral("netscape.exe"))) {
        store.set(section, QStringLiteral("SkipPathIE"), QStringLiteral("Yes"));
        msgBox(QStringLiteral("Internet Explorer"),
               QStringLiteral("Webläsaren Internet Explorer är ej vald som standard-webläsare! Du kommer inte att "
                              "kunna granska dina dokument från detta program med Internet Explorer."),
               MsgIcon::Exclamation, MsgButtons::OK, 0, true);
    }
}

void CheckBrokenLinks(const QString &, const QString &) {}
void GranskaHtmlCodes() {}
