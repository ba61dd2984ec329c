#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>

#include "documents/RtfReader.h"

// RTF to HTML, the work of the conversion filter program. Qt Core only.
//
// What the editor's conversion command relies on in the files written here:
//   - the body begins right after "</HEAD><BODY>";
//   - each picture of the RTF file is a link whose text is
//     "Click here for Picture " and which ends with "</A>";
//   - headings carry anchors "RTFT" and a number, and the table of contents
//     links to them as "temp.html#RTFT" and the number.
namespace RtfHtml {

struct Result {
    QString html;          // the converted page
    QString contents;      // the table of contents; empty when the file has no headings
    QStringList problems;  // from the reader
};

Result convert(const Rtf::Document &document);

// What the filter program does: reads the RTF file input and writes, beside
// it under its base name, ".htm" (the page), "(.htm" (the table of contents,
// only when there are headings) and ".txt" (what was wrong with the file,
// one line each, only when something was). Files of those names left from
// an earlier run are removed first. The files are Windows-1252 with CR LF;
// characters outside the code page are written as numeric references.
// Returns the program's exit code: 0 when the page was written, 1 when the
// input could not be read or the page not written (*why says why).
int convertFile(const QString &input, QString *why = nullptr);

// The largest RTF file the filter reads.
constexpr qint64 kMaxRtfBytes = qint64(256) * 1024 * 1024;
// The largest RTF file shown in the editor. The reader holds one paragraph
// at a time, but the editor's own text costs some hundred bytes a paragraph:
// about eight times the file for ordinary text, and up to some twenty-five
// times for a file of nothing but paragraph marks, which this keeps under
// half a gigabyte beside the open documents.
constexpr qint64 kMaxRtfViewBytes = qint64(16) * 1024 * 1024;

} // namespace RtfHtml
