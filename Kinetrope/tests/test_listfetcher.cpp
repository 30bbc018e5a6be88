// Addresses fetched over the network, against a small HTTP server of this
// test's own on 127.0.0.1: lists, streams, redirects, failures, the limits,
// a fetch replaced or cancelled, what the core keeps of a fetched list, and
// `kinetrope --lire-liste ADDRESS` run as a user runs it.
//
// Nothing reaches any other address: every address used is 127.0.0.1, the
// fetchers here use no proxy (the program run for --lire-liste is given no
// proxy setting), and the server's record shows every request it got.
#include "localserver.h"
#include "platform/listfetcher.h"
#include "playlist/playlistfile.h"

#include <QCoreApplication>
#include <QHash>
#include <QNetworkProxy>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>

#include <chrono>
#include <memory>

using kinetrope::FetchedAddress;
using kinetrope::PlayListFormat;
using namespace std::chrono_literals;

namespace {

// MPEG audio frames: binary, with NUL bytes, as a radio sends them.
QByteArray audioChunk()
{
    // Fills 16 KiB with NUL bytes and writes the four header bytes every 417 bytes, at offsets 0,
    // 417, 834 and so on up to 16263 (40 copies). The last copy ends at 16267, inside the buffer,
    // and the zeros between copies keep the body binary.
    QByteArray chunk(16 * 1024, '\0');
    for (int i = 0; i < chunk.size(); i += 417)
        chunk.replace(i, 4, "\xFF\xFB\x90\x64", 4);
    return chunk;
}

// Keeps the order given, so a result compares directly with the server's ordered records `asked`
// and `cutShort`.
QByteArrayList paths(std::initializer_list<const char *> names)
{
    QByteArrayList list;
    for (const char *name : names)
        list << name;
    return list;
}

// fromStdString reads the bytes as UTF-8, so the French messages with accents and « » compare
// correctly with QStringLiteral text.
QString str(const std::string &text)
{
    return QString::fromStdString(text);
}

} // namespace

// QTest calls init before every test function and every data row, so each row's exact comparisons
// of `asked` and `cutShort` see only that row's requests.
class ListFetcherTests : public QObject {
    Q_OBJECT
  private slots:
    // Runs once before all the tests: it registers every answer the server gives, including lists
    // that hold the server's own address.
    void initTestCase();
    void init() { m_server.forget(); }

    void answersByKind_data();
    void answersByKind();
    void failuresBeforeAnyAnswer();
    void aNewFetchReplacesTheOneUnderWayAndCancelDropsIt();
    void fetchedListKeepsOnlyNetworkStreams();
    void readListCommandFetchesAddresses_data();
    void readListCommandFetchesAddresses();

  private:
    // The fetch's one result, within `wait`.
    FetchedAddress fetched(ListFetcher &fetcher, const QString &url, std::chrono::milliseconds wait = 15s);

    LocalServer m_server;
    // Built in initTestCase rather than at declaration, because their entries hold the server's
    // address, which is known only once it listens.
    QByteArray m_radioPls;
    QByteArray m_radioM3u;
    QByteArray m_mixedM3u;
};

// The spy is attached before fetch is called, so a `finished` emitted inside fetch itself is still
// recorded and can be detected.
FetchedAddress ListFetcherTests::fetched(ListFetcher &fetcher, const QString &url,
                                         std::chrono::milliseconds wait)
{
    QSignalSpy spy(&fetcher, &ListFetcher::finished);
    fetcher.fetch(url);
    FetchedAddress fault;
    // Never before fetch returns.
    fault.error = "(delivered before fetch returned)";
    // A synchronous emission fails the caller's error comparison with this recognisable text
    // instead of passing by chance.
    if (!spy.isEmpty()) return fault;
    fault.error = "(no result in time)";
    // wait takes milliseconds: the default 15s gives 15000. A false return means no `finished`
    // came in that time.
    if (!spy.wait(int(wait.count()))) return fault;
    // Only the first emission's first argument is returned. Later emissions are not checked here.
    return spy.takeFirst().at(0).value<FetchedAddress>();
}

void ListFetcherTests::initTestCase()
{
    // Every answer and every test depends on the server, so a server that could not listen stops
    // the whole run here.
    QVERIFY(m_server.isListening());
    using Answer = LocalServer::Answer;
    using Send = LocalServer::Send;
    // No answer is registered for /une or /deux. They only appear as entries, and the tests check
    // that they are never requested.
    const QByteArray one = m_server.url("/une").toUtf8();
    const QByteArray two = m_server.url("/deux").toUtf8();

    // Two entries in PLS form, with CRLF line ends. Only the first has a title, and the second has
    // Length2=-1.
    m_radioPls = "[playlist]\r\nNumberOfEntries=2\r\nFile1=" + one + "\r\nTitle1=Radio Une\r\nFile2=" + two +
                 "\r\nLength2=-1\r\nVersion=2\r\n";
    // The same two entries as M3U. Only the first has an #EXTINF title, so the second is printed
    // with an empty title.
    m_radioM3u = "#EXTM3U\n#EXTINF:-1,Radio Une\n" + one + "\n" + two + "\n";
    // Four entries: an absolute local path, the http radio, a file address and a relative path.
    // Only the second and the fourth are expected to survive reading.
    m_mixedM3u = "#EXTM3U\n#EXTINF:-1,Mots de passe\n/etc/passwd\n#EXTINF:-1,Radio Une\n" + one +
                 "\nfile:///home/moi/musique.mp3\nrelatif/deux.mp3\n";

    // Each Answer holds a status line, header lines each ending in CRLF, a body, and optionally
    // how it is sent.
    m_server.answer("/radio.pls", Answer{"200 OK", "Content-Type: audio/x-scpls\r\n", m_radioPls});
    m_server.answer("/radio.m3u", Answer{"200 OK", "Content-Type: audio/x-mpegurl\r\n", m_radioM3u});
    // The path has no extension, so only the content type, with its charset parameter, marks this
    // as M3U.
    m_server.answer("/listen",
                    Answer{"200 OK", "Content-Type: audio/x-mpegurl; charset=UTF-8\r\n", m_radioM3u});
    // A type that says nothing, under an upper-case .M3U8 ending. The matching row expects the
    // ending to decide the format.
    m_server.answer("/LISTE.M3U8",
                    Answer{"200 OK", "Content-Type: application/octet-stream\r\n", m_radioM3u});
    // A UTF-8 byte order mark and an empty CRLF line come before the M3U. The row expects these
    // bytes to be kept as they are.
    m_server.answer("/texte",
                    Answer{"200 OK", "Content-Type: text/plain\r\n", "\xEF\xBB\xBF\r\n" + m_radioM3u});
    m_server.answer("/notes", Answer{"200 OK", "Content-Type: text/plain; charset=utf-8\r\n", "Bonjour\n"});
    // An HTML page under a list's name must fail with the "page web" message rather than be read
    // as a list.
    m_server.answer("/portail.m3u", Answer{"200 OK", "Content-Type: text/html\r\n",
                                           "<html><body>Connectez-vous</body></html>"});
    // Placed under /dossier/, so the relative entry must resolve to /dossier/relatif/deux.mp3.
    m_server.answer("/dossier/mixte.m3u", Answer{"200 OK", "Content-Type: audio/x-mpegurl\r\n", m_mixedM3u});

    // A relative Location, resolved against the server's own address.
    m_server.answer("/ancienne.pls", Answer{"302 Found", "Location: /radio.pls\r\n", {}});
    // A chain: /saut/N leads to /saut/N-1, /saut/1 to the radio list; codes
    // and forms of Location vary along it.
    const char *const codes[] = {"301 Moved Permanently",  "302 Found",
                                 "303 See Other",          "307 Temporary Redirect",
                                 "308 Permanent Redirect", "302 Found"};
    // For n=1 the target is /radio.pls. Odd n gets an absolute URL, so 3 leads to /saut/2 and 5 to
    // /saut/4. Even n gets a bare relative number, so 2 leads to "1", 4 to "3" and 6 to "5".
    // /saut/5 thus reaches the list in five redirects, and /saut/6 needs six.
    for (int n = 1; n <= 6; ++n) {
        const QByteArray target = n == 1  ? QByteArray("/radio.pls")
                                  : n % 2 ? m_server.url("/saut/" + QByteArray::number(n - 1)).toUtf8()
                                          : QByteArray::number(n - 1);
        m_server.answer("/saut/" + QByteArray::number(n),
                        Answer{codes[n - 1], "Location: " + target + "\r\n", {}});
    }
    // A list's name that redirects to the endless audio stream.
    m_server.answer("/courte.m3u", Answer{"302 Found", "Location: /flux\r\n", {}});
    // The query is part of the registered key and of the path the server records in `asked`.
    m_server.answer("/vers-liste.m3u", Answer{"302 Found", "Location: /liste?id=7\r\n", {}});
    m_server.answer("/liste?id=7",
                    Answer{"200 OK", "Content-Type: application/octet-stream\r\n", m_radioM3u});
    // Redirects to non-web schemes. The rows expect the target never to be requested, so only the
    // first path appears in `asked`.
    m_server.answer("/vers-fichier.m3u", Answer{"302 Found", "Location: file:///etc/passwd\r\n", {}});
    m_server.answer("/vers-ftp.m3u",
                    Answer{"301 Moved Permanently", "Location: ftp://127.0.0.1/a.m3u\r\n", {}});

    m_server.answer("/occupe.pls",
                    Answer{"503 Service Unavailable", "Content-Type: text/html\r\n", "occupé"});
    m_server.answer("/prive.m3u", Answer{"403 Forbidden", "Content-Type: text/html\r\n", "interdit"});
    // "#EXTM3U\n", 2,097,152 'a' and "\n" make 2,097,161 bytes, above the 1 Mo limit named in the
    // expected message.
    const QByteArray twoMegabytes = QByteArray("#EXTM3U\n") + QByteArray(2 * 1024 * 1024, 'a') + "\n";
    m_server.answer("/grande.m3u", Answer{"200 OK", "Content-Type: audio/x-mpegurl\r\n", twoMegabytes});
    // The same body sent chunked, so no size is known from the headers. The limit must be hit
    // while the bytes are being read.
    m_server.answer("/grande-sans-taille.m3u",
                    Answer{"200 OK", "Content-Type: audio/x-mpegurl\r\nTransfer-Encoding: chunked\r\n",
                           twoMegabytes, Send::Chunked});

    // Never ends. A fetch that keeps reading never finishes, so each row using it also expects the
    // server to see the connection cut.
    m_server.answer("/flux", Answer{"200 OK", "Content-Type: audio/mpeg\r\nicy-name: Radio Une\r\n",
                                    audioChunk(), Send::Endless});
    m_server.answer("/direct.m3u",
                    Answer{"200 OK", "Content-Type: audio/mpeg\r\n", audioChunk(), Send::Endless});
    // Answers only after twelve seconds. This longer delay lets other fetches replace it, cancel
    // it or time out while it is still pending.
    m_server.answer("/lente.pls",
                    Answer{"200 OK", "Content-Type: audio/x-scpls\r\n", m_radioPls, Send::After12s});
}

void ListFetcherTests::answersByKind_data()
{
    QTest::addColumn<QByteArray>("path");
    // Kinds and formats are stored as int, and answersByKind compares int(result.kind) and
    // int(result.format) against them.
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("format");
    QTest::addColumn<QByteArray>("finalPath"); // FetchedAddress::url
    QTest::addColumn<QByteArray>("bytes");     // a list's
    QTest::addColumn<QString>("error");        // URL stands for the address given
    QTest::addColumn<QByteArrayList>("asked");
    QTest::addColumn<bool>("cutShort"); // the server sees its answer cut short

    const int list = int(FetchedAddress::Kind::List);
    const int stream = int(FetchedAddress::Kind::Stream);
    const int failed = int(FetchedAddress::Kind::Failed);
    const int m3u = int(PlayListFormat::M3u);
    const int pls = int(PlayListFormat::Pls);
    const int none = int(PlayListFormat::None);

    // Columns in order: path asked, kind, format, final path, list bytes, error with URL as
    // placeholder, every path asked in order, and whether the answer is cut short.
    QTest::newRow("a radio's PLS list") << QByteArray("/radio.pls") << list << pls << QByteArray("/radio.pls")
                                        << m_radioPls << QString() << paths({"/radio.pls"}) << false;
    QTest::newRow("M3U by its type alone, with a charset")
        << QByteArray("/listen") << list << m3u << QByteArray("/listen") << m_radioM3u << QString()
        << paths({"/listen"}) << false;
    QTest::newRow("the ending in capitals wins over a wrong type")
        << QByteArray("/LISTE.M3U8") << list << m3u << QByteArray("/LISTE.M3U8") << m_radioM3u << QString()
        << paths({"/LISTE.M3U8"}) << false;
    // The expected bytes include the byte order mark and the blank line, so nothing is stripped
    // before the list is handed on.
    QTest::newRow("plain text that begins as a list")
        << QByteArray("/texte") << list << m3u << QByteArray("/texte")
        << QByteArray("\xEF\xBB\xBF\r\n" + m_radioM3u) << QString() << paths({"/texte"}) << false;
    QTest::newRow("plain text that is no list")
        << QByteArray("/notes") << failed << none << QByteArray("/notes") << QByteArray()
        << QStringLiteral("l'adresse « URL » n'est pas une liste de lecture") << paths({"/notes"}) << false;
    QTest::newRow("a hotspot's login page under a list's name")
        << QByteArray("/portail.m3u") << failed << none << QByteArray("/portail.m3u") << QByteArray()
        << QStringLiteral(
               "l'adresse « URL » n'est pas une liste de lecture : le serveur a répondu par une page web")
        << paths({"/portail.m3u"}) << false;

    QTest::newRow("redirected once") << QByteArray("/ancienne.pls") << list << pls << QByteArray("/radio.pls")
                                     << m_radioPls << QString() << paths({"/ancienne.pls", "/radio.pls"})
                                     << false;
    QTest::newRow("five redirects") << QByteArray("/saut/5") << list << pls << QByteArray("/radio.pls")
                                    << m_radioPls << QString()
                                    << paths({"/saut/5", "/saut/4", "/saut/3", "/saut/2", "/saut/1",
                                              "/radio.pls"})
                                    << false;
    // Six paths are asked and /radio.pls never is. The final address is /saut/1, the last one
    // reached before the limit.
    QTest::newRow("a sixth redirect is not followed")
        << QByteArray("/saut/6") << failed << none << QByteArray("/saut/1") << QByteArray()
        << QStringLiteral("l'adresse « URL » renvoie vers d'autres adresses plus de 5 fois")
        << paths({"/saut/6", "/saut/5", "/saut/4", "/saut/3", "/saut/2", "/saut/1"}) << false;
    QTest::newRow("a list's address redirected to a list of no list type")
        << QByteArray("/vers-liste.m3u") << list << m3u << QByteArray("/liste?id=7") << m_radioM3u
        << QString() << paths({"/vers-liste.m3u", "/liste?id=7"}) << false;
    // Kind Stream with no bytes and no format. The final address is the stream itself, and its
    // connection is cut.
    QTest::newRow("a list's address redirected to the stream itself")
        << QByteArray("/courte.m3u") << stream << none << QByteArray("/flux") << QByteArray() << QString()
        << paths({"/courte.m3u", "/flux"}) << true;
    // Only the first path is asked. The error quotes the refused target exactly as the Location
    // gave it.
    QTest::newRow("redirected to a local file")
        << QByteArray("/vers-fichier.m3u") << failed << none << QByteArray("/vers-fichier.m3u")
        << QByteArray()
        << QStringLiteral("l'adresse « URL » renvoie vers « file:///etc/passwd », qui n'est pas une adresse "
                          "http ou https")
        << paths({"/vers-fichier.m3u"}) << false;
    QTest::newRow("redirected to ftp")
        << QByteArray("/vers-ftp.m3u") << failed << none << QByteArray("/vers-ftp.m3u") << QByteArray()
        << QStringLiteral("l'adresse « URL » renvoie vers « ftp://127.0.0.1/a.m3u », qui n'est pas une "
                          "adresse http ou https")
        << paths({"/vers-ftp.m3u"}) << false;

    QTest::newRow("not found") << QByteArray("/absente.m3u") << failed << none << QByteArray("/absente.m3u")
                               << QByteArray()
                               << QStringLiteral("l'adresse « URL » est introuvable (erreur 404)")
                               << paths({"/absente.m3u"}) << false;
    QTest::newRow("forbidden") << QByteArray("/prive.m3u") << failed << none << QByteArray("/prive.m3u")
                               << QByteArray()
                               << QStringLiteral("l'adresse « URL » est refusée par le serveur (erreur 403)")
                               << paths({"/prive.m3u"}) << false;
    QTest::newRow("server error")
        << QByteArray("/occupe.pls") << failed << none << QByteArray("/occupe.pls") << QByteArray()
        << QStringLiteral("l'adresse « URL » n'a pas pu être lue : le serveur a répondu par une erreur 503")
        << paths({"/occupe.pls"}) << false;
    QTest::newRow("2 MB announced") << QByteArray("/grande.m3u") << failed << none
                                    << QByteArray("/grande.m3u") << QByteArray()
                                    << QStringLiteral(
                                           "l'adresse « URL » est trop grande pour une liste (plus de 1 Mo)")
                                    << paths({"/grande.m3u"}) << false;
    QTest::newRow("2 MB unannounced")
        << QByteArray("/grande-sans-taille.m3u") << failed << none << QByteArray("/grande-sans-taille.m3u")
        << QByteArray() << QStringLiteral("l'adresse « URL » est trop grande pour une liste (plus de 1 Mo)")
        << paths({"/grande-sans-taille.m3u"}) << false;

    // A stream yields no bytes and no format. Only its kind and address come back.
    QTest::newRow("an endless audio stream") << QByteArray("/flux") << stream << none << QByteArray("/flux")
                                             << QByteArray() << QString() << paths({"/flux"}) << true;
    // The same audio under a list's name is a failure, not a stream, and the message names the
    // content type sent.
    QTest::newRow("an endless audio stream under a list's name")
        << QByteArray("/direct.m3u") << failed << none << QByteArray("/direct.m3u") << QByteArray()
        << QStringLiteral(
               "l'adresse « URL » n'est pas une liste de lecture : le serveur envoie un flux (audio/mpeg)")
        << paths({"/direct.m3u"}) << true;
}

void ListFetcherTests::answersByKind()
{
    QFETCH(QByteArray, path);
    QFETCH(int, kind);
    QFETCH(int, format);
    QFETCH(QByteArray, finalPath);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, error);
    QFETCH(QByteArrayList, asked);
    QFETCH(bool, cutShort);

    ListFetcher fetcher;
    fetcher.setProxy(QNetworkProxy::NoProxy);
    const QString url = m_server.url(path);
    const FetchedAddress result = fetched(fetcher, url);
    QCOMPARE(str(result.error), QString(error).replace(QStringLiteral("URL"), url));
    QCOMPARE(int(result.kind), kind);
    QCOMPARE(int(result.format), format);
    // For a failure after redirects this is the last address reached, /saut/1 in the six-redirect
    // row, not the address given.
    QCOMPARE(str(result.url), m_server.url(finalPath));
    QCOMPARE(QByteArray::fromStdString(result.bytes), bytes);
    // Once `finished` has been delivered, no fetch is left under way.
    QVERIFY(!fetcher.isFetching());

    // Exact and ordered: any extra request, such as fetching a list's entries or following a
    // refused redirect, fails here.
    QCOMPARE(m_server.asked, asked);
    // Checks the User-Agent of every request the server recorded. A row with no requests checks
    // nothing.
    for (const QByteArray &userAgent : m_server.userAgents)
        QVERIFY2(userAgent.startsWith("Kinetrope/"), userAgent.constData());
    // A stream is not downloaded further: its connection closes at once.
    if (cutShort) QTRY_COMPARE_WITH_TIMEOUT(m_server.cutShort, paths({asked.last().constData()}), 5000);
}

void ListFetcherTests::failuresBeforeAnyAnswer()
{
    // A port nobody listens on.
    QString refused;
    {
        // Port 0 lets the system pick a free port. The server is destroyed at the end of the
        // block, so the port is no longer listened on when it is used.
        QTcpServer closed;
        QVERIFY(closed.listen(QHostAddress::LocalHost, 0));
        refused = QStringLiteral("http://127.0.0.1:%1/radio.pls").arg(closed.serverPort());
    }
    ListFetcher fetcher;
    fetcher.setProxy(QNetworkProxy::NoProxy);
    QCOMPARE(str(fetched(fetcher, refused).error),
             QStringLiteral("l'adresse « %1 » ne répond pas").arg(refused));

    // Headers twelve seconds late, with a fetch bounded to 300 ms: the fetch
    // gives up and closes its connection.
    ListFetcher impatient(nullptr, 300ms);
    // The 5s wait is far longer than the fetch's 300 ms limit but short of the twelve-second
    // delay, so only the fetcher's own limit can produce this result.
    impatient.setProxy(QNetworkProxy::NoProxy);
    const QString slow = m_server.url("/lente.pls");
    const FetchedAddress late = fetched(impatient, slow, 5s);
    QCOMPARE(int(late.kind), int(FetchedAddress::Kind::Failed));
    QCOMPARE(str(late.error),
             QStringLiteral("l'adresse « %1 » ne répond pas (pas de réponse complète en 1 s)").arg(slow));
    // The server records /lente.pls as cut short, showing that the fetch closed its connection on
    // giving up.
    QTRY_COMPARE_WITH_TIMEOUT(m_server.cutShort, paths({"/lente.pls"}), 5000);

    // Addresses that are never asked; the failure still comes later, from
    // the event loop.
    const QStringList notWeb = {QStringLiteral("file:///etc/passwd"), QStringLiteral("ftp://127.0.0.1/a.m3u"),
                                QStringLiteral("RTSP://127.0.0.1/flux")};
    // The error quotes each address as typed, so the upper-case "RTSP" comes back unchanged.
    for (const QString &address : notWeb)
        QCOMPARE(str(fetched(fetcher, address).error),
                 QStringLiteral("l'adresse « %1 » n'est pas une adresse http ou https").arg(address));
    // An address with no scheme, one with an empty host, and an empty string. Each is rejected as
    // invalid before any connection is made.
    for (const QString &address : {QStringLiteral("radio"), QStringLiteral("http:///radio.pls"), QString()})
        QCOMPARE(str(fetched(fetcher, address).error),
                 QStringLiteral("« %1 » n'est pas une adresse valable").arg(address));
    // Across the whole test only the slow list reached the server: the refused port, the non-web
    // schemes and the invalid addresses made no request.
    QCOMPARE(m_server.asked, paths({"/lente.pls"}));
}

void ListFetcherTests::aNewFetchReplacesTheOneUnderWayAndCancelDropsIt()
{
    ListFetcher fetcher;
    fetcher.setProxy(QNetworkProxy::NoProxy);
    // One spy for the whole test, cleared between steps, so every stray delivery is counted.
    QSignalSpy spy(&fetcher, &ListFetcher::finished);

    // The slow list is replaced by the radio list: only the radio's result
    // comes, and the slow one's connection is closed.
    fetcher.fetch(m_server.url("/lente.pls"));
    // Waits until the server has the slow request, so the replacement happens while a connection
    // is open.
    QTRY_COMPARE(m_server.asked.size(), 1);
    fetcher.fetch(m_server.url("/radio.pls"));
    QVERIFY(spy.wait());
    // Exactly one result came, and its bytes are the radio list's, not the slow one's.
    QCOMPARE(spy.size(), 1);
    QCOMPARE(QByteArray::fromStdString(spy.at(0).at(0).value<FetchedAddress>().bytes), m_radioPls);
    QTRY_COMPARE(m_server.cutShort, paths({"/lente.pls"}));

    // A failure decided at once, then replaced before it is delivered.
    spy.clear();
    // This failure is decided without a request and delivered later. The next fetch replaces it
    // before the event loop runs.
    fetcher.fetch(QStringLiteral("file:///etc/passwd"));
    fetcher.fetch(m_server.url("/radio.m3u"));
    QVERIFY(spy.wait());
    // A further 100 ms gives any stale delivery time to arrive, so a size of 1 shows the file
    // failure was dropped.
    QTest::qWait(100);
    QCOMPARE(spy.size(), 1);
    QCOMPARE(int(spy.at(0).at(0).value<FetchedAddress>().kind), int(FetchedAddress::Kind::List));

    // Cancelled: nothing comes, the connection is closed.
    spy.clear();
    fetcher.fetch(m_server.url("/lente.pls"));
    // Four requests so far: /lente.pls, /radio.pls, /radio.m3u and this one. The file address
    // never reached the server.
    QTRY_COMPARE(m_server.asked.size(), 4);
    QVERIFY(fetcher.isFetching());
    fetcher.cancel();
    QVERIFY(!fetcher.isFetching());
    QTRY_COMPARE(m_server.cutShort, paths({"/lente.pls", "/lente.pls"}));
    // Allows 200 ms for any late `finished` after cancel. None may come.
    QTest::qWait(200);
    QCOMPARE(spy.size(), 0);
    QCOMPARE(m_server.asked, paths({"/lente.pls", "/radio.pls", "/radio.m3u", "/lente.pls"}));
}

void ListFetcherTests::fetchedListKeepsOnlyNetworkStreams()
{
    ListFetcher fetcher;
    fetcher.setProxy(QNetworkProxy::NoProxy);
    const FetchedAddress list = fetched(fetcher, m_server.url("/dossier/mixte.m3u"));
    QCOMPARE(int(list.kind), int(FetchedAddress::Kind::List));
    // Reading uses the final address, so relative entries resolve against the address where the
    // list was actually found.
    const kinetrope::PlayListRead read = kinetrope::readFetchedList(list.bytes, list.url, list.format);

    QVERIFY(read.opened);
    // Two of the four entries are kept: the http radio and the relative path.
    QCOMPARE(read.entries.size(), std::size_t(2));
    QCOMPARE(str(read.entries[0].location), m_server.url("/une"));
    QCOMPARE(str(read.entries[0].title), QStringLiteral("Radio Une"));
    // Relative entries are resolved against the list's address.
    QCOMPARE(str(read.entries[1].location), m_server.url("/dossier/relatif/deux.mp3"));
    // The local path and the file address are refused, each said.
    QCOMPARE(read.refusals.size(), std::size_t(2));
    // Refusals follow the list's order: the absolute path first, then the file address.
    QVERIFY2(str(read.refusals[0]).contains(QStringLiteral("/etc/passwd")), read.refusals[0].c_str());
    QVERIFY2(str(read.refusals[1]).contains(QStringLiteral("/home/moi/musique.mp3")),
             read.refusals[1].c_str());
    // Nothing but the list was asked.
    QCOMPARE(m_server.asked, paths({"/dossier/mixte.m3u"}));
}

void ListFetcherTests::readListCommandFetchesAddresses_data()
{
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("out"); // URL: the server's address
    QTest::addColumn<QString>("errPart");

    // Each printed line is the title, a tab, then the address. The untitled second entry starts
    // with a bare tab.
    QTest::newRow("a radio list") << QByteArray("/radio.m3u") << 0
                                  << QStringLiteral("Radio Une\tURL/une\n\tURL/deux\n") << QString();
    QTest::newRow("a PLS radio list redirected")
        << QByteArray("/ancienne.pls") << 0 << QStringLiteral("Radio Une\tURL/une\n\tURL/deux\n")
        << QString();
    // The refused local path goes to standard error, and the exit code stays 0 because the list
    // itself was read.
    QTest::newRow("a list holding local paths")
        << QByteArray("/dossier/mixte.m3u") << 0
        << QStringLiteral("Radio Une\tURL/une\n\tURL/dossier/relatif/deux.mp3\n")
        << QStringLiteral("/etc/passwd");
    // A failed fetch prints nothing on standard output and exits with 1.
    QTest::newRow("not found") << QByteArray("/absente.m3u") << 1 << QString()
                               << QStringLiteral(
                                      "l'adresse « URL/absente.m3u » est introuvable (erreur 404)");
    QTest::newRow("too large") << QByteArray("/grande-sans-taille.m3u") << 1 << QString()
                               << QStringLiteral("est trop grande pour une liste (plus de 1 Mo)");
}

// `kinetrope --lire-liste ADDRESS`, run as a user runs it.
void ListFetcherTests::readListCommandFetchesAddresses()
{
    QFETCH(QByteArray, path);
    QFETCH(int, exitCode);
    QFETCH(QString, out);
    QFETCH(QString, errPart);
    // The address with an empty path. The URL placeholder is replaced by this text, so "URL/une"
    // in the expected output must equal m_server.url("/une").
    const QString server = m_server.url("");

    QProcess program;
    // Removes both spellings of the proxy variables and sets no_proxy to "*", so the program
    // connects straight to 127.0.0.1.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char *name :
         {"http_proxy", "https_proxy", "HTTP_PROXY", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"})
        environment.remove(QString::fromLatin1(name));
    environment.insert(QStringLiteral("no_proxy"), QStringLiteral("*"));
    program.setProcessEnvironment(environment);
    // The server answers from this event loop: wait without blocking it.
    QSignalSpy done(&program, &QProcess::finished);
    program.start(QStringLiteral(KINETROPE_EXECUTABLE), {QStringLiteral("--lire-liste"), m_server.url(path)});
    // Waits up to 60 s for the program to finish.
    QVERIFY(done.wait(60000));

    const QString err = QString::fromUtf8(program.readAllStandardError());
    // replace changes `out` in place before the comparison.
    QCOMPARE(QString::fromUtf8(program.readAllStandardOutput()), out.replace(QStringLiteral("URL"), server));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), exitCode);
    // Rows with no expected error text require standard error to be completely empty.
    if (errPart.isEmpty())
        QCOMPARE(err, QString());
    else
        QVERIFY2(err.contains(errPart.replace(QStringLiteral("URL"), server)), qPrintable(err));
    // The list alone is asked: its entries are printed, never fetched.
    QCOMPARE(m_server.asked.size(), path == "/ancienne.pls" ? 2 : 1);
    // The first request is always the path given on the command line.
    QCOMPARE(m_server.asked.first(), path);
}

// Runs the tests under a QCoreApplication, with no GUI, which is enough for the network, the
// server and the child process.
QTEST_GUILESS_MAIN(ListFetcherTests)
#include "test_listfetcher.moc"
