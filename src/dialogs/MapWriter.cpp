/*
 * Turns a drag on the image map editor's picture into AREA coordinates, tints marked pixels and
 * writes the IMG and MAP block as document pieces. The functions keep no state. areaCoords clamps
 * both points through onPicture. mapNameUsed searches for the same USEMAP text that mapPieces
 * writes, so a name it finds matches what a written map looks like.
 */
#include "dialogs/MapWriter.h"

#include "commands/AttributeValues.h"
#include "documents/DocWriter.h"
#include "documents/Form1.h"

namespace MapWriter {

namespace {
const QString CrLf = QStringLiteral("\r\n");
} // namespace

bool isDrawnRightwardsDown(QPoint start, QPoint end)
{
    return end.x() >= start.x() && end.y() >= start.y();
}

QPoint onPicture(QPoint at, QSize picture)
{
    if (picture.isEmpty())
        return at;
    // Each coordinate is clamped to 0..size, both ends included. For a 100×50 picture, (120,-5)
    // becomes (100,0).
    return QPoint(qBound(0, at.x(), picture.width()), qBound(0, at.y(), picture.height()));
}

QString areaCoords(QPoint start, QPoint end, QSize picture)
{
    start = onPicture(start, picture);
    end = onPicture(end, picture);
    return QStringLiteral("%1,%2,%3,%4").arg(start.x()).arg(start.y()).arg(end.x()).arg(end.y());
}

unsigned int tinted(unsigned int argb, int colourNumber)
{
    const unsigned int red = colourNumber & 0xFF;
    const unsigned int green = (colourNumber >> 8) & 0xFF;
    const unsigned int blue = (colourNumber >> 16) & 0xFF;
    // The colour number's low byte (red) moves up to bits 16–23 to line up with ARGB. The alpha
    // bit is dropped from the mask again, so alpha always survives. For colour 0x0000FF and pixel
    // 0xFF123456, the mask clears red, giving 0xFF003456.
    const unsigned int mask = 0xFF000000u | (red << 16) | (green << 8) | blue;
    return argb & ~(mask & 0x00FFFFFFu);
}

bool mapNameUsed(const QString &documentText, const QString &mapName)
{
    return documentText.contains(QStringLiteral(" USEMAP=") + quotedValue(QLatin1Char('#') + mapName),
                                 Qt::CaseSensitive);
}

DocPieces mapPieces(const QString &pictureFile, const QString &mapName, const QStringList &areaLines)
{
    DocPieces pieces{
        {PieceRole::Text, CrLf},
        {PieceRole::Comment, QStringLiteral("<!-----IMAGEMAP----->") + CrLf},
        {PieceRole::Picture, QStringLiteral("<IMG SRC=") + quotedValue(fileAddress(pictureFile))
                                 + QStringLiteral(" BORDER=") + quotedValue(QStringLiteral("0")) + QStringLiteral(" USEMAP=")
                                 + quotedValue(QLatin1Char('#') + mapName) + QLatin1Char('>') + CrLf},
        {PieceRole::Picture, QStringLiteral("<MAP NAME=") + quotedValue(mapName) + QLatin1Char('>') + CrLf},
    };
    for (const QString &line : areaLines)
        pieces.append({PieceRole::Link, line + CrLf});
    pieces.append({PieceRole::Tag, QStringLiteral("</MAP>") + CrLf});
    pieces.append({PieceRole::Text, CrLf});
    return pieces;
}

} // namespace MapWriter
