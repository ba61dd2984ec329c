#include "dialogs/TableWriter.h"

#include "documents/DocWriter.h"
#include "documents/Form1.h"

namespace TableWriter {

namespace {

const QString CrLf = QStringLiteral("\r\n");

// A lone carriage return (Enter typed into the cell) as a whole line break.
QString cellLines(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        out += c;
        if (c == QLatin1Char('\r') && (i + 1 >= text.size() || text.at(i + 1) != QLatin1Char('\n')))
            out += QLatin1Char('\n');
    }
    return out;
}

} // namespace

DocPieces tablePieces(const Table &table)
{
    const QString placement = table.placement.toUpper();
    QString head = QLatin1Char('<') + placement + QLatin1Char('>') + CrLf + QStringLiteral("<TABLE WIDTH=")
                   + table.width + QStringLiteral("% BORDER=") + table.border + QStringLiteral(" CELLSPACING=")
                   + table.spacing + QStringLiteral(" CELLPADDING=") + table.padding;
    if (!table.colorLight.isEmpty())
        head += QStringLiteral(" BORDERCOLORLIGHT=") + table.colorLight;
    if (!table.colorDark.isEmpty())
        head += QStringLiteral(" BORDERCOLORDARK=") + table.colorDark;
    if (!table.bgColor.isEmpty())
        head += QStringLiteral(" BGCOLOR=") + table.bgColor;
    if (!table.bgPicture.isEmpty())
        head += QStringLiteral(" BACKGROUND=") + table.bgPicture;
    head += QLatin1Char('>') + CrLf + QStringLiteral("<TR>") + CrLf;

    DocPieces pieces{{PieceRole::Tag, head}};
    const QString cellStart =
        QStringLiteral("<TD WIDTH=*% ALIGN=") + table.cellAlign.toUpper() + QStringLiteral(" ROWSPAN=0 COLSPAN=0>") + CrLf;
    const QString n = table.columns.trimmed();
    int k = 0;
    for (const QStringList &row : table.cells) {
        for (const QString &cell : row) {
            if (QString::number(k) == n) {
                pieces << DocPiece{PieceRole::Tag, QStringLiteral("<TR>") + CrLf};
                k = 0;
            }
            pieces << DocPiece{PieceRole::Tag, cellStart};
            pieces << DocPiece{PieceRole::Text, cellLines(cell) + CrLf};
            ++k;
        }
    }
    pieces << DocPiece{PieceRole::Tag, QStringLiteral("<TR>") + CrLf + QStringLiteral("</TABLE>") + CrLf
                                           + QStringLiteral("</") + placement + QLatin1Char('>')};
    return pieces;
}

} // namespace TableWriter
