/*
 * Checks with Qt Test how picture sizes are read and scaled into WIDTH and HEIGHT text, how byte
 * counts and album fits are worked out, and how the picture dialog, the page background, the
 * multi-insert and the album write their HTML. initTestCase sets the default locale to Swedish and
 * writes the shared sample files into one temporary folder. Qt Test runs it before any other slot.
 * Each data function fills a table whose rows the matching slot reads with QFETCH. redCorner and
 * differenceFromScaled compare decoded pixels, and BrowserReading reads the written tags back as a
 * browser would, to check where the addresses lead.
 */
#include <algorithm>
#include <cstdlib>
#include <QFileInfo>
#include <QLocale>
#include <QTemporaryDir>
#include <QTest>

#include "documents/Form1.h"
#include "core/base/PictureSize.h"
#include "media/PictureTags.h"
#include "media/ThumbnailLoader.h"
#include "support/BrowserReading.h"
#include "support/TestPictures.h"

using namespace Qt::StringLiterals;
using PictureTags::Align;
using PictureTags::Kind;

// Registers the three enums with the meta-type system, so that addColumn and QFETCH can store and
// fetch them in data tables.
Q_DECLARE_METATYPE(PictureTags::Align)
Q_DECLARE_METATYPE(PictureTags::Kind)
Q_DECLARE_METATYPE(PictureTags::MultiType)

// What the picture windows write and how they measure: sizes from the file's
// header, the picture dialog's tags, the background attribute's place, the
// multi-insert and album pieces.
class TstPictureTags : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();

    void sizeText_data();
    void sizeText();
    void sizeIsReadFromTheHeaderAndTheContent();
    void photoOnItsSideIsTurned_data();
    void photoOnItsSideIsTurned();
    void byteAndKbTexts_data();
    void byteAndKbTexts();
    void albumFits_data();
    void albumFits();

    void reference_data();
    void reference();
    void kindOrder();
    void fotolistaTags_data();
    void fotolistaTags();

    void background_data();
    void background();
    void backgroundReadByABrowser_data();
    void backgroundReadByABrowser();
    void backgroundAttributeTexts();

    void multiType_data();
    void multiType();
    void multiInsert_data();
    void multiInsert();
    void albumInsert();
    void namesComeOutWhole_data();
    void namesComeOutWhole();
    void fileNamesAsAddresses_data();
    void fileNamesAsAddresses();
    void waysShowTheFilesOwnName_data();
    void waysShowTheFilesOwnName();

private:
    // One temporary folder for the whole run. The sample files from initTestCase and the files
    // later tests write all live here, and QTemporaryDir removes the folder when the test object
    // is destroyed.
    QTemporaryDir m_dir;
    // Joins a bare file name onto the temporary folder. Rows give names only, so a name that was
    // never written, such as finns-inte.gif, becomes a path to a file that does not exist.
    QString path(const QString &name) const { return m_dir.filePath(name); }
};

// Prepares the shared inputs: GIF and JPEG files of known sizes, a text file and an empty file
// under picture names, and a GIF saved under a .jpg name. Each write is checked, so a failed setup
// stops the run here rather than showing up later as wrong sizes.
void TstPictureTags::initTestCase()
{
    // Fixes the default locale, so the group separator that byteAndKbTexts reads back from
    // QLocale() is the same on every machine.
    QLocale::setDefault(QLocale(QLocale::Swedish, QLocale::Sweden));
    QVERIFY(m_dir.isValid());
    // These sizes are the ones sizeText_data expects: 120 x 45, then 75 x 40 under an upper-case
    // extension, 9 x 9 for the tiny percentage, and 640 x 480 for the JPEG.
    QVERIFY(TestPictures::writeGif(path(u"sol.gif"_s), 120, 45));
    QVERIFY(TestPictures::writeGif(path(u"Liten.GIF"_s), 75, 40));
    QVERIFY(TestPictures::writeGif(path(u"udda.gif"_s), 9, 9));
    QVERIFY(TestPictures::writeJpeg(path(u"foto.jpg"_s), 640, 480));
    // Text bytes and zero bytes behind a .gif name: both must measure as nothing and give an empty
    // size text.
    QVERIFY(TestPictures::writeBytes(path(u"text.gif"_s), "Det här är ingen bild.\r\n"));
    QVERIFY(TestPictures::writeBytes(path(u"tom.gif"_s), QByteArray()));
    // A GIF under a JPEG name: the bytes decide.
    QVERIFY(TestPictures::writeGif(path(u"gif-i-förklädnad.jpg"_s), 33, 22));
}

// Each row gives a file in the temporary folder, a scale percent and the exact attribute text
// expected, leading blank included. An empty QString means the file cannot be measured.
void TstPictureTags::sizeText_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("percent");
    QTest::addColumn<QString>("expected");
    QTest::newRow("natural gif") << u"sol.gif"_s << 100 << u" WIDTH=120 HEIGHT=45"_s;
    QTest::newRow("natural jpeg") << u"foto.jpg"_s << 100 << u" WIDTH=640 HEIGHT=480"_s;
    QTest::newRow("name in capitals") << u"Liten.GIF"_s << 100 << u" WIDTH=75 HEIGHT=40"_s;
    // Whole pixels: 37.5 rounds to 38, never a decimal fraction.
    QTest::newRow("half size, odd width") << u"Liten.GIF"_s << 50 << u" WIDTH=38 HEIGHT=20"_s;
    // 9 x 9 at 5 percent is 0.45 x 0.45. The expected text holds each side at one pixel instead of
    // letting it round to zero.
    QTest::newRow("five percent keeps a pixel") << u"udda.gif"_s << 5 << u" WIDTH=1 HEIGHT=1"_s;
    // 640 x 480 at 25 percent comes out exactly 160 x 120.
    QTest::newRow("scaled jpeg") << u"foto.jpg"_s << 25 << u" WIDTH=160 HEIGHT=120"_s;
    // A missing file gives empty text whether it is scaled or not.
    QTest::newRow("missing file") << u"finns-inte.gif"_s << 100 << QString();
    QTest::newRow("missing file scaled") << u"finns-inte.gif"_s << 50 << QString();
    QTest::newRow("text file named .gif") << u"text.gif"_s << 100 << QString();
    QTest::newRow("empty file") << u"tom.gif"_s << 100 << QString();
    // Measured as 33 x 22 from its GIF bytes, even though the name ends in .jpg.
    QTest::newRow("gif under a jpeg name") << u"gif-i-förklädnad.jpg"_s << 100 << u" WIDTH=33 HEIGHT=22"_s;
}

// Checks the scaled size text for every row. Rows at full size also check the unscaled function,
// and the two must agree.
void TstPictureTags::sizeText()
{
    QFETCH(QString, file);
    QFETCH(int, percent);
    QFETCH(QString, expected);
    QCOMPARE(GetPictureSizeAttr(path(file), percent), expected);
    // GetImageSizeAttr takes no percent, so it is compared only in rows that ask for 100 percent.
    if (percent == 100)
        QCOMPARE(GetImageSizeAttr(path(file)), expected);
}

// Keeps only the first 40 bytes of a 300 x 200 GIF, then checks that an empty path and a folder
// give no size at all rather than a zero size.
void TstPictureTags::sizeIsReadFromTheHeaderAndTheContent()
{
    // A header that promises a size followed by no picture data is still
    // measured: no decoding is needed for the size.
    QByteArray header = TestPictures::gifBytes(300, 200).left(40);
    QVERIFY(TestPictures::writeBytes(path(u"bara-huvud.gif"_s), header));
    const std::optional<QSize> s = pictureSize(path(u"bara-huvud.gif"_s));
    QVERIFY(s.has_value());
    QCOMPARE(*s, QSize(300, 200));
    // An empty path gives nullopt, not QSize(0, 0).
    QVERIFY(!pictureSize(QString()).has_value());
    QVERIFY(!pictureSize(m_dir.path()).has_value());   // a folder
}

namespace {

// The largest mean channel difference, on differenceFromScaled's 0 to 255 scale, at which a
// reduced read still counts as the same pixels as the full read scaled down. A wrong turn or
// mirror gives tens, far above it.
constexpr double MaxScalingDifference = 8;

// The corner of a picture made by jpegWithOrientation that shows its red
// quarter.
std::optional<Qt::Corner> redCorner(const QImage &image)
{
    // Samples the centre of each quarter, at one quarter and three quarters of the width and
    // height, away from the edges that scaling blurs.
    const int w = image.width();
    const int h = image.height();
    const QList<QPair<Qt::Corner, QPoint>> samples = {{Qt::TopLeftCorner, {w / 4, h / 4}},
                                                      {Qt::TopRightCorner, {w * 3 / 4, h / 4}},
                                                      {Qt::BottomLeftCorner, {w / 4, h * 3 / 4}},
                                                      {Qt::BottomRightCorner, {w * 3 / 4, h * 3 / 4}}};
    // Stays empty until one quarter reads as red. A second red quarter returns nullopt, so a
    // picture with red in two quarters never passes as having the right corner.
    std::optional<Qt::Corner> found;
    for (const auto &[corner, at] : samples) {
        const QColor c = image.pixelColor(at);
        // A sample counts as red when red is above 150 and blue below 100, so colours shifted by
        // compression or scaling still count.
        if (c.red() > 150 && c.blue() < 100) {
            if (found)
                return std::nullopt;
            found = corner;
        }
    }
    // Also nullopt when no sample is red at all.
    return found;
}

// How far a reduced picture is from the full one scaled down to its size:
// the mean over the pixels of the largest difference in red, green or blue
// (0 to 255). Two ways of scaling the same pixels differ at the edges only,
// by less than a level on average; a picture turned or mirrored another
// way differs by tens.
double differenceFromScaled(const QImage &reduced, const QImage &full)
{
    // If either image is null, returns the largest possible difference, 255, so the caller's check
    // against MaxScalingDifference fails instead of comparing nothing.
    if (reduced.isNull() || full.isNull())
        return 255;
    const QImage a = reduced.convertToFormat(QImage::Format_RGB32);
    // Scales the full image to exactly the reduced size, ignoring aspect ratio, so the two pixel
    // grids match one to one. Both images go to RGB32, so pixel() gives comparable QRgb values
    // whatever format each was decoded in.
    const QImage b = full.scaled(reduced.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                         .convertToFormat(QImage::Format_RGB32);
    double sum = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            // Keeps only the largest of the three channel differences for each pixel. A pixel with
            // red off by 10 and green off by 4 adds 10.
            sum += std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                             std::abs(qBlue(p) - qBlue(q))});
        }
    // Mean over all pixels. For a 133 x 100 reduction, the sum is divided by 13300.
    return sum / (double(a.width()) * a.height());
}

} // namespace

// A camera's photo stored 400 x 300 with the orientation that stands it up
// is measured, previewed and fitted into the album as browsers show it; a
// read reduced while it is decoded turns it as the full read does.
void TstPictureTags::photoOnItsSideIsTurned_data()
{
    // Each row gives an orientation value from 1 to 8 written into a 400 x 300 JPEG, the size it
    // should be shown at, and the corner where the stored top-left red quarter should appear.
    QTest::addColumn<int>("orientation");
    QTest::addColumn<QSize>("shown");
    QTest::addColumn<int>("corner");   // where the stored top-left corner shows
    QTest::newRow("1 as stored") << 1 << QSize(400, 300) << int(Qt::TopLeftCorner);
    QTest::newRow("2 mirrored") << 2 << QSize(400, 300) << int(Qt::TopRightCorner);
    QTest::newRow("3 upside down") << 3 << QSize(400, 300) << int(Qt::BottomRightCorner);
    QTest::newRow("4 mirrored upside down") << 4 << QSize(400, 300) << int(Qt::BottomLeftCorner);
    // Values 5 to 8 swap width and height, so the shown size becomes 300 x 400.
    QTest::newRow("5 mirrored and turned") << 5 << QSize(300, 400) << int(Qt::TopLeftCorner);
    QTest::newRow("6 turned right") << 6 << QSize(300, 400) << int(Qt::TopRightCorner);
    QTest::newRow("7 mirrored and turned") << 7 << QSize(300, 400) << int(Qt::BottomRightCorner);
    QTest::newRow("8 turned left") << 8 << QSize(300, 400) << int(Qt::BottomLeftCorner);
}

// For one orientation, checks that the size text, pictureSize, a full loadPicture, a loadPicture
// reduced to bounds and a ThumbnailLoader thumbnail all see the picture as shown: sides swapped
// for 5 to 8, and the red quarter in the expected corner.
void TstPictureTags::photoOnItsSideIsTurned()
{
    QFETCH(int, orientation);
    QFETCH(QSize, shown);
    QFETCH(int, corner);
    const QString file = path(u"kamera-%1.jpg"_s.arg(orientation));
    // Each orientation writes its own file name, so rows do not overwrite one another's file in
    // the shared folder.
    QVERIFY(TestPictures::writeBytes(file, TestPictures::jpegWithOrientation(400, 300, orientation)));

    QCOMPARE(GetImageSizeAttr(file), u" WIDTH=%1 HEIGHT=%2"_s.arg(shown.width()).arg(shown.height()));
    QCOMPARE(pictureSize(file), std::optional<QSize>(shown));

    // A read without bounds reports the shown size as natural, and its image is exactly that size,
    // with no reduction.
    const LoadedPicture full = loadPicture(file);
    QCOMPARE(full.natural, shown);
    QCOMPARE(full.image.size(), shown);
    QCOMPARE(redCorner(full.image), std::optional<Qt::Corner>(Qt::Corner(corner)));

    // Reduced while it is decoded, within bounds wider than high: fitted as
    // it is shown, not as it is stored.
    const QSize bounds(150, 100);
    // Bounds of 150 x 100 are wider than high, so a stored 400 x 300 and a shown 300 x 400 fit
    // differently: 133 x 100 against 75 x 100. Fitting the stored shape before turning would give
    // the wrong one.
    const LoadedPicture reduced = loadPicture(file, bounds);
    QCOMPARE(reduced.natural, shown);
    // QSize::scaled with KeepAspectRatio works out the expected size, for example 100 * 300 / 400
    // = 75, so 300 x 400 into 150 x 100 gives 75 x 100.
    QCOMPARE(reduced.image.size(), shown.scaled(bounds, Qt::KeepAspectRatio));
    QCOMPARE(redCorner(reduced.image), std::optional<Qt::Corner>(Qt::Corner(corner)));
    // The same pixels as the full read scaled down.
    const double reducedOff = differenceFromScaled(reduced.image, full.image);
    QVERIFY2(reducedOff < MaxScalingDifference, qPrintable(QString::number(reducedOff)));

    // Called before make, so nothing kept from earlier rows can stand in for this row's file.
    ThumbnailLoader::clearCache();
    const Thumbnail thumbnail = ThumbnailLoader::make(file, 100);
    QCOMPARE(thumbnail.natural, shown);
    // The thumbnail must be exactly albumFit of the shown size within 100. This ties the thumbnail
    // to the album's fitting rule.
    QCOMPARE(thumbnail.image.size(), albumFit(shown, 100).size);
    QCOMPARE(redCorner(thumbnail.image), std::optional<Qt::Corner>(Qt::Corner(corner)));
    const double thumbnailOff = differenceFromScaled(thumbnail.image, full.image);
    QVERIFY2(thumbnailOff < MaxScalingDifference, qPrintable(QString::number(thumbnailOff)));
}

// Each row gives a byte count, its grouped count text and its kilobyte text. The kilobyte column
// rounds up: 1025 bytes is 2 Kb, 1500000 bytes is 1464.8 times 1024 and shows as 1465 Kb, and zero
// shows 0 Kb while its count text is empty.
void TstPictureTags::byteAndKbTexts_data()
{
    QTest::addColumn<qint64>("bytes");
    QTest::addColumn<QString>("count");
    QTest::addColumn<QString>("kb");
    // Taken from the default locale set in initTestCase, so the expected groups use the same
    // separator that byteCountText must produce.
    const QString nbsp = QLocale().groupSeparator();
    QTest::newRow("empty") << qint64(0) << QString() << u"0 Kb"_s;
    QTest::newRow("one byte") << qint64(1) << u"1"_s << u"1 Kb"_s;
    QTest::newRow("exactly one kilobyte") << qint64(1024) << (u"1"_s + nbsp + u"024"_s) << u"1 Kb"_s;
    // One byte past 1024 already counts as the next whole kilobyte.
    QTest::newRow("a byte more") << qint64(1025) << (u"1"_s + nbsp + u"025"_s) << u"2 Kb"_s;
    QTest::newRow("20000 bytes") << qint64(20000) << (u"20"_s + nbsp + u"000"_s) << u"20 Kb"_s;
    QTest::newRow("over a million") << qint64(1500000) << (u"1"_s + nbsp + u"500"_s + nbsp + u"000"_s)
                                    << (u"1"_s + nbsp + u"465 Kb"_s);
}

// Both texts are checked from the same byte count in each row.
void TstPictureTags::byteAndKbTexts()
{
    QFETCH(qint64, bytes);
    QFETCH(QString, count);
    QFETCH(QString, kb);
    QCOMPARE(byteCountText(bytes), count);
    QCOMPARE(kbText(bytes), kb);
}

// Each row gives a natural size, the size expected after fitting into a 105-pixel square, and
// whether the picture keeps its own size.
void TstPictureTags::albumFits_data()
{
    QTest::addColumn<QSize>("natural");
    QTest::addColumn<QSize>("shown");
    QTest::addColumn<bool>("ownSize");
    // 200 x 100 shrinks by a tenth seven times: 95.7 x 47.8.
    QTest::newRow("wide, reduced seven times") << QSize(200, 100) << QSize(96, 48) << false;
    // Exactly 105 on both sides already fits, so nothing is reduced and ownSize is true.
    QTest::newRow("fits exactly") << QSize(105, 105) << QSize(105, 105) << true;
    QTest::newRow("small") << QSize(16, 16) << QSize(16, 16) << true;
    // 106 high is one pixel over the limit. One tenth off gives 45 x 95.4, which shows as 45 x 95.
    QTest::newRow("one pixel too tall") << QSize(50, 106) << QSize(45, 95) << false;
    // 4000 x 3000 needs 35 tenths off. 0.9 to the 35th is about 0.025, giving 100.1 x 75.1, which
    // shows as 100 x 75 with the 4:3 shape kept.
    QTest::newRow("large photo keeps its shape") << QSize(4000, 3000) << QSize(100, 75) << false;
    // After 28 tenths off the width is about 104.7 and shows as 105. The height of 1 would shrink
    // to 0.05 but stays one pixel.
    QTest::newRow("a thin line keeps a pixel") << QSize(2000, 1) << QSize(105, 1) << false;
}

void TstPictureTags::albumFits()
{
    QFETCH(QSize, natural);
    QFETCH(QSize, shown);
    QFETCH(bool, ownSize);
    // The limit 105 matches the row data. albumFit works from a size alone, with no file.
    const AlbumFit fit = albumFit(natural, 105);
    QCOMPARE(fit.ownSize, ownSize);
    QCOMPARE(fit.size, shown);
    // Whatever the row, the fitted size never goes past the limit on either side.
    QVERIFY(fit.size.width() <= 105 && fit.size.height() <= 105);
}

// Each row gives a folder, a file name, whether the path is wanted, and the reference text
// expected. The name keeps its letter case. With a path, the reference has exactly one slash
// before the name, whether or not the folder already ends in one.
void TstPictureTags::reference_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("withPath");
    QTest::addColumn<QString>("expected");
    QTest::newRow("name only, case kept") << u"/home/anna/Bilder"_s << u"Sol.GIF"_s << false << u"Sol.GIF"_s;
    // With a path, the reference starts with two extra slashes in front of the folder's own
    // leading slash.
    QTest::newRow("with path") << u"/home/anna/Bilder"_s << u"Sol.GIF"_s << true << u"///home/anna/Bilder/Sol.GIF"_s;
    QTest::newRow("folder with its slash") << u"/home/anna/Bilder/"_s << u"sol.gif"_s << true
                                           << u"///home/anna/Bilder/sol.gif"_s;
    // The root gives no doubled separator.
    QTest::newRow("root") << u"/"_s << u"sol.gif"_s << true << u"///sol.gif"_s;
}

void TstPictureTags::reference()
{
    QFETCH(QString, folder);
    QFETCH(QString, name);
    QFETCH(bool, withPath);
    QFETCH(QString, expected);
    QCOMPARE(PictureTags::reference(folder, name, withPath), expected);
}

void TstPictureTags::kindOrder()
{
    // The size box wins over the picture button; the button over plain.
    QCOMPARE(PictureTags::kindOf(true, true), Kind::Sized);
    // When the first argument is true, it alone decides the kind, whatever the second says.
    QCOMPARE(PictureTags::kindOf(true, false), Kind::Sized);
    QCOMPARE(PictureTags::kindOf(false, true), Kind::Button);
    // With neither box chosen, the kind is plain.
    QCOMPARE(PictureTags::kindOf(false, false), Kind::Plain);
}

// Each row gives the kind, the alignment, whether to centre, the size text, whether the tag sits
// in a table cell, and the exact HTML expected for sol.gif with a fixed link address and TARGET
// extras.
void TstPictureTags::fotolistaTags_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<Align>("align");
    QTest::addColumn<bool>("centred");
    QTest::addColumn<QString>("sizeText");
    QTest::addColumn<bool>("cell");
    QTest::addColumn<QString>("expected");
    // One size text for all rows. Only Sized rows show it, so the Plain and Button rows prove it
    // is dropped.
    const QString size = u" WIDTH=120 HEIGHT=80"_s;
    QTest::newRow("sized") << Kind::Sized << Align::None << false << size << false
                           << uR"(<IMG SRC="sol.gif" ALT="sol.gif" WIDTH=120 HEIGHT=80>)"_s;
    QTest::newRow("sized right") << Kind::Sized << Align::Right << false << size << false
                                 << uR"(<IMG SRC="sol.gif" ALT="sol.gif" ALIGN=RIGHT WIDTH=120 HEIGHT=80>)"_s;
    QTest::newRow("sized left") << Kind::Sized << Align::Left << false << size << false
                                << uR"(<IMG SRC="sol.gif" ALT="sol.gif" ALIGN=LEFT WIDTH=120 HEIGHT=80>)"_s;
    QTest::newRow("sized centred") << Kind::Sized << Align::None << true << size << false
                                   << uR"(<CENTER><IMG SRC="sol.gif" ALT="sol.gif" WIDTH=120 HEIGHT=80></CENTER>)"_s;
    // With an empty size text, the Sized tag keeps only SRC and ALT, and it lacks the BORDER that
    // Plain adds.
    QTest::newRow("sized, not measurable") << Kind::Sized << Align::None << false << QString() << false
                                           << uR"(<IMG SRC="sol.gif" ALT="sol.gif">)"_s;
    // Plain gets BORDER="0" and never the size.
    QTest::newRow("plain") << Kind::Plain << Align::None << false << size << false
                           << uR"(<IMG SRC="sol.gif" ALT="sol.gif" BORDER="0">)"_s;
    QTest::newRow("plain right") << Kind::Plain << Align::Right << false << size << false
                                 << uR"(<IMG SRC="sol.gif" ALT="sol.gif" ALIGN=RIGHT BORDER="0">)"_s;
    QTest::newRow("plain centred") << Kind::Plain << Align::None << true << size << false
                                   << uR"(<CENTER><IMG SRC="sol.gif" ALT="sol.gif" BORDER="0"></CENTER>)"_s;
    // A button has neither alignment nor size.
    QTest::newRow("button") << Kind::Button << Align::Left << false << size << false
                            << uR"(<A HREF="http://www.example.se/" TARGET="_top"><IMG SRC="sol.gif" ALT="sol.gif" BORDER="0"></A>)"_s;
    // Centring wraps the whole link in CENTER, not just the picture.
    QTest::newRow("button centred")
        << Kind::Button << Align::None << true << size << false
        << uR"(<CENTER><A HREF="http://www.example.se/" TARGET="_top"><IMG SRC="sol.gif" ALT="sol.gif" BORDER="0"></A></CENTER>)"_s;
    // In a table cell the extras, here TARGET, are left out of the link.
    QTest::newRow("button in a table cell")
        << Kind::Button << Align::None << false << size << true
        << uR"(<A HREF="http://www.example.se/"><IMG SRC="sol.gif" ALT="sol.gif" BORDER="0"></A>)"_s;
    // For Plain, being in a cell changes nothing: the tag equals the plain row's.
    QTest::newRow("plain in a table cell") << Kind::Plain << Align::None << false << size << true
                                           << uR"(<IMG SRC="sol.gif" ALT="sol.gif" BORDER="0">)"_s;
}

// Builds one Choice per row with a fixed ref, url and extras, and compares fotolistaTag's text
// exactly. The Choice fields not set here keep their defaults.
void TstPictureTags::fotolistaTags()
{
    QFETCH(Kind, kind);
    QFETCH(Align, align);
    QFETCH(bool, centred);
    QFETCH(QString, sizeText);
    QFETCH(bool, cell);
    QFETCH(QString, expected);
    PictureTags::Choice c;
    c.ref = u"sol.gif"_s;
    c.align = align;
    c.centred = centred;
    c.sizeText = sizeText;
    c.url = u"http://www.example.se/"_s;
    c.extras = uR"( TARGET="_top")"_s;
    // cell is passed explicitly here. namesComeOutWhole calls fotolistaTag with two arguments and
    // relies on the default.
    QCOMPARE(PictureTags::fotolistaTag(kind, c, cell), expected);
}

// Each row gives page text, the same text with ^ wherever the background attribute should go, and
// how many of those tags already carry BACKGROUND. The rows cover where a BODY start tag really
// begins and ends as a browser reads it: quoted values, tags split across lines, look-alikes in
// scripts and comments, and tags that end while a value is still expected.
void TstPictureTags::background_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");   // "^" marks each place the attribute goes
    QTest::addColumn<int>("withBackground");
    // The place is just before the tag's closing >, so the existing attributes stay in front.
    QTest::newRow("bare tag in capitals") << u"<HTML>\n<BODY>\ntext\n"_s << u"<HTML>\n<BODY^>\ntext\n"_s << 0;
    QTest::newRow("tag with attributes") << u"<body bgcolor=#FFFFFF>\n"_s << u"<body bgcolor=#FFFFFF^>\n"_s << 0;
    // The last line, with no line break after it.
    QTest::newRow("last line") << u"<HTML>\n<BODY TEXT=#000000>"_s << u"<HTML>\n<BODY TEXT=#000000^>"_s << 0;
    // More than the tag on its line: the attribute still goes into the tag.
    QTest::newRow("text after the tag") << u"<BODY>Hej och välkommen\n"_s << u"<BODY^>Hej och välkommen\n"_s << 0;
    QTest::newRow("tag closed on a later line")
        << u"<BODY BGCOLOR=#FFFFFF\n TEXT=#000000>\n"_s << u"<BODY BGCOLOR=#FFFFFF\n TEXT=#000000^>\n"_s << 0;
    QTest::newRow("two tags") << u"<BODY>\n<p>\n<body link=red>\n"_s << u"<BODY^>\n<p>\n<body link=red^>\n"_s << 0;
    QTest::newRow("two identical lines") << u"<BODY>\n<BODY>\n"_s << u"<BODY^>\n<BODY^>\n"_s << 0;
    // withBackground counts the tag that already has a BACKGROUND, and its place is still
    // returned.
    QTest::newRow("existing background") << u"<BODY BACKGROUND=\"gammal.gif\">\n"_s
                                         << u"<BODY BACKGROUND=\"gammal.gif\"^>\n"_s << 1;
    // With no BODY tag there are no positions, and the text stays as it was.
    QTest::newRow("no body tag") << u"<HTML>\n<HEAD>\n</HEAD>\n"_s << u"<HTML>\n<HEAD>\n</HEAD>\n"_s << 0;
    // The tag as a browser reads it, however its name ends.
    QTest::newRow("name then line break") << u"<BODY\nBGCOLOR=#FFFFFF>\n"_s << u"<BODY\nBGCOLOR=#FFFFFF^>\n"_s << 0;
    // A tab after the name ends it just as a blank does. In <BODY/> the place is after the slash,
    // just before >.
    QTest::newRow("name then tab or slash") << u"<body\ttext=red>\n<BODY/>"_s << u"<body\ttext=red^>\n<BODY/^>"_s
                                            << 0;
    // BACKGROUND is counted even when it sits on the tag's second line.
    QTest::newRow("background on a later line of the tag")
        << u"<BODY\nBACKGROUND=\"gammal.gif\">"_s << u"<BODY\nBACKGROUND=\"gammal.gif\"^>"_s << 1;
    // That BACKGROUND belongs to TABLE, so it is not counted for BODY.
    QTest::newRow("background of another tag on the line")
        << u"<BODY><TABLE BACKGROUND=\"x.gif\">"_s << u"<BODY^><TABLE BACKGROUND=\"x.gif\">"_s << 0;
    // What only looks like a BODY tag: a script's string, a comment, the
    // text of a TITLE, XMP or TEXTAREA. Only the page's own tag gets it.
    const QString lookAlikes = u"<HTML><HEAD><TITLE>Om <body></TITLE>\n"
                               u"<SCRIPT>document.write(\"<body>\");</SCRIPT>\n"
                               u"<!-- <body background=\"gammal.gif\"> -->\n"
                               u"</HEAD>\n<BODY TEXT=#000000%1>\n"
                               u"<SCRIPT><!-- <script>document.write(\"<body>\")</script> <body> --></SCRIPT>\n"
                               u"<XMP><body></XMP><TEXTAREA><body></TEXTAREA>\n"_s;
    // The template is filled twice: with nothing for the input and with ^ for the expected text.
    // The only place marked is inside the page's own BODY tag, after its TEXT attribute.
    QTest::newRow("script, comment, title, xmp, textarea") << lookAlikes.arg(QString()) << lookAlikes.arg(u"^"_s)
                                                            << 0;
    QTest::newRow("only a script writes one")
        << u"<SCRIPT>document.write(\"<body>\")</SCRIPT>"_s << u"<SCRIPT>document.write(\"<body>\")</SCRIPT>"_s << 0;
    // A BODY that never reaches > is not a tag, so nothing is planned.
    QTest::newRow("unclosed tag is none") << u"<BODY BGCOLOR=red"_s << u"<BODY BGCOLOR=red"_s << 0;
    // TBODY and the word nobody both contain body, but neither is a BODY tag.
    QTest::newRow("word body is no tag") << u"<TBODY>\nnobody>\n"_s << u"<TBODY>\nnobody>\n"_s << 0;
    // Empty text gives no positions and a background count of zero.
    QTest::newRow("empty text") << QString() << QString() << 0;
    // A ">" inside a quoted value is part of the value, not the tag's end.
    QTest::newRow("> in a double-quoted value") << u"<BODY ONLOAD=\"if (a>b) go()\">\n"_s
                                                 << u"<BODY ONLOAD=\"if (a>b) go()\"^>\n"_s << 0;
    QTest::newRow("> in a single-quoted value") << u"<body onload='x>1' text=#000000>\n"_s
                                                 << u"<body onload='x>1' text=#000000^>\n"_s << 0;
    QTest::newRow("> in a value on a later line") << u"<BODY\tX=1>\n<BODY TITLE=\"a\n>b\">\n"_s
                                                   << u"<BODY\tX=1^>\n<BODY TITLE=\"a\n>b\"^>\n"_s << 0;
    QTest::newRow("apostrophe outside a value") << u"<BODY CLASS=it's>\n"_s << u"<BODY CLASS=it's^>\n"_s << 0;
    // A tag that ends waiting for a value would take the attribute for that
    // value: it goes where a new attribute begins, right after the name.
    QTest::newRow("value left out") << u"<body bgcolor=>\n"_s << u"<body^ bgcolor=>\n"_s << 0;
    // Blanks and a line break between = and > still leave the tag waiting for a value, so the
    // place moves back to just after the name.
    QTest::newRow("value left out, blanks") << u"<BODY TEXT=red BGCOLOR= \n >"_s << u"<BODY^ TEXT=red BGCOLOR= \n >"_s
                                            << 0;
    QTest::newRow("value left out, name then line break") << u"<body\nbgcolor=>"_s << u"<body^\nbgcolor=>"_s << 0;
    // The existing BACKGROUND is still counted when the place moves to just after the name.
    QTest::newRow("value left out, existing background")
        << u"<body background=\"gammal.gif\" bgcolor=>"_s << u"<body^ background=\"gammal.gif\" bgcolor=>"_s << 1;
    // "=" inside a value, or a name that is only "=": nothing waits.
    QTest::newRow("= ending a bare value") << u"<body x=a=>"_s << u"<body x=a=^>"_s << 0;
    // An = inside a quoted value ends nothing, so the usual place before > is kept.
    QTest::newRow("= ending a quoted value") << u"<body x=\"a=\">"_s << u"<body x=\"a=\"^>"_s << 0;
    // Here = is itself an attribute name, so no value is waiting.
    QTest::newRow("a name of its own") << u"<body =>"_s << u"<body =^>"_s << 0;
    QTest::newRow("value of blanks then =") << u"<body x= =>"_s << u"<body x= =^>"_s << 0;
}

// Applies the plan to the text by inserting ^ at each position, compares the result with the
// marked expected text, then checks the background count.
void TstPictureTags::background()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QFETCH(int, withBackground);
    const PictureTags::BackgroundPlan plan = PictureTags::planBackground(text);
    QString marked = text;
    // Inserts from the last position backwards, so every insertion leaves the earlier, smaller
    // positions on the same characters. Going forwards would shift each later position by one for
    // every ^ already inserted.
    for (qsizetype i = plan.positions.size() - 1; i >= 0; --i) {
        // Positions must rise strictly. A duplicate or out-of-order position fails here, before
        // the text is compared.
        QVERIFY(i == 0 || plan.positions.at(i - 1) < plan.positions.at(i));
        marked.insert(plan.positions.at(i), u'^');
    }
    QCOMPARE(marked, expected);
    QCOMPARE(plan.withBackground, withBackground);
}

// Read back as a browser reads it, the BODY tag has the background and
// keeps what it had, also where it ended waiting for a value.
void TstPictureTags::backgroundReadByABrowser_data()
{
    // Each row gives a single BODY tag and the attributes it must still hold after the background
    // attribute goes in, as name and value pairs with names in lower case.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("kept");   // attribute, value, ...
    QTest::newRow("bare") << u"<BODY>"_s << QStringList{};
    QTest::newRow("self-closing") << u"<BODY/>"_s << QStringList{};
    QTest::newRow("attribute") << u"<body bgcolor=#FFFFFF>"_s << QStringList{u"bgcolor"_s, u"#FFFFFF"_s};
    QTest::newRow("bgcolor= without a value") << u"<body bgcolor=>"_s << QStringList{u"bgcolor"_s, QString()};
    QTest::newRow("bgcolor= and blanks") << u"<body bgcolor=  >"_s << QStringList{u"bgcolor"_s, QString()};
    QTest::newRow("bgcolor= and a line break")
        << u"<BODY TEXT=red BGCOLOR=\n>"_s << QStringList{u"text"_s, u"red"_s, u"bgcolor"_s, QString()};
    QTest::newRow("name, line break, bgcolor=") << u"<body\nbgcolor=>"_s << QStringList{u"bgcolor"_s, QString()};
    QTest::newRow("= ending a bare value") << u"<body x=a=>"_s << QStringList{u"x"_s, u"a="_s};
    QTest::newRow("a name of its own") << u"<body =>"_s << QStringList{u"="_s, QString()};
    QTest::newRow("value of blanks then =") << u"<body x= =>"_s << QStringList{u"x"_s, u"="_s};
}

void TstPictureTags::backgroundReadByABrowser()
{
    QFETCH(QString, text);
    QFETCH(QStringList, kept);
    const PictureTags::BackgroundPlan plan = PictureTags::planBackground(text);
    // Each row holds exactly one BODY tag, so it must get exactly one place.
    QCOMPARE(plan.positions.size(), 1);
    QString written = text;
    // Inserts the real attribute text, not a marker, so the browser-style reader sees what the
    // page would hold.
    written.insert(plan.positions.first(), PictureTags::backgroundAttr(u"bild.gif"_s, false));
    const std::optional<BrowserReading::StartTag> body = BrowserReading::readStartTag(written);
    QVERIFY(body);
    QCOMPARE(body->name, u"body"_s);
    QCOMPARE(body->value(u"background"_s), u"bild.gif"_s);
    // The tag must have one attribute more than the row keeps, the BACKGROUND just added, so
    // nothing else was made or lost. For example, bgcolor with an empty value plus background
    // makes two.
    QCOMPARE(body->attributes.size(), kept.size() / 2 + 1);
    // Walks the list two entries at a time, name first and then value.
    for (qsizetype i = 0; i + 1 < kept.size(); i += 2) {
        QVERIFY2(body->has(kept.at(i)), qPrintable(written));
        QCOMPARE(body->value(kept.at(i)), kept.at(i + 1));
    }
}

// backgroundAttr begins with a blank so it can go straight into a tag, and with the second
// argument true it puts BGPROPERTIES=FIXED first. newBodyTag wraps the same attribute in a new
// BODY tag that has a blank before >.
void TstPictureTags::backgroundAttributeTexts()
{
    QCOMPARE(PictureTags::backgroundAttr(u"Moln.gif"_s, false), uR"( BACKGROUND="Moln.gif")"_s);
    QCOMPARE(PictureTags::backgroundAttr(u"moln.gif"_s, true), uR"( BGPROPERTIES=FIXED BACKGROUND="moln.gif")"_s);
    QCOMPARE(PictureTags::newBodyTag(u"moln.gif"_s, false), uR"(<BODY BACKGROUND="moln.gif" >)"_s);
    QCOMPARE(PictureTags::newBodyTag(u"moln.gif"_s, true), uR"(<BODY BGPROPERTIES=FIXED BACKGROUND="moln.gif" >)"_s);
}

// Each row gives the file-type text from the multi-insert window and the kind of output it should
// select.
void TstPictureTags::multiType_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<PictureTags::MultiType>("type");
    QTest::newRow("both pictures") << u"*.gif;*.jpg"_s << PictureTags::MultiType::Picture;
    QTest::newRow("jpg") << u"*.jpg"_s << PictureTags::MultiType::Picture;
    // Pages, archives and *.* insert links, while *.png matches neither list.
    QTest::newRow("pages") << u"*.htm;*.html"_s << PictureTags::MultiType::Link;
    QTest::newRow("zip") << u"*.zip"_s << PictureTags::MultiType::Link;
    QTest::newRow("all files") << u"*.*"_s << PictureTags::MultiType::Link;
    QTest::newRow("typed, other") << u"*.png"_s << PictureTags::MultiType::Neither;
    // Exact letter case, as the tests of the type always were.
    QTest::newRow("capitals") << u"*.GIF"_s << PictureTags::MultiType::Neither;
}

void TstPictureTags::multiType()
{
    QFETCH(QString, text);
    QFETCH(PictureTags::MultiType, type);
    QCOMPARE(PictureTags::multiTypeOf(text), type);
}

// Each row gives the type, whether each item ends a line, whether to centre, the expected text,
// and a mask with one character per text character showing which kind of piece that character
// belongs to.
void TstPictureTags::multiInsert_data()
{
    QTest::addColumn<PictureTags::MultiType>("type");
    QTest::addColumn<bool>("lines");
    QTest::addColumn<bool>("centre");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("mask");
    using M = PictureTags::MultiType;
    const QString img1 = uR"(<IMG SRC="Sol.GIF" ALT="Bild: Sol.GIF" BORDER="0" WIDTH=38 HEIGHT=20>)"_s;
    const QString img2 = uR"(<IMG SRC="moln.jpg" ALT="Bild: moln.jpg" BORDER="0">)"_s;
    const QString a1 = uR"(<A HREF="Sol.GIF">Sol.GIF</A>)"_s;
    const QString a2 = uR"(<A HREF="moln.jpg">moln.jpg</A>)"_s;
    // Makes a mask run as long as a piece of text, so the expected masks line up with the text by
    // construction.
    auto fill = [](QChar c, const QString &s) { return QString(s.size(), c); };
    // The files are Sol.GIF with a size text and moln.jpg without one, so the first IMG carries
    // WIDTH and HEIGHT and the second ends at BORDER.
    QTest::newRow("pictures") << M::Picture << false << false << img1 + img2 << fill(u'I', img1 + img2);
    // With lines and centre, the pictures are wrapped in CENTER and each is followed by <BR> and a
    // line break. Those joining parts are marked T and the picture tags I.
    QTest::newRow("pictures on lines, centred")
        << M::Picture << true << true << u"<CENTER>\n"_s + img1 + u"<BR>\n"_s + img2 + u"<BR>\n</CENTER>\n"_s
        << fill(u'T', u"<CENTER>\n"_s) + fill(u'I', img1) + fill(u'T', u"<BR>\n"_s) + fill(u'I', img2)
               + fill(u'T', u"<BR>\n</CENTER>\n"_s);
    QTest::newRow("links") << M::Link << false << false << a1 + a2 << fill(u'L', a1 + a2);
    // The Neither type writes no tags for the files, only the line breaks asked for.
    QTest::newRow("neither, lines only") << M::Neither << true << false << u"<BR>\n<BR>\n"_s
                                         << fill(u'T', u"<BR>\n<BR>\n"_s);
}

void TstPictureTags::multiInsert()
{
    QFETCH(PictureTags::MultiType, type);
    QFETCH(bool, lines);
    QFETCH(bool, centre);
    QFETCH(QString, text);
    QFETCH(QString, mask);
    // The size text arrives ready made, so the pieces depend only on the names and texts given
    // here.
    const QList<PictureTags::MultiFile> files{{u"Sol.GIF"_s, u" WIDTH=38 HEIGHT=20"_s}, {u"moln.jpg"_s, QString()}};
    const DocPieces pieces = PictureTags::multiInsertPieces(type, files, lines, centre);
    QCOMPARE(piecesText(pieces), text);
    QCOMPARE(piecesMask(pieces), mask);
}

// albumPieces makes one IMG whose ALT is Bild: followed by the name, and splits it into pieces so
// the angle brackets and the inside get different marks.
void TstPictureTags::albumInsert()
{
    const DocPieces pieces = PictureTags::albumPieces(u"Sol.GIF"_s, u" WIDTH=120 HEIGHT=80"_s);
    QCOMPARE(piecesText(pieces), uR"(<IMG SRC="Sol.GIF" ALT="Bild: Sol.GIF" BORDER="0" WIDTH=120 HEIGHT=80>)"_s);
    // "<" and ">" in the text colour, the inside in the picture colour.
    const QString mask = piecesMask(pieces);
    QCOMPARE(mask.front(), u'.');
    QCOMPARE(mask.back(), u'.');
    // Every character between the first and the last is marked I.
    QCOMPARE(mask.mid(1, mask.size() - 2), QString(mask.size() - 2, u'I'));
    // No size: the tag ends with its border.
    QCOMPARE(piecesText(PictureTags::albumPieces(u"x.gif"_s, QString())),
             uR"(<IMG SRC="x.gif" ALT="Bild: x.gif" BORDER="0">)"_s);
}

// A name with a blank, a double quote or ">" reaches the browser whole in
// every picture writer: between its double quotes, its own double quotes
// written so that they do not end the value.
void TstPictureTags::namesComeOutWhole_data()
{
    // Each row gives a file reference, the text expected between the double quotes of SRC, HREF
    // and BACKGROUND, and the ALT text, which holds only the part after the last slash.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("value");   // as it stands between the double quotes
    QTest::addColumn<QString>("alt");     // the file's own name, as ALT has it
    QTest::newRow("plain") << u"sol.gif"_s << u"sol.gif"_s << u"sol.gif"_s;
    QTest::newRow("blank") << u"mina bilder/sol 1.gif"_s << u"mina bilder/sol 1.gif"_s << u"sol 1.gif"_s;
    // A double quote in the name becomes &quot;, so it cannot end the quoted value.
    QTest::newRow("double quote") << u"\"sol\".gif"_s << u"&quot;sol&quot;.gif"_s << u"&quot;sol&quot;.gif"_s;
    // > is left as it is, because inside double quotes it does not end the tag.
    QTest::newRow("greater-than") << u"a>b.gif"_s << u"a>b.gif"_s << u"a>b.gif"_s;
}

// Runs one name through the plain picture tag, the button in a cell, the background attribute, the
// multi-insert of pictures and the album, and checks that each writes the same quoted value.
void TstPictureTags::namesComeOutWhole()
{
    QFETCH(QString, name);
    QFETCH(QString, value);
    QFETCH(QString, alt);
    const QString q = u"\""_s + value + u"\""_s;
    const QString img = u"<IMG SRC="_s + q + u" ALT=\""_s + alt + u"\" BORDER=\"0\">"_s;
    PictureTags::Choice c;
    c.ref = name;
    c.url = name;
    QCOMPARE(PictureTags::fotolistaTag(Kind::Plain, c), img);
    // The third argument marks a table cell, so the link carries no extras.
    QCOMPARE(PictureTags::fotolistaTag(Kind::Button, c, true), u"<A HREF="_s + q + u">"_s + img + u"</A>"_s);
    QCOMPARE(PictureTags::backgroundAttr(name, false), u" BACKGROUND="_s + q);
    const QString listed = u"<IMG SRC="_s + q + u" ALT=\"Bild: "_s + alt + u"\" BORDER=\"0\">"_s;
    // Multi-insert and the album put the Bild: prefix in ALT, and the name part is escaped just as
    // in the dialog's ALT.
    QCOMPARE(piecesText(PictureTags::multiInsertPieces(PictureTags::MultiType::Picture, {{name, QString()}}, false,
                                                       false)),
             listed);
    QCOMPARE(piecesText(PictureTags::albumPieces(name, QString())), listed);
}

// A name with "#", "?" or "%" is a file's name, not a fragment, a query or
// an escape: every picture writer's address leads a browser to that file,
// and the texts a reader sees keep the name as it is.
void TstPictureTags::fileNamesAsAddresses_data()
{
    // Each row is one awkward file name: #, ?, %, blanks, letters outside ASCII, characters HTML
    // treats specially, a colon and a backslash.
    QTest::addColumn<QString>("name");
    // Each file name also serves as its row's name.
    for (const char *name : {"Bild #1.gif", "sol?.gif", "a%41.gif", "min bild.gif", "räksmörgås.gif", "<lt>&.gif",
                             "&amp;&lt;.gif", "foto:1.gif", "back\\slash.gif"})
        QTest::newRow(name) << QString::fromUtf8(name);
}

// Writes every picture writer's output for the name and reads it back with BrowserReading. Each
// address must resolve to /site/ plus the name, and each ALT or link text must show the name.
void TstPictureTags::fileNamesAsAddresses()
{
    QFETCH(QString, name);
    using BrowserReading::readStartTags;
    using BrowserReading::resolvedFile;
    // The page and the picture both sit in /site/, so a reference by name alone lands there.
    const QString site = u"/site/"_s;
    const QString file = site + name;

    // The picture dialog, every kind, by name and with its path.
    PictureTags::Choice c;
    // This link address holds ? and &. The button's HREF must keep it exactly as typed, while the
    // file name in SRC is written so that it leads to the file.
    c.url = u"sida.htm?a=1&b=2"_s;
    for (const Kind kind : {Kind::Plain, Kind::Sized, Kind::Button}) {
        // Without a path, the reference is resolved with resolvedFile's default base, and the
        // check expects /site/ plus the name.
        c.ref = PictureTags::reference(site, name, false);
        QList<BrowserReading::StartTag> tags = readStartTags(PictureTags::fotolistaTag(kind, c));
        QVERIFY(!tags.isEmpty());
        // The IMG is the last start tag, because for Button the A tag comes first.
        const BrowserReading::StartTag img = tags.last();
        QCOMPARE(img.name, u"img"_s);
        QCOMPARE(resolvedFile(img.value(u"src"_s)), file);
        QCOMPARE(img.value(u"alt"_s), name);
        if (kind == Kind::Button)   // an address the user typed stands as typed
            QCOMPARE(tags.first().value(u"href"_s), c.url);

        // With a path the reference leads to the file on its own, so resolving it against an
        // unrelated /elsewhere/ base must still reach the same file.
        c.ref = PictureTags::reference(site, name, true);
        tags = readStartTags(PictureTags::fotolistaTag(kind, c));
        QCOMPARE(resolvedFile(tags.last().value(u"src"_s), u"/elsewhere/"_s), file);
        QCOMPARE(tags.last().value(u"alt"_s), name);
    }

    // The page's background.
    const BrowserReading::StartTag body = readStartTags(PictureTags::newBodyTag(name, true)).value(0);
    // QList::value(0) gives an empty StartTag when nothing was read, so a missing tag fails the
    // comparison instead of crashing.
    QCOMPARE(resolvedFile(body.value(u"background"_s)), file);

    // Multi-insert, pictures and links, and the album.
    const QList<PictureTags::MultiFile> files{{name, QString()}};
    // With lines and centre, the first start tag is CENTER, so the IMG is at index 1.
    const BrowserReading::StartTag listed =
        readStartTags(piecesText(PictureTags::multiInsertPieces(PictureTags::MultiType::Picture, files, true, true)))
            .value(1);
    QCOMPARE(listed.name, u"img"_s);
    QCOMPARE(resolvedFile(listed.value(u"src"_s)), file);
    QCOMPARE(listed.value(u"alt"_s), u"Bild: "_s + name);
    // Link output is checked for its HREF, its closing </A> and the text a reader sees.
    const QString links = piecesText(PictureTags::multiInsertPieces(PictureTags::MultiType::Link, files, false, false));
    QCOMPARE(resolvedFile(readStartTags(links).value(0).value(u"href"_s)), file);
    QVERIFY(links.endsWith(u"</A>"_s));
    // The visible link text must read back as the name itself, & and < included.
    QCOMPARE(BrowserReading::readText(links), name);
    const BrowserReading::StartTag album = readStartTags(piecesText(PictureTags::albumPieces(name, QString()))).value(0);
    QCOMPARE(resolvedFile(album.value(u"src"_s)), file);
    QCOMPARE(album.value(u"alt"_s), u"Bild: "_s + name);
}

// A picture not copied into the page's folder is named by the way to it:
// the address leads there, and the texts a reader sees show the file's own
// name, never the way.
void TstPictureTags::waysShowTheFilesOwnName_data()
{
    // Each row gives a relative way from the page's folder /site/sidor/ and the absolute file it
    // must lead to.
    QTest::addColumn<QString>("way");    // from the page's folder /site/sidor/
    QTest::addColumn<QString>("file");
    QTest::newRow("up and down") << u"../bilder/Sol bild.gif"_s << u"/site/bilder/Sol bild.gif"_s;
    QTest::newRow("down") << u"bilder/foto:1.gif"_s << u"/site/sidor/bilder/foto:1.gif"_s;
    // In the expected file, the backslash stays part of the name, not a separator.
    QTest::newRow("up") << u"../back\\slash.gif"_s << u"/site/back\\slash.gif"_s;
}

// For each way, checks every picture writer: the address, resolved against the page's folder,
// reaches the file, and the ALT or link text shows only the file's own name.
void TstPictureTags::waysShowTheFilesOwnName()
{
    QFETCH(QString, way);
    QFETCH(QString, file);
    using BrowserReading::readStartTags;
    using BrowserReading::resolvedFile;
    const QString page = u"/site/sidor/"_s;
    // The own name is the last part of the expected file, for example Sol bild.gif in the first
    // row.
    const QString own = QFileInfo(file).fileName();
    PictureTags::Choice c;
    c.ref = way;
    c.url = u"sida.htm"_s;
    for (const Kind kind : {Kind::Plain, Kind::Sized, Kind::Button}) {
        // last() picks the IMG, which comes after the A that Button adds.
        const BrowserReading::StartTag img = readStartTags(PictureTags::fotolistaTag(kind, c)).last();
        QCOMPARE(resolvedFile(img.value(u"src"_s), page), file);
        QCOMPARE(img.value(u"alt"_s), own);
    }
    const QList<PictureTags::MultiFile> files{{way, QString()}};
    const BrowserReading::StartTag listed =
        readStartTags(piecesText(PictureTags::multiInsertPieces(PictureTags::MultiType::Picture, files, false, false)))
            .value(0);
    QCOMPARE(resolvedFile(listed.value(u"src"_s), page), file);
    QCOMPARE(listed.value(u"alt"_s), u"Bild: "_s + own);
    const QString links = piecesText(PictureTags::multiInsertPieces(PictureTags::MultiType::Link, files, false, false));
    QCOMPARE(resolvedFile(readStartTags(links).value(0).value(u"href"_s), page), file);
    QCOMPARE(BrowserReading::readText(links), own);
    const BrowserReading::StartTag album = readStartTags(piecesText(PictureTags::albumPieces(way, QString()))).value(0);
    QCOMPARE(resolvedFile(album.value(u"src"_s), page), file);
    QCOMPARE(album.value(u"alt"_s), u"Bild: "_s + own);
    // newBodyTag is given the way too, and its BACKGROUND must resolve from the page's folder.
    const BrowserReading::StartTag body = readStartTags(PictureTags::newBodyTag(way, false)).value(0);
    QCOMPARE(resolvedFile(body.value(u"background"_s), page), file);
}

// Runs the tests under a QCoreApplication, with no GUI application. The .moc include brings in the
// meta-object code that this Q_OBJECT class, defined in a .cpp file, needs.
QTEST_GUILESS_MAIN(TstPictureTags)
#include "tst_PictureTags.moc"
