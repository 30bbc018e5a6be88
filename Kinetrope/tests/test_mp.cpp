// The player control on the real engine, on media the tests write. The
// engine reads its configuration from MPV_HOME, which each test points at a
// folder of its own: no picture, and sound either discarded faster than
// real time or written to a file to be measured.
#include "mediafixtures.h"
#include "platform/engine/mp.h"
#include "platform/engine/mpvhandle.h"

#include <QFile>
#include <QLabel>
#include <QSignalSpy>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <clocale>
#include <memory>

// Qt Test runs each private slot as one test, in the order declared. The media are written once in
// initTestCase and shared by every test. Each test builds its own control through makeControl, so
// one test's engine settings never carry into the next.
class MpTests : public QObject {
    Q_OBJECT

  private:
    // Holds every file the tests write: the media, the engine homes and the raw sample outputs. It
    // is removed with the test object.
    QTemporaryDir m_dir;
    // Set in initTestCase and only read afterwards.
    QString m_wav, m_longWav, m_video, m_stereo;

    QString path(const QString &name) const { return m_dir.filePath(name); }

    // A fresh engine configuration; `pcmFile` non-empty: the samples go there.
    std::unique_ptr<Mp> makeControl(const QString &pcmFile = {})
    {
        // The pre-increment makes the folders mpv-1, mpv-2 and so on, one per control. A later
        // control therefore never reads an earlier control's mpv.conf, such as one that still
        // sends its sound to a PCM file.
        const QString home = path(QStringLiteral("mpv-%1").arg(++m_homes));
        QDir().mkpath(home);
        QFile conf(home + QStringLiteral("/mpv.conf"));
        if (!conf.open(QIODevice::WriteOnly)) qFatal("cannot write mpv.conf");
        // Both branches start from a configuration with no video output and no terminal. Only the
        // audio lines differ.
        QByteArray text = "vo=null\nterminal=no\n";
        // With a PCM file, the samples are written as raw signed 16-bit with no WAV header. The
        // file's size then counts only samples, which playCountTwoPlaysTwiceAndEndsOnce relies on.
        if (pcmFile.isEmpty())
            text += "ao=null\nao-null-untimed=yes\n";
        else
            text += "ao=pcm\nao-pcm-waveheader=no\naudio-format=s16\nao-pcm-file=" + pcmFile.toUtf8() + "\n";
        conf.write(text);
        conf.close();
        // MPV_HOME is set before the control is constructed. The control made on the next line is
        // the one meant to use this folder.
        qputenv("MPV_HOME", home.toUtf8());
        auto control = std::make_unique<Mp>();
        control->resize(320, 240);
        return control;
    }
    // Used only by makeControl. It counts controls made over the whole run, not per test.
    int m_homes = 0;

    // Plays the stereo tone once with the given settings; the peaks of the
    // left and right channels as the engine wrote them.
    QList<int> measuredPeaks(int volume, int balance)
    {
        // The name comes from the settings. For example, volume -600 and balance 0 give
        // out--600-0.raw, so measurements with different settings never share a file.
        const QString pcm = path(QStringLiteral("out-%1-%2.raw").arg(volume).arg(balance));
        {
            // The control lives only inside this block. It is destroyed before the raw file is
            // opened below.
            auto mp = makeControl(pcm);
            mp->setPlayCount(1);
            mp->setVolume(volume);
            mp->setBalance(balance);
            QSignalSpy ended(mp.get(), &Mp::EndOfStream);
            mp->setFileName(m_stereo);
            // A timeout or an unreadable file returns an empty list. Callers check for a size of 2
            // before they index, so such a failure shows as a comparison rather than an
            // out-of-range access.
            if (!ended.wait(20000)) return {};
        }
        QFile raw(pcm);
        if (!raw.open(QIODevice::ReadOnly)) return {};
        return channelPeaks(raw.readAll(), 2);
    }

  private slots:
    // The arguments to writeToneWav are the path, then the length in seconds, then the rate in
    // hertz, then the channel count. The video is 10 frames at 25 per second, which gives the 0.4
    // s checked in videoSizeAndDisplaySizes.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_wav = path(QStringLiteral("tone.wav"));
        m_longWav = path(QStringLiteral("long.wav"));
        m_stereo = path(QStringLiteral("stereo.wav"));
        m_video = path(QStringLiteral("bars.y4m"));
        QVERIFY(writeToneWav(m_wav, 0.5, 8000, 1, 0.5, 440));
        QVERIFY(writeToneWav(m_longWav, 30, 8000, 1, 0.5, 440));
        QVERIFY(writeToneWav(m_stereo, 0.5, 8000, 2, 0.5, 400));
        QVERIFY(writeColourBarsY4m(m_video, 10, 64, 48, 25));
    }

    // setLocale changes the numeric locale for the whole process and is not put back. The tests
    // after this one run under it too.
    void engineStartsUnderAFrenchLocale()
    {
        // The tests run with LANG=fr_FR.UTF-8; where that locale exists the
        // application has taken its decimal comma.
        if (std::setlocale(LC_NUMERIC, "fr_FR.UTF-8") == nullptr)
            QSKIP("the fr_FR.UTF-8 locale is not installed");
        auto mp = makeControl();
        QVERIFY(mp->isEngineAvailable());
        QCOMPARE(mp->statusText(), QStringLiteral("Prêt"));
    }

    // Out-of-range values and a seek to 12 s are given with no file loaded. The test expects
    // neither an end signal nor a file name nor a position to come of them.
    void everyMemberIsSafeWithNothingOpen()
    {
        auto mp = makeControl();
        QSignalSpy ended(mp.get(), &Mp::EndOfStream);
        mp->Play();
        mp->Pause();
        mp->Stop();
        mp->setCurrentPosition(12);
        QCOMPARE(mp->CurrentPosition(), 0.0);
        QCOMPARE(mp->Duration(), 0.0);
        // Covers every display size the other tests use: 0 to 2 scale the picture, 3 is full
        // screen and 4 fills the area.
        for (int size = 0; size <= 4; ++size)
            mp->setDisplaySize(size);
        mp->setVolume(-600);
        mp->setBalance(-300);
        mp->setMute(true);
        mp->setPlayCount(3);
        mp->setVideoBorderWidth(5);
        mp->setVideoBorderColor(0x00FF00);
        QVERIFY(mp->videoRect().isEmpty());
        // Gives queued engine events time to arrive, so a stray EndOfStream would be counted
        // before the check.
        QTest::qWait(100);
        QCOMPARE(ended.size(), 0);
        QCOMPARE(mp->FileName(), QString());
    }

    void playsToTheEndOnce()
    {
        auto mp = makeControl();
        mp->setPlayCount(1);
        QSignalSpy ended(mp.get(), &Mp::EndOfStream);
        mp->setFileName(m_wav);
        QCOMPARE(mp->FileName(), m_wav);
        QVERIFY(ended.wait(10000));
        QCOMPARE(ended.size(), 1);
        // The signal's argument is 0 for a normal end. An error end gives non-zero, as the
        // unreadable-file test checks.
        QCOMPARE(ended[0][0].toInt(), 0);
        QVERIFY(qAbs(mp->Duration() - 0.5) < 0.02);
        // Auto-rewind is on by default here. Compare withoutRewindTheEndStaysAtTheEnd, where the
        // position stays near 0.5.
        QCOMPARE(mp->CurrentPosition(), 0.0); // rewound
        QCOMPARE(mp->statusText(), QStringLiteral("Terminé"));
        // A second EndOfStream for the same end would show up in this wait.
        QTest::qWait(200);
        QCOMPARE(ended.size(), 1);

        // Played again from the start, it ends again.
        mp->Play();
        QVERIFY(ended.wait(10000));
        QCOMPARE(ended.size(), 2);
    }

    void withoutRewindTheEndStaysAtTheEnd()
    {
        auto mp = makeControl();
        mp->setPlayCount(1);
        mp->setAutoRewind(false);
        QSignalSpy ended(mp.get(), &Mp::EndOfStream);
        mp->setFileName(m_wav);
        QVERIFY(ended.wait(10000));
        // 0.4 of a 0.5 s file: the position was left at the end, not reset to zero.
        QVERIFY(mp->CurrentPosition() > 0.4);
    }

    void pausePlayAndStop()
    {
        auto mp = makeControl();
        // A play count of 0 loops without end. The 30 s file also keeps this test well away from
        // any end.
        mp->setPlayCount(0);
        QSignalSpy ended(mp.get(), &Mp::EndOfStream);
        mp->setFileName(m_longWav);
        // A duration above 29 shows that the long file, not an earlier one, is loaded.
        QTRY_VERIFY_WITH_TIMEOUT(mp->Duration() > 29, 10000);
        QTRY_VERIFY(mp->isPlaying());
        mp->Pause();
        QTRY_VERIFY(!mp->isPlaying());
        QCOMPARE(mp->statusText(), QStringLiteral("Pause"));
        // The engine reports its position as events: the last one, where it
        // paused, comes a moment after the pause.
        QTest::qWait(300);
        // Two readings 150 ms apart that match show the position has stopped moving.
        const double paused = mp->CurrentPosition();
        QTest::qWait(150);
        QCOMPARE(mp->CurrentPosition(), paused);

        mp->Play();
        QTRY_VERIFY(mp->isPlaying());
        QCOMPARE(mp->statusText(), QStringLiteral("Lecture"));
        QTRY_VERIFY(mp->CurrentPosition() != paused);

        mp->Stop();
        // Stop rewinds to zero and sends no end signal.
        QTRY_COMPARE(mp->CurrentPosition(), 0.0);
        QVERIFY(!mp->isPlaying());
        QCOMPARE(mp->statusText(), QStringLiteral("Arrêté"));
        QCOMPARE(ended.size(), 0);

        // A seek works while stopped: 10 s is reached within half a second.
        mp->setCurrentPosition(10);
        QTRY_VERIFY(qAbs(mp->CurrentPosition() - 10) < 0.5);
    }

    void playCountTwoPlaysTwiceAndEndsOnce()
    {
        const QString pcm = path(QStringLiteral("twice.raw"));
        {
            auto mp = makeControl(pcm);
            mp->setPlayCount(2);
            QSignalSpy ended(mp.get(), &Mp::EndOfStream);
            mp->setFileName(m_wav);
            QVERIFY(ended.wait(20000));
            // A second end after the two plays would arrive during this wait and make the count 2.
            QTest::qWait(300);
            QCOMPARE(ended.size(), 1);
            QCOMPARE(ended[0][0].toInt(), 0);
        }
        // Half a second of mono at 8000 Hz, twice: 8000 samples of 2 bytes.
        const qint64 bytes = QFileInfo(pcm).size();
        // The expected size is 2 × 4000 × 2 = 16000 bytes. The tolerance of 800 bytes is 400
        // samples, or 0.05 s of sound.
        QVERIFY2(qAbs(bytes - 2 * 4000 * 2) <= 2 * 400, qPrintable(QString::number(bytes)));
    }

    void playCountZeroNeverEnds()
    {
        auto mp = makeControl();
        mp->setPlayCount(0);
        QSignalSpy ended(mp.get(), &Mp::EndOfStream);
        mp->setFileName(m_wav);
        QTRY_VERIFY_WITH_TIMEOUT(mp->Duration() > 0, 10000);
        // Faster than real time, a 0.5 s file loops many times meanwhile.
        for (int i = 0; i < 20; ++i) {
            QTest::qWait(25);
            QVERIFY(mp->CurrentPosition() >= 0);
            // While looping, the position stays between 0 and the duration at each sample point.
            QVERIFY(mp->CurrentPosition() <= mp->Duration());
        }
        QCOMPARE(ended.size(), 0);
        QVERIFY(mp->isPlaying());
    }

    void withoutAutoStartTheFileWaits()
    {
        auto mp = makeControl();
        mp->setPlayCount(1);
        mp->setAutoStart(false);
        QSignalSpy ended(mp.get(), &Mp::EndOfStream);
        mp->setFileName(m_wav);
        // The file is loaded, because its duration is known, yet it does not play until Play is
        // called.
        QTRY_VERIFY_WITH_TIMEOUT(mp->Duration() > 0, 10000);
        QTest::qWait(300);
        QCOMPARE(ended.size(), 0);
        QVERIFY(!mp->isPlaying());
        QCOMPARE(mp->CurrentPosition(), 0.0);
        QCOMPARE(mp->statusText(), QStringLiteral("Arrêté"));
        mp->Play();
        QVERIFY(ended.wait(10000));
    }

    void aFileThatCannotBePlayedEndsWithAnError()
    {
        auto mp = makeControl();
        QSignalSpy ended(mp.get(), &Mp::EndOfStream);
        mp->setFileName(path(QStringLiteral("absent.wav")));
        QVERIFY(ended.wait(10000));
        QVERIFY(ended[0][0].toInt() != 0);
        QCOMPARE(mp->Duration(), 0.0);
        QVERIFY(mp->statusText().startsWith(QStringLiteral("Impossible de lire")));

        // Bytes that are no media, and an empty file.
        const std::pair<QString, QByteArray> broken[] = {
            {QStringLiteral("garbage.mp3"), QByteArray(4096, '\x01')},
            {QStringLiteral("vide.wav"), QByteArray()}};
        for (const auto &[name, bytes] : broken) {
            QFile file(path(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(bytes);
            file.close();
            // The index of the first new signal. It makes the check read this file's end and not
            // an earlier one.
            const auto before = ended.size();
            mp->setFileName(file.fileName());
            QVERIFY2(ended.wait(10000), qPrintable(name));
            QVERIFY2(ended[before][0].toInt() != 0, qPrintable(name));
            // The message gives only the file name, for example « garbage.mp3 », not its full
            // path.
            QCOMPARE(mp->statusText(), QStringLiteral("Impossible de lire « %1 »").arg(name));
        }
    }

    // mpvVolumeFor maps hundredths of a decibel to an engine volume. -600 is -6 dB, an amplitude
    // of about 0.501. Positive values are held at 0 dB.
    void volumeInHundredthsOfADecibel()
    {
        QCOMPARE(mpvVolumeFor(0), 100.0);
        QVERIFY(qAbs(mpvVolumeFor(-600) - 79.43) < 0.01); // cube of 0.7943 is 0.5012
        QVERIFY(mpvVolumeFor(-10000) < 3);
        QCOMPARE(mpvVolumeFor(500), 100.0); // never louder than 0

        const QList<int> loud = measuredPeaks(0, 0);
        const QList<int> half = measuredPeaks(-600, 0);
        QCOMPARE(loud.size(), 2);
        QCOMPARE(half.size(), 2);
        // A full-volume peak this high shows the measurement caught real sound, so the ratio below
        // means something.
        QVERIFY2(loud[0] > 15000, qPrintable(QString::number(loud[0])));
        // Left channel peaks: the -6 dB play should come out near half of full volume.
        const double ratio = double(half[0]) / loud[0];
        QVERIFY2(qAbs(ratio - 0.501) < 0.02, qPrintable(QString::number(ratio)));
    }

    void balanceAttenuatesTheOppositeChannel()
    {
        // A positive balance attenuates the left channel by that many hundredths of a decibel and
        // leaves the right at 1.0. A negative balance mirrors this.
        const auto [left, right] = balanceGains(600);
        QVERIFY(qAbs(left - 0.501) < 0.001);
        QCOMPARE(right, 1.0);
        QCOMPARE(balanceGains(-600).second, left);

        const QList<int> loud = measuredPeaks(0, 0);
        const QList<int> toRight = measuredPeaks(0, 600);
        const QList<int> toLeft = measuredPeaks(0, -600);
        QCOMPARE(toRight.size(), 2);
        QCOMPARE(toLeft.size(), 2);
        // Each peak is compared with the same channel of the centred play. At +600 the left drops
        // to about 0.501 and the right stays at 1.0; at -600 it is the other way round.
        QVERIFY2(qAbs(double(toRight[0]) / loud[0] - 0.501) < 0.02, qPrintable(QString::number(toRight[0])));
        QVERIFY2(qAbs(double(toRight[1]) / loud[1] - 1.0) < 0.02, qPrintable(QString::number(toRight[1])));
        QVERIFY2(qAbs(double(toLeft[1]) / loud[1] - 0.501) < 0.02, qPrintable(QString::number(toLeft[1])));
        QVERIFY2(qAbs(double(toLeft[0]) / loud[0] - 1.0) < 0.02, qPrintable(QString::number(toLeft[0])));
    }

    void videoSizeAndDisplaySizes()
    {
        auto mp = makeControl();
        mp->setPlayCount(0);
        mp->show();
        mp->setFileName(m_video);
        QTRY_COMPARE_WITH_TIMEOUT(mp->videoSize(), QSize(64, 48), 10000);
        QVERIFY(qAbs(mp->Duration() - 0.4) < 0.05);
        struct Case {
            int displaySize;
            QSize expected;
        } cases[] = {{0, {64, 48}}, {1, {32, 24}}, {2, {128, 96}}};
        for (const Case &c : cases) {
            mp->setDisplaySize(c.displaySize);
            QCOMPARE(mp->DisplaySize(), c.displaySize);
            QCOMPARE(mp->videoRect().size(), c.expected);
        }
        QWidget *area = mp->findChild<QWidget *>(QStringLiteral("videoArea"));
        QVERIFY(area);
        // Size 4 fills the whole video area.
        mp->setDisplaySize(4);
        QCOMPARE(mp->videoRect(), area->rect());
        // A border shrinks the picture's rectangle by its width on each side.
        mp->setVideoBorderWidth(6);
        QCOMPARE(mp->videoRect(), area->rect().adjusted(6, 6, -6, -6));
        mp->setDisplaySize(0);
        QCOMPARE(mp->videoRect().size(), QSize(64, 48));
        // At native size the picture is centred; rounding may move it by one pixel.
        QVERIFY(qAbs(mp->videoRect().center().x() - area->rect().center().x()) <= 1);

        // The border is drawn round the picture in its colour.
        mp->setVideoBorderColor(0x0000FF); // red
        const QImage shot = area->grab().toImage();
        const QRect place = mp->videoRect();
        // Three pixels left of the picture lies inside the 6-pixel border, which is red. Nine
        // pixels left lies outside it, on the black background.
        QCOMPARE(shot.pixelColor(place.left() - 3, place.center().y()), QColor(255, 0, 0));
        QCOMPARE(shot.pixelColor(place.left() - 9, place.center().y()), QColor(0, 0, 0));

        QSignalSpy full(mp.get(), &Mp::fullScreenChanged);
        // Size 3 is full screen, which signals once. Escape leaves it, signals again and goes back
        // to size 0.
        mp->setDisplaySize(3);
        QCOMPARE(full.size(), 1);
        QTest::keyClick(mp.get(), Qt::Key_Escape);
        QCOMPARE(full.size(), 2);
        QCOMPARE(mp->DisplaySize(), 0);
    }

    void panelsFollowTheirSwitchesAndShowTheClip()
    {
        auto mp = makeControl();
        mp->show();
        auto visible = [&](const char *name) {
            auto *w = mp->findChild<QWidget *>(QLatin1String(name));
            return w && w->isVisible();
        };
        QVERIFY(visible("seekBar"));
        QVERIFY(visible("playButton"));
        QVERIFY(visible("volumeSlider"));
        QVERIFY(visible("titlePanel"));
        QVERIFY(visible("statusLabel"));
        mp->setShowTracker(false);
        mp->setShowControls(false);
        mp->setShowAudioControls(false);
        mp->setShowDisplay(false);
        mp->setShowStatusBar(false);
        for (const char *name : {"seekBar", "playButton", "volumeSlider", "titlePanel", "statusLabel"})
            QVERIFY2(!visible(name), name);
        // The display and status panels are turned back on, so the title and status labels can be
        // read after the play.
        mp->setShowDisplay(true);
        mp->setShowStatusBar(true);

        mp->setPlayCount(1);
        QSignalSpy ended(mp.get(), &Mp::EndOfStream);
        mp->setFileName(m_wav);
        QVERIFY(ended.wait(10000));
        QCOMPARE(mp->findChild<QLabel *>(QStringLiteral("titleLabel"))->text(), QStringLiteral("tone.wav"));
        // A 0.5 s file shows as 00:01, so the length is not truncated to 00:00.
        QCOMPARE(mp->findChild<QLabel *>(QStringLiteral("lengthLabel"))->text(),
                 QStringLiteral("Durée : 00:01"));
        QCOMPARE(mp->findChild<QLabel *>(QStringLiteral("statusLabel"))->text(), QStringLiteral("Terminé"));

        mp->setMute(true);
        QVERIFY(mp->Mute());
        // Volume is held at -10000 at the bottom and balance within ±10000.
        mp->setVolume(-20000);
        QCOMPARE(mp->Volume(), -10000);
        mp->setBalance(20000);
        QCOMPARE(mp->Balance(), 10000);
    }

    void theUsersConfigurationCannotStopThePlayer()
    {
        // Options of a user's mpv.conf that would leave the control waiting
        // for nothing: the engine quits at the end, lets the file go, starts
        // half-way, plays it forever.
        const QString home = path(QStringLiteral("mpv-user"));
        QDir().mkpath(home);
        QFile conf(home + QStringLiteral("/mpv.conf"));
        QVERIFY(conf.open(QIODevice::WriteOnly));
        conf.write("vo=null\nao=null\nao-null-untimed=yes\nterminal=no\nidle=no\nkeep-open=no\n"
                   "loop-file=inf\nstart=50%\nytdl=yes\n");
        conf.close();
        // MPV_HOME is set by hand instead of through makeControl, so that this user-style
        // configuration is the one in force.
        qputenv("MPV_HOME", home.toUtf8());
        Mp mp;
        mp.setPlayCount(1);
        QSignalSpy ended(&mp, &Mp::EndOfStream);
        mp.setFileName(m_wav);
        QVERIFY(ended.wait(10000));
        QCOMPARE(ended[0][0].toInt(), 0);
        QVERIFY(qAbs(mp.Duration() - 0.5) < 0.02);
        QTest::qWait(200);
        // The engine handle still exists after the end, despite idle=no and keep-open=no in the
        // configuration.
        QVERIFY(mp.engine().handle()); // still up between files
        QCOMPARE(mp.engine().handle()->property("ytdl").toBool(), false);

        // An engine that shuts itself down says so, and starts again at the next play.
        mp.engine().handle()->command({QStringLiteral("quit")});
        // Quitting the engine from outside puts it in the Failed state. The next setFileName below
        // brings it up again, and that play ends normally.
        QTRY_COMPARE(mp.engine().state(), MpvEngine::State::Failed);
        QCOMPARE(
            mp.statusText(),
            QStringLiteral("Le moteur de lecture s'est arrêté ; il redémarrera à la prochaine lecture."));
        mp.setFileName(m_wav);
        QVERIFY(ended.wait(10000));
        QCOMPARE(ended.size(), 2);
        QCOMPARE(ended[1][0].toInt(), 0);
    }

    void oneLoadPerPlayAndPanelButtonsStandOut()
    {
        auto mp = makeControl();
        mp->setPlayCount(1);
        QSignalSpy ended(mp.get(), &Mp::EndOfStream);
        mp->setFileName(m_wav);
        // Play right after setFileName must not start a second load. loadsStarted counts exactly
        // one.
        mp->Play(); // as the player does: open, then play
        QVERIFY(ended.wait(10000));
        QCOMPARE(mp->engine().loadsStarted(), 1);

        // On the video window's dark background the transport glyphs are light.
        QPalette dark = mp->palette();
        dark.setColor(QPalette::Window, QColor(16, 18, 22));
        dark.setColor(QPalette::WindowText, QColor(200, 210, 215));
        mp->setPalette(dark);
        // Only opaque pixels, with alpha above 200, count. Following the WindowText colour, a
        // glyph is about qGray(200, 210, 215) = 207, above the 150 threshold.
        for (const char *name : {"playButton", "pauseButton", "stopButton", "muteButton"}) {
            auto *button = mp->findChild<QToolButton *>(QLatin1String(name));
            QVERIFY(button);
            const QImage glyph = button->icon().pixmap(16, 16).toImage();
            int brightest = 0;
            for (int y = 0; y < glyph.height(); ++y)
                for (int x = 0; x < glyph.width(); ++x)
                    if (qAlpha(glyph.pixel(x, y)) > 200)
                        brightest = std::max(brightest, qGray(glyph.pixel(x, y)));
            QVERIFY2(brightest > 150, name);
        }
    }
};

// Creates the application and runs the private slots of MpTests in order.
QTEST_MAIN(MpTests)
#include "test_mp.moc"
