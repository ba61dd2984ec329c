/*
 * Starts a program and, where the services' launcher can watch it, reports its end through a
 * callback; otherwise the program is only started detached.
 */
#include "ProgramWatch.h"

#include <QProcess>

#include "Services.h"

bool startWatched(const QString &program, const QStringList &arguments, std::function<void(bool ok)> ended)
{
    Launcher &launcher = Services::launcher();
    // The watching is found by a cast, so a launcher without ProgramWatch falls back to a detached
    // start.
    if (auto *watch = dynamic_cast<ProgramWatch *>(&launcher))
        return watch->startWatched(program, arguments, std::move(ended));
    return launcher.startDetached(program, arguments);
}

bool QtWatchingLauncher::startWatched(const QString &program, const QStringList &arguments,
                                      std::function<void(bool ok)> ended)
{
    // Without a parent, as the desktop's opener: neither a window that closes
    // nor the end of this program may end the program started.
    auto *process = new QProcess;
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    process->setStandardInputFile(QProcess::nullDevice());
    process->start(program, arguments);
    // A failed start is answered at once with false; nothing else holds the process, so it is
    // deleted here.
    if (!process->waitForStarted(-1)) {
        delete process;
        return false;
    }
    // Connected only after a successful start; deleteLater frees the parentless process once it
    // ends.
    QObject::connect(process, &QProcess::finished, process,
                     [process, ended](int code, QProcess::ExitStatus status) {
                         process->deleteLater();
                         if (ended)
                             ended(status == QProcess::NormalExit && code == 0);
                     });
    return true;
}
