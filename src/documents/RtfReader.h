#pragma once
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// Reading RTF (the word processors' exchange format) into a small model of
// paragraphs, table rows and formatted runs. It needs Qt Core only, so the
// conversion filter program is built from the same reader as the editor's
// RTF view.
//
// The reader never gives up on a damaged file: it reads as far as the file
// goes and lists what was wrong in Document::problems, in Swedish, for the
// user. Its work is linear in the size of the file whatever the file holds
// (a \bin length past the end, a huge picture, braces that never close).
namespace Rtf {

struct CharFormat {
    bool bold = false;
    bool italic = false;
    bool underline = false;
    int halfPoints = 0;   // font size in half points; 0: not given
    int rgb = -1;         // 0xRRGGBB; -1: the automatic colour
    bool operator==(const CharFormat &) const = default;
};

struct Run {
    QString text;          // "\n" for a line break inside the paragraph, "\t" for a tab
    CharFormat format;
    QString picture;       // a picture stood here: its kind ("png", "jpg", "wmf", ...); text is empty
    bool operator==(const Run &) const = default;
};

using Runs = QList<Run>;

struct Block {
    Runs runs;             // a paragraph's runs
    int heading = 0;       // 1 to 9 for a heading, 0 for a body paragraph
    bool tableRow = false; // a row of a table: cells holds it, runs is empty
    QList<Runs> cells;
};

struct Document {
    QList<Block> blocks;
    // What was wrong with the file, each a sentence for the user; empty for a sound file.
    QStringList problems;
};

// Takes the blocks of a file one at a time, as the reader finishes each, so
// that a large file is never held whole as a model: what is written or shown
// from a block is done with before the next one is read.
class BlockSink {
public:
    virtual ~BlockSink() = default;
    virtual void block(const Block &block) = 0;
};

// Reads RTF bytes. A file that does not begin with "{\rtf" gives no blocks
// and a problem.
Document read(const QByteArray &rtf);
// The same, handing each block to sink as soon as it is complete; returns
// what was wrong with the file.
QStringList read(const QByteArray &rtf, BlockSink &sink);

// The plain text of runs and blocks: a paragraph per line, the cells of a
// table row separated by tabs, a picture as nothing.
QString plainText(const Runs &runs);
QString plainText(const Document &document);

// Windows-1252, the code page RTF files are written in here.
QChar cp1252ToUnicode(uchar byte);
// The Windows-1252 byte of a character, or 0 when the code page has none.
uchar unicodeToCp1252(QChar c);

} // namespace Rtf
