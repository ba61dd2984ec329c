#include "TextCodec.h"
#include "SafeWrite.h"

#include <QFile>
#include <QSaveFile>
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

Decoded decodeDocument(const QByteArray &bytes)
{
    Decoded d;
    QByteArray body = bytes;
    if (body.startsWith("\xEF\xBB\xBF")) {
        d.bom = true;
        body = body.mid(3);
    }
    bool multiByte = false;
    for (const char c : std::as_const(body))   // const: no copy of a shared buffer
        if (uchar(c) >= 0x80) {
            multiByte = true;
            break;
        }
    if (multiByte || d.bom) {
        QStringDecoder dec(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        QString text = dec.decode(body);
        if (!dec.hasError()) {
            d.text = text;
            d.encoding = Encoding::Utf8;
            return d;
        }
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
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    return decodeDocument(f.readAll()).text;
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
