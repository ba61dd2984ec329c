/*
 * Looks up one key in one section of an INI file by scanning the file's lines once from the top
 * and returning the first match. Lines are trimmed, a "[name]" line switches whether the lines
 * after it count, and lines starting with ";" or lacking "=" are skipped.
 */
#include "IniFile.h"
#include "TextCodec.h"

namespace IniFile {

std::optional<QString> read(const QString &fileName, const QString &section, const QString &key)
{
    const std::optional<QStringList> lines = TextCodec::readDataLines(fileName);
    if (!lines)
        return std::nullopt;
    bool inSection = false;
    for (const QString &raw : *lines) {
        const QString line = raw.trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            const int close = line.indexOf(QLatin1Char(']'));
            // A header without "]" takes the rest of the line as its name: "[Main" reads as
            // "Main".
            const QString name = line.mid(1, close < 0 ? -1 : close - 1).trimmed();
            // A later header with the same name matches again, so a section split in two is
            // searched in both parts.
            inSection = name.compare(section.trimmed(), Qt::CaseInsensitive) == 0;
            continue;
        }
        if (!inSection || line.startsWith(QLatin1Char(';')))
            continue;
        const int eq = line.indexOf(QLatin1Char('='));
        if (eq < 0)
            continue;
        if (line.left(eq).trimmed().compare(key.trimmed(), Qt::CaseInsensitive) != 0)
            continue;
        QString v = line.mid(eq + 1).trimmed();
        // Only a matching pair goes, and only with two characters or more: a lone quote stays as
        // the value.
        if (v.size() >= 2 && ((v.startsWith(QLatin1Char('"')) && v.endsWith(QLatin1Char('"'))) ||
                              (v.startsWith(QLatin1Char('\'')) && v.endsWith(QLatin1Char('\'')))))
            v = v.mid(1, v.size() - 2);
        return v;
    }
    return std::nullopt;
}

} // namespace IniFile
