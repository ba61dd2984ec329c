/*
 * Reads HTML and script text the way a browser would: character references, start tags and their
 * attributes, the visible text, whether a page begins with a body or a frameset, quoted strings in
 * scripts, and file addresses. decodeReferences turns each "&" reference into characters through
 * referenceAt and the shared table of names. tagAt parses one start tag and is used by
 * readStartTags, readText and treeTokens. Each of those three walks the markup from "<" to "<",
 * skipping comments and the content of script-like elements. readDocumentStart runs a small state
 * machine over treeTokens to choose between a body and a frameset.
 */
#include "support/BrowserReading.h"

#include <QHash>
#include <algorithm>
#include <QUrl>

namespace BrowserReading {

namespace {

// Only ASCII letters and digits count, so a non-ASCII letter ends a reference name.
bool isAsciiAlphanumeric(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
}

// In base 10 the letters a to f give -1, so "&#1a" stops reading digits after "1".
int digitValue(QChar c, int base)
{
    if (c >= u'0' && c <= u'9')
        return c.unicode() - u'0';
    if (base == 16 && c >= u'a' && c <= u'f')
        return c.unicode() - u'a' + 10;
    if (base == 16 && c >= u'A' && c <= u'F')
        return c.unicode() - u'A' + 10;
    return -1;
}

// Only these five blanks separate the parts of a tag, unlike QChar::isSpace, which also accepts
// other Unicode spaces such as U+00A0.
bool isTagSpace(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f';
}

struct Named {
    QString text;
    bool legacy;   // read also without its ";"
};

// Built on the first call and shared by every later one. Lookups are case-sensitive, so "AMP" and
// "amp" are separate entries.
const QHash<QString, Named> &namedReferences()
{
    static const QHash<QString, Named> names = [] {
        QHash<QString, Named> h;
        // U+00A0 to U+00FF in order: every one is read without ";" too.
        static const char *const latin1[] = {
            "nbsp",   "iexcl",  "cent",   "pound",  "curren", "yen",    "brvbar", "sect",   "uml",    "copy",
            "ordf",   "laquo",  "not",    "shy",    "reg",    "macr",   "deg",    "plusmn", "sup2",   "sup3",
            "acute",  "micro",  "para",   "middot", "cedil",  "sup1",   "ordm",   "raquo",  "frac14", "frac12",
            "frac34", "iquest", "Agrave", "Aacute", "Acirc",  "Atilde", "Auml",   "Aring",  "AElig",  "Ccedil",
            "Egrave", "Eacute", "Ecirc",  "Euml",   "Igrave", "Iacute", "Icirc",  "Iuml",   "ETH",    "Ntilde",
            "Ograve", "Oacute", "Ocirc",  "Otilde", "Ouml",   "times",  "Oslash", "Ugrave", "Uacute", "Ucirc",
            "Uuml",   "Yacute", "THORN",  "szlig",  "agrave", "aacute", "acirc",  "atilde", "auml",   "aring",
            "aelig",  "ccedil", "egrave", "eacute", "ecirc",  "euml",   "igrave", "iacute", "icirc",  "iuml",
            "eth",    "ntilde", "ograve", "oacute", "ocirc",  "otilde", "ouml",   "divide", "oslash", "ugrave",
            "uacute", "ucirc",  "uuml",   "yacute", "thorn",  "yuml"};
        static_assert(std::size(latin1) == 96);
        // Entry k stands for the character 0xA0 + k, so the list must keep code-point order:
        // "copy" at index 9 gives U+00A9.
        for (int k = 0; k < 96; ++k)
            h.insert(QString::fromLatin1(latin1[k]), {QString(QChar(0xA0 + k)), true});
        // The four markup characters are entered under both the lower-case and the upper-case
        // name, for example "lt" and "LT", and both may stand without ";".
        for (const auto &[name, text] : {std::pair{"amp", u"&"}, {"lt", u"<"}, {"gt", u">"}, {"quot", u"\""}}) {
            h.insert(QString::fromLatin1(name), {QString::fromUtf16(text), true});
            h.insert(QString::fromLatin1(name).toUpper(), {QString::fromUtf16(text), true});
        }
        h.insert(QStringLiteral("COPY"), {QStringLiteral("©"), true});
        h.insert(QStringLiteral("REG"), {QStringLiteral("®"), true});
        // These two names need their ";", so "&apos" alone is left as text because no shorter
        // prefix of it is a name.
        h.insert(QStringLiteral("apos"), {QStringLiteral("'"), false});
        h.insert(QStringLiteral("euro"), {QStringLiteral("€"), false});
        return h;
    }();
    return names;
}

// The reference at text[at] == '&': its text and length, or nothing when the
// "&" is read as itself.
std::optional<std::pair<QString, qsizetype>> referenceAt(const QString &text, qsizetype at, bool inAttribute)
{
    const qsizetype n = text.size();
    qsizetype i = at + 1;
    // A numeric reference is "&#" followed by decimal digits, or "&#x" or "&#X" followed by hex
    // digits, with an optional ";".
    if (i < n && text.at(i) == u'#') {
        ++i;
        const bool hex = i < n && (text.at(i) == u'x' || text.at(i) == u'X');
        if (hex)
            ++i;
        const qsizetype digits = i;
        char32_t value = 0;
        while (i < n) {
            const int d = digitValue(text.at(i), hex ? 16 : 10);
            if (d < 0)
                break;
            // Once the value passes 0x10FFFF it stops growing, so a long run of digits cannot
            // overflow and still ends as U+FFFD: "&#x110000;" reads as U+FFFD with length 10.
            if (value <= 0x10FFFF)
                value = value * (hex ? 16 : 10) + char32_t(d);
            ++i;
        }
        // When no digits follow "&#" or "&#x", the "&" stays text, so "&#;" is copied unchanged.
        if (i == digits)
            return std::nullopt;
        if (i < n && text.at(i) == u';')
            ++i;
        // Zero, values past the Unicode range and surrogate halves all become U+FFFD.
        if (value == 0 || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
            value = 0xFFFD;
        // The length counts from the "&", so the caller can skip the whole reference: "&#65;"
        // gives "A" and 5.
        return std::pair{QString::fromUcs4(&value, 1), i - at};
    }
    // The longest name that the text holds there.
    const QHash<QString, Named> &names = namedReferences();
    // end marks the run of ASCII letters and digits after "&", and its prefixes are tried from the
    // longest down.
    qsizetype end = i;
    while (end < n && isAsciiAlphanumeric(text.at(end)))
        ++end;
    // For "&notit;" the lengths 5 and 4 match no name, and "not" matches at length 3. It is
    // followed by "i", not ";", but it is legacy, so in text it gives "¬" with length 4 and leaves
    // "it;".
    for (qsizetype len = end - i; len > 0; --len) {
        const auto found = names.constFind(text.mid(i, len));
        if (found == names.cend())
            continue;
        const qsizetype after = i + len;
        if (after < n && text.at(after) == u';')
            return std::pair{found->text, after + 1 - at};
        // A name that needs ";" but lacks it is passed over, so a shorter legacy prefix can still
        // match.
        if (!found->legacy)
            continue;
        // Inside an attribute, a legacy name without ";" followed by "=", a letter or a digit
        // stays text, so "?a=1&copy=2" keeps "&copy".
        if (inAttribute && after < n && (text.at(after) == u'=' || isAsciiAlphanumeric(text.at(after))))
            return std::nullopt;
        return std::pair{found->text, after - at};
    }
    return std::nullopt;
}

} // namespace

// Makes one pass, and replacement text is not read again, so "&amp;lt;" gives "&lt;". An "&" that
// starts no reference is copied as it is.
QString decodeReferences(const QString &text, bool inAttribute)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size();) {
        if (text.at(i) == u'&') {
            if (const auto ref = referenceAt(text, i, inAttribute)) {
                out += ref->first;
                i += ref->second;
                continue;
            }
        }
        out += text.at(i++);
    }
    return out;
}

// Reads the value after the first "=", quoted or not, and returns it decoded as an attribute along
// with the trimmed text after it: for `content="5; url=a" x` it gives "5; url=a" and "x".
std::pair<QString, QString> readFirstValue(const QString &inside)
{
    qsizetype i = inside.indexOf(u'=') + 1;
    while (i < inside.size() && inside.at(i).isSpace())
        ++i;
    QString value;
    if (i < inside.size() && (inside.at(i) == u'"' || inside.at(i) == u'\'')) {
        const QChar quote = inside.at(i);
        // An unclosed quote makes the rest of inside the value, and nothing is left after it.
        const qsizetype close = inside.indexOf(quote, i + 1);
        const qsizetype end = close < 0 ? inside.size() : close;
        value = inside.mid(i + 1, end - i - 1);
        i = end + 1;
    } else {
        const qsizetype start = i;
        while (i < inside.size() && !inside.at(i).isSpace() && inside.at(i) != u'>')
            ++i;
        value = inside.mid(start, i - start);
    }
    return {decodeReferences(value, true), inside.mid(i).trimmed()};
}

// Names are compared exactly, and tagAt stores them in lower case, so callers must ask in lower
// case.
bool StartTag::has(const QString &attribute) const
{
    for (const auto &[name, value] : attributes)
        if (name == attribute)
            return true;
    return false;
}

// An absent attribute and an empty one both give an empty string; use has to tell them apart.
QString StartTag::value(const QString &attribute) const
{
    for (const auto &[name, value] : attributes)
        if (name == attribute)
            return value;
    return QString();
}

namespace {

// The start tag whose "<" is at text[at]; end receives the position after
// its ">". Nothing when the text ends inside it.
std::optional<StartTag> tagAt(const QString &text, qsizetype at, qsizetype &end)
{
    const qsizetype n = text.size();
    qsizetype i = at + 1;
    StartTag tag;
    // The tag name runs to the first blank, "/" or ">" and is lower-cased, so "<DIV>" gives "div".
    while (i < n && !isTagSpace(text.at(i)) && text.at(i) != u'/' && text.at(i) != u'>')
        tag.name += text.at(i++).toLower();
    while (true) {
        // A "/" between attributes is skipped like a blank, so "<br/>" ends normally.
        while (i < n && (isTagSpace(text.at(i)) || text.at(i) == u'/'))
            ++i;
        // When the text ends inside the tag, the result is nothing and end keeps the value the
        // caller gave it.
        if (i >= n)
            return std::nullopt;
        if (text.at(i) == u'>') {
            end = i + 1;
            return tag;
        }
        QString name(text.at(i++).toLower());   // a leading "=" belongs to the name
        while (i < n && !isTagSpace(text.at(i)) && text.at(i) != u'/' && text.at(i) != u'>' && text.at(i) != u'=')
            name += text.at(i++).toLower();
        while (i < n && isTagSpace(text.at(i)))
            ++i;
        QString value;
        // An attribute without "=", such as "disabled", keeps an empty value.
        if (i < n && text.at(i) == u'=') {
            ++i;
            while (i < n && isTagSpace(text.at(i)))
                ++i;
            if (i >= n)
                return std::nullopt;
            const QChar quote = text.at(i);
            if (quote == u'"' || quote == u'\'') {
                const qsizetype close = text.indexOf(quote, i + 1);
                // An unclosed quote makes the whole tag unreadable.
                if (close < 0)
                    return std::nullopt;
                value = text.mid(i + 1, close - i - 1);
                i = close + 1;
            } else {
                const qsizetype start = i;
                // An unquoted value ends at a blank or ">" but not at "/", so in "<a href=x/>" the
                // value is "x/".
                while (i < n && !isTagSpace(text.at(i)) && text.at(i) != u'>')
                    ++i;
                value = text.mid(start, i - start);
            }
        }
        // A repeated attribute is dropped and the first one is kept: "<a x=1 x=2>" gives x = "1".
        if (!tag.has(name))
            tag.attributes.append({name, decodeReferences(value, true)});
    }
}

// Where the text content of the element name that starts at from ends: at
// its end tag ("</name" followed by a blank, "/" or ">"), else at the end.
qsizetype textContentEnd(const QString &html, const QString &name, qsizetype from)
{
    const QString close = QStringLiteral("</") + name;
    qsizetype at = from;
    // The match ignores case, and a match followed by another character is skipped: for "style" in
    // "a</styles></style>" the first "</style" is passed over.
    while ((at = html.indexOf(close, at, Qt::CaseInsensitive)) >= 0) {
        const qsizetype after = at + close.size();
        if (after >= html.size() || isTagSpace(html.at(after)) || html.at(after) == u'/' || html.at(after) == u'>')
            return at;
        ++at;
    }
    return html.size();
}

} // namespace

// Collects the start tags in order, passing over comments, end tags and "<!" or "<?" constructs up
// to the next ">".
QList<StartTag> readStartTags(const QString &html)
{
    QList<StartTag> tags;
    const qsizetype n = html.size();
    qsizetype i = 0;
    while (i < n) {
        const qsizetype lt = html.indexOf(u'<', i);
        // A "<" that is the last character cannot start a tag, so the walk stops.
        if (lt < 0 || lt + 1 >= n)
            break;
        if (QStringView(html).mid(lt, 4) == u"<!--") {
            const qsizetype close = html.indexOf(u"-->", lt + 4);
            // An unclosed comment hides everything after it.
            if (close < 0)
                break;
            i = close + 3;
            continue;
        }
        const QChar next = html.at(lt + 1);
        const bool letter = (next >= u'a' && next <= u'z') || (next >= u'A' && next <= u'Z');
        if (!letter) {
            // For any other character after "<", close is the "<" itself, so the walk moves on by
            // one.
            const qsizetype close = (next == u'/' || next == u'!' || next == u'?') ? html.indexOf(u'>', lt) : lt;
            if (close < 0)
                break;
            i = close + 1;
            continue;
        }
        qsizetype end = n;
        const std::optional<StartTag> tag = tagAt(html, lt, end);
        // An unfinished tag ends the walk, and the tags found before it are kept.
        if (!tag)
            break;
        tags.append(*tag);
        i = end;
        // Script and style content is not read as markup: "<script>'<a>'</script>" yields only the
        // script tag.
        if (tag->name == u"script" || tag->name == u"style")
            i = textContentEnd(html, tag->name, end);
    }
    return tags;
}

// Keeps everything outside tags and comments and then decodes references as text rather than as an
// attribute: "a<b>&lt;</b>" gives "a<".
QString readText(const QString &html)
{
    QString raw;
    const qsizetype n = html.size();
    qsizetype i = 0;
    while (i < n) {
        const qsizetype lt = html.indexOf(u'<', i);
        // The rest is text, including a "<" that is the last character.
        if (lt < 0 || lt + 1 >= n) {
            raw += QStringView(html).mid(i);
            break;
        }
        raw += QStringView(html).mid(i, lt - i);
        const QChar next = html.at(lt + 1);
        const bool letter = (next >= u'a' && next <= u'z') || (next >= u'A' && next <= u'Z');
        if (QStringView(html).mid(lt, 4) == u"<!--") {
            const qsizetype close = html.indexOf(u"-->", lt + 4);
            i = close < 0 ? n : close + 3;
        } else if (letter) {
            qsizetype end = n;
            const std::optional<StartTag> tag = tagAt(html, lt, end);
            // An unfinished tag drops the rest of the text.
            i = tag ? end : n;
            if (tag && (tag->name == u"script" || tag->name == u"style")) {
                // Here the content ends at the first "</script" or "</style" in any case, whatever
                // character follows it.
                const qsizetype close = html.indexOf(QStringLiteral("</") + tag->name, end, Qt::CaseInsensitive);
                i = close < 0 ? n : close;
            }
        } else if (next == u'/' || next == u'!' || next == u'?') {
            const qsizetype close = html.indexOf(u'>', lt);
            i = close < 0 ? n : close + 1;
        } else {
            // "<" before anything else is text.
            raw += u'<';
            i = lt + 1;
        }
    }
    return decodeReferences(raw, false);
}

namespace {

// One token of the markup, as far as readDocumentStart needs it; each kind uses only the fields
// noted beside them.
struct TreeToken {
    enum Kind { Text, Start, End, Comment, Doctype } kind;
    QString text;   // Text: the characters; End and Doctype: the name in lower case
    StartTag tag;   // Start
    bool publicId = false;   // Doctype
};

// Elements whose content a browser (with scripts and frames) reads as text.
bool holdsText(const QString &name)
{
    static const QStringList names{QStringLiteral("script"),  QStringLiteral("style"),    QStringLiteral("title"),  QStringLiteral("textarea"), QStringLiteral("xmp"),
                                   QStringLiteral("noframes"), QStringLiteral("noembed"), QStringLiteral("iframe"), QStringLiteral("noscript")};
    // treeTokens skips the content of these to their end tag, so markup inside a title or textarea
    // makes no tokens.
    return names.contains(name);
}

// Splits html into text runs, start tags, end-tag names, comments and doctypes, and reads
// attributes only for start tags. An unfinished start or end tag ends the list, and the rest is
// dropped.
QList<TreeToken> treeTokens(const QString &html)
{
    QList<TreeToken> out;
    const qsizetype n = html.size();
    qsizetype i = 0;
    auto text = [&](qsizetype from, qsizetype to) {
        if (to > from)
            out.append({TreeToken::Text, html.mid(from, to - from), {}, false});
    };
    while (i < n) {
        const qsizetype lt = html.indexOf(u'<', i);
        if (lt < 0 || lt + 1 >= n) {
            text(i, n);
            break;
        }
        text(i, lt);
        const QChar next = html.at(lt + 1);
        const auto isLetter = [](QChar c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); };
        if (QStringView(html).mid(lt, 4) == u"<!--") {
            const qsizetype close = html.indexOf(u"-->", lt + 4);
            out.append({TreeToken::Comment, {}, {}, false});
            i = close < 0 ? n : close + 3;
        } else if (QStringView(html).mid(lt, 9).compare(u"<!doctype", Qt::CaseInsensitive) == 0) {
            const qsizetype close = html.indexOf(u'>', lt);
            const QString inside = html.mid(lt + 9, (close < 0 ? n : close) - lt - 9).simplified();
            const QString name = inside.section(u' ', 0, 0).toLower();
            out.append({TreeToken::Doctype, name, {}, inside.section(u' ', 1, 1).toLower() == u"public"});
            i = close < 0 ? n : close + 1;
        } else if (isLetter(next)) {
            qsizetype end = n;
            const std::optional<StartTag> tag = tagAt(html, lt, end);
            if (!tag)
                break;
            out.append({TreeToken::Start, {}, *tag, false});
            i = end;
            if (holdsText(tag->name))
                i = textContentEnd(html, tag->name, end);
        } else if (next == u'/' && lt + 2 < n && isLetter(html.at(lt + 2))) {
            qsizetype j = lt + 2;
            QString name;
            while (j < n && !isTagSpace(html.at(j)) && html.at(j) != u'/' && html.at(j) != u'>')
                name += html.at(j++).toLower();
            const qsizetype close = html.indexOf(u'>', j);
            if (close < 0)
                break;
            out.append({TreeToken::End, name, {}, false});
            i = close + 1;
        } else if (next == u'/' || next == u'!' || next == u'?') {
            const qsizetype close = html.indexOf(u'>', lt);
            out.append({TreeToken::Comment, {}, {}, false});
            i = close < 0 ? n : close + 1;
        } else {
            // A "<" followed by anything else is a one-character text token.
            text(lt, lt + 1);
            i = lt + 1;
        }
    }
    return out;
}

bool isBlankText(const QString &text)
{
    // Empty text counts as blank, because all_of holds when there are no characters.
    return std::all_of(text.cbegin(), text.cend(), isTagSpace);
}

} // namespace

// Walks the tokens through four modes and returns the body start tag, or a frameset flag, plus
// quirks. Attributes of later body tags are merged into the first. A frameset replaces the body
// only while nothing has ruled it out: "<div><frameset>" gives a frameset, but in "<p>x<frameset>"
// the text "x" rules it out and the implied body stays.
DocumentStart readDocumentStart(const QString &html)
{
    static const QStringList beforeBody{QStringLiteral("html"),    QStringLiteral("head"),  QStringLiteral("base"),  QStringLiteral("basefont"), QStringLiteral("bgsound"),
                                        QStringLiteral("link"),    QStringLiteral("meta"),  QStringLiteral("title"), QStringLiteral("style"),    QStringLiteral("script"),
                                        QStringLiteral("noscript"), QStringLiteral("noframes")};
    // After these a FRAMESET no longer replaces the body begun.
    static const QStringList framesetEnders{QStringLiteral("pre"),    QStringLiteral("listing"), QStringLiteral("li"),      QStringLiteral("dd"),     QStringLiteral("dt"),
                                            QStringLiteral("button"), QStringLiteral("applet"),  QStringLiteral("marquee"), QStringLiteral("object"), QStringLiteral("table"),
                                            QStringLiteral("area"),   QStringLiteral("br"),      QStringLiteral("embed"),   QStringLiteral("img"),    QStringLiteral("image"),
                                            QStringLiteral("keygen"), QStringLiteral("wbr"),     QStringLiteral("hr"),      QStringLiteral("textarea"), QStringLiteral("xmp"),
                                            QStringLiteral("iframe"), QStringLiteral("select")};
    DocumentStart page;
    enum class Mode { Initial, BeforeBody, InBody, InFrameset } mode = Mode::Initial;
    bool framesetOk = true;
    for (const TreeToken &t : treeTokens(html)) {
        // Comments and blank text before anything else are ignored, and any other token leaves
        // Initial and is handled below in the same pass.
        if (mode == Mode::Initial) {
            if (t.kind == TreeToken::Comment || (t.kind == TreeToken::Text && isBlankText(t.text)))
                continue;
            mode = Mode::BeforeBody;
            if (t.kind == TreeToken::Doctype) {
                // Only a doctype that comes first sets quirks: a name other than "html", or a
                // public identifier, makes it true.
                page.quirks = t.text != u"html" || t.publicId;
                continue;
            }
        }
        // After a frameset has been chosen, every later token is ignored.
        if (mode == Mode::InFrameset)
            continue;   // a BODY there is dropped
        if (mode == Mode::BeforeBody) {
            // These tokens keep the walk in BeforeBody. End tags other than body, html and br are
            // dropped here.
            if (t.kind == TreeToken::Comment || t.kind == TreeToken::Doctype
                || (t.kind == TreeToken::Text && isBlankText(t.text))
                || (t.kind == TreeToken::Start && beforeBody.contains(t.tag.name))
                || (t.kind == TreeToken::End && t.text != u"body" && t.text != u"html" && t.text != u"br"))
                continue;
            if (t.kind == TreeToken::Start && t.tag.name == u"body") {
                page.body = t.tag;
                framesetOk = false;
                mode = Mode::InBody;
                continue;
            }
            if (t.kind == TreeToken::Start && t.tag.name == u"frameset") {
                page.frameset = true;
                mode = Mode::InFrameset;
                continue;
            }
            // Anything else begins a body of no attributes, and is read in it.
            page.body = StartTag{QStringLiteral("body"), {}};
            mode = Mode::InBody;
        }
        if (t.kind == TreeToken::Text) {
            if (!isBlankText(t.text))
                framesetOk = false;
        } else if (t.kind == TreeToken::Start && t.tag.name == u"body") {
            framesetOk = false;
            for (const auto &attribute : t.tag.attributes)
                if (!page.body->has(attribute.first))
                    page.body->attributes.append(attribute);
        } else if (t.kind == TreeToken::Start && t.tag.name == u"frameset") {
            if (framesetOk) {
                page.frameset = true;
                page.body.reset();
                mode = Mode::InFrameset;
            }
        } else if (t.kind == TreeToken::Start) {
            // An input rules out a frameset unless its type is "hidden" in any case.
            if (framesetEnders.contains(t.tag.name)
                || (t.tag.name == u"input" && t.tag.value(QStringLiteral("type")).compare(u"hidden", Qt::CaseInsensitive) != 0))
                framesetOk = false;
        } else if (t.kind == TreeToken::End && t.text == u"br") {
            framesetOk = false;
        }
    }
    // A page with no tokens, or only head content, still gets a body without attributes.
    if (!page.frameset && !page.body)
        page.body = StartTag{QStringLiteral("body"), {}};
    return page;
}

// Parses the whole text and returns its first start tag, or nothing when there is none.
std::optional<StartTag> readStartTag(const QString &html)
{
    const QList<StartTag> tags = readStartTags(html);
    if (tags.isEmpty())
        return std::nullopt;
    return tags.first();
}

std::optional<QString> scriptString(const QString &script, qsizetype from, qsizetype *end)
{
    const qsizetype n = script.size();
    if (from >= n || (script.at(from) != u'\'' && script.at(from) != u'"'))
        return std::nullopt;
    const QChar quote = script.at(from);
    const auto isLineBreak = [](QChar c) {
        return c == u'\n' || c == u'\r' || c == QChar(0x2028) || c == QChar(0x2029);
    };
    const auto hexValue = [&](qsizetype at, int digits) -> std::optional<char32_t> {
        // The escape needs all its digits before the end of the script.
        if (at + digits > n)
            return std::nullopt;
        bool ok = false;
        const uint v = QStringView(script).mid(at, digits).toUInt(&ok, 16);
        return ok ? std::optional<char32_t>(v) : std::nullopt;
    };
    QString out;
    for (qsizetype i = from + 1; i < n;) {
        const QChar c = script.at(i);
        if (c == quote) {
            if (end)
                *end = i + 1;
            return out;
        }
        // A line break inside a string is only allowed after a backslash.
        if (isLineBreak(c))
            return std::nullopt;
        if (c != u'\\') {
            out += c;
            ++i;
            continue;
        }
        if (++i >= n)
            return std::nullopt;
        const QChar e = script.at(i++);
        switch (e.unicode()) {
        case u'n': out += u'\n'; break;
        case u'r': out += u'\r'; break;
        case u't': out += u'\t'; break;
        case u'b': out += u'\b'; break;
        case u'f': out += u'\f'; break;
        case u'v': out += u'\v'; break;
        // "\0" gives a NUL without looking at any digits after it.
        case u'0': out += QChar(0); break;
        case u'x':
        case u'u': {
            const int digits = e == u'x' ? 2 : 4;
            const std::optional<char32_t> v = hexValue(i, digits);
            if (!v)
                return std::nullopt;
            out += QChar(char16_t(*v));
            i += digits;
            break;
        }
        case u'\r':
            // A line continuation: the break is no part of the string.
            if (i < n && script.at(i) == u'\n')
                ++i;
            break;
        // These breaks are also line continuations and add nothing.
        case u'\n':
        case 0x2028:
        case 0x2029:
            break;
        default:
            // Any other escaped character stands for itself: "\'" gives "'" and "\q" gives "q".
            out += e;
        }
    }
    // Reaching the end without the closing quote gives nothing.
    return std::nullopt;
}

// Resolves address against folder the way a page's link is read and returns the local file path.
QString resolvedFile(const QString &address, const QString &folder)
{
    // The URL parser drops blanks and control characters at either end, and
    // tabs and line breaks anywhere.
    qsizetype from = 0, to = address.size();
    while (from < to && address.at(from).unicode() <= 0x20)
        ++from;
    while (to > from && address.at(to - 1).unicode() <= 0x20)
        --to;
    QString url = address.mid(from, to - from);
    url.remove(u'\t').remove(u'\n').remove(u'\r');
    // In an address of a page on disk or a server a backslash is read as
    // "/" (QUrl would keep it as a letter of the name).
    url.replace(u'\\', u'/');
    // Standard URL resolution replaces the last segment of a base without a trailing "/", so
    // folder should end with "/" for names to land inside it.
    const QUrl base = QUrl::fromLocalFile(folder);
    // When the result is not a file URL, such as an "http" address, toLocalFile gives an empty
    // string.
    return base.resolved(QUrl(url)).toLocalFile();
}

} // namespace BrowserReading
