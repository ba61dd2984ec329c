#include <QtTest>

#include <QTemporaryDir>
#include <atomic>
#include <latch>
#include <memory>
#include <thread>
#include <vector>

#include "core/base/PictureSize.h"
#include "media/ThumbnailLoader.h"
#include "support/TestPictures.h"

using namespace Qt::StringLiterals;

// Pictures whose few bytes claim millions of pixels: every decode under way,
// on whatever thread, takes its part of one budget, so together they never
// hold more than it.
class TstThumbnailLoader : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void decodesShareOneBudget_data();
    void decodesShareOneBudget();
    void loadersStayWithinTheBudget();
    void pictureOverTheWholeBudgetIsTooBig_data();
    void pictureOverTheWholeBudgetIsTooBig();
    void jpegChargedAtTheSizeItDecodes();

private:
    QString hollow(const QString &name, int side);
    QTemporaryDir m_dir;
};

// 3000 x 3000 pixels decode into 35 MB: a budget of 60 MB holds one such
// picture at a time, as the real budget holds one of 12,000 x 12,000.
constexpr int Budget = 60;
constexpr int Side = 3000;

QString TstThumbnailLoader::hollow(const QString &name, int side)
{
    const QString path = m_dir.filePath(name);
    if (!QFile::exists(path) && !TestPictures::writeBytes(path, TestPictures::hollowGifBytes(side, side)))
        return QString();
    return path;
}

void TstThumbnailLoader::initTestCase()
{
    QVERIFY(m_dir.isValid());
}

void TstThumbnailLoader::init()
{
    ThumbnailLoader::clearCache();
    DecodeBudget::setTotalMegabytes(Budget);
    DecodeBudget::resetPeak();
    QCOMPARE(DecodeBudget::heldMegabytes(), 0);
}

void TstThumbnailLoader::cleanup()
{
    DecodeBudget::setTotalMegabytes(0);
    ThumbnailLoader::clearCache();
}

void TstThumbnailLoader::decodesShareOneBudget_data()
{
    QTest::addColumn<int>("threads");
    QTest::addColumn<QSize>("bounds");
    QTest::newRow("four, thumbnails") << 4 << QSize(100, 100);
    QTest::newRow("eight, thumbnails") << 8 << QSize(100, 100);
    QTest::newRow("four, own size") << 4 << QSize();
}

void TstThumbnailLoader::decodesShareOneBudget()
{
    QFETCH(int, threads);
    QFETCH(QSize, bounds);
    QStringList paths;
    for (int i = 0; i < threads; ++i) {
        paths << hollow(u"stor%1.gif"_s.arg(i), Side);
        QVERIFY(!paths.last().isEmpty());
    }
    // Shared with the threads, so that one never woken may outlive the test's wait for it.
    struct Run {
        explicit Run(int n) : results(static_cast<size_t>(n)), start(n) {}
        std::vector<LoadedPicture> results;
        std::latch start;
        std::atomic<int> done{0};
    };
    const auto run = std::make_shared<Run>(threads);
    {
        std::vector<std::thread> workers;
        for (int i = 0; i < threads; ++i)
            workers.emplace_back([run, path = paths.at(i), bounds, i] {
                run->start.arrive_and_wait();
                run->results[size_t(i)] = loadPicture(path, bounds);
                ++run->done;
            });
        // A decode waiting for its turn that is never woken fails here, in half a minute: far longer
        // than the decodes take on any machine, far shorter than the whole test's limit.
        const bool allDone = QTest::qWaitFor([&] { return run->done.load() == threads; }, 30000);
        for (std::thread &t : workers)
            allDone ? t.join() : t.detach();
        QVERIFY2(allDone, qPrintable(u"%1 of %2 decodes ended"_s.arg(run->done.load()).arg(threads)));
    }
    const std::vector<LoadedPicture> &results = run->results;
    QVERIFY2(DecodeBudget::peakMegabytes() <= Budget, qPrintable(QString::number(DecodeBudget::peakMegabytes())));
    QVERIFY(DecodeBudget::peakMegabytes() > 0);
    QCOMPARE(DecodeBudget::heldMegabytes(), 0);
    // Each waited for its turn and was read.
    for (const LoadedPicture &p : results) {
        QCOMPARE(p.natural, QSize(Side, Side));
        QVERIFY(!p.tooBig);
        QVERIFY(!p.image.isNull());
    }
}

// Two albums open at once, each with its own threads: all of them share the budget.
void TstThumbnailLoader::loadersStayWithinTheBudget()
{
    QStringList paths;
    for (int i = 0; i < 8; ++i) {
        paths << hollow(u"album%1.gif"_s.arg(i), Side);
        QVERIFY(!paths.last().isEmpty());
    }
    ThumbnailLoader first(100), second(100);
    QList<Thumbnail> got;
    for (ThumbnailLoader *l : {&first, &second})
        connect(l, &ThumbnailLoader::ready, this, [&got](const Thumbnail &t) { got << t; });
    first.request(paths.mid(0, 4));
    second.request(paths.mid(4));
    QTRY_COMPARE_WITH_TIMEOUT(got.size(), 8, 120000);
    QVERIFY2(DecodeBudget::peakMegabytes() <= Budget, qPrintable(QString::number(DecodeBudget::peakMegabytes())));
    QCOMPARE(DecodeBudget::heldMegabytes(), 0);
    for (const Thumbnail &t : got) {
        QCOMPARE(t.natural, QSize(Side, Side));
        QVERIFY(!t.tooBig);
        QVERIFY(!t.image.isNull());
        QVERIFY(t.image.width() <= 100 && t.image.height() <= 100);
    }
}

void TstThumbnailLoader::pictureOverTheWholeBudgetIsTooBig_data()
{
    QTest::addColumn<int>("side");
    QTest::addColumn<bool>("tooBig");
    QTest::newRow("twice the budget") << 5500 << true;
    QTest::newRow("just over") << 4000 << true;
    QTest::newRow("just under") << 3800 << false;
}

void TstThumbnailLoader::pictureOverTheWholeBudgetIsTooBig()
{
    QFETCH(int, side);
    QFETCH(bool, tooBig);
    const QString path = hollow(u"over%1.gif"_s.arg(side), side);
    QVERIFY(!path.isEmpty());
    const LoadedPicture p = loadPicture(path, QSize(100, 100));
    QCOMPARE(p.natural, QSize(side, side));
    QCOMPARE(p.tooBig, tooBig);
    QCOMPARE(p.image.isNull(), tooBig);
    const Thumbnail t = ThumbnailLoader::make(path, 100);
    QCOMPARE(t.natural, QSize(side, side));
    QCOMPARE(t.tooBig, tooBig);
    QCOMPARE(t.image.isNull(), tooBig);
    QVERIFY(DecodeBudget::peakMegabytes() <= Budget);
    QCOMPARE(DecodeBudget::heldMegabytes(), 0);
}

// A JPEG decoder scales while it decodes: a large photo is charged for what
// a thumbnail of it takes, not for its own size.
void TstThumbnailLoader::jpegChargedAtTheSizeItDecodes()
{
    const QString path = m_dir.filePath(u"foto.jpg"_s);
    QVERIFY(TestPictures::writeJpeg(path, 3000, 3000));   // 35 MB decoded
    DecodeBudget::setTotalMegabytes(20);
    const LoadedPicture thumb = loadPicture(path, QSize(100, 100));
    QVERIFY(!thumb.tooBig);
    QCOMPARE(thumb.image.size(), QSize(100, 100));
    const LoadedPicture full = loadPicture(path);
    QVERIFY(full.tooBig);
    QVERIFY(full.image.isNull());
    QVERIFY(DecodeBudget::peakMegabytes() <= 20);
}

QTEST_MAIN(TstThumbnailLoader)
#include "tst_ThumbnailLoader.moc"
