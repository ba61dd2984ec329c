#include <QtTest>
#include <QSslKey>
#include <QSslServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <atomic>
#include <chrono>
#include <dlfcn.h>
#include <optional>
#include <string>
#include <thread>

#include "sitetools/HttpFetch.h"
#include "support/TestCertificate.h"

using namespace Qt::StringLiterals;
using HttpFetch::Status;

namespace {

// Made before main() runs, on the thread that becomes the window's.
const std::thread::id windowThread = std::this_thread::get_id();
std::atomic<int> storeLoads{0};
std::atomic<int> storeLoadsOnWindowThread{0};
// The system's certificate store of this program: a file holding only the test certificate, so that a
// server of this machine is trusted by the system's store and by nothing else. Set before any fetcher is.
std::string standInStore;
// While set, the store is not read beside the window's loop: a fetch must wait for it.
std::atomic<bool> holdReading{false};

} // namespace

// OpenSSL's reading of a file of certificates into a store, counted by thread and read from the stand-in.
// Exported from the program, it comes before OpenSSL's own for libcurl as for the program (see the build).
extern "C" int X509_STORE_load_file(void *store, const char *file) noexcept
{
    ++storeLoads;
    if (std::this_thread::get_id() == windowThread)
        ++storeLoadsOnWindowThread;
    else
        while (holdReading)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    using Real = int (*)(void *, const char *);
    static const Real real = reinterpret_cast<Real>(dlsym(RTLD_NEXT, "X509_STORE_load_file"));
    return real ? real(store, standInStore.empty() ? file : standInStore.c_str()) : 0;
}

namespace {

// An https server of this machine on the test certificate, answering every request with one page.
class PageServer : public QObject {
public:
    PageServer()
    {
        QSslConfiguration config = QSslConfiguration::defaultConfiguration();
        config.setLocalCertificate(QSslCertificate(TestCertificate::certificatePem()));
        config.setPrivateKey(QSslKey(TestCertificate::privateKeyPem(), QSsl::Ec));
        m_server.setSslConfiguration(config);
        connect(&m_server, &QTcpServer::pendingConnectionAvailable, this, [this] {
            while (QTcpSocket *s = m_server.nextPendingConnection()) {
                ++connections;
                connect(s, &QTcpSocket::readyRead, s, [s] {
                    if (!s->readAll().contains("\r\n\r\n"))
                        return;
                    const QByteArray page = "<html><body>Hej</body></html>";
                    s->write("HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nContent-Length: " +
                             QByteArray::number(page.size()) + "\r\nConnection: close\r\n\r\n" + page);
                    s->disconnectFromHost();
                });
            }
        });
        m_server.listen(QHostAddress::LocalHost);
    }
    QUrl url() const { return QUrl(u"https://127.0.0.1:%1/"_s.arg(m_server.serverPort())); }
    int connections = 0;   // taken, their TLS set up

private:
    QSslServer m_server;
};

HttpFetch::Result fetch(const QUrl &url, const QList<QSslCertificate> &extraTrust = {})
{
    HttpFetcher f;
    f.setExtraTrust(extraTrust);
    std::optional<HttpFetch::Result> result;
    QObject::connect(&f, &HttpFetcher::finished, [&](const HttpFetch::Result &r) { result = r; });
    f.start(url, 30000);
    [&] { QTRY_VERIFY_WITH_TIMEOUT(result.has_value(), 60000); }();
    return result.value_or(HttpFetch::Result());
}

} // namespace

// How an https fetch comes to trust a server: the system's certificate store, read once for the
// program beside the window's loop, or certificates of one's own.
class TstFetchTrust : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        if (!QSslSocket::supportsSsl())
            QSKIP("No TLS library on this machine");
        QVERIFY(m_dir.isValid());
        QFile store(m_dir.filePath(u"ca.pem"_s));
        QVERIFY(store.open(QIODevice::WriteOnly) && store.write(TestCertificate::certificatePem()) > 0);
        store.close();
        standInStore = store.fileName().toStdString();
        holdReading = true;
    }

    // A first https fetch waits for the store, the window's loop going on meanwhile: the server is not
    // contacted until the store is read, a fetch cancelled meanwhile ends as cancelled and never goes on,
    // and one still waiting goes on once the store is read.
    void fetchWaitsForTheStore()
    {
        PageServer server;
        HttpFetcher cancelled, waiting;
        std::optional<HttpFetch::Result> first, second;
        int results = 0;
        connect(&cancelled, &HttpFetcher::finished, this, [&](const HttpFetch::Result &r) {
            first = r;
            ++results;
        });
        connect(&waiting, &HttpFetcher::finished, this, [&](const HttpFetch::Result &r) { second = r; });
        cancelled.start(server.url(), 30000);
        waiting.start(server.url(), 30000);
        QTest::qWait(300);
        QVERIFY(cancelled.isRunning() && waiting.isRunning());
        QCOMPARE(server.connections, 0);
        cancelled.cancel();
        QTRY_VERIFY_WITH_TIMEOUT(first.has_value(), 10000);
        QCOMPARE(first->status, Status::Cancelled);
        holdReading = false;
        QTRY_VERIFY_WITH_TIMEOUT(second.has_value(), 30000);
        QCOMPARE(second->status, Status::Ok);
        QTest::qWait(200);
        QCOMPARE(results, 1);
        QCOMPARE(server.connections, 1);
    }

    // Fetch after fetch, each by a fetcher of its own and started at once, as the first fetch of a
    // window is: the store is read once, never on the window's thread, and it is what trusts the server.
    void systemStoreIsReadOnceBesideTheLoop()
    {
        PageServer server;
        for (int i = 0; i < 3; ++i) {
            const HttpFetch::Result r = fetch(server.url());
            QCOMPARE(r.status, Status::Ok);
            QCOMPARE(r.text, u"<html><body>Hej</body></html>"_s);
        }
        QCOMPARE(storeLoadsOnWindowThread.load(), 0);
        QCOMPARE(storeLoads.load(), 1);
    }

    // Certificates of one's own are trusted as well.
    void ownCertificates()
    {
        PageServer server;
        const HttpFetch::Result own = fetch(server.url(), {QSslCertificate(TestCertificate::certificatePem())});
        QCOMPARE(own.status, Status::Ok);
        QCOMPARE(storeLoadsOnWindowThread.load(), 0);
    }

private:
    QTemporaryDir m_dir;
};

QTEST_MAIN(TstFetchTrust)
#include "tst_FetchTrust.moc"
