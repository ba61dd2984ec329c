#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>

#include "platform/SafeRead.h"
#include "platform/TextCodec.h"

// How a document's text goes back into its file. New documents are
// Windows-1252 with LF and get a final line break.
struct DocumentFormat {
    TextCodec::Encoding encoding = TextCodec::Encoding::Windows1252;
    bool bom = false;
    TextCodec::LineBreak lineBreak = TextCodec::LineBreak::Lf;
    // Add a line break at the end when the text has none (a file opened
    // without one keeps it that way).
    bool finalLineBreak = true;
    // Read as Windows-1252 although it is UTF-8 with a few broken bytes:
    // written back in the same form, whatever the head declares.
    bool brokenUtf8 = false;
    // The character set the head declares that the program cannot write,
    // which the user agreed to save under all the same.
    QString agreedCharset;
};

// What a file that is no regular file is, in the words the user is told:
// "en namngiven pipe (FIFO)", "en socket", "en enhet i datorn".
QString specialFileKindText(FileRead::Kind kind);

// The largest document opened; a bigger file is refused before it is read.
constexpr qint64 kMaxDocumentBytes = kMaxReadBytes;

struct DocumentRead {
    enum class Status { Ok, CannotOpen, TooBig, Incomplete, NulBytes, Unsupported };
    Status status = Status::Ok;
    QString text;           // line breaks as "\n"
    DocumentFormat format;
    QString reason;         // why it could not be read, for the user
    // What the user should know of a document that was read: it will not be
    // written back exactly as it was, or it shows wrong. Each in Swedish.
    QStringList notices;
    FileStamp stamp;        // the file as it was read (readDocumentFile)
};

// Decodes a document's bytes. Refused: NUL bytes and characters the editor
// would turn into something else, so that nothing is lost on the way back.
DocumentRead decodeDocumentBytes(const QByteArray &bytes);
// Reads a whole regular file of at most maxBytes; anything less than the
// whole file is a failure.
DocumentRead readDocumentFile(const QString &path, qint64 maxBytes = kMaxDocumentBytes);

// The editor's text ("\n" line breaks) as the file's bytes. *fits is false
// when the format's encoding cannot hold every character.
QByteArray encodeDocumentText(const QString &editorText, const DocumentFormat &format, bool *fits = nullptr);
// The bytes encodeDocumentText made, opened again, show the same text.
// Single-byte text can make valid UTF-8 by chance ("LÖ" and a no-break
// space in a page that names no character set), which would be read as
// other letters.
bool readsBackAsWritten(const QString &editorText, const DocumentFormat &format, const QByteArray &bytes);

// How the text is to be saved so that a browser reads the bytes as they are
// written: the UTF-8 mark, else the character set the head declares where a
// browser looks for it, else (no declaration) the encoding it was read in.
// The format it was read in gives the mark and the line breaks.
struct SaveEncoding {
    DocumentFormat format;
    // The head names this set, which the program cannot write, and the text
    // holds more than ASCII: the user is asked first. Saved then as read.
    QString unwritableCharset;
};
SaveEncoding saveEncodingFor(const QString &editorText, const DocumentFormat &format);
// A text turned into UTF-8 needs the mark unless its own head declares
// UTF-8 where a browser looks for it.
bool needsUtf8Mark(const QString &editorText, const DocumentFormat &format);
