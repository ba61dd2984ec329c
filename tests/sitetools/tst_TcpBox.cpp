#include <QtTest>
#include <QScopeGuard>
#include <QSemaphore>
#include <QSslKey>
#include <QSslServer>
#include <QTcpServer>
#include <QTcpSocket>
#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <cstring>
#include <dlfcn.h>
#include <limits>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <pthread.h>
#include <sched.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <zlib.h>

#include "core/base/AppState.h"
#include "documents/Documents.h"
#include "documents/Form1.h"
#include "platform/AppPaths.h"
#include "platform/RichEdit.h"
#include "platform/Services.h"
#include "platform/SettingsStore.h"
#include "platform/TextCodec.h"
#include "sidepanel/LinkStructurePage.h"
#include "sidepanel/SidePanel.h"
#include "sitetools/HttpFetch.h"
#include "sitetools/TcpBox.h"
#include "support/MainWindowFixture.h"
#include "support/TestCertificate.h"

using namespace Qt::StringLiterals;
using HttpFetch::Status;

Q_DECLARE_METATYPE(HttpFetch::Status)
Q_DECLARE_METATYPE(TextCodec::Encoding)
Q_DECLARE_METATYPE(HttpFetch::AddressProblem)

namespace {

// Lookups of SlowHost begun so far; each takes ten seconds to find the name unknown.
std::atomic<int> slowLookups{0};
const char *const SlowHost = "slow.invalid";

// How long each step of a TLS client's handshake takes beyond its own time, as on a slow or busy machine.
std::atomic<int> slowTlsMs{0};

} // namespace

// OpenSSL's client handshake step, slowed by slowTlsMs: libcurl's TLS set-up takes that long inside one
// call, as loading a large certificate store does on a slow machine. Exported from the program as
// getaddrinfo is; the servers of the tests take the server's side of the handshake, which this leaves alone.
extern "C" int SSL_connect(void *ssl) noexcept
{
    if (const int ms = slowTlsMs.load())
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    using Real = int (*)(void *);
    static const Real real = reinterpret_cast<Real>(dlsym(RTLD_NEXT, "SSL_connect"));
    return real ? real(ssl) : -1;
}

// The system's resolver, except for SlowHost. Defined in this program and exported (see the
// build), it comes before the C library's for every library the program loads, libcurl's lookup
// thread included, in the normal build and the sanitizer's alike; the real one is the next in line
// (the sanitizer's wrapper, or the C library's own).
extern "C" int getaddrinfo(const char *node, const char *service, const struct addrinfo *hints,
                           struct addrinfo **result) noexcept
{
    if (node && std::strcmp(node, SlowHost) == 0) {
        ++slowLookups;
        std::this_thread::sleep_for(std::chrono::seconds(10));
        return EAI_NONAME;
    }
    using Real = int (*)(const char *, const char *, const struct addrinfo *, struct addrinfo **);
    static const Real real = reinterpret_cast<Real>(dlsym(RTLD_NEXT, "getaddrinfo"));
    return real ? real(node, service, hints, result) : EAI_SYSTEM;
}

namespace {

// Packs as a server does for "Content-Encoding: gzip".
QByteArray gzip(const QByteArray &data)
{
    z_stream z{};
    deflateInit2(&z, 9, Z_DEFLATED, MAX_WBITS + 16, 9, Z_DEFAULT_STRATEGY);
    QByteArray out(int(deflateBound(&z, uLong(data.size()))) + 32, '\0');
    z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.constData()));
    z.avail_in = uInt(data.size());
    z.next_out = reinterpret_cast<Bytef *>(out.data());
    z.avail_out = uInt(out.size());
    deflate(&z, Z_FINISH);
    out.resize(out.size() - z.avail_out);
    deflateEnd(&z);
    return out;
}

// Deflate data with no header around it.
QByteArray rawDeflate(const QByteArray &data)
{
    z_stream z{};
    deflateInit2(&z, 9, Z_DEFLATED, -MAX_WBITS, 9, Z_DEFAULT_STRATEGY);
    QByteArray out(int(deflateBound(&z, uLong(data.size()))) + 32, '\0');
    z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.constData()));
    z.avail_in = uInt(data.size());
    z.next_out = reinterpret_cast<Bytef *>(out.data());
    z.avail_out = uInt(out.size());
    deflate(&z, Z_FINISH);
    out.resize(out.size() - z.avail_out);
    deflateEnd(&z);
    return out;
}

// The beginning of a gzip stream of `megabytes` MB of zeros, about a
// thousandth of that packed. Made of one packed megabyte repeated, so it
// costs nothing to make however large; it never ends, since nobody should
// read that far.
QByteArray gzipBomb(int megabytes)
{
    z_stream z{};
    deflateInit2(&z, 9, Z_DEFLATED, MAX_WBITS + 16, 9, Z_DEFAULT_STRATEGY);
    const QByteArray zeros(1024 * 1024, '\0');
    auto packMegabyte = [&] {
        QByteArray out(64 * 1024, '\0');
        z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(zeros.constData()));
        z.avail_in = uInt(zeros.size());
        z.next_out = reinterpret_cast<Bytef *>(out.data());
        z.avail_out = uInt(out.size());
        // A full flush: what follows never refers back, so the piece can repeat.
        deflate(&z, Z_FULL_FLUSH);
        out.resize(out.size() - z.avail_out);
        return out;
    };
    QByteArray bomb = packMegabyte();   // with the gzip header
    const QByteArray megabyte = packMegabyte();
    deflateEnd(&z);
    for (int i = 1; i < megabytes; ++i)
        bomb += megabyte;
    return bomb;
}

// The memory this process holds now, and the most it has held since
// resetPeakMemory(), in bytes.
qint64 memoryLine(const QByteArray &key)
{
    QFile f(u"/proc/self/status"_s);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(key.size()).trimmed().split(' ').value(0).toLongLong() * 1024;
    return -1;
}
qint64 currentMemory() { return memoryLine("VmRSS:"); }
qint64 peakMemory() { return memoryLine("VmHWM:"); }
bool resetPeakMemory()
{
    QFile f(u"/proc/self/clear_refs"_s);
    return f.open(QIODevice::WriteOnly) && f.write("5") == 1;
}

// A small web server on this machine, answering each path in its own way:
// pages, a redirect, errors, silence, a body that never ends, a cut-off body.
// It is also the proxy of the environment for "sida.example": it answers
// the plain pages asked for in full itself and refuses every tunnel.
class LocalServer : public QObject {
public:
    // secure: TLS on the test certificate; redirectTo: where "/to-http" and "/away" send.
    explicit LocalServer(bool secure = false, const QString &redirectTo = QString(),
                         const QHostAddress &address = QHostAddress::LocalHost)
        : m_secure(secure)
        , m_redirectTo(redirectTo)
    {
        if (secure) {
            auto *ssl = new QSslServer(this);
            QSslConfiguration config = QSslConfiguration::defaultConfiguration();
            config.setLocalCertificate(QSslCertificate(TestCertificate::certificatePem()));
            config.setPrivateKey(QSslKey(TestCertificate::privateKeyPem(), QSsl::Ec));
            ssl->setSslConfiguration(config);
            m_server = ssl;
        } else {
            m_server = new QTcpServer(this);
        }
        connect(m_server, &QTcpServer::pendingConnectionAvailable, this, [this] {
            while (QTcpSocket *s = m_server->nextPendingConnection())
                connect(s, &QTcpSocket::readyRead, this, [this, s] { onRequest(s); });
        });
        m_server->listen(address);
    }
    bool listening() const { return m_server->isListening(); }

    quint16 port() const { return m_server->serverPort(); }
    QString url(const QString &path) const
    {
        return u"%1://127.0.0.1:%2%3"_s.arg(m_secure ? u"https"_s : u"http"_s).arg(port()).arg(path);
    }
    int requests = 0;
    int floods = 0;   // flooding connections still open
    QList<QByteArray> heads;   // of every request, as they came

    // Whether any request came with the name "anna" and the password "pw".
    bool signedIn() const
    {
        const QByteArray line = "\r\nAuthorization: Basic " + QByteArray("anna:pw").toBase64() + "\r\n";
        return std::any_of(heads.cbegin(), heads.cend(), [&](const QByteArray &h) { return h.contains(line); });
    }

    static QByteArray latinPage() { return QByteArray("<html><body>Hej \xE5\xE4\xF6 \x80</body></html>"); }
    static QByteArray utf8Page() { return u"<html><body>Hej åäö €</body></html>"_s.toUtf8(); }

private:
    static void respond(QTcpSocket *s, const QByteArray &status, const QByteArray &headers, const QByteArray &body)
    {
        s->write("HTTP/1.1 " + status + "\r\n" + headers + "Content-Length: " + QByteArray::number(body.size()) +
                 "\r\nConnection: close\r\n\r\n" + body);
        s->disconnectFromHost();
    }

    // Writes up to total bytes in chunks as the client takes them, until it goes away.
    static void stream(QTcpSocket *s, qint64 total)
    {
        auto sent = std::make_shared<qint64>(0);
        auto more = [s, sent, total] {
            const QByteArray chunk(256 * 1024, 'x');
            while (*sent < total && s->state() == QAbstractSocket::ConnectedState && s->bytesToWrite() < 1024 * 1024) {
                s->write(chunk);
                *sent += chunk.size();
            }
            if (*sent >= total)
                s->disconnectFromHost();
        };
        QObject::connect(s, &QTcpSocket::bytesWritten, s, more);
        more();
    }

    // Bytes as they stand, then the end of the connection.
    static void answerRaw(QTcpSocket *s, const QByteArray &bytes)
    {
        s->write(bytes);
        s->disconnectFromHost();
    }

    // Writes the head at once and then the body a byte at a time, each on its own.
    static void trickle(QTcpSocket *s, const QByteArray &head, const QByteArray &body)
    {
        s->write(head);
        auto *timer = new QTimer(s);
        auto sent = std::make_shared<qsizetype>(0);
        QObject::connect(timer, &QTimer::timeout, s, [s, timer, sent, body] {
            if (*sent < body.size() && s->state() == QAbstractSocket::ConnectedState) {
                s->write(body.mid((*sent)++, 1));
                s->flush();
                return;
            }
            timer->stop();
            s->disconnectFromHost();
        });
        timer->start(5);
    }

    void onRequest(QTcpSocket *s)
    {
        m_buffers[s] += s->readAll();
        if (!m_buffers[s].contains("\r\n\r\n"))
            return;
        ++requests;
        const QByteArray head = m_buffers.take(s);
        heads << head;
        QByteArray path = head.split(' ').value(1);
        if (head.startsWith("CONNECT ")) {
            if (path.startsWith("login."))
                respond(s, "407 Authentication required", "Proxy-Authenticate: Basic realm=\"proxy\"\r\n", "");
            else
                respond(s, "403 Proxy denied connection", "", "");
            return;
        }
        if (path.startsWith("http://sida.example/"))
            path = path.mid(int(qstrlen("http://sida.example")));
        if (path == "/page") {
            respond(s, "200 OK", "Content-Type: text/html; charset=utf-8\r\n", utf8Page());
        } else if (path == "/lf-lines") {
            respond(s, "200 OK", "Content-Type: text/html; charset=utf-8\r\n", "<html>\n<body>Hej</body>\n</html>");
        } else if (path == "/latin") {
            respond(s, "200 OK", "Content-Type: text/html\r\n", latinPage());
        } else if (path == "/latin-named") {
            respond(s, "200 OK", "Content-Type: text/html; charset=\"ISO-8859-1\"\r\n", latinPage());
        } else if (path == "/bad-utf8") {
            respond(s, "200 OK", "Content-Type: text/html; charset=utf-8\r\n", latinPage());
        } else if (path == "/unknown-charset") {
            respond(s, "200 OK", "Content-Type: text/html; charset=x-no-such-set\r\n", "<html></html>");
        } else if (path == "/redirect") {
            respond(s, "302 Found", "Location: /page\r\n", "");
        } else if (path == "/redirect-307" || path == "/redirect-308") {
            respond(s, path.right(3) + " Redirect", "Location: /page\r\n", "");
        } else if (path == "/redirect-endless") {
            // A body that never ends, as fast as it is taken.
            s->write("HTTP/1.1 302 Found\r\nLocation: /page\r\nContent-Type: text/html\r\nConnection: close\r\n\r\n");
            stream(s, std::numeric_limits<qint64>::max());
        } else if (path == "/redirect-2gb") {
            s->write("HTTP/1.1 302 Found\r\nLocation: /page\r\nContent-Type: text/html\r\nContent-Length: 2147483648\r\n\r\n");
            stream(s, qint64(2147483648));
        } else if (path == "/loop") {
            respond(s, "302 Found", "Location: /loop\r\n", "");
        } else if (path == "/to-file") {
            respond(s, "302 Found", "Location: file:///etc/passwd\r\n", "");
        } else if (path == "/to-long-ftp") {
            respond(s, "302 Found", "Location: ftp://127.0.0.1/" + QByteArray(90 * 1024, 'a') + "/slut.htm\r\n", "");
        } else if (path == "/to-ftp") {
            respond(s, "301 Moved Permanently", "Location: ftp://127.0.0.1/index.htm\r\n", "");
        } else if (path == "/garbage") {
            s->write("Detta är inget svar\r\n\r\n");
            s->disconnectFromHost();
        } else if (path == "/hangup") {
            s->disconnectFromHost();
        } else if (path == "/missing") {
            respond(s, "404 Not Found", "Content-Type: text/html\r\n", "<html>Finns inte</html>");
        } else if (path == "/empty") {
            respond(s, "200 OK", "Content-Type: text/html\r\n", "");
        } else if (path == "/stall") {
            // Says nothing at all.
        } else if (path == "/huge") {
            s->write("HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nContent-Length: 52428800\r\n\r\n");
            stream(s, 50 * 1024 * 1024);
        } else if (path == "/huge-unannounced") {
            s->write("HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nConnection: close\r\n\r\n");
            stream(s, 50 * 1024 * 1024);
        } else if (path == "/cut") {
            s->write("HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nContent-Length: 5000\r\n\r\n<html><body>Bara");
            s->flush();
            s->disconnectFromHost();
        } else if (path == "/bomb") {
            // 64 MB of blanks packed into a few tens of kilobytes.
            respond(s, "200 OK", "Content-Type: text/html\r\nContent-Encoding: deflate\r\n",
                    qCompress(QByteArray(64 * 1024 * 1024, ' '), 9).mid(4));
        } else if (path == "/gzip-bomb") {
            // A gigabyte of zeros in a megabyte.
            s->write("HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nContent-Encoding: gzip\r\nConnection: close\r\n\r\n");
            s->write(gzipBomb(1024));
            s->disconnectFromHost();
        } else if (path == "/gzip-page") {
            respond(s, "200 OK", "Content-Type: text/html; charset=utf-8\r\nContent-Encoding: gzip\r\n",
                    gzip(utf8Page()));
        } else if (path == "/x-gzip-page") {
            respond(s, "200 OK", "Content-Type: text/html; charset=utf-8\r\nContent-Encoding: x-gzip\r\n",
                    gzip(utf8Page()));
        } else if (path == "/gzip-cut") {
            // A packed page whose end never came, though its length was right.
            respond(s, "200 OK", "Content-Type: text/html\r\nContent-Encoding: gzip\r\n",
                    gzip(QByteArray(100000, 'a')).chopped(8));
        } else if (path == "/drip") {
            // A byte every 50 ms: never silent for long, never done (for 20 s).
            s->write("HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nContent-Length: 100000\r\n\r\n");
            auto *timer = new QTimer(s);
            auto left = std::make_shared<int>(400);
            connect(timer, &QTimer::timeout, s, [s, timer, left] {
                if (--*left >= 0 && s->state() == QAbstractSocket::ConnectedState) {
                    s->write("x");
                    return;
                }
                timer->stop();
                s->disconnectFromHost();
            });
            timer->start(50);
        } else if (path == "/packed") {
            respond(s, "200 OK", "Content-Type: text/html; charset=utf-8\r\nContent-Encoding: deflate\r\n",
                    qCompress(utf8Page()).mid(4));
        } else if (path == "/packed-bytewise") {
            trickle(s, "HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=utf-8\r\nContent-Encoding: deflate\r\n\r\n",
                    qCompress(utf8Page()).mid(4));
        } else if (path == "/gzip-empty") {
            respond(s, "200 OK", "Content-Type: text/html\r\nContent-Encoding: gzip\r\n", "");
        } else if (path == "/no-content-body") {
            // A body where none belongs, more than one read takes, and the line left open.
            s->write("HTTP/1.1 204 No Content\r\nContent-Type: text/html\r\n\r\n" + QByteArray(600 * 1024, 'x'));
        } else if (path == "/mixed-head-end") {
            // Lines ended in LF alone, the head in CR LF.
            answerRaw(s, "HTTP/1.1 200 OK\nContent-Type: text/html; charset=utf-8\n\r\n" + utf8Page());
        } else if (path == "/status-099") {
            respond(s, "099 Odd", "Content-Type: text/html\r\n", "<html></html>");
        } else if (path == "/folded") {
            // A folded line that reads like a length of its own.
            answerRaw(s, "HTTP/1.1 200 OK\r\nContent-Type: text/html;\r\n\tcharset=utf-8\r\nX-Note: a\r\n Content-Length: 3\r\n\r\n" +
                             utf8Page());
        } else if (path == "/chunked-twice") {
            answerRaw(s, "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nTransfer-Encoding: chunked, chunked\r\n\r\n"
                         "10\r\n6\r\n<html>\r\n0\r\n\r\n\r\n0\r\n\r\n");
        } else if (path == "/to-bad-port") {
            respond(s, "302 Found", "Location: http://127.0.0.1:99999/\r\n", "");
        } else if (path == "/bad-packing") {
            respond(s, "200 OK", "Content-Type: text/html\r\nContent-Encoding: deflate\r\n",
                    QByteArray(4000, '\xff'));
        } else if (path == "/flood") {
            // Header lines without end, as fast as they are taken.
            ++floods;
            connect(s, &QTcpSocket::disconnected, this, [this] { --floods; });
            s->write("HTTP/1.1 200 OK\r\n");
            auto more = [s] {
                while (s->state() == QAbstractSocket::ConnectedState && s->bytesToWrite() < 256 * 1024)
                    s->write("X-Flood: " + QByteArray(200, 'a') + "\r\n");
            };
            connect(s, &QTcpSocket::bytesWritten, s, more);
            more();
        } else if (path == "/gzip-members") {
            respond(s, "200 OK", "Content-Type: text/html; charset=utf-8\r\nContent-Encoding: gzip\r\n",
                    gzip("part one, ") + gzip("part two"));
        } else if (path == "/raw-deflate") {
            // Deflate data without the zlib header, as many servers send it.
            respond(s, "200 OK", "Content-Type: text/html; charset=utf-8\r\nContent-Encoding: deflate\r\n",
                    rawDeflate(utf8Page()));
        } else if (path == "/utf16-bom") {
            QByteArray body("\xFF\xFE");
            const QString page = u"<html>Hej åäö</html>"_s;
            body.append(reinterpret_cast<const char *>(page.utf16()), page.size() * 2);
            respond(s, "200 OK", "Content-Type: text/html\r\n", body);
        } else if (path == "/utf16-broken") {
            // A byte-order mark and no character set, then half a character.
            respond(s, "200 OK", "Content-Type: text/html\r\n", QByteArray("\xFF\xFEh\0\xE5", 5));
        } else if (path == "/nul") {
            respond(s, "200 OK", "Content-Type: text/html\r\n", QByteArray("<html>\0\0\0</html>", 16));
        } else if (path == "/png") {
            respond(s, "200 OK", "Content-Type: image/png\r\n", QByteArray("\x89PNG\r\n\x1a\n", 8) + "IHDR");
        } else if (path.startsWith("/chunk-")) {
            // A chunk of the given size, then the end of the connection.
            s->write("HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nTransfer-Encoding: chunked\r\n\r\n" +
                     path.mid(7) + "\r\n<html>");
            s->disconnectFromHost();
        } else if (path == "/chunked") {
            s->write("HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=utf-8\r\nTransfer-Encoding: chunked\r\n\r\n"
                     "6\r\n<html>\r\n7;x=y\r\n</html>\r\n0\r\nX-Trailer: 1\r\n\r\n");
            s->disconnectFromHost();
        } else if (path == "/two-lengths") {
            s->write("HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nContent-Length: 6\r\nContent-Length: 60\r\n\r\n<html>");
            s->disconnectFromHost();
        } else if (path == "/one-line") {
            // 15 MB of one line.
            QByteArray page = "<html><body>";
            page += QByteArray(15 * 1024 * 1024, 'a');
            page += "</body></html>";
            respond(s, "200 OK", "Content-Type: text/html\r\n", page);
        } else if (path == "/over-the-box") {
            // More than the window shows, in lines.
            QByteArray page = "<html><body>\n";
            while (page.size() < 150 * 1000)
                page += "<p>Rad efter rad efter rad.</p>\n";
            respond(s, "200 OK", "Content-Type: text/html\r\n", page + "</body></html>\n");
        } else if (path == "/to-http" || path == "/away") {
            respond(s, "302 Found", "Location: " + m_redirectTo.toUtf8() + "\r\n", "");
        } else if (path == "/echo") {
            respond(s, "200 OK", "Content-Type: text/plain\r\n", head);
        } else if (path == "/auth" || path == "/auth-then-away") {
            // For anna with the password "pw", Basic, once asked.
            if (!signedIn())
                respond(s, "401 Unauthorized", "WWW-Authenticate: Basic realm=\"Orbelune\"\r\n", "");
            else if (path == "/auth")
                respond(s, "200 OK", "Content-Type: text/html; charset=utf-8\r\n", utf8Page());
            else
                respond(s, "302 Found", "Location: " + m_redirectTo.toUtf8() + "\r\n", "");
        } else if (path == "/full-redirect") {
            respond(s, "302 Found", "Location: " + url(u"/auth"_s).toUtf8() + "\r\n", "");
        } else if (path == "/relative-redirect") {
            respond(s, "302 Found", "Location: auth\r\n", "");
        } else if (path == "/proxy-auth") {
            respond(s, "407 Authentication required", "Proxy-Authenticate: Basic realm=\"proxy\"\r\n", "");
        } else if (path == "/latin-location" || path == "/latin-location-full") {
            // As old servers send it: Latin-1 bytes, not encoded.
            const QByteArray server = path.endsWith("full") ? url(QString()).toLatin1() : QByteArray();
            respond(s, "302 Found", "Location: " + server + "/r\xE4ksm\xF6rg\xE5s\r\n", "");
        } else if (path.toUpper() == "/R%E4KSM%F6RG%E5S") {
            respond(s, "200 OK", "Content-Type: text/html; charset=utf-8\r\n", utf8Page());
        } else if (path == "/long-reason") {
            QByteArray reason;
            while (reason.size() < 50 * 1024)
                reason += u"Logga in igen på bank.example med ditt lösenord "_s.toLatin1();
            answerRaw(s, "HTTP/1.1 404 " + reason + "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
        } else if (path == "/long-header") {
            answerRaw(s, "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nX-Long: " + QByteArray(200 * 1024, 'a') +
                             "\r\nContent-Length: 6\r\n\r\n<html>");
        } else if (path == "/slow") {
            // A beginning, then nothing: the user has to stop it.
            s->write("HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nContent-Length: 100000\r\n\r\n<html>");
        } else {
            respond(s, "500 Internal Server Error", "", "");
        }
    }

    QTcpServer *m_server = nullptr;
    bool m_secure = false;
    QString m_redirectTo;
    QHash<QTcpSocket *, QByteArray> m_buffers;
};

// An environment variable set (or, null, unset) for as long as it lives.
class ScopedEnv {
public:
    ScopedEnv(const char *name, const QByteArray &value)
        : m_name(name)
        , m_had(qEnvironmentVariableIsSet(name))
        , m_old(qgetenv(name))
    {
        value.isNull() ? qunsetenv(name) : qputenv(name, value);
    }
    ~ScopedEnv() { m_had ? qputenv(m_name, m_old) : qunsetenv(m_name); }

private:
    const char *m_name;
    bool m_had;
    QByteArray m_old;
};

// The environment's proxy variables, every one unset but those given.
class ProxyEnv {
public:
    explicit ProxyEnv(const QList<std::pair<const char *, QByteArray>> &set = {})
    {
        for (const char *name : {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY",
                                 "no_proxy", "NO_PROXY"}) {
            QByteArray value;
            for (const auto &[n, v] : set)
                if (qstrcmp(n, name) == 0)
                    value = v;
            m_vars.push_back(std::make_unique<ScopedEnv>(name, value));
        }
    }

private:
    std::vector<std::unique_ptr<ScopedEnv>> m_vars;
};

// Takes every connection and closes it at once, without a word.
class ClosingServer : public QTcpServer {
public:
    ClosingServer()
    {
        connect(this, &QTcpServer::pendingConnectionAvailable, this, [this] {
            while (QTcpSocket *s = nextPendingConnection()) {
                s->abort();
                s->deleteLater();
            }
        });
        listen(QHostAddress::LocalHost);
    }
};

// Answers whatever comes first with the same bytes, and hangs up.
class AnsweringServer : public QTcpServer {
public:
    explicit AnsweringServer(const QByteArray &answer)
    {
        connect(this, &QTcpServer::pendingConnectionAvailable, this, [this, answer] {
            while (QTcpSocket *s = nextPendingConnection())
                connect(s, &QTcpSocket::readyRead, s, [s, answer] {
                    s->readAll();
                    s->write(answer);
                    s->disconnectFromHost();
                });
        });
        listen(QHostAddress::LocalHost);
    }
};

// A proxy in a thread of its own, so that it goes on sending while the window's thread is busy: to the
// first request it answers with a head, then with the same piece again and again, as fast as it is
// taken or one every paceMs, until the connection goes (or 30 s have passed, so a test that fails ends).
class FloodingProxy {
public:
    FloodingProxy(const QByteArray &head, const QByteArray &piece, int paceMs)
    {
        m_listener = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof a;
        if (::bind(m_listener, reinterpret_cast<sockaddr *>(&a), sizeof a) == 0 && ::listen(m_listener, 4) == 0 &&
            ::getsockname(m_listener, reinterpret_cast<sockaddr *>(&a), &length) == 0)
            m_port = ntohs(a.sin_port);
        m_thread = std::thread([this, head, piece, paceMs] { run(head, piece, paceMs); });
    }
    ~FloodingProxy()
    {
        m_stop = true;
        m_thread.join();
        ::close(m_listener);
    }
    quint16 port() const { return m_port; }
    std::atomic<qint64> sent{0};

private:
    // Until the socket is ready, or the proxy is to stop.
    bool waitFor(int fd, short events)
    {
        while (!m_stop) {
            pollfd p{fd, events, 0};
            const int r = ::poll(&p, 1, 50);
            if (r > 0)
                return !(p.revents & (POLLERR | POLLHUP | POLLNVAL)) || (p.revents & events);
            if (r < 0 && errno != EINTR)
                return false;
        }
        return false;
    }
    void run(QByteArray out, const QByteArray &piece, int paceMs)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        if (!waitFor(m_listener, POLLIN))
            return;
        const int c = ::accept(m_listener, nullptr, nullptr);
        if (c < 0)
            return;
        QByteArray request;
        char buffer[4096];
        while (!request.contains("\r\n\r\n") && waitFor(c, POLLIN)) {
            const ssize_t n = ::recv(c, buffer, sizeof buffer, 0);
            if (n <= 0)
                break;
            request.append(buffer, n);
        }
        while (!m_stop && std::chrono::steady_clock::now() < end) {
            if (out.isEmpty()) {
                out = piece;
                if (paceMs > 0)
                    std::this_thread::sleep_for(std::chrono::milliseconds(paceMs));
            }
            if (!waitFor(c, POLLOUT))
                break;
            const ssize_t n = ::send(c, out.constData(), size_t(out.size()), MSG_NOSIGNAL | MSG_DONTWAIT);
            if (n < 0 && errno != EAGAIN && errno != EINTR)
                break;
            if (n > 0) {
                out.remove(0, n);
                sent += n;
            }
        }
        ::close(c);
    }

    int m_listener = -1;
    quint16 m_port = 0;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

// A proxy that does its work: it opens the tunnel asked for, with HTTP's CONNECT or as a SOCKS5 proxy,
// to the port asked for on this machine, and passes the bytes both ways.
class TunnellingProxy : public QObject {
public:
    explicit TunnellingProxy(bool socks)
        : m_socks(socks)
    {
        connect(&m_server, &QTcpServer::pendingConnectionAvailable, this, [this] {
            while (QTcpSocket *c = m_server.nextPendingConnection())
                connect(c, &QTcpSocket::readyRead, this, [this, c] { onRead(c); });
        });
        m_server.listen(QHostAddress::LocalHost);
    }
    // As an environment variable names it.
    QByteArray address() const
    {
        return (m_socks ? "socks5h://127.0.0.1:" : "http://127.0.0.1:") + QByteArray::number(m_server.serverPort());
    }
    int tunnels = 0;   // opened

private:
    struct Client {
        QByteArray in;
        bool greeted = false;
        QTcpSocket *server = nullptr;
    };
    void onRead(QTcpSocket *c)
    {
        Client &client = m_clients[c];
        client.in += c->readAll();
        if (client.server) {
            if (client.server->state() == QAbstractSocket::ConnectedState)
                client.server->write(std::exchange(client.in, QByteArray()));
            return;
        }
        if (!m_socks) {
            const qsizetype end = client.in.indexOf("\r\n\r\n");
            if (end < 0)
                return;
            const QByteArray target = client.in.split(' ').value(1);   // host:port
            client.in.remove(0, end + 4);
            return open(c, target.mid(target.lastIndexOf(':') + 1).toUShort(), "HTTP/1.1 200 Connection established\r\n\r\n");
        }
        // The greeting: version 5, the ways to sign in offered; none is needed.
        if (!client.greeted) {
            if (client.in.size() < 2 || client.in.size() < 2 + uchar(client.in.at(1)))
                return;
            client.in.remove(0, 2 + uchar(client.in.at(1)));
            client.greeted = true;
            c->write(QByteArray("\x05\x00", 2));
        }
        // The request: 5, connect, 0, the kind of address, the address, the port.
        if (client.in.size() < 5)
            return;
        const uchar kind = uchar(client.in.at(3));
        const qsizetype length = kind == 1 ? 4 : kind == 4 ? 16 : 1 + uchar(client.in.at(4));
        if (client.in.size() < 4 + length + 2)
            return;
        const quint16 port = quint16(uchar(client.in.at(4 + length)) << 8 | uchar(client.in.at(5 + length)));
        client.in.remove(0, 4 + length + 2);
        open(c, port, QByteArray("\x05\x00\x00\x01\x7f\x00\x00\x01\x00\x00", 10));
    }
    void open(QTcpSocket *c, quint16 port, const QByteArray &granted)
    {
        auto *server = new QTcpSocket(c);
        m_clients[c].server = server;
        connect(server, &QTcpSocket::connected, c, [this, c, server, granted] {
            ++tunnels;
            c->write(granted);
            server->write(std::exchange(m_clients[c].in, QByteArray()));
        });
        connect(server, &QTcpSocket::readyRead, c, [c, server] { c->write(server->readAll()); });
        connect(server, &QTcpSocket::disconnected, c, [c] { c->disconnectFromHost(); });
        connect(c, &QTcpSocket::disconnected, server, [server] { server->disconnectFromHost(); });
        server->connectToHost(QHostAddress::LocalHost, port);
    }

    bool m_socks;
    QTcpServer m_server;
    QHash<QTcpSocket *, Client> m_clients;
};

// Every TLS client's handshake slowed while it lives.
class SlowTls {
public:
    explicit SlowTls(int ms) { slowTlsMs = ms; }
    ~SlowTls() { slowTlsMs = 0; }
};

// The window's thread shares its core with busy threads while this lives, as on a machine where other
// programs run on the program's core: each turn of the event loop and each call into libcurl then
// takes several times as long.
class LoadedCore {
public:
    explicit LoadedCore(int busy)
    {
        pthread_getaffinity_np(pthread_self(), sizeof m_old, &m_old);
        const int cpu = sched_getcpu();
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(cpu < 0 ? 0 : cpu, &one);
        pthread_setaffinity_np(pthread_self(), sizeof one, &one);
        for (int i = 0; i < busy; ++i)
            m_threads.emplace_back([this] {
                volatile quint64 n = 0;
                while (!m_stop.load(std::memory_order_relaxed))
                    n = n + 1;
            });
    }
    ~LoadedCore()
    {
        m_stop = true;
        for (std::thread &t : m_threads)
            t.join();
        pthread_setaffinity_np(pthread_self(), sizeof m_old, &m_old);
    }

private:
    cpu_set_t m_old;
    std::atomic<bool> m_stop{false};
    std::vector<std::thread> m_threads;   // made on the pinned thread, so pinned as it is
};

// The longest the event loop went without a turn while it lived.
class StallWatch {
public:
    StallWatch()
    {
        m_clock.start();
        m_ticker.setInterval(10);
        QObject::connect(&m_ticker, &QTimer::timeout, [this] {
            m_longest = qMax(m_longest, m_clock.restart());
        });
        m_ticker.start();
    }
    qint64 longest() { return qMax(m_longest, m_clock.elapsed()); }

private:
    QElapsedTimer m_clock;
    QTimer m_ticker;
    qint64 m_longest = 0;
};

// A port on this machine where nobody listens.
quint16 closedPort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    return probe.serverPort();
}

HttpFetch::Result fetch(const QString &url, int timeoutMs = 10000, qint64 maxBytes = HttpFetch::MaxBytes,
                        QList<int> *states = nullptr, int wholeMs = 0)
{
    HttpFetcher f;
    HttpFetch::Result result;
    bool done = false;
    QObject::connect(&f, &HttpFetcher::finished, [&](const HttpFetch::Result &r) {
        result = r;
        done = true;
    });
    if (states)
        QObject::connect(&f, &HttpFetcher::stateChanged, [states](int s) { *states << s; });
    f.start(QUrl(url), timeoutMs, maxBytes, wholeMs);
    [&] { QTRY_VERIFY_WITH_TIMEOUT(done, 60000); }();
    return result;
}

QByteArray content(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Types the address, fetches and waits for the end.
bool fetchInWindow(TcpBox *box, const QString &address)
{
    box->txtHost->setEditText(address);
    QSignalSpy ended(box, &TcpBox::fetchEnded);
    box->cmdUtfor->click();
    if (!box->isFetching())
        return ended.count() == 1;
    return ended.wait(60000);
}

} // namespace

// Fetching a page over HTTP and the window around it, against a server on
// this machine.
class TstTcpBox : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { TcpBox::destroyInstance(); }

    void addresses_data()
    {
        using P = HttpFetch::AddressProblem;
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<P>("problem");
        QTest::newRow("no scheme") << u"www.orbelune.se/index.htm"_s << u"http://www.orbelune.se/index.htm"_s << P::None;
        QTest::newRow("blanks around") << u"  www.orbelune.se  "_s << u"http://www.orbelune.se"_s << P::None;
        QTest::newRow("host and port") << u"localhost:8080/a.htm"_s << u"http://localhost:8080/a.htm"_s << P::None;
        QTest::newRow("http") << u"http://a.se/x?y=1"_s << u"http://a.se/x?y=1"_s << P::None;
        QTest::newRow("https, any case") << u"HTTPS://a.se/"_s << u"https://a.se/"_s << P::None;
        QTest::newRow("name and password") << u"http://u:p@a.se:81/"_s << u"http://u:p@a.se:81/"_s << P::None;
        QTest::newRow("IPv6 and port") << u"http://[::1]:8080/"_s << u"http://[::1]:8080/"_s << P::None;
        QTest::newRow("IPv6 with a zone") << u"[fe80::1%25eth0]:8080/"_s << u"http://[fe80::1%25eth0]:8080/"_s << P::None;
        QTest::newRow("ftp") << u"ftp://a.se/fil.htm"_s << QString() << P::NotWeb;
        QTest::newRow("local file") << u"file:///etc/passwd"_s << QString() << P::NotWeb;
        QTest::newRow("no server") << u"http:///index.htm"_s << QString() << P::NoServer;
        QTest::newRow("port too high") << u"http://127.0.0.1:99999/"_s << QString() << P::BadPort;
        QTest::newRow("port zero") << u"a.se:0/x"_s << QString() << P::BadPort;
        QTest::newRow("port not a number") << u"a.se:8o/x"_s << QString() << P::BadPort;
        QTest::newRow("blank") << u"   "_s << QString() << P::Empty;
    }
    void addresses()
    {
        QFETCH(QString, typed);
        QFETCH(QString, expected);
        QFETCH(HttpFetch::AddressProblem, problem);
        const HttpFetch::CheckedAddress c = HttpFetch::checkAddress(typed);
        QCOMPARE(c.problem, problem);
        if (problem == HttpFetch::AddressProblem::None)
            QCOMPARE(c.url.toString(), expected);
    }

    void decoding_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("text");
        QTest::addColumn<TextCodec::Encoding>("encoding");
        const QByteArray latin = LocalServer::latinPage();
        const QByteArray utf8 = LocalServer::utf8Page();
        const QString page = u"<html><body>Hej åäö €</body></html>"_s;
        using E = TextCodec::Encoding;
        QTest::newRow("utf-8 named") << utf8 << "text/html; charset=utf-8"_ba << true << page << E::Utf8;
        QTest::newRow("utf-8 named, quoted, any case") << utf8 << "text/html;Charset=\"UTF-8\""_ba << true << page << E::Utf8;
        QTest::newRow("utf-8 with a byte-order mark") << "\xEF\xBB\xBF"_ba + utf8 << "text/html; charset=utf-8"_ba << true
                                                      << page << E::Utf8;
        QTest::newRow("utf-8 unnamed") << utf8 << "text/html"_ba << true << page << E::Utf8;
        QTest::newRow("windows-1252 unnamed") << latin << "text/html"_ba << true << page << E::Windows1252;
        QTest::newRow("latin-1 named reads as windows-1252") << latin << "text/html; charset=iso-8859-1"_ba << true << page
                                                             << E::Windows1252;
        QTest::newRow("no content type") << latin << QByteArray() << true << page << E::Windows1252;
        QTest::newRow("utf-8 named, bytes are not") << latin << "text/html; charset=utf-8"_ba << false << QString() << E::Windows1252;
        QTest::newRow("unknown character set") << "abc"_ba << "text/html; charset=x-no-such-set"_ba << false << QString()
                                               << E::Windows1252;
        QTest::newRow("utf-16 named") << QByteArray("h\0e\0j\0", 6) << "text/plain; charset=utf-16le"_ba << true << u"hej"_s
                                      << E::Utf8;
        QTest::newRow("utf-16 LE by its mark") << QByteArray("\xFF\xFEh\0\xE5\0", 6) << "text/html"_ba << true << u"hå"_s
                                               << E::Utf8;
        QTest::newRow("utf-16 BE by its mark, over a named set") << QByteArray("\xFE\xFF\0h\0\xE5", 6)
                                                                 << "text/html; charset=iso-8859-1"_ba << true << u"hå"_s << E::Utf8;
        QTest::newRow("utf-16 cut short") << QByteArray("\xFF\xFEh\0\xE5", 5) << "text/html"_ba << false << QString() << E::Utf8;
        QTest::newRow("utf-16 named, a lone surrogate") << QByteArray("h\0\x00\xD8", 4) << "text/plain; charset=utf-16le"_ba
                                                         << false << QString() << E::Utf8;
        QTest::newRow("NUL bytes") << QByteArray("<html>\0</html>", 14) << "text/html"_ba << false << QString() << E::Utf8;
        QTest::newRow("a picture") << "GIF89a"_ba << "image/gif"_ba << false << QString() << E::Utf8;
        QTest::newRow("xhtml") << "<html/>"_ba << "application/xhtml+xml"_ba << true << u"<html/>"_s << E::Windows1252;
    }
    void decoding()
    {
        QFETCH(QByteArray, body);
        QFETCH(QByteArray, contentType);
        QFETCH(bool, ok);
        QFETCH(QString, text);
        QFETCH(TextCodec::Encoding, encoding);
        const HttpFetch::Decoded d = HttpFetch::decodeBody(body, contentType);
        QCOMPARE(d.ok, ok);
        if (!ok)
            return;
        QCOMPARE(d.text, text);
        QCOMPARE(d.encoding, encoding);
    }

    // Every way a fetch can end, the window aside.
    void outcomes_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("timeoutMs");
        QTest::addColumn<qint64>("maxBytes");
        QTest::addColumn<Status>("status");
        QTest::addColumn<QString>("text");
        const qint64 cap = HttpFetch::MaxBytes;
        const QString page = u"<html><body>Hej åäö €</body></html>"_s;
        QTest::newRow("page") << u"/page"_s << 10000 << cap << Status::Ok << page;
        QTest::newRow("redirect followed") << u"/redirect"_s << 10000 << cap << Status::Ok << page;
        QTest::newRow("windows-1252 page") << u"/latin"_s << 10000 << cap << Status::Ok << page;
        QTest::newRow("latin-1 named") << u"/latin-named"_s << 10000 << cap << Status::Ok << page;
        QTest::newRow("empty page") << u"/empty"_s << 10000 << cap << Status::Ok << QString();
        QTest::newRow("not found") << u"/missing"_s << 10000 << cap << Status::HttpError << QString();
        QTest::newRow("server error") << u"/nothing-here"_s << 10000 << cap << Status::HttpError << QString();
        QTest::newRow("redirect loop") << u"/loop"_s << 10000 << cap << Status::TooManyRedirects << QString();
        QTest::newRow("redirect to a local file") << u"/to-file"_s << 10000 << cap << Status::BadRedirect << QString();
        QTest::newRow("redirect to ftp") << u"/to-ftp"_s << 10000 << cap << Status::BadRedirect << QString();
        QTest::newRow("redirect to a port out of range") << u"/to-bad-port"_s << 10000 << cap << Status::BadRedirect << QString();
        QTest::newRow("not an HTTP answer") << u"/garbage"_s << 10000 << cap << Status::TransferError << QString();
        QTest::newRow("lines in LF, head ended in CR LF") << u"/mixed-head-end"_s << 10000 << cap << Status::Ok << page;
        QTest::newRow("status below 100") << u"/status-099"_s << 10000 << cap << Status::TransferError << QString();
        QTest::newRow("folded header line") << u"/folded"_s << 10000 << cap << Status::Ok << page;
        QTest::newRow("204 with a body, left open") << u"/no-content-body"_s << 10000 << cap << Status::Ok << QString();
        QTest::newRow("headers without end") << u"/flood"_s << 10000 << cap << Status::TransferError << QString();
        QTest::newRow("server says nothing") << u"/stall"_s << 300 << cap << Status::Timeout << QString();
        QTest::newRow("server stops mid-body") << u"/slow"_s << 300 << cap << Status::Timeout << QString();
        QTest::newRow("50 MB announced") << u"/huge"_s << 10000 << cap << Status::TooLarge << QString();
        QTest::newRow("50 MB unannounced") << u"/huge-unannounced"_s << 10000 << cap << Status::TooLarge << QString();
        QTest::newRow("closed mid-body") << u"/cut"_s << 10000 << cap << Status::Cut << QString();
        QTest::newRow("packed page") << u"/packed"_s << 10000 << cap << Status::Ok << page;
        QTest::newRow("gzip page") << u"/gzip-page"_s << 10000 << cap << Status::Ok << page;
        QTest::newRow("x-gzip page, read as gzip") << u"/x-gzip-page"_s << 10000 << cap << Status::Ok << page;
        QTest::newRow("packed page, a byte at a time") << u"/packed-bytewise"_s << 10000 << cap << Status::Ok << page;
        QTest::newRow("gzip, empty body") << u"/gzip-empty"_s << 10000 << cap << Status::Ok << QString();
        QTest::newRow("gzip, end missing") << u"/gzip-cut"_s << 10000 << cap << Status::BadPacking << QString();
        QTest::newRow("gzip 1 GB") << u"/gzip-bomb"_s << 10000 << cap << Status::TooLarge << QString();
        QTest::newRow("packed 64 MB") << u"/bomb"_s << 10000 << cap << Status::TooLarge << QString();
        QTest::newRow("damaged packing") << u"/bad-packing"_s << 10000 << cap << Status::BadPacking << QString();
        QTest::newRow("utf-8 named, bytes are not") << u"/bad-utf8"_s << 10000 << cap << Status::BadEncoding << QString();
        QTest::newRow("unknown character set") << u"/unknown-charset"_s << 10000 << cap << Status::BadEncoding << QString();
        QTest::newRow("gzip in two members") << u"/gzip-members"_s << 10000 << cap << Status::Ok << u"part one, part two"_s;
        QTest::newRow("raw deflate") << u"/raw-deflate"_s << 10000 << cap << Status::Ok << page;
        QTest::newRow("utf-16 with its mark") << u"/utf16-bom"_s << 10000 << cap << Status::Ok << u"<html>Hej åäö</html>"_s;
        QTest::newRow("NUL bytes") << u"/nul"_s << 10000 << cap << Status::NotText << QString();
        QTest::newRow("a picture") << u"/png"_s << 10000 << cap << Status::NotText << QString();
        QTest::newRow("chunked") << u"/chunked"_s << 10000 << cap << Status::Ok << u"<html></html>"_s;
        QTest::newRow("chunk of 2^63") << u"/chunk-8000000000000000"_s << 10000 << cap << Status::BadTransfer << QString();
        QTest::newRow("chunk of 2^64-1") << u"/chunk-ffffffffffffffff"_s << 10000 << cap << Status::BadTransfer << QString();
        QTest::newRow("chunk longer than what came") << u"/chunk-7fffffffffffffff"_s << 10000 << cap << Status::Cut
                                                      << QString();
        QTest::newRow("chunk size not a number") << u"/chunk-zz"_s << 10000 << cap << Status::BadTransfer << QString();
        QTest::newRow("two lengths") << u"/two-lengths"_s << 10000 << cap << Status::BadTransfer << QString();
        QTest::newRow("chunks in chunks") << u"/chunked-twice"_s << 10000 << cap << Status::BadTransfer << QString();
        QTest::newRow("just over a small cap") << u"/page"_s << 10000 << qint64(10) << Status::TooLarge << QString();
        QTest::newRow("redirect to a Latin-1 address") << u"/latin-location"_s << 10000 << cap << Status::Ok << page;
        QTest::newRow("redirect to a Latin-1 address in full") << u"/latin-location-full"_s << 10000 << cap << Status::Ok
                                                               << page;
        QTest::newRow("one header line of 200 KB") << u"/long-header"_s << 10000 << cap << Status::TransferError
                                                   << QString();
    }
    void outcomes()
    {
        QFETCH(QString, path);
        QFETCH(int, timeoutMs);
        QFETCH(qint64, maxBytes);
        QFETCH(Status, status);
        QFETCH(QString, text);
        LocalServer server;
        QList<int> states;
        const HttpFetch::Result r = fetch(server.url(path), timeoutMs, maxBytes, &states);
        QCOMPARE(r.status, status);
        QCOMPARE(r.text, text);
        QVERIFY(!states.isEmpty());
        QCOMPARE(states.last(), status == Status::Ok ? 12 : 11);
        if (path == "/missing"_L1)
            QCOMPARE(r.httpStatus, 404);
        if (path == "/redirect"_L1)
            QCOMPARE(r.finalUrl.path(), u"/page"_s);
        if (path == "/to-file"_L1)
            QCOMPARE(r.refusedAddress, u"file:///etc/passwd"_s);
        if (path == "/to-bad-port"_L1)
            QCOMPARE(r.refusedAddress, u"http://127.0.0.1:99999/"_s);
        if (status == Status::TooLarge)
            QVERIFY2(r.received <= maxBytes + 1, qPrintable(QString::number(r.received)));
    }

    // A redirect that is followed ends at its head: a body that never ends, or one declared far
    // beyond the page's cap, is not read, and the page it sends on to comes within one time-out
    // for the whole fetch. 307 and 308 are followed as 302 is.
    void redirectEndsAtItsHead_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("302, a body without end") << u"/redirect-endless"_s;
        QTest::newRow("302, declaring 2 GB") << u"/redirect-2gb"_s;
        QTest::newRow("307") << u"/redirect-307"_s;
        QTest::newRow("308") << u"/redirect-308"_s;
    }
    void redirectEndsAtItsHead()
    {
        QFETCH(QString, path);
        LocalServer server;
        const HttpFetch::Result r = fetch(server.url(path), 5000, HttpFetch::MaxBytes, nullptr, 5000);
        QCOMPARE(r.status, Status::Ok);
        QCOMPARE(r.text, u"<html><body>Hej åäö €</body></html>"_s);
        QCOMPARE(r.finalUrl, QUrl(server.url(u"/page"_s)));
        QCOMPARE(server.requests, 2);
    }

    // Nothing waits for a name lookup given up on: the user's Avbryt, the time-out, closing the
    // window or ending the program a second into a lookup of ten seconds gives control back at
    // once, and the event loop never stops meanwhile. The bounds are far above what it takes and
    // far below the lookup's ten seconds.
    void lookupIsNotWaitedFor_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("Avbryt") << u"Avbryt"_s;
        QTest::newRow("time-out") << u"time-out"_s;
        QTest::newRow("closing the window") << u"close"_s;
        QTest::newRow("ending the program") << u"end"_s;
    }
    void lookupIsNotWaitedFor()
    {
        QFETCH(QString, how);
        TestEnv env;
        const ProxyEnv noProxy;
        const int lookups = slowLookups;
        const QString address = u"http://"_s + QString::fromLatin1(SlowHost) + u"/index.htm"_s;
        QElapsedTimer clock;
        std::unique_ptr<StallWatch> stalls;
        if (how == "time-out"_L1) {
            HttpFetcher f;
            std::optional<HttpFetch::Result> result;
            connect(&f, &HttpFetcher::finished, this, [&](const HttpFetch::Result &r) { result = r; });
            stalls = std::make_unique<StallWatch>();
            clock.start();
            f.start(QUrl(address), 1000);
            QTRY_VERIFY_WITH_TIMEOUT(result.has_value(), 30000);
            QCOMPARE(result->status, Status::Timeout);
            QVERIFY(slowLookups > lookups);
            qInfo("time-out: ended after %lld ms, longest stall %lld ms", clock.elapsed(), stalls->longest());
            // One second of time-out, then a moment.
            QVERIFY2(clock.elapsed() < 3000, qPrintable(u"%1 ms"_s.arg(clock.elapsed())));
            QVERIFY2(stalls->longest() < 2000, qPrintable(u"stalled %1 ms"_s.arg(stalls->longest())));
            return;
        }
        QPointer<TcpBox> box = TcpBox::instance();
        box->show();
        QSignalSpy ended(box.data(), &TcpBox::fetchEnded);
        box->txtHost->setEditText(address);
        box->cmdUtfor->click();
        QTRY_VERIFY_WITH_TIMEOUT(slowLookups > lookups, 10000);
        QTest::qWait(1000);
        QVERIFY(box->isFetching());
        QCOMPARE(box->Logg->text(), u"Söker efter IP-adress..."_s);
        stalls = std::make_unique<StallWatch>();
        clock.start();
        if (how == "Avbryt"_L1) {
            box->Avbryt->click();
            QTRY_COMPARE_WITH_TIMEOUT(ended.count(), 1, 30000);
            QCOMPARE(box->Logg->text(), u"Hämtningen avbröts..."_s);
            QVERIFY(box->cmdUtfor->isEnabled());
        } else if (how == "close"_L1) {
            box->SSCommand1->click();
            QTRY_VERIFY_WITH_TIMEOUT(box.isNull(), 30000);
        } else {
            TcpBox::destroyInstance();
            QVERIFY(box.isNull());
            // The program ends here: nobody is left to want the arrow back, but the next test does.
            while (QApplication::overrideCursor())
                QApplication::restoreOverrideCursor();
        }
        qInfo("%s: ended after %lld ms, longest stall %lld ms", qPrintable(how), clock.elapsed(), stalls->longest());
        QVERIFY2(clock.elapsed() < 2000, qPrintable(u"%1 ms"_s.arg(clock.elapsed())));
        QVERIFY2(stalls->longest() < 2000, qPrintable(u"stalled %1 ms"_s.arg(stalls->longest())));
        QVERIFY(env.prompts->shown.isEmpty());
        QVERIFY(!QApplication::overrideCursor());
    }

    // A packed page of a gigabyte is unpacked only up to the cap, memory
    // stays near it, and the event loop runs again and again meanwhile.
    void packedPageStaysNearTheCap()
    {
        LocalServer server;
        HttpFetcher f;
        std::optional<HttpFetch::Result> result;
        connect(&f, &HttpFetcher::finished, this, [&](const HttpFetch::Result &r) { result = r; });
        QList<qint64> seen;   // the page's size at each turn of the event loop
        qint64 highest = 0;
        QTimer ticker;
        ticker.setInterval(0);
        connect(&ticker, &QTimer::timeout, this, [&] {
            highest = qMax(highest, currentMemory());
            if (f.isRunning() && f.pageBytes() > 0)
                seen << f.pageBytes();
        });
        const bool exactPeak = resetPeakMemory();
        const qint64 before = currentMemory();
        QVERIFY(before > 0);
        ticker.start();
        f.start(QUrl(server.url(u"/gzip-bomb"_s)), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(result.has_value(), 60000);
        ticker.stop();
        if (exactPeak)
            highest = qMax(highest, peakMemory());

        QCOMPARE(result->status, Status::TooLarge);
        QVERIFY(result->packed);
        // Unpacking stopped just past the cap.
        QVERIFY2(result->received > HttpFetch::MaxBytes && result->received <= HttpFetch::MaxBytes + 1,
                 qPrintable(QString::number(result->received)));
        // The page itself, the network layer's buffers and little else: far
        // from the gigabyte it would unpack to.
        const qint64 grew = highest - before;
#if defined(__SANITIZE_ADDRESS__)
        // The address sanitizer keeps freed memory aside for a while (up to
        // 256 MB), so only a bound well short of the gigabyte holds there.
        const qint64 bound = 20 * HttpFetch::MaxBytes;
#else
        const qint64 bound = 3 * HttpFetch::MaxBytes;
#endif
        QVERIFY2(grew < bound, qPrintable(u"grew %1 MB"_s.arg(grew / (1024 * 1024))));
        // The window had its turn many times while the page grew.
        const QSet<qint64> sizes(seen.cbegin(), seen.cend());
        QVERIFY2(sizes.size() >= 8, qPrintable(u"%1 turns"_s.arg(sizes.size())));
    }

    // At the end of a large answer nothing holds the window: the page is never given room past the cap,
    // so an answer that reaches it ends there without a buffer of twice its size filled by copying, and
    // the page is made text beside the event loop, which has its turn between the end of the transfer and
    // the result. (How long the loop waits at these ends is measured in bench_fetch_end.)
    void largeAnswerEndsBesideTheLoop_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<Status>("status");
        QTest::newRow("50 MB without a length") << u"/huge-unannounced"_s << Status::TooLarge;
        QTest::newRow("1 GB packed") << u"/gzip-bomb"_s << Status::TooLarge;
        QTest::newRow("15 MB page") << u"/one-line"_s << Status::Ok;
    }
    void largeAnswerEndsBesideTheLoop()
    {
        QFETCH(QString, path);
        QFETCH(Status, status);
        LocalServer server;
        HttpFetcher f;
        qint64 room = 0;
        const auto look = [&] { room = qMax(room, f.pageRoom()); };
        connect(&f, &HttpFetcher::progress, this, look);
        QTimer ticker;
        ticker.setInterval(0);
        connect(&ticker, &QTimer::timeout, this, look);
        ticker.start();
        bool transferred = false, turned = false, turnedBeforeResult = false;
        connect(&f, &HttpFetcher::stateChanged, this, [&](int state) {
            if (state != 8)
                return;
            transferred = true;
            QMetaObject::invokeMethod(this, [&] { turned = true; }, Qt::QueuedConnection);
        });
        std::optional<HttpFetch::Result> result;
        connect(&f, &HttpFetcher::finished, this, [&](const HttpFetch::Result &r) {
            result = r;
            turnedBeforeResult = turned;
        });
        f.start(QUrl(server.url(path)), 30000);
        QTRY_VERIFY_WITH_TIMEOUT(result.has_value(), 60000);
        QCOMPARE(result->status, status);
        QVERIFY2(room > 0 && room <= HttpFetch::MaxBytes, qPrintable(QString::number(room)));
        if (status == Status::TooLarge)
            QCOMPARE(result->received, HttpFetch::MaxBytes + 1);
        if (status == Status::Ok) {
            QVERIFY(transferred);
            QVERIFY(turnedBeforeResult);
            QCOMPARE(result->text.size(), 15 * 1024 * 1024 + qsizetype(qstrlen("<html><body></body></html>")));
        }
    }

    // Never silent for the time-out, so only the limit on the whole fetch
    // ends it. The time-out is forty times the drip's pace, so only a
    // machine that stops for seconds could tell the two apart wrongly.
    void dripEndsAtTheWholeLimit()
    {
        LocalServer server;
        HttpFetcher f;
        std::optional<HttpFetch::Result> result;
        connect(&f, &HttpFetcher::finished, this, [&](const HttpFetch::Result &r) { result = r; });
        f.start(QUrl(server.url(u"/drip"_s)), 2000, HttpFetch::MaxBytes, 5000);
        QTRY_VERIFY_WITH_TIMEOUT(result.has_value(), 60000);
        QCOMPARE(result->status, Status::TooSlow);
        QVERIFY(result->received > 0);   // it was not silent
    }

    // A server that sends header lines without end neither holds the window
    // nor the next fetch: cancelled, its connection is closed at once, and
    // a page from the same server comes next.
    void floodDoesNotBlockTheNextFetch()
    {
        LocalServer server;
        HttpFetcher f;
        std::optional<HttpFetch::Result> result;
        connect(&f, &HttpFetcher::finished, this, [&](const HttpFetch::Result &r) { result = r; });
        // Cancelled as the first lines come, before the fetch gives up on them itself.
        const QMetaObject::Connection user = connect(&f, &HttpFetcher::stateChanged, this, [&](int state) {
            if (state == 7 && f.isRunning())
                f.cancel();
        });
        f.start(QUrl(server.url(u"/flood"_s)), 60000);
        QTRY_VERIFY_WITH_TIMEOUT(result.has_value(), 30000);
        disconnect(user);
        QCOMPARE(result->status, Status::Cancelled);
        // The server sees the connection go as soon as it looks.
        QTRY_COMPARE_WITH_TIMEOUT(server.floods, 0, 30000);

        result.reset();
        f.start(QUrl(server.url(u"/page"_s)), 60000);
        QTRY_VERIFY_WITH_TIMEOUT(result.has_value(), 30000);
        QCOMPARE(result->status, Status::Ok);
        QCOMPARE(result->text, u"<html><body>Hej åäö €</body></html>"_s);
    }

    // https with a certificate the fetcher is told to trust, as a server of
    // one's own; a redirect from there to http is refused.
    void secureServer_data()
    {
        QTest::addColumn<bool>("trusted");
        QTest::addColumn<QString>("path");
        QTest::addColumn<Status>("status");
        QTest::newRow("page") << true << u"/page"_s << Status::Ok;
        QTest::newRow("redirect to https") << true << u"/redirect"_s << Status::Ok;
        QTest::newRow("redirect to http") << true << u"/to-http"_s << Status::BadRedirect;
        QTest::newRow("certificate not trusted") << false << u"/page"_s << Status::SslError;
    }
    void secureServer()
    {
        QFETCH(bool, trusted);
        QFETCH(QString, path);
        QFETCH(Status, status);
        if (!QSslSocket::supportsSsl())
            QSKIP("No TLS library on this machine");
        LocalServer plain;
        LocalServer server(true, plain.url(u"/page"_s));
        HttpFetcher f;
        if (trusted)
            f.setExtraTrust({QSslCertificate(TestCertificate::certificatePem())});
        std::optional<HttpFetch::Result> result;
        connect(&f, &HttpFetcher::finished, this, [&](const HttpFetch::Result &r) { result = r; });
        f.start(QUrl(server.url(path)), 30000);
        QTRY_VERIFY_WITH_TIMEOUT(result.has_value(), 60000);
        QCOMPARE(result->status, status);
        if (status == Status::Ok)
            QCOMPARE(result->text, u"<html><body>Hej åäö €</body></html>"_s);
        if (status == Status::BadRedirect) {
            QCOMPARE(result->refusedAddress, plain.url(u"/page"_s));
            QCOMPARE(plain.requests, 0);
        }
    }

    void nobodyListening()
    {
        const HttpFetch::Result r = fetch(u"http://127.0.0.1:%1/"_s.arg(closedPort()));
        QCOMPARE(r.status, Status::NetworkError);
    }

    // The user can stop a fetch at any moment: waiting for an answer,
    // receiving, from a server that drips, while a packed page is unpacked.
    void cancelAtAnyMoment_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("when");
        QTest::newRow("waiting") << u"/stall"_s << u"asked"_s;
        QTest::newRow("receiving") << u"/slow"_s << u"receiving"_s;
        QTest::newRow("dripping") << u"/drip"_s << u"receiving"_s;
        QTest::newRow("unpacking") << u"/gzip-bomb"_s << u"unpacking"_s;
        QTest::newRow("transfer ended") << u"/page"_s << u"transferred"_s;
    }
    void cancelAtAnyMoment()
    {
        QFETCH(QString, path);
        QFETCH(QString, when);
        LocalServer server;
        HttpFetcher f;
        std::optional<HttpFetch::Result> result;
        connect(&f, &HttpFetcher::finished, this, [&](const HttpFetch::Result &r) { result = r; });
        bool receiving = false;
        bool cancelled = false;
        int results = 0;
        connect(&f, &HttpFetcher::finished, this, [&] { ++results; });
        connect(&f, &HttpFetcher::stateChanged, this, [&](int s) {
            receiving = receiving || s == 7;
            // The moment the whole page is in, before it is made text.
            if (s == 8 && when == "transferred"_L1) {
                cancelled = true;
                f.cancel();
            }
        });
        // Looked at on every turn of the event loop, as a click would be.
        QTimer user;
        user.setInterval(0);
        connect(&user, &QTimer::timeout, this, [&] {
            if (when == "transferred"_L1)
                return;
            const bool now = when == "asked"_L1 ? server.requests == 1
                             : when == "receiving"_L1 ? receiving
                                                     : f.pageBytes() > 0;
            if (now && !cancelled && f.isRunning()) {
                cancelled = true;
                f.cancel();
            }
        });
        user.start();
        f.start(QUrl(server.url(path)), 60000);
        QTRY_VERIFY_WITH_TIMEOUT(result.has_value(), 20000);
        QVERIFY(cancelled);
        QCOMPARE(result->status, Status::Cancelled);
        QVERIFY(!f.isRunning());
        if (when == "unpacking"_L1)
            QVERIFY(result->received < HttpFetch::MaxBytes);
        QVERIFY(result->text.isEmpty());
        // Nothing comes of the page made text after.
        QTest::qWait(200);
        QCOMPARE(results, 1);
    }

    // A name and password typed in the address go to the server they were
    // typed for, when it asks, and to no other, however the fetch is sent on.
    void credentials_data()
    {
        QTest::addColumn<QString>("path");   // on the first server
        QTest::addColumn<QString>("password");
        QTest::addColumn<Status>("status");
        QTest::addColumn<bool>("signedIn");   // the first server got the name and password
        QTest::newRow("signed in when asked") << u"/auth"_s << u"pw"_s << Status::Ok << true;
        QTest::newRow("wrong password") << u"/auth"_s << u"fel"_s << Status::HttpError << false;
        QTest::newRow("relative redirect") << u"/relative-redirect"_s << u"pw"_s << Status::Ok << true;
        QTest::newRow("same server, address in full") << u"/full-redirect"_s << u"pw"_s << Status::Ok << true;
        QTest::newRow("to another server") << u"/away"_s << u"pw"_s << Status::HttpError << false;
        QTest::newRow("after a 401, to another server") << u"/auth-then-away"_s << u"pw"_s << Status::HttpError << true;
    }
    void credentials()
    {
        QFETCH(QString, path);
        QFETCH(QString, password);
        QFETCH(Status, status);
        QFETCH(bool, signedIn);
        LocalServer other;
        LocalServer server(false, other.url(u"/auth"_s));
        const HttpFetch::Result r = fetch(server.url(path).replace(u"://"_s, u"://anna:%1@"_s.arg(password)));
        QCOMPARE(r.status, status);
        if (status == Status::HttpError)
            QCOMPARE(r.httpStatus, 401);
        if (status == Status::Ok)
            QCOMPARE(r.text, u"<html><body>Hej åäö €</body></html>"_s);
        QCOMPARE(server.signedIn(), signedIn);
        QCOMPARE(other.requests, path.endsWith("away"_L1) ? 1 : 0);
        for (const QByteArray &head : std::as_const(other.heads))
            QVERIFY2(!head.toLower().contains("\r\nauthorization:"), head.constData());
    }

    // The Host line names the server and its port, and nothing that is not
    // the server's: no name and password, no zone of this machine.
    void requestHead_data()
    {
        QTest::addColumn<bool>("ipv6");
        QTest::addColumn<QString>("authority");   // %1: the port
        QTest::addColumn<QString>("host");
        QTest::newRow("name and password") << false << u"anna:pw@127.0.0.1:%1"_s << u"127.0.0.1:%1"_s;
        QTest::newRow("IPv6 with a zone") << true << u"[::1%25lo]:%1"_s << u"[::1]:%1"_s;
    }
    void requestHead()
    {
        QFETCH(bool, ipv6);
        QFETCH(QString, authority);
        QFETCH(QString, host);
        LocalServer server(false, QString(), ipv6 ? QHostAddress::LocalHostIPv6 : QHostAddress::LocalHost);
        if (!server.listening())
            QSKIP("No IPv6 on this machine");
        const HttpFetch::Result r = fetch(u"http://"_s + authority.arg(server.port()) + u"/echo"_s);
        QCOMPARE(r.status, Status::Ok);
        QVERIFY2(r.text.startsWith(u"GET /echo HTTP/1.1\r\n"_s), qPrintable(r.text));
        QVERIFY2(r.text.contains(u"\r\nHost: "_s + host.arg(server.port()) + u"\r\n"_s), qPrintable(r.text));
        QVERIFY2(!r.text.contains(u"anna"_s) && !r.text.contains(u"lo]"_s), qPrintable(r.text));
    }

    // With the environment's proxy, as curl and browsers take it: plain
    // pages are asked for in full, without a tunnel, and what the proxy
    // refuses is told in Swedish, not in its words.
    void throughTheEnvironmentsProxy_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("text");   // of the message; empty: the page comes
        QTest::newRow("plain page, asked in full") << u"http://sida.example/page"_s << QString();
        QTest::newRow("proxy wants a password") << u"http://sida.example/proxy-auth"_s
                                                << u"kräver inloggning med namn och lösenord (felkod 407)"_s;
        QTest::newRow("https, tunnel refused") << u"https://sida.example/"_s
                                               << u"vägrade att förmedla förbindelsen (felkod 403)"_s;
        QTest::newRow("https, tunnel wants a password") << u"https://login.example/"_s
                                                        << u"kräver inloggning med namn och lösenord (felkod 407)"_s;
    }
    void throughTheEnvironmentsProxy()
    {
        QFETCH(QString, address);
        QFETCH(QString, text);
        TestEnv env;
        LocalServer proxy;
        const QByteArray at = "http://127.0.0.1:" + QByteArray::number(proxy.port());
        const ScopedEnv plain("http_proxy", at), secure("https_proxy", at), none("no_proxy", {}), none2("NO_PROXY", {});
        TcpBox *box = TcpBox::instance();
        const QString variable = address.startsWith(u"https"_s) ? u"https_proxy"_s : u"http_proxy"_s;
        if (!text.isEmpty())
            env.prompts->expect(u"Proxyservern 127.0.0.1:%1 "_s.arg(proxy.port()) + text, Answer::OK,
                                u"Dokumentet kunde inte hämtas"_s);
        QVERIFY(fetchInWindow(box, address));
        QVERIFY2(env.prompts->allUsed(), qPrintable(env.prompts->pending().join(u'|')));
        if (text.isEmpty()) {
            QCOMPARE(box->Text1->toPlainText(), u"<html><body>Hej åäö €</body></html>"_s);
            QVERIFY2(proxy.heads.value(0).startsWith("GET http://sida.example/page HTTP/1.1\r\n"),
                     proxy.heads.value(0).constData());
        } else {
            QCOMPARE(env.prompts->shown.size(), 1);
            const QString shown = env.prompts->shown.first().text;
            QVERIFY2(!shown.contains(u"denied"_s) && !shown.contains(u"required"_s), qPrintable(shown));
            QVERIFY2(shown.contains(u"miljövariabeln "_s + variable), qPrintable(shown));
        }
    }

    // A proxy of the environment that fails, or refuses, is named in the message, by its server and
    // port and the variable that names it, never with its name and password; the server is not blamed.
    // A server that no_proxy lists is reached without it, and its own failure is told as ever.
    void failingProxyIsNamed_data()
    {
        QTest::addColumn<QString>("proxy");   // down, closes, garbage, socks-no-auth, 407
        QTest::addColumn<QString>("address");
        QTest::addColumn<QByteArray>("variable");
        QTest::addColumn<QString>("userInfo");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("scheme");   // of the proxy
        QTest::addColumn<QString>("title");
        const QString closed = u"svarade inte, ingen förbindelse kunde upprättas med den"_s;
        const QString hungUp = u"stängde förbindelsen utan att svara"_s;
        const QString notAProxy = u"svarade inte som en proxyserver"_s;
        const QString down = u"Proxyservern svarar inte"_s;
        const QString refused = u"Dokumentet kunde inte hämtas"_s;
        const QString http = u"http://"_s, socks = u"socks5h://"_s;
        QTest::newRow("down, http") << u"down"_s << u"http://sida.example/page"_s << "http_proxy"_ba << QString() << closed
                                    << http << down;
        QTest::newRow("down, https") << u"down"_s << u"https://sida.example/"_s << "https_proxy"_ba << QString() << closed
                                     << http << down;
        QTest::newRow("down, all_proxy") << u"down"_s << u"http://sida.example/page"_s << "all_proxy"_ba << QString()
                                         << closed << http << down;
        QTest::newRow("down, with a password") << u"down"_s << u"http://sida.example/page"_s << "http_proxy"_ba
                                               << u"anna:hemligt@"_s << closed << http << down;
        QTest::newRow("closes at once, http") << u"closes"_s << u"http://sida.example/page"_s << "http_proxy"_ba
                                              << QString() << hungUp << http << down;
        QTest::newRow("closes at once, https") << u"closes"_s << u"https://sida.example/"_s << "https_proxy"_ba
                                               << u"anna:hemligt@"_s << hungUp << http << down;
        QTest::newRow("answers garbage, http") << u"garbage"_s << u"http://sida.example/page"_s << "http_proxy"_ba
                                               << QString() << notAProxy << http << down;
        QTest::newRow("answers the tunnel with garbage") << u"garbage"_s << u"https://sida.example/"_s << "https_proxy"_ba
                                                         << u"anna:hemligt@"_s << notAProxy << http << down;
        QTest::newRow("socks5, answers garbage") << u"garbage"_s << u"http://sida.example/page"_s << "all_proxy"_ba
                                                 << QString() << notAProxy << socks << down;
        QTest::newRow("socks5, wants a sign-in") << u"socks-no-auth"_s << u"http://sida.example/page"_s << "http_proxy"_ba
                                                 << QString() << u"kräver inloggning med namn och lösenord"_s << socks
                                                 << refused;
        QTest::newRow("socks5, name and password refused")
            << u"socks-no-auth"_s << u"http://sida.example/page"_s << "http_proxy"_ba << u"anna:hemligt@"_s
            << u"godtog inte det namn och lösenord som anges för den"_s << socks << refused;
        QTest::newRow("407, name and password refused, http")
            << u"407"_s << u"http://sida.example/page"_s << "http_proxy"_ba << u"anna:hemligt@"_s
            << u"godtog inte det namn och lösenord som anges för den (felkod 407)"_s << http << refused;
        QTest::newRow("407, name and password refused, https")
            << u"407"_s << u"https://sida.example/"_s << "HTTPS_PROXY"_ba << u"anna:hemligt@"_s
            << u"godtog inte det namn och lösenord som anges för den (felkod 407)"_s << http << refused;
        QTest::newRow("407, a password alone refused, http")
            << u"407"_s << u"http://sida.example/page"_s << "http_proxy"_ba << u":hemligt@"_s
            << u"godtog inte det namn och lösenord som anges för den (felkod 407)"_s << http << refused;
        QTest::newRow("407, none given, https") << u"407"_s << u"https://sida.example/"_s << "https_proxy"_ba << QString()
                                                << u"kräver inloggning med namn och lösenord (felkod 407)"_s << http
                                                << refused;
        // Through the tunnel not a byte of the server's came: the proxy closed it, not the server's TLS.
        QTest::newRow("grants the tunnel, then closes") << u"grants"_s << u"https://sida.example/"_s << "https_proxy"_ba
                                                        << QString()
                                                        << u"godtog förbindelsen till servern men stängde den innan "
                                                           u"servern hann svara"_s
                                                        << http << down;
    }
    void failingProxyIsNamed()
    {
        QFETCH(QString, proxy);
        QFETCH(QString, address);
        QFETCH(QByteArray, variable);
        QFETCH(QString, userInfo);
        QFETCH(QString, text);
        QFETCH(QString, scheme);
        QFETCH(QString, title);
        TestEnv env;
        ClosingServer closer;
        AnsweringServer garbage("Detta är inget svar\r\n\r\n"_ba);
        AnsweringServer noAuth("\x05\xff"_ba);   // SOCKS5: none of the ways offered to sign in will do
        AnsweringServer grants("HTTP/1.1 200 Connection established\r\n\r\n"_ba);
        AnsweringServer wantsSignIn("HTTP/1.1 407 Proxy Authentication Required\r\nProxy-Authenticate: Basic "
                                    "realm=\"proxy\"\r\nContent-Length: 0\r\nConnection: close\r\n\r\n"_ba);
        const quint16 port = proxy == "down"_L1            ? closedPort()
                             : proxy == "garbage"_L1       ? garbage.serverPort()
                             : proxy == "socks-no-auth"_L1 ? noAuth.serverPort()
                             : proxy == "407"_L1           ? wantsSignIn.serverPort()
                             : proxy == "grants"_L1        ? grants.serverPort()
                                                           : closer.serverPort();
        const QString server = u"127.0.0.1:%1"_s.arg(port);
        const ProxyEnv proxies({{variable.constData(), (scheme + userInfo + server).toLatin1()}});
        TcpBox *box = TcpBox::instance();
        env.prompts->expect(u"Proxyservern "_s + server + u" "_s + text, Answer::OK, title);
        QVERIFY(fetchInWindow(box, address));
        QVERIFY2(env.prompts->allUsed(), qPrintable(env.prompts->pending().join(u'|')));
        QCOMPARE(env.prompts->shown.size(), 1);
        const QString shown = env.prompts->shown.first().text;
        QVERIFY2(shown.contains(u"miljövariabeln "_s + QString::fromLatin1(variable)), qPrintable(shown));
        QVERIFY2(!shown.contains(u"hemligt"_s) && !shown.contains(u"anna"_s), qPrintable(shown));
        QVERIFY2(!shown.contains(u"Avbrottstid"_s), qPrintable(shown));
    }

    // no_proxy sends a server past a proxy that is down: what fails is the server, and it is told so.
    void serverThatNoProxyListsIsReachedDirectly()
    {
        TestEnv env;
        const QByteArray proxy = "http://127.0.0.1:" + QByteArray::number(closedPort());
        const ProxyEnv proxies({{"http_proxy", proxy}, {"no_proxy", "localhost, 127.0.0.0/8"}});
        TcpBox *box = TcpBox::instance();
        box->Combo1->setCurrentText(u"5"_s);
        env.prompts->expect(u"Inget svar från angiven dator, uppkopplingen avbryts..."_s, Answer::OK,
                            u"Avbrottstid på 5 sekunder uppnådd"_s);
        QVERIFY(fetchInWindow(box, u"127.0.0.1:%1/"_s.arg(closedPort())));
        QVERIFY2(env.prompts->allUsed(), qPrintable(env.prompts->pending().join(u'|')));
        QVERIFY(!env.prompts->shown.first().text.contains(u"Proxyservern"_s));

        LocalServer server;
        QVERIFY(fetchInWindow(box, server.url(u"/page"_s)));
        QCOMPARE(box->Text1->toPlainText(), u"<html><body>Hej åäö €</body></html>"_s);
    }

    // A proxy that answers the request for a tunnel without end, as fast as it is read or a little at a
    // time, never holds the window: no turn of the event loop waits long, Avbryt stops the fetch at
    // once, the limit on the whole fetch holds, and what ends the fetch names the proxy.
    void proxyAnswersWithoutEnd_data()
    {
        QTest::addColumn<QByteArray>("head");
        QTest::addColumn<QByteArray>("piece");
        QTest::addColumn<int>("paceMs");
        QTest::addColumn<QString>("text");   // how it ends without the user
        const QByteArray wants = "HTTP/1.1 407 Proxy Authentication Required\r\nProxy-Authenticate: Basic realm=\"p\"\r\n";
        const QByteArray x(64 * 1024, 'x');
        const QString signIn = u"kräver inloggning med namn och lösenord (felkod 407)"_s;
        QTest::newRow("407, a body of 2 GB") << wants + "Content-Length: 2147483648\r\n\r\n" << x << 0 << signIn;
        QTest::newRow("407, chunks without end") << wants + "Transfer-Encoding: chunked\r\n\r\n"
                                                 << "10000\r\n" + x + "\r\n" << 0 << signIn;
        QTest::newRow("200, a head without end") << "HTTP/1.1 200 Connection established\r\n"_ba
                                                 << "X-Flood: " + QByteArray(200, 'a') + "\r\n" << 0
                                                 << u"svarade inte som en proxyserver"_s;
        QTest::newRow("200, a head dripping without end")
            << "HTTP/1.1 200 Connection established\r\n"_ba << "X-Drip: a\r\n"_ba << 20
            << u"gav ingen förbindelse inom hämtningens tidsgräns"_s;
    }
    void proxyAnswersWithoutEnd()
    {
        QFETCH(QByteArray, head);
        QFETCH(QByteArray, piece);
        QFETCH(int, paceMs);
        QFETCH(QString, text);
        TestEnv env;
        FloodingProxy proxy(head, piece, paceMs);
        const QString server = u"127.0.0.1:%1"_s.arg(proxy.port());
        const ProxyEnv proxies({{"https_proxy", "http://" + server.toLatin1()}});
        TcpBox *box = TcpBox::instance();
        box->Combo1->setCurrentText(u"5"_s);
        box->txtHost->setEditText(u"https://sida.example/"_s);
        if (paceMs == 0)
            env.prompts->expect(u"Proxyservern "_s + server + u" "_s + text, Answer::OK);
        QSignalSpy ended(box, &TcpBox::fetchEnded);
        QElapsedTimer clock;
        StallWatch stalls;
        clock.start();
        box->cmdUtfor->click();
        QTimer::singleShot(1000, box, [box] {
            if (box->isFetching())
                box->Avbryt->click();
        });
        QTRY_VERIFY_WITH_TIMEOUT(ended.count() == 1, 40000);
        const qint64 took = clock.elapsed();
        QVERIFY2(stalls.longest() < 400, qPrintable(u"the window waited %1 ms"_s.arg(stalls.longest())));
        // Avbryt, 1 s after the start, acts within 2 s.
        QVERIFY2(took < 3000, qPrintable(u"%1 ms"_s.arg(took)));
        QVERIFY2(env.prompts->allUsed(), qPrintable(env.prompts->pending().join(u'|')));
        if (paceMs == 0) {
            // Told as soon as the proxy's answer shows what it is, long before Avbryt.
            QVERIFY2(env.prompts->shown.first().text.contains(u"miljövariabeln https_proxy"_s),
                     qPrintable(env.prompts->shown.first().text));
        } else {
            QVERIFY(env.prompts->shown.isEmpty());
            QCOMPARE(box->Logg->text(), u"Hämtningen avbröts..."_s);
            QVERIFY(proxy.sent > 0);
        }
    }
    void proxyAnswersWithoutEndWithinTheLimit_data() { proxyAnswersWithoutEnd_data(); }
    void proxyAnswersWithoutEndWithinTheLimit()
    {
        QFETCH(QByteArray, head);
        QFETCH(QByteArray, piece);
        QFETCH(int, paceMs);
        QFETCH(QString, text);
        FloodingProxy proxy(head, piece, paceMs);
        const QString server = u"127.0.0.1:%1"_s.arg(proxy.port());
        const ProxyEnv proxies({{"https_proxy", "http://anna:hemligt@" + server.toLatin1()}});
        HttpFetcher f;
        std::optional<HttpFetch::Result> result;
        connect(&f, &HttpFetcher::finished, this, [&](const HttpFetch::Result &r) { result = r; });
        StallWatch stalls;
        QElapsedTimer clock;
        clock.start();
        f.start(QUrl(u"https://sida.example/"_s), 10000, HttpFetch::MaxBytes, 1500);
        QTRY_VERIFY_WITH_TIMEOUT(result.has_value(), 40000);
        const qint64 took = clock.elapsed();
        QVERIFY2(stalls.longest() < 400, qPrintable(u"the window waited %1 ms"_s.arg(stalls.longest())));
        QVERIFY2(took < 1500 + 1500, qPrintable(u"%1 ms"_s.arg(took)));
        QVERIFY2(result->status == Status::ProxyError || result->status == Status::ProxyRefused,
                 qPrintable(result->errorString));
        QCOMPARE(result->proxy, server);
        QCOMPARE(result->proxyVariable, u"https_proxy"_s);
        // With a name and password given, libcurl reads no body after the 407: the refusal is of them.
        if (text.endsWith(u"(felkod 407)"_s))
            QCOMPARE(result->errorString, u"godtog inte det namn och lösenord som anges för den (felkod 407)"_s);
        else
            QVERIFY2(result->errorString.startsWith(text), qPrintable(result->errorString));
    }

    // A proxy that says yes to the tunnel and then goes on with its head as fast as it is read, on a machine
    // whose other programs keep the window's core busy: libcurl reads such an answer a byte at a time
    // inside one call, and the window gets no turn, nor is Avbryt heard, until that call returns. The
    // answer is cut early, so the window waits little, and the proxy is named.
    void proxyHeadWithoutEndOnABusyCore_data()
    {
        QTest::addColumn<QByteArray>("head");
        QTest::addColumn<QByteArray>("piece");
        const QByteArray granted = "HTTP/1.1 200 Connection established\r\n";
        QTest::newRow("lines without end") << granted << "X-Flood: " + QByteArray(200, 'a') + "\r\n";
        QTest::newRow("short lines without end") << granted << "X: a\r\n"_ba;
        QTest::newRow("one line without end") << granted + "X-Flood: " << QByteArray(4096, 'a');
        QTest::newRow("a status line without end") << "HTTP/1.1 200 "_ba << QByteArray(4096, 'a');
    }
    void proxyHeadWithoutEndOnABusyCore()
    {
        QFETCH(QByteArray, head);
        QFETCH(QByteArray, piece);
        TestEnv env;
        FloodingProxy proxy(head, piece, 0);
        const QString server = u"127.0.0.1:%1"_s.arg(proxy.port());
        const ProxyEnv proxies({{"https_proxy", "http://" + server.toLatin1()}});
        TcpBox *box = TcpBox::instance();
        box->txtHost->setEditText(u"https://sida.example/"_s);
        env.prompts->expect(u"Proxyservern "_s + server + u" svarade inte som en proxyserver, utan skickade data utan slut"_s,
                            Answer::OK, u"Proxyservern svarar inte"_s);
        QSignalSpy ended(box, &TcpBox::fetchEnded);
        qint64 longest = 0, took = 0;
        {
            const LoadedCore busy(3);
            StallWatch stalls;
            QElapsedTimer clock;
            clock.start();
            box->cmdUtfor->click();
            // The user gives up after a while, should the fetch not have ended by then.
            QTimer::singleShot(1000, box, [box] {
                if (box->isFetching())
                    box->Avbryt->click();
            });
            QTRY_VERIFY_WITH_TIMEOUT(ended.count() == 1, 40000);
            longest = stalls.longest();
            took = clock.elapsed();
        }
        // A click waits no longer than the longest wait to be heard. Read whole, the answer held the
        // window for most of a second.
        QVERIFY2(longest < 400, qPrintable(u"the window waited %1 ms"_s.arg(longest)));
        QVERIFY2(took < 3000, qPrintable(u"%1 ms"_s.arg(took)));
        QVERIFY2(env.prompts->allUsed(), qPrintable(env.prompts->pending().join(u'|')));
        QVERIFY(!box->isFetching());
        QVERIFY(!box->SSCommand3->isEnabled());
    }

    // A proxy whose answer to the request for a tunnel goes on without end, at any pace, in lines or in
    // one line a byte at a time: every byte of it counts, over every call into libcurl, so the answer is
    // cut at its size and the proxy named long before the limit on the whole fetch.
    void proxyAnswerIsCutWhateverItsPace_data()
    {
        QTest::addColumn<QByteArray>("head");
        QTest::addColumn<QByteArray>("piece");
        QTest::addColumn<int>("paceMs");
        const QByteArray granted = "HTTP/1.1 200 Connection established\r\n";
        QTest::newRow("200-byte lines every 20 ms") << granted << "X-Flood: " + QByteArray(189, 'a') + "\r\n" << 20;
        QTest::newRow("one line, a byte at a time") << granted + "X-Flood: " << "a"_ba << 1;
        QTest::newRow("a status line, a byte at a time") << "HTTP/1.1 200 "_ba << "a"_ba << 1;
    }
    void proxyAnswerIsCutWhateverItsPace()
    {
        QFETCH(QByteArray, head);
        QFETCH(QByteArray, piece);
        QFETCH(int, paceMs);
        FloodingProxy proxy(head, piece, paceMs);
        const QString server = u"127.0.0.1:%1"_s.arg(proxy.port());
        const ProxyEnv proxies({{"https_proxy", "http://" + server.toLatin1()}});
        QElapsedTimer clock;
        clock.start();
        const HttpFetch::Result r = fetch(u"https://sida.example/"_s, 20000, HttpFetch::MaxBytes, nullptr, 60000);
        const qint64 took = clock.elapsed();
        QCOMPARE(r.status, Status::ProxyError);
        QCOMPARE(r.errorString, u"svarade inte som en proxyserver, utan skickade data utan slut"_s);
        QCOMPARE(r.proxy, server);
        // Cut near 4 KB, not at libcurl's own limit of 16 KB; well within the minute the fetch may take.
        QVERIFY2(proxy.sent < 8 * 1024, qPrintable(QString::number(proxy.sent)));
        QVERIFY2(took < 30000, qPrintable(u"%1 ms"_s.arg(took)));
    }

    // A proxy that says yes to the tunnel and then never ends its answer, a little at a time (50 KB/s):
    // the proxy failed, and it is named, however long the answer gets before it is given up on.
    void proxyHeadWithoutEndIsTheProxys()
    {
        FloodingProxy proxy("HTTP/1.1 200 Connection established\r\n"_ba, "X-Drip: " + QByteArray(990, 'a') + "\r\n", 20);
        const QString server = u"127.0.0.1:%1"_s.arg(proxy.port());
        const ProxyEnv proxies({{"https_proxy", "http://" + server.toLatin1()}});
        const HttpFetch::Result r = fetch(u"https://sida.example/"_s, 30000, HttpFetch::MaxBytes, nullptr, 60000);
        QCOMPARE(r.status, Status::ProxyError);
        QVERIFY2(r.errorString.startsWith(u"svarade inte som en proxyserver"_s), qPrintable(r.errorString));
        QCOMPARE(r.proxy, server);
        QCOMPARE(r.proxyVariable, u"https_proxy"_s);
    }

    // An https page through a proxy that works, with CONNECT or SOCKS5, however slow the TLS set-up that
    // follows the tunnel (each step of it taking longer than the window may wait, as on a busy machine):
    // once the tunnel is up the fetch is the server's, and it ends as the page or its certificate says,
    // never as a failure of the proxy.
    void slowTlsThroughAWorkingProxy_data()
    {
        QTest::addColumn<bool>("socks");
        QTest::addColumn<bool>("trusted");
        QTest::newRow("CONNECT, page") << false << true;
        QTest::newRow("CONNECT, certificate not trusted") << false << false;
        QTest::newRow("SOCKS5, page") << true << true;
        QTest::newRow("SOCKS5, certificate not trusted") << true << false;
    }
    void slowTlsThroughAWorkingProxy()
    {
        QFETCH(bool, socks);
        QFETCH(bool, trusted);
        if (!QSslSocket::supportsSsl())
            QSKIP("No TLS library on this machine");
        LocalServer server(true);
        TunnellingProxy proxy(socks);
        const ProxyEnv proxies({{"https_proxy", proxy.address()}});
        const SlowTls slow(150);
        HttpFetcher f;
        if (trusted)
            f.setExtraTrust({QSslCertificate(TestCertificate::certificatePem())});
        std::optional<HttpFetch::Result> result;
        connect(&f, &HttpFetcher::finished, this, [&](const HttpFetch::Result &r) { result = r; });
        f.start(QUrl(server.url(u"/page"_s)), 30000);
        QTRY_VERIFY_WITH_TIMEOUT(result.has_value(), 60000);
        QVERIFY2(result->proxy.isEmpty(), qPrintable(result->errorString));
        QCOMPARE(result->status, trusted ? Status::Ok : Status::SslError);
        if (trusted)
            QCOMPARE(result->text, u"<html><body>Hej åäö €</body></html>"_s);
        QCOMPARE(proxy.tunnels, 1);
    }

    // As the user sees it: the fetch window, https_proxy naming a proxy that tunnels, an https server of
    // this machine whose certificate nobody trusts, a slow TLS set-up: fetched again and again, every
    // message is of the certificate, none of the proxy.
    void windowThroughATunnellingProxy()
    {
        if (!QSslSocket::supportsSsl())
            QSKIP("No TLS library on this machine");
        TestEnv env;
        LocalServer server(true);
        TunnellingProxy proxy(false);
        const ProxyEnv proxies({{"https_proxy", proxy.address()}});
        const SlowTls slow(120);
        TcpBox *box = TcpBox::instance();
        constexpr int Times = 10;
        for (int i = 0; i < Times; ++i) {
            env.prompts->expect(u"Serverns certifikat kunde inte godkännas"_s, Answer::OK, u"Säker förbindelse saknas"_s);
            QVERIFY(fetchInWindow(box, server.url(u"/page"_s)));
        }
        QVERIFY2(env.prompts->allUsed(), qPrintable(env.prompts->pending().join(u'|')));
        QCOMPARE(env.prompts->shown.size(), Times);
        QCOMPARE(proxy.tunnels, Times);
    }

    // Whatever the proxy variable holds, no part of a name or password in it is shown: a variable that
    // is no address libcurl reads as it seems to be meant (a "/", "?", "#", "@" or blank in the password,
    // written as it stands) is named as such and not used; one that is, is named by its server and port.
    void proxyVariableNeverShowsItsSignIn_data()
    {
        QTest::addColumn<QString>("value");   // %1: the port of a proxy that is down
        QTest::addColumn<bool>("valid");
        QTest::newRow("/ in the password") << u"http://kalle:hem/ligt@127.0.0.1:%1"_s << false;
        QTest::newRow("? in the password") << u"http://kalle:hem?ligt@127.0.0.1:%1"_s << false;
        QTest::newRow("# in the password") << u"http://kalle:hem#ligt@127.0.0.1:%1"_s << false;
        QTest::newRow("@ in the password") << u"http://kalle:hem@ligt@127.0.0.1:%1"_s << false;
        QTest::newRow("blank in the password") << u"http://kalle:hem ligt@127.0.0.1:%1"_s << false;
        QTest::newRow("digits, then /") << u"http://kalle:1234/ligt@127.0.0.1:%1"_s << false;
        QTest::newRow("no scheme, / in the password") << u"kalle:hem/ligt@127.0.0.1:%1"_s << false;
        QTest::newRow("socks5, / in the password") << u"socks5h://kalle:hem/ligt@127.0.0.1:%1"_s << false;
        QTest::newRow("ftp, a kind libcurl does not speak") << u"ftp://kalle:hemligt@127.0.0.1:%1"_s << false;
        QTest::newRow("FTP in capitals") << u"FTP://kalle:hemligt@127.0.0.1:%1"_s << false;
        QTest::newRow("gopher") << u"gopher://kalle:hemligt@127.0.0.1:%1"_s << false;
        QTest::newRow("no scheme, a server libcurl takes for FTP") << u"kalle:hemligt@ftp.localhost:%1"_s << false;
        QTest::newRow("HTTP in capitals") << u"HTTP://kalle:hemligt@127.0.0.1:%1"_s << true;
        QTest::newRow("socks4a") << u"socks4a://kalle:hemligt@127.0.0.1:%1"_s << true;
        QTest::newRow("no scheme") << u"kalle:hemligt@127.0.0.1:%1"_s << true;
        QTest::newRow("/ written as %2F") << u"http://kalle:hem%2Fligt@127.0.0.1:%1"_s << true;
    }
    void proxyVariableNeverShowsItsSignIn()
    {
        QFETCH(QString, value);
        QFETCH(bool, valid);
        TestEnv env;
        const quint16 port = closedPort();
        const QString server = u"127.0.0.1:%1"_s.arg(port);
        const ProxyEnv proxies({{"https_proxy", value.arg(port).toUtf8()}});
        const HttpFetch::Proxy p = HttpFetch::proxyFor(QUrl(u"https://sida.example/"_s));
        QCOMPARE(p.malformed, !valid);
        QCOMPARE(p.server, valid ? server : QString());
        TcpBox *box = TcpBox::instance();
        if (valid)
            env.prompts->expect(u"Proxyservern "_s + server + u" svarade inte, ingen förbindelse kunde upprättas med den"_s,
                                Answer::OK, u"Proxyservern svarar inte"_s);
        else
            env.prompts->expect(u"Miljövariabeln https_proxy är ingen giltig adress till en proxyserver"_s, Answer::OK,
                                u"Dokumentet kunde inte hämtas"_s);
        QVERIFY(fetchInWindow(box, u"https://sida.example/"_s));
        QVERIFY2(env.prompts->allUsed(), qPrintable(env.prompts->pending().join(u'|')));
        const QString shown = env.prompts->shown.first().title + u' ' + env.prompts->shown.first().text;
        for (const QString &part : {u"kalle"_s, u"hem"_s, u"ligt"_s, u"1234"_s})
            QVERIFY2(!shown.contains(part), qPrintable(shown));
    }

    // Which proxy a fetch takes, as libcurl would take it from the environment, and how it is named.
    void proxyOfTheEnvironment_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QByteArrayList>("variables");   // name, value, name, value ...
        QTest::addColumn<QString>("server");             // empty: none
        QTest::addColumn<QString>("variable");
        const QByteArray p = "http://anna:pw@proxy.example:3128";
        using L = QByteArrayList;
        QTest::newRow("none") << u"http://a.se/"_s << L{} << QString() << QString();
        QTest::newRow("http_proxy") << u"http://a.se/"_s << L{"http_proxy", p} << u"proxy.example:3128"_s << u"http_proxy"_s;
        QTest::newRow("HTTP_PROXY is not taken") << u"http://a.se/"_s << L{"HTTP_PROXY", p} << QString() << QString();
        QTest::newRow("HTTPS_PROXY") << u"https://a.se/"_s << L{"HTTPS_PROXY", p} << u"proxy.example:3128"_s
                                     << u"HTTPS_PROXY"_s;
        QTest::newRow("http_proxy is not for https") << u"https://a.se/"_s << L{"http_proxy", p} << QString() << QString();
        QTest::newRow("all_proxy after the scheme's") << u"http://a.se/"_s << L{"all_proxy", "b.example:1", "http_proxy", p}
                                                     << u"proxy.example:3128"_s << u"http_proxy"_s;
        QTest::newRow("ALL_PROXY") << u"https://a.se/"_s << L{"ALL_PROXY", "b.example:1"} << u"b.example:1"_s
                                   << u"ALL_PROXY"_s;
        // Set to nothing is not set, as libcurl and the curl command read it.
        QTest::newRow("http_proxy set to nothing: all_proxy") << u"http://a.se/"_s << L{"http_proxy", "", "all_proxy", p}
                                                              << u"proxy.example:3128"_s << u"all_proxy"_s;
        QTest::newRow("https_proxy set to nothing: HTTPS_PROXY")
            << u"https://a.se/"_s << L{"https_proxy", "", "HTTPS_PROXY", p} << u"proxy.example:3128"_s << u"HTTPS_PROXY"_s;
        QTest::newRow("all_proxy set to nothing: ALL_PROXY") << u"http://a.se/"_s << L{"all_proxy", "", "ALL_PROXY", p}
                                                             << u"proxy.example:3128"_s << u"ALL_PROXY"_s;
        QTest::newRow("no_proxy set to nothing: NO_PROXY") << u"http://a.se/"_s
                                                           << L{"http_proxy", p, "no_proxy", "", "NO_PROXY", "*"}
                                                           << QString() << QString();
        QTest::newRow("everything set to nothing") << u"https://a.se/"_s
                                                   << L{"https_proxy", "", "HTTPS_PROXY", "", "all_proxy", "", "ALL_PROXY", ""}
                                                   << QString() << QString();
        QTest::newRow("HTTP_PROXY is not taken, all_proxy is") << u"http://a.se/"_s
                                                               << L{"HTTP_PROXY", p, "all_proxy", "b.example:1"}
                                                               << u"b.example:1"_s << u"all_proxy"_s;
        QTest::newRow("no_proxy, blanks around *") << u"http://a.se/"_s << L{"http_proxy", p, "no_proxy", " * "}
                                                   << u"proxy.example:3128"_s << u"http_proxy"_s;
        QTest::newRow("no_proxy, blanks only") << u"http://a.se/"_s << L{"http_proxy", p, "no_proxy", " "}
                                               << u"proxy.example:3128"_s << u"http_proxy"_s;
        QTest::newRow("no_proxy set to nothing, NO_PROXY another server")
            << u"http://a.se/"_s << L{"http_proxy", p, "no_proxy", "", "NO_PROXY", "a.se"} << QString() << QString();
        QTest::newRow("no port: 1080") << u"http://a.se/"_s << L{"http_proxy", "proxy.example"} << u"proxy.example:1080"_s
                                       << u"http_proxy"_s;
        QTest::newRow("an https proxy, no port: 443") << u"http://a.se/"_s << L{"http_proxy", "https://proxy.example"}
                                                       << u"proxy.example:443"_s << u"http_proxy"_s;
        QTest::newRow("no_proxy *") << u"http://a.se/"_s << L{"http_proxy", p, "no_proxy", "*"} << QString() << QString();
        QTest::newRow("no_proxy, the server") << u"http://A.se/"_s << L{"http_proxy", p, "no_proxy", "b.se, a.se"}
                                              << QString() << QString();
        QTest::newRow("no_proxy, a domain above") << u"http://www.a.se/"_s << L{"http_proxy", p, "NO_PROXY", ".a.se"}
                                                  << QString() << QString();
        QTest::newRow("no_proxy, only the end of a name") << u"http://nota.se/"_s << L{"http_proxy", p, "no_proxy", "a.se"}
                                                          << u"proxy.example:3128"_s << u"http_proxy"_s;
        QTest::newRow("no_proxy, a network") << u"http://10.1.2.3/"_s << L{"http_proxy", p, "no_proxy", "10.0.0.0/8"}
                                             << QString() << QString();
        QTest::newRow("no_proxy, another network") << u"http://11.1.2.3/"_s << L{"http_proxy", p, "no_proxy", "10.0.0.0/8"}
                                                   << u"proxy.example:3128"_s << u"http_proxy"_s;
        QTest::newRow("no_proxy, IPv6") << u"http://[::1]:8080/"_s << L{"http_proxy", p, "no_proxy", "::1"} << QString()
                                        << QString();
    }
    void proxyOfTheEnvironment()
    {
        QFETCH(QString, url);
        QFETCH(QByteArrayList, variables);
        QFETCH(QString, server);
        QFETCH(QString, variable);
        QList<std::pair<const char *, QByteArray>> set;
        for (qsizetype i = 0; i + 1 < variables.size(); i += 2)
            set.append({variables.at(i).constData(), variables.at(i + 1)});
        const ProxyEnv proxies(set);
        const HttpFetch::Proxy p = HttpFetch::proxyFor(QUrl(url));
        QCOMPARE(p.server, server);
        QCOMPARE(p.variable, variable);
        QCOMPARE(p.address.isEmpty(), server.isEmpty());
    }

    void stateTexts()
    {
        QCOMPARE(HttpFetch::stateText(0), u"Väntar på uppkoppling..."_s);
        QCOMPARE(HttpFetch::stateText(7), u"Mottager data..."_s);
        QCOMPARE(HttpFetch::stateText(12), u"Begäran ok, all data överfört..."_s);
        QCOMPARE(HttpFetch::stateText(13), QString());
        QCOMPARE(HttpFetch::stateText(-1), QString());
    }

    void windowAtLoad()
    {
        TestEnv env;
        TcpBox *box = TcpBox::instance();
        QCOMPARE(box->windowTitle(), u"TCP/IP Kommunikation mot server"_s);
        QStringList items;
        for (int i = 0; i < box->Combo1->count(); ++i)
            items << box->Combo1->itemText(i);
        QCOMPARE(items, (QStringList{u"5"_s, u"10"_s, u"15"_s, u"20"_s, u"30"_s, u"60"_s}));
        QCOMPARE(box->Combo1->currentText(), u"30"_s);
        QVERIFY(!box->SSCommand3->isEnabled());
        QVERIFY(!box->Avbryt->isEnabled());
        // The result file lies in the installation folder, whatever the current folder.
        QCOMPARE(TcpBox::resultPath(), env.appPath() + u"/nerladdat via http.htm"_s);
    }

    // A page in either encoding is shown and stored so that it reads back the same.
    void fetchShowsAndStores_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("stored");
        QTest::newRow("utf-8") << u"/page"_s << LocalServer::utf8Page() + "\r\n";
        QTest::newRow("windows-1252") << u"/latin"_s << LocalServer::latinPage() + "\r\n";
        QTest::newRow("after a redirect") << u"/redirect"_s << LocalServer::utf8Page() + "\r\n";
    }

    void fetchShowsAndStores()
    {
        QFETCH(QString, path);
        QFETCH(QByteArray, stored);
        TestEnv env;
        LocalServer server;
        TcpBox *box = TcpBox::instance();
        QVERIFY(fetchInWindow(box, server.url(path)));
        QCOMPARE(box->Text1->toPlainText(), u"<html><body>Hej åäö €</body></html>"_s);
        QCOMPARE(box->Text2->text(), u" Port: %1"_s.arg(server.port()));
        QCOMPARE(box->Logg->text(), u"Begäran ok, all data överfört..."_s);
        QCOMPARE(content(TcpBox::resultPath()), stored);
        QVERIFY(box->SSCommand3->isEnabled());
        QVERIFY(box->cmdUtfor->isEnabled());
        QVERIFY(!box->Avbryt->isEnabled());
        QVERIFY(!QApplication::overrideCursor());
        QVERIFY(env.prompts->shown.isEmpty());
    }

    // A page of LF lines ends in an LF, so it opens without mixed line breaks.
    void storedLineBreakFollowsThePage()
    {
        TestEnv env;
        LocalServer server;
        TcpBox *box = TcpBox::instance();
        QVERIFY(fetchInWindow(box, server.url(u"/lf-lines"_s)));
        QCOMPARE(content(TcpBox::resultPath()), QByteArray("<html>\n<body>Hej</body>\n</html>\n"));
    }

    // Failures are told in Swedish, empty the window's texts and leave the
    // last fetched file alone.
    void failuresAreTold_data()
    {
        QTest::addColumn<QString>("path");   // empty: nobody listening
        QTest::addColumn<QString>("timeout");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        QTest::newRow("no answer") << QString() << u"5"_s << u"Avbrottstid på 5 sekunder uppnådd"_s
                                   << u"Inget svar från angiven dator, uppkopplingen avbryts..."_s;
        QTest::newRow("not found") << u"/missing"_s << u"30"_s << u"Dokumentet kunde inte hämtas"_s
                                   << u"Servern svarade med felkod 404 (Not Found)"_s;
        QTest::newRow("too large") << u"/huge"_s << u"30"_s << u"Dokumentet är för stort"_s << u"större än 16 MB"_s;
        QTest::newRow("closed mid-body") << u"/cut"_s << u"30"_s << u"Överföringen avbröts"_s
                                         << u"innan hela dokumentet var hämtat"_s;
        QTest::newRow("bad encoding") << u"/bad-utf8"_s << u"30"_s << u"Okänd teckenkodning"_s << u"\"utf-8\""_s;
        QTest::newRow("broken after its byte-order mark") << u"/utf16-broken"_s << u"30"_s << u"Okänd teckenkodning"_s
                                                        << u"som dess inledande byte-ordningsmärke anger"_s;
        QTest::newRow("packed 64 MB") << u"/bomb"_s << u"30"_s << u"Dokumentet är för stort"_s
                                      << u"Dokumentet är packat och blir större än 16 MB uppackat"_s;
        QTest::newRow("damaged packing") << u"/bad-packing"_s << u"30"_s << u"Dokumentet kunde inte packas upp"_s
                                         << u"det packade innehållet är skadat"_s;
        QTest::newRow("gzip 1 GB") << u"/gzip-bomb"_s << u"30"_s << u"Dokumentet är för stort"_s
                                   << u"Dokumentet är packat och blir större än 16 MB uppackat"_s;
        QTest::newRow("redirect loop") << u"/loop"_s << u"5"_s << u"Dokumentet kunde inte hämtas"_s
                                       << u"Servern hänvisar vidare till en ny adress gång på gång"_s;
        QTest::newRow("redirect to a local file") << u"/to-file"_s << u"5"_s << u"Dokumentet kunde inte hämtas"_s
                                                  << u"Servern hänvisar vidare till adressen file:///etc/passwd, som inte följs"_s;
        QTest::newRow("not an HTTP answer") << u"/garbage"_s << u"5"_s << u"Dokumentet kunde inte hämtas"_s
                                            << u"Hämtningen misslyckades: servern svarade inte som en web-server."_s;
        QTest::newRow("hangs up without an answer") << u"/hangup"_s << u"5"_s << u"Dokumentet kunde inte hämtas"_s
                                                    << u"servern stängde förbindelsen utan att svara."_s;
        QTest::newRow("picture") << u"/png"_s << u"30"_s << u"Inget textdokument"_s << u"utan innehåll av typen image/png"_s;
        QTest::newRow("chunk of 2^63") << u"/chunk-8000000000000000"_s << u"30"_s << u"Överföringen avbröts"_s
                                       << u"längder på dokumentet eller dess delar som inte stämmer"_s;
        QTest::newRow("one header line of 200 KB") << u"/long-header"_s << u"30"_s << u"Dokumentet kunde inte hämtas"_s
                                                   << u"Hämtningen misslyckades: servern skickade ett för långt svarshuvud."_s;
    }
    void failuresAreTold()
    {
        QFETCH(QString, path);
        QFETCH(QString, timeout);
        QFETCH(QString, title);
        QFETCH(QString, text);
        TestEnv env;
        LocalServer server;
        const QByteArray earlier = "<html>förra</html>\r\n";
        env.writeFile(u"%1/nerladdat via http.htm"_s.arg(QDir(env.root()).relativeFilePath(env.appPath())), earlier);
        TcpBox *box = TcpBox::instance();
        box->Combo1->setCurrentText(timeout);
        env.prompts->expect(text, Answer::OK, title);
        const QString address = path.isEmpty() ? u"127.0.0.1:%1/"_s.arg(closedPort()) : server.url(path);
        QVERIFY(fetchInWindow(box, address));
        QVERIFY2(env.prompts->allUsed(), qPrintable(env.prompts->pending().join(u'|')));
        QCOMPARE(env.prompts->shown.size(), 1);
        QCOMPARE(env.prompts->shown.first().icon, MsgIcon::Exclamation);
        QCOMPARE(box->Text1->toPlainText(), QString());
        QCOMPARE(box->Text2->text(), QString());
        QCOMPARE(box->Logg->text(), QString());
        QVERIFY(!box->SSCommand3->isEnabled());
        QVERIFY(box->cmdUtfor->isEnabled());
        QVERIFY(!QApplication::overrideCursor());
        QCOMPARE(content(TcpBox::resultPath()), earlier);
    }

    // "Infoga i editor" acts only on the page of the last fetch, when that
    // fetch brought one; after any other ending it is off.
    void insertOnlyAfterTheLastFetch_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("text");   // of the message; empty: none
        QTest::newRow("empty answer") << u"/empty"_s << QString();
        QTest::newRow("a picture") << u"/png"_s << u"utan innehåll av typen image/png"_s;
        QTest::newRow("NUL bytes") << u"/nul"_s << u"Servern skickade inte ett textdokument"_s;
        QTest::newRow("chunk of ffff...") << u"/chunk-ffffffffffffffff"_s << u"som inte stämmer"_s;
        QTest::newRow("not found") << u"/missing"_s << u"felkod 404"_s;
    }
    void insertOnlyAfterTheLastFetch()
    {
        QFETCH(QString, path);
        QFETCH(QString, text);
        TestEnv env;
        LocalServer server;
        TcpBox *box = TcpBox::instance();
        QVERIFY(fetchInWindow(box, server.url(u"/page"_s)));
        QVERIFY(box->SSCommand3->isEnabled());
        const QByteArray first = content(TcpBox::resultPath());
        if (!text.isEmpty())
            env.prompts->expect(text, Answer::OK);
        QVERIFY(fetchInWindow(box, server.url(path)));
        QVERIFY(env.prompts->allUsed());
        QVERIFY(!box->SSCommand3->isEnabled());
        QCOMPARE(content(TcpBox::resultPath()), first);
    }

    // A page of 15 MB in one line is shown only in its beginning: the
    // window keeps answering and memory stays far from what laying out the
    // whole line takes (three quarters of a gigabyte). The whole page is stored.
    void longOneLinePage()
    {
        TestEnv env;
        LocalServer server;
        TcpBox *box = TcpBox::instance();
        box->show();
        QVERIFY(QTest::qWaitForWindowExposed(box));
        const bool exactPeak = resetPeakMemory();
        const qint64 before = currentMemory();
        QVERIFY(fetchInWindow(box, server.url(u"/one-line"_s)));
        QVERIFY(env.prompts->shown.isEmpty());
        QCOMPARE(QFileInfo(TcpBox::resultPath()).size(), 15 * 1024 * 1024 + 26 + 2);
        QVERIFY(box->SSCommand3->isEnabled());
        QCOMPARE(box->Text1->toPlainText().size(), TcpBox::ShownChars);
        QVERIFY(box->PartShown->isVisible());
        QVERIFY(box->PartShown->text().contains(u"Infoga i editor"_s));

        // The window answers: a key, the end of the text, and a timer that
        // must fire after them. Bounds far above a quiet machine's figures
        // and far below the half minute the whole line took.
        QElapsedTimer answer;
        answer.start();
        box->Text1->setFocus();
        QTest::keyClick(box->Text1, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClick(box->Text1, Qt::Key_Home);
        bool fired = false;
        QTimer::singleShot(0, this, [&] { fired = true; });
        QTRY_VERIFY_WITH_TIMEOUT(fired, 60000);
        QVERIFY2(answer.elapsed() < 8000, qPrintable(u"%1 ms"_s.arg(answer.elapsed())));

        qint64 highest = currentMemory();
        if (exactPeak)
            highest = qMax(highest, peakMemory());
        const qint64 grew = highest - before;
#if defined(__SANITIZE_ADDRESS__)
        // The sanitizer keeps freed memory aside and pads every block.
        Q_UNUSED(grew);
#else
        QVERIFY2(grew < 300 * 1024 * 1024, qPrintable(u"grew %1 MB"_s.arg(grew / (1024 * 1024))));
#endif
    }

    // A large page that has come is made text, encoded and stored beside the window's loop: from the
    // end of its transfer to "Infoga i editor", the window waits for no turn of its loop.
    void largePageIsHandedBackBesideTheLoop()
    {
        TestEnv env;
        LocalServer server;
        TcpBox *box = TcpBox::instance();
        box->show();
        QVERIFY(QTest::qWaitForWindowExposed(box));
        auto *fetcher = box->findChild<HttpFetcher *>();
        QVERIFY(fetcher);
        std::optional<StallWatch> stalls;
        // From the moment the whole page is in.
        connect(fetcher, &HttpFetcher::stateChanged, this, [&](int state) {
            if (state == 8)
                stalls.emplace();
        });
        QVERIFY(fetchInWindow(box, server.url(u"/one-line"_s)));
        QVERIFY(stalls.has_value());
        const qint64 longest = stalls->longest();
        QVERIFY(env.prompts->shown.isEmpty());
        QVERIFY(box->SSCommand3->isEnabled());
        QCOMPARE(QFileInfo(TcpBox::resultPath()).size(), 15 * 1024 * 1024 + 26 + 2);
        // Far above what showing the page's beginning takes (some 50 ms), far below encoding and writing it all.
        QVERIFY2(longest < 400, qPrintable(u"the window waited %1 ms"_s.arg(longest)));
    }

    // Avbryt as the page has come, while it is made text, encoded or written, up to the moment before
    // "Infoga i editor" would be enabled: the fetch ends as cancelled, the window shows no page and
    // offers none to insert, the file of the last fetch stays as it was with nothing left beside it,
    // and nothing comes of the page after.
    void cancelAsThePageArrives_data()
    {
        QTest::addColumn<QString>("when");
        QTest::newRow("transfer ended") << u"transferred"_s;
        QTest::newRow("made text, being stored") << u"read"_s;
        QTest::newRow("encoded, not yet written") << u"encoded"_s;
        QTest::newRow("written, not yet in the file's place") << u"staged"_s;
    }
    void cancelAsThePageArrives()
    {
        QFETCH(QString, when);
        TestEnv env;
        LocalServer server;
        writeTestFile(TcpBox::resultPath(), "<html>förra</html>\r\n");
        TcpBox *box = TcpBox::instance();
        auto *fetcher = box->findChild<HttpFetcher *>();
        QVERIFY(fetcher);
        // Made after the window's own: the window has had its say on each, as when a click comes next.
        connect(fetcher, &HttpFetcher::stateChanged, box, [&](int state) {
            if (state == 8 && when == "transferred"_L1)
                box->Avbryt->click();
        });
        connect(fetcher, &HttpFetcher::finished, box, [&] {
            if (when == "read"_L1)
                box->Avbryt->click();
        });
        // The storing waits at its step until the click has been made.
        QSemaphore reached, clicked;
        TcpBox::setStoringStepHook([&](const char *step) {
            if (when.toLatin1() == step) {
                reached.release();
                clicked.acquire();
            }
        });
        const auto unhook = qScopeGuard([&] {
            clicked.release(10);
            TcpBox::setStoringStepHook({});
        });
        QSignalSpy ended(box, &TcpBox::fetchEnded);
        box->txtHost->setEditText(server.url(u"/one-line"_s));
        box->cmdUtfor->click();
        if (when == "encoded"_L1 || when == "staged"_L1) {
            QTRY_VERIFY_WITH_TIMEOUT(reached.available() > 0, 30000);
            reached.acquire();
            QVERIFY(box->isFetching());
            QVERIFY(!box->Text1->toPlainText().isEmpty());
            QVERIFY(!box->PartShown->isHidden());
            box->Avbryt->click();
            clicked.release();
        }
        QTRY_COMPARE_WITH_TIMEOUT(ended.count(), 1, 30000);
        QVERIFY(!box->isFetching());
        QCOMPARE(box->Logg->text(), u"Hämtningen avbröts..."_s);
        QCOMPARE(box->Text1->toPlainText(), QString());
        QVERIFY(box->PartShown->isHidden());
        QVERIFY(!box->SSCommand3->isEnabled());
        QVERIFY(box->cmdUtfor->isEnabled());
        QVERIFY(!QApplication::overrideCursor());
        // Long enough for the page to have been stored had it been.
        QTest::qWait(1000);
        QCOMPARE(ended.count(), 1);
        QVERIFY(!box->SSCommand3->isEnabled());
        QVERIFY(env.prompts->shown.isEmpty());
        QCOMPARE(content(TcpBox::resultPath()), "<html>förra</html>\r\n"_ba);
        const QStringList beside = QDir(QFileInfo(TcpBox::resultPath()).absolutePath())
                                       .entryList({u".orbelune-*"_s}, QDir::Files | QDir::Hidden);
        QVERIFY2(beside.isEmpty(), qPrintable(beside.join(u' ')));
        for (const auto &entry : Services::settings().list(u"Recent Files"_s))
            QVERIFY(!entry.second.endsWith(TcpBox::resultFileName()));
    }

    // A page longer than the window shows whose storing fails: told, nothing offered to insert, and no
    // note that "Infoga i editor" reads the whole page in.
    void storingThatFailsShowsNoNoteOfTheWholePage_data()
    {
        QTest::addColumn<bool>("whenStaged");   // the file's place taken once the page is written beside it
        QTest::newRow("not written") << false;
        QTest::newRow("written, not put in place") << true;
    }
    void storingThatFailsShowsNoNoteOfTheWholePage()
    {
        QFETCH(bool, whenStaged);
        TestEnv env;
        LocalServer server;
        TcpBox *box = TcpBox::instance();
        box->show();
        const QString result = TcpBox::resultPath();
        if (!whenStaged)
            QVERIFY(QDir().mkpath(result));
        TcpBox::setStoringStepHook([&](const char *step) {
            if (whenStaged && qstrcmp(step, "staged") == 0)
                QDir().mkpath(result);
        });
        const auto unhook = qScopeGuard([] { TcpBox::setStoringStepHook({}); });
        env.prompts->expect(u"Det hämtade dokumentet kunde inte sparas i"_s, Answer::OK, u"Fel vid sparande"_s);
        QVERIFY(fetchInWindow(box, server.url(u"/over-the-box"_s)));
        QVERIFY(env.prompts->allUsed());
        QVERIFY(!box->isFetching());
        QCOMPARE(box->Text1->toPlainText().size(), TcpBox::ShownChars);
        QVERIFY(box->PartShown->isHidden());
        QVERIFY(!box->SSCommand3->isEnabled());
        QVERIFY(QFileInfo(result).isDir());

        // The same page stored: the note is there.
        QVERIFY(QDir(result).removeRecursively());
        TcpBox::setStoringStepHook({});
        QVERIFY(fetchInWindow(box, server.url(u"/over-the-box"_s)));
        QVERIFY(!box->PartShown->isHidden());
        QVERIFY(box->SSCommand3->isEnabled());
    }

    // "Hämta" is the window's default button: Enter in the address fetches it; while a fetch runs,
    // Enter starts none.
    void enterFetches()
    {
        TestEnv env;
        LocalServer server;
        TcpBox *box = TcpBox::instance();
        box->show();
        box->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(box));
        box->txtHost->setFocus();
        box->txtHost->setEditText(server.url(u"/stall"_s));
        QTest::keyClick(box->txtHost->lineEdit(), Qt::Key_Return);
        QVERIFY(box->isFetching());
        QTRY_COMPARE_WITH_TIMEOUT(server.requests, 1, 10000);
        QTest::keyClick(box->txtHost->lineEdit(), Qt::Key_Return);
        QTest::qWait(200);
        QCOMPARE(server.requests, 1);
        QSignalSpy ended(box, &TcpBox::fetchEnded);
        box->Avbryt->click();
        QTRY_COMPARE_WITH_TIMEOUT(ended.count(), 1, 10000);

        box->txtHost->setFocus();
        box->txtHost->setEditText(server.url(u"/page"_s));
        QTest::keyClick(box->txtHost->lineEdit(), Qt::Key_Enter);
        QTRY_COMPARE_WITH_TIMEOUT(ended.count(), 2, 30000);
        QCOMPARE(box->Text1->toPlainText(), u"<html><body>Hej åäö €</body></html>"_s);
        QVERIFY(env.prompts->shown.isEmpty());
    }

    void emptyAnswerChangesNothing()
    {
        TestEnv env;
        LocalServer server;
        TcpBox *box = TcpBox::instance();
        QVERIFY(fetchInWindow(box, server.url(u"/empty"_s)));
        QVERIFY(env.prompts->shown.isEmpty());
        QVERIFY(!box->SSCommand3->isEnabled());
        QVERIFY(!QFileInfo::exists(TcpBox::resultPath()));
    }

    // Only web addresses are fetched; nothing goes out for anything else.
    void addressIsChecked_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << QString() << u"Ange sökvägen till server, t ex "_s;
        QTest::newRow("ftp") << u"ftp://127.0.0.1/"_s << u"http:// eller https://"_s;
        QTest::newRow("local file") << u"file:///etc/passwd"_s << u"http:// eller https://"_s;
        QTest::newRow("port out of range") << u"http://127.0.0.1:99999/"_s
                                           << u"Portnumret i adressen måste vara ett tal mellan 1 och 65535"_s;
        QTest::newRow("no server") << u"http:///index.htm"_s << u"Adressen saknar namn på server"_s;
    }
    void addressIsChecked()
    {
        QFETCH(QString, typed);
        QFETCH(QString, text);
        TestEnv env;
        TcpBox *box = TcpBox::instance();
        env.prompts->expect(text, Answer::OK, u"Felaktigt värde"_s);
        box->txtHost->setEditText(typed);
        box->cmdUtfor->click();
        QVERIFY(env.prompts->allUsed());
        QVERIFY(!box->isFetching());
        QVERIFY(!QFileInfo::exists(TcpBox::resultPath()));
    }

    void userCancels()
    {
        TestEnv env;
        LocalServer server;
        TcpBox *box = TcpBox::instance();
        box->txtHost->setEditText(server.url(u"/slow"_s));
        QSignalSpy ended(box, &TcpBox::fetchEnded);
        box->cmdUtfor->click();
        QTRY_VERIFY_WITH_TIMEOUT(box->Logg->text() == u"Mottager data..."_s, 20000);
        QVERIFY(box->Avbryt->isEnabled());
        QVERIFY(!box->cmdUtfor->isEnabled());
        box->Avbryt->click();
        QTRY_COMPARE_WITH_TIMEOUT(ended.count(), 1, 30000);
        QVERIFY(env.prompts->shown.isEmpty());
        QCOMPARE(box->Logg->text(), u"Hämtningen avbröts..."_s);
        QVERIFY(box->cmdUtfor->isEnabled());
        QVERIFY(!QApplication::overrideCursor());
    }

    void closingStopsTheFetch()
    {
        TestEnv env;
        LocalServer server;
        QPointer<TcpBox> box = TcpBox::instance();
        box->show();
        box->txtHost->setEditText(server.url(u"/stall"_s));
        box->cmdUtfor->click();
        QTRY_COMPARE_WITH_TIMEOUT(server.requests, 1, 30000);
        box->SSCommand1->click();
        QTRY_VERIFY_WITH_TIMEOUT(box.isNull(), 30000);
        QVERIFY(!TcpBox::isLoaded());
        QVERIFY(!QApplication::overrideCursor());
        QVERIFY(env.prompts->shown.isEmpty());
    }

    void addressList()
    {
        TestEnv env;
        TcpBox *box = TcpBox::instance();
        QCOMPARE(box->txtHost->count(), 0);
        box->txtHost->setEditText(u"www.orbelune.se/sida.htm"_s);
        box->SSCommand2->click();
        box->txtHost->setEditText(u"www.orbelune.se/sida.htm"_s);
        box->SSCommand2->click();
        QCOMPARE(content(TcpBox::urlListPath()), "www.orbelune.se/sida.htm\r\nwww.orbelune.se/sida.htm\r\n"_ba);
        QCOMPARE(box->txtHost->count(), 2);
        QCOMPARE(box->txtHost->currentIndex(), 0);

        env.prompts->expect(u"Adress till server saknas, försök igen..."_s, Answer::OK, u"Felaktiga värden angivna"_s);
        box->txtHost->setEditText(QString());
        box->SSCommand2->click();
        QVERIFY(env.prompts->allUsed());
        QCOMPARE(box->txtHost->count(), 2);

        // The own list is edited in the desktop's editor.
        box->Command1->click();
        QCOMPARE(env.launcher->opened, QList<QUrl>{QUrl::fromLocalFile(TcpBox::urlListPath())});
    }

    // The list is taken as it stands: the new address is added after the
    // last byte, in the file's own encoding and line breaks.
    void addressIsAppendedAsItStands_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QByteArray>("after");
        QTest::newRow("utf-8, LF") << "www.r\xc3\xa4ka.se/\nwww.b.se/\n"_ba << u"www.ö.se/å.htm"_s
                                   << "www.r\xc3\xa4ka.se/\nwww.b.se/\nwww.\xc3\xb6.se/\xc3\xa5.htm\n"_ba;
        QTest::newRow("windows-1252, CR LF") << "www.r\xe4ka.se/\r\n\r\n"_ba << u"www.ö.se/"_s
                                             << "www.r\xe4ka.se/\r\n\r\nwww.\xf6.se/\r\n"_ba;
        QTest::newRow("lone CR, no final break") << "a.se\rb.se"_ba << u"c.se"_s << "a.se\rb.se\rc.se\r"_ba;
        QTest::newRow("windows-1252, a letter it lacks") << "www.r\xe4ka.se/\r\n"_ba << u"www.Ω.se"_s
                                                         << "www.r\xc3\xa4ka.se/\r\nwww.\xce\xa9.se\r\n"_ba;
        QTest::newRow("no file yet") << QByteArray() << u"www.ny.se"_s << "www.ny.se\r\n"_ba;
    }

    void addressIsAppendedAsItStands()
    {
        QFETCH(QByteArray, before);
        QFETCH(QString, address);
        QFETCH(QByteArray, after);
        TestEnv env;
        if (!before.isEmpty())
            env.writeFile(u"%1/download urls.ini"_s.arg(QDir(env.root()).relativeFilePath(env.appPath())), before);
        TcpBox *box = TcpBox::instance();
        box->txtHost->setEditText(address);
        box->SSCommand2->click();
        QCOMPARE(content(TcpBox::urlListPath()), after);
        QVERIFY(env.prompts->shown.isEmpty());
        QCOMPARE(box->txtHost->itemText(box->txtHost->count() - 1), address);
    }

    void addressListOfEmptyLines()
    {
        TestEnv env;
        env.writeFile(u"%1/download urls.ini"_s.arg(QDir(env.root()).relativeFilePath(env.appPath())), "\r\n\r\n");
        TcpBox *box = TcpBox::instance();
        QCOMPARE(box->txtHost->count(), 2);
        QCOMPARE(box->txtHost->currentIndex(), 0);
        QCOMPARE(box->txtHost->currentText(), QString());
    }

    void noListNothingToEdit()
    {
        TestEnv env;
        TcpBox *box = TcpBox::instance();
        box->Command1->click();
        QVERIFY(env.launcher->opened.isEmpty());
        QVERIFY(env.prompts->shown.isEmpty());
    }

    // A password in an address is not stored in the clear; the rest of the
    // address is kept as typed.
    void addressIsStoredWithoutPassword_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::newRow("name and password") << u"http://anna:pw@www.orbelune.se/sida.htm"_s
                                           << u"http://anna@www.orbelune.se/sida.htm"_s;
        QTest::newRow("no scheme, a port") << u"anna:hemligt@a.se:8080/x"_s << u"anna@a.se:8080/x"_s;
        QTest::newRow("an @ in the password") << u"https://anna:p@ss@a.se/"_s << u"https://anna@a.se/"_s;
        QTest::newRow("name only") << u"https://anna@a.se/"_s << u"https://anna@a.se/"_s;
        QTest::newRow("in the query, not the address") << u"a.se/x?in=anna:pw@b"_s << u"a.se/x?in=anna:pw@b"_s;
        // Fetched trimmed, and stored so.
        QTest::newRow("a blank before") << u" http://anna:hemligt@host/"_s << u"http://anna@host/"_s;
        QTest::newRow("a tab before, blanks after") << u"\thttps://anna:hemligt@a.se/x  "_s << u"https://anna@a.se/x"_s;
    }
    void addressIsStoredWithoutPassword()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        TestEnv env;
        TcpBox *box = TcpBox::instance();
        box->txtHost->setEditText(typed);
        box->SSCommand2->click();
        QCOMPARE(content(TcpBox::urlListPath()), stored.toUtf8() + "\r\n");
        QCOMPARE(box->txtHost->itemText(0), stored);
    }

    // A reason phrase of 50 KB is shown as a short piece, said to be the
    // server's, in a message of ordinary size.
    void longReasonIsShortened()
    {
        TestEnv env;
        LocalServer server;
        TcpBox *box = TcpBox::instance();
        env.prompts->expect(u"Servern svarade med felkod 404 (Logga in igen på bank.example med ditt lösenord"_s, Answer::OK,
                            u"Dokumentet kunde inte hämtas"_s);
        QVERIFY(fetchInWindow(box, server.url(u"/long-reason"_s)));
        QVERIFY(env.prompts->allUsed());
        const QString text = env.prompts->shown.first().text;
        QVERIFY2(text.size() < 400, qPrintable(QString::number(text.size())));
        QVERIFY2(text.contains(u"…)"_s) && text.contains(u"Texten inom parentes kommer från servern."_s), qPrintable(text));
    }

    // A refused address of 90 KB keeps its beginning and its end in a message of ordinary size.
    void longRefusedAddressIsShortened()
    {
        TestEnv env;
        LocalServer server;
        TcpBox *box = TcpBox::instance();
        env.prompts->expect(u"Servern hänvisar vidare till adressen ftp://127.0.0.1/aaa"_s, Answer::OK,
                            u"Dokumentet kunde inte hämtas"_s);
        QVERIFY(fetchInWindow(box, server.url(u"/to-long-ftp"_s)));
        QVERIFY2(env.prompts->allUsed(), qPrintable(env.prompts->pending().join(u'|')));
        const QString text = env.prompts->shown.first().text;
        QVERIFY2(text.size() < 400, qPrintable(QString::number(text.size())));
        QVERIFY2(text.contains(u"…"_s) && text.contains(u"a/slut.htm, som inte följs"_s), qPrintable(text));
    }

    void openTheFetchedPage()
    {
        MainWindowWithEnv fx;
        // The link structure in view, where its tree is built.
        LoadDropbox(SidePanel::LinkStructure);
        LocalServer server;
        TcpBox::showModeless();
        QPointer<TcpBox> box = TcpBox::instance();
        QVERIFY(fetchInWindow(box, server.url(u"/page"_s)));
        fx.env.prompts->expect(u"\"nerladdat via http.htm\" är temporär fil"_s, Answer::OK, u"Viktigt"_s);
        box->SSCommand3->click();
        QVERIFY2(fx.env.prompts->allUsed(), qPrintable(fx.env.prompts->pending().join(u'|')));
        Form1 *doc = ActiveDocument();
        QVERIFY(doc);
        QCOMPARE(doc->Caption(), TcpBox::resultPath());
        QCOMPARE(doc->Text1->toRawText(), u"<html><body>Hej åäö €</body></html>\n"_s);
        QCOMPARE(fx.docCaptions(), QStringList{u"nerladdat via http.htm"_s});
        QCOMPARE(Services::settings().list(u"Recent Files"_s).size(), 1);
        // The side panel's link structure shows the page opened.
        QTreeWidgetItem *root = sidePanel()->linkPage->Tree->topLevelItem(0);
        QVERIFY(root && root->childCount() == 1);
        QCOMPARE(root->child(0)->text(0), u"nerladdat via http.htm"_s);
        QTRY_VERIFY_WITH_TIMEOUT(box.isNull(), 30000);
    }

    void openTheFetchedPageTwice()
    {
        MainWindowWithEnv fx;
        LocalServer server;
        TcpBox *box = TcpBox::instance();
        QVERIFY(fetchInWindow(box, server.url(u"/page"_s)));
        fx.env.prompts->expect(u"är temporär fil"_s, Answer::OK, u"Viktigt"_s);
        box->SSCommand3->click();
        QTRY_VERIFY_WITH_TIMEOUT(!TcpBox::isLoaded(), 30000);
        // Still open from the first time: the user is told and the window stays.
        box = TcpBox::instance();
        QVERIFY(fetchInWindow(box, server.url(u"/latin"_s)));
        fx.env.prompts->expect(u"är redan öppnat"_s, Answer::OK);
        box->SSCommand3->click();
        QVERIFY(fx.env.prompts->allUsed());
        QVERIFY(TcpBox::isLoaded());
        QCOMPARE(DocumentsInBandOrder().size(), 1);
    }
};

QTEST_MAIN(TstTcpBox)
#include "tst_TcpBox.moc"
