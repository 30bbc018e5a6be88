// The picture on a real display (run under Xvfb): the engine draws it in
// its own window, over the video area only, never over the panels under
// it, and only as much of the video as shows.
#include "mediafixtures.h"
#include "platform/engine/mp.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QOpenGLWindow>
#include <QScreen>
#include <QSignalSpy>
#include <QWheelEvent>
#include <QTemporaryDir>
#include <QTest>

namespace {

QRect globalRect(const QWidget *widget)
{
    return {widget->mapToGlobal(QPoint(0, 0)), widget->size()};
}

bool isBlack(QColor c)
{
    return c.red() + c.green() + c.blue() < 40;
}

// Counts the events of some types that reach a widget.
class EventCounter : public QObject {
  public:
    QMap<QEvent::Type, int> seen;

  protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        ++seen[event->type()];
        return false;
    }
};

} // namespace

class VideoTests : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

  private slots:
    void initTestCase()
    {
        const QString platform = QGuiApplication::platformName();
        if (platform != QLatin1String("xcb") && platform != QLatin1String("wayland"))
            QSKIP("the picture needs a display (run under Xvfb)");
        QVERIFY(m_dir.isValid());
    }

    void pictureCoversTheVideoAreaOnly_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("displaySize");
        QTest::addColumn<bool>("fillsTheArea");
        QTest::newRow("larger than the area, 100 %: cut to the area") << 960 << 720 << 0 << true;
        QTest::newRow("smaller, 100 %: its own size, black around") << 160 << 120 << 0 << false;
        QTest::newRow("smaller, 200 %") << 160 << 96 << 2 << false;
        QTest::newRow("fitted into the area") << 320 << 240 << 4 << false;
    }

    void pictureCoversTheVideoAreaOnly()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(int, displaySize);
        QFETCH(bool, fillsTheArea);
        const QString file = m_dir.filePath(QStringLiteral("bars-%1x%2.y4m").arg(width).arg(height));
        QVERIFY(writeColourBarsY4m(file, 100, width, height, 25));

        Mp mp;
        mp.resize(480, 420);
        mp.setPlayCount(0);
        mp.setDisplaySize(displaySize);
        mp.show();
        QVERIFY(QTest::qWaitForWindowExposed(&mp));
        mp.setFileName(file);
        QTRY_VERIFY_WITH_TIMEOUT(mp.isPlaying(), 10000);
        QTest::qWait(1000);

        auto *area = mp.findChild<QWidget *>(QStringLiteral("videoArea"));
        QVERIFY(area);
        const QRect areaOnScreen = globalRect(area);
        const QImage screen = mp.screen()->grabWindow(0).toImage();
        const auto at = [&](QPoint p) { return screen.pixelColor(p); };

        // Where the video shows, as the control lays it out.
        const QRect picture = mp.videoRect().translated(areaOnScreen.topLeft()).intersected(areaOnScreen);
        QVERIFY(!picture.isEmpty());
        int coloured = 0;
        for (int i = 1; i < 8; ++i)
            coloured += !isBlack(at({picture.left() + picture.width() * i / 8, picture.center().y()}));
        QVERIFY2(coloured >= 5, "the picture is drawn");

        if (fillsTheArea) {
            QCOMPARE(picture, areaOnScreen);
        } else {
            // Around the picture the area stays black (fitted, the bars
            // beside a picture of other proportions are black too).
            QVERIFY(isBlack(at(areaOnScreen.topLeft() + QPoint(2, 2))));
        }

        // The panels under the video area are the control's own, whatever
        // the size of the video: the picture never covers them.
        for (QWidget *panel : mp.findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
            if (panel == area || !panel->isVisible()) continue;
            const QImage own = panel->grab().toImage();
            const QRect onScreen = globalRect(panel);
            int differing = 0, compared = 0;
            for (int y = 2; y < onScreen.height() - 2; y += 5)
                for (int x = 2; x < onScreen.width() - 2; x += 7) {
                    ++compared;
                    differing += own.pixelColor(x, y) != at(onScreen.topLeft() + QPoint(x, y));
                }
            QVERIFY2(compared > 0, qPrintable(panel->objectName()));
            // Moving parts (times, the seek bar) may change between the two
            // pictures; a covering video would change most of them.
            QVERIFY2(differing * 5 < compared, qPrintable(panel->objectName()));
        }
    }

    void inputOnThePictureReachesTheControl()
    {
        const QString file = m_dir.filePath(QStringLiteral("input.y4m"));
        QVERIFY(writeColourBarsY4m(file, 100, 320, 240, 25));
        Mp mp;
        mp.resize(480, 420);
        mp.setPlayCount(0);
        mp.show();
        QVERIFY(QTest::qWaitForWindowExposed(&mp));
        mp.setFileName(file);
        QTRY_VERIFY_WITH_TIMEOUT(mp.isPlaying(), 10000);

        QOpenGLWindow *picture = nullptr;
        for (QWindow *window : QGuiApplication::allWindows())
            if (auto *gl = qobject_cast<QOpenGLWindow *>(window)) picture = gl;
        QVERIFY(picture);
        QVERIFY(picture->flags() & Qt::WindowDoesNotAcceptFocus);
        auto *area = mp.findChild<QWidget *>(QStringLiteral("videoArea"));
        EventCounter counter;
        area->installEventFilter(&counter);

        // A double click on the picture is the video area's: full screen.
        QSignalSpy fullScreen(&mp, &Mp::fullScreenChanged);
        const QPoint middle(picture->width() / 2, picture->height() / 2);
        const QPointF global = picture->mapToGlobal(QPointF(middle));
        QMouseEvent doubleClick(QEvent::MouseButtonDblClick, QPointF(middle), global, Qt::LeftButton,
                                Qt::LeftButton, {});
        QCoreApplication::sendEvent(picture, &doubleClick);
        QTRY_COMPARE(fullScreen.size(), 1);
        QVERIFY(counter.seen.value(QEvent::MouseButtonDblClick) >= 1);

        // The wheel too (the player turns it into volume).
        QWheelEvent wheel(middle, global, {}, {0, 120}, Qt::NoButton, {},
                          Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(picture, &wheel);
        QCOMPARE(counter.seen.value(QEvent::Wheel), 1);
    }
};

QTEST_MAIN(VideoTests)
#include "test_video.moc"
