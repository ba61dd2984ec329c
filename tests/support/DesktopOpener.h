#pragma once
#include <QByteArray>
#include <QMetaType>
#include <QStringList>
#include <QTemporaryDir>

#include "platform/Launcher.h"

// The desktop's opener played by a script of the test's own: while this
// lives, the search path is its folder alone, with "xdg-open" in it unless
// the desktop is to have none. The script notes the arguments it was given
// and ends as it was told.
class FakeDesktopOpener {
public:
    enum class Ending {
        Opens,            // exit code 0
        FindsNoProgram,   // exit code 3, as xdg-open's "no method available for opening"
        IsKilled,         // ended by a signal, no exit code
        NotInstalled,     // no opener on the search path
    };
    explicit FakeDesktopOpener(Ending ending);
    ~FakeDesktopOpener();
    FakeDesktopOpener(const FakeDesktopOpener &) = delete;
    FakeDesktopOpener &operator=(const FakeDesktopOpener &) = delete;

    // The arguments of the opener's last run, each whole; empty before it ran.
    QStringList arguments() const;

private:
    QTemporaryDir m_dir;
    QByteArray m_oldPath;
};
Q_DECLARE_METATYPE(FakeDesktopOpener::Ending)

// The real launcher, counting the openers that have ended, so a test can
// wait for them also when nobody is told anything.
class WatchedLauncher : public QtLauncher {
public:
    int ended = 0;
    void openWithDesktop(const QUrl &url, std::function<void(bool opened)> whenEnded) override;
    // Lets the event loop run until count openers in all have ended.
    void waitForEnds(int count);
};
