// The player on the session bus, as a desktop client sees it: properties,
// metadata with their D-Bus types, the transport methods, the announced
// changes and Seeked, a second player, a start without a bus, and the real
// client playerctl. Runs under dbus-run-session, against a fake player.
// Calls go out asynchronously: the service answers from this thread's event
// loop, which a blocking call would stop.
#include "platform/mediacontrols.h"
#include "platform/mpris.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>

#include <unistd.h>

namespace {

// The argument that makes main run startWithoutBus instead of the tests. noBusNoServiceAndNoWord
// starts this same executable with it, so the child builds one service and reports the outcome on
// stdout.
constexpr char noBusArgument[] = "--sans-bus";
// Upper bound in milliseconds for each wait on a reply or a signal. runProgram gives a child
// process three times this long.
constexpr int waitMs = 5000;

const QString objectPath = QStringLiteral("/org/mpris/MediaPlayer2");
const QString rootInterface = QStringLiteral("org.mpris.MediaPlayer2");
const QString playerInterface = QStringLiteral("org.mpris.MediaPlayer2.Player");
const QString propertiesInterface = QStringLiteral("org.freedesktop.DBus.Properties");
const QString serviceBase = QStringLiteral("org.mpris.MediaPlayer2.kinetrope");
const QString noTrack = QStringLiteral("/org/mpris/MediaPlayer2/TrackList/NoTrack");
// One second in microseconds, the unit of positionUs and lengthUs and of MPRIS positions. For
// example, 60 * second is 60000000, the length playerctl prints.
constexpr qint64 second = 1000000;

// What the fake player holds and what it was asked for.
struct PlayerValues {
    // The defaults each test starts from: playing, track 3 at 10 s of a 60 s length, volume 0.5,
    // every capability on. The seek cases and the playerctl cases rely on these numbers.
    MediaControls::Status state = MediaControls::Status::Playing;
    MediaControls::Track current{3,
                                 QStringLiteral("/musique/Été 85/la mer.ogg"),
                                 QStringLiteral("La Mer"),
                                 QStringLiteral("Charles Trenet"),
                                 QStringLiteral("Succès"),
                                 60 * second};
    qint64 position = 10 * second;
    double level = 0.5;
    QString loop = QStringLiteral("None");
    struct Can {
        bool goNext = true, goPrevious = true, play = true, pause = true, seek = true;
    } can;
    // Log of the commands the service passed on, one string per call with its argument. Tests
    // compare the whole list, so an extra or missing call fails.
    QStringList calls;
};

// The values live in a separate base so that reset can restore them all, and empty calls, with one
// assignment.
class FakeControls : public MediaControls, public PlayerValues {
  public:
    // Assigns only the PlayerValues subobject, so the MediaControls base, whose changed and seeked
    // signals the service listens to, is left as it is.
    void reset() { static_cast<PlayerValues &>(*this) = PlayerValues(); }

    Status status() const override { return state; }
    Track track() const override { return current; }
    qint64 positionUs() const override { return position; }
    double volume() const override { return level; }
    // Only logs the request and leaves level untouched, so a later Get of Volume still reads the
    // fake's old value.
    void setVolume(double volume) override
    {
        calls << QStringLiteral("setVolume ") + QString::number(volume);
    }
    QString loopStatus() const override { return loop; }
    bool canGoNext() const override { return can.goNext; }
    bool canGoPrevious() const override { return can.goPrevious; }
    bool canPlay() const override { return can.play; }
    bool canPause() const override { return can.pause; }
    bool canSeek() const override { return can.seek; }
    void play() override { calls << QStringLiteral("play"); }
    void pause() override { calls << QStringLiteral("pause"); }
    void playPause() override { calls << QStringLiteral("playPause"); }
    void stop() override { calls << QStringLiteral("stop"); }
    void next() override { calls << QStringLiteral("next"); }
    void previous() override { calls << QStringLiteral("previous"); }
    void setPositionUs(qint64 positionUs) override
    {
        calls << QStringLiteral("setPositionUs ") + QString::number(positionUs);
    }
    void openUri(const QString &uri) override { calls << QStringLiteral("openUri ") + uri; }
    void raise() override { calls << QStringLiteral("raise"); }
    void quit() override { calls << QStringLiteral("quit"); }
};

// What arrives on the bus from the service, in order.
class SignalRecorder : public QObject {
    Q_OBJECT
  public:
    // One PropertiesChanged signal: the interface it names, the changed properties with their new
    // values, and the names invalidated without a value.
    struct Change {
        QString interface;
        QVariantMap changed;
        QStringList invalidated;
    };
    QList<Change> changes;
    QList<qlonglong> seeks;

  public slots:
    // The parameter types must match the signal's signature sa{sv}as for the string-based connect
    // in initTestCase to succeed.
    void propertiesChanged(const QString &interface, const QVariantMap &changed,
                           const QStringList &invalidated)
    {
        changes.append({interface, changed, invalidated});
    }
    void seeked(qlonglong position) { seeks.append(position); }
};

// Every call and listener in this file uses the session bus of the current environment, the one
// dbus-run-session provides.
QDBusConnection bus()
{
    return QDBusConnection::sessionBus();
}

// Sends one call to objectPath on the given service, then spins this thread's event loop until the
// reply arrives or waitMs passes. The service lives in this process, so a blocking call would only
// end at its timeout.
QDBusMessage callOn(const QString &service, const QString &interface, const QString &method,
                    const QVariantList &arguments = {})
{
    QDBusMessage message = QDBusMessage::createMethodCall(service, objectPath, interface, method);
    message.setArguments(arguments);
    QDBusPendingReply<> reply = bus().asyncCall(message);
    (void)QTest::qWaitFor([&] { return reply.isFinished(); }, waitMs);
    return reply.reply(); // an invalid message when no answer came
}

// A map that came over the bus as a{sv}; anything else gives an empty map.
QVariantMap mapOf(const QVariant &value)
{
    // A map nested in a variant arrives as an undemarshalled QDBusArgument rather than a
    // QVariantMap, so its signature is checked before the cast.
    if (!value.canConvert<QDBusArgument>()) return {};
    const QDBusArgument argument = value.value<QDBusArgument>();
    if (argument.currentSignature() != QLatin1String("a{sv}")) return {};
    return qdbus_cast<QVariantMap>(argument);
}

// Outcome of a child process. A timeout or a crash leaves exitCode at -1, which fails every
// caller's check.
struct Run {
    int exitCode = -1;
    QByteArray out, err;
};

// Waits in the event loop, so that a service of this process can answer.
Run runProgram(const QString &program, const QStringList &arguments, const QProcessEnvironment &environment)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    // Polls with qWaitFor rather than waitForFinished, so the event loop keeps running and the
    // service in this process can answer the child's calls.
    if (!QTest::qWaitFor([&] { return process.state() == QProcess::NotRunning; }, 3 * waitMs)) {
        // On timeout the child is killed and reaped, and the default Run, with exit code -1 and no
        // output, is returned.
        process.kill();
        process.waitForFinished();
        return {};
    }
    // A crash counts as -1, so only a normal exit with status 0 passes.
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            process.readAllStandardOutput(), process.readAllStandardError()};
}

// A start whose environment has no usable bus: says whether it registered.
int startWithoutBus()
{
    // Runs in the child process. Registration is attempted in the constructor, and its result is
    // printed as a single line, "inscrit" or "absent".
    FakeControls controls;
    MprisService service(controls);
    std::puts(service.registered() ? "inscrit" : "absent");
    return 0;
}

} // namespace

// Each test gets a fresh fake and service from init, talks to that service over the real bus, and
// checks both what reached the fake and which signals came back.
class MprisTest : public QObject {
    Q_OBJECT

    std::unique_ptr<FakeControls> m_controls;
    // Declared after m_controls, so default member destruction also ends the service before the
    // controls it was built on. cleanup keeps the same order explicitly.
    std::unique_ptr<MprisService> m_service;
    // Connected once, in initTestCase, for the whole run. Its lists are emptied in init and in
    // announce, not by the connection.
    SignalRecorder m_recorder;

    QDBusMessage call(const QString &interface, const QString &method, const QVariantList &arguments = {})
    {
        return callOn(serviceBase, interface, method, arguments);
    }
    // Reads one property through Properties.Get and unwraps the QDBusVariant the reply carries. An
    // error reply or a timeout gives an invalid QVariant, which fails any comparison.
    QVariant get(const QString &interface, const QString &property)
    {
        const QDBusMessage reply = call(propertiesInterface, QStringLiteral("Get"), {interface, property});
        if (reply.type() != QDBusMessage::ReplyMessage) return {};
        return reply.arguments().value(0).value<QDBusVariant>().variant();
    }
    // Always targets the Player interface, and wraps the value in a QDBusVariant so it is sent
    // with the type v that Set expects.
    QDBusMessage set(const QString &property, const QVariant &value)
    {
        return call(propertiesInterface, QStringLiteral("Set"),
                    {playerInterface, property, QVariant::fromValue(QDBusVariant(value))});
    }
    // Empty when Metadata is missing or is not a{sv}, which then fails the caller's key
    // comparison.
    QVariantMap metadata() { return mapOf(get(playerInterface, QStringLiteral("Metadata"))); }

    // Announces the fake's values, then a change of CanSeek as a marker, and
    // gives what arrived before the marker: signals from one sender come in
    // the order sent, so an announcement that wrongly went out is caught too.
    QList<SignalRecorder::Change> announce()
    {
        // Emptied first so that only this announcement's signals are returned. Each earlier
        // announce already waited for its own marker, and signals arrive in order.
        m_recorder.changes.clear();
        // First emission: the service is expected to send only the values that differ from what it
        // last announced.
        emit m_controls->changed();
        // Flipping CanSeek guarantees that the second emission carries exactly one change,
        // whatever its current value. The flag is left flipped and is announced as such.
        m_controls->can.seek = !m_controls->can.seek;
        emit m_controls->changed();
        const auto isMarker = [](const SignalRecorder::Change &change) {
            return change.changed.keys() == QStringList{QStringLiteral("CanSeek")};
        };
        // Waits for a last signal whose only key is CanSeek. The cases never touch can.seek, so
        // the first emission cannot be mistaken for the marker.
        if (!QTest::qWaitFor(
                [&] { return !m_recorder.changes.isEmpty() && isMarker(m_recorder.changes.last()); }, waitMs))
            return {{QStringLiteral("(the marker never came)"), {}, {}}};
        // Everything before the marker. This is empty when the first emission announced nothing.
        return m_recorder.changes.mid(0, m_recorder.changes.size() - 1);
    }

  private slots:
    void initTestCase()
    {
        QVERIFY2(bus().isConnected(), "no session bus: these tests run under dbus-run-session, from the dbus "
                                      "package, which scripts/setup installs");
        // An empty service name matches any sender, so signals from every MprisService in this
        // process reach the recorder, including a second player's.
        QVERIFY(bus().connect(QString(), objectPath, propertiesInterface, QStringLiteral("PropertiesChanged"),
                              &m_recorder, SLOT(propertiesChanged(QString, QVariantMap, QStringList))));
        QVERIFY(bus().connect(QString(), objectPath, playerInterface, QStringLiteral("Seeked"), &m_recorder,
                              SLOT(seeked(qlonglong))));
    }
    // Each test registers a new service, so cleanup must already have released the previous test's
    // bus name.
    void init()
    {
        m_controls = std::make_unique<FakeControls>();
        m_service = std::make_unique<MprisService>(*m_controls);
        m_recorder.changes.clear();
        m_recorder.seeks.clear();
    }
    void cleanup()
    {
        // The service goes first, because it refers to the controls. Ending it also frees its name
        // on the bus, as aSecondPlayerTakesAnInstanceName checks.
        m_service.reset();
        m_controls.reset();
    }

    void registersItsNameAndTheApplication()
    {
        QVERIFY(m_service->registered());
        QCOMPARE(m_service->serviceName(), serviceBase);
        QVERIFY(bus().interface()->isServiceRegistered(serviceBase));

        struct Case {
            const char *property;
            QVariant expected;
        };
        // The expected values carry their types, QString, bool and QStringList, so a reply of
        // another type fails QCOMPARE.
        const Case cases[] = {
            {"Identity", QStringLiteral("Kinetrope")},
            {"DesktopEntry", QStringLiteral("kinetrope")},
            {"CanQuit", true},
            {"CanRaise", true},
            {"HasTrackList", false},
            {"SupportedUriSchemes", QStringList{QStringLiteral("file")}},
        };
        for (const Case &c : cases)
            QCOMPARE(get(rootInterface, QString::fromLatin1(c.property)), c.expected);
        const QStringList types = get(rootInterface, QStringLiteral("SupportedMimeTypes")).toStringList();
        // Only this sample must appear in SupportedMimeTypes; the list may hold more.
        for (const char *type :
             {"audio/mpeg", "audio/flac", "video/x-matroska", "video/webm", "audio/x-mpegurl"})
            QVERIFY2(types.contains(QLatin1String(type)), type);

        QCOMPARE(call(rootInterface, QStringLiteral("Raise")).type(), QDBusMessage::ReplyMessage);
        // The fake's log keeps growing across both root calls, so the second check expects raise
        // followed by quit.
        QCOMPARE(m_controls->calls, QStringList{QStringLiteral("raise")});
        // Quit answers first, then the player quits.
        QCOMPARE(call(rootInterface, QStringLiteral("Quit")).type(), QDBusMessage::ReplyMessage);
        // QTRY retries, because quit reaches the fake only after the reply, on a later turn of the
        // event loop.
        QTRY_COMPARE(m_controls->calls, (QStringList{QStringLiteral("raise"), QStringLiteral("quit")}));
    }

    void readsThePlayersValues()
    {
        struct Case {
            MediaControls::Status status;
            const char *expected;
        };
        const Case statuses[] = {{MediaControls::Status::Playing, "Playing"},
                                 {MediaControls::Status::Paused, "Paused"},
                                 {MediaControls::Status::Stopped, "Stopped"}};
        // Each status is set on the fake and read back at once, with no announcement in between,
        // so Get must ask the fake afresh each time.
        for (const Case &c : statuses) {
            m_controls->state = c.status;
            QCOMPARE(get(playerInterface, QStringLiteral("PlaybackStatus")).toString(),
                     QLatin1String(c.expected));
        }

        m_controls->level = 0.25;
        m_controls->loop = QStringLiteral("Playlist");
        m_controls->position = 42 * second;
        // Fields in declaration order, goNext, goPrevious, play, pause, seek, so only goPrevious
        // and pause are turned off.
        m_controls->can = {true, false, true, false, true};
        const QVariantMap expected = {
            {QStringLiteral("Volume"), 0.25},
            {QStringLiteral("LoopStatus"), QStringLiteral("Playlist")},
            {QStringLiteral("Position"), qlonglong(42 * second)},
            {QStringLiteral("Rate"), 1.0},
            {QStringLiteral("MinimumRate"), 1.0},
            {QStringLiteral("MaximumRate"), 1.0},
            {QStringLiteral("Shuffle"), false},
            {QStringLiteral("CanGoNext"), true},
            {QStringLiteral("CanGoPrevious"), false},
            {QStringLiteral("CanPlay"), true},
            {QStringLiteral("CanPause"), false},
            {QStringLiteral("CanSeek"), true},
            {QStringLiteral("CanControl"), true},
        };
        // Value and metatype are both compared. Position must come as qlonglong, Volume and the
        // rates as double, and the flags as bool, because clients check the D-Bus type.
        for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
            const QVariant value = get(playerInterface, it.key());
            QVERIFY2(value == it.value() && value.metaType() == it.value().metaType(), qPrintable(it.key()));
        }
    }

    void metadataFollowsTheTrack()
    {
        using Track = MediaControls::Track;
        struct Case {
            const char *what;
            Track track;
            QVariantMap expected;
        };
        // A track's id is this prefix followed by its number, so track 3 gives ".../track/3". A
        // default Track{} gives NoTrack instead.
        const QString trackPath = QStringLiteral("/org/mpris/MediaPlayer2/kinetrope/track/");
        // Key lists are compared whole, so omissions matter. An untagged track must have no artist
        // or album, and a lengthUs of 0 must give no mpris:length. A local path becomes a
        // percent-encoded file URL, while a URL that already has a scheme is kept unchanged.
        const Case cases[] = {
            {"tagged, length known",
             {3, QStringLiteral("/musique/Été 85/la mer.ogg"), QStringLiteral("La Mer"),
              QStringLiteral("Charles Trenet"), QStringLiteral("Succès"), 60 * second},
             {{QStringLiteral("mpris:trackid"), QVariant::fromValue(QDBusObjectPath(trackPath + "3"))},
              {QStringLiteral("mpris:length"), qlonglong(60 * second)},
              {QStringLiteral("xesam:url"),
               QStringLiteral("file:///musique/%C3%89t%C3%A9%2085/la%20mer.ogg")},
              {QStringLiteral("xesam:title"), QStringLiteral("La Mer")},
              {QStringLiteral("xesam:artist"), QStringList{QStringLiteral("Charles Trenet")}},
              {QStringLiteral("xesam:album"), QStringLiteral("Succès")}}},
            {"no tags, length unknown",
             {0, QStringLiteral("/videos/essai.y4m"), QStringLiteral("essai.y4m"), {}, {}, 0},
             {{QStringLiteral("mpris:trackid"), QVariant::fromValue(QDBusObjectPath(trackPath + "0"))},
              {QStringLiteral("xesam:url"), QStringLiteral("file:///videos/essai.y4m")},
              {QStringLiteral("xesam:title"), QStringLiteral("essai.y4m")}}},
            {"a stream keeps its URL",
             {12, QStringLiteral("http://radio.example/flux?x=1"), QStringLiteral("flux"), {}, {}, 0},
             {{QStringLiteral("mpris:trackid"), QVariant::fromValue(QDBusObjectPath(trackPath + "12"))},
              {QStringLiteral("xesam:url"), QStringLiteral("http://radio.example/flux?x=1")},
              {QStringLiteral("xesam:title"), QStringLiteral("flux")}}},
            {"no entry",
             Track{},
             {{QStringLiteral("mpris:trackid"), QVariant::fromValue(QDBusObjectPath(noTrack))}}},
        };
        for (const Case &c : cases) {
            // Changed without any announcement: Metadata is built from the fake at each Get.
            m_controls->current = c.track;
            const QVariantMap got = metadata();
            QCOMPARE(got.keys(), c.expected.keys());
            // Equal values of the same type: the type is what clients check.
            for (auto it = c.expected.cbegin(); it != c.expected.cend(); ++it) {
                const QVariant value = got.value(it.key());
                QVERIFY2(value == it.value() && value.metaType() == it.value().metaType(),
                         qPrintable(QLatin1String(c.what) + QLatin1String(": ") + it.key()));
            }
        }
    }

    void writesVolumeOnlyAndRefusesOtherSettings()
    {
        struct Case {
            const char *property;
            QVariant value;
            bool accepted;
            QStringList calls;
        };
        // Volume is clamped before it reaches the fake: 1.7 gives setVolume 1 and -0.5 gives
        // setVolume 0. Rate is accepted but calls nothing. LoopStatus, Shuffle and Position are
        // refused with an error reply.
        const Case cases[] = {
            {"Volume", 0.75, true, {QStringLiteral("setVolume 0.75")}},
            {"Volume", 1.7, true, {QStringLiteral("setVolume 1")}},
            {"Volume", -0.5, true, {QStringLiteral("setVolume 0")}},
            {"Rate", 2.0, true, {}},
            {"LoopStatus", QStringLiteral("Track"), false, {}},
            {"Shuffle", true, false, {}},
            {"Position", qlonglong(0), false, {}},
        };
        for (const Case &c : cases) {
            m_controls->calls.clear();
            const QDBusMessage reply = set(QString::fromLatin1(c.property), c.value);
            QCOMPARE(reply.type(), c.accepted ? QDBusMessage::ReplyMessage : QDBusMessage::ErrorMessage);
            QCOMPARE(m_controls->calls, c.calls);
        }
        // The refused LoopStatus leaves the value read from the fake at its default.
        QCOMPARE(get(playerInterface, QStringLiteral("LoopStatus")).toString(), QStringLiteral("None"));
    }

    void transportMethodsRespectWhatThePlayerAllows()
    {
        using Can = PlayerValues::Can;
        struct Row {
            const char *method;
            // A pointer to the Can flag that gates the method. PlayPause is gated by pause, not by
            // play.
            bool Can::*allowedBy; // null: always allowed
            const char *call;
        };
        const Row rows[] = {
            {"Play", &Can::play, "play"},
            {"Pause", &Can::pause, "pause"},
            {"PlayPause", &Can::pause, "playPause"},
            {"Stop", nullptr, "stop"},
            {"Next", &Can::goNext, "next"},
            {"Previous", &Can::goPrevious, "previous"},
        };
        for (const Row &row : rows) {
            for (const bool allowed : {true, false}) {
                // Stop has no flag, so only its allowed pass runs.
                if (!row.allowedBy && !allowed) continue;
                // All flags on, then only the row's flag set, so each pass isolates one flag.
                m_controls->can = {true, true, true, true, true};
                if (row.allowedBy) m_controls->can.*row.allowedBy = allowed;
                m_controls->calls.clear();
                // A refused method still gets a normal reply, not an error; only the call to the
                // fake is left out.
                QCOMPARE(call(playerInterface, QString::fromLatin1(row.method)).type(),
                         QDBusMessage::ReplyMessage);
                QCOMPARE(m_controls->calls,
                         allowed ? QStringList{QString::fromLatin1(row.call)} : QStringList());
            }
        }
    }

    void seekAndSetPositionStayWithinTheTrack()
    {
        // The id the service gives the default track, number 3.
        const QString current = QStringLiteral("/org/mpris/MediaPlayer2/kinetrope/track/3");
        constexpr qint64 max = std::numeric_limits<qint64>::max();
        constexpr qint64 min = std::numeric_limits<qint64>::min();
        // At 10 s in a 60 s track unless the row says otherwise.
        struct Case {
            const char *what;
            const char *method;
            QVariantList arguments;
            std::function<void(FakeControls &)> setUp;
            QStringList calls;
        };
        const auto none = [](FakeControls &) {};
        // Seek adds its offset to the 10 s position and stops at 0. For example, 10 + 5 gives 15
        // s, and 10 - 20 gives 0. Landing exactly on 60 s is allowed, but 10 + 51 = 61 s goes to
        // next, or does nothing when next is refused. The largest offset cannot be added to 10 s
        // within qint64, yet must still give next. With lengthUs 0 there is no upper bound, so 110
        // s is passed as is. SetPosition needs the current id and a position from 0 to the length.
        const Case cases[] = {
            {"forward", "Seek", {qlonglong(5 * second)}, none, {"setPositionUs 15000000"}},
            {"back before the start", "Seek", {qlonglong(-20 * second)}, none, {"setPositionUs 0"}},
            {"to the very end", "Seek", {qlonglong(50 * second)}, none, {"setPositionUs 60000000"}},
            {"past the end", "Seek", {qlonglong(51 * second)}, none, {"next"}},
            {"past the end, no next",
             "Seek",
             {qlonglong(51 * second)},
             [](FakeControls &f) { f.can.goNext = false; },
             {}},
            {"largest offset", "Seek", {qlonglong(max)}, none, {"next"}},
            {"smallest offset", "Seek", {qlonglong(min)}, none, {"setPositionUs 0"}},
            {"length unknown",
             "Seek",
             {qlonglong(100 * second)},
             [](FakeControls &f) { f.current.lengthUs = 0; },
             {"setPositionUs 110000000"}},
            {"seek not allowed",
             "Seek",
             {qlonglong(5 * second)},
             [](FakeControls &f) { f.can.seek = false; },
             {}},
            {"current track",
             "SetPosition",
             {QVariant::fromValue(QDBusObjectPath(current)), qlonglong(30 * second)},
             none,
             {"setPositionUs 30000000"}},
            {"end of the track",
             "SetPosition",
             {QVariant::fromValue(QDBusObjectPath(current)), qlonglong(60 * second)},
             none,
             {"setPositionUs 60000000"}},
            {"another track",
             "SetPosition",
             {QVariant::fromValue(
                  QDBusObjectPath(QStringLiteral("/org/mpris/MediaPlayer2/kinetrope/track/4"))),
              qlonglong(30 * second)},
             none,
             {}},
            {"no entry",
             "SetPosition",
             {QVariant::fromValue(QDBusObjectPath(noTrack)), qlonglong(0)},
             [](FakeControls &f) { f.current = {}; },
             {}},
            {"negative",
             "SetPosition",
             {QVariant::fromValue(QDBusObjectPath(current)), qlonglong(-1)},
             none,
             {}},
            {"past the end",
             "SetPosition",
             {QVariant::fromValue(QDBusObjectPath(current)), qlonglong(60 * second + 1)},
             none,
             {}},
            {"length unknown",
             "SetPosition",
             {QVariant::fromValue(QDBusObjectPath(current)), qlonglong(600 * second)},
             [](FakeControls &f) { f.current.lengthUs = 0; },
             {"setPositionUs 600000000"}},
            {"seek not allowed",
             "SetPosition",
             {QVariant::fromValue(QDBusObjectPath(current)), qlonglong(30 * second)},
             [](FakeControls &f) { f.can.seek = false; },
             {}},
        };
        // reset restores the defaults and empties calls before each case's setUp, so cases cannot
        // leak into each other.
        for (const Case &c : cases) {
            m_controls->reset();
            c.setUp(*m_controls);
            const QDBusMessage reply = call(playerInterface, QString::fromLatin1(c.method), c.arguments);
            // Every case, refused or not, must get a normal reply.
            QVERIFY2(reply.type() == QDBusMessage::ReplyMessage, c.what);
            QVERIFY2(m_controls->calls == c.calls,
                     qPrintable(QLatin1String(c.what) + QLatin1String(": ") + m_controls->calls.join(", ")));
        }
    }

    void opensLocalFilesOnly()
    {
        struct Case {
            const char *uri;
            QStringList calls;
        };
        // Only file URIs with an empty host and an absolute path are opened, decoded to a local
        // path. Playlists go through like any file. An http URI, a host, a relative or an empty
        // URI produce no call but still a normal reply.
        const Case cases[] = {
            {"file:///musique/%C3%89t%C3%A9%2085/la%20mer.ogg", {"openUri /musique/Été 85/la mer.ogg"}},
            {"file:///videos/liste.m3u", {"openUri /videos/liste.m3u"}},
            {"http://radio.example/flux", {}},
            {"file://serveur/partage/a.ogg", {}},
            {"file:relatif.ogg", {}},
            {"", {}},
        };
        for (const Case &c : cases) {
            m_controls->calls.clear();
            QCOMPARE(call(playerInterface, QStringLiteral("OpenUri"), {QString::fromUtf8(c.uri)}).type(),
                     QDBusMessage::ReplyMessage);
            QVERIFY2(m_controls->calls == c.calls, c.uri);
        }
    }

    void announcesExactlyWhatChanged()
    {
        struct Case {
            const char *what;
            std::function<void(FakeControls &)> change;
            // QVariantMap keeps its keys sorted, so each expected list is alphabetical, for
            // example CanGoNext before Volume.
            QStringList announced; // in the map's order
        };
        // The cases run in sequence on one fake without reset, so changes accumulate and the
        // service's memory of what it announced carries over. "the same values again" checks that
        // nothing is sent twice.
        const Case cases[] = {
            {"nothing", [](FakeControls &) {}, {}},
            {"the position alone", [](FakeControls &f) { f.position += second; }, {}},
            {"paused", [](FakeControls &f) { f.state = MediaControls::Status::Paused; }, {"PlaybackStatus"}},
            {"a new title",
             [](FakeControls &f) { f.current.title = QStringLiteral("Douce France"); },
             {"Metadata"}},
            {"the length became known",
             [](FakeControls &f) { f.current.lengthUs = 61 * second; },
             {"Metadata"}},
            {"volume and next",
             [](FakeControls &f) {
                 f.level = 0.9;
                 f.can.goNext = false;
             },
             {"CanGoNext", "Volume"}},
            {"the same values again", [](FakeControls &) {}, {}},
            {"loop and the rest of the Can…",
             [](FakeControls &f) {
                 f.loop = QStringLiteral("Track");
                 f.can.goPrevious = false;
                 f.can.play = false;
                 f.can.pause = false;
             },
             {"CanGoPrevious", "CanPause", "CanPlay", "LoopStatus"}},
        };
        for (const Case &c : cases) {
            c.change(*m_controls);
            const QList<SignalRecorder::Change> changes = announce();
            if (c.announced.isEmpty()) {
                QVERIFY2(changes.isEmpty(), c.what);
                continue;
            }
            // All changes of one emission come in one signal on the Player interface, with values
            // rather than invalidations.
            QVERIFY2(changes.size() == 1, c.what);
            QCOMPARE(changes[0].interface, playerInterface);
            QVERIFY2(changes[0].changed.keys() == c.announced,
                     qPrintable(QLatin1String(c.what) + QLatin1String(": ") +
                                changes[0].changed.keys().join(", ")));
            QVERIFY(changes[0].invalidated.isEmpty());
        }

        // The values themselves, as read: a whole new metadata map.
        m_controls->current = {7, QStringLiteral("/b.ogg"), QStringLiteral("B"), {}, {}, 0};
        m_controls->level = 0.3;
        const QList<SignalRecorder::Change> changes = announce();
        QCOMPARE(changes.size(), 1);
        QCOMPARE(changes[0].changed.value(QStringLiteral("Volume")), QVariant(0.3));
        const QVariantMap announced = mapOf(changes[0].changed.value(QStringLiteral("Metadata")));
        QCOMPARE(announced.keys(), (QStringList{QStringLiteral("mpris:trackid"),
                                                QStringLiteral("xesam:title"), QStringLiteral("xesam:url")}));
        QCOMPARE(announced.value(QStringLiteral("mpris:trackid")).value<QDBusObjectPath>().path(),
                 QStringLiteral("/org/mpris/MediaPlayer2/kinetrope/track/7"));
    }

    void seekedArrives()
    {
        // The fake's seeked signal is forwarded as Seeked with the position in microseconds. Order
        // is kept, and 0 is forwarded too.
        emit m_controls->seeked(42 * second);
        emit m_controls->seeked(0);
        // QTRY, since the signals arrive through the event loop.
        QTRY_COMPARE(m_recorder.seeks, (QList<qlonglong>{42 * second, 0}));
    }

    void aSecondPlayerTakesAnInstanceName()
    {
        FakeControls otherControls;
        // m_service holds the base name, so a second player takes the base name followed by
        // ".instance" and this process id.
        const QString instance =
            serviceBase + QStringLiteral(".instance") + QString::number(QCoreApplication::applicationPid());
        {
            MprisService other(otherControls);
            QVERIFY(other.registered());
            QCOMPARE(other.serviceName(), instance);
            QCOMPARE(callOn(instance, playerInterface, QStringLiteral("Next")).type(),
                     QDBusMessage::ReplyMessage);
            QCOMPARE(otherControls.calls, QStringList{QStringLiteral("next")});
            QVERIFY(m_controls->calls.isEmpty());

            // With both names taken, a third stays off the bus.
            FakeControls thirdControls;
            MprisService third(thirdControls);
            // A third player gets neither name and reports no registration and an empty service
            // name.
            QVERIFY(!third.registered());
            QVERIFY(third.serviceName().isEmpty());
        }
        // Leaving the block ended the second service, which must have released its instance name
        // by then.
        QVERIFY(!bus().interface()->isServiceRegistered(instance));

        // A player that goes frees its name at once.
        m_service.reset();
        QVERIFY(!bus().interface()->isServiceRegistered(serviceBase));
        MprisService again(otherControls);
        QCOMPARE(again.serviceName(), serviceBase);
    }

    void noBusNoServiceAndNoWord()
    {
        // This test's own bus, reachable through the runtime folder: where
        // the D-Bus library looks when no address is given, which the
        // service must not do.
        const QString address = qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS");
        // Only a unix:path address names a socket file that can be linked. On failure the check
        // prints the address.
        QVERIFY2(address.startsWith(QLatin1String("unix:path=")), qPrintable(address));
        // The part before the first comma, without its prefix. For example,
        // "unix:path=/a/b,guid=x" gives "/a/b".
        const QString socket = address.section(QLatin1Char(','), 0, 0).mid(int(std::strlen("unix:path=")));
        // A hard link (the library ignores a symbolic one), so beside the
        // socket, on its file system.
        QTemporaryDir runtimeDir(QFileInfo(socket).absolutePath() +
                                 QStringLiteral("/kinetrope-runtime-XXXXXX"));
        QVERIFY(::link(QFile::encodeName(socket).constData(),
                       QFile::encodeName(runtimeDir.filePath(QStringLiteral("bus"))).constData()) == 0);

        struct Case {
            const char *what;
            const char *address; // null: unset
            bool busInRuntimeDir;
        };
        // Every case must end with exit 0, "absent" on stdout and nothing on stderr: no connection
        // and not a word of warning.
        const Case cases[] = {
            {"no address", nullptr, false},
            {"no address, a bus in the runtime folder", nullptr, true},
            {"empty address", "", false},
            {"nobody listening", "unix:path=/nonexistent/kinetrope-bus", false},
            {"not an address", "n'importe quoi", false},
        };
        for (const Case &c : cases) {
            // Starts from this process's environment with the address removed, then sets only what
            // the case asks. XDG_RUNTIME_DIR is overridden only in the runtime-folder case.
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
            if (c.address)
                environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QString::fromUtf8(c.address));
            if (c.busInRuntimeDir) environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeDir.path());
            // The child is this very binary given noBusArgument, so its main runs startWithoutBus.
            const Run run = runProgram(QCoreApplication::applicationFilePath(),
                                       {QString::fromLatin1(noBusArgument)}, environment);
            QVERIFY2(run.exitCode == 0, c.what);
            QVERIFY2(run.out == "absent\n", c.what);
            QVERIFY2(run.err.isEmpty(), qPrintable(QLatin1String(c.what) + QLatin1String(": ") + run.err));
        }
    }

    void playerctlReadsAndDrivesThePlayer()
    {
        const QString playerctl = QStandardPaths::findExecutable(QStringLiteral("playerctl"));
        // QFAIL rather than a skip, so a missing client fails the run.
        if (playerctl.isEmpty())
            QFAIL("playerctl is missing: it is the desktop's MPRIS client these tests check against; "
                  "scripts/setup "
                  "installs it (package playerctl)");
        const QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Each playerctl command is a child process that this thread serves through the event loop
        // while runProgram waits.
        const auto run = [&](const QStringList &arguments) {
            return runProgram(playerctl,
                              QStringList{QStringLiteral("-p"), QStringLiteral("kinetrope")} + arguments,
                              environment);
        };
        struct Case {
            QStringList arguments;
            QByteArray out;
            QStringList calls;
        };
        // The cases run without reset and the fake only logs transport commands, so status stays
        // Playing. "5+" moves 5 s forward from 10 s, giving setPositionUs 15000000.
        const Case cases[] = {
            {{"status"}, "Playing", {}},
            {{"play-pause"}, "", {"playPause"}},
            {{"next"}, "", {"next"}},
            {{"metadata", "xesam:title"}, "La Mer", {}},
            {{"metadata", "xesam:artist"}, "Charles Trenet", {}},
            {{"metadata", "xesam:url"}, "file:///musique/%C3%89t%C3%A9%2085/la%20mer.ogg", {}},
            {{"metadata", "mpris:length"}, "60000000", {}},
            // Quoted: playerctl prints strings as they are, other types in
            // their D-Bus text form, so this is an object path.
            {{"metadata", "mpris:trackid"}, "'/org/mpris/MediaPlayer2/kinetrope/track/3'", {}},
            {{"position", "5+"}, "", {"setPositionUs 15000000"}},
        };
        for (const Case &c : cases) {
            m_controls->calls.clear();
            const Run result = run(c.arguments);
            const QByteArray what = c.arguments.join(' ').toUtf8() + ": " + result.err;
            QVERIFY2(result.exitCode == 0, what.constData());
            // trimmed drops the newline playerctl ends its output with.
            QVERIFY2(result.out.trimmed() == c.out, (what + result.out).constData());
            QVERIFY2(m_controls->calls == c.calls, qPrintable(what + m_controls->calls.join(", ").toUtf8()));
        }
    }
};

int main(int argc, char *argv[])
{
    // Created before either branch, since both the child mode and the tests use the bus and the
    // service.
    QCoreApplication app(argc, argv);
    // Child mode only for exactly one argument equal to noBusArgument. Anything else goes to
    // QTest, which parses its own options.
    if (argc == 2 && !std::strcmp(argv[1], noBusArgument)) return startWithoutBus();
    MprisTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_mpris.moc"
