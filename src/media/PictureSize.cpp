/*
 * Measures picture files by their content, then turns the sizes into HTML WIDTH/HEIGHT text,
 * locale-formatted byte and kilobyte counts, and the shrunken size for the album's square frame.
 * Every size helper takes the optional from pictureSize, so an unreadable file gives empty
 * attribute text rather than zeros.
 */
#include "media/PictureSize.h"

#include <QImage>
#include <QImageReader>
#include <QLocale>
#include <cmath>

std::optional<QSize> pictureSize(const QString &path)
{
    if (path.isEmpty())
        return std::nullopt;
    QImageReader reader(path);
    // The content decides: a name ending in .gif says nothing about the bytes.
    reader.setDecideFormatFromContent(true);
    if (!reader.canRead())
        return std::nullopt;
    QSize size = reader.size();
    // When the header gives no usable size, the whole picture is decoded just to learn it, which
    // costs far more than reading the header.
    if (!size.isValid() || size.isEmpty()) {
        // A format that does not tell its size up front.
        const QImage image = reader.read();
        if (image.isNull())
            return std::nullopt;
        size = image.size();
    }
    return size;
}

namespace {

int scaledSide(int side, int percent)
{
    // At 100 percent the side is returned as it is, without a floating-point round trip.
    if (percent == 100)
        return side;
    const long long scaled = std::llround(double(side) * double(percent) / 100.0);
    // A side of 1 at 10 percent gives 0.1, which rounds to 0 and is lifted to 1; a side of 0 stays
    // 0.
    if (side > 0 && scaled < 1)
        return 1;
    return int(scaled);
}

} // namespace

QString sizeAttrText(const std::optional<QSize> &size, int percent)
{
    if (!size)
        return QString();
    return QStringLiteral(" WIDTH=") + QString::number(scaledSide(size->width(), percent))
           + QStringLiteral(" HEIGHT=") + QString::number(scaledSide(size->height(), percent));
}

QString GetImageSizeAttr(const QString &path)
{
    return sizeAttrText(pictureSize(path));
}

QString GetPictureSizeAttr(const QString &path, int percent)
{
    return sizeAttrText(pictureSize(path), percent);
}

QString byteCountText(qint64 bytes)
{
    if (bytes <= 0)
        return QString();
    QLocale locale;
    // Clears any options the default locale may carry, so thousands separators are always shown.
    locale.setNumberOptions(QLocale::DefaultNumberOptions);
    return locale.toString(bytes);
}

QString kbText(qint64 bytes)
{
    // Rounds up: 1 byte and 1024 bytes both give 1, 1025 gives 2, and zero or negative counts give
    // 0.
    const qint64 kb = bytes <= 0 ? 0 : (bytes + 1023) / 1024;
    QLocale locale;
    locale.setNumberOptions(QLocale::DefaultNumberOptions);
    return locale.toString(kb) + QStringLiteral(" Kb");
}

AlbumFit albumFit(const QSize &natural, int frameSide)
{
    AlbumFit fit{natural, true};
    if (!natural.isValid() || natural.isEmpty())
        return fit;
    double w = natural.width();
    double h = natural.height();
    // Example: 400x300 in a 150 frame takes ten steps of 0.9, down to about 139.5x104.6, which
    // rounds to 139x105.
    while (w > frameSide || h > frameSide) {
        w *= 0.9;
        h *= 0.9;
        fit.ownSize = false;
    }
    if (!fit.ownSize)
        fit.size = QSize(qMax(1, int(std::lround(w))), qMax(1, int(std::lround(h))));
    // Rounding up may not push a side back over the frame.
    fit.size = fit.size.boundedTo(QSize(frameSide, frameSide));
    return fit;
}
