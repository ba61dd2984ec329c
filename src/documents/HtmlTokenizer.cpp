#include "HtmlTokenizer.h"

namespace {

bool isAsciiAlpha(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

char16_t asciiLower(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'A' && u <= u'Z') ? char16_t(u + 32) : u;
}

// A line break reaches the tokenizer as a line feed, whatever the file had.
bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f';
}

bool endsEndTagName(QChar c)
{
    return isBlank(c) || c == u'/' || c == u'>';
}

// The end of a tag's name: its first blank, "/" or ">".
qsizetype nameEndFrom(QStringView t, qsizetype i)
{
    while (i < t.size() && !endsEndTagName(t.at(i)))
        ++i;
    return i;
}

// The rest of a tag from the first character of its name, by the tag states
// of the tokenizer: the position after its ">", or -1 when the text ends
// first. onAttribute(start, end) gets each attribute name, onValue(start,
// end, quote, closed) the value of the attribute named last, as written:
// without its quotes, quote null for a bare value, closed false when the
// text ends inside it.
struct NoValues {
    void operator()(qsizetype, qsizetype, QChar, bool) const {}
};

template <typename Fn, typename ValueFn = NoValues>
qsizetype scanTag(QStringView t, qsizetype i, Fn &&onAttribute, ValueFn &&onValue = NoValues())
{
    enum class S { Name, BeforeAttrName, AttrName, AfterAttrName, BeforeValue, DoubleQuoted, SingleQuoted, Unquoted,
                   AfterQuoted, SelfClosing };
    S s = S::Name;
    qsizetype attrStart = 0;
    qsizetype valueStart = 0;
    const qsizetype n = t.size();
    for (; i < n; ++i) {
        const QChar c = t.at(i);
        switch (s) {
        case S::Name:
            if (isBlank(c))
                s = S::BeforeAttrName;
            else if (c == u'/')
                s = S::SelfClosing;
            else if (c == u'>')
                return i + 1;
            break;
        case S::BeforeAttrName:
            if (isBlank(c))
                break;
            if (c == u'/' || c == u'>') {
                s = S::AfterAttrName;
                --i;
                break;
            }
            // Even "=" here starts a name.
            attrStart = i;
            s = S::AttrName;
            break;
        case S::AttrName:
            if (isBlank(c) || c == u'/' || c == u'>') {
                onAttribute(attrStart, i);
                s = S::AfterAttrName;
                --i;
            } else if (c == u'=') {
                onAttribute(attrStart, i);
                s = S::BeforeValue;
            }
            break;
        case S::AfterAttrName:
            if (isBlank(c))
                break;
            if (c == u'/')
                s = S::SelfClosing;
            else if (c == u'=')
                s = S::BeforeValue;
            else if (c == u'>')
                return i + 1;
            else {
                attrStart = i;
                s = S::AttrName;
            }
            break;
        case S::BeforeValue:
            if (isBlank(c))
                break;
            valueStart = i + 1;
            if (c == u'"')
                s = S::DoubleQuoted;
            else if (c == u'\'')
                s = S::SingleQuoted;
            else if (c == u'>')
                return i + 1;
            else {
                s = S::Unquoted;
                valueStart = i;
                --i;
            }
            break;
        case S::DoubleQuoted:
            if (c == u'"') {
                onValue(valueStart, i, QChar(u'"'), true);
                s = S::AfterQuoted;
            }
            break;
        case S::SingleQuoted:
            if (c == u'\'') {
                onValue(valueStart, i, QChar(u'\''), true);
                s = S::AfterQuoted;
            }
            break;
        case S::Unquoted:
            if (isBlank(c) || c == u'>')
                onValue(valueStart, i, QChar(), true);
            if (isBlank(c))
                s = S::BeforeAttrName;
            else if (c == u'>')
                return i + 1;
            break;
        case S::AfterQuoted:
            if (isBlank(c))
                s = S::BeforeAttrName;
            else if (c == u'/')
                s = S::SelfClosing;
            else if (c == u'>')
                return i + 1;
            else {
                s = S::BeforeAttrName;
                --i;
            }
            break;
        case S::SelfClosing:
            if (c == u'>')
                return i + 1;
            s = S::BeforeAttrName;
            --i;
            break;
        }
    }
    // The text ends inside the tag: what was begun is there as far as it goes.
    if (s == S::AttrName)
        onAttribute(attrStart, n);
    else if (s == S::DoubleQuoted)
        onValue(valueStart, n, QChar(u'"'), false);
    else if (s == S::SingleQuoted)
        onValue(valueStart, n, QChar(u'\''), false);
    else if (s == S::Unquoted)
        onValue(valueStart, n, QChar(), true);
    return -1;
}

// Whether "</name" followed by a blank, "/" or ">" stands at at (the "<").
bool endTagAt(QStringView t, qsizetype at, QStringView name)
{
    const qsizetype after = at + 2 + name.size();
    return after < t.size() && t.at(at + 1) == u'/' && sameNameIgnoringCase(t.mid(at + 2, name.size()), name)
           && endsEndTagName(t.at(after));
}

// Where the content of a STYLE, XMP, TEXTAREA or TITLE element ends: the "<"
// of its end tag, or the end of the text.
qsizetype rawTextEnd(QStringView t, qsizetype from, QStringView name)
{
    for (qsizetype at = t.indexOf(u"</", from); at >= 0; at = t.indexOf(u"</", at + 2))
        if (endTagAt(t, at, name))
            return at;
    return t.size();
}

// The ASCII letters from i on, compared with "script" in any letter case;
// end receives where the letters stop.
bool lettersAreScript(QStringView t, qsizetype i, qsizetype *end)
{
    qsizetype k = i;
    while (k < t.size() && isAsciiAlpha(t.at(k)))
        ++k;
    *end = k;
    return sameNameIgnoringCase(t.mid(i, k - i), u"script");
}

// Where a SCRIPT element's content ends, by the script data states. After
// "<!--" the script is escaped: "</script>" still ends it there, but a
// "<script" followed by a blank, "/" or ">" makes it double-escaped, where
// "</script" only returns to escaped. "-->" in either leaves them.
qsizetype scriptDataEnd(QStringView t, qsizetype from)
{
    enum class S { Data, Escaped, DoubleEscaped };
    S s = S::Data;
    int dashes = 0;   // "-" just read in an escaped state, up to 2
    const qsizetype n = t.size();
    for (qsizetype i = from; i < n; ++i) {
        const QChar c = t.at(i);
        if (s == S::Data) {
            if (c != u'<')
                continue;
            if (endTagAt(t, i, u"script"))
                return i;
            if (t.mid(i + 1, 3) == u"!--") {
                // "<!-->" leaves at once: the two dashes are read already.
                s = S::Escaped;
                dashes = 2;
                i += 3;
            }
            continue;
        }
        if (c == u'-') {
            dashes = qMin(dashes + 1, 2);
            continue;
        }
        if (c == u'>') {
            if (dashes == 2)
                s = S::Data;
            dashes = 0;
            continue;
        }
        dashes = 0;
        if (c != u'<')
            continue;
        qsizetype end = 0;
        if (s == S::Escaped) {
            if (endTagAt(t, i, u"script"))
                return i;
            if (i + 1 < n && isAsciiAlpha(t.at(i + 1))) {
                // The character after the name is read with it.
                if (lettersAreScript(t, i + 1, &end) && end < n && endsEndTagName(t.at(end))) {
                    s = S::DoubleEscaped;
                    i = end;
                } else {
                    i = end - 1;
                }
            }
        } else if (i + 1 < n && t.at(i + 1) == u'/') {
            if (lettersAreScript(t, i + 2, &end) && end < n && endsEndTagName(t.at(end))) {
                s = S::Escaped;
                i = end;
            } else {
                i = end - 1;
            }
        }
    }
    return n;
}

// The end of a comment that starts at lt with "<!--": after "--" and any
// further dashes, a ">" or "!>".
qsizetype commentEnd(QStringView t, qsizetype lt)
{
    const qsizetype data = lt + 4;
    if (t.mid(data, 1) == u">")
        return data + 1;
    if (t.mid(data, 2) == u"->")
        return data + 2;
    const qsizetype n = t.size();
    // Each dash is looked at once: a page of many comments is one pass.
    for (qsizetype at = t.indexOf(u"--", data); at >= 0; at = t.indexOf(u"--", at)) {
        at += 2;
        while (at < n && t.at(at) == u'-')
            ++at;
        if (at < n && t.at(at) == u'>')
            return at + 1;
        if (at + 1 < n && t.at(at) == u'!' && t.at(at + 1) == u'>')
            return at + 2;
    }
    return -1;
}

enum class Content { None, Script, Raw, Escapable, ToTheEnd };

Content contentOf(QStringView name)
{
    if (sameNameIgnoringCase(name, u"script"))
        return Content::Script;
    if (sameNameIgnoringCase(name, u"style") || sameNameIgnoringCase(name, u"xmp"))
        return Content::Raw;
    if (sameNameIgnoringCase(name, u"textarea") || sameNameIgnoringCase(name, u"title"))
        return Content::Escapable;
    if (sameNameIgnoringCase(name, u"plaintext"))
        return Content::ToTheEnd;
    return Content::None;
}

} // namespace

bool sameNameIgnoringCase(QStringView a, QStringView b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (asciiLower(a.at(i)) != asciiLower(b.at(i)))
            return false;
    return true;
}

QList<HtmlToken> tokenizeHtml(QStringView t)
{
    QList<HtmlToken> tokens;
    const qsizetype n = t.size();
    const auto add = [&tokens, n](qsizetype start, qsizetype end, HtmlTokenKind kind, qsizetype nameStart = 0,
                                  qsizetype nameEnd = 0) {
        const bool closed = end >= 0;
        tokens.append({int(start), int(closed ? end : n), kind, int(nameStart), int(nameEnd), closed});
    };
    const auto noAttributes = [](qsizetype, qsizetype) {};
    qsizetype i = 0;
    while (i < n) {
        const qsizetype lt = t.indexOf(u'<', i);
        if (lt < 0 || lt + 1 >= n)
            break;
        const QChar next = t.at(lt + 1);
        if (isAsciiAlpha(next)) {
            const qsizetype nameEnd = nameEndFrom(t, lt + 1);
            const qsizetype end = scanTag(t, lt + 1, noAttributes);
            add(lt, end, HtmlTokenKind::StartTag, lt + 1, nameEnd);
            if (end < 0)
                break;
            i = end;
            const QStringView name = t.mid(lt + 1, nameEnd - lt - 1);
            qsizetype contentEnd = end;
            HtmlTokenKind kind = HtmlTokenKind::RawText;
            switch (contentOf(name)) {
            case Content::None:
                continue;
            case Content::Script:
                contentEnd = scriptDataEnd(t, end);
                break;
            case Content::Raw:
                contentEnd = rawTextEnd(t, end, name);
                break;
            case Content::Escapable:
                contentEnd = rawTextEnd(t, end, name);
                kind = HtmlTokenKind::EscapableRawText;
                break;
            case Content::ToTheEnd:
                contentEnd = n;
                break;
            }
            if (contentEnd > end)
                add(end, contentEnd, kind);
            i = contentEnd;
        } else if (next == u'/') {
            if (lt + 2 >= n)
                break;   // "</" at the end is text
            if (isAsciiAlpha(t.at(lt + 2))) {
                const qsizetype end = scanTag(t, lt + 2, noAttributes);
                add(lt, end, HtmlTokenKind::EndTag, lt + 2, nameEndFrom(t, lt + 2));
                if (end < 0)
                    break;
                i = end;
            } else {
                // "</>" is dropped; "</ x>" is a comment to its first ">".
                const qsizetype gt = t.indexOf(u'>', lt + 2);
                add(lt, gt < 0 ? -1 : gt + 1, HtmlTokenKind::Comment);
                if (gt < 0)
                    break;
                i = gt + 1;
            }
        } else if (next == u'!' || next == u'?') {
            qsizetype end;
            if (t.mid(lt, 4) == u"<!--") {
                end = commentEnd(t, lt);
            } else {
                // A declaration or processing instruction ends at its first
                // ">", quoted or not.
                const qsizetype gt = t.indexOf(u'>', lt + 2);
                end = gt < 0 ? -1 : gt + 1;
            }
            // Unclosed, a comment still holds the rest of the text.
            add(lt, end, HtmlTokenKind::Comment);
            if (end < 0)
                break;
            i = end;
        } else {
            i = lt + 1;
        }
    }
    return tokens;
}

bool tagHasAttribute(QStringView t, const HtmlToken &tag, QStringView attribute)
{
    for (const HtmlAttribute &a : tagAttributes(t, tag))
        if (sameNameIgnoringCase(a.name, attribute))
            return true;
    return false;
}

QList<HtmlAttribute> readTagAttributes(QStringView t)
{
    QList<HtmlAttribute> out;
    scanTag(
        t, 0,
        [&](qsizetype start, qsizetype end) {
            HtmlAttribute a;
            a.name.reserve(end - start);
            for (qsizetype i = start; i < end; ++i)
                a.name += QChar(asciiLower(t.at(i)));
            out.append(a);
        },
        [&](qsizetype start, qsizetype end, QChar quote, bool closed) {
            if (out.isEmpty())
                return;
            HtmlAttribute &a = out.last();
            a.valueStart = start;
            a.valueEnd = end;
            a.quote = quote;
            a.closed = closed;
            a.value = decodeAttributeValue(t.mid(start, end - start));
        });
    return out;
}

QList<HtmlAttribute> tagAttributes(QStringView t, const HtmlToken &tag)
{
    if (tag.kind != HtmlTokenKind::StartTag && tag.kind != HtmlTokenKind::EndTag)
        return {};
    QList<HtmlAttribute> attributes = readTagAttributes(t.mid(tag.nameStart, tag.end - tag.nameStart));
    for (HtmlAttribute &a : attributes) {
        if (a.valueStart >= 0) {
            a.valueStart += tag.nameStart;
            a.valueEnd += tag.nameStart;
        }
    }
    return attributes;
}
