#include "sitetools/HttpFetch.h"

#include <QPointer>
#include <QRegularExpression>
#include <QSslConfiguration>
#include <QSslSocket>
#include <QTcpSocket>
#include <QStringDecoder>
#include <QTimer>

#include <algorithm>
#include <climits>
#include <zlib.h>

namespace HttpFetch {

namespace {

// The port of an authority ("user:pw@host:port", "[::1]:port"), as typed;
// nothing when none is given.
std::optional<QString> typedPort(const QString &afterScheme)
{
    const qsizetype end = afterScheme.indexOf(QRegularExpression(QStringLiteral("[/?#]")));
    QString authority = end < 0 ? afterScheme : afterScheme.left(end);
    authority = authority.mid(authority.lastIndexOf(u'@') + 1);
    const qsizetype colon = authority.lastIndexOf(u':');
    if (colon < 0 || authority.lastIndexOf(u']') > colon)
        return std::nullopt;
    return authority.mid(colon + 1);
}

} // namespace

CheckedAddress checkAddress(const QString &typed)
{
    CheckedAddress c;
    QString text = typed.trimmed();
    if (text.isEmpty()) {
        c.problem = AddressProblem::Empty;
        return c;
    }
    // A scheme is letters, digits, "+", "-" or "." before "://"; anything
    // else ("www.x.se", "localhost:8080/a") is a server name without one.
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.\\-]*://"));
    if (!scheme.match(text).hasMatch())
        text.prepend(QStringLiteral("http://"));
    const qsizetype sep = text.indexOf(QStringLiteral("://"));
    const QString s = text.left(sep).toLower();
    if (s != QLatin1String("http") && s != QLatin1String("https")) {
        c.problem = AddressProblem::NotWeb;
        return c;
    }
    if (const std::optional<QString> port = typedPort(text.mid(sep + 3))) {
        bool ok = false;
        const int n = port->toInt(&ok);
        static const QRegularExpression digits(QStringLiteral("^[0-9]{1,5}$"));
        if (!digits.match(*port).hasMatch() || !ok || n < 1 || n > 65535) {
            c.problem = AddressProblem::BadPort;
            return c;
        }
    }
    const QUrl url(text, QUrl::TolerantMode);
    if (!url.isValid())
        c.problem = AddressProblem::Malformed;
    else if (url.host().isEmpty())
        c.problem = AddressProblem::NoServer;
    else
        c.url = url;
    return c;
}

namespace {

// The codings a field lists, lower case, without empty ones.
QList<QByteArray> codingNames(const QByteArray &field)
{
    QList<QByteArray> names;
    for (const QByteArray &c : field.split(','))
        if (const QByteArray name = c.trimmed().toLower(); !name.isEmpty())
            names << name;
    return names;
}

QString charsetOf(const QByteArray &contentType)
{
    const QList<QByteArray> params = contentType.split(';');
    for (qsizetype i = 1; i < params.size(); ++i) {
        const QByteArray p = params.at(i).trimmed();
        const qsizetype eq = p.indexOf('=');
        if (eq < 0 || p.left(eq).trimmed().toLower() != "charset")
            continue;
        QByteArray value = p.mid(eq + 1).trimmed();
        if (value.size() >= 2 && (value.startsWith('"') || value.startsWith('\'')) && value.endsWith(value.at(0)))
            value = value.mid(1, value.size() - 2);
        return QString::fromLatin1(value.trimmed()).toLower();
    }
    return QString();
}

bool isUtf8Name(const QString &name)
{
    return name == QLatin1String("utf-8") || name == QLatin1String("utf8") ||
           name == QLatin1String("unicode-1-1-utf-8");
}

// Web pages that name Latin-1 or ASCII are written in Windows-1252 in
// practice, and every byte has a character in it.
bool isWindows1252Name(const QString &name)
{
    static const QStringList names{
        QStringLiteral("windows-1252"), QStringLiteral("cp1252"),     QStringLiteral("x-cp1252"),
        QStringLiteral("iso-8859-1"),   QStringLiteral("iso8859-1"),  QStringLiteral("iso_8859-1"),
        QStringLiteral("latin1"),       QStringLiteral("latin-1"),    QStringLiteral("l1"),
        QStringLiteral("us-ascii"),     QStringLiteral("ascii"),      QStringLiteral("iso-ir-100"),
        QStringLiteral("cp819"),        QStringLiteral("ibm819"),
    };
    return names.contains(name);
}

// Text for the editor: any text/ type, and the XML and script types web
// pages are also sent as. No type at all leaves it to the bytes.
bool isTextType(const QByteArray &contentType)
{
    const QByteArray type = contentType.split(';').value(0).trimmed().toLower();
    if (type.isEmpty() || type.startsWith("text/") || type.endsWith("+xml"))
        return true;
    static const QList<QByteArray> others{"application/xml", "application/xhtml+xml", "application/javascript",
                                          "application/x-javascript", "application/json", "application/ecmascript"};
    return others.contains(type);
}

} // namespace

Decoded decodeBody(const QByteArray &body, const QByteArray &contentType)
{
    Decoded d;
    d.charset = charsetOf(contentType);
    if (!isTextType(contentType)) {
        d.notText = true;
        return d;
    }
    // A byte-order mark says more plainly than any header how the bytes are meant.
    QStringDecoder dec;
    QByteArrayView bytes = body;
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        dec = QStringDecoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        bytes = bytes.sliced(3);
    } else if (bytes.startsWith("\xFF\xFE")) {
        dec = QStringDecoder(QStringDecoder::Utf16LE, QStringDecoder::Flag::Stateless);
        bytes = bytes.sliced(2);
    } else if (bytes.startsWith("\xFE\xFF")) {
        dec = QStringDecoder(QStringDecoder::Utf16BE, QStringDecoder::Flag::Stateless);
        bytes = bytes.sliced(2);
    } else if (d.charset.isEmpty()) {
        const TextCodec::Decoded doc = TextCodec::decodeDocument(body);
        d.text = doc.text;
        d.encoding = doc.encoding;
    } else if (isWindows1252Name(d.charset)) {
        d.text = TextCodec::decodeCp1252(body);
        d.encoding = TextCodec::Encoding::Windows1252;
    } else {
        dec = isUtf8Name(d.charset) ? QStringDecoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless)
                                    : QStringDecoder(d.charset.toLatin1().constData(), QStringDecoder::Flag::Stateless);
        if (!dec.isValid())
            return d;
    }
    if (dec.isValid()) {
        QString text = dec.decode(bytes);
        // Qt's UTF-16 and UTF-32 decoders turn a last unit cut short, or a
        // lone surrogate, into a replacement character without an error.
        const QByteArray name = QByteArray(dec.name()).toUpper();
        const qsizetype unit = name.startsWith("UTF-32") ? 4 : name.startsWith("UTF-16") ? 2 : 1;
        if (dec.hasError() || bytes.size() % unit != 0 || !text.isValidUtf16())
            return d;
        d.text = std::move(text);
        // Whatever else it came in, it is kept as UTF-8, which holds every character.
        d.encoding = TextCodec::Encoding::Utf8;
    }
    // NUL characters: binary data, which no editor window takes.
    if (d.text.contains(QChar(0))) {
        d.notText = true;
        d.text.clear();
        return d;
    }
    d.ok = true;
    return d;
}

QString stateText(int state)
{
    static const char *const texts[] = {
        "Väntar på uppkoppling...",
        "Söker efter IP-adress...",
        "Ip-adress hittad...",
        "Kopplar upp mot host...",
        "Uppkoppling godkänd...",
        "Begär överföring...",
        "Väntar på svar...",
        "Mottager data...",
        "Överföring klar...",
        "Kopplar ner...",
        "Uppkoppling avslutad...",
        "Fel uppstod, kontrollera nätverkskontakt...",
        "Begäran ok, all data överfört...",
    };
    if (state < 0 || state > 12)
        return QString();
    return QString::fromUtf8(texts[state]);
}

// A compressed page unpacked a piece at a time, so what it grows to is
// counted as it grows and nothing beyond the cap is ever made.
class Unpacker {
public:
    enum class Result { Working, Ended, Damaged };

    // Nothing for a page sent as it is, and nothing with *known false for
    // a packing we did not ask for.
    static std::unique_ptr<Unpacker> forEncoding(const QByteArray &contentEncoding, bool *known)
    {
        *known = true;
        QList<QByteArray> codings = codingNames(contentEncoding);
        codings.removeAll("identity");
        if (codings.isEmpty())
            return nullptr;
        // Only what we ask for: one layer of gzip or deflate.
        if (codings.size() != 1 || (codings.first() != "gzip" && codings.first() != "x-gzip" &&
                                    codings.first() != "deflate")) {
            *known = false;
            return nullptr;
        }
        return std::make_unique<Unpacker>(codings.first() == "deflate");
    }

    explicit Unpacker(bool deflate) : m_deflate(deflate) {}
    ~Unpacker()
    {
        if (m_started)
            inflateEnd(&m_z);
    }
    Unpacker(const Unpacker &) = delete;
    Unpacker &operator=(const Unpacker &) = delete;

    void feed(QByteArrayView packed)
    {
        if (m_state != Result::Working)
            return;
        // What is already unpacked is dropped, so the waiting input stays small.
        m_in.remove(0, m_used);
        m_used = 0;
        m_in.append(packed);
    }
    // Work it can do now: input not yet unpacked, or output still held back
    // from the last piece. Before a stream or between gzip members it needs
    // the two bytes of a header to go on, however the bytes were sent.
    bool hasInput() const
    {
        if (m_state != Result::Working)
            return false;
        const qsizetype left = m_in.size() - m_used;
        return (!m_started || m_between) ? left >= 2 : (left > 0 || m_held);
    }
    // The stream ended where it should: at the end of a member, whatever
    // follows it.
    bool ended() const { return m_state == Result::Ended || (m_state == Result::Working && m_between); }

    // Unpacks into out until the input is used up or at most budget bytes
    // were added; *used tells how much input went in.
    Result unpack(QByteArray &out, qint64 budget, qint64 *used)
    {
        *used = 0;
        while (m_state == Result::Working && budget > 0 && hasInput()) {
            if (!m_started || m_between) {
                if (!begin())
                    break;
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
            *used += in;
            budget -= made;
            // A full output piece may leave more output inside the
            // unpacker, even with every input byte taken.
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
    // Starts a stream, or the next gzip member. The first bytes tell a zlib
    // or gzip header from raw deflate data, which many servers send for
    // "deflate"; after a member only another gzip header goes on, and
    // anything else is not part of the page.
    bool begin()
    {
        const uchar b0 = uchar(m_in.at(m_used)), b1 = uchar(m_in.at(m_used + 1));
        const bool gzipHeader = b0 == 0x1f && b1 == 0x8b;
        if (m_between) {
            m_between = false;
            if (!gzipHeader) {
                m_state = Result::Ended;
                return false;
            }
            if (inflateReset2(&m_z, MAX_WBITS + 16) != Z_OK)
                m_state = Result::Damaged;
            return m_state == Result::Working;
        }
        const bool zlibHeader = (b0 & 0x0f) == Z_DEFLATED && (b0 >> 4) <= 7 && ((b0 << 8) | b1) % 31 == 0;
        // 32 on top of the window size: either a gzip or a zlib header.
        const int bits = (!m_deflate || gzipHeader || zlibHeader) ? MAX_WBITS + 32 : -MAX_WBITS;
        m_started = inflateInit2(&m_z, bits) == Z_OK;
        if (!m_started)
            m_state = Result::Damaged;
        return m_started;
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

// How much the fetch does before the window gets its turn again: bytes read
// from the network plus bytes taken apart plus bytes unpacked.
constexpr qint64 SliceBytes = 1024 * 1024;
// How much is read at a time, and how far the socket reads ahead of us.
constexpr qint64 ReadPiece = 64 * 1024;
constexpr qint64 ReadAhead = 256 * 1024;
// A head longer than this is not an answer anyone sends.
constexpr qsizetype MaxHeadBytes = 64 * 1024;
constexpr qsizetype MaxChunkLine = 1024;
constexpr int MaxRedirects = 10;

bool isHttps(const QUrl &url)
{
    return url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0;
}

// A decimal length: digits only, nothing it cannot hold.
std::optional<qint64> parseLength(QByteArrayView text)
{
    text = text.trimmed();
    if (text.isEmpty() || text.size() > 18)
        return std::nullopt;
    qint64 n = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        n = n * 10 + (c - '0');
    }
    return n;
}

// A chunk size: hexadecimal digits, at most what a qint64 holds.
std::optional<qint64> parseChunkSize(QByteArrayView text)
{
    const qsizetype semicolon = text.indexOf(';');
    if (semicolon >= 0)
        text = text.first(semicolon);
    text = text.trimmed();
    if (text.isEmpty())
        return std::nullopt;
    quint64 n = 0;
    for (const char c : text) {
        const int digit = c >= '0' && c <= '9' ? c - '0'
                          : c >= 'a' && c <= 'f' ? c - 'a' + 10
                          : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                 : -1;
        if (digit < 0 || n > (quint64(LLONG_MAX) >> 4))
            return std::nullopt;
        n = (n << 4) | quint64(digit);
    }
    if (n > quint64(LLONG_MAX))
        return std::nullopt;
    return qint64(n);
}

} // namespace

HttpFetcher::HttpFetcher(QObject *parent)
    : QObject(parent)
    , m_timer(new QTimer(this))
    , m_deadline(new QTimer(this))
    , m_pumpTimer(new QTimer(this))
{
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, [this] { stop(Status::Timeout); });
    m_deadline->setSingleShot(true);
    connect(m_deadline, &QTimer::timeout, this, [this] { stop(Status::TooSlow); });
    m_pumpTimer->setSingleShot(true);
    m_pumpTimer->setInterval(0);
    connect(m_pumpTimer, &QTimer::timeout, this, &HttpFetcher::pump);
}

HttpFetcher::~HttpFetcher()
{
    closeSocket();
}

void HttpFetcher::closeSocket()
{
    if (QTcpSocket *s = m_socket) {
        m_socket = nullptr;
        s->disconnect(this);
        // At once, whatever the server is still sending.
        s->abort();
        s->deleteLater();
    }
}

void HttpFetcher::resetResponse()
{
    m_in.clear();
    m_inPos = 0;
    m_phase = Phase::Head;
    m_status = 0;
    m_reason.clear();
    m_contentType.clear();
    m_packed = false;
    m_framing = Framing::UntilClose;
    m_chunk = Chunk::Size;
    m_left = 0;
    m_trailerBytes = 0;
    m_body.clear();
    m_rawBytes = 0;
    m_unpacker.reset();
    m_peerClosed = false;
    m_broken = false;
    m_receiving = false;
}

void HttpFetcher::start(const QUrl &url, int timeoutMs, qint64 maxBytes, int wholeMs)
{
    closeSocket();
    m_timer->stop();
    m_deadline->stop();
    m_pumpTimer->stop();
    resetResponse();
    m_running = true;
    m_maxBytes = maxBytes;
    m_redirects = 0;
    m_authTried = false;

    const int timeout = qMax(1, timeoutMs);
    m_timer->setInterval(timeout);
    m_timer->start();
    m_deadline->setInterval(wholeMs > 0 ? wholeMs
                                        : int(qMin<qint64>(qint64(timeout) * HttpFetch::WholeFetchTimeouts, INT_MAX)));
    m_deadline->start();
    Q_EMIT stateChanged(0);
    Q_EMIT stateChanged(1);
    connectTo(url);
}

void HttpFetcher::connectTo(const QUrl &url)
{
    closeSocket();
    resetResponse();
    m_url = url;
    const bool secure = isHttps(url);
    QTcpSocket *s = nullptr;
    if (secure) {
        auto *ssl = new QSslSocket(this);
        if (!m_extraTrust.isEmpty()) {
            QSslConfiguration config = ssl->sslConfiguration();
            config.addCaCertificates(m_extraTrust);
            ssl->setSslConfiguration(config);
        }
        connect(ssl, &QSslSocket::encrypted, this, &HttpFetcher::sendRequest);
        s = ssl;
    } else {
        s = new QTcpSocket(this);
        connect(s, &QTcpSocket::connected, this, &HttpFetcher::sendRequest);
    }
    m_socket = s;
    // The socket reads no further ahead than this, so what waits for us
    // stays small however fast the server sends.
    s->setReadBufferSize(ReadAhead);
    connect(s, &QAbstractSocket::hostFound, this, [this] {
        alive();
        Q_EMIT stateChanged(2);
        Q_EMIT stateChanged(3);
    });
    connect(s, &QIODevice::bytesWritten, this, &HttpFetcher::alive);
    connect(s, &QIODevice::readyRead, this, [this] {
        alive();
        if (!m_receiving) {
            m_receiving = true;
            Q_EMIT stateChanged(7);
        }
        schedule();
    });
    connect(s, &QAbstractSocket::disconnected, this, [this] {
        m_peerClosed = true;
        schedule();
    });
    connect(s, &QAbstractSocket::errorOccurred, this, &HttpFetcher::onSocketError);
    const quint16 port = quint16(url.port(secure ? 443 : 80));
    if (secure)
        static_cast<QSslSocket *>(s)->connectToHostEncrypted(url.host(), port);
    else
        s->connectToHost(url.host(), port);
}

void HttpFetcher::sendRequest()
{
    if (!m_socket)
        return;
    alive();
    Q_EMIT stateChanged(4);
    Q_EMIT stateChanged(5);
    QByteArray target = m_url.toEncoded(QUrl::RemoveScheme | QUrl::RemoveAuthority | QUrl::RemoveFragment);
    if (!target.startsWith('/'))
        target.prepend('/');
    QByteArray request = "GET " + target + " HTTP/1.1\r\nHost: " +
                         m_url.authority(QUrl::RemoveUserInfo | QUrl::FullyEncoded).toLatin1() +
                         "\r\nUser-Agent: Orbelune\r\nAccept: text/html, */*;q=0.5\r\n"
                         // Packed pages are unpacked here, a piece at a time, against the cap.
                         "Accept-Encoding: gzip, deflate\r\nConnection: close\r\n";
    if (m_authTried) {
        const QByteArray pair = m_url.userName(QUrl::FullyDecoded).toUtf8() + ':' +
                                m_url.password(QUrl::FullyDecoded).toUtf8();
        request += "Authorization: Basic " + pair.toBase64() + "\r\n";
    }
    request += "\r\n";
    m_socket->write(request);
    Q_EMIT stateChanged(6);
}

void HttpFetcher::onSocketError()
{
    QTcpSocket *s = m_socket;
    if (!s)
        return;
    const QAbstractSocket::SocketError error = s->error();
    // The server hung up, or the line broke: what came until then decides.
    if (m_receiving || error == QAbstractSocket::RemoteHostClosedError) {
        m_peerClosed = true;
        m_broken = error != QAbstractSocket::RemoteHostClosedError;
        schedule();
        return;
    }
    switch (error) {
    case QAbstractSocket::ConnectionRefusedError:
    case QAbstractSocket::HostNotFoundError:
    case QAbstractSocket::NetworkError:
    case QAbstractSocket::SocketTimeoutError:
    case QAbstractSocket::ProxyConnectionRefusedError:
    case QAbstractSocket::ProxyNotFoundError:
    case QAbstractSocket::ProxyConnectionTimeoutError:
        // Nobody answered at that address.
        stop(Status::NetworkError, s->errorString());
        return;
    case QAbstractSocket::SslHandshakeFailedError:
    case QAbstractSocket::SslInternalError:
    case QAbstractSocket::SslInvalidUserDataError:
        stop(Status::SslError, s->errorString());
        return;
    default:
        stop(Status::TransferError, s->errorString());
        return;
    }
}

void HttpFetcher::cancel()
{
    stop(Status::Cancelled);
}

void HttpFetcher::alive()
{
    if (m_running)
        m_timer->start();
}

void HttpFetcher::schedule()
{
    if (m_running && !m_pumpTimer->isActive())
        m_pumpTimer->start();
}

// Takes in what the server sent, one slice at a time: each slice reads,
// takes apart and unpacks about SliceBytes and then lets the window answer
// before the next. A step that can do nothing ends the slice, so a spent
// budget never turns into a loop that does not let go.
void HttpFetcher::pump()
{
    if (!m_running)
        return;
    const QPointer<HttpFetcher> self(this);
    qint64 work = 0;
    bool any = false;
    while (work < SliceBytes) {
        bool progressed = false;
        if (!step(work, progressed) || !self)
            return;   // ended
        if (!progressed)
            break;
        any = true;
    }
    if (any) {
        alive();
        const bool known = m_phase == Phase::Body && m_framing == Framing::Length;
        Q_EMIT progress(m_rawBytes, known ? m_rawBytes + m_left : -1);
        schedule();
        return;
    }
    // Nothing more to do until the server sends more, or until it has hung up.
    if (m_peerClosed || m_phase == Phase::Done)
        endOfStream();
}

// One step of pump(). False when the fetch has ended.
bool HttpFetcher::step(qint64 &work, bool &progressed)
{
    if (m_unpacker && m_unpacker->hasInput()) {
        const qint64 before = work;
        if (!unpackSome(SliceBytes - work, work))
            return false;
        progressed = work > before;
        return true;
    }
    if (waiting() > 0 && m_phase != Phase::Done) {
        const qsizetype before = m_inPos;
        const bool go = m_phase == Phase::Head ? parseHead(progressed) : takeBody(progressed);
        work += m_inPos - before;
        if (!go)
            return false;
        if (progressed)
            return true;
    }
    if (m_socket && m_phase != Phase::Done && m_socket->bytesAvailable() > 0) {
        // Only what is not taken apart yet stays.
        m_in.remove(0, m_inPos);
        m_inPos = 0;
        const QByteArray piece = m_socket->read(qMin<qint64>(ReadPiece, SliceBytes - work));
        m_in.append(piece);
        work += piece.size();
        progressed = !piece.isEmpty();
    }
    return true;
}

bool HttpFetcher::unpackSome(qint64 budget, qint64 &work)
{
    // One byte beyond the cap is enough to know the page is too large.
    const qint64 room = m_maxBytes + 1 - m_body.size();
    if (room <= 0) {
        stop(Status::TooLarge);
        return false;
    }
    const qint64 before = m_body.size();
    qint64 used = 0;
    const auto state = m_unpacker->unpack(m_body, qMin(room, budget), &used);
    work += used + (m_body.size() - before);
    if (state == HttpFetch::Unpacker::Result::Damaged) {
        stop(Status::BadPacking);
        return false;
    }
    if (m_body.size() > m_maxBytes) {
        stop(Status::TooLarge);
        return false;
    }
    return true;
}

// The status line and the header lines, once they have all come.
bool HttpFetcher::parseHead(bool &progressed)
{
    const QByteArrayView rest = QByteArrayView(m_in).sliced(m_inPos);
    // The head ends at an empty line, whether lines end in CR LF or in LF
    // alone. Searched only up to there: a run of short interim answers
    // would otherwise have all that waits searched once for each of them.
    qsizetype end = -1;
    qsizetype after = -1;
    for (qsizetype lf = rest.indexOf('\n'); lf >= 0 && end < 0; lf = rest.indexOf('\n', lf + 1)) {
        const QByteArrayView next = rest.sliced(lf + 1);
        if (next.startsWith('\n') || next.startsWith("\r\n")) {
            end = lf;
            after = lf + (next.startsWith('\n') ? 2 : 3);
        }
    }
    if (end < 0) {
        if (rest.size() > MaxHeadBytes) {
            stop(Status::TransferError, QStringLiteral("servern skickade ett svarshuvud utan slut"));
            return false;
        }
        if (!rest.startsWith(QByteArrayView("HTTP/").first(qMin<qsizetype>(rest.size(), 5)))) {
            stop(Status::TransferError, QStringLiteral("servern svarade inte som en web-server"));
            return false;
        }
        return true;   // more to come
    }
    if (end > MaxHeadBytes) {
        stop(Status::TransferError, QStringLiteral("servern skickade ett svarshuvud utan slut"));
        return false;
    }
    const QList<QByteArray> lines = rest.first(end).toByteArray().split('\n');
    m_inPos += after;
    progressed = true;

    static const QRegularExpression statusLine(QStringLiteral("^HTTP/1\\.[0-9] ([1-9][0-9]{2})(?: (.*))?$"));
    const QRegularExpressionMatch m = statusLine.match(QString::fromLatin1(lines.first().trimmed()));
    if (!m.hasMatch()) {
        stop(Status::TransferError, QStringLiteral("servern svarade inte som en web-server"));
        return false;
    }
    const int code = m.captured(1).toInt();
    QList<std::pair<QByteArray, QByteArray>> fields;
    bool inField = false;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines.at(i).trimmed();
        // A line that starts with a blank continues the field above it (the
        // old folding); taken as a field of its own, it could pass for a
        // Content-Length the server never sent.
        if (lines.at(i).startsWith(' ') || lines.at(i).startsWith('\t')) {
            if (inField && !line.isEmpty())
                fields.last().second += ' ' + line;
            continue;
        }
        const qsizetype colon = line.indexOf(':');
        inField = colon > 0;
        if (inField)
            fields.append({line.left(colon).trimmed().toLower(), line.mid(colon + 1).trimmed()});
    }
    auto values = [&fields](const char *name) {
        QList<QByteArray> out;
        for (const auto &[key, value] : fields)
            if (key == name)
                out << value;
        return out;
    };
    // An interim answer: the real one follows.
    if (code >= 100 && code < 200)
        return true;

    m_status = code;
    m_reason = m.captured(2).trimmed();
    const QList<QByteArray> location = values("location");
    if ((code == 301 || code == 302 || code == 303 || code == 307 || code == 308) && !location.isEmpty()) {
        const QUrl next = m_url.resolved(QUrl::fromEncoded(location.first()));
        const QString scheme = next.scheme().toLower();
        // Never to another kind of address, and never from https down to http.
        if (!next.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")) ||
            next.host().isEmpty() || (isHttps(m_url) && !isHttps(next))) {
            m_url = next;
            // One QUrl cannot read is told as the server wrote it.
            m_refused = next.isValid() ? next.toString() : QString::fromUtf8(location.first());
            stop(Status::BadRedirect);
            return false;
        }
        if (++m_redirects > MaxRedirects) {
            stop(Status::TooManyRedirects);
            return false;
        }
        m_authTried = false;
        Q_EMIT stateChanged(3);
        alive();
        connectTo(next);
        return false;
    }
    if (code == 401 && !m_authTried && !m_url.userName().isEmpty()) {
        bool basic = false;
        for (const QByteArray &challenge : values("www-authenticate"))
            basic = basic || challenge.toLower().startsWith("basic");
        if (basic) {
            // The name and password the user typed, offered once.
            m_authTried = true;
            connectTo(m_url);
            return false;
        }
    }
    if (code >= 300) {
        stop(Status::HttpError);
        return false;
    }

    bool known = true;
    const QList<QByteArray> codings = values("content-encoding");
    m_unpacker = HttpFetch::Unpacker::forEncoding(codings.join(','), &known);
    m_packed = m_unpacker != nullptr;
    if (!known) {
        m_packed = true;
        stop(Status::BadPacking);
        return false;
    }
    m_contentType = values("content-type").value(0);

    const QList<QByteArray> transfer = values("transfer-encoding");
    const QList<QByteArray> lengths = values("content-length");
    if (code == 204 || code == 205) {
        m_framing = Framing::Length;
        m_left = 0;
    } else if (!transfer.isEmpty()) {
        // Only chunked, once: we ask for no other coding, and one we cannot
        // undo (gzip under the chunks, chunks in chunks) would pass for the page.
        if (HttpFetch::codingNames(transfer.join(',')) != QList<QByteArray>{"chunked"}) {
            stop(Status::BadTransfer);
            return false;
        }
        m_framing = Framing::Chunked;
        m_chunk = Chunk::Size;
    } else if (!lengths.isEmpty()) {
        // Every length the server gives must be one and the same.
        std::optional<qint64> length;
        for (const QByteArray &field : lengths)
            for (const QByteArray &value : field.split(',')) {
                const std::optional<qint64> n = parseLength(value);
                if (!n || (length && *length != *n)) {
                    stop(Status::BadTransfer);
                    return false;
                }
                length = n;
            }
        m_framing = Framing::Length;
        m_left = *length;
        // A size announced beyond the cap is not waited for.
        if (m_left > m_maxBytes) {
            stop(Status::TooLarge);
            return false;
        }
    } else {
        m_framing = Framing::UntilClose;
    }
    m_phase = Phase::Body;
    if (m_framing == Framing::Length && m_left == 0)
        m_phase = Phase::Done;
    return true;
}

// A line of the chunked framing, when it has all come; *tooLong when it
// is longer than any such line is.
bool HttpFetcher::chunkLine(QByteArray *line, bool *tooLong)
{
    const QByteArrayView rest = QByteArrayView(m_in).sliced(m_inPos);
    const qsizetype lf = rest.indexOf('\n');
    *tooLong = (lf < 0 ? rest.size() : lf) > MaxChunkLine;
    if (lf < 0 || *tooLong)
        return false;
    *line = rest.first(lf).trimmed().toByteArray();
    m_inPos += lf + 1;
    return true;
}

// Takes the body's bytes out of their framing.
bool HttpFetcher::takeBody(bool &progressed)
{
    const qsizetype start = m_inPos;
    auto data = [this](qint64 most) {
        const qint64 n = std::min({qint64(waiting()), most, ReadPiece});
        const QByteArrayView bytes = QByteArrayView(m_in).sliced(m_inPos, n);
        m_inPos += n;
        return bytes;
    };
    // Up to the bytes still due, of the body or of the chunk.
    auto due = [&] {
        const QByteArrayView bytes = data(m_left);
        m_left -= bytes.size();
        return bytes.isEmpty() || bodyBytes(bytes);
    };
    switch (m_framing) {
    case Framing::UntilClose:
        if (!bodyBytes(data(ReadPiece)))
            return false;
        break;
    case Framing::Length:
        if (!due())
            return false;
        if (m_left == 0)
            m_phase = Phase::Done;
        break;
    case Framing::Chunked: {
        QByteArray line;
        bool tooLong = false;
        switch (m_chunk) {
        case Chunk::Size:
            if (chunkLine(&line, &tooLong)) {
                const std::optional<qint64> size = parseChunkSize(line);
                if (!size) {
                    stop(Status::BadTransfer);
                    return false;
                }
                m_left = *size;
                m_chunk = *size == 0 ? Chunk::Trailer : Chunk::Data;
            }
            break;
        case Chunk::Data:
            if (!due())
                return false;
            if (m_left == 0)
                m_chunk = Chunk::DataEnd;
            break;
        case Chunk::DataEnd:
            // Nothing but the line break may follow a chunk's data.
            if (chunkLine(&line, &tooLong)) {
                if (!line.isEmpty()) {
                    stop(Status::BadTransfer);
                    return false;
                }
                m_chunk = Chunk::Size;
            } else if (waiting() >= 2) {
                tooLong = true;
            }
            break;
        case Chunk::Trailer:
            if (chunkLine(&line, &tooLong)) {
                m_trailerBytes += line.size() + 1;
                if (line.isEmpty())
                    m_phase = Phase::Done;
                tooLong = m_trailerBytes > MaxHeadBytes;
            }
            break;
        }
        if (tooLong) {
            stop(Status::BadTransfer);
            return false;
        }
        break;
    }
    }
    progressed = m_inPos > start || m_phase == Phase::Done;
    if (m_phase == Phase::Done) {
        // The whole body is here: the connection is of no more use.
        closeSocket();
        m_peerClosed = true;
    }
    return true;
}

bool HttpFetcher::bodyBytes(QByteArrayView bytes)
{
    m_rawBytes += bytes.size();
    if (m_unpacker) {
        m_unpacker->feed(bytes);
        return true;
    }
    m_body.append(bytes.first(qMin<qint64>(bytes.size(), m_maxBytes + 1 - m_body.size())));
    if (m_body.size() > m_maxBytes) {
        stop(Status::TooLarge);
        return false;
    }
    return true;
}

// The server has hung up (or the body is whole) and everything it sent is
// taken in: whether the page came whole decides.
bool HttpFetcher::endOfStream()
{
    // Bytes after a whole body (a 204 that sends one anyway) are nobody's.
    if (m_phase != Phase::Done && m_socket && m_socket->bytesAvailable() > 0) {
        schedule();
        return true;
    }
    if (m_phase == Phase::Head) {
        stop(Status::TransferError,
             m_in.isEmpty() ? QStringLiteral("servern stängde förbindelsen utan att svara")
                            : QStringLiteral("servern svarade inte som en web-server"));
        return false;
    }
    if (m_phase == Phase::Body && (m_framing != Framing::UntilClose || m_broken)) {
        // Less came than the length or the chunks said, or the line broke.
        stop(Status::Cut);
        return false;
    }
    m_phase = Phase::Done;
    complete();
    return false;
}

void HttpFetcher::stop(Status why, const QString &error)
{
    if (!m_running)
        return;
    m_running = false;
    closeSocket();
    m_timer->stop();
    m_deadline->stop();
    m_pumpTimer->stop();

    HttpFetch::Result res;
    res.status = why;
    res.finalUrl = m_url;
    res.httpStatus = m_status;
    res.httpReason = m_reason;
    res.errorString = error;
    res.received = m_body.size();
    res.packed = m_packed;
    res.contentType = m_contentType;
    if (why == Status::BadRedirect)
        res.refusedAddress = m_refused;
    if (why == Status::Ok) {
        if (m_unpacker && m_rawBytes > 0 && !m_unpacker->ended()) {
            // The packed stream stopped before its end. No bytes at all
            // (a 204, an empty page) is an empty page, packed or not.
            res.status = Status::BadPacking;
        } else {
            const HttpFetch::Decoded d = HttpFetch::decodeBody(m_body, m_contentType);
            res.charset = d.charset;
            res.status = d.ok ? Status::Ok : d.notText ? Status::NotText : Status::BadEncoding;
            res.text = d.text;
            res.encoding = d.encoding;
        }
    }
    m_body.clear();
    m_in.clear();
    m_unpacker.reset();
    const QPointer<HttpFetcher> self(this);
    Q_EMIT stateChanged(res.status == Status::Ok ? 8 : 11);
    if (!self)
        return;
    if (res.status == Status::Ok)
        Q_EMIT stateChanged(12);
    if (self)
        Q_EMIT finished(res);
}

void HttpFetcher::complete()
{
    stop(Status::Ok);
}
