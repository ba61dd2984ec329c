/*
 * Makes album thumbnails on a worker pool and hands them back on the GUI thread through the ready
 * signal, with a shared, size-bounded cache in front. A request cancels earlier work, emits cache
 * hits at once and queues the rest. Each queued job checks a generation counter before it starts
 * work, and the result is checked again at delivery, so results belonging to an earlier request
 * are cached but not reported. Prefetch paths are made and cached but never emitted.
 */
#include "media/ThumbnailLoader.h"

#include <QCache>
#include <QCoreApplication>
#include <QFileInfo>
#include <QImageReader>
#include <QPointer>
#include <QThreadPool>

#include "core/base/PictureSize.h"

namespace {

QString cacheKey(const QString &path)
{
    // The key holds the file's size and modification time, so a file changed on disk misses its
    // old entry.
    const QFileInfo fi(path);
    return path + QLatin1Char('|') + QString::number(fi.size()) + QLatin1Char('|')
           + QString::number(fi.lastModified().toMSecsSinceEpoch());
}

// About 2000 thumbnails of the album's size; touched on the GUI thread only.
QCache<QString, Thumbnail> &cache()
{
    // The cost budget is 80 MiB, counted in image bytes through costOf.
    static QCache<QString, Thumbnail> c(80 * 1024 * 1024);
    return c;
}

int costOf(const Thumbnail &t)
{
    // At least 1, so a null image still counts toward the budget.
    return int(qMax<qsizetype>(1, t.image.sizeInBytes()));
}

} // namespace

ThumbnailLoader::ThumbnailLoader(int frameSide, QObject *parent)
    : QObject(parent)
    , m_frameSide(frameSide)
    , m_pool(new QThreadPool(this))
    , m_generation(std::make_shared<std::atomic<int>>(0))
{
    // Leaves a core for the GUI and for the rest of the desktop.
    m_pool->setMaxThreadCount(qBound(1, QThread::idealThreadCount() - 1, 4));
}

ThumbnailLoader::~ThumbnailLoader()
{
    // Cancels first so queued jobs are dropped, then waits for running ones; their queued
    // deliveries later find the QPointer null.
    cancel();
    m_pool->waitForDone();
}

Thumbnail ThumbnailLoader::make(const QString &path, int frameSide)
{
    Thumbnail t;
    t.path = path;
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    // A photo on its side is fitted as it is shown: turned.
    const QSize natural = shownSize(reader);
    // An unreadable file yields a Thumbnail with only its path set and a null image.
    if (!natural.isValid())
        return t;
    const AlbumFit fit = albumFit(natural, frameSide);
    t.natural = natural;
    t.ownSize = fit.ownSize;
    const LoadedPicture picture = loadPicture(path, fit.size);
    t.image = picture.image;
    t.tooBig = picture.tooBig;
    if (t.image.isNull())
        return t;
    // loadPicture may return another size; the image is scaled exactly to the fit, since albumFit
    // already kept the aspect.
    if (t.image.size() != fit.size)
        t.image = t.image.scaled(fit.size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return t;
}

bool ThumbnailLoader::cached(const QString &path, Thumbnail *out)
{
    const Thumbnail *t = cache().object(cacheKey(path));
    if (!t)
        return false;
    if (out)
        *out = *t;
    return true;
}

void ThumbnailLoader::clearCache()
{
    cache().clear();
}

void ThumbnailLoader::cancel()
{
    // Bumping the shared counter stops running jobs from being reported, and clear drops jobs that
    // have not started yet.
    ++*m_generation;
    m_pool->clear();
}

void ThumbnailLoader::deliver(int generation, const Thumbnail &t, bool report)
{
    // QCache takes ownership, and a stale result is cached too. An entry costing more than the
    // whole budget is deleted instead of kept.
    cache().insert(cacheKey(t.path), new Thumbnail(t), costOf(t));
    if (report && generation == m_generation->load())
        Q_EMIT ready(t);
}

void ThumbnailLoader::request(const QStringList &paths, const QStringList &prefetch)
{
    cancel();
    const int generation = m_generation->load();
    QList<QPair<QString, bool>> work;
    for (const QString &p : paths) {
        Thumbnail t;
        // Cache hits are emitted synchronously, before request returns.
        if (cached(p, &t))
            Q_EMIT ready(t);
        else
            work.append({p, true});
    }
    for (const QString &p : prefetch)
        if (!cached(p, nullptr))
            work.append({p, false});

    QPointer<ThumbnailLoader> self(this);
    const int side = m_frameSide;
    // Jobs hold the counter by shared_ptr, so it stays alive even after the loader is gone.
    const std::shared_ptr<std::atomic<int>> current = m_generation;
    for (const auto &[path, report] : work) {
        m_pool->start([self, side, current, generation, path = path, report = report] {
            // Skips decoding when a newer request or a cancel has come since this job was queued.
            if (current->load() != generation)
                return;
            const Thumbnail t = make(path, side);
            // Back on the GUI thread; the loader may be gone by then.
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [self, generation, t, report] {
                    if (self)
                        self->deliver(generation, t, report);
                },
                Qt::QueuedConnection);
        });
    }
}
