#include "sitetools/HttpFetch.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QTimer>

#include <climits>
#include <zlib.h>

namespace HttpFetch {

std::optional<QUrl> normalizeAddress(const QString &typed)
{
    QString text = typed.trimmed();
    if (text.isEmpty())
        return std::nullopt;
    // A scheme is letters, digits, "+", "-" or "." before "://"; anything
    // else ("www.x.se", "localhost:8080/a") is a server name without one.
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.\\-]*://"));
    if (!scheme.match(text).hasMatch())
        text.prepend(QStringLiteral("http://"));
    const QUrl url(text, QUrl::TolerantMode);
    const QString s = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() || (s != QLatin1String("http") && s != QLatin1String("https")))
        return std::nullopt;
    return url;
}

namespace {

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

} // namespace

Decoded decodeBody(const QByteArray &body, const QByteArray &contentType)
{
    Decoded d;
    d.charset = charsetOf(contentType);
    if (d.charset.isEmpty()) {
        const TextCodec::Decoded doc = TextCodec::decodeDocument(body);
        d.ok = true;
        d.text = doc.text;
        d.encoding = doc.encoding;
        return d;
    }
    if (isWindows1252Name(d.charset)) {
        d.ok = true;
        d.text = TextCodec::decodeCp1252(body);
        d.encoding = TextCodec::Encoding::Windows1252;
        return d;
    }
    QByteArrayView bytes = body;
    QStringDecoder dec = isUtf8Name(d.charset)
                             ? QStringDecoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless)
                             : QStringDecoder(d.charset.toLatin1().constData(), QStringDecoder::Flag::Stateless);
    if (!dec.isValid())
        return d;
    if (isUtf8Name(d.charset) && bytes.startsWith("\xEF\xBB\xBF"))
        bytes = bytes.sliced(3);
    QString text = dec.decode(bytes);
    if (dec.hasError())
        return d;
    d.ok = true;
    d.text = std::move(text);
    // Whatever else it came in, it is kept as UTF-8, which holds every character.
    d.encoding = TextCodec::Encoding::Utf8;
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
        QList<QByteArray> codings;
        for (const QByteArray &c : contentEncoding.split(',')) {
            const QByteArray name = c.trimmed().toLower();
            if (!name.isEmpty() && name != "identity")
                codings << name;
        }
        if (codings.isEmpty())
            return nullptr;
        // Only what we ask for: one layer of gzip or deflate (zlib framing).
        if (codings.size() != 1 || (codings.first() != "gzip" && codings.first() != "x-gzip" &&
                                    codings.first() != "deflate")) {
            *known = false;
            return nullptr;
        }
        return std::make_unique<Unpacker>();
    }

    Unpacker()
    {
        // 32 on top of the window size: either a gzip or a zlib header.
        m_ok = inflateInit2(&m_z, MAX_WBITS + 32) == Z_OK;
    }
    ~Unpacker() { inflateEnd(&m_z); }
    Unpacker(const Unpacker &) = delete;
    Unpacker &operator=(const Unpacker &) = delete;

    void feed(const QByteArray &packed)
    {
        if (m_state != Result::Working)
            return;
        // What is already unpacked is dropped, so the waiting input stays small.
        m_in.remove(0, m_used);
        m_used = 0;
        m_in.append(packed);
    }
    // Input not yet unpacked, or output still held back from the last piece.
    bool hasInput() const { return m_state == Result::Working && (m_used < m_in.size() || m_held); }
    bool ended() const { return m_state == Result::Ended; }

    // Unpacks into out until the input is used up or at most budget bytes
    // were added; *used tells how much input went in.
    Result unpack(QByteArray &out, qint64 budget, qint64 *used)
    {
        *used = 0;
        if (!m_ok)
            m_state = Result::Damaged;
        while (m_state == Result::Working && budget > 0 && (m_used < m_in.size() || m_held)) {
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
            if (rc == Z_STREAM_END)
                m_state = Result::Ended;   // anything after the end is not part of the page
            else if (rc != Z_OK && rc != Z_BUF_ERROR)
                m_state = Result::Damaged;
            else if (in == 0 && made == 0 && m_used < m_in.size())
                m_state = Result::Damaged;   // input it cannot take
        }
        return m_state;
    }

private:
    z_stream m_z{};
    bool m_ok = false;
    Result m_state = Result::Working;
    bool m_held = false;
    QByteArray m_in;
    qsizetype m_used = 0;
};

} // namespace HttpFetch

using HttpFetch::Status;

namespace {

// How much the fetch does before the window gets its turn again: bytes read
// from the network plus bytes unpacked.
constexpr qint64 SliceBytes = 1024 * 1024;
// How far the network layer reads ahead of us.
constexpr qint64 ReadAhead = 256 * 1024;

} // namespace

HttpFetcher::HttpFetcher(QObject *parent)
    : QObject(parent)
    , m_net(new QNetworkAccessManager(this))
    , m_timer(new QTimer(this))
    , m_deadline(new QTimer(this))
    , m_pumpTimer(new QTimer(this))
{
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, [this] { stop(Status::Timeout); });
    m_deadline->setSingleShot(true);
    connect(m_deadline, &QTimer::timeout, this, [this] { stop(Status::Timeout); });
    m_pumpTimer->setSingleShot(true);
    m_pumpTimer->setInterval(0);
    connect(m_pumpTimer, &QTimer::timeout, this, &HttpFetcher::pump);
}

HttpFetcher::~HttpFetcher()
{
    dropReply();
}

void HttpFetcher::dropReply()
{
    if (QNetworkReply *r = m_reply.data()) {
        r->disconnect(this);
        r->abort();
        r->deleteLater();
    }
    m_reply = nullptr;
}

void HttpFetcher::start(const QUrl &url, int timeoutMs, qint64 maxBytes)
{
    dropReply();
    m_timer->stop();
    m_deadline->stop();
    m_pumpTimer->stop();
    m_body.clear();
    m_rawBytes = 0;
    m_unpacker.reset();
    m_encodingKnown = false;
    m_replyDone = false;
    m_stopped.reset();
    m_maxBytes = maxBytes;

    QNetworkRequest request(url);
    // Never to a less safe address (https to http), and not round in circles.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(10);
    // Our own timers are the time-out; the network layer's own would end
    // the transfer without saying why.
    request.setTransferTimeout(0);
    // Asking for the packings ourselves keeps the network layer from
    // unpacking: it would unpack a small packed page into gigabytes before
    // we could count them. We unpack it here, a piece at a time, against the cap.
    request.setRawHeader("Accept-Encoding", "gzip, deflate");

    Q_EMIT stateChanged(0);
    Q_EMIT stateChanged(1);
    QNetworkReply *r = m_net->get(request);
    m_reply = r;
    // The network layer reads no further ahead than this, so what waits
    // for us stays small however fast the server sends.
    r->setReadBufferSize(ReadAhead);
    const int timeout = qMax(1, timeoutMs);
    m_timer->setInterval(timeout);
    m_timer->start();
    m_deadline->setInterval(int(qMin<qint64>(qint64(timeout) * HttpFetch::WholeFetchTimeouts, INT_MAX)));
    m_deadline->start();

    connect(r, &QNetworkReply::socketStartedConnecting, this, [this] {
        alive();
        Q_EMIT stateChanged(2);
        Q_EMIT stateChanged(3);
    });
    connect(r, &QNetworkReply::requestSent, this, [this] {
        alive();
        Q_EMIT stateChanged(4);
        Q_EMIT stateChanged(5);
        Q_EMIT stateChanged(6);
    });
    connect(r, &QNetworkReply::redirected, this, [this] {
        alive();
        // The page comes from the new address; nothing of the old one counts.
        m_body.clear();
        m_rawBytes = 0;
        m_unpacker.reset();
        m_encodingKnown = false;
        Q_EMIT stateChanged(3);
    });
    connect(r, &QNetworkReply::metaDataChanged, this, [this] {
        alive();
        QNetworkReply *reply = m_reply.data();
        if (!reply)
            return;
        // A size announced beyond the cap is not waited for.
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        const int code = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (length.isValid() && length.toLongLong() > m_maxBytes && code >= 200 && code < 300)
            stop(Status::TooLarge);
    });
    connect(r, &QNetworkReply::downloadProgress, this, [this](qint64 received, qint64 total) {
        Q_EMIT progress(received, total);
    });
    connect(r, &QIODevice::readyRead, this, &HttpFetcher::onReadyRead);
    connect(r, &QNetworkReply::finished, this, &HttpFetcher::onFinished);
}

void HttpFetcher::cancel()
{
    stop(Status::Cancelled);
}

void HttpFetcher::alive()
{
    if (m_reply && !m_replyDone)
        m_timer->start();
}

void HttpFetcher::stop(Status why)
{
    QNetworkReply *r = m_reply.data();
    if (!r || m_stopped)
        return;
    m_stopped = why;
    m_timer->stop();
    m_deadline->stop();
    m_pumpTimer->stop();
    // abort() finishes a reply under way, and onFinished reports why; one
    // that had finished is still being taken in, and ends here.
    const QPointer<HttpFetcher> self(this);
    if (!m_replyDone)
        r->abort();
    if (self && m_reply == r)
        complete();
}

void HttpFetcher::onReadyRead()
{
    if (!m_reply || m_stopped)
        return;
    alive();
    Q_EMIT stateChanged(7);
    if (!m_pumpTimer->isActive())
        m_pumpTimer->start();
}

// Takes in what the server sent, one slice at a time: each slice reads and
// unpacks about SliceBytes and then lets the window answer before the next.
void HttpFetcher::pump()
{
    QNetworkReply *r = m_reply.data();
    if (!r || m_stopped)
        return;
    qint64 work = 0;
    while (work < SliceBytes) {
        if (!takeIn(r, work))
            return;   // stopped
        if (!(r->bytesAvailable() > 0 || (m_unpacker && m_unpacker->hasInput())))
            break;
    }
    if (r->bytesAvailable() > 0 || (m_unpacker && m_unpacker->hasInput()))
        m_pumpTimer->start();
    else if (m_replyDone)
        complete();
}

// One step of pump(): unpacks waiting input, else reads more. False when the
// fetch was stopped.
bool HttpFetcher::takeIn(QNetworkReply *r, qint64 &work)
{
    if (m_unpacker && m_unpacker->hasInput()) {
        // One byte beyond the cap is enough to know the page is too large.
        const qint64 room = m_maxBytes - m_body.size() + 1;
        const qint64 before = m_body.size();
        qint64 used = 0;
        const auto state = m_unpacker->unpack(m_body, qMin(room, SliceBytes - work), &used);
        work += used + (m_body.size() - before);
        if (state == HttpFetch::Unpacker::Result::Damaged) {
            stop(Status::BadPacking);
            return false;
        }
    } else if (r->bytesAvailable() > 0) {
        if (!m_encodingKnown) {
            bool known = true;
            m_unpacker = HttpFetch::Unpacker::forEncoding(r->rawHeader("Content-Encoding"), &known);
            m_encodingKnown = true;
            if (!known) {
                stop(Status::BadPacking);
                return false;
            }
        }
        const QByteArray chunk = r->read(qMin<qint64>(64 * 1024, SliceBytes - work));
        m_rawBytes += chunk.size();
        work += chunk.size();
        if (m_unpacker)
            m_unpacker->feed(chunk);
        else
            m_body.append(chunk.left(m_maxBytes - m_body.size() + 1));
    } else {
        return true;
    }
    if (m_body.size() > m_maxBytes) {
        stop(Status::TooLarge);
        return false;
    }
    return true;
}

void HttpFetcher::onFinished()
{
    QNetworkReply *r = m_reply.data();
    if (!r || sender() != r)
        return;
    m_replyDone = true;
    m_timer->stop();
    if (m_stopped) {
        complete();
        return;
    }
    // What is still waiting is taken in slice by slice; the last one completes.
    pump();
}

void HttpFetcher::complete()
{
    QNetworkReply *r = m_reply.data();
    if (!r)
        return;
    m_timer->stop();
    m_deadline->stop();
    m_pumpTimer->stop();

    HttpFetch::Result res;
    res.finalUrl = r->url();
    res.httpStatus = r->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    res.httpReason = QString::fromUtf8(r->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toByteArray());
    res.errorString = r->errorString();
    res.received = m_body.size();
    const QNetworkReply::NetworkError error = r->error();
    res.packed = r->hasRawHeader("Content-Encoding") &&
                 r->rawHeader("Content-Encoding").trimmed().toLower() != "identity";
    const QByteArray location = r->rawHeader("Location");

    if (m_stopped) {
        res.status = *m_stopped;
    } else if (res.httpStatus >= 400) {
        res.status = Status::HttpError;
    } else if (error == QNetworkReply::NoError) {
        // A body shorter than announced was cut off, whatever the network
        // layer made of it. The announced size is of the body as sent.
        const QVariant length = r->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && length.toLongLong() > m_rawBytes) {
            res.status = Status::Cut;
        } else if (m_unpacker && !m_unpacker->ended()) {
            // The packed stream stopped before its end.
            res.status = Status::BadPacking;
        } else {
            const HttpFetch::Decoded d = HttpFetch::decodeBody(m_body, r->rawHeader("Content-Type"));
            res.charset = d.charset;
            if (d.ok) {
                res.status = Status::Ok;
                res.text = d.text;
                res.encoding = d.encoding;
            } else {
                res.status = Status::BadEncoding;
            }
        }
    } else if (error == QNetworkReply::SslHandshakeFailedError) {
        res.status = Status::SslError;
    } else if (error == QNetworkReply::TooManyRedirectsError) {
        res.status = Status::TooManyRedirects;
    } else if (!location.isEmpty() &&
               (error == QNetworkReply::ProtocolUnknownError || error == QNetworkReply::InsecureRedirectError)) {
        // Sent on to a local file, another kind of service or from https to
        // http: the network layer refuses to follow, and so do we.
        res.status = Status::BadRedirect;
        res.refusedAddress = r->url().resolved(QUrl::fromEncoded(location)).toString();
    } else if ((res.httpStatus != 0 || m_rawBytes > 0) &&
               (error == QNetworkReply::RemoteHostClosedError || error == QNetworkReply::ProtocolFailure ||
                error == QNetworkReply::UnknownContentError || error == QNetworkReply::UnknownNetworkError)) {
        // The answer had begun: the connection broke in the middle of it
        // (a closed socket, a broken chunk).
        res.status = Status::Cut;
    } else if (error == QNetworkReply::OperationCanceledError || error == QNetworkReply::TimeoutError) {
        res.status = Status::Timeout;
    } else if (error == QNetworkReply::ConnectionRefusedError || error == QNetworkReply::HostNotFoundError ||
               error == QNetworkReply::UnknownNetworkError ||
               error == QNetworkReply::TemporaryNetworkFailureError || error == QNetworkReply::NetworkSessionFailedError ||
               error == QNetworkReply::ProxyConnectionRefusedError || error == QNetworkReply::ProxyNotFoundError ||
               error == QNetworkReply::ProxyTimeoutError || error == QNetworkReply::ProxyConnectionClosedError) {
        // Nobody answered at that address.
        res.status = Status::NetworkError;
    } else {
        // The server was reached, but the exchange failed otherwise (it
        // hung up without an answer, say): the network layer's words tell how.
        res.status = Status::TransferError;
    }

    m_reply = nullptr;
    m_body.clear();
    m_unpacker.reset();
    r->disconnect(this);
    r->deleteLater();
    Q_EMIT stateChanged(res.status == Status::Ok ? 8 : 11);
    if (res.status == Status::Ok)
        Q_EMIT stateChanged(12);
    Q_EMIT finished(res);
}
