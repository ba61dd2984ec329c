/*
 * Reads and stores preference text through the settings service, works out a folder default at run
 * time, and holds the rules that turn stored text into counts, colour numbers, flags and text.
 */
#include "core/base/Preferences.h"

#include <QDir>
#include <QStandardPaths>
#include <limits>

#include "platform/Services.h"

std::optional<QString> storedPreference(const char *section, const char *key)
{
    return Services::settings().value(QString::fromUtf8(section), QString::fromUtf8(key));
}

void storePreference(const char *section, const char *key, const QString &text)
{
    Services::settings().set(QString::fromUtf8(section), QString::fromUtf8(key), text);
}

QString FolderPref::fallback() const
{
    QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (documents.isEmpty())
        documents = QDir::homePath();
    return QDir(documents).filePath(QString::fromUtf8(documentsFolder));
}

namespace PrefRules {

namespace {

// Digits only after the blanks around are dropped; no value otherwise.
std::optional<qint64> digits(const QString &text, qint64 cap)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    qint64 v = 0;
    for (const QChar c : t) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
        // Clamping at cap + 1 keeps a long digit string from overflowing while still marking it as
        // too large: with cap 16777215, "99999999" stops at 16777216.
        v = std::min(cap + 1, v * 10 + (c.unicode() - '0'));
    }
    return v;
}

} // namespace

std::optional<int> parseCount(const QString &text)
{
    constexpr qint64 largest = std::numeric_limits<int>::max();
    const std::optional<qint64> v = digits(text, largest);
    if (!v)
        return std::nullopt;
    // A count beyond the range of int comes back as cap + 1 and is lowered to the largest int.
    return int(std::min(*v, largest));
}

std::optional<int> parseColorNumber(const QString &text)
{
    constexpr qint64 white = 0xFFFFFF;
    const std::optional<qint64> v = digits(text, white);
    // Too large counts as unreadable, so the preference's default applies.
    if (!v || *v > white)
        return std::nullopt;
    return int(*v);
}

std::optional<bool> parseExactOne(const QString &text)
{
    // There is always a value, so the declared fallback applies only when the key is missing; " 1"
    // reads as no.
    return text == QLatin1String("1");
}

std::optional<bool> parseNumberOne(const QString &text)
{
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    return ok && v == 1;
}

std::optional<QString> parseText(const QString &text)
{
    return text;
}

} // namespace PrefRules
