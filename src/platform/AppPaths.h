#pragma once
#include <QString>
#include <QStringList>

// The installation folder. The program writes into it, so it is a per-user
// folder: $ORBELUNE_HOME when set, otherwise ~/.local/share/Orbelune, filled
// from the shipped tree at first start (files already there are kept).
namespace AppPaths {

QString appPath();                       // no trailing "/"
QString shippedDir();                    // the tree that fills it
QString path(const QString &relative);   // appPath() + "/" + relative

struct InstallResult {
    bool ok = true;
    QStringList failed;   // files or folders that could not be made
};
InstallResult ensureInstalled();

} // namespace AppPaths
