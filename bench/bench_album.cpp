// The photo album on a folder of 500 photos of about 4 MB each: how long the
// GUI thread is held by a page turn, the longest pause of the event loop
// while thumbnails are made, and how soon a page is complete.
//
//   QT_QPA_PLATFORM=offscreen build/bench/bench_album [count]
//
// The photos are hard links to one JPEG of about 4 MB (so the benchmark
// needs 4 MB of disk, not 2 GB); every link is a file of its own to the album
// and its cache, and each is decoded on its own.
#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTimer>
#include <unistd.h>

#include "core/base/AppState.h"
#include "media/ThumbnailLoader.h"
#include "media/Thumbnails.h"

namespace {

// A photo-like picture: smooth colour fields with fine noise on them, which
// a JPEG encoder cannot squeeze much.
QByteArray makePhoto(qint64 targetBytes)
{
    QImage img(3264, 2448, QImage::Format_RGB32);
    QRandomGenerator rng(42);
    for (int y = 0; y < img.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x) {
            const int n = int(rng.bounded(90));
            line[x] = qRgb((x / 13 + n) & 0xFF, (y / 11 + n) & 0xFF, ((x + y) / 17 + n) & 0xFF);
        }
    }
    QByteArray best;
    for (int quality = 40; quality <= 100; quality += 5) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        img.save(&buffer, "JPG", quality);
        best = bytes;
        if (bytes.size() >= targetBytes)
            break;
    }
    return best;
}

struct Gaps {
    QElapsedTimer clock;
    qint64 last = 0;
    qint64 worst = 0;
    void reset()
    {
        clock.restart();
        last = 0;
        worst = 0;
    }
    void tick()
    {
        const qint64 now = clock.nsecsElapsed();
        worst = qMax(worst, now - last);
        last = now;
    }
};

double ms(qint64 ns)
{
    return double(ns) / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    const int count = argc > 1 ? QByteArray(argv[1]).toInt() : 500;

    QTemporaryDir dir;
    const QByteArray photo = makePhoto(4 * 1024 * 1024);
    const QString first = dir.filePath(QStringLiteral("foto0000.jpg"));
    {
        QFile f(first);
        if (!f.open(QIODevice::WriteOnly) || f.write(photo) != photo.size())
            qFatal("cannot write the photo");
    }
    for (int i = 1; i < count; ++i) {
        const QString p = dir.filePath(QStringLiteral("foto%1.jpg").arg(i, 4, 10, QLatin1Char('0')));
        if (::link(QFile::encodeName(first).constData(), QFile::encodeName(p).constData()) != 0)
            QFile::copy(first, p);
    }
    qInfo("%d photos of %.1f MB (%dx%d) in %s", count, photo.size() / 1048576.0, 3264, 2448, qPrintable(dir.path()));

    Gaps gaps;
    QTimer ticker;
    ticker.setInterval(0);
    QObject::connect(&ticker, &QTimer::timeout, [&gaps] { gaps.tick(); });
    ticker.start();

    auto waitPage = [](Thumbnails *t) {
        QElapsedTimer c;
        c.start();
        while (t->pendingCount() > 0 && c.elapsed() < 60000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        return c.nsecsElapsed();
    };

    // 1. Opening: the first page.
    gaps.reset();
    QElapsedTimer open;
    open.start();
    Thumbnails::showAlbum(dir.path());
    const qint64 openCall = open.nsecsElapsed();
    Thumbnails *t = Thumbnails::existing();
    waitPage(t);
    qInfo("open: call %.1f ms, first page complete after %.0f ms, longest event-loop pause %.1f ms", ms(openCall),
          ms(open.nsecsElapsed()), ms(gaps.worst));

    // 2. Paging forward page by page, each page awaited.
    qint64 worstCall = 0, worstPage = 0, sumPage = 0, worstGap = 0;
    int pages = 0;
    while (t->Command5->isEnabled()) {
        gaps.reset();
        QElapsedTimer c;
        c.start();
        t->Command5->click();
        worstCall = qMax(worstCall, c.nsecsElapsed());
        const qint64 page = waitPage(t) + c.nsecsElapsed();
        worstPage = qMax(worstPage, page);
        sumPage += page;
        worstGap = qMax(worstGap, gaps.worst);
        ++pages;
    }
    qInfo("paging forward through %d pages: longest page turn on the GUI thread %.1f ms, page complete after "
          "%.0f ms on average (%.0f ms at most), longest event-loop pause %.1f ms",
          pages, ms(worstCall), ms(sumPage / qMax(1, pages)), ms(worstPage), ms(worstGap));

    // 3. Paging back over pages already made: from the cache.
    worstCall = 0;
    worstGap = 0;
    qint64 worstBack = 0;
    while (t->Command4->isEnabled()) {
        gaps.reset();
        QElapsedTimer c;
        c.start();
        t->Command4->click();
        worstCall = qMax(worstCall, c.nsecsElapsed());
        worstBack = qMax(worstBack, waitPage(t) + c.nsecsElapsed());
        worstGap = qMax(worstGap, gaps.worst);
    }
    qInfo("paging back (cached): longest page turn %.1f ms, page complete after at most %.1f ms, longest pause %.1f ms",
          ms(worstCall), ms(worstBack), ms(worstGap));

    // 4. Holding the forward button down, fresh: nothing cached.
    ThumbnailLoader::clearCache();
    Thumbnails::destroyInstance();
    Thumbnails::showAlbum(dir.path());
    t = Thumbnails::existing();
    gaps.reset();
    worstCall = 0;
    QElapsedTimer rush;
    rush.start();
    while (t->Command5->isEnabled()) {
        QElapsedTimer c;
        c.start();
        t->Command5->click();
        worstCall = qMax(worstCall, c.nsecsElapsed());
        QCoreApplication::processEvents();
    }
    const qint64 clicks = rush.nsecsElapsed();
    waitPage(t);
    qInfo("rushing to the last page (%d clicks): longest page turn %.1f ms, all clicks %.0f ms, last page complete "
          "after %.0f ms, longest pause %.1f ms",
          pages, ms(worstCall), ms(clicks), ms(rush.nsecsElapsed()), ms(gaps.worst));

    Thumbnails::destroyInstance();
    return 0;
}
