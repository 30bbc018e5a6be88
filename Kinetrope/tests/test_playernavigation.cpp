// The player as desktop users drive it: several files on the command line
// and from a second start, next and previous in the list's order, the keys
// and the wheel on each window, the play list taken up at the next start.
// The whole player offscreen, on the real engine with null outputs.
#include "mediafixtures.h"
#include "platform/engine/mp.h"
#include "player.h"
#include "ui/frmconf.h"
#include "ui/frmmain.h"
#include "ui/frmmovie.h"
#include "ui/frmplaylist.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QMenu>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>

#include <memory>

namespace {

constexpr int waitMs = 15000;
const QChar sep = Player::argumentSeparator;

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class NavigationTests : public QObject {
    Q_OBJECT

  private:
    QTemporaryDir m_dir;
    QString path(const QString &name) const { return m_dir.filePath(name); }

    struct Run {
        std::unique_ptr<QSettings> settings;
        std::unique_ptr<Player> player;
        QString optionsFile;
    };

    // A player whose settings live in `settingsFile` (kept between two runs).
    std::unique_ptr<Run> makeRun(const QString &settingsFile, int loopList = 0)
    {
        auto run = std::make_unique<Run>();
        const QString app = path(QStringLiteral("app-%1").arg(QFileInfo(settingsFile).baseName()));
        QDir().mkpath(app);
        kinetrope::PlayerOptions o = kinetrope::defaultOptions();
        o.loopList = static_cast<std::int16_t>(loopList);
        run->optionsFile = app + QStringLiteral("/Kinetrope.cfg");
        QFile cfg(run->optionsFile);
        if (!cfg.open(QIODevice::WriteOnly)) qFatal("cannot write the options file");
        cfg.write(QByteArray::fromStdString(kinetrope::formatOptions(o)));
        cfg.close();
        run->settings = std::make_unique<QSettings>(settingsFile, QSettings::IniFormat);
        Player::Folders folders{app, path(QStringLiteral("config")), {}};
        run->player = std::make_unique<Player>(folders, *run->settings);
        run->player->setEndProgram([] {});
        return run;
    }

    QStringList entries(Player &p)
    {
        QStringList names;
        for (int i = 0; i < p.playList().count(); ++i)
            names << QFileInfo(p.playList().LstPlay()->item(i)->text()).fileName();
        return names;
    }

  private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QVERIFY(useNullEngine(path(QStringLiteral("mpv"))));
        QVERIFY(writeToneWav(path(QStringLiteral("a.wav")), 0.4, 8000, 1, 0.3, 440));
        QVERIFY(writeToneWav(path(QStringLiteral("b.wav")), 0.4, 8000, 1, 0.3, 660));
        QVERIFY(writeToneWav(path(QStringLiteral("my song.wav")), 0.4, 8000, 1, 0.3, 550));
        QVERIFY(writeToneWav(path(QStringLiteral("long.wav")), 30, 8000, 1, 0.3, 440));
        QFile list(path(QStringLiteral("two.M3U")));
        QVERIFY(list.open(QIODevice::WriteOnly));
        list.write("a.wav\r\nb.wav\r\n");
    }

    void severalFilesOnTheCommandLine()
    {
        struct Case {
            QString line;
            QStringList entries;
        };
        const Case cases[] = {
            // Three arguments: every file and list added in order, the first plays.
            {QStringLiteral("a.wav") + sep + "b.wav" + sep + "two.M3U", {"a.wav", "b.wav", "a.wav", "b.wav"}},
            // One path with blanks, given without quotes: one file.
            {QStringLiteral("my") + sep + "song.wav", {"my song.wav"}},
            // Arguments naming nothing are left out.
            {QStringLiteral("b.wav") + sep + "none.wav" + sep + "a.wav", {"b.wav", "a.wav"}},
        };
        for (const Case &c : cases) {
            auto run = makeRun(path(QStringLiteral("several.ini")));
            Player &p = *run->player;
            p.start(c.line, m_dir.path());
            QCOMPARE(entries(p), c.entries);
            QCOMPARE(p.playList().selectedIndex(), 0);
            QCOMPARE(QFileInfo(p.currentFile()).fileName(), c.entries.first());
        }

        // A second start hands all its files over: appended, the first plays.
        auto run = makeRun(path(QStringLiteral("several.ini")));
        Player &p = *run->player;
        p.start(QStringLiteral("a.wav"), m_dir.path());
        p.handleHandOver(QStringLiteral("b.wav") + sep + "my song.wav", m_dir.path());
        QCOMPARE(entries(p), (QStringList{"a.wav", "b.wav", "my song.wav"}));
        QCOMPARE(p.playList().selectedIndex(), 1);
        QCOMPARE(p.currentFile(), path(QStringLiteral("b.wav")));
    }

    void nextAndPreviousFollowTheList()
    {
        for (const int loop : {0, 1}) {
            auto run = makeRun(path(QStringLiteral("next.ini")), loop);
            Player &p = *run->player;
            p.start(QStringLiteral("long.wav") + sep + "a.wav" + sep + "b.wav", m_dir.path());
            Mp &mp = p.movie().player();
            QTRY_VERIFY_WITH_TIMEOUT(mp.isPlaying(), waitMs);

            p.Next();
            QCOMPARE(p.playList().selectedIndex(), 1);
            QCOMPARE(mp.FileName(), path(QStringLiteral("a.wav")));
            p.Next();
            QCOMPARE(p.playList().selectedIndex(), 2);
            // At the last entry: the first when the list loops, else nothing.
            p.Next();
            QCOMPARE(p.playList().selectedIndex(), loop ? 0 : 2);

            p.playList().select(0);
            p.PlaySelected();
            QTRY_VERIFY_WITH_TIMEOUT(mp.isPlaying(), waitMs);
            // Paused at 10 s, so that the null output's speed cannot move it.
            p.Pause();
            QTRY_VERIFY_WITH_TIMEOUT(!mp.isPlaying(), waitMs);
            mp.setCurrentPosition(10);
            QTRY_VERIFY2_WITH_TIMEOUT(qAbs(mp.CurrentPosition() - 10) < 0.5,
                                      qPrintable(QStringLiteral("%1 s, state %2, %3")
                                                     .arg(mp.CurrentPosition())
                                                     .arg(int(mp.engine().state()))
                                                     .arg(mp.FileName())),
                                      waitMs);
            const int loads = mp.engine().loadsStarted();
            QSignalSpy seeked(&p, &Player::seeked);
            // At the first entry: the last when the list loops, else the
            // same file again from its start (not opened again).
            p.Previous();
            if (loop) {
                QCOMPARE(p.playList().selectedIndex(), 2);
                QCOMPARE(mp.FileName(), path(QStringLiteral("b.wav")));
            } else {
                QCOMPARE(p.playList().selectedIndex(), 0);
                QCOMPARE(mp.engine().loadsStarted(), loads);
                QCOMPARE(seeked.size(), 1);
                QCOMPARE(seeked.at(0).at(0).toDouble(), 0.0);
                QTRY_VERIFY_WITH_TIMEOUT(mp.isPlaying(), waitMs);
            }
        }
    }

    void keysAndWheelOnEachWindow()
    {
        auto run = makeRun(path(QStringLiteral("keys.ini")));
        Player &p = *run->player;
        const QByteArray optionsBefore = readAll(run->optionsFile);
        p.start(QStringLiteral("long.wav") + sep + "a.wav" + sep + "b.wav", m_dir.path());
        Mp &mp = p.movie().player();
        QTRY_VERIFY_WITH_TIMEOUT(mp.isPlaying(), waitMs);
        p.Pause();
        QTRY_VERIFY_WITH_TIMEOUT(!mp.isPlaying(), waitMs);
        mp.setCurrentPosition(20);
        QTRY_COMPARE_WITH_TIMEOUT(qRound(mp.CurrentPosition()), 20, waitMs);
        p.playList().show();

        QWidget *main = &p.mainWindow();
        QWidget *movie = &p.movie();
        QWidget *list = &p.playList();
        // Each window takes the same keys.
        for (QWidget *frame : {main, movie, list}) {
            // Keys go to the control that has the focus: in the list window, the list.
            QWidget *window = frame == list ? static_cast<QWidget *>(p.playList().LstPlay()) : frame;
            const QString where = frame->objectName();
            p.playList().select(0);
            mp.setCurrentPosition(10);
            QTRY_VERIFY_WITH_TIMEOUT(qAbs(mp.CurrentPosition() - 10) < 0.5, waitMs);
            const double at = mp.CurrentPosition();
            QTest::keyClick(window, Qt::Key_Right);
            QTRY_VERIFY2_WITH_TIMEOUT(qAbs(mp.CurrentPosition() - (at + 5)) < 0.5, qPrintable(where), waitMs);
            QTest::keyClick(window, Qt::Key_Left, Qt::ShiftModifier);
            QTRY_VERIFY2_WITH_TIMEOUT(mp.CurrentPosition() < 0.5, qPrintable(where),
                                      waitMs); // 60 s back, at 0
            mp.setCurrentPosition(20);

            QTest::keyClick(window, Qt::Key_Space);
            QTRY_VERIFY2_WITH_TIMEOUT(mp.isPlaying(), qPrintable(where), waitMs);
            QTest::keyClick(window, Qt::Key_Space);
            QTRY_VERIFY2_WITH_TIMEOUT(!mp.isPlaying(), qPrintable(where), waitMs);

            const bool muted = mp.Mute();
            QTest::keyClick(window, Qt::Key_M);
            QCOMPARE(mp.Mute(), !muted);
            QTest::keyClick(window, Qt::Key_M);
            QCOMPARE(mp.Mute(), muted);

            // Up and Down: the volume, except in the list, which moves its selection.
            const int volume = mp.Volume();
            QTest::keyClick(window, Qt::Key_Down);
            if (frame == list) {
                QCOMPARE(mp.Volume(), volume);
                QCOMPARE(p.playList().selectedIndex(), 1);
            } else {
                QCOMPARE(qRound(mpvVolumeFor(mp.Volume())), qRound(mpvVolumeFor(volume)) - 5);
                QTest::keyClick(window, Qt::Key_Up);
                QCOMPARE(qRound(mpvVolumeFor(mp.Volume())), qRound(mpvVolumeFor(volume)));
            }
        }

        // The wheel over the main and video windows; not over the list.
        auto wheel = [](QWidget *window, int delta) {
            QWheelEvent event(QPointF(5, 5), window->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, delta),
                              Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(window, &event);
        };
        const double level = mpvVolumeFor(mp.Volume());
        wheel(main, -120);
        QCOMPARE(qRound(mpvVolumeFor(mp.Volume())), qRound(level) - 5);
        wheel(movie, 60);
        wheel(movie, 60); // half notches add up
        QCOMPARE(qRound(mpvVolumeFor(mp.Volume())), qRound(level));
        wheel(list, -120);
        QCOMPARE(qRound(mpvVolumeFor(mp.Volume())), qRound(level));

        // The level set by the keys outlives an activation of the video window.
        QTest::keyClick(movie, Qt::Key_Down);
        const int lowered = mp.Volume();
        p.movie().Activate();
        QCOMPARE(mp.Volume(), lowered);

        // F full screen and back (Escape too); N and P move in the list.
        p.ShowVideoWindow(p.currentFile(), true);
        QTest::keyClick(main, Qt::Key_F);
        QVERIFY(mp.isFullScreen());
        QTest::keyClick(movie, Qt::Key_Escape);
        QVERIFY(!mp.isFullScreen());
        QTest::keyClick(movie, Qt::Key_F);
        QTest::keyClick(movie, Qt::Key_F);
        QVERIFY(!mp.isFullScreen());
        p.playList().select(0);
        QTest::keyClick(main, Qt::Key_N);
        QCOMPARE(p.playList().selectedIndex(), 1);
        QTest::keyClick(movie, Qt::Key_P);
        QCOMPARE(p.playList().selectedIndex(), 0);

        // None of it touches the options file.
        QCOMPARE(readAll(run->optionsFile), optionsBefore);
    }

    void theListIsTakenUpAtTheNextStart()
    {
        const QString settings = path(QStringLiteral("resume.ini"));
        {
            auto run = makeRun(settings);
            Player &p = *run->player;
            p.start(QStringLiteral("a.wav") + sep + "long.wav" + sep + "b.wav", m_dir.path());
            // Off at first: the configuration window shows it and sets it.
            FrmConf &conf = p.conf();
            QStringList errors;
            conf.setReportError([&errors](const QString &error) { errors << error; });
            auto *box = conf.findChild<QCheckBox *>(QStringLiteral("CheckReprise"));
            QVERIFY(box);
            QCOMPARE(box->text(), QStringLiteral("Reprendre la lecture au démarrage"));
            QVERIFY(!box->isChecked());
            box->setChecked(true);
            conf.Apply();
            QCOMPARE(errors, QStringList());
            QVERIFY(p.resumeAtStart());
            conf.close();

            p.Next();
            Mp &mp = p.movie().player();
            QTRY_VERIFY_WITH_TIMEOUT(mp.isPlaying(), waitMs);
            // The null output plays faster than real time: paused first.
            p.Pause();
            QTRY_VERIFY_WITH_TIMEOUT(!mp.isPlaying(), waitMs);
            mp.setCurrentPosition(12.5);
            QTRY_VERIFY2_WITH_TIMEOUT(qAbs(mp.CurrentPosition() - 12.5) < 0.5,
                                      qPrintable(QStringLiteral("%1 s, state %2, %3")
                                                     .arg(mp.CurrentPosition())
                                                     .arg(int(mp.engine().state()))
                                                     .arg(mp.FileName())),
                                      waitMs);
            p.mainWindow().close(); // the user quits
        }
        {
            auto run = makeRun(settings);
            Player &p = *run->player;
            p.start(QString(), m_dir.path());
            QCOMPARE(entries(p), (QStringList{"a.wav", "long.wav", "b.wav"}));
            QCOMPARE(p.playList().selectedIndex(), 1);
            Mp &mp = p.movie().player();
            QTRY_VERIFY_WITH_TIMEOUT(mp.engine().hasOpenFile(), waitMs);
            QTRY_VERIFY_WITH_TIMEOUT(qAbs(mp.CurrentPosition() - 12.5) < 1, waitMs);
            QVERIFY(!mp.isPlaying()); // paused there
            // "Lecture" goes on from there, without opening the file again.
            const int loads = mp.engine().loadsStarted();
            p.Play();
            QTRY_VERIFY_WITH_TIMEOUT(mp.isPlaying(), waitMs);
            QCOMPARE(mp.engine().loadsStarted(), loads);
            QVERIFY(mp.CurrentPosition() >= 12);
            // "Quitter" in the menu ends at once, and keeps the list too.
            p.mainWindow().menu()->findChild<QAction *>(QStringLiteral("Mnu_Quitter"))->trigger();
        }
        {
            // A file on the command line wins over the list of the last run.
            auto run = makeRun(settings);
            Player &p = *run->player;
            p.start(QStringLiteral("b.wav"), m_dir.path());
            QCOMPARE(entries(p), QStringList{"b.wav"});
            // Turned off, the list is forgotten.
            p.setResumeAtStart(false);
        }
        {
            auto run = makeRun(settings);
            Player &p = *run->player;
            p.start(QString(), m_dir.path());
            QCOMPARE(p.playList().count(), 0);
        }
    }
};

QTEST_MAIN(NavigationTests)
#include "test_playernavigation.moc"
