#pragma once
#include <QList>
#include <QString>
#include <QStringList>

// The pieces of documents/DocWriter.h, declared here so that this header
// stays light.
struct DocPiece;
using DocPieces = QList<DocPiece>;

// The HTML of the table dialog: upper-case names, values bare where a
// browser reads them whole, colours as six hex digits without "#", rows and
// cells never closed; a centred table inside CENTER, one at a side with its
// ALIGN. Pure text work.
namespace TableWriter {

struct Table {
    QString placement = QStringLiteral("Center");   // "Left", "Center", "Right"
    QString width = QStringLiteral("100");          // percent
    QString border = QStringLiteral("1");
    QString spacing = QStringLiteral("1");
    QString padding = QStringLiteral("1");
    QString colorLight, colorDark, bgColor, bgPicture;
    QString cellAlign = QStringLiteral("Left");     // "Left", "Center", "Right"
    QString columns = QStringLiteral("1");          // the column count as the list holds it
    QList<QStringList> cells{{QString()}};          // row by row
};

// Tag pieces in the tag colour, cell texts in the text colour; every line
// break is CR LF, and the last piece ends without one. A carriage return
// typed into a cell stays a line break there.
DocPieces tablePieces(const Table &table);

} // namespace TableWriter
