/*
 * Finds the per-user installation folder and the shipped tree that fills it, and copies the
 * shipped files into that folder. appPath and shippedDir each use their environment variable when
 * it is set. path joins a relative name to appPath. ensureInstalled walks the shipped tree, makes
 * each folder and copies each file that is not already there through copyFresh. It then makes the
 * fixed folder layout and collects every path it could not make in the result, so one failure does
 * not stop the rest.
 */
#include "AppPaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace AppPaths {

QString appPath()
{
    QString p = qEnvironmentVariable("ORBELUNE_HOME");
    if (p.isEmpty())
        p = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Orbelune");
    p = QDir::cleanPath(p);
    // A lone "/" is kept; any other trailing slash goes, so path() inserts exactly one separator.
    while (p.size() > 1 && p.endsWith(QLatin1Char('/')))
        p.chop(1);
    return p;
}

QString shippedDir()
{
    const QString env = qEnvironmentVariable("ORBELUNE_SHIPPED");
    if (!env.isEmpty())
        return env;
    // Beside the program when installed, else the source tree it was built from.
    const QString beside = QCoreApplication::applicationDirPath() + QStringLiteral("/../share/orbelune/install");
    if (QFileInfo(beside).isDir())
        return QDir::cleanPath(beside);
    // This is the folder compiled in at build time, used when neither the variable nor the
    // installed folder is found.
    return QStringLiteral(ORBELUNE_SHIPPED_DIR);
}

QString path(const QString &relative)
{
    QString r = relative;
    // Leading slashes and backslashes are dropped, so a name like "/mallar/x" is still joined
    // under appPath as appPath() + "/mallar/x".
    while (r.startsWith(QLatin1Char('/')) || r.startsWith(QLatin1Char('\\')))
        r.remove(0, 1);
    return appPath() + QLatin1Char('/') + r;
}

namespace {
// A first-start copy: written beside the target and renamed into place, so a
// half-copied file never looks installed. No flush to disk per file: filling
// a few hundred files must not take seconds.
bool copyFresh(const QString &src, const QString &dst)
{
    QFile in(src);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = in.readAll();
    const QString tmp = dst + QStringLiteral(".orbnew");
    QFile out(tmp);
    // Truncate empties any ".orbnew" file left behind by an earlier copy that failed.
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered))
        return false;
    const bool written = out.write(bytes) == bytes.size();
    out.close();
    // On a short write or a failed rename the temporary file is removed, so no half-written file
    // is left under either name.
    if (!written || !QFile::rename(tmp, dst)) {
        QFile::remove(tmp);
        return false;
    }
    // Owner read and write are added to the shipped permissions, so the user can later change the
    // copied file.
    QFile::setPermissions(dst, in.permissions() | QFile::WriteOwner | QFile::ReadOwner);
    return true;
}
} // namespace

InstallResult ensureInstalled()
{
    InstallResult res;
    const QString target = appPath();
    const QString source = shippedDir();
    if (!QDir().mkpath(target)) {
        res.ok = false;
        res.failed << target;
        return res;
    }
    QDirIterator it(source, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString src = it.next();
        const QString rel = QDir(source).relativeFilePath(src);
        const QString dst = target + QLatin1Char('/') + rel;
        const QFileInfo info(src);
        if (info.isDir()) {
            if (!QDir().mkpath(dst)) {
                res.ok = false;
                res.failed << dst;
            }
            continue;
        }
        // A file already present is never overwritten, so changes the user made survive every
        // start.
        if (QFileInfo::exists(dst))
            continue;
        QDir().mkpath(QFileInfo(dst).absolutePath());
        if (!copyFresh(src, dst)) {
            res.ok = false;
            res.failed << dst;
        }
    }
    // The folder layout the program writes into, even where nothing is shipped in it.
    for (const char *folder : {"sys", "konfigdata", "mallar", "projekt", "publikationer", "anteckningar",
                               "hjälp", "plugins", "program", "bilder", "ikoner", "nyafiler"}) {
        const QString dst = target + QLatin1Char('/') + QString::fromUtf8(folder);
        // A folder that the tree walk already reported as failed is not listed twice.
        if (!QDir().mkpath(dst) && !res.failed.contains(dst)) {
            res.ok = false;
            res.failed << dst;
        }
    }
    return res;
}

} // namespace AppPaths
