#pragma once
#include <QImage>
#include <QSize>
#include <QString>
#include <optional>

class QImageReader;

// Measuring pictures and writing their sizes. A picture is measured from its
// file's header (no window is made and the picture is not decoded when the
// format tells its size up front), and by its content, not its name: a text
// file named .gif has no size.

// The width and height in pixels; nothing when the file is missing or not a
// picture the program can read. A photo whose orientation (a camera's EXIF
// data) stands it on its side is measured turned, as browsers show it: a
// portrait stored 400 x 300 measures 300 x 400.
std::optional<QSize> pictureSize(const QString &path);
// The size a reader's picture is shown at: the size its header gives, with
// width and height swapped for a picture turned a quarter round. Invalid
// when the header gives no size.
QSize shownSize(QImageReader &reader);

// A picture read for showing, turned by its orientation as browsers show it
// (its natural size is that turned size too). Pictures larger than Qt's decoding limit
// (128 MB decoded) are read all the same, up to MaxDecodeMegabytes: the
// limit is raised only as far as the picture needs. What all decodes under
// way may hold together is one budget of that size (DecodeBudget), shared by
// every thread: a picture waits until its part is free, and one that needs
// more than the whole budget is not decoded but told as too big.
struct LoadedPicture {
    QImage image;          // null when nothing could be read
    QSize natural;         // the picture's own size, from its header
    bool tooBig = false;   // a picture, but too large to decode at the size asked
};
inline constexpr int MaxDecodeMegabytes = 1024;
// The budget the decodes share, in megabytes.
namespace DecodeBudget {
qint64 totalMegabytes();
// For tests: a smaller budget; 0 or less restores MaxDecodeMegabytes.
void setTotalMegabytes(qint64 megabytes);
// What the decodes under way hold now, and the most they held at once since
// the last resetPeak().
qint64 heldMegabytes();
qint64 peakMegabytes();
void resetPeak();
} // namespace DecodeBudget

// Reads the picture, reduced in proportion to fit within bounds when it is
// larger (an invalid bounds reads it at its own size). The decoder is asked
// for the reduced size, so a large photo costs little to preview.
LoadedPicture loadPicture(const QString &path, const QSize &bounds = QSize());
// The picture for a full-size view: at its own size when that can be
// decoded, else reduced to fit within fallbackBounds (tooBig then tells so).
LoadedPicture loadFullPicture(const QString &path, const QSize &fallbackBounds);
// What a user is told of a picture too large to show at full size.
inline const QString TooBigForFullSize =
    QStringLiteral("Bilden är för stor för att visas i full storlek och visas därför förminskad.");
inline const QString TooBigToShow = QStringLiteral("Bilden är för stor för att kunna visas!");

// A size in pixels as the windows write it, width first: "300 x 400".
QString pixelSizeText(const QSize &size);

// " WIDTH=" width " HEIGHT=" height, the numbers unquoted; the empty text
// when there is nothing to measure.
QString sizeAttrText(const std::optional<QSize> &size, int percent = 100);

// The picture at its own size.
QString GetImageSizeAttr(const QString &path);
// The picture scaled by a percentage. HTML takes whole pixels, so each side
// is rounded to the nearest whole number (never below 1 for a side that has
// pixels): 75 pixels at 50 percent give 38.
QString GetPictureSizeAttr(const QString &path, int percent);

// A byte count with the locale's thousands separators, "##,###" style: 0
// gives the empty text.
QString byteCountText(qint64 bytes);
// A file size in kilobytes followed by " Kb", counted as file managers do:
// every started 1024 bytes is one (0 bytes: "0 Kb").
QString kbText(qint64 bytes);

// How the photo album fits a picture into its square frame of frameSide
// pixels: both sides shrink by a tenth at a time until the picture fits.
struct AlbumFit {
    QSize size;            // the size shown
    bool ownSize = true;   // false when it was reduced
};
AlbumFit albumFit(const QSize &natural, int frameSide);
