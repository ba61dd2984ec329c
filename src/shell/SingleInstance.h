#pragma once
#include <QString>
#include <memory>

class QLocalServer;

// Tells whether the program already runs for this user. The holder keeps an
// exclusive lock on a file in the user's settings folder; the system drops
// that lock the moment the holder ends, however it ends, so a crash never
// keeps the program from starting and no start ever has to remove a lock
// another start may be holding. A local socket named after the lock file
// answers while the holder runs; it decides alone only where no lock file
// can be made at all.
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
    enum class Lock { Taken, Busy, Impossible };
    Lock lockAt(const QString &path);
    bool otherInstanceAnswers() const;
    void listen();
    int m_lockFd = -1;
    std::unique_ptr<QLocalServer> m_server;
    bool m_held = false;
};
