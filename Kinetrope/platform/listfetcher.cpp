/*
 * Fetches an http or https address and decides whether the answer is a play list, a stream or a
 * failure, reporting the result once through finished. fetch checks the address, starts one
 * deadline for the whole fetch and sends the first request; ask sends each request with redirects
 * left to this class; onHeaders reads the status once per reply and picks how the body is treated;
 * onBody gathers bytes up to a bound; onReplyFinished maps the outcome; redirectTo checks each
 * hop. Each ending goes through finish, which stops the timer, drops the reply and queues the
 * signal, guarded by a generation count so that a cancelled or replaced fetch reports nothing.
 * fetchAndWait runs one fetch in a local event loop.
 */
#include "platform/listfetcher.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkProxyFactory>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <filesystem>
#include <utility>

using kinetrope::FetchedAddress;
using kinetrope::PlayListFormat;

namespace {

bool isWebAddress(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    // The scheme is compared case-insensitively, and a host is required.
    return url.isValid() && (scheme == u"http" || scheme == u"https") && !url.host().isEmpty();
}

// The list format the address's path names by its ending, before any query.
PlayListFormat formatByEnding(const QUrl &url)
{
    // The path is decoded and excludes the query, so "/list%2Em3u?x=1" is judged by "list.m3u".
    const QByteArray path = url.path(QUrl::FullyDecoded).toUtf8();
    return kinetrope::playListFormat(std::filesystem::path(path.toStdString()));
}

// The media type without its parameters ("; charset=..."), in lower case.
QString mediaType(const QNetworkReply &reply)
{
    const QString header = QString::fromLatin1(reply.rawHeader("Content-Type"));
    // "Audio/X-MpegURL; charset=UTF-8" gives "audio/x-mpegurl".
    return header.section(u';', 0, 0).trimmed().toLower();
}

PlayListFormat formatByType(const QString &type)
{
    if (type == u"audio/x-mpegurl" || type == u"audio/mpegurl" || type == u"application/x-mpegurl" ||
        type == u"application/vnd.apple.mpegurl")
        return PlayListFormat::M3u;
    if (type == u"audio/x-scpls") return PlayListFormat::Pls;
    return PlayListFormat::None;
}

bool isWebPage(const QString &type)
{
    return type == u"text/html" || type == u"application/xhtml+xml";
}

// A text answer of no list type is a list when it begins as one: "#EXTM3U"
// or "[playlist]" (after a UTF-8 mark and blanks).
PlayListFormat formatByBeginning(const QByteArray &bytes)
{
    // Only the first 64 bytes are examined; the lower-casing lets "#EXTM3U" and "[Playlist]" both
    // match.
    QByteArray start = bytes.left(64);
    if (start.startsWith("\xEF\xBB\xBF")) start.remove(0, 3);
    start = start.trimmed().toLower();
    if (start.startsWith("#extm3u")) return PlayListFormat::M3u;
    if (start.startsWith("[playlist]")) return PlayListFormat::Pls;
    return PlayListFormat::None;
}

// UTF-16 lists hold NUL bytes; they begin with their byte order mark.
bool isUtf16(const QByteArray &bytes)
{
    return bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF");
}

QString shown(const QUrl &url)
{
    // The encoded form of the address, used in messages and in every result's url.
    return url.toString(QUrl::FullyEncoded);
}

std::string utf8(const QString &text)
{
    return text.toUtf8().toStdString();
}

} // namespace

ListFetcher::ListFetcher(QObject *parent, std::chrono::milliseconds timeout)
    : QObject(parent), m_manager(new QNetworkAccessManager(this)), m_timeout(timeout)
{
    // http_proxy, https_proxy, no_proxy and the desktop's settings.
    QNetworkProxyFactory::setUseSystemConfiguration(true);
    // Redirects are followed here, one by one, so that each is checked.
    m_manager->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
    m_deadline.setSingleShot(true);
    connect(&m_deadline, &QTimer::timeout, this, [this] {
        // Rounds up to whole seconds: 1500 ms shows as 2 s, 1000 ms as 1 s.
        const auto seconds = (m_timeout.count() + 999) / 1000;
        fail(QStringLiteral("l'adresse « %1 » ne répond pas (pas de réponse complète en %2 s)")
                 .arg(m_given)
                 .arg(seconds));
    });
}

ListFetcher::~ListFetcher()
{
    dropReply();
}

void ListFetcher::setProxy(const QNetworkProxy &proxy)
{
    m_manager->setProxy(proxy);
}

void ListFetcher::fetch(const QString &url)
{
    // A previous fetch is cancelled first, so its queued result, if any, fails the generation
    // check and is never emitted.
    cancel();
    m_active = true;
    m_given = url.trimmed();
    m_first = QUrl(m_given);
    // Cleared so that fail reports the address as given while no request has gone out.
    m_current.clear();
    m_redirects = 0;
    const QString scheme = m_first.scheme().toLower();
    const bool web = scheme == u"http" || scheme == u"https";
    if (!m_first.isValid() || scheme.isEmpty() || (web && m_first.host().isEmpty())) {
        fail(QStringLiteral("« %1 » n'est pas une adresse valable").arg(m_given));
        return;
    }
    if (!web) {
        fail(QStringLiteral("l'adresse « %1 » n'est pas une adresse http ou https").arg(m_given));
        return;
    }
    // Started once for the whole fetch: redirects do not restart it.
    m_deadline.start(m_timeout);
    ask(m_first);
}

void ListFetcher::cancel()
{
    ++m_generation;
    m_active = false;
    m_deadline.stop();
    dropReply();
}

void ListFetcher::ask(const QUrl &url)
{
    // Per-request state is reset so that a redirect starts from nothing.
    m_current = url;
    m_headersRead = false;
    m_body = Body::Stream;
    m_format = PlayListFormat::None;
    m_bytes.clear();
    m_contentType.clear();

    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setHeader(QNetworkRequest::UserAgentHeader, QByteArray("Kinetrope/" PROGRAM_VERSION));
    // List types are preferred; anything else is accepted at the lower weight 0.5.
    request.setRawHeader("Accept",
                         "audio/x-mpegurl, application/vnd.apple.mpegurl, audio/x-scpls, */*;q=0.5");
    m_reply = m_manager->get(request);
    connect(m_reply, &QNetworkReply::metaDataChanged, this, &ListFetcher::onHeaders);
    connect(m_reply, &QNetworkReply::readyRead, this, &ListFetcher::onBody);
    connect(m_reply, &QNetworkReply::finished, this, &ListFetcher::onReplyFinished);
}

void ListFetcher::onHeaders()
{
    // metaDataChanged, readyRead and finished can each arrive here; m_headersRead makes the work
    // happen only once per reply.
    if (!m_reply || m_headersRead) return;
    const QVariant status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // Without a status the call returns and waits for a later signal; m_headersRead stays false.
    if (!status.isValid()) return; // no HTTP answer yet
    m_headersRead = true;
    const int code = status.toInt();

    // A 3xx with no target falls through: a 304 with no Location ends as an unexpected answer
    // below.
    if (code >= 300 && code < 400) {
        QUrl target = m_reply->attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl();
        if (target.isEmpty() && m_reply->hasRawHeader("Location"))
            target = QUrl::fromEncoded(m_reply->rawHeader("Location"));
        if (!target.isEmpty()) {
            // Resolved against the address that answered, so a relative Location such as "/b.m3u"
            // works.
            redirectTo(m_current.resolved(target));
            return;
        }
    }
    if (code == 404 || code == 410) {
        fail(QStringLiteral("l'adresse « %1 » est introuvable (erreur %2)").arg(m_given).arg(code));
        return;
    }
    if (code == 401 || code == 403 || code == 407) {
        fail(
            QStringLiteral("l'adresse « %1 » est refusée par le serveur (erreur %2)").arg(m_given).arg(code));
        return;
    }
    if (code >= 400) {
        fail(QStringLiteral("l'adresse « %1 » n'a pas pu être lue : le serveur a répondu par une erreur %2")
                 .arg(m_given)
                 .arg(code));
        return;
    }
    if (code < 200 || code >= 300) {
        fail(QStringLiteral("l'adresse « %1 » n'a pas pu être lue : réponse inattendue du serveur (code %2)")
                 .arg(m_given)
                 .arg(code));
        return;
    }

    m_contentType = mediaType(*m_reply);
    if (isWebPage(m_contentType)) {
        fail(QStringLiteral("l'adresse « %1 » n'est pas une liste de lecture : le serveur a répondu par une "
                            "page web")
                 .arg(m_given));
        return;
    }
    // The ending of the address answering names the format first, then the
    // type. The ending of the address given still counts when the server
    // led it elsewhere, unless the answer there is sound or pictures: a list's
    // short address may lead to a list of no list type, or to the stream
    // itself.
    const bool media = m_contentType.startsWith(u"audio/") || m_contentType.startsWith(u"video/");
    // With the answering address "x.pls" the list is Pls whatever the type; with "x" and
    // "audio/x-scpls" it is Pls; with "x", "text/plain" and a given "short.m3u" it is M3u; with
    // "x", "audio/mpeg" and a given "short.m3u" it is a stream.
    m_format = formatByEnding(m_current);
    if (m_format == PlayListFormat::None) m_format = formatByType(m_contentType);
    if (m_format == PlayListFormat::None && !media) m_format = formatByEnding(m_first);
    // A non-text answer of no list format is taken as the stream itself and finishes at once,
    // without its body being read.
    if (m_format != PlayListFormat::None)
        m_body = Body::List;
    else if (m_contentType.startsWith(u"text/"))
        m_body = Body::TextToSniff;
    else {
        FetchedAddress stream;
        stream.kind = FetchedAddress::Kind::Stream;
        stream.url = utf8(shown(m_current));
        finish(std::move(stream));
        return;
    }

    const QVariant length = m_reply->header(QNetworkRequest::ContentLengthHeader);
    // A declared length is checked up front; an answer without one is checked as its bytes arrive.
    if (length.isValid() && length.toLongLong() > maxListBytes) {
        fail(QStringLiteral("l'adresse « %1 » est trop grande pour une liste (plus de 1 Mo)").arg(m_given));
        return;
    }
    // Bytes that came with the headers are read at once.
    onBody();
}

void ListFetcher::onBody()
{
    if (!m_reply) return;
    if (!m_headersRead) {
        // Data can arrive before metaDataChanged; onHeaders then decides the body mode and calls
        // onBody itself.
        onHeaders();
        return; // onHeaders reads what is there
    }
    const qsizetype before = m_bytes.size();
    // One byte beyond the bound is enough to know it is too large.
    m_bytes += m_reply->read(maxListBytes + 1 - before);
    if (m_bytes.size() > maxListBytes) {
        fail(QStringLiteral("l'adresse « %1 » est trop grande pour une liste (plus de 1 Mo)").arg(m_given));
        return;
    }
    // Only the newly read bytes are searched. A NUL outside a UTF-16 list means binary data; the
    // message names the type when it is audio or video.
    if (m_bytes.indexOf('\0', before) >= 0 && !isUtf16(m_bytes)) {
        const bool media = m_contentType.startsWith(u"audio/") || m_contentType.startsWith(u"video/");
        fail(media ? QStringLiteral("l'adresse « %1 » n'est pas une liste de lecture : le serveur envoie un "
                                    "flux (%2)")
                         .arg(m_given, m_contentType)
                   : QStringLiteral("l'adresse « %1 » n'est pas une liste de lecture").arg(m_given));
        return;
    }
}

void ListFetcher::onReplyFinished()
{
    if (!m_reply) return;
    // A status may be readable only now; onHeaders can end the fetch, which drops the reply, hence
    // the check that follows.
    onHeaders();
    if (!m_reply) return;
    const QNetworkReply::NetworkError error = m_reply->error();
    if (error == QNetworkReply::NoError) {
        // Takes the last bytes, which can still fail on size or binary content.
        onBody();
        if (!m_reply) return;
        // A reply that finished without any HTTP status read is reported as not an HTTP answer.
        if (m_headersRead)
            deliverList();
        else
            fail(QStringLiteral("l'adresse « %1 » n'a pas pu être lue : le serveur n'a pas répondu en HTTP")
                     .arg(m_given));
        return;
    }
    switch (error) {
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::TimeoutError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::UnknownNetworkError:
        fail(QStringLiteral("l'adresse « %1 » ne répond pas").arg(m_given));
        break;
    case QNetworkReply::RemoteHostClosedError:
        // A cut after the headers means the list arrived incomplete; before them, the address
        // simply did not answer.
        fail(m_headersRead ? QStringLiteral("l'adresse « %1 » a coupé la connexion avant la fin de la liste")
                                 .arg(m_given)
                           : QStringLiteral("l'adresse « %1 » ne répond pas").arg(m_given));
        break;
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyConnectionClosedError:
    case QNetworkReply::ProxyNotFoundError:
    case QNetworkReply::ProxyTimeoutError:
    case QNetworkReply::UnknownProxyError:
        fail(QStringLiteral("l'adresse « %1 » ne répond pas : le serveur mandataire (proxy) ne répond pas")
                 .arg(m_given));
        break;
    case QNetworkReply::ProxyAuthenticationRequiredError:
        fail(
            QStringLiteral("l'adresse « %1 » n'a pas pu être lue : le serveur mandataire (proxy) demande une "
                           "identification")
                .arg(m_given));
        break;
    case QNetworkReply::SslHandshakeFailedError:
        fail(QStringLiteral("l'adresse « %1 » n'a pas pu être lue : la connexion sécurisée a échoué "
                            "(certificat non reconnu ?)")
                 .arg(m_given));
        break;
    default:
        fail(QStringLiteral("l'adresse « %1 » n'a pas pu être lue").arg(m_given));
        break;
    }
}

void ListFetcher::redirectTo(const QUrl &target)
{
    // Each hop must itself be an http or https address with a host.
    if (!isWebAddress(target)) {
        fail(QStringLiteral("l'adresse « %1 » renvoie vers « %2 », qui n'est pas une adresse http ou https")
                 .arg(m_given, shown(target)));
        return;
    }
    // Incremented before the check, so maxRedirects hops are followed and the next one fails.
    if (++m_redirects > maxRedirects) {
        fail(QStringLiteral("l'adresse « %1 » renvoie vers d'autres adresses plus de %2 fois")
                 .arg(m_given)
                 .arg(maxRedirects));
        return;
    }
    // The old reply is dropped before the new request replaces it in m_reply.
    dropReply();
    ask(target);
}

void ListFetcher::deliverList()
{
    // A text answer of no list type counts as a list only when its first bytes look like one.
    if (m_body == Body::TextToSniff) {
        m_format = formatByBeginning(m_bytes);
        if (m_format == PlayListFormat::None) {
            fail(QStringLiteral("l'adresse « %1 » n'est pas une liste de lecture").arg(m_given));
            return;
        }
    }
    FetchedAddress list;
    list.kind = FetchedAddress::Kind::List;
    list.url = utf8(shown(m_current));
    list.bytes = m_bytes.toStdString();
    list.format = m_format;
    finish(std::move(list));
}

void ListFetcher::fail(const QString &message)
{
    FetchedAddress failed;
    failed.kind = FetchedAddress::Kind::Failed;
    // Names the address where the failure happened, or the given text when no request was sent.
    failed.url = utf8(m_current.isEmpty() ? m_given : shown(m_current));
    failed.error = utf8(message);
    finish(std::move(failed));
}

void ListFetcher::finish(FetchedAddress result)
{
    // The reply is dropped here, so its later signals reach this object no more.
    m_deadline.stop();
    dropReply();
    m_current.clear();
    // Always from the event loop, and only while this fetch is still the
    // one asked for.
    const std::uint64_t generation = m_generation;
    QMetaObject::invokeMethod(
        this,
        [this, generation, result = std::move(result)] {
            // Emits nothing once cancel or a new fetch has run, and clearing m_active means only
            // the first queued result of a fetch is emitted.
            if (generation != m_generation || !m_active) return;
            m_active = false;
            emit finished(result);
        },
        Qt::QueuedConnection);
}

void ListFetcher::dropReply()
{
    if (!m_reply) return;
    // m_reply is null before anything else runs, so re-entrant calls find no reply.
    QNetworkReply *reply = std::exchange(m_reply, nullptr);
    // From here on, none of the reply's signals reach this object.
    disconnect(reply, nullptr, this, nullptr);
    // Closes the connection: a stream is downloaded no further. From the
    // event loop, since Qt may still be inside one of the reply's signals
    // (an error status goes on after metaDataChanged).
    QMetaObject::invokeMethod(
        reply,
        [reply] {
            // One already finished has nothing left to stop (and Qt says
            // so on standard error when asked).
            if (reply->isRunning()) reply->abort();
            reply->deleteLater();
        },
        Qt::QueuedConnection);
}

// Every result, even one failing inside fetch itself, is queued by finish, so the connection below
// receives it once loop.exec is running.
kinetrope::FetchedAddress fetchAndWait(const QString &url, std::chrono::milliseconds timeout)
{
    ListFetcher fetcher(nullptr, timeout);
    FetchedAddress result;
    QEventLoop loop;
    QObject::connect(&fetcher, &ListFetcher::finished, &loop, [&](const FetchedAddress &answer) {
        result = answer;
        loop.quit();
    });
    fetcher.fetch(url);
    // A nested event loop: other events of the application are also handled while waiting.
    loop.exec();
    return result;
}
