#include "SafeWrite.h"
#include "SafeRead.h"
#include "SaveRecovery.h"

#include <QFile>
#include <QFileDevice>
#include <QFileInfo>

#include <algorithm>
#include <functional>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Failures of our own, beside the errno values.
constexpr int kNotRegular = -2;    // the name is a device, FIFO or socket
constexpr int kNotVerified = -3;   // written in place, but did not read back the same
constexpr int kKeepOwner = -4;     // a new file could not get the old one's group
constexpr int kNoCopy = -5;        // the old content could not be kept before a rewrite in place
constexpr int kStopped = -6;       // a copy was stopped on request
constexpr int kSourceChanged = -7; // the file copied changed its size meanwhile

// The errno values that get words of their own.
constexpr int kKnown[] = {ENOENT, ENOTDIR, EACCES, EPERM, ENOSPC, EDQUOT, EFBIG, EROFS,
                          EISDIR, ENAMETOOLONG, EIO, ETXTBSY, ELOOP};

QString errorText(int err)
{
    switch (err) {
    case kNotRegular:
        return QStringLiteral("Sökvägen leder inte till en vanlig fil");
    case kNotVerified:
        return QStringLiteral("Filen blev inte som den skrevs när den lästes tillbaka");
    case kNoCopy:
        return QStringLiteral("Filen måste skrivas om där den ligger, och ingen kopia av det gamla innehållet "
                              "kunde göras först");
    case kStopped:
        return QStringLiteral("Kopieringen avbröts");
    case kSourceChanged:
        return QStringLiteral("Filen ändrades medan den kopierades");
    default:
        return fileErrorText(err);
    }
}

// Follows symbolic links like QSaveFile: to the target even when it does not exist yet.
QString resolvedTarget(const QString &path)
{
    QFileInfo fi(path);
    if (!fi.isSymLink())
        return path;
    int depth = 128;
    while (--depth && fi.isSymLink())
        fi.setFile(fi.symLinkTarget());
    return depth > 0 ? fi.filePath() : path;
}

// A file system that cannot sync says so with EINVAL; that is no failure.
int syncFile(int fd)
{
    return (::fsync(fd) != 0 && errno != EINVAL) ? errno : 0;
}

int closeFile(int fd)
{
    return (::close(fd) != 0 && errno != EINTR) ? errno : 0;
}

// Writes the content of a new file into the open file fd: 0 or a failure.
using ContentWriter = std::function<int(int fd)>;

// Writes a temporary file beside the target, under a temporary name of the
// target's own, synced; *fd stays open and locked, so no clean-up takes it.
// *noTemp tells that the temporary file could not be made at all.
int writeTemp(const QByteArray &target, const ContentWriter &writeContent, const struct stat *old, bool *noTemp,
              QByteArray *tmp, int *fdOut)
{
    const qsizetype slash = target.lastIndexOf('/');
    const QByteArray dir = slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : target.left(slash);
    // A new file gets the usual permissions (the umask applies); a
    // replacement gets the old file's below.
    const int fd = createSaveTemporary(dir, target.mid(slash + 1), tmp, old ? 0600 : 0666);
    if (fd < 0) {
        const int err = errno;
        *noTemp = true;
        return err;
    }
    const auto fail = [&](int err) {
        ::close(fd);
        ::unlink(tmp->constData());
        return err;
    };
    if (old) {
        struct stat mine {};
        if (::fstat(fd, &mine) == 0 && mine.st_gid != old->st_gid && ::fchown(fd, uid_t(-1), old->st_gid) != 0)
            return fail(kKeepOwner);
        // After the owner change, which clears the set-id bits.
        ::fchmod(fd, old->st_mode & 07777);
    }
    int err = writeContent(fd);
    if (!err)
        err = syncFile(fd);
    if (err)
        return fail(err);
    *fdOut = fd;
    return 0;
}

// Puts a temporary file written by writeTemp in the target's place and closes it.
int renameTemp(const QByteArray &tmp, int fd, const QByteArray &target)
{
    // Renamed while still open and locked, so no clean-up takes it first.
    if (::rename(tmp.constData(), target.constData()) != 0) {
        const int err = errno;
        ::close(fd);
        ::unlink(tmp.constData());
        return err;
    }
    return closeFile(fd);
}

int replaceViaTemp(const QByteArray &target, const ContentWriter &writeContent, const struct stat *old, bool *noTemp)
{
    QByteArray tmp;
    int fd = -1;
    const int err = writeTemp(target, writeContent, old, noTemp, &tmp, &fd);
    return err ? err : renameTemp(tmp, fd, target);
}

// Rewrites the file itself, keeping its inode, links and owner. The old
// content is kept in a synced copy first, so a write cut off at any point,
// by a full disk or by the end of the process, leaves a version to go back
// to; the copy goes once the new content is on the disk. Room is taken
// before the old content is touched, so a full disk mostly fails early.
int writeInPlace(const QByteArray &target, const QByteArray &bytes)
{
    const QString name = QFile::decodeName(target);
    const int fd = ::open(target.constData(), O_RDWR | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return errno;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return kNotRegular;
    }
    int copyError = 0;
    const QString copy = keepCopyBeforeRewrite(target, fd, bytes, &copyError);
    if (copy.isEmpty()) {
        ::close(fd);
        return kNoCopy;
    }
    inPlaceStep("copied");
    // Puts the kept content back after a failed write; the copy stays when that fails too.
    const auto putBack = [&] {
        KeptCopy kept;
        QByteArray old;
        if (keptCopyAt(copy, &kept) && readKeptContent(kept, &old) && writeAllAt(fd, old.constData(), old.size(), 0) == 0 &&
            ::ftruncate(fd, off_t(old.size())) == 0 && syncFile(fd) == 0)
            QFile::remove(copy);
    };
    if (bytes.size() > st.st_size && ::fallocate(fd, 0, 0, off_t(bytes.size())) != 0 && errno != EOPNOTSUPP
        && errno != ENOSYS) {
        const int err = errno;
        ::ftruncate(fd, st.st_size);
        ::close(fd);
        QFile::remove(copy);
        return err;
    }
    inPlaceStep("reserved");
    // In pieces, so a test can end the process between them.
    constexpr qint64 kPiece = 1024 * 1024;
    int err = 0;
    for (qint64 at = 0; at < bytes.size() && !err; at += kPiece) {
        err = writeAllAt(fd, bytes.constData() + at, std::min(kPiece, bytes.size() - at), at);
        inPlaceStep("piece");
    }
    if (!err && ::ftruncate(fd, off_t(bytes.size())) != 0)
        err = errno;
    inPlaceStep("truncated");
    if (!err)
        err = syncFile(fd);
    inPlaceStep("synced");
    if (err)
        putBack();
    const int closed = closeFile(fd);
    if (err || closed)
        return err ? err : closed;
    // Check what the disk holds before the old content is let go.
    const FileRead after = readRegularFile(name, bytes.size());
    if (after.status != FileRead::Status::Ok || after.bytes != bytes)
        return kNotVerified;
    inPlaceStep("verified");
    QFile::remove(copy);
    return 0;
}

} // namespace

int writeAllAt(int fd, const char *data, qint64 size, qint64 at)
{
    qint64 done = 0;
    while (done < size) {
        const ssize_t n = ::pwrite(fd, data + done, size_t(size - done), off_t(at + done));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (n == 0)
            return ENOSPC;
        done += n;
    }
    return 0;
}

int copyAllAt(int in, qint64 inAt, int out, qint64 outAt, qint64 length, qint64 *copied)
{
    qint64 done = 0;
    const auto finish = [&](int err) {
        *copied = done;
        return err;
    };
    while (done < length) {
        loff_t inPos = inAt + done, outPos = outAt + done;
        const ssize_t n = ::copy_file_range(in, &inPos, out, &outPos, size_t(length - done), 0);
        if (n > 0) {
            done += n;
            continue;
        }
        if (n == 0)
            return finish(0);   // the source ended
        if (errno == EINTR)
            continue;
        if (errno != EXDEV && errno != ENOSYS && errno != EINVAL && errno != EOPNOTSUPP && errno != EBADF)
            return finish(errno);
        // Not between these two files: read and write.
        QByteArray buffer(int(std::min<qint64>(length - done, 1024 * 1024)), Qt::Uninitialized);
        while (done < length) {
            const ssize_t got = ::pread(in, buffer.data(), size_t(std::min<qint64>(length - done, buffer.size())),
                                        off_t(inAt + done));
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0)
                return finish(errno);
            if (got == 0)
                break;
            if (const int err = writeAllAt(out, buffer.constData(), got, outAt + done))
                return finish(err);
            done += got;
        }
        break;
    }
    return finish(0);
}

QString fileErrorText(int errnoValue)
{
    switch (errnoValue) {
    case ENOENT:
    case ENOTDIR:
        return QStringLiteral("Mappen finns inte");
    case EACCES:
    case EPERM:
        return QStringLiteral("Behörighet saknas");
    case ENOSPC:
    case EDQUOT:
        return QStringLiteral("Disken är full");
    case EFBIG:
        return QStringLiteral("Filen blir för stor");
    case EROFS:
        return QStringLiteral("Filsystemet är skrivskyddat");
    case EISDIR:
        return QStringLiteral("Det finns en mapp med samma namn");
    case ENAMETOOLONG:
        return QStringLiteral("Namnet är för långt");
    case EIO:
        return QStringLiteral("Läs- eller skrivfel på disken");
    case ETXTBSY:
        return QStringLiteral("Filen används av ett program som körs");
    case ELOOP:
        return QStringLiteral("För många symboliska länkar i sökvägen");
    default:
        return QStringLiteral("Oväntat systemfel (felnummer %1)").arg(errnoValue);
    }
}

QString fileErrorText(const QFileDevice &file)
{
    if (file.error() == QFileDevice::NoError)
        return QString();
    // Qt words a system failure with the system's own text for its errno.
    const QString said = file.errorString();
    for (const int e : kKnown)
        if (said == qt_error_string(e))
            return fileErrorText(e);
    switch (file.error()) {
    case QFileDevice::PermissionsError:
        return fileErrorText(EACCES);
    case QFileDevice::ResourceError:
        return fileErrorText(ENOSPC);
    default:
        return QStringLiteral("Oväntat filfel (felkod %1)").arg(int(file.error()));
    }
}

namespace {

// The one writer behind writeFileAtomically, replaceFileAtomically and
// replaceFileWithCopy. replace: what stands at the path is replaced, never
// written through (a symbolic link is not followed, a file of further hard
// links is not rewritten in place), and the folder is not swept for
// left-over temporaries: the caller sweeps each folder once. The content
// is bytes, or what writeContent writes when bytes is null; such a content
// is never written in place.
bool writeFile(const QString &path, const QByteArray *bytes, const ContentWriter &writeContent,
               QString *errorString, bool replace, bool *replacedLink)
{
    const auto fail = [&](int err) {
        if (errorString)
            *errorString = errorText(err);
        return false;
    };
    if (replacedLink)
        *replacedLink = false;
    if (path.isEmpty())
        return fail(ENOENT);
    const QByteArray target = QFile::encodeName(replace ? path : resolvedTarget(path));
    // Known to the next start before anything is left here, should this run end mid-write.
    const SaveUnderWay underWay(QFileInfo(QFile::decodeName(target)).absolutePath());
    struct stat st {};
    bool exists = (replace ? ::lstat(target.constData(), &st) : ::stat(target.constData(), &st)) == 0;
    if (!exists && errno != ENOENT)
        return fail(errno);
    // The link itself goes when the new file is renamed over it; what it
    // leads to is not touched.
    const bool link = exists && replace && S_ISLNK(st.st_mode);
    if (link)
        exists = false;
    if (exists) {
        if (S_ISDIR(st.st_mode))
            return fail(EISDIR);
        if (!S_ISREG(st.st_mode))
            return fail(kNotRegular);
        if (::faccessat(AT_FDCWD, target.constData(), W_OK, AT_EACCESS) != 0)
            return fail(errno);
    }
    // A new file would cut further hard links off and take our name as
    // owner; a replacement wants just that: a further hard link may lead
    // out of its folder.
    bool inPlace = !replace && exists && (st.st_nlink > 1 || st.st_uid != ::geteuid());
    if (!inPlace) {
        bool noTemp = false;
        const int err = replaceViaTemp(target, writeContent, exists ? &st : nullptr, &noTemp);
        if (err == 0) {
            // What earlier saves of this file left when they were cut off;
            // the rest of the folder is swept at start where the record of
            // saves under way names it.
            if (!replace)
                removeLeftOverTemporariesOf(QFile::decodeName(target));
            if (replacedLink)
                *replacedLink = link;
            return true;
        }
        // A folder that takes no new file still lets a writable file be
        // rewritten, unless that would write through a further hard link.
        inPlace = bytes && exists && (err == kKeepOwner || (noTemp && (err == EACCES || err == EPERM)))
                  && !(replace && st.st_nlink > 1);
        if (!inPlace)
            return fail(err);
    }
    const int err = writeInPlace(target, *bytes);
    if (err != 0)
        return fail(err);
    // What its own cut-off saves left goes once it is saved whole.
    if (!replace)
        removeLeftOverTemporariesOf(QFile::decodeName(target));
    return true;
}

bool writeBytes(const QString &path, const QByteArray &bytes, QString *errorString, bool replace, bool *replacedLink)
{
    return writeFile(
        path, &bytes, [&bytes](int fd) { return writeAllAt(fd, bytes.constData(), bytes.size(), 0); }, errorString,
        replace, replacedLink);
}

// Copies the size bytes of the open file in into out, piece by piece,
// asking keepGoing before each piece; the holes of a sparse file stay holes.
int copyContent(int in, qint64 size, int out, const std::function<bool()> &keepGoing)
{
    // A piece takes a fraction of a second on a slow disk.
    constexpr qint64 kPiece = qint64(4) * 1024 * 1024;
    qint64 pos = 0;
    while (pos < size) {
        off_t data = ::lseek(in, off_t(pos), SEEK_DATA);
        if (data < 0 && errno == ENXIO)
            break;   // only a hole is left
        if (data < 0)
            data = off_t(pos);   // holes unknown here: all of it is data
        off_t hole = ::lseek(in, data, SEEK_HOLE);
        if (hole < 0 || hole > size)
            hole = off_t(size);
        for (qint64 at = data; at < hole;) {
            if (keepGoing && !keepGoing())
                return kStopped;
            const qint64 length = std::min<qint64>(kPiece, hole - at);
            qint64 copied = 0;
            if (const int err = copyAllAt(in, at, out, at, length, &copied))
                return err;
            if (copied != length)
                return kSourceChanged;   // it ended early: it shrank
            at += length;
        }
        pos = std::max<qint64>(hole, pos + 1);
    }
    if (keepGoing && !keepGoing())
        return kStopped;
    if (::ftruncate(out, off_t(size)) != 0)
        return errno;
    struct stat st {};
    if (::fstat(in, &st) != 0)
        return errno;
    return st.st_size == size ? 0 : kSourceChanged;
}

} // namespace

bool writeFileAtomically(const QString &path, const QByteArray &bytes, QString *errorString)
{
    return writeBytes(path, bytes, errorString, false, nullptr);
}

bool replaceFileAtomically(const QString &path, const QByteArray &bytes, QString *errorString, bool *replacedLink)
{
    return writeBytes(path, bytes, errorString, true, replacedLink);
}

bool replaceFileWithCopy(int sourceFd, qint64 size, const QString &path, QString *errorString, bool *replacedLink,
                         const std::function<bool()> &keepGoing, bool *stopped)
{
    bool wasStopped = false;
    const bool ok = writeFile(
        path, nullptr,
        [&](int fd) {
            const int err = copyContent(sourceFd, size, fd, keepGoing);
            wasStopped = err == kStopped;
            return err;
        },
        errorString, true, replacedLink);
    if (stopped)
        *stopped = wasStopped;
    return ok;
}

struct StagedFile::State {
    QString path;
    QByteArray target;
    QByteArray tmp;
    int fd = -1;
    QByteArray bytes;   // kept only for a rewrite in place
    bool inPlace = false;
    std::unique_ptr<SaveUnderWay> underWay;
};

StagedFile::StagedFile() = default;

StagedFile::~StagedFile()
{
    discard();
}

void StagedFile::discard()
{
    if (d && d->fd >= 0) {
        ::unlink(d->tmp.constData());
        ::close(d->fd);
    }
    d.reset();
}

bool StagedFile::stage(const QString &path, const QByteArray &bytes, QString *errorString)
{
    discard();
    const auto fail = [&](int err) {
        d.reset();
        if (errorString)
            *errorString = errorText(err);
        return false;
    };
    if (path.isEmpty())
        return fail(ENOENT);
    d = std::make_unique<State>();
    d->path = path;
    d->target = QFile::encodeName(resolvedTarget(path));
    d->underWay = std::make_unique<SaveUnderWay>(QFileInfo(QFile::decodeName(d->target)).absolutePath());
    struct stat st {};
    const bool exists = ::stat(d->target.constData(), &st) == 0;
    if (!exists && errno != ENOENT)
        return fail(errno);
    if (exists) {
        if (S_ISDIR(st.st_mode))
            return fail(EISDIR);
        if (!S_ISREG(st.st_mode))
            return fail(kNotRegular);
        if (::faccessat(AT_FDCWD, d->target.constData(), W_OK, AT_EACCESS) != 0)
            return fail(errno);
    }
    d->inPlace = exists && (st.st_nlink > 1 || st.st_uid != ::geteuid());
    if (!d->inPlace) {
        bool noTemp = false;
        const int err = writeTemp(
            d->target, [&bytes](int fd) { return writeAllAt(fd, bytes.constData(), bytes.size(), 0); },
            exists ? &st : nullptr, &noTemp, &d->tmp, &d->fd);
        if (err == 0)
            return true;
        d->inPlace = exists && (err == kKeepOwner || (noTemp && (err == EACCES || err == EPERM)));
        if (!d->inPlace)
            return fail(err);
    }
    d->bytes = bytes;
    return true;
}

bool StagedFile::commit(QString *errorString)
{
    if (!d) {
        if (errorString)
            *errorString = errorText(ENOENT);
        return false;
    }
    const std::unique_ptr<State> state = std::move(d);
    if (state->inPlace)
        return writeFileAtomically(state->path, state->bytes, errorString);
    const int err = renameTemp(state->tmp, state->fd, state->target);
    if (err != 0) {
        if (errorString)
            *errorString = errorText(err);
        return false;
    }
    removeLeftOverTemporariesOf(QFile::decodeName(state->target));
    return true;
}

QString unusedBackupPath(const QString &path)
{
    const QString first = path + QStringLiteral(".skadad");
    QString candidate = first;
    for (int n = 1; QFileInfo::exists(candidate) || QFileInfo(candidate).isSymLink(); ++n)
        candidate = first + QLatin1Char('.') + QString::number(n);
    return candidate;
}
