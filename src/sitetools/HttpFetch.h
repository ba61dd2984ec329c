#pragma once
#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <memory>
#include <optional>

#include "platform/TextCodec.h"

class QNetworkAccessManager;
class QNetworkReply;
class QTimer;

// Fetching one page over HTTP or HTTPS: the address as the user typed it, a
// time-out without data, a limit on the whole fetch, a size cap and cancel.
// Nothing here blocks: the result comes with finished() while the window goes
// on answering.
namespace HttpFetch {

// The largest page fetched, counted unpacked; a longer one is cut off and reported.
constexpr qint64 MaxBytes = qint64(16) * 1024 * 1024;

// A server that keeps sending a byte now and then never falls silent for
// the time-out, so the whole fetch gets this many time-outs at most.
constexpr int WholeFetchTimeouts = 12;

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

enum class Status {
    Ok,
    Timeout,            // silent for the time-out, or not done within the whole-fetch limit
    Cancelled,
    TooLarge,
    HttpError,
    Cut,
    BadEncoding,
    SslError,
    NetworkError,       // no server answered: refused, unknown name, no network
    BadPacking,
    TooManyRedirects,
    BadRedirect,        // sent on to an address that is not a web page, or from https to http
    TransferError,      // anything else the network layer gives up on; errorString says what
};

struct Result {
    Status status = Status::NetworkError;
    QString text;
    TextCodec::Encoding encoding = TextCodec::Encoding::Windows1252;
    QString charset;
    int httpStatus = 0;
    QString httpReason;
    QUrl finalUrl;          // after redirects
    QString errorString;    // the network layer's own words
    bool packed = false;    // sent compressed (Content-Encoding): sizes are of the unpacked page
    qint64 received = 0;    // bytes of the page taken in when the fetch ended (unpacked)
    QString refusedAddress; // where a refused redirect pointed
};

class Unpacker;

// The transfer states as the window shows them (0 none ... 12 completed).
QString stateText(int state);

} // namespace HttpFetch

class HttpFetcher : public QObject {
    Q_OBJECT
public:
    explicit HttpFetcher(QObject *parent = nullptr);
    ~HttpFetcher() override;

    // Starts fetching; a fetch still running is cancelled first. The
    // time-out counts from the last sign of life from the server; the whole
    // fetch ends as a time-out after WholeFetchTimeouts of them.
    void start(const QUrl &url, int timeoutMs, qint64 maxBytes = HttpFetch::MaxBytes);
    void cancel();
    bool isRunning() const { return !m_reply.isNull(); }
    // Bytes of the page taken in so far (unpacked).
    qint64 pageBytes() const { return m_body.size(); }

Q_SIGNALS:
    // The transfer state numbers of HttpFetch::stateText.
    void stateChanged(int state);
    // total is -1 while the size is unknown.
    void progress(qint64 received, qint64 total);
    void finished(const HttpFetch::Result &result);

private:
    void onReadyRead();
    void onFinished();
    void pump();
    bool takeIn(QNetworkReply *r, qint64 &work);
    void stop(HttpFetch::Status why);
    void complete();
    void alive();
    void dropReply();

    QNetworkAccessManager *m_net = nullptr;
    QPointer<QNetworkReply> m_reply;
    QTimer *m_timer = nullptr;      // silence
    QTimer *m_deadline = nullptr;   // the whole fetch
    QTimer *m_pumpTimer = nullptr;  // the next slice of work, after the window has had its turn
    QByteArray m_body;
    qint64 m_rawBytes = 0;          // as sent, packed or not
    std::unique_ptr<HttpFetch::Unpacker> m_unpacker;
    bool m_encodingKnown = false;
    bool m_replyDone = false;
    qint64 m_maxBytes = HttpFetch::MaxBytes;
    std::optional<HttpFetch::Status> m_stopped;
};
