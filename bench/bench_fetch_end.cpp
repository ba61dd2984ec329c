// The end of a large answer to the page fetch, from a server on this machine: the longest stretch in
// which the event loop got no turn while the fetch ran, and how long it took, for an answer without a
// length that goes on past the 16 MB cap (it ends as too large) and for a page of 15 MB (made text
// before the result comes). Each row is fetched several times; the worst is printed.
// Then the same figure for a proxy that says yes to the tunnel and goes on with its head without end,
// on a quiet core and on one that three busy threads share with the window, and for a 15 MB page
// fetched in the window, from the end of its transfer until "Infoga i editor" (made text, shown,
// encoded and stored).
//   QT_QPA_PLATFORM=offscreen build/bench/bench_fetch_end
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <arpa/inet.h>
#include <atomic>
#include <netinet/in.h>
#include <optional>
#include <poll.h>
#include <pthread.h>
#include <sched.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "platform/AppPaths.h"
#include "platform/Services.h"
#include "sitetools/HttpFetch.h"
#include "sitetools/TcpBox.h"

namespace {

// "/flood": a head without a length, then bytes until the fetcher hangs up; "/page": 15 MB of one line.
class Server : public QObject {
public:
    Server()
    {
        connect(&m_server, &QTcpServer::pendingConnectionAvailable, this, [this] {
            while (QTcpSocket *s = m_server.nextPendingConnection())
                connect(s, &QTcpSocket::readyRead, s, [this, s] { answer(s); });
        });
        m_server.listen(QHostAddress::LocalHost);
        m_page = "<html><body>" + QByteArray(15 * 1024 * 1024, 'a') + "</body></html>";
    }
    QUrl url(const char *path) const
    {
        return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(QLatin1String(path)));
    }

private:
    void answer(QTcpSocket *s)
    {
        if (!s->readAll().contains(" /flood ")) {
            s->write("HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nContent-Length: " + QByteArray::number(m_page.size()) +
                     "\r\nConnection: close\r\n\r\n" + m_page);
            s->disconnectFromHost();
            return;
        }
        s->write("HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nConnection: close\r\n\r\n");
        const QByteArray chunk(256 * 1024, 'x');
        auto more = [s, chunk] {
            while (s->state() == QAbstractSocket::ConnectedState && s->bytesToWrite() < 1024 * 1024)
                s->write(chunk);
        };
        connect(s, &QTcpSocket::bytesWritten, s, more);
        more();
    }

    QTcpServer m_server;
    QByteArray m_page;
};

// A proxy in a thread of its own: to the first request it answers "200" and then header lines without
// end, as fast as they are taken, until the connection goes.
class FloodingProxy {
public:
    FloodingProxy()
    {
        m_listener = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof a;
        if (::bind(m_listener, reinterpret_cast<sockaddr *>(&a), sizeof a) == 0 && ::listen(m_listener, 4) == 0 &&
            ::getsockname(m_listener, reinterpret_cast<sockaddr *>(&a), &length) == 0)
            m_port = ntohs(a.sin_port);
        m_thread = std::thread([this] { run(); });
    }
    ~FloodingProxy()
    {
        m_stop = true;
        m_thread.join();
        ::close(m_listener);
    }
    QByteArray address() const { return "http://127.0.0.1:" + QByteArray::number(m_port); }

private:
    bool ready(int fd, short events)
    {
        while (!m_stop) {
            pollfd p{fd, events, 0};
            if (const int r = ::poll(&p, 1, 50); r > 0)
                return !(p.revents & (POLLERR | POLLHUP | POLLNVAL)) || (p.revents & events);
        }
        return false;
    }
    void run()
    {
        while (!m_stop) {
            if (!ready(m_listener, POLLIN))
                return;
            const int c = ::accept(m_listener, nullptr, nullptr);
            if (c < 0)
                continue;
            QByteArray out = "HTTP/1.1 200 Connection established\r\n";
            const QByteArray line = "X-Flood: " + QByteArray(200, 'a') + "\r\n";
            while (!m_stop && ready(c, POLLOUT)) {
                if (out.isEmpty())
                    out = line.repeated(64);
                const ssize_t n = ::send(c, out.constData(), size_t(out.size()), MSG_NOSIGNAL | MSG_DONTWAIT);
                if (n < 0 && errno != EAGAIN && errno != EINTR)
                    break;
                if (n > 0)
                    out.remove(0, n);
            }
            ::close(c);
        }
    }

    int m_listener = -1;
    quint16 m_port = 0;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

// The window's thread and three busy threads on one core while it lives.
class LoadedCore {
public:
    LoadedCore()
    {
        pthread_getaffinity_np(pthread_self(), sizeof m_old, &m_old);
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(qMax(0, sched_getcpu()), &one);
        pthread_setaffinity_np(pthread_self(), sizeof one, &one);
        for (int i = 0; i < 3; ++i)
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
    std::vector<std::thread> m_threads;
};

// Every message answered with OK, and shown on the terminal.
class AnswerOk : public Prompts {
public:
    int messageBox(const MessageRequest &r) override
    {
        std::fprintf(stderr, "  (meddelande: %s)\n", qPrintable(r.text));
        return Answer::OK;
    }
    QString inputBox(const QString &, const QString &, const QString &) override { return QString(); }
};

// The longest the event loop went without a turn from start() on.
class StallWatch {
public:
    void start()
    {
        m_longest = 0;
        m_clock.start();
        m_ticker.setInterval(0);
        QObject::connect(&m_ticker, &QTimer::timeout, [this] { m_longest = qMax(m_longest, m_clock.restart()); });
        m_ticker.start();
    }
    qint64 longest() const { return qMax(m_longest, m_clock.elapsed()); }

private:
    QElapsedTimer m_clock;
    QTimer m_ticker;
    qint64 m_longest = 0;
};

} // namespace

class BenchFetchEnd : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

private Q_SLOTS:
    void initTestCase()
    {
        qputenv("ORBELUNE_HOME", QFile::encodeName(m_dir.path() + QStringLiteral("/app")));
        AppPaths::ensureInstalled();
        Services::setPrompts(std::make_unique<AnswerOk>());
    }

    void longestWait_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("flood past the cap") << QStringLiteral("/flood");
        QTest::newRow("15 MB page") << QStringLiteral("/page");
    }
    void longestWait()
    {
        QFETCH(QString, path);
        Server server;
        qint64 worstWait = 0, worstTook = 0;
        for (int i = 0; i < 5; ++i) {
            HttpFetcher f;
            std::optional<HttpFetch::Result> result;
            connect(&f, &HttpFetcher::finished, this, [&](const HttpFetch::Result &r) { result = r; });
            QElapsedTimer clock, sinceTurn;
            qint64 longest = 0;
            QTimer ticker;
            ticker.setInterval(0);
            connect(&ticker, &QTimer::timeout, this, [&] { longest = qMax(longest, sinceTurn.restart()); });
            clock.start();
            sinceTurn.start();
            ticker.start();
            f.start(server.url(path.toLatin1().constData()), 30000);
            QTRY_VERIFY_WITH_TIMEOUT(result.has_value(), 60000);
            longest = qMax(longest, sinceTurn.elapsed());
            worstWait = qMax(worstWait, longest);
            worstTook = qMax(worstTook, clock.elapsed());
            QCOMPARE(result->status, path == QLatin1String("/page") ? HttpFetch::Status::Ok : HttpFetch::Status::TooLarge);
        }
        qInfo("%s: longest wait of the event loop %lld ms, the whole fetch %lld ms", qPrintable(path), worstWait,
              worstTook);
    }

    void proxyHeadWithoutEnd_data()
    {
        QTest::addColumn<bool>("busy");
        QTest::newRow("quiet core") << false;
        QTest::newRow("core shared with three busy threads") << true;
    }
    void proxyHeadWithoutEnd()
    {
        QFETCH(bool, busy);
        FloodingProxy proxy;
        const QByteArray old = qgetenv("https_proxy");
        qputenv("https_proxy", proxy.address());
        qint64 worstWait = 0, worstTook = 0;
        for (int i = 0; i < 10; ++i) {
            std::optional<LoadedCore> load;
            if (busy)
                load.emplace();
            HttpFetcher f;
            std::optional<HttpFetch::Result> result;
            connect(&f, &HttpFetcher::finished, this, [&](const HttpFetch::Result &r) { result = r; });
            StallWatch stalls;
            QElapsedTimer clock;
            clock.start();
            stalls.start();
            f.start(QUrl(QStringLiteral("https://sida.example/")), 30000);
            QTRY_VERIFY_WITH_TIMEOUT(result.has_value(), 60000);
            worstWait = qMax(worstWait, stalls.longest());
            worstTook = qMax(worstTook, clock.elapsed());
            QCOMPARE(result->status, HttpFetch::Status::ProxyError);
        }
        old.isNull() ? qunsetenv("https_proxy") : qputenv("https_proxy", old);
        qInfo("proxy's endless head, %s: longest wait of the event loop %lld ms, the whole fetch %lld ms",
              busy ? "busy core" : "quiet core", worstWait, worstTook);
    }

    // In the window, from the end of the transfer to the page stored and offered for insertion.
    void pageInTheWindow()
    {
        Server server;
        TcpBox *box = TcpBox::instance();
        box->show();
        auto *fetcher = box->findChild<HttpFetcher *>();
        QVERIFY(fetcher);
        qint64 worstWait = 0, worstTook = 0;
        for (int i = 0; i < 5; ++i) {
            StallWatch stalls;
            QElapsedTimer clock;
            const QMetaObject::Connection ended = connect(fetcher, &HttpFetcher::stateChanged, this, [&](int state) {
                if (state == 8) {
                    clock.start();
                    stalls.start();
                }
            });
            QSignalSpy done(box, &TcpBox::fetchEnded);
            box->txtHost->setEditText(server.url("/page").toString());
            box->cmdUtfor->click();
            QTRY_VERIFY_WITH_TIMEOUT(done.count() == 1, 60000);
            disconnect(ended);
            worstWait = qMax(worstWait, stalls.longest());
            worstTook = qMax(worstTook, clock.elapsed());
            QVERIFY(box->SSCommand3->isEnabled());
        }
        TcpBox::destroyInstance();
        qInfo("15 MB page in the window, from its transfer's end: longest wait of the event loop %lld ms, "
              "stored after %lld ms", worstWait, worstTook);
    }
};

QTEST_MAIN(BenchFetchEnd)
#include "bench_fetch_end.moc"
