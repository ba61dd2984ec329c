#pragma once
#include <QDateTime>
#include <QImage>
#include <QObject>
#include <QSize>
#include <QString>
#include <QStringList>
#include <atomic>
#include <memory>

class QThreadPool;

// One thumbnail as the album shows it.
struct Thumbnail {
    QString path;
    QImage image;          // null when the file could not be read as a picture
    QSize natural;         // the picture's own size in pixels
    bool ownSize = true;   // false when it was reduced to fit the frame
    bool tooBig = false;   // a picture, but more than the decoding budget allows
};

// Makes thumbnails off the GUI thread. Each picture is decoded at the size it
// is shown at (a JPEG decoder scales while it decodes, so a large photo costs
// a fraction of a full decode), and every thumbnail made is kept in a cache
// shared by all loaders, keyed by path, size and time of change, so paging
// back or opening the album again costs nothing. What the loaders' threads
// decode at once stays within the one decoding budget (DecodeBudget) that
// every picture shares. A new request makes the
// requests before it stale: their work is skipped where it has not begun,
// and their results are dropped.
class ThumbnailLoader : public QObject {
    Q_OBJECT
public:
    explicit ThumbnailLoader(int frameSide, QObject *parent = nullptr);
    ~ThumbnailLoader() override;

    // Asks for the thumbnails of paths; each arrives through ready(), cached
    // ones at once (before this returns), the others as they are made.
    // prefetch: made for the cache too, after the wanted ones, and not reported.
    void request(const QStringList &paths, const QStringList &prefetch = {});
    // Drops every request not yet done.
    void cancel();

    // The cached thumbnail, if there is one that is still current.
    static bool cached(const QString &path, Thumbnail *out);
    static void clearCache();

    // Makes one thumbnail on the calling thread.
    static Thumbnail make(const QString &path, int frameSide);

Q_SIGNALS:
    void ready(const Thumbnail &thumbnail);

private:
    void deliver(int generation, const Thumbnail &t, bool report);
    int m_frameSide;
    QThreadPool *m_pool;
    std::shared_ptr<std::atomic<int>> m_generation;
};
