/*
 * Turns a table template into the lines of its file and back, and checks a template's name. lines
 * writes the version mark, the twelve settings and then every cell, each flattened to one line;
 * read checks the mark and splits the lines after it by position only.
 */
#include "dialogs/TableTemplates.h"

namespace TableTemplates {

namespace {

// Each line break becomes one blank, and CR LF counts as one: "a\r\nb" gives "a b", while "a\r\rb"
// gives "a  b".
QString oneLine(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
            continue;   // CR LF is one break: its LF gives the blank
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n') || c == QChar::ParagraphSeparator
            || c == QChar::LineSeparator)
            out += QLatin1Char(' ');
        else
            out += c;
    }
    return out;
}

} // namespace

QStringList lines(const Template &t)
{
    QStringList out{VersionMark};
    for (int i = 0; i < SettingCount; ++i)
        out << oneLine(t.settings.value(i));
    for (const QStringList &row : t.cells)
        for (const QString &cell : row)
            out << oneLine(cell);
    return out;
}

std::optional<Loaded> read(const QStringList &fileLines)
{
    if (fileLines.isEmpty() || fileLines.first() != VersionMark)
        return std::nullopt;
    Loaded l;
    // mid takes only what is there: a file of 5 lines gives 4 settings and no cell lines.
    l.settings = fileLines.mid(1, SettingCount);
    l.cellLines = fileLines.mid(1 + SettingCount);
    return l;
}

QString fileName(const QString &typed)
{
    return typed.left(MaxNameLength);
}

bool isUsableName(const QString &name)
{
    if (name.isEmpty() || name.contains(QLatin1String("..")))
        return false;
    for (const QChar c : name) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            return false;
        if (QStringLiteral("/\\:*?\"<>|").contains(c))
            return false;
    }
    return true;
}

} // namespace TableTemplates
