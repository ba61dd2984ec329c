#include "DocumentFile.h"

#include <QFile>
#include <QFileInfo>

using TextCodec::LineBreak;

DocumentRead decodeDocumentBytes(const QByteArray &bytes)
{
    DocumentRead r;
    if (bytes.contains('\0')) {
        r.status = DocumentRead::Status::NulBytes;
        r.reason = QStringLiteral("Filen innehåller NUL-tecken (binära data) och kan inte öppnas som ett textdokument.");
        return r;
    }
    TextCodec::Decoded d = TextCodec::decodeDocument(bytes);
    // The editor turns these into line breaks or objects of its own; a text
    // holding them could not be written back as it was read.
    for (const QChar c : std::as_const(d.text)) {
        const char16_t u = c.unicode();
        if (u == 0x2029 || u == 0xFFFC || u == 0xFDD0 || u == 0xFDD1) {
            r.status = DocumentRead::Status::Unsupported;
            r.reason = QStringLiteral("Filen innehåller specialtecken (U+%1) som editorn inte kan visa oförändrade, "
                                      "och öppnas därför inte.")
                           .arg(QString::number(int(u), 16).toUpper().rightJustified(4, QLatin1Char('0')));
            return r;
        }
    }
    r.format.encoding = d.encoding;
    r.format.bom = d.bom;
    r.format.lineBreak = TextCodec::detectLineBreak(d.text, LineBreak::Lf);
    r.format.finalLineBreak = d.text.isEmpty() || d.text.endsWith(QLatin1Char('\n')) || d.text.endsWith(QLatin1Char('\r'));
    r.text = TextCodec::normalizeLineBreaks(d.text);
    return r;
}

DocumentRead readDocumentFile(const QString &path)
{
    DocumentRead r;
    const QFileInfo fi(path);
    if (!fi.exists() || fi.isDir()) {
        r.status = DocumentRead::Status::CannotOpen;
        r.reason = fi.isDir() ? QStringLiteral("Sökvägen är en katalog.") : QStringLiteral("Filen finns inte.");
        return r;
    }
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        r.status = DocumentRead::Status::CannotOpen;
        r.reason = f.errorString();
        return r;
    }
    const qint64 expected = f.size();
    const QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError || (expected > 0 && bytes.size() != expected)) {
        r.status = DocumentRead::Status::Incomplete;
        r.reason = QStringLiteral("Filen kunde inte läsas helt.");
        return r;
    }
    return decodeDocumentBytes(bytes);
}

QByteArray encodeDocumentText(const QString &editorText, const DocumentFormat &format, bool *fits)
{
    QString t = editorText;
    if (format.finalLineBreak && !t.isEmpty() && !t.endsWith(QLatin1Char('\n')))
        t += QLatin1Char('\n');
    t = TextCodec::applyLineBreaks(t, format.lineBreak);
    return TextCodec::encodeDocument(t, format.encoding, format.bom, fits);
}
