#pragma once
#include <QList>
#include <QPoint>
#include <QSize>
#include <QString>
#include <QStringList>

// The pieces of documents/DocWriter.h, declared here so that this header
// stays light.
struct DocPiece;
using DocPieces = QList<DocPiece>;

// What the image map editor writes and how it checks a drawn rectangle and a
// map name. Pure text work.
namespace MapWriter {

// The marking colours of the editor's colour menu, as colour numbers (red in
// the low byte); a finished rectangle shows the picture AND NOT the colour.
constexpr int MarkPurple = 0x00C000;
constexpr int MarkGreen = 0xC000C0;
constexpr int MarkGrey = 0x808080;

// A drag must go right and down (equal values pass).
bool isDrawnRightwardsDown(QPoint start, QPoint end);
// A point of a drag kept on the picture. A browser reads an area's
// coordinates as the lines between pixels, its right and bottom edge
// excluded, so a point runs from 0 to the picture's width and height: an
// area dragged past the edge takes in the last row and column of pixels,
// and none lies outside. With no picture (an empty size) the point stays.
QPoint onPicture(QPoint at, QSize picture);
// "x1,y1,x2,y2": the start point, then the end point, each kept on the picture.
QString areaCoords(QPoint start, QPoint end, QSize picture);
// A picture's pixel under a finished mark: each channel AND NOT the colour's.
unsigned int tinted(unsigned int argb, int colourNumber);
// True when the document already uses the name for a map
// (` USEMAP="#name"`, letter case counting).
bool mapNameUsed(const QString &documentText, const QString &mapName);
// The comment, the IMG tag with USEMAP and the MAP element around the
// AREA lines; pictureFile goes in lower case, the map name as typed.
DocPieces mapPieces(const QString &pictureFile, const QString &mapName, const QStringList &areaLines);

} // namespace MapWriter
