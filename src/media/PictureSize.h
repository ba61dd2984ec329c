#pragma once
#include <QSize>
#include <QString>
#include <optional>

// Measuring pictures and writing their sizes. A picture is measured from its
// file's header (no window is made and the picture is not decoded when the
// format tells its size up front), and by its content, not its name: a text
// file named .gif has no size.

// The width and height in pixels; nothing when the file is missing or not a
// picture the program can read.
std::optional<QSize> pictureSize(const QString &path);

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
