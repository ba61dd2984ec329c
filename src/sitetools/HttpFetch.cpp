#include "sitetools/HttpFetch.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QTimer>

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

} // namespace HttpFetch

using HttpFetch::Status;

HttpFetcher::HttpFetcher(QObject *parent)
    : QObject(parent)
    , m_net(new QNetworkAccessManager(this))
    , m_timer(new QTimer(this))
{
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, [this] { stop(Status::Timeout); });
}

HttpFetcher::~HttpFetcher()
{
    if (QNetworkReply *r = m_reply.data()) {
        r->disconnect(this);
        r->abort();
        r->deleteLater();
    }
}

void HttpFetcher::start(const QUrl &url, int timeoutMs, qint64 maxBytes)
{
    if (m_reply) {
        QNetworkReply *old = m_reply.data();
        old->disconnect(this);
        old->abort();
        old->deleteLater();
        m_reply = nullptr;
    }
    m_body.clear();
    m_stopped.reset();
    m_maxBytes = maxBytes;

    QNetworkRequest request(url);
    // Never to a less safe address (https to http), and not round in circles.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(10);
    // Our own timer is the time-out; the network layer's own would end
    // the transfer without saying why.
    request.setTransferTimeout(0);
    // The cap on the unpacked page is what stops a compressed page that
    // grows without end; the network layer's own ratio check would end it
    // with an error that reads like a broken connection.
    request.setDecompressedSafetyCheckThreshold(-1);

    Q_EMIT stateChanged(0);
    Q_EMIT stateChanged(1);
    QNetworkReply *r = m_net->get(request);
    m_reply = r;
    m_timer->setInterval(qMax(1, timeoutMs));
    m_timer->start();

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
    if (m_reply)
        m_timer->start();
}

void HttpFetcher::stop(Status why)
{
    QNetworkReply *r = m_reply.data();
    if (!r || m_stopped)
        return;
    m_stopped = why;
    m_timer->stop();
    // abort() finishes the reply; onFinished reports why.
    r->abort();
}

void HttpFetcher::onReadyRead()
{
    QNetworkReply *r = m_reply.data();
    if (!r || m_stopped)
        return;
    alive();
    Q_EMIT stateChanged(7);
    const QByteArray chunk = r->readAll();
    if (m_body.size() + chunk.size() > m_maxBytes) {
        stop(Status::TooLarge);
        return;
    }
    m_body.append(chunk);
}

void HttpFetcher::onFinished()
{
    QNetworkReply *r = m_reply.data();
    if (!r || sender() != r)
        return;
    m_timer->stop();
    if (!m_stopped)
        onReadyRead();

    HttpFetch::Result res;
    res.finalUrl = r->url();
    res.httpStatus = r->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    res.httpReason = QString::fromUtf8(r->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toByteArray());
    res.errorString = r->errorString();
    const QNetworkReply::NetworkError error = r->error();
    res.packed = r->hasRawHeader("Content-Encoding") &&
                 r->rawHeader("Content-Encoding").trimmed().toLower() != "identity";

    if (m_stopped) {
        res.status = *m_stopped;
    } else if (res.httpStatus >= 400) {
        res.status = Status::HttpError;
    } else if (error == QNetworkReply::NoError) {
        // A body shorter than announced was cut off, whatever the network
        // layer made of it. A compressed body is announced in its packed size.
        const QVariant length = r->header(QNetworkRequest::ContentLengthHeader);
        if (!res.packed && length.isValid() && length.toLongLong() > m_body.size()) {
            res.status = Status::Cut;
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
    } else if (res.packed && error == QNetworkReply::UnknownContentError) {
        // The compressed stream itself was damaged, not the connection.
        res.status = Status::BadPacking;
    } else if ((res.httpStatus != 0 || !m_body.isEmpty()) &&
               (error == QNetworkReply::RemoteHostClosedError || error == QNetworkReply::ProtocolFailure ||
                error == QNetworkReply::UnknownContentError || error == QNetworkReply::UnknownNetworkError)) {
        // The answer had begun: the connection broke in the middle of it
        // (a closed socket, a broken chunk or compressed stream).
        res.status = Status::Cut;
    } else if (error == QNetworkReply::OperationCanceledError || error == QNetworkReply::TimeoutError) {
        res.status = Status::Timeout;
    } else {
        res.status = Status::NetworkError;
    }

    m_reply = nullptr;
    m_body.clear();
    r->disconnect(this);
    r->deleteLater();
    Q_EMIT stateChanged(res.status == Status::Ok ? 8 : 11);
    if (res.status == Status::Ok)
        Q_EMIT stateChanged(12);
    Q_EMIT finished(res);
}
