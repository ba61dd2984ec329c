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
    return QStringLiteral(ORBELUNE_SHIPPED_DIR);
}

QString path(const QString &relative)
{
    QString r = relative;
    while (r.startsWith(QLatin1Char('/')) || r.startsWith(QLatin1Char('\\')))
        r.remove(0, 1);
    return appPath() + QLatin1Char('/') + r;
}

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
        if (QFileInfo::exists(dst))
            continue;
        QDir().mkpath(QFileInfo(dst).absolutePath());
        if (!QFile::copy(src, dst)) {
            res.ok = false;
            res.failed << dst;
            continue;
        }
        // Shipped files may be read-only in the source; the user's copy is theirs to change.
        QFile::setPermissions(dst, QFile::permissions(dst) | QFile::WriteOwner | QFile::ReadOwner);
    }
    return res;
}

} // namespace AppPaths
