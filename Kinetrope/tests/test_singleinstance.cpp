// One player per session: names, hand-over, a dead player's name, and starts
// racing each other or a busy player. Other starts run as copies of this
// program (see startInChild).
#include "platform/singleinstance.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// main compares argv[1] with this marker, with exactly three arguments, to run the program as one
// child start instead of the tests; Start passes it followed by the name and the message.
constexpr char startArgument[] = "--demarrage";
// Upper bound in milliseconds for every QTRY wait and for a child to finish; the child's own 30000
// ms timer outlasts it, so a child is still alive while the test waits.
constexpr int waitMs = 8000;

// setSession, init and cleanup index these three by position, so values[i], m_saved.at(i) and
// m_wasSet.at(i) always refer to the same variable.
const char *const sessionVariables[] = {"XDG_RUNTIME_DIR", "WAYLAND_DISPLAY", "DISPLAY"};

// Null unsets.
void setSession(const char *runtime, const char *wayland, const char *display)
{
    const char *const values[] = {runtime, wayland, display};
    for (int i = 0; i < 3; ++i) {
        // Null unsets the variable, but an empty string sets it empty; the name cases rely on
        // telling the two apart.
        if (values[i])
            qputenv(sessionVariables[i], values[i]);
        else
            qunsetenv(sessionVariables[i]);
    }
}

// A session's runtime folder: private to the user.
struct RuntimeDir {
    // The folder and what the tests put in it are removed when this goes out of scope.
    QTemporaryDir dir;
    RuntimeDir()
    {
        // Owner-only permissions, as a session's runtime folder has; the tests use it as
        // XDG_RUNTIME_DIR or as the folder holding the socket name.
        QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    // Local 8-bit bytes, the form qputenv and setSession take.
    QByteArray path() const { return QFile::encodeName(dir.path()); }
};

// Takes the first argument of each messageReceived emission and sorts them, so the order in which
// concurrent starts arrive never matters to a comparison.
QStringList messagesOf(const QSignalSpy &spy)
{
    QStringList messages;
    for (const QList<QVariant> &call : spy)
        messages << call.at(0).toString();
    messages.sort();
    return messages;
}

ino_t inodeOf(const QString &path)
{
    struct stat info {};
    // Gives 0 when stat fails, so a non-zero result also proves the socket file exists.
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_ino : 0;
}

// A start in a process of its own. It claims once a line comes on its input,
// so that several can be let go together, then tells on its output what it
// became: "remis" (handed over), "seul" (runs alone), or "joueur" followed by
// each message it receives, until "fin".
int startInChild(const QString &name, const QString &message)
{
    char go[8];
    // Blocks until the parent writes a line; if input ends first, fgets returns null and the child
    // exits with 2 without claiming.
    if (!std::fgets(go, sizeof go, stdin)) return 2;
    auto self = SingleInstance::claim(name, message);
    // A null result means it handed over; an object that is not listening means it runs alone.
    std::puts(!self ? "remis" : self->isListening() ? "joueur" : "seul");
    std::fflush(stdout);
    // Only a listening player stays to receive messages; the others exit with 0 at once.
    if (!self || !self->isListening()) return 0;
    QObject::connect(self.get(), &SingleInstance::messageReceived, [](const QString &received) {
        std::puts(received.toUtf8().constData());
        std::fflush(stdout);
        // Each message is flushed as it arrives so the parent sees it while waiting; "fin" ends
        // the event loop and so the process.
        if (received == QLatin1String("fin")) QCoreApplication::quit();
    });
    // Never outlives a failed test for long.
    QTimer::singleShot(30000, QCoreApplication::instance(), &QCoreApplication::quit);
    // The event loop is what lets the player accept connections; its return value becomes the exit
    // code.
    return QCoreApplication::exec();
}

// Runs this same executable as one start in a child process; killing a running child in the
// destructor keeps a failed check from leaving children behind.
class Start {
  public:
    Start(const QString &name, const QString &message) : m_message(message)
    {
        m_process.setProgram(QCoreApplication::applicationFilePath());
        m_process.setArguments({QString::fromLatin1(startArgument), name, message});
        // Only standard output is captured; the child's errors go straight to the test's own error
        // output.
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start();
    }
    ~Start()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished();
        }
    }
    bool started() { return m_process.waitForStarted(); }
    // Releases the child's fgets, so the claim happens only now.
    void go() { m_process.write("go\n"); }
    QStringList lines()
    {
        // readAllStandardOutput drains what it returns, so output is kept here and every call
        // splits everything read so far; SkipEmptyParts drops the empty piece after the last
        // newline.
        m_output += m_process.readAllStandardOutput();
        return QString::fromUtf8(m_output).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    QString message() const { return m_message; }
    QProcess &process() { return m_process; }

  private:
    QString m_message;
    QProcess m_process;
    QByteArray m_output;
};

} // namespace

// init saves the three session variables before each test function and cleanup restores them,
// unsetting those that were unset rather than leaving them empty.
class SingleInstanceTest : public QObject {
    Q_OBJECT
    QList<QByteArray> m_saved;
    QList<bool> m_wasSet;

  private slots:
    void init()
    {
        m_saved.clear();
        m_wasSet.clear();
        for (const char *variable : sessionVariables) {
            m_wasSet << qEnvironmentVariableIsSet(variable);
            m_saved << qgetenv(variable);
        }
    }
    void cleanup()
    {
        for (int i = 0; i < 3; ++i) {
            if (m_wasSet.at(i))
                qputenv(sessionVariables[i], m_saved.at(i));
            else
                qunsetenv(sessionVariables[i]);
        }
    }

    // The expected names: the runtime folder plus "kinetrope-" plus the Wayland display, else the
    // X display, else "sans-ecran"; slashes in a display become underscores, e.g.
    // /run/user/1000/wayland-1 gives kinetrope-_run_user_1000_wayland-1. A missing, empty or
    // relative runtime folder falls back to the temp folder with the user id in the name.
    void namesFollowTheSession()
    {
        // cleanPath so the expected names carry no doubled or trailing slash.
        const QString temp = QDir::cleanPath(QDir::tempPath());
        const QString uid = QString::number(::getuid());
        struct Case {
            const char *what, *runtime, *wayland, *display;
            QString expected;
        };
        const Case cases[] = {
            {"Wayland before X", "/run/user/1000", "wayland-0", ":0", "/run/user/1000/kinetrope-wayland-0"},
            {"X alone", "/run/user/1000", nullptr, ":1", "/run/user/1000/kinetrope-:1"},
            {"empty Wayland", "/run/user/1000", "", "hote:10.0", "/run/user/1000/kinetrope-hote:10.0"},
            {"Wayland as a path", "/run/user/1000", "/run/user/1000/wayland-1", ":0",
             "/run/user/1000/kinetrope-_run_user_1000_wayland-1"},
            {"X as a path", "/run/user/1000/", nullptr, "/tmp/launch-x/org.xquartz:0",
             "/run/user/1000/kinetrope-_tmp_launch-x_org.xquartz:0"},
            {"no display", "/run/user/1000", "", "", "/run/user/1000/kinetrope-sans-ecran"},
            {"no runtime folder", nullptr, nullptr, ":0", temp + "/kinetrope-" + uid + "-:0"},
            {"empty runtime folder", "", "wayland-0", nullptr, temp + "/kinetrope-" + uid + "-wayland-0"},
            {"relative runtime folder", "run/user", nullptr, nullptr,
             temp + "/kinetrope-" + uid + "-sans-ecran"},
        };
        for (const Case &c : cases) {
            setSession(c.runtime, c.wayland, c.display);
            QVERIFY2(SingleInstance::defaultName() == c.expected,
                     qPrintable(
                         QStringLiteral("%1: %2").arg(QLatin1String(c.what), SingleInstance::defaultName())));
        }
    }

    void eachSessionHasItsOwnPlayer_data()
    {
        QTest::addColumn<bool>("sameRuntime");
        QTest::addColumn<QByteArray>("otherWayland");
        QTest::addColumn<QByteArray>("otherDisplay");
        // A separate runtime folder and only an X display, against a shared runtime folder with
        // another Wayland display.
        QTest::newRow("another login") << false << QByteArray() << QByteArray(":1");
        QTest::newRow("another display") << true << QByteArray("wayland-1") << QByteArray(":0");
    }
    void eachSessionHasItsOwnPlayer()
    {
        QFETCH(bool, sameRuntime);
        QFETCH(QByteArray, otherWayland);
        QFETCH(QByteArray, otherDisplay);
        RuntimeDir first, second;
        // In the second row the two sessions share one folder, so only the display part of the
        // name keeps them apart.
        const QByteArray otherRuntime = sameRuntime ? first.path() : second.path();
        const auto enterFirst = [&] { setSession(first.path(), "wayland-0", ":0"); };
        const auto enterOther = [&] {
            setSession(otherRuntime, otherWayland.isNull() ? nullptr : otherWayland.constData(),
                       otherDisplay.constData());
        };

        enterFirst();
        auto playerA = SingleInstance::claim(SingleInstance::defaultName(), QString());
        enterOther();
        auto playerB = SingleInstance::claim(SingleInstance::defaultName(), QString());
        QVERIFY(playerA && playerA->isListening());
        QVERIFY(playerB && playerB->isListening());
        QSignalSpy receivedA(playerA.get(), &SingleInstance::messageReceived);
        QSignalSpy receivedB(playerB.get(), &SingleInstance::messageReceived);

        enterFirst();
        QVERIFY(!SingleInstance::claim(SingleInstance::defaultName(), QStringLiteral("pour A")));
        enterOther();
        QVERIFY(!SingleInstance::claim(SingleInstance::defaultName(), QStringLiteral("pour B")));
        // Waiting on the total first, then comparing each spy, catches a message that reached the
        // other session's player.
        QTRY_COMPARE_WITH_TIMEOUT(receivedA.size() + receivedB.size(), 2, waitMs);
        QCOMPARE(messagesOf(receivedA), QStringList{QStringLiteral("pour A")});
        QCOMPARE(messagesOf(receivedB), QStringList{QStringLiteral("pour B")});
    }

    void aSecondStartHandsOver_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("delivered");
        const QString home = QStringLiteral("/home/lea");
        QTest::newRow("a file") << SingleInstance::encode(home, QStringLiteral("film.mkv")) << true;
        // The player raises its window for it.
        QTest::newRow("empty command line") << SingleInstance::encode(home, QString()) << true;
        QTest::newRow("accents and spaces")
            << SingleInstance::encode(QStringLiteral("/home/léa/Vidéos"), QStringLiteral("Été à Nîmes.mkv"))
            << true;
        // 70 × 1024 = 71680 characters; this row expects the message not to arrive, yet the claim
        // still returns null.
        QTest::newRow("too long") << QString(70 * 1024, QLatin1Char('x')) << false;
    }
    void aSecondStartHandsOver()
    {
        QFETCH(QString, message);
        QFETCH(bool, delivered);
        RuntimeDir run;
        const QString name = run.dir.filePath(QStringLiteral("kinetrope-:0"));
        auto player = SingleInstance::claim(name, QString());
        QVERIFY(player && player->isListening());
        QSignalSpy received(player.get(), &SingleInstance::messageReceived);

        QVERIFY(!SingleInstance::claim(name, message));
        // The player goes on taking starts after a refused one.
        QVERIFY(!SingleInstance::claim(name, QStringLiteral("ensuite")));
        QStringList expected{QStringLiteral("ensuite")};
        if (delivered) expected << message;
        expected.sort();
        QTRY_COMPARE_WITH_TIMEOUT(received.size(), expected.size(), waitMs);
        // A further 50 ms so a late extra message would still show up in the comparison.
        QTest::qWait(50);
        QCOMPARE(messagesOf(received), expected);
    }

    void aDeadPlayersNameIsTakenOver()
    {
        RuntimeDir run;
        const QString name = run.dir.filePath(QStringLiteral("kinetrope-:0"));
        {
            Start dead(name, QStringLiteral("premier"));
            QVERIFY(dead.started());
            dead.go();
            // value(0) is an empty string until the first line arrives, so the retry keeps waiting
            // instead of failing on an empty list.
            QTRY_COMPARE_WITH_TIMEOUT(dead.lines().value(0), QStringLiteral("joueur"), waitMs);
            // A kill leaves no chance to remove the socket file, which the next check confirms.
            dead.process().kill();
            QVERIFY(dead.process().waitForFinished());
        }
        QVERIFY(QFileInfo::exists(name)); // its socket stayed behind

        QElapsedTimer clock;
        clock.start();
        auto player = SingleInstance::claim(name, QStringLiteral("second"));
        QVERIFY(player && player->isListening());
        // The stale name must be taken over in under a second rather than after waiting on a
        // socket nobody serves.
        QVERIFY2(clock.elapsed() < 1000, "waited for a dead player to answer");
        QSignalSpy received(player.get(), &SingleInstance::messageReceived);
        QVERIFY(!SingleInstance::claim(name, QStringLiteral("troisieme")));
        QTRY_COMPARE_WITH_TIMEOUT(messagesOf(received), QStringList{QStringLiteral("troisieme")}, waitMs);
    }

    void racingStartsLeaveOnePlayer()
    {
        RuntimeDir run;
        const QString name = run.dir.filePath(QStringLiteral("kinetrope-:0"));
        std::vector<std::unique_ptr<Start>> starts;
        for (int i = 0; i < 4; ++i) {
            starts.push_back(std::make_unique<Start>(name, QStringLiteral("lancement %1").arg(i)));
            QVERIFY(starts.back()->started());
        }
        // All four are released back to back so their claims overlap.
        for (const auto &start : starts)
            start->go();

        const auto allTold = [&] {
            for (const auto &start : starts)
                if (start->lines().isEmpty()) return false;
            return true;
        };
        // Each start's first line tells what it became.
        QTRY_VERIFY_WITH_TIMEOUT(allTold(), waitMs);
        Start *player = nullptr;
        QStringList handedOver;
        for (const auto &start : starts) {
            const QString became = start->lines().first();
            if (became == QLatin1String("joueur")) {
                QVERIFY2(!player, "two players");
                player = start.get();
            } else {
                QCOMPARE(became, QStringLiteral("remis"));
                handedOver << start->message();
            }
        }
        QVERIFY(player);
        handedOver.sort();
        const auto playerGot = [&] {
            // mid(1) skips the "joueur" line, leaving the messages received.
            QStringList got = player->lines().mid(1);
            got.sort();
            return got;
        };
        QTRY_COMPARE_WITH_TIMEOUT(playerGot(), handedOver, waitMs);

        // A start from here reaches it as well, and ends it.
        QVERIFY(!SingleInstance::claim(name, QStringLiteral("fin")));
        // Receiving "fin" makes the child quit its loop and exit.
        QVERIFY(player->process().waitForFinished(waitMs));
        QCOMPARE(player->lines().last(), QStringLiteral("fin"));
    }

    void aStartNeverTakesABusyPlayersName()
    {
        RuntimeDir run;
        const QString name = run.dir.filePath(QStringLiteral("kinetrope-:0"));
        auto player = SingleInstance::claim(name, QString());
        QVERIFY(player && player->isListening());
        QSignalSpy received(player.get(), &SingleInstance::messageReceived);
        const ino_t socketFile = inodeOf(name);
        QVERIFY(socketFile);

        // The player is busy: this thread does not go back to its event loop,
        // so it accepts nobody, and once the connections waiting for it fill
        // the system's queue, a start cannot connect any more.
        std::vector<std::unique_ptr<QLocalSocket>> waiting;
        // Connects until one attempt fails within 20 ms; the 5000 cap stops the test if the queue
        // never fills.
        for (;;) {
            auto socket = std::make_unique<QLocalSocket>();
            socket->connectToServer(name);
            if (!socket->waitForConnected(20)) break;
            waiting.push_back(std::move(socket));
            QVERIFY(waiting.size() < 5000);
        }

        auto late = SingleInstance::claim(name, QStringLiteral("trop tard"));
        QVERIFY(late);
        // The late start runs alone, and the unchanged inode shows it did not remove and replace
        // the busy player's socket.
        QVERIFY(!late->isListening());
        QCOMPARE(inodeOf(name), socketFile);

        // Once the player catches up, it still gets the starts.
        waiting.clear();
        // Deleting the waiting sockets closes them; qWait runs the event loop so the player can
        // accept and drop them.
        QTest::qWait(200);
        QVERIFY(!SingleInstance::claim(name, QStringLiteral("plus tard")));
        QTRY_COMPARE_WITH_TIMEOUT(messagesOf(received), QStringList{QStringLiteral("plus tard")}, waitMs);
    }
};

int main(int argc, char *argv[])
{
    // The application object is needed in both modes: the child runs its event loop, the tests use
    // sockets, processes and timers.
    QCoreApplication app(argc, argv);
    if (argc == 4 && !std::strcmp(argv[1], startArgument))
        return startInChild(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    SingleInstanceTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_singleinstance.moc"
