#include "dialogs/TableWriter.h"

#include "commands/AttributeValues.h"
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
    // CENTER is an element a browser knows; LEFT and RIGHT are not, so a
    // table placed at a side says so itself.
    const bool centred = placement == QLatin1String("CENTER");
    QString head = centred ? QLatin1Char('<') + placement + QLatin1Char('>') + CrLf + QStringLiteral("<TABLE")
                           : QStringLiteral("<TABLE ALIGN=") + attributeValue(placement);
    head += QStringLiteral(" WIDTH=") + attributeValue(table.width + QLatin1Char('%')) + QStringLiteral(" BORDER=")
            + attributeValue(table.border) + QStringLiteral(" CELLSPACING=") + attributeValue(table.spacing)
            + QStringLiteral(" CELLPADDING=") + attributeValue(table.padding);
    if (!table.colorLight.isEmpty())
        head += QStringLiteral(" BORDERCOLORLIGHT=") + attributeValue(table.colorLight);
    if (!table.colorDark.isEmpty())
        head += QStringLiteral(" BORDERCOLORDARK=") + attributeValue(table.colorDark);
    if (!table.bgColor.isEmpty())
        head += QStringLiteral(" BGCOLOR=") + attributeValue(table.bgColor);
    if (!table.bgPicture.isEmpty())
        head += QStringLiteral(" BACKGROUND=") + attributeValue(fileAddress(table.bgPicture));
    head += QLatin1Char('>') + CrLf + QStringLiteral("<TR>") + CrLf;

    DocPieces pieces{{PieceRole::Tag, head}};
    // Each cell spans one row and one column: a ROWSPAN of 0 would run it to
    // the last row and lay every row out as one.
    const QString cellStart =
        QStringLiteral("<TD WIDTH=*% ALIGN=") + attributeValue(table.cellAlign.toUpper()) + QLatin1Char('>') + CrLf;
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
    QString end = QStringLiteral("<TR>") + CrLf + QStringLiteral("</TABLE>");
    if (centred)
        end += CrLf + QStringLiteral("</") + placement + QLatin1Char('>');
    pieces << DocPiece{PieceRole::Tag, end};
    return pieces;
}

} // namespace TableWriter
