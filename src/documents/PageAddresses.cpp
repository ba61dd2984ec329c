/*
 * Finds every address on a page that a browser would load or follow, in one pass over the
 * tokenizer's tokens. A closed start tag yields addresses from its attributes: the whole value of
 * an address attribute, each SRCSET candidate from srcsetCandidates, url() and @import inside a
 * STYLE attribute, and the address in a META refresh's CONTENT from refreshAddress. Raw text that
 * directly follows a STYLE start tag yields CSS addresses placed in the page's text.
 * keptAttributes drops repeated attributes for every tag. One PageAddress is overwritten and
 * handed out for each report, so a callback must copy whatever it keeps.
 */
#include "documents/PageAddresses.h"

#include "documents/CssAddresses.h"

namespace {

// Only these five characters count as blanks; vertical tab and non-ASCII spaces such as U+00A0
// count as text.
bool isAsciiBlank(QChar c)
{
    const char16_t u = c.unicode();
    return u == u' ' || u == u'\t' || u == u'\n' || u == u'\r' || u == u'\f';
}

// Sets bit 0x20 on A–Z only ('I' becomes 'i'), so non-ASCII letters keep their case and the result
// never depends on the locale.
QString lowerAscii(QStringView s)
{
    QString out = s.toString();
    for (QChar &c : out)
        if (c.unicode() >= u'A' && c.unicode() <= u'Z')
            c = QChar(c.unicode() | 0x20);
    return out;
}

// The attributes of a start tag as the browser keeps them: of one named
// twice, the first.
QList<HtmlAttribute> keptAttributes(QStringView text, const HtmlToken &tag)
{
    QList<HtmlAttribute> kept;
    for (const HtmlAttribute &a : tagAttributes(text, tag)) {
        bool seen = false;
        for (const HtmlAttribute &k : std::as_const(kept))
            seen = seen || k.name == a.name;
        if (!seen)
            kept.append(a);
    }
    return kept;
}

} // namespace

QList<std::pair<qsizetype, qsizetype>> srcsetCandidates(QStringView value)
{
    QList<std::pair<qsizetype, qsizetype>> out;
    const qsizetype n = value.size();
    qsizetype i = 0;
    for (;;) {
        // Leading blanks, and the commas between candidates, are skipped, so ",, a.jpg" gives the
        // same candidate as "a.jpg".
        while (i < n && (isAsciiBlank(value.at(i)) || value.at(i) == u','))
            ++i;
        if (i >= n)
            break;
        const qsizetype start = i;
        // The address runs to the next blank and keeps any commas inside it: "a.jpg,b.jpg 2x" is a
        // single candidate.
        while (i < n && !isAsciiBlank(value.at(i)))
            ++i;
        qsizetype end = i;
        // end - 1 is at least start, because the character at start is neither a blank nor a
        // comma. For "a.jpg, b.jpg" the first token "a.jpg," is cut back to "a.jpg", giving [0,
        // 5).
        if (value.at(end - 1) == u',') {
            // No width or density: the comma ends the candidate.
            while (end > start && value.at(end - 1) == u',')
                --end;
        } else {
            // Its descriptors run to the next comma outside brackets.
            bool inParens = false;
            // For "a.jpg 1x, b.jpg 2x" this scan stops at the comma at index 8, and the next round
            // finds "b.jpg" at [10, 15). A comma inside parentheses does not end the descriptors.
            for (; i < n; ++i) {
                const QChar c = value.at(i);
                if (c == u'(')
                    inParens = true;
                else if (c == u')')
                    inParens = false;
                else if (c == u',' && !inParens)
                    break;
            }
        }
        if (end > start)
            out.append({start, end});
    }
    return out;
}

std::optional<std::pair<qsizetype, qsizetype>> refreshAddress(QStringView content)
{
    // The browser's reading: a delay, then ";" or "," and, optionally,
    // "url=" and a quote; whatever stands after that is the address.
    const qsizetype n = content.size();
    qsizetype i = 0;
    const auto skipBlanks = [&] {
        while (i < n && isAsciiBlank(content.at(i)))
            ++i;
    };
    skipBlanks();
    const qsizetype delayStart = i;
    while (i < n && (content.at(i).unicode() >= u'0' && content.at(i).unicode() <= u'9'))
        ++i;
    // The delay must begin with a digit or a '.', so ".5" passes and "abc" gives nothing.
    if (i == delayStart && (i >= n || content.at(i) != u'.'))
        return std::nullopt;
    while (i < n && ((content.at(i).unicode() >= u'0' && content.at(i).unicode() <= u'9') || content.at(i) == u'.'))
        ++i;
    // A bare delay such as "5" names no address.
    if (i >= n)
        return std::nullopt;
    // "5x" is rejected, but "5 sida.htm" passes: the separator is optional when a blank follows
    // the delay.
    if (!isAsciiBlank(content.at(i)) && content.at(i) != u';' && content.at(i) != u',')
        return std::nullopt;
    skipBlanks();
    if (i < n && (content.at(i) == u';' || content.at(i) == u','))
        ++i;
    skipBlanks();
    if (i >= n)
        return std::nullopt;
    const qsizetype urlWord = i;
    // Checks "url" without regard to case; i + 2 < n keeps the three reads inside the content. For
    // "5; url='sida.htm'" i moves from 3 to 6, passes the '=' at 6, and stops on the quote at 7.
    if ((content.at(i) == u'u' || content.at(i) == u'U') && i + 2 < n
        && (content.at(i + 1) == u'r' || content.at(i + 1) == u'R')
        && (content.at(i + 2) == u'l' || content.at(i + 2) == u'L')) {
        i += 3;
        skipBlanks();
        if (i < n && content.at(i) == u'=') {
            ++i;
            skipBlanks();
        } else {
            i = urlWord;   // "url" not followed by "=" is the address itself
        }
    }
    QChar quote;
    if (i < n && (content.at(i) == u'"' || content.at(i) == u'\'')) {
        quote = content.at(i);
        ++i;
    }
    // An unquoted address, or a quote that is never closed, runs to the end of the content with
    // trailing blanks kept. In the example the closing quote is at 16, so the result is [8, 16),
    // which is "sida.htm".
    qsizetype end = n;
    if (!quote.isNull()) {
        const qsizetype q = content.indexOf(quote, i);
        if (q >= 0)
            end = q;
    }
    // An empty address, such as "5; url=''", gives nothing.
    if (end <= i)
        return std::nullopt;
    return std::make_pair(i, end);
}

// Only the first HTTP-EQUIV counts, because keptAttributes drops later copies. Its value goes
// through trimmedAddress and is compared ignoring case.
bool isRefreshTag(QStringView text, const HtmlToken &tag)
{
    if (tag.kind != HtmlTokenKind::StartTag || !sameNameIgnoringCase(tokenName(text, tag), u"meta"))
        return false;
    for (const HtmlAttribute &a : keptAttributes(text, tag))
        if (a.name == QLatin1String("http-equiv"))
            return sameNameIgnoringCase(trimmedAddress(a.value), u"refresh");
    return false;
}

void forEachPageAddress(QStringView text, const QList<HtmlToken> &tokens,
                        const std::function<void(const PageAddress &)> &f)
{
    for (qsizetype t = 0; t < tokens.size(); ++t) {
        const HtmlToken &token = tokens.at(t);
        if (token.kind == HtmlTokenKind::RawText) {
            // A STYLE element's content: the start tag stands right before it.
            if (t == 0 || tokens.at(t - 1).kind != HtmlTokenKind::StartTag
                || !sameNameIgnoringCase(tokenName(text, tokens.at(t - 1)), u"style"))
                continue;
            PageAddress found;
            found.place = PageAddressPlace::StyleElement;
            found.tag = tokens.at(t - 1);
            found.tagName = QStringLiteral("style");
            // forEachCssAddress reports positions inside css, so adding token.start turns them
            // into positions in the page's text.
            const QString css = text.mid(token.start, token.end - token.start).toString();
            forEachCssAddress(css, [&](const QString &address, qsizetype start, qsizetype end) {
                found.address = address;
                found.start = token.start + start;
                found.end = token.start + end;
                f(found);
            });
            continue;
        }
        // A tag the text ends inside of is dropped by the browser: it loads nothing.
        if (token.kind != HtmlTokenKind::StartTag || !token.closed)
            continue;
        PageAddress found;
        found.tag = token;
        found.tagName = lowerAscii(tokenName(text, token));
        const QList<HtmlAttribute> attributes = keptAttributes(text, token);
        bool refresh = false;
        // The refresh check is done before the loop over the attributes, so a CONTENT written
        // before HTTP-EQUIV is still read.
        if (found.tagName == QLatin1String("meta"))
            refresh = isRefreshTag(text, token);
        for (const HtmlAttribute &a : attributes) {
            // An attribute written without a value has a negative valueStart and names nothing.
            if (a.valueStart < 0)
                continue;
            found.attribute = a;
            // Address attributes are tested first, so an attribute that isFileAddressAttribute
            // accepts is never also read as SRCSET, STYLE or CONTENT.
            if (isFileAddressAttribute(a.name)) {
                found.place = PageAddressPlace::Attribute;
                found.address = a.value;
                // For an attribute, start and end are positions in a.value, not in the page.
                found.start = 0;
                found.end = a.value.size();
                f(found);
            } else if (a.name == QLatin1String("srcset")) {
                found.place = PageAddressPlace::Srcset;
                for (const auto &[start, end] : srcsetCandidates(a.value)) {
                    found.address = a.value.mid(start, end - start);
                    found.start = start;
                    found.end = end;
                    f(found);
                }
            } else if (a.name == QLatin1String("style")) {
                found.place = PageAddressPlace::StyleAttribute;
                forEachCssAddress(a.value, [&](const QString &address, qsizetype start, qsizetype end) {
                    found.address = address;
                    found.start = start;
                    found.end = end;
                    f(found);
                });
            } else if (refresh && a.name == QLatin1String("content")) {
                if (const auto span = refreshAddress(a.value)) {
                    found.place = PageAddressPlace::Refresh;
                    found.start = span->first;
                    found.end = span->second;
                    found.address = a.value.mid(span->first, span->second - span->first);
                    f(found);
                }
            }
        }
    }
}

QList<PageAddress> pageAddresses(QStringView text)
{
    QList<PageAddress> out;
    // Each report is copied into the list, because the callback receives the same PageAddress,
    // overwritten, every time.
    forEachPageAddress(text, tokenizeHtml(text), [&out](const PageAddress &a) { out.append(a); });
    return out;
}
