// The real player on the session bus: what a desktop client reads (status,
// the file with its tags, the length) and drives (play, pause, stop, next,
// previous, seek), through a client of our own and through playerctl. Runs
// under dbus-run-session, offscreen, on the real engine with null outputs.
#include "mediafixtures.h"
#include "platform/engine/mp.h"
#include "platform/mpris.h"
#include "player.h"
#include "playercontrols.h"
#include "ui/frmmovie.h"
#include "ui/frmplaylist.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <memory>

namespace {

// Every wait in this file uses this one timeout of 15 000 ms: D-Bus replies, QTRY polling and each
// playerctl process.
constexpr int waitMs = 15000;
// initTestCase checks that the service registers exactly this name, and playerctl reaches it with
// -p kinetrope.
const QString service = QStringLiteral("org.mpris.MediaPlayer2.kinetrope");
const QString objectPath = QStringLiteral("/org/mpris/MediaPlayer2");
const QString playerInterface = QStringLiteral("org.mpris.MediaPlayer2.Player");
const QString propertiesInterface = QStringLiteral("org.freedesktop.DBus.Properties");

// The service answers from this thread: calls go out asynchronously and
// are waited for in the event loop.
QDBusMessage call(const QString &interface, const QString &method, const QVariantList &arguments = {})
{
    QDBusMessage message = QDBusMessage::createMethodCall(service, objectPath, interface, method);
    message.setArguments(arguments);
    // The result of qWaitFor is dropped, so a timeout is not reported here; callers see a
    // non-reply message or keep polling.
    QDBusPendingReply<> reply = QDBusConnection::sessionBus().asyncCall(message);
    (void)QTest::qWaitFor([&] { return reply.isFinished(); }, waitMs);
    return reply.reply();
}

QVariant playerProperty(const QString &name)
{
    // Properties.Get takes the interface and the property name, and answers with one QDBusVariant
    // that holds the value.
    const QDBusMessage reply = call(propertiesInterface, QStringLiteral("Get"), {playerInterface, name});
    // Any error reply gives an invalid QVariant, so status() returns an empty string and the QTRY
    // checks go on polling.
    if (reply.type() != QDBusMessage::ReplyMessage) return {};
    return reply.arguments().value(0).value<QDBusVariant>().variant();
}

QVariantMap metadata()
{
    const QVariant value = playerProperty(QStringLiteral("Metadata"));
    // The a{sv} Metadata arrives as a QDBusArgument that is not yet unpacked; qdbus_cast turns it
    // into a map, and any other value gives an empty map, so contains() is false.
    if (!value.canConvert<QDBusArgument>()) return {};
    return qdbus_cast<QVariantMap>(value.value<QDBusArgument>());
}

QString status()
{
    return playerProperty(QStringLiteral("PlaybackStatus")).toString();
}

// Adds a RIFF INFO list (title, artist, album) to a WAV file, before its data.
bool tagWav(const QString &path, const QByteArray &title, const QByteArray &artist, const QByteArray &album)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    QByteArray bytes = file.readAll();
    file.close();
    // The 12 bytes before the data chunk are the RIFF header (id, size, WAVE), so a "data" that is
    // missing (-1) or found inside the header is rejected.
    const qsizetype data = bytes.indexOf("data");
    if (data < 12) return false;
    // Writes the low byte first, so 0x12345678 becomes 78 56 34 12.
    auto le32 = [](quint32 v) {
        QByteArray b(4, '\0');
        for (int i = 0; i < 4; ++i)
            b[i] = static_cast<char>((v >> (8 * i)) & 0xff);
        return b;
    };
    QByteArray info("INFO");
    for (const auto &[id, text] :
         {std::pair{"INAM", title}, std::pair{"IART", artist}, std::pair{"IPRD", album}}) {
        // Each value ends with a NUL and is padded to an even length, and the size records the
        // padded length: "La Mer" is 6 bytes, 7 with the NUL, then padded to 8.
        QByteArray value = text + '\0';
        if (value.size() % 2) value += '\0';
        info += QByteArray(id) + le32(static_cast<quint32>(value.size())) + value;
    }
    // The LIST size counts "INFO" and every subchunk, and the list goes just before the data
    // chunk.
    bytes.insert(data, QByteArray("LIST") + le32(static_cast<quint32>(info.size())) + info);
    // The RIFF size at offset 4 is the file length minus its 8-byte id and size, so it has to be
    // rewritten after the insert.
    bytes.replace(4, 4, le32(static_cast<quint32>(bytes.size() - 8)));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    return file.write(bytes) == bytes.size();
}

} // namespace

// Builds the fixtures once, in initTestCase, and every test slot shares them. The slots run in the
// order they are declared and rely on the state the earlier ones leave, such as the player still
// playing long.wav after the first test.
class PlayerMprisTests : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // These are destroyed in reverse order, so the service goes first, then the controls, the
    // player and the settings; each object is destroyed before the one it was built from.
    std::unique_ptr<QSettings> m_settings;
    std::unique_ptr<Player> m_player;
    std::unique_ptr<PlayerControls> m_controls;
    std::unique_ptr<MprisService> m_service;

    QString path(const QString &name) const { return m_dir.filePath(name); }

  private slots:
    void initTestCase()
    {
        QVERIFY2(QDBusConnection::sessionBus().isConnected(),
                 "no session bus: these tests run under dbus-run-session (package dbus, installed by "
                 "scripts/setup)");
        QVERIFY(m_dir.isValid());
        QVERIFY(useNullEngine(path(QStringLiteral("mpv"))));
        // long.wav is the tagged file whose metadata is read; a.wav stays untagged, so its title
        // falls back to the file name.
        QVERIFY(writeToneWav(path(QStringLiteral("long.wav")), 30, 8000, 1, 0.3, 440));
        QVERIFY(tagWav(path(QStringLiteral("long.wav")), "La Mer", "Charles Trenet", "Succès"));
        QVERIFY(writeToneWav(path(QStringLiteral("a.wav")), 20, 8000, 1, 0.3, 660));
        QDir().mkpath(path(QStringLiteral("app")));

        m_settings = std::make_unique<QSettings>(path(QStringLiteral("settings.ini")), QSettings::IniFormat);
        Player::Folders folders{path(QStringLiteral("app")), path(QStringLiteral("config")), {}};
        m_player = std::make_unique<Player>(folders, *m_settings);
        // An empty callback, so whatever the player calls to end the program does nothing under
        // the test.
        m_player->setEndProgram([] {});
        m_controls = std::make_unique<PlayerControls>(*m_player);
        m_service = std::make_unique<MprisService>(*m_controls);
        // Confirms that the name every call targets is the one the service actually owns.
        QCOMPARE(m_service->serviceName(), service);
        // The two relative names, joined by the separator, are resolved against the temporary
        // directory, which is why xesam:url is compared with the full path.
        m_player->start(QStringLiteral("long.wav") + Player::argumentSeparator + "a.wav", m_dir.path());
    }

    void statusAndMetadataFollowThePlayer()
    {
        // Playback starts asynchronously, so both the status and the length are polled until the
        // file is loaded.
        QTRY_COMPARE_WITH_TIMEOUT(status(), QStringLiteral("Playing"), waitMs);
        QTRY_VERIFY_WITH_TIMEOUT(metadata().contains(QStringLiteral("mpris:length")), waitMs);
        const QVariantMap m = metadata();
        QCOMPARE(m.value(QStringLiteral("xesam:url")).toString(),
                 QUrl::fromLocalFile(path(QStringLiteral("long.wav"))).toString(QUrl::FullyEncoded));
        QCOMPARE(m.value(QStringLiteral("xesam:title")).toString(), QStringLiteral("La Mer"));
        QCOMPARE(m.value(QStringLiteral("xesam:artist")).toStringList(), QStringList{"Charles Trenet"});
        QCOMPARE(m.value(QStringLiteral("xesam:album")).toString(), QStringLiteral("Succès"));
        // mpris:length is in microseconds: 30 s is 30 000 000, with 0.1 s of tolerance.
        QVERIFY(qAbs(m.value(QStringLiteral("mpris:length")).toLongLong() - 30000000) < 100000);
        QCOMPARE(playerProperty(QStringLiteral("LoopStatus")).toString(), QStringLiteral("Track"));

        call(playerInterface, QStringLiteral("Pause"));
        QTRY_COMPARE_WITH_TIMEOUT(status(), QStringLiteral("Paused"), waitMs);
        call(playerInterface, QStringLiteral("Play"));
        QTRY_COMPARE_WITH_TIMEOUT(status(), QStringLiteral("Playing"), waitMs);
        // Stop and then Play checks that playback resumes from the stopped state as well as from
        // pause.
        call(playerInterface, QStringLiteral("Stop"));
        QTRY_COMPARE_WITH_TIMEOUT(status(), QStringLiteral("Stopped"), waitMs);
        call(playerInterface, QStringLiteral("Play"));
        QTRY_COMPARE_WITH_TIMEOUT(status(), QStringLiteral("Playing"), waitMs);
    }

    void nextPreviousAndSeek()
    {
        call(playerInterface, QStringLiteral("Next"));
        // call() waits for the reply, so the selection has already moved, while the metadata is
        // still polled.
        QCOMPARE(m_player->playList().selectedIndex(), 1);
        QTRY_COMPARE_WITH_TIMEOUT(metadata().value(QStringLiteral("xesam:title")).toString(),
                                  QStringLiteral("a.wav"), waitMs);
        // An untagged file has no artist key at all, rather than an empty one.
        QVERIFY(!metadata().contains(QStringLiteral("xesam:artist")));
        QCOMPARE(playerProperty(QStringLiteral("CanGoNext")).toBool(), false); // the last, no loop
        call(playerInterface, QStringLiteral("Previous"));
        QCOMPARE(m_player->playList().selectedIndex(), 0);
        QTRY_COMPARE_WITH_TIMEOUT(status(), QStringLiteral("Playing"), waitMs);

        // Seek: relative, said by Seeked.
        call(playerInterface, QStringLiteral("Pause"));
        QTRY_COMPARE_WITH_TIMEOUT(status(), QStringLiteral("Paused"), waitMs);
        Mp &mp = m_player->movie().player();
        mp.setCurrentPosition(10);
        QTRY_VERIFY_WITH_TIMEOUT(qAbs(mp.CurrentPosition() - 10) < 0.5, waitMs);
        // An empty service matches any sender, so the signal is received under the bus's unique
        // name.
        QVERIFY(QDBusConnection::sessionBus().connect(QString(), objectPath, playerInterface,
                                                      QStringLiteral("Seeked"), this,
                                                      SLOT(recordSeeked(qlonglong))));
        m_seeked.clear();
        // The offset is relative and in microseconds: 5 000 000 added to the 10 s position gives
        // 15 000 000 in Seeked (0.5 s tolerance), while the engine reports 15 in seconds.
        call(playerInterface, QStringLiteral("Seek"), {QVariant::fromValue(qlonglong(5000000))});
        QTRY_COMPARE_WITH_TIMEOUT(m_seeked.size(), 1, waitMs);
        QVERIFY(qAbs(m_seeked.first() - 15000000) < 500000);
        QTRY_VERIFY_WITH_TIMEOUT(qAbs(mp.CurrentPosition() - 15) < 0.5, waitMs);
    }

    void playerctlDrivesThePlayer()
    {
        const QString playerctl = QStandardPaths::findExecutable(QStringLiteral("playerctl"));
        if (playerctl.isEmpty()) QFAIL("playerctl is missing; scripts/setup installs it (package playerctl)");
        // Waits for playerctl to exit and returns its trimmed stdout; a failure or a timeout
        // yields whatever was printed, often nothing.
        auto run = [&](const QStringList &arguments) {
            QProcess process;
            process.start(playerctl,
                          QStringList{QStringLiteral("-p"), QStringLiteral("kinetrope")} + arguments);
            (void)QTest::qWaitFor([&] { return process.state() == QProcess::NotRunning; }, waitMs);
            return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
        };
        // Starts again from the tagged first file in Playing, whatever the earlier tests left
        // behind.
        m_player->playList().select(0);
        m_player->PlaySelected();
        QTRY_COMPARE_WITH_TIMEOUT(run({QStringLiteral("status")}), QStringLiteral("Playing"), waitMs);
        // play-pause toggles Playing to Paused, and the change is confirmed through this file's
        // own client as well as through playerctl.
        run({QStringLiteral("play-pause")});
        QTRY_COMPARE_WITH_TIMEOUT(status(), QStringLiteral("Paused"), waitMs);
        QCOMPARE(run({QStringLiteral("status")}), QStringLiteral("Paused"));
        QCOMPARE(run({QStringLiteral("metadata"), QStringLiteral("xesam:title")}), QStringLiteral("La Mer"));
        run({QStringLiteral("next")});
        QCOMPARE(m_player->playList().selectedIndex(), 1);
        QTRY_COMPARE_WITH_TIMEOUT(run({QStringLiteral("metadata"), QStringLiteral("xesam:title")}),
                                  QStringLiteral("a.wav"), waitMs);
    }

  public slots:
    // Not a test: the receiver of the Seeked signal.
    void recordSeeked(qlonglong at) { m_seeked << at; }

  private:
    // Positions carried by Seeked, in microseconds; cleared just before the seek so that exactly
    // one entry is expected.
    QList<qlonglong> m_seeked;
};

// QTEST_MAIN creates the application object, whose event loop the asynchronous D-Bus calls and the
// QTRY polling need.
QTEST_MAIN(PlayerMprisTests)
#include "test_playermpris.moc"
