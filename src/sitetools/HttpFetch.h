#pragma once
#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <optional>

#include "platform/TextCodec.h"

class QNetworkAccessManager;
class QNetworkReply;
class QTimer;

// Fetching one page over HTTP or HTTPS: the address as the user typed it, a
// time-out without data, a size cap and cancel. Nothing here blocks: the
// result comes with finished() while the window goes on answering.
namespace HttpFetch {

// The largest page fetched; a longer one is cut off and reported.
constexpr qint64 MaxBytes = qint64(16) * 1024 * 1024;

// A typed address as a web address: "http://" is added when no scheme is
// given. Nothing for anything but http and https, or without a server name.
std::optional<QUrl> normalizeAddress(const QString &typed);

// The page's text. The character set the server names in its Content-Type
// decides; without one the page is read as a document is (UTF-8 when its
// bytes are, else Windows-1252). A named character set that is unknown, or
// that the bytes do not follow, is an error: the text would come out wrong.
struct Decoded {
    bool ok = false;
    QString text;
    TextCodec::Encoding encoding = TextCodec::Encoding::Windows1252;   // how to store it again
    QString charset;   // as the server named it, lower case; empty when none
};
Decoded decodeBody(const QByteArray &body, const QByteArray &contentType);

enum class Status { Ok, Timeout, Cancelled, TooLarge, HttpError, Cut, BadEncoding, SslError, NetworkError, BadPacking };

struct Result {
    Status status = Status::NetworkError;
    QString text;
    TextCodec::Encoding encoding = TextCodec::Encoding::Windows1252;
    QString charset;
    int httpStatus = 0;
    QString httpReason;
    QUrl finalUrl;          // after redirects
    QString errorString;    // the network layer's own words, for the log
    bool packed = false;    // sent compressed (Content-Encoding): sizes are of the unpacked page
};

// The transfer states as the window shows them (0 none ... 12 completed).
QString stateText(int state);

} // namespace HttpFetch

class HttpFetcher : public QObject {
    Q_OBJECT
public:
    explicit HttpFetcher(QObject *parent = nullptr);
    ~HttpFetcher() override;

    // Starts fetching; a fetch still running is cancelled first. The
    // time-out counts from the last sign of life from the server.
    void start(const QUrl &url, int timeoutMs, qint64 maxBytes = HttpFetch::MaxBytes);
    void cancel();
    bool isRunning() const { return !m_reply.isNull(); }

Q_SIGNALS:
    // The transfer state numbers of HttpFetch::stateText.
    void stateChanged(int state);
    // total is -1 while the size is unknown.
    void progress(qint64 received, qint64 total);
    void finished(const HttpFetch::Result &result);

private:
    void onReadyRead();
    void onFinished();
    void stop(HttpFetch::Status why);
    void alive();

    QNetworkAccessManager *m_net = nullptr;
    QPointer<QNetworkReply> m_reply;
    QTimer *m_timer = nullptr;
    QByteArray m_body;
    qint64 m_maxBytes = HttpFetch::MaxBytes;
    std::optional<HttpFetch::Status> m_stopped;
};
