// Addresses of play lists and streams fetched over the network: what one
// http or https address is (a list, with its bytes; a stream; a failure said
// in French), asked of its server without ever blocking the player.
//
// What is asked:
//   - only http and https, also at every redirect; at most five redirects;
//     the whole exchange within ten seconds; a list's body within 1 MB (the
//     download stops as soon as it goes beyond);
//   - the user's proxy settings (http_proxy, https_proxy, no_proxy and the
//     desktop's), a User-Agent "Kinetrope/<version>".
// What an answer is (its status 2xx):
//   - a list when the path of the address answering ends in .m3u, .m3u8 or
//     .pls in any case, else when the server says a list type
//     (audio/x-mpegurl, audio/mpegurl, application/x-mpegurl,
//     application/vnd.apple.mpegurl: M3U; audio/x-scpls: PLS), else when
//     the address given ends so and was redirected to an answer that is not
//     sound or pictures, else when a text answer begins as a list does
//     ("#EXTM3U", "[playlist]"). Its format comes from the same place;
//   - a web page (text/html) is never a list nor a stream: a login page put
//     in the way by a public hotspot, an error page;
//   - a list whose body holds a NUL byte (sound or pictures under a list's
//     name) is not a list; the download stops at that byte;
//   - anything else (audio/*, video/*, application/ogg, no type...) is a
//     stream: the download stops once its headers are in.
#pragma once

#include "playlist/fetch.h"

#include <QByteArray>
#include <QMetaType>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QUrl>

#include <chrono>
#include <cstdint>

class QNetworkAccessManager;
class QNetworkProxy;
class QNetworkReply;

class ListFetcher : public QObject {
    Q_OBJECT
  public:
    static constexpr qint64 maxListBytes = 1024 * 1024;
    static constexpr int maxRedirects = 5;
    static constexpr std::chrono::milliseconds defaultTimeout{10000};

    // `timeout` bounds each fetch as a whole, redirects included.
    explicit ListFetcher(QObject *parent = nullptr, std::chrono::milliseconds timeout = defaultTimeout);
    ~ListFetcher() override;

    // Asks `url` (blanks around it do not count); `finished` comes later,
    // from the event loop, never before fetch returns. A fetch under way is
    // cancelled first: its result is never delivered. An address that is not
    // http or https fails without asking anything.
    void fetch(const QString &url);
    // Stops the fetch under way, if any; its result is never delivered.
    void cancel();
    // From fetch until `finished` is delivered or the fetch is cancelled.
    bool isFetching() const { return m_active; }

    // The proxy of this fetcher's requests (tests: QNetworkProxy::NoProxy);
    // by default the user's settings.
    void setProxy(const QNetworkProxy &proxy);

  signals:
    void finished(const kinetrope::FetchedAddress &result);

  private:
    enum class Body { Stream, List, TextToSniff };

    void ask(const QUrl &url);
    void onHeaders();
    void onBody();
    void onReplyFinished();
    void redirectTo(const QUrl &target);
    void deliverList();
    void fail(const QString &message);
    void finish(kinetrope::FetchedAddress result);
    void dropReply();

    QNetworkAccessManager *m_manager;
    QTimer m_deadline;
    std::chrono::milliseconds m_timeout;

    QNetworkReply *m_reply = nullptr;
    bool m_active = false;
    std::uint64_t m_generation = 0; // a result is delivered only for the fetch it belongs to
    QString m_given;                // the address as the user gave it, for messages
    QUrl m_first;                   // the same, parsed
    QUrl m_current;                 // the address asked now (after redirects)
    int m_redirects = 0;
    bool m_headersRead = false;
    Body m_body = Body::Stream;
    kinetrope::PlayListFormat m_format = kinetrope::PlayListFormat::None;
    QByteArray m_bytes;
    QString m_contentType;
};

Q_DECLARE_METATYPE(kinetrope::FetchedAddress)

// Fetches one address and waits for its answer, running a local event loop
// (the command line's way: there is no window to keep alive). Needs a
// QCoreApplication.
kinetrope::FetchedAddress fetchAndWait(const QString &url,
                                       std::chrono::milliseconds timeout = ListFetcher::defaultTimeout);
