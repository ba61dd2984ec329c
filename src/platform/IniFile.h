#pragma once
#include <QString>
#include <optional>

// Reads a value from an INI file the way the program's data files and
// plug-ins expect: sections and keys without regard to case, the first
// match wins, blanks around the value and one pair of surrounding quotes
// removed; the file is read as a data file (Windows-1252 or UTF-8).
namespace IniFile {
// No value when the file, the section or the key is missing.
std::optional<QString> read(const QString &fileName, const QString &section, const QString &key);
}
