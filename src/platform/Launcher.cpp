#include "Launcher.h"

#include <QDesktopServices>
#include <QProcess>
#include <QStandardPaths>

QString Launcher::findFirstProgram(const QStringList &names)
{
    for (const QString &name : names) {
        const QString found = findProgram(name);
        if (!found.isEmpty())
            return found;
    }
    return QString();
}

std::optional<int> QtLauncher::runAndWait(const QString &program, const QStringList &arguments)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedChannels);
    p.start(program, arguments);
    if (!p.waitForStarted(-1))
        return std::nullopt;
    p.waitForFinished(-1);
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

bool QtLauncher::startDetached(const QString &program, const QStringList &arguments, const QString &workingDir)
{
    return QProcess::startDetached(program, arguments, workingDir);
}

bool QtLauncher::openUrl(const QUrl &url)
{
    return QDesktopServices::openUrl(url);
}

QString QtLauncher::findProgram(const QString &name)
{
    return QStandardPaths::findExecutable(name);
}
