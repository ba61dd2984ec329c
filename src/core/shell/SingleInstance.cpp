#include "core/shell/SingleInstance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>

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

bool SingleInstance::tryAcquire()
{
    if (m_held)
        return true;
    const QString path = lockFilePath();
    QDir().mkpath(QFileInfo(path).absolutePath());
    auto lock = std::make_unique<QLockFile>(path);
    lock->setStaleLockTime(0);
    bool locked = lock->tryLock(0);
    if (!locked && lock->error() == QLockFile::LockFailedError) {
        if (otherInstanceAnswers())
            return false;
        // Nobody answers: the holder is gone, whatever the lock file claims.
        lock->removeStaleLockFile();
        QFile::remove(path);
        locked = lock->tryLock(0);
    }
    if (!locked) {
        // The folder cannot hold a lock file (read-only, full): the socket decides alone.
        if (otherInstanceAnswers())
            return false;
        lock.reset();
    }
    m_lock = std::move(lock);
    m_server = std::make_unique<QLocalServer>();
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(serverName())) {
        // A socket file left by a crash: nobody answered on it above.
        QLocalServer::removeServer(serverName());
        m_server->listen(serverName());
    }
    m_held = true;
    return true;
}

void SingleInstance::release()
{
    if (m_server) {
        m_server->close();
        m_server.reset();
    }
    if (m_lock) {
        m_lock->unlock();
        m_lock.reset();
    }
    m_held = false;
}
