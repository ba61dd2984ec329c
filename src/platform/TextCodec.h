#pragma once
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <optional>
#include <string_view>

// Text encodings. A document is read as a browser reads it: the UTF-8 mark
// first; then UTF-8 when its bytes are valid UTF-8 with at least one
// multi-byte sequence (under a head that names a single-byte set, only
// when the sequences are ones that set's text would not make by chance);
// otherwise by the character set its head declares where a browser looks
// for it (the first 1024 bytes), else Windows-1252 (every byte maps to one
// character and back). The program's own data files are Windows-1252, or
// UTF-8 where Windows-1252 would not read back the same; a declaration in
// them means nothing.
namespace TextCodec {

enum class Encoding { Windows1252, Utf8, Iso8859_15 };
enum class LineBreak { CrLf, Lf, Cr };

QString decodeCp1252(const QByteArray &bytes);
// Characters Windows-1252 cannot hold make *ok false (and become '?').
QByteArray encodeCp1252(const QString &text, bool *ok = nullptr);
bool fitsCp1252(const QString &text);

// A character set a page's head names, as a browser's prescan of the first
// 1024 bytes finds it: a meta tag's "charset", or "charset=" in the content
// of one whose http-equiv is "content-type".
struct Declaration {
    QString label;                      // as written, lower case, blanks trimmed
    std::optional<Encoding> encoding;   // when the program reads and writes that set
};
constexpr qsizetype kDeclarationReach = 1024;
std::optional<Declaration> declaredCharset(QByteArrayView bytes);
// The encoding of the declaration, when it is one of ours.
std::optional<Encoding> declaredEncoding(QByteArrayView bytes);
// Ours of the character set names HTTP gives (lower case): UTF-8 and the
// names a browser reads as Windows-1252.
std::optional<Encoding> encodingNamed(std::string_view name);
// "Windows-1252", "UTF-8", "ISO-8859-15".
QString encodingName(Encoding encoding);

struct Decoded {
    QString text;          // line breaks as they were in the file
    Encoding encoding = Encoding::Windows1252;
    bool bom = false;      // a UTF-8 byte-order mark stood first
    // Read as Windows-1252 although the bytes hold valid UTF-8 sequences:
    // UTF-8 with a few broken bytes, whose letters now show wrong.
    bool brokenUtf8 = false;
    // What the head declares (decodeDocument only).
    std::optional<Declaration> declared;
};
// A page: the mark, UTF-8 by its bytes, the declaration, Windows-1252. A
// head naming Windows-1252 or ISO-8859-15 outranks bytes that make valid
// UTF-8 only by chance ("LÖ" and a no-break space).
Decoded decodeDocument(const QByteArray &bytes);
// Any other text, the program's own files among them: the mark, UTF-8 by
// its bytes, Windows-1252. What the text says of itself is not looked at.
Decoded decodeText(const QByteArray &bytes);
// Single-byte sets (Windows-1252, ISO-8859-15): every byte is one character.
QString decodeSingleByte(const QByteArray &bytes, Encoding encoding);
bool fits(const QString &text, Encoding encoding);
// Encodes for saving; false in *ok when the encoding cannot hold the text.
QByteArray encodeDocument(const QString &text, Encoding encoding, bool bom, bool *ok = nullptr);
// Bytes for the program's own files that decodeText reads back as the same
// text: Windows-1252 when it can, else UTF-8, with the mark where the bytes
// alone would be read otherwise (Windows-1252 bytes that make valid UTF-8).
QByteArray encodeText(const QString &text);

// The first line break of the text decides; a text without one gives the fallback.
LineBreak detectLineBreak(const QString &text, LineBreak fallback = LineBreak::Lf);
// More than one kind of line break (CR LF, LF, a lone CR) in the text.
bool hasMixedLineBreaks(const QString &text);
QString lineBreakText(LineBreak lb);
// Every CR LF, CR and LF to LF.
QString normalizeLineBreaks(const QString &text);
// LF to the given break (the text holds LF only).
QString applyLineBreaks(const QString &lfText, LineBreak lb);
// Splits at CR LF, LF or CR; a final break gives no empty last line.
QStringList splitLines(const QString &text);

// The program's own data files: read whole (regular files only), any of the line breaks.
std::optional<QString> readDataFile(const QString &path);
std::optional<QStringList> readDataLines(const QString &path);
// A data file read and judged before its lines are used, so that a damaged
// file is told for what it is instead of looking empty. isEntry, when given,
// says which lines the reader can use; a file with none is damaged too.
constexpr qint64 kMaxDataFileBytes = qint64(16) * 1024 * 1024;
struct CheckedData {
    enum class Problem { None, Missing, NotAFile, Unreadable, TooLarge, Utf16, NotText, Empty, NoEntries };
    Problem problem = Problem::None;
    QStringList lines;   // with Problem::None
    QString text;        // with Problem::None and Empty: the whole text, line breaks as in the file
    QString why;         // otherwise: what is wrong, in Swedish, to follow "Filen <path> "
    bool ok() const { return problem == Problem::None; }
};
CheckedData readCheckedDataLines(const QString &path, bool (*isEntry)(const QString &) = nullptr,
                                 qint64 maxBytes = kMaxDataFileBytes);
// The content alone: UTF-16, binary data, nothing but blanks.
CheckedData checkDataBytes(const QByteArray &bytes, bool (*isEntry)(const QString &) = nullptr);

// A line of text: no control characters but the tab, none of the five
// bytes Windows-1252 leaves undefined, no replacement or non-characters.
bool isTextLine(const QString &line);

// Written by encodeText with CR LF, atomically.
bool writeDataLines(const QString &path, const QStringList &lines);
// Adds one line at the end, in the file's own encoding and line breaks, every
// earlier byte kept as it was; a missing file is created with CR LF. When
// the bytes added would not read back as they were meant, the whole file is
// written anew by encodeText.
// False when the file could not be read whole or written; *why then says
// which, in Swedish.
bool appendDataLine(const QString &path, const QString &line, QString *why = nullptr);

} // namespace TextCodec
