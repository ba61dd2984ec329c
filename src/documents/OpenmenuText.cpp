#include "OpenmenuText.h"

#include "platform/TextCodec.h"

namespace OpenmenuText {

QString GetTypePattern(const QString &typeEntry)
{
    const qsizetype open = typeEntry.indexOf(QLatin1Char('('));
    const qsizetype close = typeEntry.indexOf(QLatin1Char(')'));
    if (open < 0 || close < 0 || close <= open)
        return QString();
    return typeEntry.mid(open + 1, close - open - 1);
}

QString PreviewText(const QByteArray &prefix, bool cut)
{
    if (cut) {
        // The last lead byte of a multi-byte sequence within the last three
        // bytes: when its sequence runs past the end, the cut split it.
        const qsizetype size = prefix.size();
        qsizetype split = 0;
        for (qsizetype back = 1; back <= 3 && back <= size; ++back) {
            const auto byte = static_cast<unsigned char>(prefix.at(size - back));
            if ((byte & 0xC0) == 0x80)
                continue;   // a continuation byte: look further back
            const int length = byte >= 0xF0 && byte <= 0xF4 ? 4 : byte >= 0xE0 && byte < 0xF0 ? 3
                                                                 : byte >= 0xC2 && byte < 0xE0 ? 2 : 1;
            if (length > back)
                split = back;
            break;
        }
        if (split > 0) {
            // Only a UTF-8 file loses the split character; a Windows-1252
            // file keeps its last letter.
            const TextCodec::Decoded whole = TextCodec::decodeDocument(prefix.chopped(split));
            if (whole.encoding == TextCodec::Encoding::Utf8)
                return TextCodec::normalizeLineBreaks(whole.text);
        }
    }
    return TextCodec::normalizeLineBreaks(TextCodec::decodeDocument(prefix).text);
}

QString FormatSizeKb(qint64 size, const QLocale &locale)
{
    // size / 1000 + 0.5, rounded with halves away from zero, is the whole
    // number of thousands plus one; counting in whole numbers keeps it exact.
    const qint64 kb = (size < 0 ? 0 : size) / 1000 + 1;
    QLocale loc = locale;
    loc.setNumberOptions(loc.numberOptions() & ~QLocale::OmitGroupSeparator);
    return loc.toString(kb) + QStringLiteral(" kb");
}

QString SnapshotName(const QString &documentName)
{
    const qsizetype dot = documentName.indexOf(QLatin1Char('.'));
    return (dot < 0 ? QString() : documentName.left(dot + 1)) + QStringLiteral("gif");
}

QString FileTimeToDateStr(const QDateTime &time, const QLocale &locale)
{
    if (!time.isValid())
        return QString();
    return locale.toString(time.toLocalTime().date(), QLocale::ShortFormat);
}

namespace {
// The time with seconds as the long time format writes it, without the time zone it may name.
QString timeText(const QTime &time, const QLocale &locale)
{
    QString format = locale.timeFormat(QLocale::LongFormat);
    format.remove(QLatin1Char('t'));
    return locale.toString(time, format.trimmed());
}
} // namespace

QStringList PropertyLines(const QString &folder, const QString &fileName, const QString &fileType,
                          const QDateTime &lastChanged, const QString &sizeText, const QString &title,
                          const QLocale &locale)
{
    // The blank between date and time ends the date line and begins the time
    // line, whatever length (and blanks) the system's date has.
    QString datePart, timePart;
    if (lastChanged.isValid()) {
        const QDateTime local = lastChanged.toLocalTime();
        datePart = locale.toString(local.date(), QLocale::ShortFormat) + QLatin1Char(' ');
        timePart = QLatin1Char(' ') + timeText(local.time(), locale);
    }
    return {
        QStringLiteral("Katalog: ") + folder,
        QStringLiteral("Filnamn: ") + fileName,
        QStringLiteral("Filtyp:     ") + fileType,
        QString(),
        QStringLiteral("Datum:  ") + datePart,
        QStringLiteral("Tid:       ") + timePart,
        QStringLiteral("Storlek:  ") + sizeText,
        QString(),
        QStringLiteral("Titel på dokumentet:"),
        title,
    };
}

} // namespace OpenmenuText
