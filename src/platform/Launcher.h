#pragma once
#include <QString>
#include <QStringList>
#include <QUrl>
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
    // Opens an address or a file with the desktop's default program.
    virtual bool openUrl(const QUrl &url) = 0;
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
    bool openUrl(const QUrl &url) override;
    QString findProgram(const QString &name) override;
};
