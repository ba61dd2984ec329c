#include "SaveRecovery.h"
#include "AppPaths.h"
#include "Prompts.h"
#include "SafeRead.h"
#include "SafeWrite.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QSet>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QUrl>

#include <algorithm>

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QByteArray kMagic = "Orbelune-sparkopia 1";
const QString kCopySuffix = QStringLiteral(".kopia");
constexpr qint64 kHeaderMax = 64 * 1024;

std::function<void(const char *)> &stepHook()
{
    static std::function<void(const char *)> hook;
    return hook;
}

QByteArray randomPart()
{
    return QByteArray::number(QRandomGenerator::global()->generate64(), 36);
}

QByteArray folderOf(const QByteArray &path)
{
    const qsizetype slash = path.lastIndexOf('/');
    return slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : path.left(slash);
}

// The copy must be on the disk before the file is touched; each sync tells
// the step hook once it is done, so a test sees that it ran and when.
int syncCopy(int fd)
{
    if (::fsync(fd) != 0 && errno != EINVAL)
        return errno;
    inPlaceStep("copy synced");
    return 0;
}

void syncFolder(const QByteArray &dir)
{
    const int fd = ::open(dir.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        if (::fsync(fd) == 0 || errno == EINVAL)
            inPlaceStep("copy folder synced");
        ::close(fd);
    }
}

void markSwept(const QStringList &folders, const QStringList &notSwept);

// The temporary names a save of the file `name` takes, in the order it tries them.
constexpr int kTemporarySlots = 10;

QByteArray temporaryPath(const QByteArray &dir, const QByteArray &name, int slot)
{
    return dir + '/' + QFile::encodeName(saveTemporaryName(QFile::decodeName(name), slot));
}

// Removes the temporary file at `path` when it is a left-over of ours: a
// regular file of this user that no running save holds locked. False when
// such a left-over stays (it could not be removed).
bool removeIfLeftOver(const QByteArray &path)
{
    const int fd = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return true;
    struct stat st {};
    bool removed = true;
    // A save that still runs holds its lock on the file.
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid()) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
            removed = ::unlink(path.constData()) == 0 || errno == ENOENT;
        else
            removed = false;
    }
    ::close(fd);
    return removed;
}

// What cut-off saves of the file `name` left in `dir`, looked for by name: the folder is not listed.
void removeOwnLeftOvers(const QByteArray &dir, const QByteArray &name)
{
    for (int slot = 0; slot < kTemporarySlots; ++slot)
        removeIfLeftOver(temporaryPath(dir, name, slot));
}

} // namespace

QString saveTemporaryName(const QString &fileName, int slot)
{
    // 56 bits of the name's hash in 11 letters, and the slot: what a cut-off
    // save leaves is found again by the name of its file alone.
    const QByteArray hash = QCryptographicHash::hash(QFile::encodeName(fileName), QCryptographicHash::Sha1);
    quint64 v = 0;
    for (int i = 0; i < 7; ++i)
        v = (v << 8) | quint8(hash.at(i));
    return QStringLiteral(".orbelune-") + QString::number(v, 36).rightJustified(11, QLatin1Char('0')) +
           QString::number(slot, 36) + QStringLiteral(".tmp");
}

// A new file of that name, locked so a sweep knows a save holds it; -1 with
// errno when it cannot be made (EEXIST: the name is taken).
static int openLockedNew(const QByteArray &path, int mode)
{
    const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd >= 0)
        ::flock(fd, LOCK_EX | LOCK_NB);
    return fd;
}

int createSaveTemporary(const QByteArray &dir, const QByteArray &name, QByteArray *path, int mode)
{
    for (int round = 0; round < 2; ++round) {
        for (int slot = 0; slot < kTemporarySlots; ++slot) {
            *path = temporaryPath(dir, name, slot);
            const int fd = openLockedNew(*path, mode);
            if (fd >= 0)
                return fd;
            if (errno != EEXIST)
                return -1;
        }
        // Every name taken: by saves still running, or by what cut-off ones left.
        removeOwnLeftOvers(dir, name);
    }
    // As many saves of one file at once as there are names: one more takes a
    // name of its own, which the sweep at start finds.
    for (int attempt = 0; attempt < 100; ++attempt) {
        *path = dir + "/.orbelune-" + randomPart() + ".tmp";
        const int fd = openLockedNew(*path, mode);
        if (fd >= 0)
            return fd;
        if (errno != EEXIST)
            return -1;
    }
    errno = EEXIST;
    return -1;
}

namespace {

// Writes the copy into `dir` and gives it its final name; 0 or an errno.
int writeCopyInto(const QByteArray &dir, const QByteArray &finalName, const QByteArray &header, int source,
                  qint64 oldSize, const QByteArray &targetName, QString *madePath)
{
    QByteArray tmp;
    const int fd = createSaveTemporary(dir, targetName, &tmp, 0600);
    if (fd < 0)
        return errno;
    const auto fail = [&](int err) {
        ::close(fd);
        ::unlink(tmp.constData());
        return err;
    };
    int err = writeAllAt(fd, header.constData(), header.size(), 0);
    qint64 copied = 0;
    if (!err)
        err = copyAllAt(source, 0, fd, header.size(), oldSize, &copied);
    struct stat now {};
    if (!err && (copied != oldSize || ::fstat(source, &now) != 0 || now.st_size != oldSize))
        err = EIO;   // the file changed under us: the copy would not be the old version
    if (!err)
        err = syncCopy(fd);
    if (err)
        return fail(err);
    const QByteArray target = dir + '/' + finalName;
    if (::link(tmp.constData(), target.constData()) != 0)
        return fail(errno);
    ::unlink(tmp.constData());
    ::close(fd);
    syncFolder(dir);
    *madePath = QFile::decodeName(target);
    return 0;
}

bool parseHeaderAt(const QString &copyPath, KeptCopy *out)
{
    const QByteArray native = QFile::encodeName(copyPath);
    const int fd = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return false;
    struct stat st {};
    QByteArray head(int(kHeaderMax), Qt::Uninitialized);
    ssize_t n = -1;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode))
        n = ::pread(fd, head.data(), size_t(head.size()), 0);
    ::close(fd);
    if (n <= 0)
        return false;
    head.truncate(n);
    const QList<QByteArray> lines = head.split('\n');
    if (lines.size() < 5 || lines.at(0) != kMagic)
        return false;
    bool ok1 = false, ok2 = false;
    KeptCopy c;
    c.path = copyPath;
    c.target = QString::fromUtf8(QByteArray::fromPercentEncoding(lines.at(1)));
    c.oldSize = lines.at(2).toLongLong(&ok1);
    const QList<QByteArray> fresh = lines.at(3).split(' ');
    if (fresh.size() != 2)
        return false;
    c.newSize = fresh.at(0).toLongLong(&ok2);
    c.newHash = QByteArray::fromHex(fresh.at(1));
    c.dataOffset = lines.at(0).size() + lines.at(1).size() + lines.at(2).size() + lines.at(3).size() + 4;
    // A copy is whole or it was never given its name; anything else is not ours.
    if (!ok1 || !ok2 || c.target.isEmpty() || c.oldSize < 0 || c.dataOffset + c.oldSize != st.st_size)
        return false;
    *out = c;
    return true;
}

QList<KeptCopy> copiesInFolder(const QString &folder)
{
    QList<KeptCopy> found;
    if (folder.isEmpty())
        return found;
    const QDir dir(folder);
    const QStringList names = dir.entryList({QStringLiteral("*orbelune-*.kopia")}, QDir::Files | QDir::Hidden);
    for (const QString &name : names) {
        KeptCopy c;
        if (parseHeaderAt(dir.filePath(name), &c))
            found.append(c);
    }
    return found;
}

// One name for a file however it is reached (the save follows symbolic links).
QString sameFile(const QString &path)
{
    const QFileInfo fi(path);
    const QString canonical = fi.canonicalFilePath();
    return canonical.isEmpty() ? fi.absoluteFilePath() : canonical;
}

// Where the file as it is now is kept when the old version is put back:
// beside it, or in the program's own folder when its folder takes no new file.
QString damagedCopyPath(const QString &target)
{
    const QFileInfo fi(target);
    if (::access(QFile::encodeName(fi.absolutePath()).constData(), W_OK) == 0)
        return unusedBackupPath(target);
    return unusedBackupPath(keptCopyFolder() + QLatin1Char('/') + fi.fileName());
}

bool removeCopy(const KeptCopy &copy)
{
    return QFile::remove(copy.path);
}

// Puts the old version back; the file as it is now is kept beside it first.
// True when that was done and the copy is gone.
bool restore(const KeptCopy &copy, const QString &keptAs)
{
    QByteArray old;
    QString error;
    bool ok = readKeptContent(copy, &old);
    if (!ok)
        error = QStringLiteral("kopian kunde inte läsas");
    if (ok && QFileInfo(copy.target).isFile()) {
        const FileRead now = readRegularFile(copy.target);
        QDir().mkpath(QFileInfo(keptAs).absolutePath());
        ok = now.status == FileRead::Status::Ok && writeFileAtomically(keptAs, now.bytes, &error);
        if (!ok && error.isEmpty())
            error = QStringLiteral("den nuvarande filen kunde inte läsas");
    }
    if (ok)
        ok = writeFileAtomically(copy.target, old, &error);
    if (ok)
        return removeCopy(copy);
    msgBox(QStringLiteral("Avbruten sparning"),
           QStringLiteral("Filen ") + copy.target + QStringLiteral(" kunde inte återställas (") + error +
               QStringLiteral("). Versionen från före sparningen finns kvar i ") + copy.path + QLatin1Char('.'),
           MsgIcon::Exclamation);
    return false;
}

// True when the copy is gone.
bool resolve(const KeptCopy &copy)
{
    switch (keptState(copy)) {
    case KeptState::SameAsOld:
    case KeptState::SameAsNew:
        // The save never began or did end whole: nothing is lost without the copy.
        return removeCopy(copy);
    case KeptState::Neither:
        break;
    }
    const QString damaged = damagedCopyPath(copy.target);
    const int answer = msgBox(
        QStringLiteral("Avbruten sparning"),
        QStringLiteral("Orbelune avslutades mitt i en sparning av ") + copy.target +
            QStringLiteral(", så filen kan vara ofullständig. Versionen från före sparningen finns kvar i kopian ") +
            copy.path +
            QStringLiteral(". Vill du återställa filen till versionen från före sparningen?\n\n"
                           "Ja: filen återställs, och filen som den är nu sparas som ") +
            damaged +
            QStringLiteral(".\nNej: filen behålls som den är nu, och kopian tas bort.\n"
                           "Avbryt: både filen och kopian lämnas orörda, och frågan ställs igen nästa gång."),
        MsgIcon::Question, MsgButtons::YesNoCancel, Answer::Yes);
    if (answer == Answer::Yes)
        return restore(copy, damaged);
    if (answer == Answer::No)
        return removeCopy(copy);
    return false;   // asked again at the next start
}

} // namespace

bool keptCopyAt(const QString &path, KeptCopy *copy)
{
    return parseHeaderAt(path, copy);
}

QString keptCopyFolder()
{
    return AppPaths::path(QStringLiteral("sys/sparkopior"));
}

QString keepCopyBeforeRewrite(const QByteArray &target, int fd, const QByteArray &newBytes, int *error)
{
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        *error = errno;
        return QString();
    }
    const QByteArray header = kMagic + '\n' + QFile::decodeName(target).toUtf8().toPercentEncoding("/") + '\n' +
                              QByteArray::number(qint64(st.st_size)) + '\n' + QByteArray::number(newBytes.size()) +
                              ' ' + QCryptographicHash::hash(newBytes, QCryptographicHash::Sha1).toHex() + '\n';
    const QByteArray base = target.mid(target.lastIndexOf('/') + 1);
    const QByteArray tail = ".orbelune-" + randomPart() + QFile::encodeName(kCopySuffix);
    QString made;
    // Beside the file when its name leaves room, so the copy is found with it.
    const QByteArray besideName = base.size() + tail.size() < 250 ? '.' + base + tail : tail;
    int err = writeCopyInto(folderOf(target), besideName, header, fd, st.st_size, base, &made);
    if (err) {
        const QString own = keptCopyFolder();
        QDir().mkpath(own);
        err = writeCopyInto(QFile::encodeName(own), tail.mid(1), header, fd, st.st_size, base, &made);
    }
    *error = err;
    return err ? QString() : made;
}

QList<KeptCopy> keptCopiesOf(const QString &target)
{
    const QString wanted = sameFile(target);
    QList<KeptCopy> found;
    const QList<KeptCopy> all = keptCopiesIn({QFileInfo(target).absolutePath()});
    for (const KeptCopy &c : all)
        if (sameFile(c.target) == wanted)
            found.append(c);
    return found;
}

QList<KeptCopy> keptCopiesIn(const QStringList &folders)
{
    QList<KeptCopy> found;
    QStringList seen;
    for (const QString &f : folders + QStringList{keptCopyFolder()}) {
        const QString abs = QDir(f).absolutePath();
        if (f.isEmpty() || seen.contains(abs))
            continue;
        seen.append(abs);
        found += copiesInFolder(abs);
    }
    return found;
}

bool readKeptContent(const KeptCopy &copy, QByteArray *content)
{
    const FileRead r = readRegularFile(copy.path, kMaxReadBytes + kHeaderMax);
    if (r.status != FileRead::Status::Ok || r.bytes.size() != copy.dataOffset + copy.oldSize)
        return false;
    *content = r.bytes.mid(copy.dataOffset);
    return true;
}

KeptState keptState(const KeptCopy &copy)
{
    const FileRead now = readRegularFile(copy.target);
    if (now.status != FileRead::Status::Ok)
        return KeptState::Neither;
    if (now.bytes.size() == copy.newSize &&
        QCryptographicHash::hash(now.bytes, QCryptographicHash::Sha1) == copy.newHash)
        return KeptState::SameAsNew;
    QByteArray old;
    if (now.bytes.size() == copy.oldSize && readKeptContent(copy, &old) && old == now.bytes)
        return KeptState::SameAsOld;
    return KeptState::Neither;
}

void resolveInterruptedSaves(const QString &target)
{
    for (const KeptCopy &c : keptCopiesOf(target))
        resolve(c);
    removeLeftOverTemporariesOf(target);
}

QStringList resolveInterruptedSavesIn(const QStringList &folders)
{
    QSet<QString> kept;
    for (const KeptCopy &c : keptCopiesIn(folders))
        if (!resolve(c))
            kept.insert(QFileInfo(c.path).absolutePath());
    QStringList notSwept;
    for (const QString &f : folders)
        if (!removeLeftOverTemporaries(f) || kept.contains(QDir(f).absolutePath()))
            notSwept.append(f);
    removeLeftOverTemporaries(keptCopyFolder());
    markSwept(folders, notSwept);
    return notSwept;
}

void removeLeftOverTemporariesOf(const QString &target)
{
    const QFileInfo fi(target);
    const QByteArray name = QFile::encodeName(fi.fileName());
    removeOwnLeftOvers(QFile::encodeName(fi.absolutePath()), name);
    removeOwnLeftOvers(QFile::encodeName(keptCopyFolder()), name);
}

bool removeLeftOverTemporaries(const QString &folder)
{
    if (folder.isEmpty())
        return true;
    // A folder that is gone holds nothing to sweep; one that cannot be read may.
    if (DIR *d = ::opendir(QFile::encodeName(folder).constData()))
        ::closedir(d);
    else
        return errno == ENOENT || errno == ENOTDIR;
    static const QRegularExpression ours(QStringLiteral("^\\.orbelune-[0-9a-z]{1,13}\\.tmp$"));
    const QDir dir(folder);
    const QStringList names = dir.entryList({QStringLiteral(".orbelune-*.tmp")}, QDir::Files | QDir::Hidden | QDir::System);
    bool all = true;
    for (const QString &name : names)
        if (ours.match(name).hasMatch() && !removeIfLeftOver(QFile::encodeName(dir.filePath(name))))
            all = false;
    return all;
}

namespace {

// A record longer than this loses the folders whose saves ended longest ago.
constexpr int kMaxRecordedFolders = 32;

struct SaveRecord {
    QMutex mutex;
    QString path;                 // of the record loaded
    bool loaded = false;
    QStringList written;          // as the record holds them
    QHash<QString, int> inUse;    // folder -> saves running there
    // Folders this run entered or swept at its start: only those it takes
    // out of the record, never one a run starting as this one ends has put there.
    QSet<QString> mine;
    // Recorded folders the start could not sweep whole: they stay until it can.
    QSet<QString> unswept;
    QHash<QString, quint64> lastSave;   // folder -> when a save there last began, in saves of this run
    quint64 saves = 0;
    QString toldFolderAt;         // a record path found to be a folder, once told
};

SaveRecord &saveRecord()
{
    static SaveRecord r;
    return r;
}

// Set while this thread writes the record: that save enters no folder.
thread_local bool t_writingRecord = false;

// A folder where the record should be: nothing can be recorded, so a cut-off
// save is swept only where the files used lately lie. Told once, on the
// window's thread, whichever thread found it.
void tellRecordIsFolder(SaveRecord &r, const QString &path)
{
    if (r.toldFolderAt == path || !QFileInfo(path).isDir())
        return;
    r.toldFolderAt = path;
    QCoreApplication *app = QCoreApplication::instance();
    if (!app)
        return;
    QMetaObject::invokeMethod(
        app,
        [path] {
            msgBox(QStringLiteral("Avbrutna sparningar"),
                   QStringLiteral("Orbelune antecknar i filen ") + path +
                       QStringLiteral(" i vilka mappar sparningar pågår, så att det som en avbruten sparning lämnar "
                                      "efter sig kan tas bort vid nästa start. Där finns nu en mapp med det namnet, "
                                      "så inget kan antecknas. Ta bort mappen eller byt namn på den."),
                   MsgIcon::Exclamation);
        },
        Qt::QueuedConnection);
}

// The record as a list of folders; a missing or unreadable record names none.
// again: read the file even when it was read before (at start and end,
// where another run of the program may have written it).
void loadRecord(SaveRecord &r, bool again = false)
{
    // Another installation folder (tests) has a record of its own.
    const QString path = savesUnderWayRecordPath();
    if (r.loaded && r.path == path && !again)
        return;
    r.loaded = true;
    r.path = path;
    r.written.clear();
    const FileRead read = readRegularFile(path, 1024 * 1024);
    if (read.status != FileRead::Status::Ok) {
        tellRecordIsFolder(r, path);
        return;
    }
    for (const QByteArray &line : read.bytes.split('\n'))
        if (line.startsWith('/'))
            r.written.append(QFile::decodeName(line));
    r.written.removeDuplicates();
}

// Writes the list; the record goes when it is empty. Nothing is made where
// the installation has no sys folder.
void writeRecord(SaveRecord &r, const QStringList &folders)
{
    const QString path = savesUnderWayRecordPath();
    if (folders == r.written && (!folders.isEmpty() || !QFileInfo::exists(path)))
        return;
    t_writingRecord = true;
    bool ok = true;
    if (folders.isEmpty()) {
        ok = !QFileInfo::exists(path) || QFile::remove(path);
    } else if (QFileInfo(QFileInfo(path).absolutePath()).isDir()) {
        QByteArray bytes;
        for (const QString &f : folders)
            bytes += QFile::encodeName(f) + '\n';
        ok = replaceFileAtomically(path, bytes);
    } else {
        ok = false;
    }
    t_writingRecord = false;
    if (ok)
        r.written = folders;
    else
        tellRecordIsFolder(r, path);
}

// A recorded folder may leave the record: its saves have ended, this run
// put it there or swept it, and nothing of a cut-off save is known to stay in it.
bool finished(const SaveRecord &r, const QString &folder)
{
    return !r.inUse.contains(folder) && r.mine.contains(folder) && !r.unswept.contains(folder);
}

void markSwept(const QStringList &folders, const QStringList &notSwept)
{
    SaveRecord &r = saveRecord();
    QMutexLocker lock(&r.mutex);
    for (const QString &f : folders) {
        if (notSwept.contains(f))
            r.unswept.insert(f);
        else
            r.unswept.remove(f);
    }
}

} // namespace

QString savesUnderWayRecordPath()
{
    return AppPaths::path(QStringLiteral("sys/sparmappar.dat"));
}

SaveUnderWay::SaveUnderWay(const QString &folder)
{
    // A folder name with a line break cannot stand in the record; such a
    // folder is swept when a file in it is opened or saved whole again.
    if (t_writingRecord || folder.isEmpty() || folder.contains(QLatin1Char('\n')))
        return;
    m_folder = folder;
    SaveRecord &r = saveRecord();
    QMutexLocker lock(&r.mutex);
    loadRecord(r);
    ++r.inUse[m_folder];
    r.mine.insert(m_folder);
    r.lastSave.insert(m_folder, ++r.saves);
    if (r.written.contains(m_folder))
        return;
    QStringList folders = r.written;
    if (folders.size() >= kMaxRecordedFolders) {
        // Room is made by the folders whose saves ended longest ago, only
        // as many as needed: a folder saved in again soon is still there,
        // and that save writes nothing. Folders not saved in by this run
        // count as the oldest, in the record's order.
        QStringList dropped;
        for (const QString &f : std::as_const(folders))
            if (finished(r, f))
                dropped.append(f);
        std::stable_sort(dropped.begin(), dropped.end(), [&r](const QString &a, const QString &b) {
            return r.lastSave.value(a) < r.lastSave.value(b);
        });
        dropped = dropped.mid(0, folders.size() + 1 - kMaxRecordedFolders);
        for (const QString &f : std::as_const(dropped))
            folders.removeOne(f);
    }
    folders.append(m_folder);
    writeRecord(r, folders);
}

SaveUnderWay::~SaveUnderWay()
{
    if (m_folder.isEmpty())
        return;
    SaveRecord &r = saveRecord();
    QMutexLocker lock(&r.mutex);
    // The folder stays in the record: the next save there then writes nothing more.
    if (--r.inUse[m_folder] <= 0)
        r.inUse.remove(m_folder);
}

QStringList foldersWithSavesUnderWay()
{
    SaveRecord &r = saveRecord();
    QMutexLocker lock(&r.mutex);
    loadRecord(r, true);
    for (const QString &f : std::as_const(r.written))
        r.mine.insert(f);
    // A cut-off write of the record itself leaves its temporary beside it.
    return r.written + QStringList{QFileInfo(savesUnderWayRecordPath()).absolutePath()};
}

void forgetFinishedSaves()
{
    SaveRecord &r = saveRecord();
    QMutexLocker lock(&r.mutex);
    loadRecord(r, true);
    QStringList folders;
    for (const QString &f : std::as_const(r.written)) {
        if (finished(r, f))
            r.mine.remove(f);
        else
            folders.append(f);
    }
    writeRecord(r, folders);
}

void setInPlaceStepHook(std::function<void(const char *step)> hook)
{
    stepHook() = std::move(hook);
}

void inPlaceStep(const char *step)
{
    if (stepHook())
        stepHook()(step);
}
