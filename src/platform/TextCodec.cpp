#include "TextCodec.h"
#include "SafeRead.h"
#include "SafeWrite.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <string_view>

#include <QStringDecoder>

namespace TextCodec {

// 0x80..0x9F. The five bytes Windows-1252 leaves undefined map to the C1
// control of the same number, so every byte survives a round trip.
static const char16_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D,
    0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A,
    0x0153, 0x009D, 0x017E, 0x0178};

QString decodeCp1252(const QByteArray &bytes)
{
    QString out(bytes.size(), Qt::Uninitialized);
    QChar *d = out.data();
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const uchar b = uchar(bytes.at(i));
        d[i] = (b >= 0x80 && b < 0xA0) ? QChar(kHigh[b - 0x80]) : QChar(b);
    }
    return out;
}

static int encodeChar(char16_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return c;
    for (int i = 0; i < 32; ++i)
        if (kHigh[i] == c)
            return 0x80 + i;
    return -1;
}

QByteArray encodeCp1252(const QString &text, bool *ok)
{
    QByteArray out(text.size(), Qt::Uninitialized);
    bool good = true;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const int b = encodeChar(text.at(i).unicode());
        if (b < 0) {
            good = false;
            out[i] = '?';
        } else {
            out[i] = char(b);
        }
    }
    if (ok)
        *ok = good;
    return out;
}

bool fitsCp1252(const QString &text)
{
    for (const QChar c : text)
        if (encodeChar(c.unicode()) < 0)
            return false;
    return true;
}

// ISO-8859-15 is Latin-1 with eight places given to other characters.
struct Latin9Place {
    uchar byte;
    char16_t latin1;
    char16_t latin9;
};
static const Latin9Place kLatin9[8] = {{0xA4, 0x00A4, 0x20AC}, {0xA6, 0x00A6, 0x0160}, {0xA8, 0x00A8, 0x0161},
                                       {0xB4, 0x00B4, 0x017D}, {0xB8, 0x00B8, 0x017E}, {0xBC, 0x00BC, 0x0152},
                                       {0xBD, 0x00BD, 0x0153}, {0xBE, 0x00BE, 0x0178}};

static QString decodeLatin9(const QByteArray &bytes)
{
    QString out = QString::fromLatin1(bytes);
    for (QChar &c : out)
        for (const Latin9Place &p : kLatin9)
            if (c.unicode() == p.byte)
                c = QChar(p.latin9);
    return out;
}

static int encodeLatin9Char(char16_t c)
{
    for (const Latin9Place &p : kLatin9) {
        if (c == p.latin9)
            return p.byte;
        if (c == p.latin1)
            return -1;
    }
    return c <= 0xFF ? c : -1;
}

static QByteArray encodeLatin9(const QString &text, bool *ok)
{
    QByteArray out(text.size(), Qt::Uninitialized);
    bool good = true;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const int b = encodeLatin9Char(text.at(i).unicode());
        good = good && b >= 0;
        out[i] = b < 0 ? '?' : char(b);
    }
    if (ok)
        *ok = good;
    return out;
}

QString decodeSingleByte(const QByteArray &bytes, Encoding encoding)
{
    return encoding == Encoding::Iso8859_15 ? decodeLatin9(bytes) : decodeCp1252(bytes);
}

bool fits(const QString &text, Encoding encoding)
{
    switch (encoding) {
    case Encoding::Utf8: return true;
    case Encoding::Iso8859_15:
        for (const QChar c : text)
            if (encodeLatin9Char(c.unicode()) < 0)
                return false;
        return true;
    case Encoding::Windows1252: break;
    }
    return fitsCp1252(text);
}

QString encodingName(Encoding encoding)
{
    switch (encoding) {
    case Encoding::Utf8: return QStringLiteral("UTF-8");
    case Encoding::Iso8859_15: return QStringLiteral("ISO-8859-15");
    case Encoding::Windows1252: break;
    }
    return QStringLiteral("Windows-1252");
}

// Bytes that are not plain ASCII, read as UTF-8 would read them: bytes that
// belong to no sequence, and whole sequences that tell of UTF-8.
struct Utf8Census {
    qsizetype invalid = 0;
    // Sequences that Windows-1252 text hardly ever holds: "Ã" or "Â" before a
    // symbol, or three and four bytes in a row of the right kinds. A capital
    // letter before a no-break space or a degree sign ("Ö\xA0") is a valid
    // pair as well, and common in Windows-1252 text.
    qsizetype telling = 0;
    // The other two-byte sequences: a Greek, Cyrillic or Hebrew letter in
    // UTF-8, or in Windows-1252 a capital letter before a symbol, which a
    // text holds once by chance but hardly ever several times over.
    qsizetype otherPairs = 0;
};

static Utf8Census countUtf8(QByteArrayView b)
{
    Utf8Census c;
    const qsizetype n = b.size();
    qsizetype i = 0;
    while (i < n) {
        const uchar lead = uchar(b[i]);
        if (lead < 0x80) {
            ++i;
            continue;
        }
        qsizetype len = 0;
        if (lead >= 0xC2 && lead <= 0xF4) {
            len = lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
            // The second byte's range excludes overlong forms, surrogates and code points past U+10FFFF.
            uchar lo = 0x80, hi = 0xBF;
            switch (lead) {
            case 0xE0: lo = 0xA0; break;
            case 0xED: hi = 0x9F; break;
            case 0xF0: lo = 0x90; break;
            case 0xF4: hi = 0x8F; break;
            default: break;
            }
            const qsizetype have = std::min(len, n - i);
            bool ok = have < 2 || (uchar(b[i + 1]) >= lo && uchar(b[i + 1]) <= hi);
            for (qsizetype k = 2; ok && k < have; ++k)
                ok = (uchar(b[i + k]) & 0xC0) == 0x80;
            // A sound beginning of a character cut off by the end of the file
            // tells neither way.
            if (ok && have < len)
                break;
            if (!ok)
                len = 0;
        }
        if (len > 0) {
            if (len > 2 || lead == 0xC2 || lead == 0xC3)
                ++c.telling;
            else if (uchar(b[i + 1]) != 0xA0 && uchar(b[i + 1]) != 0xB0)
                ++c.otherPairs;
            i += len;
        } else {
            ++c.invalid;
            ++i;
        }
    }
    return c;
}

// Not valid UTF-8, yet written as UTF-8 all the same: sequences that only
// UTF-8 makes are at least as many as the stray bytes, as in a UTF-8 page
// with a few damaged letters. A Windows-1252 text meets a valid pair only by
// chance, and then one of a capital letter and a symbol.
static bool looksLikeDamagedUtf8(QByteArrayView b)
{
    const Utf8Census c = countUtf8(b);
    return c.telling > 0 && c.telling >= c.invalid;
}

// No byte stands outside a sequence, yet nothing tells of UTF-8: no
// sequence that Windows-1252 text hardly ever holds, and fewer than several
// letters of two bytes. A capital letter before a no-break space ("LÖ\xA0")
// or a degree sign tells nothing, however often it stands.
static bool utf8ByChance(QByteArrayView b)
{
    constexpr qsizetype SeveralPairs = 3;
    const Utf8Census c = countUtf8(b);
    return c.invalid == 0 && c.telling == 0 && c.otherPairs < SeveralPairs;
}

// Names that mean Windows-1252 to a browser: Latin-1 and ASCII are read as
// Windows-1252, and every byte has a character in it.
static const char *const kWindows1252Names[] = {
    "windows-1252", "cp1252",   "x-cp1252",        "iso-8859-1", "iso8859-1",      "iso88591",
    "iso_8859-1",   "iso_8859-1:1987", "latin1",   "latin-1",    "l1",             "csisolatin1",
    "us-ascii",     "ascii",    "ansi_x3.4-1968",  "iso-ir-100", "cp819",          "ibm819"};
static const char *const kUtf8Names[] = {"utf-8",         "utf8",          "unicode-1-1-utf-8",
                                         "unicode11utf8", "unicode20utf8", "x-unicode20utf8"};
static const char *const kLatin9Names[] = {"iso-8859-15", "iso8859-15", "iso885915", "iso_8859-15", "l9",
                                           "csisolatin9"};
// A page that names UTF-16 in its head cannot be UTF-16 (its head was read
// as ASCII): browsers read it as UTF-8.
static const char *const kUtf16Names[] = {"utf-16",  "utf-16le", "utf-16be",         "unicode",    "ucs-2",
                                          "csunicode", "iso-10646-ucs-2", "unicodefeff", "unicodefffe"};

template <size_t N>
static bool oneOf(std::string_view name, const char *const (&names)[N])
{
    return std::any_of(std::begin(names), std::end(names), [name](const char *n) { return name == n; });
}

std::optional<Encoding> encodingNamed(std::string_view name)
{
    if (oneOf(name, kUtf8Names))
        return Encoding::Utf8;
    if (oneOf(name, kWindows1252Names))
        return Encoding::Windows1252;
    return std::nullopt;
}

// The set a meta tag's label stands for, as a browser takes it.
static std::optional<Encoding> declaredLabel(std::string_view label)
{
    if (const std::optional<Encoding> e = encodingNamed(label))
        return e;
    if (oneOf(label, kLatin9Names))
        return Encoding::Iso8859_15;
    if (oneOf(label, kUtf16Names))
        return Encoding::Utf8;
    if (label == "x-user-defined")
        return Encoding::Windows1252;
    return std::nullopt;
}

namespace {

// The HTML standard's prescan of a byte stream, over the bytes it is given.
class Prescan {
public:
    explicit Prescan(QByteArrayView b) : m_b(b) {}

    std::optional<Declaration> run()
    {
        const qsizetype n = m_b.size();
        while (m_pos < n) {
            if (at("<!--")) {
                // "<!-->" is a whole comment: the end's dashes may be its own.
                const qsizetype end = m_b.indexOf("-->", m_pos + 2);
                if (end < 0)
                    return std::nullopt;
                m_pos = end + 3;
                continue;
            }
            if (at("<meta") && m_pos + 5 < n && (space(m_b[m_pos + 5]) || m_b[m_pos + 5] == '/')) {
                m_pos += 5;
                std::optional<Declaration> found;
                if (!meta(&found))
                    return std::nullopt;
                if (found)
                    return found;
                ++m_pos;
                continue;
            }
            if (m_b[m_pos] == '<' && m_pos + 1 < n &&
                (letter(m_b[m_pos + 1]) || (m_b[m_pos + 1] == '/' && m_pos + 2 < n && letter(m_b[m_pos + 2])))) {
                while (m_pos < n && !space(m_b[m_pos]) && m_b[m_pos] != '>')
                    ++m_pos;
                Attribute a;
                bool more = true;
                while (more && attribute(&a, &more)) {
                }
                if (!more)
                    return std::nullopt;
                ++m_pos;
                continue;
            }
            if (at("<!") || at("</") || at("<?")) {
                const qsizetype end = m_b.indexOf('>', m_pos + 1);
                if (end < 0)
                    return std::nullopt;
                m_pos = end + 1;
                continue;
            }
            ++m_pos;
        }
        return std::nullopt;
    }

private:
    struct Attribute {
        QByteArray name, value;
    };

    static bool space(char c) { return c == 0x09 || c == 0x0A || c == 0x0C || c == 0x0D || c == 0x20; }
    static bool letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
    static char lower(char c) { return (c >= 'A' && c <= 'Z') ? char(c + ('a' - 'A')) : c; }

    bool at(std::string_view w) const
    {
        if (m_pos + qsizetype(w.size()) > m_b.size())
            return false;
        for (size_t k = 0; k < w.size(); ++k)
            if (lower(m_b[m_pos + qsizetype(k)]) != w[k])
                return false;
        return true;
    }

    // One attribute of a tag: true with it in *a; false at the tag's ">"
    // or, with *more false, at the end of the bytes.
    bool attribute(Attribute *a, bool *more)
    {
        const qsizetype n = m_b.size();
        const auto ranOut = [&]() {
            *more = false;
            return false;
        };
        while (m_pos < n && (space(m_b[m_pos]) || m_b[m_pos] == '/'))
            ++m_pos;
        if (m_pos >= n)
            return ranOut();
        if (m_b[m_pos] == '>')
            return false;
        a->name.clear();
        a->value.clear();
        for (;; ++m_pos) {
            if (m_pos >= n)
                return ranOut();
            const char c = m_b[m_pos];
            if (c == '=' && !a->name.isEmpty())
                break;
            if (space(c)) {
                while (m_pos < n && space(m_b[m_pos]))
                    ++m_pos;
                if (m_pos >= n)
                    return ranOut();
                if (m_b[m_pos] != '=')
                    return true;
                break;
            }
            if (c == '/' || c == '>')
                return true;
            a->name += lower(c);
        }
        ++m_pos;   // past "="
        while (m_pos < n && space(m_b[m_pos]))
            ++m_pos;
        if (m_pos >= n)
            return ranOut();
        const char first = m_b[m_pos];
        if (first == '"' || first == '\'') {
            for (++m_pos; m_pos < n; ++m_pos) {
                if (m_b[m_pos] == first) {
                    ++m_pos;
                    return true;
                }
                a->value += lower(m_b[m_pos]);
            }
            return ranOut();
        }
        if (first == '>')
            return true;
        for (; m_pos < n; ++m_pos) {
            const char c = m_b[m_pos];
            if (space(c) || c == '>')
                return true;
            a->value += lower(c);
        }
        return ranOut();
    }

    // The label "charset=" gives in a content attribute's value.
    static std::optional<QByteArray> labelInContent(const QByteArray &s)
    {
        qsizetype pos = 0;
        for (;;) {
            const qsizetype at = s.indexOf("charset", pos);
            if (at < 0)
                return std::nullopt;
            qsizetype i = at + 7;
            while (i < s.size() && space(s[i]))
                ++i;
            if (i >= s.size() || s[i] != '=') {
                pos = i;
                continue;
            }
            ++i;
            while (i < s.size() && space(s[i]))
                ++i;
            if (i >= s.size())
                return std::nullopt;
            if (s[i] == '"' || s[i] == '\'') {
                const qsizetype close = s.indexOf(s[i], i + 1);
                if (close < 0)
                    return std::nullopt;
                return s.mid(i + 1, close - i - 1);
            }
            qsizetype end = i;
            while (end < s.size() && !space(s[end]) && s[end] != ';')
                ++end;
            return s.mid(i, end - i);
        }
    }

    static std::optional<Declaration> declaration(const QByteArray &label)
    {
        const QByteArray trimmed = label.trimmed();
        if (trimmed.isEmpty())
            return std::nullopt;
        return Declaration{QString::fromLatin1(trimmed),
                           declaredLabel(std::string_view(trimmed.constData(), size_t(trimmed.size())))};
    }

    // A meta tag's attributes; false when the bytes ended inside it. A
    // label the program does not know still counts as the page's
    // declaration: better told than passed over for a later one.
    bool meta(std::optional<Declaration> *found)
    {
        QList<QByteArray> seen;
        bool gotPragma = false;
        std::optional<bool> needPragma;
        std::optional<Declaration> charset;
        Attribute a;
        bool more = true;
        while (attribute(&a, &more)) {
            if (seen.contains(a.name))
                continue;
            seen << a.name;
            if (a.name == "http-equiv") {
                gotPragma = gotPragma || a.value == "content-type";
            } else if (a.name == "content") {
                if (!charset)
                    if (const std::optional<QByteArray> label = labelInContent(a.value))
                        if ((charset = declaration(*label)))
                            needPragma = true;
            } else if (a.name == "charset") {
                charset = declaration(a.value);
                needPragma = false;
            }
        }
        if (!more)
            return false;
        if (charset && needPragma && (!*needPragma || gotPragma))
            *found = charset;
        return true;
    }

    QByteArrayView m_b;
    qsizetype m_pos = 0;
};

} // namespace

std::optional<Declaration> declaredCharset(QByteArrayView bytes)
{
    return Prescan(bytes.first(std::min(bytes.size(), kDeclarationReach))).run();
}

std::optional<Encoding> declaredEncoding(QByteArrayView bytes)
{
    const std::optional<Declaration> d = declaredCharset(bytes);
    return d ? d->encoding : std::nullopt;
}

// UTF-8 when the mark says so or the bytes are valid UTF-8 with at least
// one multi-byte sequence; nothing otherwise, with *d telling of a mark
// that did not hold and of UTF-8 with a few broken bytes.
static bool readAsUtf8(const QByteArray &bytes, Decoded *d)
{
    QByteArrayView body = bytes;
    if (body.startsWith("\xEF\xBB\xBF")) {
        d->bom = true;
        body = body.sliced(3);
    }
    const bool high = std::any_of(body.begin(), body.end(), [](char c) { return uchar(c) >= 0x80; });
    if (!high && !d->bom)
        return false;
    QStringDecoder dec(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = dec.decode(body);
    if (!dec.hasError()) {
        d->text = std::move(text);
        d->encoding = Encoding::Utf8;
        return true;
    }
    // The mark counts: it says UTF-8 as plainly as any sequence.
    d->brokenUtf8 = d->bom || looksLikeDamagedUtf8(body);
    // Not UTF-8: the mark, if any, was three ordinary bytes.
    d->bom = false;
    return false;
}

Decoded decodeText(const QByteArray &bytes)
{
    Decoded d;
    if (readAsUtf8(bytes, &d))
        return d;
    d.text = decodeCp1252(bytes);
    d.encoding = Encoding::Windows1252;
    return d;
}

Decoded decodeDocument(const QByteArray &bytes)
{
    Decoded d;
    d.declared = declaredCharset(bytes);
    const auto declares = [&d](Encoding e) { return d.declared && d.declared->encoding && *d.declared->encoding == e; };
    // Bytes that are UTF-8 were written as UTF-8, whatever the head says,
    // when they could hardly be anything else. Bytes of a single-byte set
    // can make valid UTF-8 by chance ("LÖ" and a no-break space are one
    // UTF-8 character): a page whose head names that set is read by it, as
    // a browser reads it, and every byte stays the character it was.
    const bool singleByteHead = declares(Encoding::Windows1252) || declares(Encoding::Iso8859_15);
    const bool byChance = singleByteHead && !bytes.startsWith("\xEF\xBB\xBF") && utf8ByChance(bytes);
    if (!byChance && readAsUtf8(bytes, &d))
        return d;
    if (declares(Encoding::Iso8859_15)) {
        // Every byte is a character of the declared set: nothing is broken.
        d.brokenUtf8 = false;
        d.text = decodeLatin9(bytes);
        d.encoding = Encoding::Iso8859_15;
        return d;
    }
    d.text = decodeCp1252(bytes);
    // Plain ASCII reads the same either way; the declaration decides how it is saved.
    const bool ascii = std::none_of(bytes.begin(), bytes.end(), [](char c) { return uchar(c) >= 0x80; });
    d.encoding = ascii && declares(Encoding::Utf8) ? Encoding::Utf8 : Encoding::Windows1252;
    return d;
}

QByteArray encodeDocument(const QString &text, Encoding encoding, bool bom, bool *ok)
{
    switch (encoding) {
    case Encoding::Utf8: {
        if (ok)
            *ok = true;
        QByteArray out = text.toUtf8();
        if (bom)
            out.prepend("\xEF\xBB\xBF");
        return out;
    }
    case Encoding::Iso8859_15: return encodeLatin9(text, ok);
    case Encoding::Windows1252: break;
    }
    return encodeCp1252(text, ok);
}

QByteArray encodeText(const QString &text)
{
    bool fits = true;
    QByteArray bytes = encodeCp1252(text, &fits);
    if (!fits)
        bytes = text.toUtf8();
    if (decodeText(bytes).text == text)
        return bytes;
    return encodeDocument(text, Encoding::Utf8, true);
}

LineBreak detectLineBreak(const QString &text, LineBreak fallback)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && text.at(i) != QLatin1Char('\n') && text.at(i) != QLatin1Char('\r'))
        ++i;
    if (i >= n)
        return fallback;
    if (text.at(i) == QLatin1Char('\n'))
        return LineBreak::Lf;
    if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
        return LineBreak::CrLf;
    return LineBreak::Cr;
}

bool hasMixedLineBreaks(const QString &text)
{
    if (!text.contains(QLatin1Char('\r')))
        return false;   // LF only, or none
    bool lf = false, crlf = false, cr = false;
    const qsizetype n = text.size();
    const QChar *t = text.constData();
    for (qsizetype i = 0; i < n; ++i) {
        if (t[i] == QLatin1Char('\n')) {
            lf = true;
        } else if (t[i] == QLatin1Char('\r')) {
            if (i + 1 < n && t[i + 1] == QLatin1Char('\n')) {
                crlf = true;
                ++i;
            } else {
                cr = true;
            }
        }
        if (int(lf) + int(crlf) + int(cr) > 1)
            return true;
    }
    return false;
}

QString lineBreakText(LineBreak lb)
{
    switch (lb) {
    case LineBreak::CrLf: return QStringLiteral("\r\n");
    case LineBreak::Cr: return QStringLiteral("\r");
    case LineBreak::Lf: break;
    }
    return QStringLiteral("\n");
}

QString normalizeLineBreaks(const QString &text)
{
    if (!text.contains(QLatin1Char('\r')))
        return text;
    QString out = text;
    out.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    out.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return out;
}

QString applyLineBreaks(const QString &lfText, LineBreak lb)
{
    if (lb == LineBreak::Lf)
        return lfText;
    QString out = lfText;
    out.replace(QLatin1Char('\n'), lineBreakText(lb));
    return out;
}

QStringList splitLines(const QString &text)
{
    QStringList lines = normalizeLineBreaks(text).split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

std::optional<QString> readDataFile(const QString &path)
{
    const FileRead f = readRegularFile(path);
    if (f.status != FileRead::Status::Ok)
        return std::nullopt;
    return decodeText(f.bytes).text;
}

std::optional<QStringList> readDataLines(const QString &path)
{
    const std::optional<QString> t = readDataFile(path);
    if (!t)
        return std::nullopt;
    return splitLines(*t);
}

// UTF-16 by its byte-order mark, or, without one, by the zero byte beside
// nearly every letter of a text in the Latin alphabet.
static bool looksLikeUtf16(QByteArrayView b)
{
    if (b.startsWith("\xFF\xFE") || b.startsWith("\xFE\xFF"))
        return true;
    const qsizetype pairs = std::min<qsizetype>(b.size() / 2, 4096);
    if (pairs < 2)
        return false;
    qsizetype evenZero = 0, oddZero = 0;
    for (qsizetype i = 0; i < pairs; ++i) {
        evenZero += b[2 * i] == '\0';
        oddZero += b[2 * i + 1] == '\0';
    }
    return std::max(evenZero, oddZero) * 10 >= pairs * 9 && std::min(evenZero, oddZero) * 10 < pairs;
}

// Control characters have no place in a text file; tab, form feed and the
// old end-of-file mark (Ctrl-Z) do turn up in hand-edited ones.
static bool holdsBinary(QByteArrayView b)
{
    for (const char c : b) {
        const uchar u = uchar(c);
        if (u < 0x20 && u != '\t' && u != '\n' && u != '\r' && u != '\f' && u != 0x1A)
            return true;
    }
    return false;
}

CheckedData checkDataBytes(const QByteArray &bytes, bool (*isEntry)(const QString &))
{
    CheckedData c;
    if (looksLikeUtf16(bytes)) {
        c.problem = CheckedData::Problem::Utf16;
        c.why = QStringLiteral("är sparad som UTF-16, en teckenkodning som programmet inte läser. Spara den som "
                               "Windows-1252 eller UTF-8.");
        return c;
    }
    if (holdsBinary(bytes)) {
        c.problem = CheckedData::Problem::NotText;
        c.why = QStringLiteral("innehåller binära data och är ingen textfil.");
        return c;
    }
    c.text = decodeText(bytes).text;
    QStringList lines = splitLines(c.text);
    if (std::all_of(lines.cbegin(), lines.cend(), [](const QString &l) { return l.trimmed().isEmpty(); })) {
        c.problem = CheckedData::Problem::Empty;
        c.why = QStringLiteral("är tom.");
        return c;
    }
    if (isEntry && std::none_of(lines.cbegin(), lines.cend(), isEntry)) {
        c.problem = CheckedData::Problem::NoEntries;
        c.why = QStringLiteral("innehåller inga giltiga rader.");
        return c;
    }
    c.lines = std::move(lines);
    return c;
}

CheckedData readCheckedDataLines(const QString &path, bool (*isEntry)(const QString &), qint64 maxBytes)
{
    const FileRead f = readRegularFile(path, maxBytes);
    CheckedData c;
    switch (f.status) {
    case FileRead::Status::Ok:
        return checkDataBytes(f.bytes, isEntry);
    case FileRead::Status::Missing:
        c.problem = CheckedData::Problem::Missing;
        c.why = QStringLiteral("saknas.");
        return c;
    case FileRead::Status::Directory:
    case FileRead::Status::Special:
        c.problem = CheckedData::Problem::NotAFile;
        c.why = QStringLiteral("är ingen vanlig fil.");
        return c;
    case FileRead::Status::TooBig:
        c.problem = CheckedData::Problem::TooLarge;
        c.why = QStringLiteral("är för stor (%1 MB) för att vara en datafil; högst %2 MB läses.")
                    .arg(QString::number(double(f.size) / (1024 * 1024), 'f', 1))
                    .arg(maxBytes / (1024 * 1024));
        return c;
    case FileRead::Status::Failed:
    case FileRead::Status::Incomplete:
        break;
    }
    c.problem = CheckedData::Problem::Unreadable;
    c.why = QStringLiteral("kan inte läsas") +
            (f.error ? QStringLiteral(": ") + fileErrorText(f.error) : QString()) + QLatin1Char('.');
    return c;
}

bool isTextLine(const QString &line)
{
    for (const QChar c : line) {
        const char16_t u = c.unicode();
        if ((u < 0x20 && u != u'\t') || (u >= 0x7F && u < 0xA0) || u == 0xFFFD || u == 0xFFFE ||
            u == 0xFFFF)
            return false;
    }
    return true;
}

bool writeDataLines(const QString &path, const QStringList &lines)
{
    QString text;
    for (const QString &l : lines)
        text += l + QStringLiteral("\r\n");
    return writeFileAtomically(path, encodeText(text));
}

bool appendDataLine(const QString &path, const QString &line, QString *why)
{
    const FileRead read = readRegularFile(path);
    if (read.status != FileRead::Status::Ok && read.status != FileRead::Status::Missing) {
        if (why)
            *why = QStringLiteral("filen kunde inte läsas hel");
        return false;
    }
    const Decoded old = decodeText(read.bytes);
    const QString br = lineBreakText(detectLineBreak(old.text, LineBreak::CrLf));
    QString addition;
    if (!old.text.isEmpty() && !old.text.endsWith(QLatin1Char('\n')) && !old.text.endsWith(QLatin1Char('\r')))
        addition = br;
    addition += line + br;

    bool fits = true;
    QByteArray bytes = read.bytes + encodeDocument(addition, old.encoding, false, &fits);
    // A letter the file's encoding cannot hold, or bytes that would read
    // back as other letters: the whole file is written anew.
    if (!fits || decodeText(bytes).text != old.text + addition)
        bytes = encodeText(old.text + addition);
    return writeFileAtomically(path, bytes, why);
}

} // namespace TextCodec
