#include "core/base/PictureSize.h"

#include <QImage>
#include <QImageReader>
#include <QLocale>
#include <QMutex>
#include <QWaitCondition>
#include <cmath>

namespace {

// Every orientation from 5 to 8 turns the picture a quarter round, whatever
// it mirrors besides.
bool turnsSideways(QImageReader &reader)
{
    return reader.transformation().testFlag(QImageIOHandler::TransformationRotate90);
}

} // namespace

QSize shownSize(QImageReader &reader)
{
    const QSize stored = reader.size();
    if (!stored.isValid() || stored.isEmpty())
        return QSize();
    return turnsSideways(reader) ? stored.transposed() : stored;
}

std::optional<QSize> pictureSize(const QString &path)
{
    if (path.isEmpty())
        return std::nullopt;
    QImageReader reader(path);
    // The content decides: a name ending in .gif says nothing about the bytes.
    reader.setDecideFormatFromContent(true);
    reader.setAutoTransform(true);
    if (!reader.canRead())
        return std::nullopt;
    QSize size = shownSize(reader);
    if (!size.isValid()) {
        // A format that does not tell its size up front.
        const QImage image = reader.read();
        if (image.isNull())
            return std::nullopt;
        size = image.size();
    }
    return size;
}

namespace {

// What decoding a picture of this size may take, in whole megabytes: Qt's
// decoders may hold the whole picture at four bytes a pixel even when they
// hand back a reduced copy.
qint64 decodeMegabytes(const QSize &natural)
{
    const qint64 bytes = qint64(natural.width()) * qint64(natural.height()) * 4;
    return (bytes + (1 << 20) - 1) >> 20;
}

// Raises Qt's process-wide decoding limit to what the picture needs, never
// past MaxDecodeMegabytes and never back down: album pictures are read on
// worker threads, and a limit lowered under one of them would fail it.
void allowDecoding(const QSize &natural)
{
    static QMutex mutex;
    const QMutexLocker lock(&mutex);
    const int current = QImageReader::allocationLimit();
    if (current == 0)
        return;   // no limit at all
    const int wanted = int(qMin<qint64>(decodeMegabytes(natural) + 1, MaxDecodeMegabytes));
    if (wanted > current)
        QImageReader::setAllocationLimit(wanted);
}

// What a decode of natural, asked for at target, may hold. A JPEG decoder
// scales while it decodes, by a power of two to no less than the size asked,
// so it holds at most twice the target's sides; other decoders hold the
// whole picture whatever size is asked.
qint64 decodeCost(const QSize &natural, const QSize &target, const QByteArray &format)
{
    qint64 cost = decodeMegabytes(natural);
    if (target != natural && (format == "jpeg" || format == "jpg"))
        cost = qMin(cost, decodeMegabytes(QSize(qMin(natural.width(), target.width() * 2),
                                                qMin(natural.height(), target.height() * 2))));
    return cost + 1;
}

struct Budget {
    QMutex mutex;
    QWaitCondition freed;
    qint64 total = MaxDecodeMegabytes;
    qint64 held = 0;
    qint64 peak = 0;
};

Budget &budget()
{
    static Budget b;
    return b;
}

// A part of the budget held for one decode, given back when it ends.
class Reservation {
public:
    // Waits until megabytes are free; false, at once, when they never can be.
    bool take(qint64 megabytes)
    {
        Budget &b = budget();
        const QMutexLocker lock(&b.mutex);
        if (megabytes > b.total)
            return false;
        while (b.held + megabytes > b.total)
            b.freed.wait(&b.mutex);
        b.held += megabytes;
        b.peak = qMax(b.peak, b.held);
        m_megabytes = megabytes;
        return true;
    }
    ~Reservation()
    {
        if (m_megabytes == 0)
            return;
        Budget &b = budget();
        const QMutexLocker lock(&b.mutex);
        b.held -= m_megabytes;
        b.freed.wakeAll();
    }

private:
    qint64 m_megabytes = 0;
};

} // namespace

namespace DecodeBudget {

qint64 totalMegabytes()
{
    Budget &b = budget();
    const QMutexLocker lock(&b.mutex);
    return b.total;
}

void setTotalMegabytes(qint64 megabytes)
{
    Budget &b = budget();
    const QMutexLocker lock(&b.mutex);
    b.total = megabytes > 0 ? megabytes : MaxDecodeMegabytes;
    b.freed.wakeAll();
}

qint64 heldMegabytes()
{
    Budget &b = budget();
    const QMutexLocker lock(&b.mutex);
    return b.held;
}

qint64 peakMegabytes()
{
    Budget &b = budget();
    const QMutexLocker lock(&b.mutex);
    return b.peak;
}

void resetPeak()
{
    Budget &b = budget();
    const QMutexLocker lock(&b.mutex);
    b.peak = b.held;
}

} // namespace DecodeBudget

LoadedPicture loadPicture(const QString &path, const QSize &bounds)
{
    LoadedPicture out;
    if (path.isEmpty())
        return out;
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    reader.setAutoTransform(true);
    if (!reader.canRead())
        return out;
    out.natural = shownSize(reader);
    if (!out.natural.isValid()) {
        // A format that does not tell its size up front: small by nature.
        out.image = reader.read();
        out.natural = out.image.size();
        if (out.image.isNull() || !bounds.isValid() || bounds.isEmpty()
            || (out.natural.width() <= bounds.width() && out.natural.height() <= bounds.height()))
            return out;
        out.image = out.image.scaled(out.natural.scaled(bounds, Qt::KeepAspectRatio).expandedTo(QSize(1, 1)),
                                     Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        return out;
    }
    QSize target = out.natural;
    if (bounds.isValid() && !bounds.isEmpty()
        && (out.natural.width() > bounds.width() || out.natural.height() > bounds.height()))
        target = out.natural.scaled(bounds, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
    // The decoder scales the picture as it is stored, before it is turned.
    if (target != out.natural)
        reader.setScaledSize(turnsSideways(reader) ? target.transposed() : target);
    // A header can claim gigapixels in a few bytes: the decodes of all
    // threads together stay within one budget.
    Reservation reservation;
    if (!reservation.take(decodeCost(out.natural, target, reader.format()))) {
        out.tooBig = true;
        return out;
    }
    allowDecoding(out.natural);
    out.image = reader.read();
    if (out.image.isNull())
        out.tooBig = decodeMegabytes(out.natural) + 1 > MaxDecodeMegabytes;
    else if (out.image.size() != target)
        out.image = out.image.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return out;
}

LoadedPicture loadFullPicture(const QString &path, const QSize &fallbackBounds)
{
    LoadedPicture full = loadPicture(path);
    if (!full.tooBig)
        return full;
    LoadedPicture reduced = loadPicture(path, fallbackBounds);
    reduced.tooBig = true;
    return reduced;
}

namespace {

int scaledSide(int side, int percent)
{
    if (percent == 100)
        return side;
    const long long scaled = std::llround(double(side) * double(percent) / 100.0);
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

QString pixelSizeText(const QSize &size)
{
    return QString::number(size.width()) + QStringLiteral(" x ") + QString::number(size.height());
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
    locale.setNumberOptions(QLocale::DefaultNumberOptions);
    return locale.toString(bytes);
}

QString kbText(qint64 bytes)
{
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
