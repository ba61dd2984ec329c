#pragma once
#include <QString>
#include <memory>

class QLocalServer;
class QLockFile;

// Tells whether the program already runs for this user. A lock file in the
// user's settings folder says who holds it; a local socket named after that
// file answers while the holder runs, so a lock left behind by a crash (or
// a lock whose process number was reused) never keeps the program from starting.
class SingleInstance {
public:
    SingleInstance();
    ~SingleInstance();
    SingleInstance(const SingleInstance &) = delete;
    SingleInstance &operator=(const SingleInstance &) = delete;

    // True when this object now holds the program's lock; false when another
    // running instance holds it.
    bool tryAcquire();
    bool isHeld() const;
    void release();

    static QString lockFilePath();
    static QString serverName();

    // The lock held by the running program (Main takes it, the end drops it).
    static SingleInstance &program();

private:
    bool otherInstanceAnswers() const;
    std::unique_ptr<QLockFile> m_lock;
    std::unique_ptr<QLocalServer> m_server;
    bool m_held = false;
};
