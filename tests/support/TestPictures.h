#pragma once
#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QFile>
#include <QImage>
#include <QString>

// Picture files for tests, made on the spot. Qt writes no GIF, so GIFs are
// written here: a four-colour picture whose codes are never compressed (a
// clear code before every pixel keeps the code width at three bits), which
// every decoder reads.
namespace TestPictures {

inline QByteArray gifBytes(int width, int height, int frames = 1)
{
    QByteArray out("GIF89a");
    auto word = [&out](int v) {
        out.append(char(v & 0xFF));
        out.append(char((v >> 8) & 0xFF));
    };
    word(width);
    word(height);
    out.append(char(0x81));   // global colour table of 4 entries, 1 bit per primary is enough
    out.append(char(0));
    out.append(char(0));
    const unsigned char palette[] = {0, 0, 0, 255, 255, 255, 255, 0, 0, 0, 0, 255};
    out.append(reinterpret_cast<const char *>(palette), sizeof palette);
    if (frames > 1) {
        // Netscape loop extension, so the file counts as animated.
        out.append("\x21\xFF\x0BNETSCAPE2.0\x03\x01\x00\x00\x00", 19);
    }
    for (int f = 0; f < frames; ++f) {
        if (frames > 1)
            out.append("\x21\xF9\x04\x04\x0A\x00\x00\x00", 8);   // 100 ms a frame
        out.append(char(0x2C));
        word(0);
        word(0);
        word(width);
        word(height);
        out.append(char(0));
        out.append(char(2));   // minimum code size
        QByteArray data;
        quint32 acc = 0;
        int bits = 0;
        auto code = [&](int c) {
            acc |= quint32(c) << bits;
            bits += 3;
            while (bits >= 8) {
                data.append(char(acc & 0xFF));
                acc >>= 8;
                bits -= 8;
            }
        };
        for (int i = 0; i < width * height; ++i) {
            code(4);
            code((i / qMax(1, width) + f) % 4);
        }
        code(5);
        if (bits > 0)
            data.append(char(acc & 0xFF));
        for (qsizetype at = 0; at < data.size(); at += 255) {
            const QByteArray block = data.mid(at, 255);
            out.append(char(block.size()));
            out.append(block);
        }
        out.append(char(0));
    }
    out.append(char(0x3B));
    return out;
}

// A GIF that announces a picture of the given size but holds no pixels: its
// decoder must make room for the whole picture all the same.
inline QByteArray hollowGifBytes(int width, int height)
{
    QByteArray out("GIF89a");
    auto word = [&out](int v) {
        out.append(char(v & 0xFF));
        out.append(char((v >> 8) & 0xFF));
    };
    word(width);
    word(height);
    out.append(char(0x80));   // global colour table of 2 entries
    out.append(char(0));
    out.append(char(0));
    out.append("\x00\x00\x00\xFF\xFF\xFF", 6);
    out.append(char(0x2C));
    word(0);
    word(0);
    word(width);
    word(height);
    out.append(char(0));
    out.append(char(2));      // minimum code size
    out.append("\x01\x2C\x00", 3);   // a clear code and the end code
    out.append(char(0x3B));
    return out;
}

// A plain-coloured PNG of 32-bit pixels: small on disk, width * height * 4
// bytes once decoded.
inline bool writePng(const QString &path, int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    if (image.isNull())
        return false;
    image.fill(QColor(200, 60, 40));
    return image.save(path, "PNG", 0);
}

inline bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

inline bool writeGif(const QString &path, int width, int height, int frames = 1)
{
    return writeBytes(path, gifBytes(width, height, frames));
}

inline bool writeJpeg(const QString &path, int width, int height, int quality = 80)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor(40, 120, 200));
    return image.save(path, "JPG", quality);
}

// A JPEG stored width x height whose EXIF data gives the orientation (1 to
// 8), as a camera writes a photo taken on its side: the orientation in an
// APP1 segment right after the start of the picture. The picture is blue
// with a red top-left quarter as stored, so a reader can tell where that
// corner went, and a green strip down its left edge (an eighth of the
// width), so a quarter turn can be told from a mirroring that takes the
// corner to the same place.
inline QByteArray jpegWithOrientation(int width, int height, int orientation)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor(40, 120, 200));
    for (int y = 0; y < height / 2; ++y)
        for (int x = 0; x < width / 2; ++x)
            image.setPixel(x, y, qRgb(220, 30, 30));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width / 8; ++x)
            image.setPixel(x, y, qRgb(40, 200, 60));
    QByteArray jpeg;
    {
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "JPG", 80);
    }
    // A TIFF header (big-endian) with one IFD holding the orientation tag.
    const char tiff[] = {'M', 'M', 0, 0x2A, 0, 0, 0, 8,           // header, IFD at 8
                         0, 1,                                    // one entry
                         0x01, 0x12, 0, 3, 0, 0, 0, 1,            // orientation, SHORT, one value
                         0, char(orientation), 0, 0,              // the value
                         0, 0, 0, 0};                             // no next IFD
    QByteArray app1("Exif\0\0", 6);
    app1.append(tiff, sizeof tiff);
    QByteArray segment("\xFF\xE1", 2);
    const int length = int(app1.size()) + 2;
    segment.append(char(length >> 8));
    segment.append(char(length & 0xFF));
    segment.append(app1);
    return jpeg.left(2) + segment + jpeg.mid(2);
}

} // namespace TestPictures
