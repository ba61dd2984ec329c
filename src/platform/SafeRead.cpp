#include "SafeRead.h"

#include <QFile>
#include <QHash>

#include <algorithm>
#include <limits>
#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

qint64 mtimeNs(const struct stat &st)
{
    return qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
}

FileRead::Kind kindOf(mode_t mode)
{
    if (S_ISREG(mode))
        return FileRead::Kind::Regular;
    if (S_ISFIFO(mode))
        return FileRead::Kind::Fifo;
    if (S_ISSOCK(mode))
        return FileRead::Kind::Socket;
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return FileRead::Kind::Device;
    return FileRead::Kind::Other;
}

FileStamp makeStamp(const struct stat &st, const QByteArray &content)
{
    FileStamp s;
    s.valid = true;
    s.size = st.st_size;
    s.mtimeNs = mtimeNs(st);
    s.device = st.st_dev;
    s.inode = st.st_ino;
    s.hash = qHash(QByteArrayView(content));
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    const qint64 nowNs = qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
    s.recent = s.mtimeNs > nowNs - 1000000000;
    return s;
}

// Refuses what is not a regular file or is too big.
bool checkStat(const struct stat &st, qint64 maxBytes, FileRead &r)
{
    if (S_ISDIR(st.st_mode)) {
        r.status = FileRead::Status::Directory;
        return false;
    }
    r.kind = kindOf(st.st_mode);
    if (r.kind != FileRead::Kind::Regular) {
        r.status = FileRead::Status::Special;
        return false;
    }
    if (st.st_size > maxBytes) {
        r.status = FileRead::Status::TooBig;
        r.size = st.st_size;
        return false;
    }
    return true;
}

// Opens a regular file of at most maxBytes for reading; *fd is -1 unless
// the status is Ok. st receives what was opened.
FileRead openChecked(const QString &path, qint64 maxBytes, int *fdOut, struct stat &st)
{
    FileRead r;
    *fdOut = -1;
    const QByteArray native = QFile::encodeName(path);
    // Looked at before opening: opening a FIFO waits for a writer.
    if (::stat(native.constData(), &st) != 0) {
        r.error = errno;
        r.status = (r.error == ENOENT) ? FileRead::Status::Missing : FileRead::Status::Failed;
        return r;
    }
    if (!checkStat(st, maxBytes, r))
        return r;
    // Non-blocking in case the name was swapped for a FIFO meanwhile; the
    // type is checked again on what was opened.
    const int fd = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        r.error = errno;
        r.status = (r.error == ENOENT) ? FileRead::Status::Missing : FileRead::Status::Failed;
        return r;
    }
    const auto done = [&](FileRead::Status status) {
        ::close(fd);
        r.status = status;
        return r;
    };
    if (::fstat(fd, &st) != 0) {
        r.error = errno;
        return done(FileRead::Status::Failed);
    }
    if (!checkStat(st, maxBytes, r))
        return done(r.status);
    r.size = st.st_size;
    r.status = FileRead::Status::Ok;
    *fdOut = fd;
    return r;
}

} // namespace

FileRead openRegularFile(const QString &path, int *fd)
{
    struct stat st {};
    return openChecked(path, std::numeric_limits<qint64>::max(), fd, st);
}

FileRead readRegularFile(const QString &path, qint64 maxBytes)
{
    struct stat st {};
    int fd = -1;
    FileRead r = openChecked(path, maxBytes, &fd, st);
    if (fd < 0)
        return r;
    const auto done = [&](FileRead::Status status) {
        ::close(fd);
        r.status = status;
        return r;
    };
    r.size = 0;

    // One byte more than expected shows a file that grew; never more than
    // one byte over the cap is held.
    QByteArray buf;
    buf.resize(std::min<qint64>(st.st_size, maxBytes) + 1);
    qint64 got = 0;
    for (;;) {
        if (got == buf.size()) {
            if (got > maxBytes)
                break;
            buf.resize(std::min<qint64>(maxBytes + 1, got + std::max<qint64>(got, 64 * 1024)));
        }
        const ssize_t n = ::read(fd, buf.data() + got, size_t(buf.size() - got));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            r.error = errno;
            return done(FileRead::Status::Failed);
        }
        if (n == 0)
            break;
        got += n;
    }
    if (got > maxBytes) {
        r.size = got;
        return done(FileRead::Status::TooBig);
    }
    // A size known beforehand that does not match: the file changed while it was read.
    if (st.st_size > 0 && got != st.st_size)
        return done(FileRead::Status::Incomplete);
    buf.resize(got);
    r.bytes = std::move(buf);
    r.stamp = makeStamp(st, r.bytes);
    return done(FileRead::Status::Ok);
}

FileStamp stampFile(const QString &path, const QByteArray &content)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return FileStamp();
    return makeStamp(st, content);
}

DiskChange compareWithDisk(const QString &path, const FileStamp &stamp)
{
    if (!stamp.valid)
        return DiskChange::Same;
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) {
        // Gone with its folder too; any other failure shows when the file is written.
        return (errno == ENOENT || errno == ENOTDIR) ? DiskChange::Gone : DiskChange::Same;
    }
    if (!S_ISREG(st.st_mode) || st.st_size != stamp.size)
        return DiskChange::Changed;
    if (mtimeNs(st) == stamp.mtimeNs && st.st_dev == stamp.device && st.st_ino == stamp.inode && !stamp.recent)
        return DiskChange::Same;
    // Only touched, replaced by a copy, or changed within the same tick: the content decides.
    const FileRead now = readRegularFile(path, std::max<qint64>(stamp.size, 0));
    if (now.status != FileRead::Status::Ok)
        return DiskChange::Changed;
    return now.stamp.hash == stamp.hash ? DiskChange::Same : DiskChange::Changed;
}
