#include "TextCodec.h"
#include "SafeRead.h"
#include "SafeWrite.h"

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

// A valid UTF-8 sequence of two to four bytes anywhere in the bytes.
static bool holdsUtf8Sequence(QByteArrayView b)
{
    const qsizetype n = b.size();
    for (qsizetype i = 0; i < n; ++i) {
        const uchar c = uchar(b[i]);
        if (c < 0xC2 || c > 0xF4)
            continue;
        const qsizetype len = c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        if (i + len > n)
            continue;
        // The second byte's range excludes overlong forms, surrogates and code points past U+10FFFF.
        uchar lo = 0x80, hi = 0xBF;
        switch (c) {
        case 0xE0: lo = 0xA0; break;
        case 0xED: hi = 0x9F; break;
        case 0xF0: lo = 0x90; break;
        case 0xF4: hi = 0x8F; break;
        default: break;
        }
        const uchar c1 = uchar(b[i + 1]);
        bool valid = c1 >= lo && c1 <= hi;
        for (qsizetype k = 2; valid && k < len; ++k)
            valid = (uchar(b[i + k]) & 0xC0) == 0x80;
        if (valid)
            return true;
    }
    return false;
}

static std::optional<Encoding> encodingNamed(const std::string &name)
{
    if (name == "utf-8" || name == "utf8")
        return Encoding::Utf8;
    static const char *const latin[] = {"windows-1252", "cp1252", "x-cp1252", "iso-8859-1", "iso8859-1",
                                        "iso_8859-1", "latin1", "l1", "us-ascii", "ascii"};
    for (const char *l : latin)
        if (name == l)
            return Encoding::Windows1252;
    return std::nullopt;
}

std::optional<Encoding> declaredEncoding(QByteArrayView bytes)
{
    const std::string_view s(bytes.data(), size_t(bytes.size()));
    const auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? char(c + ('a' - 'A')) : c; };
    const auto alnum = [](char c) { return std::isalnum(uchar(c)) != 0; };
    const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; };
    const auto at = [&](size_t i, std::string_view w) {
        if (i + w.size() > s.size())
            return false;
        for (size_t k = 0; k < w.size(); ++k)
            if (lower(s[i + k]) != w[k])
                return false;
        return true;
    };
    const auto tagAt = [&](size_t i, std::string_view name) {
        return at(i, name) && (i + name.size() == s.size() || !alnum(s[i + name.size()]));
    };
    size_t i = 0;
    while ((i = s.find('<', i)) != std::string_view::npos) {
        if (at(i, "<!--")) {
            const size_t end = s.find("-->", i + 4);
            if (end == std::string_view::npos)
                return std::nullopt;
            i = end + 3;
            continue;
        }
        // Only the head declares.
        if (tagAt(i, "</head") || tagAt(i, "<body"))
            return std::nullopt;
        if (!tagAt(i, "<meta")) {
            ++i;
            continue;
        }
        const size_t end = std::min(s.find('>', i), s.size());
        // Both "<meta charset=x>" and "content=\"text/html; charset=x\"".
        for (size_t k = i + 5; k + 7 <= end; ++k) {
            if (!at(k, "charset"))
                continue;
            size_t v = k + 7;
            while (v < end && space(s[v]))
                ++v;
            if (v >= end || s[v] != '=')
                continue;
            ++v;
            while (v < end && space(s[v]))
                ++v;
            if (v < end && (s[v] == '"' || s[v] == '\''))
                ++v;
            std::string name;
            while (v < end && (alnum(s[v]) || s[v] == '-' || s[v] == '_' || s[v] == '.' || s[v] == ':'))
                name += lower(s[v++]);
            return encodingNamed(name);
        }
        i = end;
    }
    return std::nullopt;
}

Decoded decodeDocument(const QByteArray &bytes)
{
    Decoded d;
    QByteArrayView body = bytes;
    if (body.startsWith("\xEF\xBB\xBF")) {
        d.bom = true;
        body = body.sliced(3);
    }
    bool high = false;
    for (const char c : body)
        if (uchar(c) >= 0x80) {
            high = true;
            break;
        }
    if (high || d.bom) {
        QStringDecoder dec(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        QString text = dec.decode(body);
        if (!dec.hasError()) {
            d.text = text;
            d.encoding = Encoding::Utf8;
            return d;
        }
        // The mark counts: it says UTF-8 as plainly as any sequence.
        d.brokenUtf8 = holdsUtf8Sequence(bytes);
    } else if (declaredEncoding(body) == Encoding::Utf8) {
        // Plain ASCII reads the same either way; the declaration decides how it is saved.
        d.text = decodeCp1252(bytes);
        d.encoding = Encoding::Utf8;
        return d;
    }
    // Not UTF-8: the mark, if any, was three ordinary bytes.
    d.bom = false;
    d.text = decodeCp1252(bytes);
    d.encoding = Encoding::Windows1252;
    return d;
}

QByteArray encodeDocument(const QString &text, Encoding encoding, bool bom, bool *ok)
{
    if (encoding == Encoding::Utf8) {
        if (ok)
            *ok = true;
        QByteArray out = text.toUtf8();
        if (bom)
            out.prepend("\xEF\xBB\xBF");
        return out;
    }
    return encodeCp1252(text, ok);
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
    return decodeDocument(f.bytes).text;
}

std::optional<QStringList> readDataLines(const QString &path)
{
    const std::optional<QString> t = readDataFile(path);
    if (!t)
        return std::nullopt;
    return splitLines(*t);
}

bool writeDataLines(const QString &path, const QStringList &lines)
{
    QString text;
    for (const QString &l : lines)
        text += l + QStringLiteral("\r\n");
    bool fits = true;
    QByteArray bytes = encodeCp1252(text, &fits);
    if (!fits)
        bytes = text.toUtf8();
    return writeFileAtomically(path, bytes);
}

} // namespace TextCodec
