/*
 * Plays sounds and film clips inside the program with Qt Multimedia. A QtMediaPlayback is made
 * lazily behind MediaPlayback::instance(), and ListenTo checks for a sound output before playing.
 * Each play stops what played before and builds a fresh QMediaPlayer with its own audio output.
 * Error signals and invalid media are routed into one failure call that runs at most once. A film
 * gets a FilmWindow that shows the frames and calls stop() when it closes, while stop() in turn
 * closes that window after clearing its pointer.
 */
#include "media/MediaPlayback.h"

#include <QAudioOutput>
#include <QCloseEvent>
#include <QDialog>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QMediaPlayer>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>
#include <QVideoFrame>
#include <QVideoSink>

#include "core/base/Helpers.h"
#include "core/base/MainWindow.h"
#include "platform/Services.h"

namespace {

// The window a film clip plays in; closing it stops the clip.
class FilmWindow : public QDialog {
public:
    explicit FilmWindow(std::function<void()> onClose)
        : QDialog(mainWindow()), m_onClose(std::move(onClose))
    {
        setWindowTitle(QStringLiteral("Filmklipp"));
        // The window deletes itself when closed; the player side holds it through a QPointer,
        // which then reads null.
        setAttribute(Qt::WA_DeleteOnClose);
        picture = new QLabel(this);
        picture->setAlignment(Qt::AlignCenter);
        // Gives the label an area to scale frames into before the first frame arrives.
        picture->setMinimumSize(320, 240);
        auto *stop = new QPushButton(QStringLiteral("&Stäng"), this);
        auto *lay = new QVBoxLayout(this);
        lay->addWidget(picture, 1);
        lay->addWidget(stop, 0, Qt::AlignRight);
        connect(stop, &QPushButton::clicked, this, &QDialog::close);
        sink = new QVideoSink(this);
        // Each frame is scaled to the label's current size, keeping its aspect ratio; a frame that
        // converts to a null image is skipped and the last picture stays.
        connect(sink, &QVideoSink::videoFrameChanged, this, [this](const QVideoFrame &frame) {
            const QImage image = frame.toImage();
            if (!image.isNull())
                picture->setPixmap(QPixmap::fromImage(
                    image.scaled(picture->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
        });
    }
    QLabel *picture = nullptr;
    QVideoSink *sink = nullptr;

protected:
    void closeEvent(QCloseEvent *event) override
    {
        // Runs for every close: the button, the title bar, or stop() closing the window.
        if (m_onClose)
            m_onClose();
        event->accept();
    }

private:
    std::function<void()> m_onClose;
};

class QtMediaPlayback : public MediaPlayback {
public:
    void play(const QString &path, bool film, std::function<void()> onFailure) override
    {
        // Stops any earlier clip first, so at most one plays.
        stop();
        // A missing file reports failure at once, before any player is made.
        if (!QFileInfo(path).isFile()) {
            if (onFailure)
                onFailure();
            return;
        }
        // Qt 6.4 on Linux plays through GStreamer unless told otherwise; its
        // FFmpeg backend is not dependable here.
        if (qEnvironmentVariableIsEmpty("QT_MEDIA_BACKEND"))
            qputenv("QT_MEDIA_BACKEND", "gstreamer");
        // The player has no parent; stop() deletes it, and the audio output goes with it as its
        // child.
        m_player = new QMediaPlayer;
        auto *output = new QAudioOutput(m_player);
        m_player->setAudioOutput(output);
        // The failure call holds a guarded pointer, so it does not touch a player that has already
        // been deleted.
        QPointer<QMediaPlayer> player(m_player);
        // Both errorOccurred and InvalidMedia can fire for one file; the shared flag lets
        // onFailure run only on the first of them.
        auto failed = std::make_shared<bool>(false);
        auto fail = [player, failed, onFailure]() {
            if (*failed)
                return;
            *failed = true;
            if (player)
                player->stop();
            if (onFailure)
                onFailure();
        };
        // The player is the context object, so these connections end when it is deleted.
        QObject::connect(m_player, &QMediaPlayer::errorOccurred, m_player,
                         [fail](QMediaPlayer::Error, const QString &) { fail(); });
        QObject::connect(m_player, &QMediaPlayer::mediaStatusChanged, m_player, [fail](QMediaPlayer::MediaStatus s) {
            if (s == QMediaPlayer::InvalidMedia)
                fail();
        });
        if (film) {
            // On close, the window calls stop(); stop() clears m_window before closing it, so that
            // call finds no window left to close.
            m_window = new FilmWindow([this]() { stop(); });
            m_player->setVideoSink(m_window->sink);
            m_window->show();
        }
        // The video sink is attached before the source is set.
        m_player->setSource(QUrl::fromLocalFile(path));
        m_player->play();
    }

    void stop() override
    {
        if (m_player) {
            // The member is cleared before stopping, so a call back into stop() finds no player.
            QMediaPlayer *p = m_player;
            m_player = nullptr;
            p->stop();
            // Deleted on a later turn of the event loop rather than at once.
            p->deleteLater();
        }
        if (m_window) {
            FilmWindow *w = m_window;
            m_window = nullptr;
            w->close();
        }
    }

private:
    QPointer<QMediaPlayer> m_player;
    QPointer<FilmWindow> m_window;
};

std::unique_ptr<MediaPlayback> &holder()
{
    // Function-local static: empty until the first instance() or setInstance() call, and it lives
    // to program exit.
    static std::unique_ptr<MediaPlayback> p;
    return p;
}

} // namespace

MediaPlayback &MediaPlayback::instance()
{
    std::unique_ptr<MediaPlayback> &p = holder();
    // Made here on first use, and again after setInstance(nullptr) emptied the holder.
    if (!p)
        p = std::make_unique<QtMediaPlayback>();
    return *p;
}

void MediaPlayback::setInstance(std::unique_ptr<MediaPlayback> player)
{
    holder() = std::move(player);
}

void ListenTo(const QString &path, bool film)
{
    if (!Services::sound().hasOutputDevice()) {
        msgBox(QStringLiteral("Ljudkort saknas"), QStringLiteral("Du kan inte lyssna på denna ljudfil tyvärr!"),
               MsgIcon::Exclamation);
        return;
    }
    // Only the file name is captured for the failure message.
    const QString name = QFileInfo(path).fileName();
    MediaPlayback::instance().play(path, film, [name]() {
        msgBox(QStringLiteral("Kan ej spela upp"),
               QStringLiteral("Filen ") + name
                   + QStringLiteral(" kan inte spelas upp! Den saknas, är skadad eller har ett format som inte kan "
                                    "spelas i denna dator."),
               MsgIcon::Exclamation);
    });
}
