// The end of a large answer to the page fetch, from a server on this machine: the longest stretch in
// which the event loop got no turn while the fetch ran, and how long it took, for an answer without a
// length that goes on past the 16 MB cap (it ends as too large) and for a page of 15 MB (made text
// before the result comes). Each row is fetched several times; the worst is printed.
//   QT_QPA_PLATFORM=offscreen build/bench/bench_fetch_end
#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>

#include <optional>

#include "sitetools/HttpFetch.h"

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

} // namespace

class BenchFetchEnd : public QObject {
    Q_OBJECT

private Q_SLOTS:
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
};

QTEST_MAIN(BenchFetchEnd)
#include "bench_fetch_end.moc"
