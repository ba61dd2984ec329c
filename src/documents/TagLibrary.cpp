/*
 * Reads and interprets the tag library data file, whose lines hold an entry up to the first '>',
 * then optionally '=' and a comma-separated attribute list; each item is a name, optionally
 * followed by '|' and choices separated by '|'. ParseString does all the splitting and leaves an
 * empty slot at index 0, which each caller skips by counting from 1. The finders pick a line for
 * the help line, the attribute dialog and the wizard. survey checks every line and records why one
 * cannot be used, and skippedReport turns those records into Swedish text.
 */
#include "TagLibrary.h"

#include <QDateTime>
#include <QFileInfo>

#include "platform/AppPaths.h"
#include "platform/TextCodec.h"

namespace TagLibrary {

QString path()
{
    return AppPaths::path(QStringLiteral("sys/codelib2.dat"));
}

bool exists()
{
    return QFileInfo(path()).isFile();
}

std::optional<QStringList> readLines(const QString &file)
{
    // Read on every blank and ">" typed in a tag: the lines are kept while
    // the file is unchanged, so typing never waits for the disk.
    struct Kept {
        QString file;
        qint64 size = -1;
        QDateTime modified;
        QStringList lines;
    };
    // One file is kept at a time: a different path or a changed size or modification time reads
    // again, and a failed read empties the cache. A path that is not a regular file gives nothing
    // and leaves the cache as it is.
    static Kept kept;
    const QFileInfo fi(file);
    if (!fi.isFile())
        return std::nullopt;
    if (kept.file == file && kept.size == fi.size() && kept.modified == fi.lastModified())
        return kept.lines;
    std::optional<QStringList> lines = TextCodec::readDataLines(file);
    if (lines)
        kept = Kept{file, fi.size(), fi.lastModified(), *lines};
    else
        kept = Kept{};
    return lines;
}

int ParseString(QStringList &result, const QString &text, const QString &separator)
{
    // Index 0 is a placeholder; the pieces start at index 1 and the return value is their count.
    // Example: "a,b,,c" with "," gives "", "a", "b", "", "c" and returns 4; an empty text gives
    // one empty piece and returns 1.
    result = QStringList{QString()};
    // An empty separator would match everywhere, so the whole text is the one piece.
    if (separator.isEmpty()) {
        result.append(text);
        return 1;
    }
    qsizetype from = 0;
    for (;;) {
        const qsizetype at = text.indexOf(separator, from, Qt::CaseSensitive);
        if (at < 0) {
            result.append(text.mid(from));
            break;
        }
        result.append(text.mid(from, at - from));
        from = at + separator.size();
    }
    return int(result.size() - 1);
}

std::optional<QString> attributeList(const QString &line)
{
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    if (eq < 0)
        return std::nullopt;
    // Everything after the first '=', which may be empty.
    return line.mid(eq + 1);
}

QList<AttributeItem> parseAttributeList(const QString &list)
{
    QList<AttributeItem> items;
    QStringList parts;
    const int n = ParseString(parts, list, QStringLiteral(","));
    for (int i = 1; i <= n; ++i) {
        const QString &item = parts.at(i);
        AttributeItem a;
        const qsizetype bar = item.indexOf(QLatin1Char('|'));
        // Example: "ALIGN|left|right" gives name ALIGN with choices left and right, "WIDTH" a name
        // without choices, and "ALIGN|" choices holding one empty string.
        if (bar < 0) {
            a.name = item;
        } else {
            a.name = item.left(bar);
            a.hasChoices = true;
            QStringList choices;
            const int m = ParseString(choices, item.mid(bar + 1), QStringLiteral("|"));
            for (int k = 1; k <= m; ++k)
                a.choices.append(choices.at(k));
        }
        items.append(a);
    }
    return items;
}

std::optional<QString> findSyntaxHelpLine(const QStringList &lines, const QString &typedTag)
{
    // Example: typed "<table" matches a line starting "<TABLE>" in any case; "<tab" does not,
    // since '>' must follow the typed text.
    const QString key = typedTag + QLatin1Char('>');
    for (const QString &line : lines) {
        if (line.startsWith(key, Qt::CaseInsensitive))
            return line;
    }
    return std::nullopt;
}

std::optional<QString> findAttribDialogLine(const QStringList &lines, const QString &tagName)
{
    for (const QString &line : lines) {
        if (line.size() > MaxLineLength || !line.contains(QLatin1Char('=')))
            continue;
        // Compares the characters after the first one with tagName, in any case, for tagName's
        // length only.
        if (QStringView(line).mid(1, tagName.size()).compare(tagName, Qt::CaseInsensitive) == 0)
            return line;
    }
    return std::nullopt;
}

QStringList wizardTagEntries(const QStringList &lines)
{
    QStringList out;
    for (const QString &line : lines) {
        const qsizetype gt = line.indexOf(QLatin1Char('>'));
        if (gt >= 0)
            out.append(line.left(gt + 1));
    }
    return out;
}

std::optional<QString> findWizardLine(const QStringList &lines, const QString &entry)
{
    for (const QString &line : lines) {
        if (line.size() > MaxLineLength)
            continue;
        const qsizetype gt = line.indexOf(QLatin1Char('>'));
        if (gt < 0 || !line.contains(QLatin1Char('=')))
            continue;
        // Only the line's entry is upper-cased, so entry matches only when given in capitals.
        if (line.left(gt + 1).toUpper() == entry)
            return line;
    }
    return std::nullopt;
}

QString versionLabel(const QStringList &lines)
{
    QString label;
    for (const QString &line : lines) {
        // The last version line wins; its label is the line without the leading ':'.
        if (line.left(13).compare(QLatin1String(":HTML-VERSION"), Qt::CaseInsensitive) == 0)
            label = line.mid(1);
    }
    return label;
}

QString selectionTagName(const QString &selection)
{
    const qsizetype blank = selection.indexOf(QLatin1Char(' '));
    return blank < 0 ? selection : selection.left(blank);
}

QStringList missingAttributeEntries(const QString &selection, const QString &attributeList)
{
    // The dialog keeps room for twenty names; items past that are not offered.
    constexpr int MaxItems = 20;
    const QString sel = selection.toUpper();
    QStringList out;
    const QList<AttributeItem> items = parseAttributeList(attributeList);
    // The limit counts every item, with choices or not.
    for (int i = 0; i < items.size() && i < MaxItems; ++i) {
        const AttributeItem &a = items.at(i);
        if (!a.hasChoices)
            continue;
        const QString name = a.name.toUpper();
        // Attributes already written in the selection as NAME= are not offered again. Example:
        // selection "<img align=top" with list "ALIGN|top|bottom,BORDER|0|1" gives BORDER=0 and
        // BORDER=1.
        if (sel.contains(name + QLatin1Char('=')))
            continue;
        for (const QString &choice : a.choices)
            out.append(name + QLatin1Char('=') + choice);
    }
    return out;
}

namespace {

bool isVersionLine(const QString &line)
{
    return line.left(13).compare(QLatin1String(":HTML-VERSION"), Qt::CaseInsensitive) == 0;
}

} // namespace

Survey survey(const QStringList &lines)
{
    Survey s;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString &line = lines.at(i);
        // Line numbers in the records are 1-based.
        const int number = int(i + 1);
        if (line.size() > MaxLineLength) {
            s.skipped.append({number, Skipped::Why::TooLong, QString()});
            continue;
        }
        // A version line holding a '>' is also checked as a tag line below.
        if (isVersionLine(line))
            s.version = line.mid(1);
        const qsizetype gt = line.indexOf(QLatin1Char('>'));
        if (gt < 0) {
            // Blank lines and version lines without '>' are not reported.
            if (!isVersionLine(line) && !line.trimmed().isEmpty())
                s.skipped.append({number, Skipped::Why::NoTagText, QString()});
            continue;
        }
        const QString entry = line.left(gt + 1);
        // The entry is listed even when the checks below then report its line.
        s.entries.append(entry);
        const std::optional<QString> list = attributeList(line);
        if (!list) {
            s.skipped.append({number, Skipped::Why::NoAttributes, entry});
            continue;
        }
        if (entry.toUpper() != entry) {
            s.skipped.append({number, Skipped::Why::NotUpperCase, entry});
            continue;
        }
        for (const AttributeItem &a : parseAttributeList(*list)) {
            // An item with neither name nor choices, such as one after a trailing comma, passes
            // unreported; NoName records the entry, NoChoices the attribute's name.
            if (a.hasChoices && a.name.isEmpty())
                s.skipped.append({number, Skipped::Why::NoName, entry});
            else if (!a.hasChoices && !a.name.isEmpty())
                s.skipped.append({number, Skipped::Why::NoChoices, a.name});
        }
    }
    return s;
}

QString skippedReport(const QList<Skipped> &skipped, int shown)
{
    QStringList out;
    for (const Skipped &k : skipped) {
        // At most shown lines; with shown 0 only the count line is given. Example: 12 records and
        // shown 10 give ten lines and "... och 2 till.".
        if (out.size() == shown)
            break;
        const QString at = QStringLiteral("Rad %1: ").arg(k.line);
        switch (k.why) {
        case Skipped::Why::NoTagText:
            out << at + QStringLiteral("ingen html-kod (\">\" saknas), raden hoppas över");
            break;
        case Skipped::Why::NoAttributes:
            out << at + k.what + QStringLiteral(" saknar \"=\" och attributlista, koden kan inte väljas");
            break;
        case Skipped::Why::NotUpperCase:
            out << at + k.what + QStringLiteral(" är inte skriven med versaler, koden kan inte väljas");
            break;
        case Skipped::Why::NoChoices:
            out << at + QStringLiteral("attributet ") + k.what
                       + QStringLiteral(" saknar \"|\" och har inga värden att välja");
            break;
        case Skipped::Why::NoName:
            out << at + QStringLiteral("ett attribut i ") + k.what
                       + QStringLiteral(" saknar namn före \"|\" och hoppas över");
            break;
        case Skipped::Why::TooLong:
            out << at + QStringLiteral("raden är längre än %1 tecken och hoppas över").arg(MaxLineLength);
            break;
        }
    }
    if (skipped.size() > out.size())
        out << QStringLiteral("... och %1 till.").arg(skipped.size() - out.size());
    return out.join(QLatin1Char('\n'));
}

} // namespace TagLibrary
