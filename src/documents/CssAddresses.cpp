#include "documents/CssAddresses.h"

#include <optional>

#include "documents/HtmlTokenizer.h"

namespace {

bool isHexDigit(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'f') || (u >= u'A' && u <= u'F');
}

char32_t hexValue(QChar c)
{
    const char16_t u = c.unicode();
    return u <= u'9' ? u - u'0' : (u | 0x20) - u'a' + 10;
}

bool isNewline(QChar c)
{
    return c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QLatin1Char('\f');
}

// Past a newline at i, CR LF counting as one.
qsizetype skipNewline(const QString &css, qsizetype i)
{
    if (css.at(i) == QLatin1Char('\r') && i + 1 < css.size() && css.at(i + 1) == QLatin1Char('\n'))
        return i + 2;
    return i + 1;
}

// The CSS escape whose "\" stands at i: appends the character it stands for
// and returns the position after it ("\28" and "\(" are both "(").
qsizetype readEscape(const QString &css, qsizetype i, QString &out)
{
    const qsizetype n = css.size();
    ++i;
    if (i >= n)
        return i;
    if (!isHexDigit(css.at(i))) {
        out += css.at(i);
        return i + 1;
    }
    char32_t code = 0;
    const qsizetype start = i;
    while (i < n && i - start < 6 && isHexDigit(css.at(i)))
        code = code * 16 + hexValue(css.at(i++));
    // One blank after a hexadecimal escape belongs to it.
    if (i < n && (css.at(i) == QLatin1Char(' ') || css.at(i) == QLatin1Char('\t')))
        ++i;
    else if (i < n && isNewline(css.at(i)))
        i = skipNewline(css, i);
    if (code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        code = 0xFFFD;
    out += QString::fromUcs4(&code, 1);
    return i;
}

// The quoted string whose quote stands at i; the position after it. A
// string broken by a line's end is no string: nothing.
std::optional<QString> readCssString(const QString &css, qsizetype &i)
{
    const qsizetype n = css.size();
    const QChar quote = css.at(i++);
    QString out;
    while (i < n) {
        const QChar c = css.at(i);
        if (c == quote) {
            ++i;
            return out;
        }
        if (isNewline(c))
            return std::nullopt;
        if (c == QLatin1Char('\\')) {
            if (i + 1 < n && isNewline(css.at(i + 1)))
                i = skipNewline(css, i + 1);   // a continued line
            else
                i = readEscape(css, i, out);
            continue;
        }
        out += c;
        ++i;
    }
    return out;
}

void skipCssBlanks(const QString &css, qsizetype &i)
{
    const qsizetype n = css.size();
    for (;;) {
        while (i < n && css.at(i).isSpace())
            ++i;
        if (i + 1 < n && css.at(i) == QLatin1Char('/') && css.at(i + 1) == QLatin1Char('*')) {
            const qsizetype end = css.indexOf(QLatin1String("*/"), i + 2);
            i = end < 0 ? n : end + 2;
            continue;
        }
        return;
    }
}

bool isCssNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('-') || c == QLatin1Char('_') || c.unicode() >= 0x80;
}

// The address of the url( whose "(" ends just before i; the position after its ")".
std::optional<QString> readCssUrl(const QString &css, qsizetype &i)
{
    const qsizetype n = css.size();
    // Blanks and control characters only: a no-break space begins the name.
    while (i < n && css.at(i).unicode() <= 0x20)
        ++i;
    std::optional<QString> value;
    if (i < n && (css.at(i) == QLatin1Char('"') || css.at(i) == QLatin1Char('\''))) {
        value = readCssString(css, i);
    } else {
        QString out;
        while (i < n && css.at(i) != QLatin1Char(')')) {
            if (css.at(i) == QLatin1Char('\\'))
                i = readEscape(css, i, out);
            else
                out += css.at(i++);
        }
        value = trimmedAddress(out);
    }
    const qsizetype close = css.indexOf(QLatin1Char(')'), i);
    i = close < 0 ? n : close + 1;
    if (value && value->isEmpty())
        return std::nullopt;
    return value;
}

} // namespace

void forEachCssAddress(const QString &css,
                       const std::function<void(const QString &address, qsizetype start, qsizetype end)> &f)
{
    const qsizetype n = css.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = css.at(i);
        if (c == QLatin1Char('/') && i + 1 < n && css.at(i + 1) == QLatin1Char('*')) {
            skipCssBlanks(css, i);
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            // A string outside url() and @import names nothing ("content").
            if (!readCssString(css, i))
                ++i;
        } else if (c == QLatin1Char('\\')) {
            QString ignored;
            i = readEscape(css, i, ignored);
        } else if (c == QLatin1Char('@') && QStringView(css).mid(i + 1, 6).compare(u"import", Qt::CaseInsensitive) == 0
                   && (i + 7 >= n || !isCssNameChar(css.at(i + 7)))) {
            i += 7;
            skipCssBlanks(css, i);
            // "@import url(...)" is taken as any url( is.
            if (i < n && (css.at(i) == QLatin1Char('"') || css.at(i) == QLatin1Char('\''))) {
                const qsizetype start = i;
                if (const std::optional<QString> v = readCssString(css, i); v && !v->isEmpty())
                    f(*v, start, i);
            }
        } else if ((c == QLatin1Char('u') || c == QLatin1Char('U'))
                   && QStringView(css).mid(i, 4).compare(u"url(", Qt::CaseInsensitive) == 0
                   && (i == 0 || !isCssNameChar(css.at(i - 1)))) {
            const qsizetype start = i;
            i += 4;
            if (const std::optional<QString> v = readCssUrl(css, i))
                f(*v, start, i);
        } else {
            ++i;
        }
    }
}

QString cssUrl(const QString &address)
{
    QString out = QStringLiteral("url(");
    for (const QChar c : address) {
        const char16_t u = c.unicode();
        if (u <= 0x20 || u == 0x7F || u == u'"' || u == u'\'' || u == u'(' || u == u')' || u == u'\\' || u == u'&'
            || u == u'<' || u == u'>')
            out += QLatin1Char('\\') + QString::number(uint(u), 16) + QLatin1Char(' ');
        else
            out += c;
    }
    return out + QLatin1Char(')');
}
