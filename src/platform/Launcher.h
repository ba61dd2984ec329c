#pragma once
#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>
#include <optional>

// Starts other programs. Always a program and an argument list, never a
// shell command line, so no text of a document or setting can turn into a
// command.
class Launcher {
public:
    virtual ~Launcher() = default;
    // Runs the program and waits for its end; no value when it could not be started.
    virtual std::optional<int> runAndWait(const QString &program, const QStringList &arguments) = 0;
    virtual bool startDetached(const QString &program, const QStringList &arguments,
                               const QString &workingDir = QString()) = 0;
    // Hands an address or a file to the desktop's opener and returns at once:
    // the window goes on while the desktop finds a program for it. ended runs
    // once, later, from the event loop: true when the opener did its work,
    // false when it could not be started or ended with a failure code, that
    // is when nothing was opened.
    virtual void openWithDesktop(const QUrl &url, std::function<void(bool opened)> ended) = 0;
    // The same, for a caller that has something to do only when nothing was
    // opened: failed runs then, from the event loop.
    void openUrl(const QUrl &url, std::function<void()> failed);
    // The full path of an installed program found by its name on the search
    // path; empty when it is not installed.
    virtual QString findProgram(const QString &name) = 0;
    // The first of the names that is installed, as its full path; empty when
    // none is.
    QString findFirstProgram(const QStringList &names);
};

class QtLauncher : public Launcher {
public:
    std::optional<int> runAndWait(const QString &program, const QStringList &arguments) override;
    bool startDetached(const QString &program, const QStringList &arguments, const QString &workingDir) override;
    void openWithDesktop(const QUrl &url, std::function<void(bool opened)> ended) override;
    QString findProgram(const QString &name) override;
};
