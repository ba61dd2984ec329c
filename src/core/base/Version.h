/*
 * Constants for the program's name, description, title and version numbers; text() builds the
 * shown version from the major and revision numbers.
 */
#pragma once
#include <QString>

namespace Version {
inline constexpr int Major = 6;
inline constexpr int Minor = 0;
inline constexpr int Revision = 6;
inline const QString ProductName = QStringLiteral("Orbelune");
inline const QString FileDescription = QStringLiteral("Orbelune, Svensk HTML-Editor");
inline const QString AppTitle = QStringLiteral("Orbelune");
// "Version 6.6": the minor number is never shown.
inline QString text() { return QStringLiteral("Version %1.%2").arg(Major).arg(Revision); }
}
