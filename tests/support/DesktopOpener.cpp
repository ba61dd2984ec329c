/*
 * Stands in for the desktop's opener in tests. The constructor points PATH at a fresh temporary
 * folder and, unless the opener is to be missing, writes an executable shell script named xdg-open
 * there. That script writes each argument on its own line to a file, then exits 0, exits 3 or
 * kills itself. arguments() reads that file back, and the destructor restores the old PATH.
 * WatchedLauncher passes each open on to the real launcher and counts the ends, which waitForEnds
 * waits on through the event loop.
 */
#include "DesktopOpener.h"

#include <QCoreApplication>
#include <QFile>
#include <QTest>

namespace {
const QString ArgumentsFile = QStringLiteral("arguments");
}

// The old PATH is taken in the initializer list, before it is replaced, so the destructor can put
// it back.
FakeDesktopOpener::FakeDesktopOpener(Ending ending) : m_oldPath(qgetenv("PATH"))
{
    QVERIFY(m_dir.isValid());
    // The temporary folder becomes the whole search path, so with NotInstalled no xdg-open is
    // found at all.
    qputenv("PATH", QFile::encodeName(m_dir.path()));
    if (ending == Ending::NotInstalled)
        return;
    // Shell built-ins only: the search path holds nothing else.
    QByteArray script = "#!/bin/sh\n"
                        "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > '"
                        + QFile::encodeName(m_dir.filePath(ArgumentsFile)) + "'\n";
    switch (ending) {
    case Ending::Opens:
        script += "exit 0\n";
        break;
    case Ending::FindsNoProgram:
        script += "exit 3\n";
        break;
    case Ending::IsKilled:
        // $$ is the script's own process, so it ends by a signal and has no exit code.
        script += "kill -KILL $$\n";
        break;
    case Ending::NotInstalled:
        break;
    }
    QFile f(m_dir.filePath(QStringLiteral("xdg-open")));
    QVERIFY(f.open(QIODevice::WriteOnly));
    QVERIFY(f.write(script) == script.size());
    f.close();
    QVERIFY(f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
}

FakeDesktopOpener::~FakeDesktopOpener()
{
    qputenv("PATH", m_oldPath);
}

QStringList FakeDesktopOpener::arguments() const
{
    QFile f(m_dir.filePath(ArgumentsFile));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QStringList out = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
    // The script ends every argument with a newline, so split leaves one empty element at the end:
    // "a\nb\n" gives ["a","b",""], and removeLast leaves ["a","b"].
    out.removeLast();
    return out;
}

void WatchedLauncher::openWithDesktop(const QUrl &url, std::function<void(bool opened)> whenEnded)
{
    // The count goes up only after the caller's callback has run, so waitForEnds returns once that
    // callback is done.
    QtLauncher::openWithDesktop(url, [this, whenEnded](bool opened) {
        if (whenEnded)
            whenEnded(opened);
        ++ended;
    });
}

void WatchedLauncher::waitForEnds(int count)
{
    // Waits on events, not on the clock: an opener's end is one.
    while (ended < count)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}
