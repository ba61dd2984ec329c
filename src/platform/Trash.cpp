#include "Trash.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

bool QtTrash::moveToTrash(const QString &path)
{
    const QFileInfo before(path);
    if (!before.exists() && !before.isSymLink())
        return false;
    // Without the data folder Qt 6.4 reports success and drops the file into
    // the current folder, so make sure the folder is there first.
    const QString dataHome = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (dataHome.isEmpty() || !QDir().mkpath(dataHome))
        return false;
    QString where;
    QFile f(path);
    if (!f.moveToTrash())
        return false;
    where = f.fileName();
    // The file must be gone from its place and the new place must be a trash folder.
    if (QFileInfo::exists(path))
        return false;
    return where.contains(QStringLiteral("/Trash/")) || where.contains(QStringLiteral("/.Trash"));
}
