#include "Launcher.h"

#include <QCoreApplication>
#include <QProcess>
#include <QStandardPaths>

namespace {

// An answer given after the caller has gone on, as every end of an opener is.
void answerLater(std::function<void(bool)> ended, bool opened)
{
    if (!ended)
        return;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [ended = std::move(ended), opened] { ended(opened); }, Qt::QueuedConnection);
}

} // namespace

void Launcher::openUrl(const QUrl &url, std::function<void()> failed)
{
    openWithDesktop(url, [failed = std::move(failed)](bool opened) {
        if (!opened && failed)
            failed();
    });
}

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

// xdg-open as a process of our own: its exit code tells whether a program
// took the address ("no method available" ends it with a failure code),
// where QDesktopServices only says that it started.
void QtLauncher::openWithDesktop(const QUrl &url, std::function<void(bool opened)> ended)
{
    const QString opener = findProgram(QStringLiteral("xdg-open"));
    if (opener.isEmpty()) {
        answerLater(std::move(ended), false);
        return;
    }
    // Without a parent: the opener may run as long as the program it started
    // (xdg-open waits for it on a desktop of no known kind), and neither a
    // window that closes nor the end of this program may end it.
    auto *process = new QProcess;
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    process->setStandardInputFile(QProcess::nullDevice());
    QObject::connect(process, &QProcess::finished, process,
                     [process, ended](int code, QProcess::ExitStatus status) {
                         process->deleteLater();
                         if (ended)
                             ended(status == QProcess::NormalExit && code == 0);
                     });
    QObject::connect(process, &QProcess::errorOccurred, process, [process, ended](QProcess::ProcessError error) {
        // A crash is told by finished; only a start that failed ends here.
        if (error != QProcess::FailedToStart)
            return;
        process->deleteLater();
        answerLater(ended, false);
    });
    // The address as one argument, encoded, so it never reads as an option.
    process->start(opener, {QString::fromLatin1(url.toEncoded())});
}

QString QtLauncher::findProgram(const QString &name)
{
    return QStandardPaths::findExecutable(name);
}
