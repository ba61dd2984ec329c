#pragma once
#include <QString>
#include <QStringList>
#include <functional>

#include "Launcher.h"

// What a launcher offers beyond starting a program and forgetting it: a
// start that is watched, as the desktop's opener is, so that a program that
// ends at once with a failure (a browser that refuses to run) can be told.
class ProgramWatch {
public:
    virtual ~ProgramWatch() = default;
    // Starts the program without waiting: false when it could not be
    // started; otherwise ended runs once, later, from the event loop, with
    // false when the program ended with a failure code (or crashed) and true
    // when it ended well. The program outlives this one.
    virtual bool startWatched(const QString &program, const QStringList &arguments,
                              std::function<void(bool ok)> ended) = 0;
};

// Starts the program through the services' launcher: watched when the
// launcher can watch it, else only started (ended then never runs).
bool startWatched(const QString &program, const QStringList &arguments, std::function<void(bool ok)> ended);

// The launcher the program runs with: Qt's, with its starts watched.
class QtWatchingLauncher : public QtLauncher, public ProgramWatch {
public:
    bool startWatched(const QString &program, const QStringList &arguments,
                      std::function<void(bool ok)> ended) override;
};
