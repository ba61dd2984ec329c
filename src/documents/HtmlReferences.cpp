#include "HtmlTokenizer.h"

#include <QByteArray>
#include <QMultiHash>

#include <algorithm>
#include <iterator>

namespace {

struct NamedReference {
    const char16_t *name;   // with its ";", or without it when a browser also reads it so
    char32_t first, second;
};

// The standard's table, sorted by name.
constexpr NamedReference kNamed[] = {
#include "NamedReferences.inc"
};

// The longest name in the table, ";" included.
constexpr qsizetype kLongestName = 32;

bool isAsciiAlphanumeric(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
}

const NamedReference *findNamed(QStringView name)
{
    const auto less = [](const NamedReference &r, QStringView n) { return QStringView(r.name).compare(n) < 0; };
    const auto *it = std::lower_bound(std::begin(kNamed), std::end(kNamed), name, less);
    if (it == std::end(kNamed) || QStringView(it->name) != name)
        return nullptr;
    return it;
}

void appendCode(QString &out, char32_t code)
{
    out += QString::fromUcs4(&code, 1);
}

// What "&#128;" to "&#159;" stand for: the letters Windows-1252 has there,
// as the standard says; the five it leaves empty stay control characters.
char32_t numericReplacement(char32_t code)
{
    static constexpr char32_t c1[32] = {0x20AC, 0x81,   0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                        0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x8D,   0x017D, 0x8F,
                                        0x90,   0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                        0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x9D,   0x017E, 0x0178};
    if (code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return 0xFFFD;
    if (code >= 0x80 && code <= 0x9F)
        return c1[code - 0x80];
    return code;
}

int digitValue(QChar c, bool hex)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (hex && u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (hex && u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

// The reference whose "&" stands at at: appended to out, and the length it
// takes; 0 when the "&" is read as itself. In an attribute value a name
// without its ";" is no reference before "=", a letter or a digit.
qsizetype readReference(QStringView t, qsizetype at, QString &out, bool inAttribute = true)
{
    const qsizetype n = t.size();
    qsizetype i = at + 1;
    if (i < n && t.at(i) == u'#') {
        ++i;
        const bool hex = i < n && (t.at(i) == u'x' || t.at(i) == u'X');
        if (hex)
            ++i;
        const qsizetype digits = i;
        char32_t code = 0;
        for (int d; i < n && (d = digitValue(t.at(i), hex)) >= 0; ++i)
            code = code > 0x10FFFF ? code : code * (hex ? 16 : 10) + char32_t(d);
        if (i == digits)
            return 0;   // "&#" or "&#x" without digits is text
        if (i < n && t.at(i) == u';')
            ++i;
        appendCode(out, numericReplacement(code));
        return i - at;
    }
    qsizetype end = i;
    while (end < n && end - i < kLongestName && isAsciiAlphanumeric(t.at(end)))
        ++end;
    if (end == i)
        return 0;
    // The whole name with its ";", else the longest name a browser reads without one.
    const NamedReference *found = nullptr;
    qsizetype after = end;
    if (end < n && t.at(end) == u';')
        found = findNamed(t.mid(i, end + 1 - i));
    if (found) {
        after = end + 1;
    } else {
        for (qsizetype len = end - i; len > 0 && !found; --len) {
            found = findNamed(t.mid(i, len));
            after = i + len;
        }
        if (!found)
            return 0;
        // In an attribute "&copy=1" is text, as is "&copyx".
        if (inAttribute && after < n && (t.at(after) == u'=' || isAsciiAlphanumeric(t.at(after))))
            return 0;
    }
    appendCode(out, found->first);
    if (found->second)
        appendCode(out, found->second);
    return after - at;
}

bool isUrlBlank(QChar c)
{
    return c.unicode() <= 0x20;
}

// "%xx" turned into the byte it stands for, a run of such bytes read as
// UTF-8, as a browser asks the server for them. A "%" that two hexadecimal
// digits do not follow is an ordinary character of the name.
QString decodePercentEscapes(const QString &path)
{
    QString out;
    out.reserve(path.size());
    QByteArray bytes;
    const qsizetype n = path.size();
    for (qsizetype i = 0; i < n;) {
        if (path.at(i) == u'%' && i + 2 < n) {
            const int high = digitValue(path.at(i + 1), true);
            const int low = digitValue(path.at(i + 2), true);
            if (high >= 0 && low >= 0) {
                bytes += char(high * 16 + low);
                i += 3;
                continue;
            }
        }
        if (!bytes.isEmpty()) {
            out += QString::fromUtf8(bytes);
            bytes.clear();
        }
        out += path.at(i++);
    }
    if (!bytes.isEmpty())
        out += QString::fromUtf8(bytes);
    return out;
}

} // namespace

QString trimmedAddress(QStringView address)
{
    qsizetype from = 0, to = address.size();
    while (from < to && isUrlBlank(address.at(from)))
        ++from;
    while (to > from && isUrlBlank(address.at(to - 1)))
        --to;
    return address.mid(from, to - from).toString();
}

QString decodeAttributeValue(QStringView raw)
{
    if (!raw.contains(u'&'))
        return raw.toString();
    QString out;
    out.reserve(raw.size());
    for (qsizetype i = 0; i < raw.size();) {
        if (raw.at(i) == u'&') {
            if (const qsizetype taken = readReference(raw, i, out)) {
                i += taken;
                continue;
            }
        }
        out += raw.at(i++);
    }
    return out;
}

qsizetype characterReferenceLength(QStringView text, qsizetype at)
{
    if (at < 0 || at >= text.size() || text.at(at) != u'&')
        return 0;
    QString ignored;
    return readReference(text, at, ignored, false);
}

QStringList characterReferenceNames(char32_t c)
{
    // By character, made once: a page may hold thousands of references.
    static const QMultiHash<char32_t, qsizetype> byCharacter = [] {
        QMultiHash<char32_t, qsizetype> made;
        for (qsizetype k = std::size(kNamed) - 1; k >= 0; --k)
            if (!kNamed[k].second)
                made.insert(kNamed[k].first, k);
        return made;
    }();
    QStringList names;
    // The last inserted comes first: inserted from the end, that is the table's order.
    for (qsizetype k : byCharacter.values(c))
        names.append(QString::fromUtf16(kNamed[k].name));
    return names;
}

qsizetype addressPathEnd(QStringView address)
{
    for (qsizetype i = 0; i < address.size(); ++i)
        if (address.at(i) == u'#' || address.at(i) == u'?')
            return i;
    return address.size();
}

QString addressPath(QStringView address)
{
    qsizetype from = 0, to = address.size();
    while (from < to && isUrlBlank(address.at(from)))
        ++from;
    while (to > from && isUrlBlank(address.at(to - 1)))
        --to;
    QString path;
    path.reserve(to - from);
    for (qsizetype i = from; i < to; ++i) {
        const QChar c = address.at(i);
        if (c == u'#' || c == u'?')
            break;
        if (c == u'\t' || c == u'\n' || c == u'\r')
            continue;
        path += c == u'\\' ? QChar(u'/') : c;
    }
    if (!path.contains(u'%'))
        return path;
    return decodePercentEscapes(path);
}

bool isFileAddressAttribute(QStringView name)
{
    for (const char16_t *known :
         {u"href", u"src", u"background", u"lowsrc", u"dynsrc", u"data", u"action", u"poster"})
        if (name == known)
            return true;
    return false;
}

QString attributeAddressPath(QStringView raw)
{
    return addressPath(decodeAttributeValue(raw));
}
