// Programs started by a test through QProcess. Under the thread sanitizer,
// the way Qt starts them once made the test take itself for a forked copy:
// it stopped reporting races and died at its next thread
// (common/testing/tsanprocessstart.cpp).
#include <QProcess>
#include <QSignalSpy>
#include <QTest>

#include <atomic>
#include <future>
#include <thread>

class ProcessStartTest : public QObject {
    Q_OBJECT
  private slots:
    void threadsStartAfterProgramsRan()
    {
        // Another thread runs while the programs start, as in the player.
        std::promise<void> release;
        std::thread worker([done = release.get_future()] { done.wait(); });
        for (int run = 0; run < 2; ++run) {
            QProcess process;
            process.start(QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("echo ok; exit 3")});
            QVERIFY(process.waitForFinished(10000));
            QCOMPARE(process.exitStatus(), QProcess::NormalExit);
            QCOMPARE(process.exitCode(), 3);
            QCOMPARE(process.readAllStandardOutput(), QByteArray("ok\n"));
        }
        release.set_value();
        worker.join();
        std::atomic<int> ran{0};
        std::thread after([&ran] { ++ran; });
        after.join();
        QCOMPARE(ran.load(), 1);
    }

    void programThatCannotStartIsReported()
    {
        QProcess process;
        QSignalSpy failed(&process, &QProcess::errorOccurred);
        process.start(QStringLiteral("/nonexistent/kinetrope-no-such-program"), {});
        QVERIFY(!process.waitForStarted(10000));
        QCOMPARE(process.error(), QProcess::FailedToStart);
        QCOMPARE(failed.size(), 1);
    }
};

QTEST_GUILESS_MAIN(ProcessStartTest)
#include "test_processstart.moc"
