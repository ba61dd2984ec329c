#include "sitetools/HttpFetch.h"

#include <QCoreApplication>
#include <QHostAddress>
#include <QPointer>
#include <QRegularExpression>
#include <QSocketNotifier>
#include <QThreadPool>
#include <QStringDecoder>
#include <QTimer>

#include <climits>
#include <functional>
#include <mutex>
#include <optional>
#include <curl/curl.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <tuple>
#include <utility>
#include <zlib.h>

namespace HttpFetch {

namespace {

// The authority of a typed address ("user:pw@host:port", "[::1]:port"), up to the path. Without
// letters, digits, "+", "-" or "." before "://" ("www.x.se", "localhost:8080/a") there is no scheme.
// Blanks before the address are no part of it: the fetch trims them, so the scheme is looked for after them.
QStringView authorityOf(const QString &text, bool *hasScheme = nullptr)
{
    static const QRegularExpression scheme(QStringLiteral("[A-Za-z][A-Za-z0-9+.\\-]*://"));
    static const QRegularExpression end(QStringLiteral("[/?#]"));
    qsizetype start = 0;
    while (start < text.size() && text.at(start).isSpace())
        ++start;
    const QRegularExpressionMatch m =
        scheme.match(text, start, QRegularExpression::NormalMatch, QRegularExpression::AnchorAtOffsetMatchOption);
    if (hasScheme)
        *hasScheme = m.hasMatch();
    const qsizetype from = m.hasMatch() ? m.capturedEnd() : start;
    const qsizetype to = text.indexOf(end, from);
    return QStringView(text).sliced(from, (to < 0 ? text.size() : to) - from);
}

// The codings a field lists, lower case, without empty ones.
QList<QByteArray> codingNames(const QByteArray &field)
{
    QList<QByteArray> names;
    for (const QByteArray &c : field.split(','))
        if (const QByteArray name = c.trimmed().toLower(); !name.isEmpty())
            names << name;
    return names;
}

// The character set a Content-Type names ("charset=", any case, quotes optional), lower case.
QString charsetOf(const QByteArray &contentType)
{
    static const QRegularExpression charset(QStringLiteral(";\\s*charset\\s*=\\s*[\"']?([^\"';\\s]*)"),
                                            QRegularExpression::CaseInsensitiveOption);
    return charset.match(QString::fromLatin1(contentType)).captured(1).toLower();
}

// Text for the editor: text/, and the XML and script types pages come as. No type leaves it to the bytes.
bool isTextType(const QByteArray &contentType)
{
    static const QList<QByteArray> others{"application/xml", "application/xhtml+xml", "application/javascript",
                                          "application/x-javascript", "application/json", "application/ecmascript"};
    const QByteArray type = contentType.split(';').value(0).trimmed().toLower();
    return type.isEmpty() || type.startsWith("text/") || type.endsWith("+xml") || others.contains(type);
}

// A URL handle of libcurl's that frees itself.
struct UrlFree {
    void operator()(CURLU *u) const { curl_url_cleanup(u); }
};
using UrlHandle = std::unique_ptr<CURLU, UrlFree>;

// One part of a parsed URL, empty when it has none.
QByteArray urlPart(CURLU *u, CURLUPart part)
{
    char *text = nullptr;
    if (curl_url_get(u, part, &text, 0) != CURLUE_OK)
        return QByteArray();
    QByteArray value(text);
    curl_free(text);
    return value;
}

// Whether no_proxy sends this server past the proxy, by libcurl's rules: "*" for every one; a name
// for itself and the names under it; an address, or a network in CIDR notation, for an address.
bool bypassesProxy(const QString &host, const QByteArray &noProxy)
{
    // Only "*" itself, blanks and all, as libcurl has it.
    const QString list = QString::fromLatin1(noProxy);
    if (list == QLatin1String("*"))
        return true;
    QString name = host.toLower();
    if (name.endsWith(u'.'))
        name.chop(1);
    QHostAddress address;
    const bool isAddress = address.setAddress(name);
    static const QRegularExpression separators(QStringLiteral("[\\s,]+"));
    for (QString entry : list.toLower().split(separators, Qt::SkipEmptyParts)) {
        if (isAddress) {
            const qsizetype slash = entry.indexOf(u'/');
            QString net = entry.left(slash);
            if (net.startsWith(u'[') && net.endsWith(u']'))
                net = net.mid(1, net.size() - 2);
            QHostAddress network;
            if (!network.setAddress(net) || network.protocol() != address.protocol())
                continue;
            bool ok = true;
            const int bits = slash < 0 ? (network.protocol() == QAbstractSocket::IPv4Protocol ? 32 : 128)
                                       : entry.mid(slash + 1).toInt(&ok);
            if (ok && address.isInSubnet(network, bits))
                return true;
        } else {
            if (entry.endsWith(u'.'))
                entry.chop(1);
            if (entry.startsWith(u'.'))
                entry.remove(0, 1);
            if (!entry.isEmpty() && (name == entry || name.endsWith(u'.' + entry)))
                return true;
        }
    }
    return false;
}

// The first of these variables that holds anything: one set to nothing counts as not set, as libcurl reads them.
std::optional<std::pair<QByteArray, QByteArray>> firstSet(const QList<QByteArray> &names)
{
    for (const QByteArray &name : names)
        if (QByteArray value = qgetenv(name.constData()); !value.isEmpty())
            return std::make_pair(name, value);
    return std::nullopt;
}

} // namespace

Proxy proxyFor(const QUrl &url)
{
    // The scheme's own variable first; HTTP_PROXY in capitals is not taken, as libcurl does not take it
    // (a web server sets it for its scripts from a request's "Proxy:" line).
    const QByteArray scheme = url.scheme().toLower().toLatin1();
    QList<QByteArray> names{scheme + "_proxy"};
    if (scheme != "http")
        names << scheme.toUpper() + "_PROXY";
    names << "all_proxy" << "ALL_PROXY";
    const auto chosen = firstSet(names);
    if (!chosen)
        return {};
    const auto noProxy = firstSet({"no_proxy", "NO_PROXY"});
    if (noProxy && bypassesProxy(url.host(), noProxy->second))
        return {};
    Proxy p;
    // Blanks around the address are dropped; blanks alone are refused by libcurl, as by the curl command,
    // rather than taken for no proxy at all.
    const QByteArray trimmed = chosen->second.trimmed();
    p.address = trimmed.isEmpty() ? chosen->second : trimmed;
    p.variable = QString::fromLatin1(chosen->first);
    // Named by its server and port only: the variable may hold a name and a password. Read as libcurl
    // reads it; a server that is not what follows the last "@" came out of a name or password with a
    // "/", "?" or "#" in it ("bob:12/x@proxy" is server "bob", port 12), and is neither shown nor used.
    const UrlHandle u(curl_url());
    QByteArray host;
    if (u && curl_url_set(u.get(), CURLUPART_URL, trimmed.constData(),
                          CURLU_NON_SUPPORT_SCHEME | CURLU_GUESS_SCHEME) == CURLUE_OK)
        host = urlPart(u.get(), CURLUPART_HOST);
    const qsizetype at = trimmed.lastIndexOf('@');
    if (host.isEmpty() || (at >= 0 && !trimmed.sliced(at + 1).toLower().startsWith(host.toLower()))) {
        p.malformed = true;
        return p;
    }
    // Only the kinds of proxy libcurl speaks; it takes its kind as it guesses it for a scheme left out
    // ("ftp.example:3128" is an FTP server), and would refuse any other before contacting it.
    const QByteArray kind = urlPart(u.get(), CURLUPART_SCHEME).toLower();
    static const QList<QByteArray> spoken{"http", "https", "socks", "socks4", "socks4a", "socks5", "socks5h"};
    if (!spoken.contains(kind)) {
        p.malformed = true;
        return p;
    }
    QByteArray port = urlPart(u.get(), CURLUPART_PORT);
    if (port.isEmpty())   // libcurl's own defaults for a proxy
        port = kind == "https" ? "443" : "1080";
    p.server = QString::fromLatin1(host + ':' + port);
    // A password alone is sent too, with an empty name.
    p.signsIn = !urlPart(u.get(), CURLUPART_USER).isEmpty() || !urlPart(u.get(), CURLUPART_PASSWORD).isEmpty();
    p.socks = kind.startsWith("socks");
    return p;
}

CheckedAddress checkAddress(const QString &typed)
{
    QString text = typed.trimmed();
    if (text.isEmpty())
        return {QUrl(), AddressProblem::Empty};
    bool hasScheme = false;
    authorityOf(text, &hasScheme);
    if (!hasScheme)
        text.prepend(QStringLiteral("http://"));
    const QString s = text.left(text.indexOf(QStringLiteral("://"))).toLower();
    if (s != QLatin1String("http") && s != QLatin1String("https"))
        return {QUrl(), AddressProblem::NotWeb};
    // The port as typed, if any: QUrl would take some that are none.
    QStringView host = authorityOf(text);
    host = host.sliced(host.lastIndexOf(u'@') + 1);
    const qsizetype colon = host.lastIndexOf(u':');
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,5}$"));
    const QString port = host.sliced(colon + 1).toString();
    if (colon >= 0 && host.lastIndexOf(u']') < colon &&
        (!digits.match(port).hasMatch() || port.toInt() < 1 || port.toInt() > 65535))
        return {QUrl(), AddressProblem::BadPort};
    const QUrl url(text, QUrl::TolerantMode);
    if (!url.isValid())
        return {QUrl(), AddressProblem::Malformed};
    if (url.host().isEmpty())
        return {QUrl(), AddressProblem::NoServer};
    return {url, AddressProblem::None};
}

QString withoutPassword(const QString &typed)
{
    const QStringView authority = authorityOf(typed);
    const qsizetype at = authority.lastIndexOf(u'@');
    const qsizetype colon = authority.first(qMax<qsizetype>(at, 0)).indexOf(u':');
    if (colon < 0)
        return typed;
    return QString(typed).remove(authority.data() - typed.constData() + colon, at - colon);
}

Decoded decodeBody(const QByteArray &body, const QByteArray &contentType)
{
    Decoded d;
    d.charset = charsetOf(contentType);
    d.notText = !isTextType(contentType);
    if (d.notText)
        return d;
    // A byte-order mark says more plainly than any header how the bytes are meant.
    QStringDecoder dec;
    if (const std::optional<QStringConverter::Encoding> marked = QStringConverter::encodingForData(body)) {
        dec = QStringDecoder(*marked, QStringDecoder::Flag::Stateless);
    } else if (d.charset.isEmpty()) {
        const TextCodec::Decoded doc = TextCodec::decodeDocument(body);
        d.text = doc.text;
        d.encoding = doc.encoding;
    } else if (const auto named = TextCodec::encodingNamed(d.charset.toStdString());
               named == TextCodec::Encoding::Windows1252) {
        d.text = TextCodec::decodeCp1252(body);
        d.encoding = TextCodec::Encoding::Windows1252;
    } else {
        dec = named ? QStringDecoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless)
                    : QStringDecoder(d.charset.toLatin1().constData(), QStringDecoder::Flag::Stateless);
        if (!dec.isValid())
            return d;
    }
    if (dec.isValid()) {
        QString text = dec.decode(body);
        // Qt's UTF-16 and UTF-32 decoders take a unit cut short, or a lone surrogate, without an error.
        const QByteArray name = QByteArray(dec.name()).toUpper();
        const qsizetype unit = name.startsWith("UTF-32") ? 4 : name.startsWith("UTF-16") ? 2 : 1;
        if (dec.hasError() || body.size() % unit != 0 || !text.isValidUtf16())
            return d;
        d.text = std::move(text);
        // Whatever else it came in, it is kept as UTF-8, which holds every character.
        d.encoding = TextCodec::Encoding::Utf8;
    }
    // NUL characters: binary data, which no editor window takes.
    d.notText = d.text.contains(QChar(0));
    d.ok = !d.notText;
    if (d.notText)
        d.text.clear();
    return d;
}

QString stateText(int state)
{
    static const char *const texts[] = {
        "Väntar på uppkoppling...", "Söker efter IP-adress...", "Ip-adress hittad...", "Kopplar upp mot host...",
        "Uppkoppling godkänd...",   "Begär överföring...",      "Väntar på svar...",   "Mottager data...",
        "Överföring klar...",       "Kopplar ner...",           "Uppkoppling avslutad...",
        "Fel uppstod, kontrollera nätverkskontakt...",          "Begäran ok, all data överfört...",
    };
    return state >= 0 && state <= 12 ? QString::fromUtf8(texts[state]) : QString();
}

// A packed page unpacked a piece at a time, counted as it grows: nothing beyond the cap is made.
class Unpacker {
public:
    enum class Result { Working, Ended, Damaged };
    // Nothing for a page sent as it is, nor (*known false) for any but one layer of gzip or deflate.
    static std::unique_ptr<Unpacker> forEncoding(const QByteArray &contentEncoding, bool *known)
    {
        QList<QByteArray> codings = codingNames(contentEncoding);
        codings.removeAll("identity");
        const QByteArray coding = codings.value(0);
        *known = codings.size() < 2 &&
                 (coding.isEmpty() || coding == "gzip" || coding == "x-gzip" || coding == "deflate");
        return *known && !coding.isEmpty() ? std::make_unique<Unpacker>(coding == "deflate") : nullptr;
    }

    explicit Unpacker(bool deflate) : m_deflate(deflate) {}
    ~Unpacker() { inflateEnd(&m_z); }   // a stream never started has nothing to end
    void feed(QByteArrayView packed)
    {
        if (m_state != Result::Working)
            return;
        // What is already unpacked is dropped, so the waiting input stays small.
        m_in.remove(0, m_used);
        m_used = 0;
        m_in.append(packed);
    }
    // Input not yet unpacked, or output held back from the last piece. Before a stream or between
    // gzip members it needs the two bytes of a header, however the bytes were sent.
    bool hasInput() const
    {
        const qsizetype left = m_in.size() - m_used;
        return m_state == Result::Working && ((!m_started || m_between) ? left >= 2 : (left > 0 || m_held));
    }
    // The stream ended where it should: at the end of a member, whatever follows it.
    bool ended() const { return m_state == Result::Ended || (m_state == Result::Working && m_between); }
    // Unpacks into out until the input is used up or budget bytes were added.
    Result unpack(QByteArray &out, qint64 budget)
    {
        while (m_state == Result::Working && budget > 0 && hasInput()) {
            if (!m_started || m_between) {
                begin();
                continue;
            }
            const qint64 piece = qMin<qint64>(budget, 256 * 1024);
            const qsizetype at = out.size();
            out.resize(at + piece);
            m_z.next_in = reinterpret_cast<Bytef *>(m_in.data() + m_used);
            m_z.avail_in = uInt(qMin<qint64>(m_in.size() - m_used, 1 << 30));
            m_z.next_out = reinterpret_cast<Bytef *>(out.data() + at);
            m_z.avail_out = uInt(piece);
            const int rc = inflate(&m_z, Z_NO_FLUSH);
            const qint64 in = qint64(reinterpret_cast<char *>(m_z.next_in) - (m_in.data() + m_used));
            const qint64 made = piece - m_z.avail_out;
            out.resize(at + made);
            m_used += in;
            budget -= made;
            // A full output piece may leave more inside, even with every input byte taken.
            m_held = m_z.avail_out == 0;
            if (rc == Z_STREAM_END) {
                // A gzip page may come in several members, one after another.
                m_between = true;
                m_held = false;
            } else if (rc != Z_OK && rc != Z_BUF_ERROR) {
                m_state = Result::Damaged;
            } else if (in == 0 && made == 0 && m_used < m_in.size()) {
                m_state = Result::Damaged;   // input it cannot take
            }
        }
        return m_state;
    }

private:
    // Starts a stream, or the next gzip member. The first bytes tell a zlib or gzip header from the raw
    // deflate data many servers send; after a member, anything but a gzip header is not the page's.
    void begin()
    {
        const uchar b0 = uchar(m_in.at(m_used)), b1 = uchar(m_in.at(m_used + 1));
        const bool gzipHeader = b0 == 0x1f && b1 == 0x8b;
        if (std::exchange(m_between, false)) {
            m_state = !gzipHeader                                     ? Result::Ended
                      : inflateReset2(&m_z, MAX_WBITS + 16) == Z_OK ? Result::Working
                                                                      : Result::Damaged;
            return;
        }
        const bool zlibHeader = (b0 & 0x0f) == Z_DEFLATED && (b0 >> 4) <= 7 && ((b0 << 8) | b1) % 31 == 0;
        // 32 on top of the window size: either a gzip or a zlib header.
        m_started = true;
        if (inflateInit2(&m_z, (!m_deflate || gzipHeader || zlibHeader) ? MAX_WBITS + 32 : -MAX_WBITS) != Z_OK)
            m_state = Result::Damaged;
    }

    z_stream m_z{};
    bool m_deflate = false;
    bool m_started = false;
    bool m_between = false;   // a member ended; the next may follow
    Result m_state = Result::Working;
    bool m_held = false;
    QByteArray m_in;
    qsizetype m_used = 0;
};

} // namespace HttpFetch

using HttpFetch::Status;

namespace {

constexpr qint64 SliceBytes = 1024 * 1024;   // unpacked before the window gets its turn again
constexpr int MaxRedirects = 10;
// A proxy's answer to the request for a tunnel is a few hundred bytes. One that goes on past this is no
// answer, and would be read without a return to the window for as long as it comes, a byte at a time: it
// is cut here, by its size, never by how long a call into libcurl takes, which on a busy machine says
// nothing of the proxy. Small enough that a busy machine reads it well within a tenth of a second.
constexpr qint64 ProxyHeadBytes = 4 * 1024;

bool isHttps(const QUrl &url) { return url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0; }

// The system's certificate store, the one libcurl would read for every https connection: read once for
// the whole program, on a thread of its own. Reading and parsing it takes long enough to be felt, and
// libcurl would do it inside its call on the window's thread at each fetch.
class SystemTrust {
public:
    static SystemTrust &instance()
    {
        static SystemTrust trust;
        return trust;
    }
    // Begins reading it, once; libcurl must have been set up.
    void load()
    {
        std::call_once(m_started, [this] {
            QByteArray file, path;
            if (CURL *e = curl_easy_init()) {
                char *text = nullptr;
                if (curl_easy_getinfo(e, CURLINFO_CAINFO, &text) == CURLE_OK && text)
                    file = text;
                text = nullptr;
                if (curl_easy_getinfo(e, CURLINFO_CAPATH, &text) == CURLE_OK && text)
                    path = text;
                curl_easy_cleanup(e);
            }
            QThreadPool::globalInstance()->start([this, file, path] {
                X509_STORE *store = X509_STORE_new();
                // A store that could not be read trusts nothing: the server is then not trusted, as with libcurl.
                if (store && !file.isEmpty())
                    X509_STORE_load_file(store, file.constData());
                if (store && !path.isEmpty())
                    X509_STORE_load_path(store, path.constData());
                ERR_clear_error();
                {
                    const std::lock_guard<std::mutex> lock(m_mutex);
                    m_store = store;
                    m_loaded = true;
                }
                QMetaObject::invokeMethod(QCoreApplication::instance(), [this] { wakeWaiting(); }, Qt::QueuedConnection);
            });
        });
    }
    // The store once read (kept for the program's life), else null.
    X509_STORE *store(bool *loaded = nullptr)
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        if (loaded)
            *loaded = m_loaded;
        return m_store;
    }
    // Calls back on the window's thread once the store is read, unless the receiver is gone by then.
    void whenLoaded(QObject *receiver, std::function<void()> call)
    {
        load();
        bool loaded = false;
        store(&loaded);
        m_waiting.append({QPointer<QObject>(receiver), std::move(call)});
        if (loaded)
            QMetaObject::invokeMethod(QCoreApplication::instance(), [this] { wakeWaiting(); }, Qt::QueuedConnection);
    }

private:
    // On the window's thread, as are the waiting themselves.
    void wakeWaiting()
    {
        for (const auto &[receiver, call] : std::exchange(m_waiting, {}))
            if (receiver)
                call();
    }

    std::once_flag m_started;
    std::mutex m_mutex;
    X509_STORE *m_store = nullptr;
    bool m_loaded = false;
    QList<std::pair<QPointer<QObject>, std::function<void()>>> m_waiting;
};
bool isRedirect(int code) { return code == 301 || code == 302 || code == 303 || code == 307 || code == 308; }

// Every value of one field of the latest answer, as libcurl read the head.
QList<QByteArray> fieldValues(CURL *easy, const char *name)
{
    QList<QByteArray> values;
    curl_header *h = nullptr;
    for (size_t i = 0; curl_easy_header(easy, name, i, CURLH_HEADER, -1, &h) == CURLHE_OK; ++i)
        values << QByteArray(h->value).trimmed();
    return values;
}

// What libcurl's errors mean to the user; the others depend on how far the answer came.
constexpr std::tuple<CURLcode, Status, const char *> Errors[] = {
    {CURLE_COULDNT_RESOLVE_HOST, Status::NetworkError, "namnet på servern kunde inte hittas"},
    {CURLE_COULDNT_CONNECT, Status::NetworkError, "ingen förbindelse kunde upprättas med datorn"},
    {CURLE_OPERATION_TIMEDOUT, Status::TooSlow, ""},
    {CURLE_PARTIAL_FILE, Status::Cut, ""},
    {CURLE_GOT_NOTHING, Status::TransferError, "servern stängde förbindelsen utan att svara"},
    {CURLE_UNSUPPORTED_PROTOCOL, Status::TransferError, "servern svarade inte som en web-server"},
    {CURLE_WEIRD_SERVER_REPLY, Status::TransferError, "servern svarade inte som en web-server"},
    {CURLE_SEND_ERROR, Status::TransferError, "förbindelsen med servern bröts"},
    {CURLE_PEER_FAILED_VERIFICATION, Status::SslError, ""},
    {CURLE_SSL_CONNECT_ERROR, Status::SslError, "ingen säker förbindelse (TLS) kunde upprättas med servern"},
};

} // namespace

HttpFetcher::HttpFetcher(QObject *parent)
    : QObject(parent)
    , m_timer(new QTimer(this))
    , m_curlTimer(new QTimer(this))
    , m_pumpTimer(new QTimer(this))
{
    curl_global_init(CURL_GLOBAL_DEFAULT);   // counted: only the first call does anything
    // Read while the user types the address, so the first https fetch seldom waits for it.
    SystemTrust::instance().load();
    m_multi = curl_multi_init();
    curl_multi_setopt(m_multi, CURLMOPT_SOCKETFUNCTION, +[](CURL *, curl_socket_t fd, int what, void *self, void *) {
        static_cast<HttpFetcher *>(self)->watch(fd, what);
        return 0;
    });
    curl_multi_setopt(m_multi, CURLMOPT_SOCKETDATA, this);
    curl_multi_setopt(m_multi, CURLMOPT_TIMERFUNCTION, +[](CURLM *, long ms, void *self) {
        QTimer *t = static_cast<HttpFetcher *>(self)->m_curlTimer;
        ms < 0 ? t->stop() : t->start(int(qMin<long>(ms, INT_MAX)));
        return 0;
    });
    curl_multi_setopt(m_multi, CURLMOPT_TIMERDATA, this);
    for (QTimer *t : {m_timer, m_curlTimer, m_pumpTimer})
        t->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, [this] {
        if (proxyPending(true))
            return stop(Status::ProxyError, QStringLiteral("svarade inte inom avbrottstiden"));
        stop(Status::Timeout);
    });
    connect(m_curlTimer, &QTimer::timeout, this, [this] { drive(CURL_SOCKET_TIMEOUT, 0); });
    connect(m_pumpTimer, &QTimer::timeout, this, &HttpFetcher::pump);
}

HttpFetcher::~HttpFetcher()
{
    dropTransfer();
    curl_multi_cleanup(m_multi);
}

// libcurl says which of its sockets to watch, and for what.
void HttpFetcher::watch(qintptr fd, int what)
{
    std::array<QSocketNotifier *, 2> &pair = m_notifiers[fd];
    for (const int type : {0, 1}) {
        if (!pair[type]) {
            pair[type] = new QSocketNotifier(fd, type == 0 ? QSocketNotifier::Read : QSocketNotifier::Write, this);
            connect(pair[type], &QSocketNotifier::activated, this,
                    [this, fd, type] { drive(fd, type == 0 ? CURL_CSELECT_IN : CURL_CSELECT_OUT); });
        }
        pair[type]->setEnabled(what == CURL_POLL_INOUT || what == (type == 0 ? CURL_POLL_IN : CURL_POLL_OUT));
        // Perhaps the very notifier that called: it goes once it has returned.
        if (what == CURL_POLL_REMOVE)
            pair[type]->deleteLater();
    }
    if (what == CURL_POLL_REMOVE)
        m_notifiers.remove(fd);
}

void HttpFetcher::drive(qintptr fd, int mask)
{
    if (mask)
        m_timer->start();   // a sign of life
    int left = 0;
    m_inCurl = true;
    curl_multi_socket_action(m_multi, curl_socket_t(fd), mask, &left);
    m_inCurl = false;
    // Once libcurl has returned: ends what is decided.
    while (CURLMsg *msg = curl_multi_info_read(m_multi, &left))
        if (msg->msg == CURLMSG_DONE && msg->easy_handle == m_easy && !m_decided)
            transferEnded(msg->data.result);
    if (m_decided)
        stop(m_result.status, m_result.errorString);
}

void HttpFetcher::start(const QUrl &url, int timeoutMs, qint64 maxBytes, int wholeMs)
{
    m_reading.reset();   // a page still being made text is given up on
    dropTransfer();
    m_maxBytes = maxBytes;
    m_redirects = 0;
    const int timeout = qMax(1, timeoutMs);
    m_deadline.setRemainingTime(wholeMs > 0 ? wholeMs : qint64(timeout) * HttpFetch::WholeFetchTimeouts);
    m_running = true;
    m_timer->start(timeout);
    for (const int state : {0, 1})
        Q_EMIT stateChanged(state);
    startHop(url);
}

void HttpFetcher::startHop(const QUrl &url)
{
    ++m_hops;
    m_result = HttpFetch::Result();
    m_result.finalUrl = url;
    m_proxyTlsBegun = false;
    m_decided = m_receiving = m_connected = m_tunnelUp = m_paused = m_transferDone = m_overCap = false;
    m_body.clear();
    m_rawBytes = 0;
    m_proxyHead = 0;
    m_proxyReads = 0;
    m_serverSpoke = false;
    m_unpacker.reset();
    // The limit is on the whole fetch, however many hops it takes.
    const qint64 left = m_deadline.remainingTime();
    if (left <= 0)
        return stop(Status::TooSlow);
    // The proxy is chosen here, so a failing one can be named; libcurl looks at no variable itself.
    m_proxy = HttpFetch::proxyFor(url);
    if (m_proxy.malformed) {
        // Told once the window has had its turn, as any other ending is.
        decide(Status::BadProxy);
        return m_curlTimer->start(0);
    }
    // Servers are trusted by the system's store, read beside the window's loop; until it is, the fetch waits.
    // Certificates of one's own are few and read at once.
    m_systemTrust = isHttps(url) && m_extraTrust.isEmpty();
    // An https proxy's own certificate is checked against the same store; its TLS set-up comes first.
    m_proxyTls = m_proxy.address.left(8).toLower() == "https://";
    if ((m_systemTrust || m_proxyTls) && !SystemTrust::instance().store()) {
        const quint64 hop = m_hops;
        SystemTrust::instance().whenLoaded(this, [this, hop, url] {
            if (m_running && hop == m_hops && !m_easy && !m_decided)
                startHop(url);
        });
        return;
    }
    CURL *e = m_easy = curl_easy_init();
    curl_easy_setopt(e, CURLOPT_URL, url.adjusted(QUrl::RemoveUserInfo | QUrl::RemoveFragment).toEncoded().constData());
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    // A name still being looked up is left to its thread: nothing waits for a lookup given up on.
    curl_easy_setopt(e, CURLOPT_QUICK_EXIT, 1L);
    curl_easy_setopt(e, CURLOPT_PROXY, m_proxy.address.constData());
    curl_easy_setopt(e, CURLOPT_NOPROXY, "");
    curl_easy_setopt(e, CURLOPT_FORBID_REUSE, 1L);
    curl_easy_setopt(e, CURLOPT_USERAGENT, "Orbelune");
    // Packed pages are unpacked here, a piece at a time, against the cap.
    curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "gzip, deflate");
    curl_easy_setopt(e, CURLOPT_HTTP_CONTENT_DECODING, 0L);
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, long(left));
    // The proxy's answer to the request for a tunnel comes to onHeader, which tells when the tunnel is up.
    curl_easy_setopt(e, CURLOPT_SUPPRESS_CONNECT_HEADERS, 0L);
    if (!url.userName().isEmpty()) {
        // Offered as Basic, once, when the server asks for it.
        curl_easy_setopt(e, CURLOPT_HTTPAUTH, CURLAUTH_BASIC | CURLAUTH_ONLY);
        curl_easy_setopt(e, CURLOPT_USERNAME, url.userName(QUrl::FullyDecoded).toUtf8().constData());
        curl_easy_setopt(e, CURLOPT_PASSWORD, url.password(QUrl::FullyDecoded).toUtf8().constData());
    }
    QByteArray pem;
    for (const QSslCertificate &c : std::as_const(m_extraTrust))
        pem += c.toPem();
    curl_blob blob{pem.data(), size_t(pem.size()), CURL_BLOB_COPY};
    if (!pem.isEmpty())
        curl_easy_setopt(e, CURLOPT_CAINFO_BLOB, &blob);
    if (m_systemTrust) {
        // libcurl reads nothing itself: the store read once is put in place as the TLS set-up begins.
        curl_easy_setopt(e, CURLOPT_CAINFO, nullptr);
        curl_easy_setopt(e, CURLOPT_CAPATH, nullptr);
    }
    if (m_proxyTls) {
        curl_easy_setopt(e, CURLOPT_PROXY_CAINFO, nullptr);
        curl_easy_setopt(e, CURLOPT_PROXY_CAPATH, nullptr);
    }
    curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &HttpFetcher::onHeader);
    curl_easy_setopt(e, CURLOPT_HEADERDATA, this);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &HttpFetcher::onBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, this);
    // Called for every TLS set-up, an https proxy's own first. The server's begins through a SOCKS proxy
    // once connected to the server, and for an HTTP proxy after its answer to the request for a tunnel.
    curl_easy_setopt(e, CURLOPT_SSL_CTX_FUNCTION, +[](CURL *, void *context, void *self) {
        auto *f = static_cast<HttpFetcher *>(self);
        auto *ctx = static_cast<SSL_CTX *>(context);
        const bool forProxy = f->m_proxyTls && !std::exchange(f->m_proxyTlsBegun, true);
        if (!forProxy) {
            f->m_tunnelUp = f->m_tunnelUp || f->m_proxy.socks;
            // Whether the server said anything at all through the tunnel.
            SSL_CTX_set_msg_callback(ctx, +[](int written, int, int, const void *, size_t, SSL *, void *self) {
                if (!written)
                    static_cast<HttpFetcher *>(self)->m_serverSpoke = true;
            });
            SSL_CTX_set_msg_callback_arg(ctx, f);
        }
        if (X509_STORE *store = (forProxy || f->m_systemTrust) ? SystemTrust::instance().store() : nullptr) {
            // Shared by every connection: each holds a count on it.
            X509_STORE_up_ref(store);
            SSL_CTX_set_cert_store(ctx, store);
        }
        return CURLE_OK;
    });
    curl_easy_setopt(e, CURLOPT_SSL_CTX_DATA, this);
    // Connected, and the request about to go.
    curl_easy_setopt(e, CURLOPT_PREREQFUNCTION, +[](void *self, char *, char *, int, int) {
        auto *f = static_cast<HttpFetcher *>(self);
        f->m_connected = true;
        f->m_tunnelUp = f->m_tunnelUp || f->m_proxy.socks;
        for (int state = 2; state <= 6; ++state)
            Q_EMIT f->stateChanged(state);
        return f->m_decided ? CURL_PREREQFUNC_ABORT : CURL_PREREQFUNC_OK;
    });
    curl_easy_setopt(e, CURLOPT_PREREQDATA, this);
    // Called again and again while libcurl reads, also where it reads on without returning.
    curl_easy_setopt(e, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(e, CURLOPT_XFERINFOFUNCTION, +[](void *self, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
        return static_cast<HttpFetcher *>(self)->onProgress();
    });
    curl_easy_setopt(e, CURLOPT_XFERINFODATA, this);
    curl_multi_add_handle(m_multi, e);
}

// Whether libcurl is to give up the transfer now. A proxy's answer to the request for a tunnel is read
// without a return to the window for as long as bytes come: a refusal with a body that never ends would
// hold the whole program, and the time limits of libcurl with it.
int HttpFetcher::onProgress()
{
    if (m_decided)
        return 1;
    if (!m_easy)
        return 0;
    if (proxyPending(true)) {
        // The refusal is known by its status line; what follows it is of no use, as no other sign-in is tried.
        long code = 0;
        curl_easy_getinfo(m_easy, CURLINFO_HTTP_CONNECTCODE, &code);
        if (code >= 300) {
            refuse(code, true);
            return 1;
        }
        // libcurl reads the answer a byte at a time, and looks in here after each: an answer that goes on
        // without a line end, within one call or over many, a byte at a time, is cut by the same size as
        // one of many lines. The count goes on over the whole answer; the few looks with no byte read
        // (libcurl's timer, about once a second) weigh nothing against it.
        if (++m_proxyReads > ProxyHeadBytes) {
            decide(Status::ProxyError, QStringLiteral("svarade inte som en proxyserver, utan skickade data utan slut"));
            return 1;
        }
        if (m_deadline.hasExpired()) {
            decide(Status::ProxyError, QStringLiteral("gav ingen förbindelse inom hämtningens tidsgräns"));
            return 1;
        }
    }
    if (m_deadline.hasExpired()) {
        decide(Status::TooSlow);
        return 1;
    }
    return 0;
}

// A line of an HTTP proxy's answer to the request for a tunnel. Its end, with a yes, puts the tunnel up:
// from there the fetch is the server's, the TLS set-up first, and the server's own limits apply.
bool HttpFetcher::proxyAnswered(QByteArrayView line)
{
    m_timer->start();   // a sign of life of the proxy's
    m_proxyHead += line.size();
    if (m_proxyHead > ProxyHeadBytes) {
        decide(Status::ProxyError, QStringLiteral("svarade inte som en proxyserver, utan skickade data utan slut"));
        return false;
    }
    if (!line.trimmed().isEmpty())
        return true;
    long code = 0;
    curl_easy_getinfo(m_easy, CURLINFO_HTTP_CONNECTCODE, &code);
    if (code >= 300)
        refuse(code, true);
    m_tunnelUp = code >= 200 && code < 300;
    return !m_decided;
}

size_t HttpFetcher::onHeader(char *data, size_t size, size_t count, void *self)
{
    auto *f = static_cast<HttpFetcher *>(self);
    const QByteArrayView line(data, qsizetype(size * count));
    // Before the request went, and through no tunnel yet: the proxy's answer to the request for one.
    if (!f->m_connected && !f->m_tunnelUp && !f->m_proxy.address.isEmpty())
        return f->proxyAnswered(line) ? size * count : 0;
    f->m_timer->start();
    if (!std::exchange(f->m_receiving, true))
        Q_EMIT f->stateChanged(7);
    // libcurl has read the status line; the words after the code are the server's own.
    if (line.startsWith("HTTP/")) {
        f->m_result.httpStatus = 0;
        f->m_result.httpReason = QString::fromLatin1(line).section(u' ', 2).trimmed();
    } else if (line.trimmed().isEmpty() && f->m_result.httpStatus == 0 && !f->m_decided) {
        f->headEnded();
    }
    return f->m_decided ? 0 : size * count;
}

// A whole head is in: whether its body is taken is decided here.
void HttpFetcher::headEnded()
{
    long code = 0;
    curl_easy_getinfo(m_easy, CURLINFO_RESPONSE_CODE, &code);
    if (code < 200)
        return;   // an interim answer: the real one follows
    m_result.httpStatus = int(code);
    // Sent on, or not: either way its body is nobody's, and may never end.
    if (isRedirect(int(code)))
        return redirect();
    if (code >= 300)
        return;   // told once libcurl is through: a 401 may get its sign-in
    // Only chunked, once: gzip under the chunks, or chunks in chunks, would pass for the page. One length.
    const QList<QByteArray> transfer = fieldValues(m_easy, "Transfer-Encoding");
    const QList<QByteArray> lengths = fieldValues(m_easy, "Content-Length");
    if ((!transfer.isEmpty() && HttpFetch::codingNames(transfer.join(',')) != QList<QByteArray>{"chunked"}) ||
        lengths.count(lengths.value(0)) != lengths.size())
        return decide(Status::BadTransfer);
    bool known = true;
    m_unpacker = HttpFetch::Unpacker::forEncoding(fieldValues(m_easy, "Content-Encoding").join(','), &known);
    m_result.packed = m_unpacker || !known;
    if (!known)
        return decide(Status::BadPacking);
    m_result.contentType = fieldValues(m_easy, "Content-Type").value(0);
    // The cap is the page's: a length beyond it is known too large before a byte of it comes.
    bool numeric = false;
    if (const qint64 length = lengths.value(0).toLongLong(&numeric); numeric && length > m_maxBytes)
        decide(Status::TooLarge);
}

size_t HttpFetcher::onBody(char *data, size_t size, size_t count, void *self)
{
    auto *f = static_cast<HttpFetcher *>(self);
    const qsizetype n = qsizetype(size * count);
    f->m_timer->start();
    if (f->m_result.httpStatus >= 300)
        f->refuse(f->m_result.httpStatus);
    if (f->m_decided)
        return 0;
    if (f->m_unpacker && f->m_unpacker->hasInput()) {
        // The unpacker is behind: libcurl keeps these bytes until it has caught up.
        f->m_paused = true;
        return CURL_WRITEFUNC_PAUSE;
    }
    f->m_rawBytes += n;
    if (f->m_unpacker) {
        f->m_unpacker->feed(QByteArrayView(data, n));
        f->m_pumpTimer->start();
    } else {
        const qint64 room = f->m_maxBytes - f->m_body.size();
        f->makeRoom(qMin<qint64>(n, room));
        f->m_body.append(data, qMin<qint64>(n, room));
        if (n > room) {
            f->m_overCap = true;
            f->decide(Status::TooLarge);
        }
    }
    curl_off_t total = -1;
    curl_easy_getinfo(f->m_easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &total);
    Q_EMIT f->progress(f->m_rawBytes, total);
    return f->m_decided ? 0 : size_t(n);   // a slot may have cancelled
}

// Unpacks one slice, then lets the window have its turn before the next.
void HttpFetcher::pump()
{
    if (!m_running)
        return;
    if (m_unpacker) {
        const qint64 budget = qMin(m_maxBytes - m_body.size(), SliceBytes);
        makeRoom(budget);
        auto state = m_unpacker->unpack(m_body, budget);
        // Full: one byte more, unpacked aside, is enough to know the page is too large.
        if (state == HttpFetch::Unpacker::Result::Working && m_body.size() == m_maxBytes && m_unpacker->hasInput()) {
            QByteArray beyond;
            state = m_unpacker->unpack(beyond, 1);
            m_overCap = !beyond.isEmpty();
        }
        m_timer->start();
        if (state == HttpFetch::Unpacker::Result::Damaged)
            return stop(Status::BadPacking);
        if (m_overCap)
            return stop(Status::TooLarge);
        if (m_unpacker->hasInput())
            return m_pumpTimer->start();
    }
    // A packed stream cut before its end is damaged; no bytes at all is an empty page, packed or not.
    if (m_transferDone)
        return stop(m_unpacker && m_rawBytes > 0 && !m_unpacker->ended() ? Status::BadPacking : Status::Ok);
    if (!std::exchange(m_paused, false))
        return;
    m_inCurl = true;
    curl_easy_pause(m_easy, CURLPAUSE_CONT);
    m_inCurl = false;
    drive(CURL_SOCKET_TIMEOUT, 0);
}

void HttpFetcher::transferEnded(int result)
{
    const int status = m_result.httpStatus;
    if (result == CURLE_OK) {
        m_transferDone = true;
        return status >= 300 ? refuse(status) : pump();
    }
    // Out of time before a tunnel through the proxy was made, whatever it had said by then.
    if (result == CURLE_OPERATION_TIMEDOUT && proxyPending(true))
        return decide(Status::ProxyError, QStringLiteral("gav ingen förbindelse inom hämtningens tidsgräns"));
    // Whatever goes wrong before the proxy has done its part is the proxy's, not the server's: it could not
    // be reached, hung up, or answered not as a proxy does.
    if (proxyPending(false)) {
        const QString notAProxy = QStringLiteral("svarade inte som en proxyserver");
        long headBytes = 0;
        switch (result) {
        case CURLE_COULDNT_RESOLVE_PROXY:
            return decide(Status::ProxyError, QStringLiteral("kunde inte hittas, namnet är okänt"));
        case CURLE_COULDNT_CONNECT:
            return decide(Status::ProxyError, QStringLiteral("svarade inte, ingen förbindelse kunde upprättas med den"));
        case CURLE_RECV_ERROR:
            // Lines that are no answer to the request for a tunnel, or none at all.
            curl_easy_getinfo(m_easy, CURLINFO_HEADER_SIZE, &headBytes);
            if (headBytes > 0)
                return decide(Status::ProxyError, notAProxy);
            [[fallthrough]];
        case CURLE_GOT_NOTHING:
        case CURLE_SEND_ERROR:
            return decide(Status::ProxyError, QStringLiteral("stängde förbindelsen utan att svara"));
        case CURLE_UNSUPPORTED_PROTOCOL:
        case CURLE_WEIRD_SERVER_REPLY:
            return decide(Status::ProxyError, notAProxy);
        case CURLE_PROXY:
            return socksFailed();
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CONNECT_ERROR:
            // An https proxy, whose own certificate or TLS set-up failed.
            return decide(Status::ProxyError, QStringLiteral("gav ingen säker förbindelse (TLS)"));
        case CURLE_OPERATION_TIMEDOUT:
            break;   // the request went: the server behind the proxy was slow
        default:
            if (!m_connected)
                return decide(Status::ProxyError, notAProxy);
            break;
        }
    }
    // The proxy said yes to the tunnel, and then the connection ended before a byte of the server's came
    // through it: the proxy closed it, whatever the server would have said.
    if (!m_proxy.address.isEmpty() && m_tunnelUp && !m_receiving && !m_serverSpoke && isHttps(m_result.finalUrl) &&
        (result == CURLE_SSL_CONNECT_ERROR || result == CURLE_RECV_ERROR || result == CURLE_GOT_NOTHING ||
         result == CURLE_SEND_ERROR))
        return decide(Status::ProxyError,
                      QStringLiteral("godtog förbindelsen till servern men stängde den innan servern hann svara"));
    for (const auto &[code, why, text] : Errors)
        if (code == result)
            return decide(why, QString::fromUtf8(text));
    long osError = 0, headBytes = 0;
    curl_easy_getinfo(m_easy, CURLINFO_OS_ERRNO, &osError);
    curl_easy_getinfo(m_easy, CURLINFO_HEADER_SIZE, &headBytes);
    // libcurl takes a head line up to 100 KB and a head up to 300 KB.
    if (status == 0 && osError == 0 && (result == CURLE_OUT_OF_MEMORY || headBytes > 100 * 1024))
        return decide(Status::TransferError, QStringLiteral("servern skickade ett för långt svarshuvud"));
    // Chunks that do not add up, or a line that broke.
    const bool chunked = !fieldValues(m_easy, "Transfer-Encoding").isEmpty();
    if (result == CURLE_RECV_ERROR && m_receiving)
        return decide(osError == 0 && chunked ? Status::BadTransfer : Status::Cut);
    decide(Status::TransferError, result == CURLE_RECV_ERROR
                                      ? QStringLiteral("förbindelsen med servern bröts")
                                      : QStringLiteral("överföringen misslyckades (libcurl-fel %1)").arg(result));
}

// Sent on, as the head says: what is followed, and with what, is ours. Decided as the head ends.
void HttpFetcher::redirect()
{
    const QByteArray location = fieldValues(m_easy, "Location").value(0);
    if (location.isEmpty())
        return decide(Status::HttpError);
    // Bytes outside printable ASCII (Latin-1 from old servers) are encoded as they stand, not as UTF-8.
    QByteArray sent;
    for (const char c : location)
        sent += c > ' ' && c < 0x7f ? QByteArray(1, c) : '%' + QByteArray(1, c).toHex().toUpper();
    // Relative to the address this hop asked for, as libcurl reads URLs; one it cannot read stays as sent.
    QByteArray resolved = sent;
    const HttpFetch::UrlHandle u(curl_url());
    const QByteArray base = m_result.finalUrl.adjusted(QUrl::RemoveUserInfo | QUrl::RemoveFragment).toEncoded();
    if (u && curl_url_set(u.get(), CURLUPART_URL, base.constData(), 0) == CURLUE_OK &&
        curl_url_set(u.get(), CURLUPART_URL, sent.constData(), CURLU_NON_SUPPORT_SCHEME) == CURLUE_OK)
        resolved = HttpFetch::urlPart(u.get(), CURLUPART_URL);
    // Only to a web page, and never from https down to http.
    QUrl next = HttpFetch::checkAddress(QString::fromLatin1(resolved)).url;
    if (!next.isValid() || (isHttps(m_result.finalUrl) && !isHttps(next))) {
        m_result.refusedAddress = next.isValid() ? next.toString() : QString::fromLatin1(resolved);
        return decide(Status::BadRedirect);
    }
    if (++m_redirects > MaxRedirects)
        return decide(Status::TooManyRedirects);
    // The name and password go only to where they were typed for.
    const QUrl &from = m_result.finalUrl;
    const int port = isHttps(next) ? 443 : 80;
    const bool same = isHttps(next) == isHttps(from) && next.port(port) == from.port(port) &&
                      next.host().compare(from.host(), Qt::CaseInsensitive) == 0;
    next.setUserInfo(same ? from.userInfo() : QString());
    m_next = next;
    decide(Status::Ok);
}

// Through a proxy, and no answer came through it, nor is a tunnel through it up: the proxy has yet to
// do its part, and what goes wrong now is its failure, as a working one answers for a server that
// fails. Silence is the proxy's only before the request could go: after that, the server behind it
// may be slow.
bool HttpFetcher::proxyPending(bool silent) const
{
    return !m_proxy.address.isEmpty() && !m_tunnelUp && !m_receiving && !(silent && m_connected);
}

// An answer that is no page: the server's error, or a proxy that refuses or wants a sign-in (407).
void HttpFetcher::refuse(long code, bool byProxy)
{
    if (!byProxy && code != 407)
        return decide(Status::HttpError);
    if (m_proxy.address.isEmpty())   // a proxy of the network, in the server's place
        return decide(Status::TransferError,
                      QStringLiteral("proxyservern kräver inloggning med namn och lösenord (felkod %1)").arg(code));
    decide(Status::ProxyRefused, (code != 407      ? QStringLiteral("vägrade att förmedla förbindelsen (felkod %1)")
                                  : m_proxy.signsIn ? QStringLiteral("godtog inte det namn och lösenord som anges för den (felkod %1)")
                                                    : QStringLiteral("kräver inloggning med namn och lösenord (felkod %1)"))
                                     .arg(code));
}

// A SOCKS proxy that failed in the handshake, told by what libcurl found.
void HttpFetcher::socksFailed()
{
    long why = CURLPX_OK;
    curl_easy_getinfo(m_easy, CURLINFO_PROXY_ERROR, &why);
    switch (why) {
    case CURLPX_NO_AUTH:
    case CURLPX_USER_REJECTED:
        return decide(Status::ProxyRefused, m_proxy.signsIn
                                                ? QStringLiteral("godtog inte det namn och lösenord som anges för den")
                                                : QStringLiteral("kräver inloggning med namn och lösenord"));
    case CURLPX_REPLY_CONNECTION_REFUSED:
    case CURLPX_REPLY_GENERAL_SERVER_FAILURE:
    case CURLPX_REPLY_HOST_UNREACHABLE:
    case CURLPX_REPLY_NETWORK_UNREACHABLE:
    case CURLPX_REPLY_NOT_ALLOWED:
    case CURLPX_REPLY_TTL_EXPIRED:
    case CURLPX_REQUEST_FAILED:
        return decide(Status::ProxyRefused, QStringLiteral("kunde inte förmedla förbindelsen till servern"));
    case CURLPX_CLOSED:
        return decide(Status::ProxyError, QStringLiteral("stängde förbindelsen utan att svara"));
    default:
        return decide(Status::ProxyError, QStringLiteral("svarade inte som en proxyserver"));
    }
}

// The first word on how the hop ends holds.
void HttpFetcher::decide(Status why, const QString &error)
{
    if (!std::exchange(m_decided, true)) {
        m_result.status = why;
        m_result.errorString = error;
        if (why == Status::ProxyError || why == Status::ProxyRefused || why == Status::BadProxy) {
            m_result.proxy = m_proxy.server;
            m_result.proxyVariable = m_proxy.variable;
        }
    }
}

void HttpFetcher::dropTransfer()
{
    // An unfinished transfer's connection is closed at once.
    if (CURL *e = std::exchange(m_easy, nullptr)) {
        curl_multi_remove_handle(m_multi, e);
        curl_easy_cleanup(e);
    }
}

// A page made text on a thread of its own. The fetcher waiting for it knows it by this, and may give up
// on it, or go.
struct HttpFetcher::PageReading {
    QByteArray body;
    QByteArray contentType;
};

void HttpFetcher::stop(Status why, const QString &error)
{
    // A page that came and is being read is ended only by the user.
    if (!m_running || m_reading)
        return;
    decide(why, error);
    if (m_inCurl)
        return;   // libcurl has to let go of the transfer first; drive() comes back here
    dropTransfer();
    m_pumpTimer->stop();
    if (m_result.status == Status::Ok && m_next.isValid())
        return startHop(std::exchange(m_next, QUrl()));
    m_timer->stop();
    m_unpacker.reset();
    m_result.received = m_body.size() + (m_overCap ? 1 : 0);
    if (m_result.status != Status::Ok) {
        m_body.clear();
        return finish(std::exchange(m_result, HttpFetch::Result()));
    }
    // The page is made text beside the window's loop: for a large one that takes longer than a turn may.
    const auto job =
        std::make_shared<PageReading>(PageReading{std::exchange(m_body, QByteArray()), m_result.contentType});
    m_reading = job;
    const QPointer<HttpFetcher> self(this);
    Q_EMIT stateChanged(8);
    if (!self || m_reading != job)
        return;   // a slot has ended it, or the fetcher
    QThreadPool::globalInstance()->start([self, job] {
        const HttpFetch::Decoded page = HttpFetch::decodeBody(job->body, job->contentType);
        job->body = QByteArray();
        // Back on the window's thread; the fetcher may be gone by then.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, job, page] {
                if (self)
                    self->pageRead(job, page);
            },
            Qt::QueuedConnection);
    });
}

void HttpFetcher::cancel()
{
    if (!m_reading)
        return stop(Status::Cancelled);
    m_reading.reset();
    m_result.status = Status::Cancelled;
    finish(std::exchange(m_result, HttpFetch::Result()));
}

void HttpFetcher::pageRead(const std::shared_ptr<PageReading> &job, const HttpFetch::Decoded &page)
{
    if (job != m_reading)
        return;   // given up on
    m_reading.reset();
    HttpFetch::Result res = std::exchange(m_result, HttpFetch::Result());
    res.status = page.ok ? Status::Ok : page.notText ? Status::NotText : Status::BadEncoding;
    res.text = page.text;
    res.encoding = page.encoding;
    res.charset = page.charset;
    finish(res);
}

void HttpFetcher::finish(const HttpFetch::Result &res)
{
    m_running = false;
    m_timer->stop();
    const QPointer<HttpFetcher> self(this);
    Q_EMIT stateChanged(res.status == Status::Ok ? 12 : 11);
    if (self)
        Q_EMIT finished(res);
}

// Room for more bytes of the page. It grows by doubling, as the page does, but never past the cap:
// a page that reaches the cap leaves no buffer of twice its size, filled by copying the whole.
void HttpFetcher::makeRoom(qint64 more)
{
    const qint64 needed = m_body.size() + more;
    if (needed > m_body.capacity())
        m_body.reserve(qsizetype(qMin(m_maxBytes, qMax(needed, 2 * qint64(m_body.capacity())))));
}
