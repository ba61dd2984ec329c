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

// Bytes that are not plain ASCII, read as UTF-8 would read them: bytes that
// belong to no sequence, and whole sequences that tell of UTF-8.
struct Utf8Census {
    qsizetype invalid = 0;
    // Sequences that Windows-1252 text hardly ever holds: "Ã" or "Â" before a
    // symbol, or three and four bytes in a row of the right kinds. A capital
    // letter before a no-break space or a degree sign ("Ö\xA0") is a valid
    // pair as well, and common in Windows-1252 text.
    qsizetype telling = 0;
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

std::optional<Encoding> encodingNamed(std::string_view name)
{
    if (name == "utf-8" || name == "utf8" || name == "unicode-1-1-utf-8")
        return Encoding::Utf8;
    // Pages that name Latin-1 or ASCII are written in Windows-1252 in
    // practice, and every byte has a character in it.
    static const char *const latin[] = {"windows-1252", "cp1252",     "x-cp1252", "iso-8859-1", "iso8859-1",
                                        "iso_8859-1",   "latin1",     "latin-1",  "l1",         "us-ascii",
                                        "ascii",        "iso-ir-100", "cp819",    "ibm819"};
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
        d.brokenUtf8 = d.bom || looksLikeDamagedUtf8(body);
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
    c.text = decodeDocument(bytes).text;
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
    bool fits = true;
    QByteArray bytes = encodeCp1252(text, &fits);
    if (!fits)
        bytes = text.toUtf8();
    return writeFileAtomically(path, bytes);
}

bool appendDataLine(const QString &path, const QString &line, QString *why)
{
    const FileRead read = readRegularFile(path);
    if (read.status != FileRead::Status::Ok && read.status != FileRead::Status::Missing) {
        if (why)
            *why = QStringLiteral("filen kunde inte läsas hel");
        return false;
    }
    const Decoded old = decodeDocument(read.bytes);
    const QString br = lineBreakText(detectLineBreak(old.text, LineBreak::CrLf));
    QString addition;
    if (!old.text.isEmpty() && !old.text.endsWith(QLatin1Char('\n')) && !old.text.endsWith(QLatin1Char('\r')))
        addition = br;
    addition += line + br;

    QByteArray bytes = read.bytes;
    if (old.encoding == Encoding::Utf8) {
        bytes += addition.toUtf8();
    } else {
        bool fits = true;
        const QByteArray added = encodeCp1252(addition, &fits);
        bytes = fits ? bytes + added : (old.text + addition).toUtf8();
    }
    return writeFileAtomically(path, bytes, why);
}

} // namespace TextCodec
