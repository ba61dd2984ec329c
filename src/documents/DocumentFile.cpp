/*
 * Turns a document file's bytes into editor text, plus the format needed to write that text back,
 * and turns editor text into bytes again. readDocumentFile reads the file through readRegularFile
 * and passes good bytes to decodeDocumentBytes. That function refuses NUL bytes and characters the
 * editor would alter, records encoding, mark, line break and final break in a DocumentFormat, and
 * collects notices for the user. On save, saveEncodingFor picks the encoding a browser will read
 * the bytes in, encodeDocumentText restores the file's line breaks and encodes, and
 * readsBackAsWritten checks that the bytes decode to the same text.
 */
#include "DocumentFile.h"

#include "platform/SafeWrite.h"

#include <algorithm>

using TextCodec::LineBreak;

QString specialFileKindText(FileRead::Kind kind)
{
    // Any kind not listed here gets the general wording after the switch.
    switch (kind) {
    case FileRead::Kind::Fifo: return QStringLiteral("en namngiven pipe (FIFO)");
    case FileRead::Kind::Socket: return QStringLiteral("en socket");
    case FileRead::Kind::Device: return QStringLiteral("en enhet i datorn");
    default: break;
    }
    return QStringLiteral("en särskild fil");
}

namespace {

QString lineBreakName(LineBreak lb)
{
    // Lf, and any value outside the three cases, falls through to the LF name, so a name is always
    // returned.
    switch (lb) {
    case LineBreak::CrLf: return QStringLiteral("CR LF (Windows)");
    case LineBreak::Cr: return QStringLiteral("CR (äldre Mac)");
    case LineBreak::Lf: break;
    }
    return QStringLiteral("LF (Linux och macOS)");
}

QString specialFileReason(FileRead::Kind kind)
{
    return QStringLiteral("Det här är ingen vanlig fil utan %1. Bara vanliga filer kan öppnas som dokument.")
        .arg(specialFileKindText(kind));
}

// Sizes in whole megabytes, or kilobytes and bytes below one.
QString sizeText(qint64 bytes)
{
    // Integer division rounds down: 1,572,864 bytes gives "1 MB" and 1,048,575 bytes gives "1023
    // kB".
    if (bytes >= 1024 * 1024)
        return QStringLiteral("%1 MB").arg(bytes / (1024 * 1024));
    if (bytes >= 1024)
        return QStringLiteral("%1 kB").arg(bytes / 1024);
    return QStringLiteral("%1 byte").arg(bytes);
}

} // namespace

DocumentRead decodeDocumentBytes(const QByteArray &bytes)
{
    DocumentRead r;
    // Checked before decoding, so a binary file is refused without a decode; text and format stay
    // at their defaults.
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
        // The check runs on the decoded text, because these characters can come out of decoding.
        // The code point is shown in upper-case hex, so 0xFFFC reads "U+FFFC".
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
    r.format.brokenUtf8 = d.brokenUtf8;
    // A text with no line break at all is given LF.
    r.format.lineBreak = TextCodec::detectLineBreak(d.text, LineBreak::Lf);
    // An empty file counts as ending in a break, so once it gets text it is saved with a final
    // line break.
    r.format.finalLineBreak = d.text.isEmpty() || d.text.endsWith(QLatin1Char('\n')) || d.text.endsWith(QLatin1Char('\r'));
    if (d.brokenUtf8)
        r.notices << QStringLiteral("Filen är inte giltig UTF-8: den innehåller byte som inte hör till något "
                                    "UTF-8-tecken. Den visas därför som Windows-1252, och bokstäver som å, ä och ö "
                                    "kan se fel ut. Den sparas i samma form som den lästes.");
    // The notice matches saveEncodingFor. A mark-less UTF-8 file whose head names a writable other
    // encoding is saved in the encoding the head names.
    if (d.encoding == TextCodec::Encoding::Utf8 && !d.bom && d.declared && d.declared->encoding
        && *d.declared->encoding != TextCodec::Encoding::Utf8)
        r.notices << QStringLiteral("Filen är skriven i UTF-8, men dess huvud anger teckenkodningen \"%1\", och efter "
                                    "den läser webbläsare filen. Den sparas därför som %2, som huvudet anger.")
                         .arg(d.declared->label, TextCodec::encodingName(*d.declared->encoding));
    if (TextCodec::hasMixedLineBreaks(d.text))
        r.notices << QStringLiteral("Filen har blandade radbrytningar. När den sparas får alla rader samma "
                                    "radbrytning: %1.")
                         .arg(lineBreakName(r.format.lineBreak));
    // Normalized only after detectLineBreak and hasMixedLineBreaks, which need the file's own
    // breaks.
    r.text = TextCodec::normalizeLineBreaks(d.text);
    return r;
}

DocumentRead readDocumentFile(const QString &path, qint64 maxBytes)
{
    DocumentRead r;
    const FileRead f = readRegularFile(path, maxBytes);
    switch (f.status) {
    case FileRead::Status::Ok: {
        r = decodeDocumentBytes(f.bytes);
        // A stamp is kept only for a document that decoded; a refused one keeps the default
        // FileStamp.
        if (r.status == DocumentRead::Status::Ok)
            r.stamp = f.stamp;
        return r;
    }
    case FileRead::Status::Missing:
        r.status = DocumentRead::Status::CannotOpen;
        r.reason = QStringLiteral("Filen finns inte.");
        return r;
    case FileRead::Status::Directory:
        r.status = DocumentRead::Status::CannotOpen;
        r.reason = QStringLiteral("Sökvägen är en katalog.");
        return r;
    case FileRead::Status::Special:
        r.status = DocumentRead::Status::CannotOpen;
        r.reason = specialFileReason(f.kind);
        return r;
    case FileRead::Status::TooBig:
        r.status = DocumentRead::Status::TooBig;
        r.reason = QStringLiteral("Filen är för stor för att öppnas som dokument (%1). Ett dokument får vara högst "
                                  "%2, så att datorns minne räcker.")
                       .arg(sizeText(f.size), sizeText(maxBytes));
        return r;
    case FileRead::Status::Failed:
        r.status = DocumentRead::Status::CannotOpen;
        r.reason = fileErrorText(f.error) + QLatin1Char('.');
        return r;
    case FileRead::Status::Incomplete:
        // Incomplete, and any status the switch does not return for, ends up as Incomplete below.
        break;
    }
    r.status = DocumentRead::Status::Incomplete;
    r.reason = QStringLiteral("Filen kunde inte läsas helt.");
    return r;
}

namespace {

// The text as the file holds it: its line breaks, and the final one.
QString fileText(const QString &editorText, const DocumentFormat &format)
{
    QString t = editorText;
    // The break is added before applyLineBreaks, so it is converted with the others. A text
    // already ending in "\n", or an empty one, gets none.
    if (format.finalLineBreak && !t.isEmpty() && !t.endsWith(QLatin1Char('\n')))
        t += QLatin1Char('\n');
    return TextCodec::applyLineBreaks(t, format.lineBreak);
}

} // namespace

QByteArray encodeDocumentText(const QString &editorText, const DocumentFormat &format, bool *fits)
{
    // fits is passed through unchanged, so the caller learns whether the chosen encoding held
    // every character.
    return TextCodec::encodeDocument(fileText(editorText, format), format.encoding, format.bom, fits);
}

bool readsBackAsWritten(const QString &editorText, const DocumentFormat &format, const QByteArray &bytes)
{
    // Broken UTF-8 goes back in the form it came in; mended, it reads as
    // the letters it was meant to be.
    return format.brokenUtf8 || TextCodec::decodeDocument(bytes).text == fileText(editorText, format);
}

SaveEncoding saveEncodingFor(const QString &editorText, const DocumentFormat &format)
{
    using TextCodec::Encoding;
    SaveEncoding s;
    s.format = format;
    // A file with a mark is always written as UTF-8 with the mark, whatever its head declares.
    if (format.bom) {
        s.format.encoding = Encoding::Utf8;
        return s;
    }
    // A single-byte set writes one byte a character, the bytes the browser
    // looks through; UTF-8 makes no fewer.
    DocumentFormat single = format;
    single.encoding = Encoding::Windows1252;
    // The text is encoded as Windows-1252 to find the declaration, because the browser searches
    // bytes. With one byte per character, the search covers at least as much text as the UTF-8
    // bytes would.
    const std::optional<TextCodec::Declaration> declared =
        TextCodec::declaredCharset(encodeDocumentText(editorText, single));
    // The head names a set with no known encoding. Asking is needed only when the text holds a
    // non-ASCII character and the user has not already agreed to this label. Either way the format
    // stays as read.
    if (declared && !declared->encoding) {
        const bool ascii =
            std::all_of(editorText.cbegin(), editorText.cend(), [](QChar c) { return c.unicode() < 0x80; });
        if (!ascii && declared->label != format.agreedCharset)
            s.unwritableCharset = declared->label;
        return s;
    }
    if (format.brokenUtf8)
        return s;
    // No declaration: ISO-8859-15 is switched to Windows-1252, and any other encoding is kept.
    if (!declared) {
        // Read by a declaration that is gone: a browser now reads Windows-1252.
        if (format.encoding == Encoding::Iso8859_15)
            s.format.encoding = Encoding::Windows1252;
        return s;
    }
    // The declared encoding wins. For example, a page read as Windows-1252 whose head declares
    // UTF-8 becomes UTF-8, and needsUtf8Mark then decides the mark, normally false because the
    // head already declares it.
    s.format.encoding = *declared->encoding;
    if (s.format.encoding == Encoding::Utf8)
        s.format.bom = needsUtf8Mark(editorText, s.format);
    return s;
}

bool needsUtf8Mark(const QString &editorText, const DocumentFormat &format)
{
    // The text is encoded as mark-less UTF-8, the bytes that would be written. The mark is needed
    // when the declaration found there is missing or names another encoding.
    DocumentFormat plain = format;
    plain.encoding = TextCodec::Encoding::Utf8;
    plain.bom = false;
    return TextCodec::declaredEncoding(encodeDocumentText(editorText, plain)) != TextCodec::Encoding::Utf8;
}
