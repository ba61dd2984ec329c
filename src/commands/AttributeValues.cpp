/*
 * Escapes user-given values for the HTML that the writers produce: attribute values, either bare
 * or double-quoted, file names written as addresses, and names written as page text.
 * attributeValue scans the value for any character that would end a bare value and, on a hit,
 * hands the whole value to quotedValue. Both paths pass through withReferencesKept, so an "&" that
 * would begin a character reference becomes "&amp;".
 */
#include "commands/AttributeValues.h"

#include <algorithm>

namespace {

// True for each character after which a browser or a checker would no longer read a bare value as
// one piece; a single hit anywhere sends the whole value to quotedValue.
bool endsABareValue(QChar c)
{
    switch (c.unicode()) {
    case u' ':
    case u'\t':
    case u'\n':
    case u'\r':
    case u'\f':
    case u'"':
    case u'\'':
    case u'>':
    case u'<':
    case u'=':
    case u'`':
        return true;
    default:
        return false;
    }
}

bool isAsciiLetter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

// Every character reference starts "&#" or "&" and a letter; any other "&"
// is read as itself.
QString withReferencesKept(const QString &value)
{
    QString out;
    out.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        // At the last character, next is a null QChar, which is neither "#" nor a letter, so a
        // trailing "&" stays as it is: "a&" stays "a&", while "a&b" becomes "a&amp;b".
        const QChar next = i + 1 < value.size() ? value.at(i + 1) : QChar();
        if (c == u'&' && (next == u'#' || isAsciiLetter(next)))
            out += QLatin1String("&amp;");
        else
            out += c;
    }
    return out;
}

} // namespace

QString attributeValue(const QString &value)
{
    // An empty value is always quoted, since nothing written bare would leave the next attribute
    // read as its value; "x y" holds a blank and so becomes "\"x y\"".
    if (value.isEmpty() || std::any_of(value.cbegin(), value.cend(), endsABareValue))
        return quotedValue(value);
    return withReferencesKept(value);
}

QString quotedValue(const QString &value)
{
    QString inside = withReferencesKept(value);
    // References are handled before quotes are replaced, so the "&" of each "&quot;" added here is
    // not turned into "&amp;quot;".
    inside.replace(QLatin1Char('"'), QLatin1String("&quot;"));
    return QLatin1Char('"') + inside + QLatin1Char('"');
}

QString fileAddress(const QString &fileName)
{
    QString address;
    address.reserve(fileName.size());
    // A ":" is escaped only before the first "/": "b:c" becomes "b%3Ac" while "a/b:c" keeps its
    // colon.
    bool firstSegment = true;
    for (const QChar c : fileName) {
        switch (c.unicode()) {
        case u'/':
            firstSegment = false;
            address += c;
            break;
        case u':':
            // Before the first "/" a browser reads "foto:1.gif" as an
            // address of the scheme "foto".
            if (firstSegment)
                address += QLatin1String("%3A");
            else
                address += c;
            break;
        case u'\\':
            // A browser reads a backslash as "/".
            address += QLatin1String("%5C");
            break;
        case u'%':
            address += QLatin1String("%25");
            break;
        case u'#':
            address += QLatin1String("%23");
            break;
        case u'?':
            address += QLatin1String("%3F");
            break;
        default:
            address += c;
        }
    }
    return address;
}

QString pageText(const QString &text)
{
    // "&" first: the "&" of each "&lt;" is the writer's own.
    return QString(text)
        .replace(QLatin1Char('&'), QLatin1String("&amp;"))
        .replace(QLatin1Char('<'), QLatin1String("&lt;"));
}
