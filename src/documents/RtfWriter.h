#pragma once
#include <QByteArray>
#include <QList>
#include <QString>

class QTextDocument;

// Writing the editor's content as RTF: the text with its stored colours and
// underline marks, every letter outside ASCII (Swedish ones too) as a \u
// escape with its Windows-1252 byte as the stand-in for older readers, and
// each line break as \par.
namespace RtfWriter {

struct Run {
    QString text;        // "\n" for a line break
    int rgb = -1;        // 0xRRGGBB; -1: no colour of its own
    bool underline = false;
    bool operator==(const Run &) const = default;
};

QByteArray write(const QList<Run> &runs);

// The runs of an editor's document: its text by colour and underline, the
// blocks joined by line breaks, inline pictures left out.
QList<Run> runsOf(const QTextDocument *document);

} // namespace RtfWriter
