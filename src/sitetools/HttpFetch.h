#pragma once
#include <QByteArray>
#include <QDeadlineTimer>
#include <QHash>
#include <QObject>
#include <QList>
#include <QSslCertificate>
#include <QString>
#include <QUrl>
#include <array>
#include <memory>

#include "platform/TextCodec.h"

class QSocketNotifier;
class QTimer;

// Fetching one page over HTTP or HTTPS, and the rules that are ours: the address as typed, the
// time-outs, the size cap, where redirects and a name and password go, how the page is read.
namespace HttpFetch {

// The largest page fetched, counted unpacked; a longer one is cut off and reported.
constexpr qint64 MaxBytes = qint64(16) * 1024 * 1024;

// A server that sends a byte now and then is never silent for the time-out: the whole fetch gets this many.
constexpr int WholeFetchTimeouts = 12;

// What is wrong with a typed address, if anything.
enum class AddressProblem { None, Empty, NotWeb, NoServer, BadPort, Malformed };
struct CheckedAddress {
    QUrl url;   // with AddressProblem::None
    AddressProblem problem = AddressProblem::None;
};
// A typed address as a web address, "http://" added when no scheme is given: only http and https
// with a server name and a port from 1 to 65535.
CheckedAddress checkAddress(const QString &typed);

// The page's text. A byte-order mark decides first, then the character set of the Content-Type;
// without either the page is read as a document is. A named character set unknown, or not followed
// by the bytes, is an error: the text would come out wrong. A body that is not text is no page.
struct Decoded {
    bool ok = false;
    bool notText = false;
    QString text;
    TextCodec::Encoding encoding = TextCodec::Encoding::Windows1252;   // how to store it again
    QString charset;   // as the server named it, lower case; empty when none
};
Decoded decodeBody(const QByteArray &body, const QByteArray &contentType);

enum class Status {
    Ok,
    Timeout,            // silent for the time-out
    TooSlow,            // not done within the limit on the whole fetch
    Cancelled,
    TooLarge,
    HttpError,
    Cut,
    BadEncoding,
    NotText,            // a picture, a program, anything but a text
    BadTransfer,        // lengths or chunks that do not add up
    SslError,
    NetworkError,       // no server answered: refused, unknown name, no network
    BadPacking,
    TooManyRedirects,
    BadRedirect,        // sent on to an address that is not a web page, or from https to http
    ProxyError,         // the environment's proxy did not answer, or not as a proxy does
    ProxyRefused,       // the environment's proxy refused to pass the request on, or wants a sign-in
    BadProxy,           // the environment's proxy variable holds no address of a proxy
    TransferError,      // anything else: no HTTP answer, a connection lost; errorString says what
};

struct Result {
    Status status = Status::NetworkError;
    QString text;
    TextCodec::Encoding encoding = TextCodec::Encoding::Windows1252;
    QString charset;
    int httpStatus = 0;
    QString httpReason;
    QUrl finalUrl;          // after redirects
    QString errorString;    // in Swedish, what went wrong
    QByteArray contentType;
    bool packed = false;    // sent compressed (Content-Encoding): sizes are of the unpacked page
    qint64 received = 0;    // bytes of the page taken in when the fetch ended (unpacked)
    QString refusedAddress; // where a refused redirect pointed
    QString proxy;          // with ProxyError and ProxyRefused: the proxy's server and port
    QString proxyVariable;  // with ProxyError, ProxyRefused and BadProxy: the environment variable that names it
};

// The proxy a fetch goes through, as the environment names it (the scheme's own variable, then
// all_proxy; none for a server no_proxy lists). A variable set to nothing counts as not set.
struct Proxy {
    QByteArray address;   // as the variable holds it, name and password included; empty: none
    QString server;       // its server and port, nothing else: this is what the user is shown
    QString variable;
    bool signsIn = false; // the variable gives a name or a password, or both, to sign in with
    bool socks = false;   // a SOCKS proxy; otherwise an HTTP one, which tunnels https with CONNECT
    // The variable holds no address libcurl would read as the one it seems to give (a "/" in a
    // password, say), or names a kind of proxy libcurl does not speak ("ftp://"): nothing of it can
    // be shown, and it is not used.
    bool malformed = false;
};
Proxy proxyFor(const QUrl &url);

class Unpacker;
// The transfer states as the window shows them (0 none ... 12 completed).
QString stateText(int state);

// The address as the own list keeps it: without the password, which the user types again.
QString withoutPassword(const QString &typed);

} // namespace HttpFetch

typedef void CURL, CURLM;   // libcurl's handles

// One fetch at a time through libcurl, driven from this thread's event loop: nothing blocks,
// and stopping a fetch closes its connection at once.
class HttpFetcher : public QObject {
    Q_OBJECT
public:
    explicit HttpFetcher(QObject *parent = nullptr);
    ~HttpFetcher() override;

    // Starts fetching; a fetch still running is cancelled first. The time-out counts from the last
    // sign of life from the server; the whole fetch may take wholeMs, or WholeFetchTimeouts time-outs.
    void start(const QUrl &url, int timeoutMs, qint64 maxBytes = HttpFetch::MaxBytes, int wholeMs = 0);
    void cancel();
    bool isRunning() const { return m_running; }
    // Bytes of the page taken in so far (unpacked), and the room held for them.
    qint64 pageBytes() const { return m_body.size(); }
    qint64 pageRoom() const { return m_body.capacity(); }
    // Certificates trusted besides the system's, for servers of one's own.
    void setExtraTrust(const QList<QSslCertificate> &certificates) { m_extraTrust = certificates; }

Q_SIGNALS:
    // The transfer state numbers of HttpFetch::stateText.
    void stateChanged(int state);
    // total is -1 while the size is unknown.
    void progress(qint64 received, qint64 total);
    void finished(const HttpFetch::Result &result);

private:
    static size_t onHeader(char *data, size_t size, size_t count, void *self);
    static size_t onBody(char *data, size_t size, size_t count, void *self);
    int onProgress();
    void watch(qintptr fd, int what);
    void drive(qintptr fd, int mask);
    void startHop(const QUrl &url);
    void headEnded();
    void transferEnded(int code);
    void redirect();
    bool proxyPending(bool silent) const;
    bool proxyAnswered(QByteArrayView line);
    void makeRoom(qint64 more);
    void refuse(long code, bool byProxy = false);
    void socksFailed();
    void pump();
    void decide(HttpFetch::Status why, const QString &error = QString());
    void stop(HttpFetch::Status why, const QString &error = QString());
    struct PageReading;
    void pageRead(const std::shared_ptr<PageReading> &job, const HttpFetch::Decoded &page);
    void finish(const HttpFetch::Result &res);
    void dropTransfer();

    CURLM *m_multi = nullptr;
    CURL *m_easy = nullptr;
    QHash<qintptr, std::array<QSocketNotifier *, 2>> m_notifiers;   // reading, writing
    QTimer *m_timer = nullptr;       // silence
    QTimer *m_curlTimer = nullptr;   // when libcurl wants to look again
    QTimer *m_pumpTimer = nullptr;   // the next slice of unpacking, after the window has had its turn
    QDeadlineTimer m_deadline;       // of the whole fetch
    qint64 m_maxBytes = HttpFetch::MaxBytes;
    int m_redirects = 0;
    QList<QSslCertificate> m_extraTrust;
    bool m_running = false;
    bool m_systemTrust = false;      // this hop's server is trusted by the system's store, read once
    quint64 m_hops = 0;              // hops begun: one waiting for the system's store knows whether it is still the one
    bool m_inCurl = false;           // in a call into libcurl, which must not be called again from there
    bool m_decided = false;          // how this hop ends is known, but libcurl has yet to let go
    bool m_receiving = false;
    bool m_connected = false;        // the request could go: connected, through any proxy and its tunnel
    bool m_tunnelUp = false;         // through the proxy to the server: its part is done
    qint64 m_proxyReads = 0;         // looks of libcurl's in onProgress before the tunnel is up: about a byte each
    bool m_proxyTls = false;         // the proxy is spoken to over TLS, checked against the system's store
    bool m_proxyTlsBegun = false;    // its TLS set-up has begun: the next is the server's
    bool m_serverSpoke = false;      // a TLS message of the server's came, through any tunnel
    qint64 m_proxyHead = 0;          // bytes of the proxy's answer to the request for a tunnel
    bool m_paused = false;           // the unpacker has not caught up
    bool m_transferDone = false;     // everything came; the unpacker may still be at work
    bool m_overCap = false;          // the page went on past the cap
    HttpFetch::Result m_result;      // of this hop, as far as it is known
    QUrl m_next;                     // where a redirect goes on to
    HttpFetch::Proxy m_proxy;        // of this hop
    QByteArray m_body;
    qint64 m_rawBytes = 0;           // of the body as sent, packed or not
    std::unique_ptr<HttpFetch::Unpacker> m_unpacker;
    std::shared_ptr<PageReading> m_reading;   // the page being made text beside the loop
};
