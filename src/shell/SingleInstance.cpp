#include "shell/SingleInstance.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A start that finds no lock asks the socket this often before it believes
// nobody runs: the other start may be between taking its lock and listening.
constexpr int kHandshakeTries = 10;
constexpr int kHandshakePauseMs = 150;

} // namespace

SingleInstance::SingleInstance() = default;

SingleInstance::~SingleInstance()
{
    release();
}

QString SingleInstance::lockFilePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/Orbelune/orbelune.lock");
}

QString SingleInstance::serverName()
{
    // One name per user and settings folder; the socket lives in the temporary folder.
    const QByteArray hash = QCryptographicHash::hash(QFile::encodeName(lockFilePath()), QCryptographicHash::Sha1);
    return QStringLiteral("orbelune-") + QString::fromLatin1(hash.toHex().left(20));
}

SingleInstance &SingleInstance::program()
{
    static SingleInstance s;
    return s;
}

bool SingleInstance::isHeld() const
{
    return m_held;
}

bool SingleInstance::otherInstanceAnswers() const
{
    QLocalSocket socket;
    socket.connectToServer(serverName());
    const bool answered = socket.waitForConnected(1000);
    socket.abort();
    return answered;
}

SingleInstance::Lock SingleInstance::lockAt(const QString &path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    // Non-blocking: a FIFO put in the lock file's place must not hang the start.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NONBLOCK | O_NOCTTY,
                          0600);
    if (fd < 0)
        return Lock::Impossible;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return Lock::Impossible;
    }
    int rc;
    do
        rc = ::flock(fd, LOCK_EX | LOCK_NB);
    while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        const bool busy = errno == EWOULDBLOCK;
        ::close(fd);
        return busy ? Lock::Busy : Lock::Impossible;
    }
    // Who holds it, for a person looking; nothing reads it back.
    const QByteArray who = QByteArray::number(QCoreApplication::applicationPid()) + '\n';
    if (::ftruncate(fd, 0) == 0 && ::pwrite(fd, who.constData(), size_t(who.size()), 0) < 0) {
        // The lock holds without the note.
    }
    m_lockFd = fd;
    return Lock::Taken;
}

void SingleInstance::listen()
{
    m_server = std::make_unique<QLocalServer>();
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(serverName())) {
        // Only the lock's holder, or a start that nobody answered for a
        // while, gets here: the socket file was left by a crash.
        QLocalServer::removeServer(serverName());
        m_server->listen(serverName());
    }
}

bool SingleInstance::tryAcquire()
{
    if (m_held)
        return true;
    // The settings folder first; where it takes no lock file (read-only,
    // full), the user's runtime folder holds it instead.
    Lock lock = lockAt(lockFilePath());
    if (lock == Lock::Impossible) {
        const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
        if (!runtime.isEmpty())
            lock = lockAt(runtime + QLatin1Char('/') + serverName() + QStringLiteral(".lock"));
    }
    if (lock == Lock::Busy)
        return false;   // the holder runs: the system would have dropped its lock otherwise
    if (lock == Lock::Impossible) {
        // No lock anywhere: the socket decides alone, asked for a while so a
        // start that is about to listen is heard.
        for (int i = 0; i < kHandshakeTries; ++i) {
            if (otherInstanceAnswers())
                return false;
            QThread::msleep(kHandshakePauseMs);
        }
    }
    listen();
    m_held = true;
    return true;
}

void SingleInstance::release()
{
    if (m_server) {
        m_server->close();
        m_server.reset();
    }
    // The file stays: removing it would let a start that already opened it
    // and a later one lock two different files.
    if (m_lockFd >= 0) {
        ::flock(m_lockFd, LOCK_UN);
        ::close(m_lockFd);
        m_lockFd = -1;
    }
    m_held = false;
}
