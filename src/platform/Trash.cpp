#include "Trash.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUrl>

#include <cerrno>
#include <fcntl.h>
#include <stdio.h>

namespace {

// Moves path to the trash; where it lies there now, or empty.
QString trashed(const QString &path)
{
    const QFileInfo before(path);
    if (!before.exists() && !before.isSymLink())
        return QString();
    // Without the data folder Qt 6.4 reports success and drops the file into
    // the current folder, so make sure the folder is there first.
    const QString dataHome = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (dataHome.isEmpty() || !QDir().mkpath(dataHome))
        return QString();
    QFile f(path);
    if (!f.moveToTrash())
        return QString();
    const QString where = f.fileName();
    // The file must be gone from its place and the new place must be a trash folder.
    if (QFileInfo::exists(path))
        return QString();
    if (!where.contains(QStringLiteral("/Trash/")) && !where.contains(QStringLiteral("/.Trash")))
        return QString();
    return where;
}

// The trash info's Path for shownAs, written the way the entry's own was:
// a whole path, or (in the trash of another disk) one from that disk's top,
// found by what the entry's Path leaves of the place it came from.
QString pathFor(const QString &infoPath, const QString &from, const QString &shownAs)
{
    if (infoPath.startsWith(QLatin1Char('/')))
        return shownAs;
    if (infoPath.isEmpty() || !from.endsWith(QLatin1Char('/') + infoPath))
        return QString();
    const QString top = from.left(from.size() - infoPath.size());
    return shownAs.startsWith(top) ? shownAs.mid(top.size()) : QString();
}

bool renamedNoReplace(const QString &from, const QString &to)
{
    const QByteArray f = QFile::encodeName(from);
    const QByteArray t = QFile::encodeName(to);
    if (::renameat2(AT_FDCWD, f.constData(), AT_FDCWD, t.constData(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP)
        return false;
    // A file system without the flag: the name was free a moment ago.
    return !QFileInfo(to).exists() && !QFileInfo(to).isSymLink() && ::rename(f.constData(), t.constData()) == 0;
}

// Gives the trash entry at `where` (its files folder) the name of shownAs and
// its info the Path of shownAs, the way the trash names entries itself: the
// name, or the name with "-0001", "-0002", ... when that is taken. The info
// file is made first, as the trash makes it, so no two entries share a name.
void renameEntry(const QString &where, const QString &from, const QString &shownAs)
{
    const QFileInfo entry(where);
    const QDir files(entry.absolutePath());
    QDir top(files);
    if (files.dirName() != QLatin1String("files") || !top.cdUp())
        return;
    const QString info = top.filePath(QStringLiteral("info"));
    const QString oldInfo = info + QLatin1Char('/') + entry.fileName() + QStringLiteral(".trashinfo");
    QFile in(oldInfo);
    if (!in.open(QIODevice::ReadOnly))
        return;
    QList<QByteArray> lines = in.readAll().split('\n');
    in.close();
    bool found = false;
    for (QByteArray &line : lines) {
        if (!line.startsWith("Path="))
            continue;
        const QString path = pathFor(QUrl::fromPercentEncoding(line.mid(5)), from, shownAs);
        if (path.isEmpty())
            return;
        line = "Path=" + QUrl::toPercentEncoding(path, "/");
        found = true;
        break;
    }
    const QString name = QFileInfo(shownAs).fileName();
    if (!found || name.isEmpty())
        return;
    const QByteArray text = lines.join('\n');
    if (name == entry.fileName()) {
        // The name is right already; only the place is told anew.
        QFile same(oldInfo);
        if (same.open(QIODevice::WriteOnly | QIODevice::Truncate))
            same.write(text);
        return;
    }
    for (int n = 0; n < 10000; ++n) {
        const QString candidate = n == 0 ? name : name + QStringLiteral("-%1").arg(n, 4, 10, QLatin1Char('0'));
        const QString target = files.filePath(candidate);
        if (QFileInfo(target).exists() || QFileInfo(target).isSymLink())
            continue;
        QFile newInfo(info + QLatin1Char('/') + candidate + QStringLiteral(".trashinfo"));
        if (!newInfo.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            if (newInfo.error() == QFileDevice::OpenError && QFileInfo::exists(newInfo.fileName()))
                continue;   // taken meanwhile
            return;
        }
        const bool written = newInfo.write(text) == text.size() && newInfo.flush();
        newInfo.close();
        if (!written || !renamedNoReplace(where, target)) {
            newInfo.remove();
            if (written && (QFileInfo(target).exists() || QFileInfo(target).isSymLink()))
                continue;   // taken meanwhile
            return;
        }
        QFile::remove(oldInfo);
        return;
    }
}

} // namespace

bool QtTrash::moveToTrash(const QString &path)
{
    return !trashed(path).isEmpty();
}

bool QtTrash::moveToTrashAs(const QString &path, const QString &shownAs)
{
    const QString from = QFileInfo(path).absoluteFilePath();
    const QString where = trashed(path);
    if (where.isEmpty())
        return false;
    renameEntry(where, QDir::cleanPath(from), QDir::cleanPath(QFileInfo(shownAs).absoluteFilePath()));
    return true;
}
