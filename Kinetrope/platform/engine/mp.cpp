/*
 * Builds the Mp control: a video area, a picture window drawn by libmpv when video can be shown,
 * and the MpPanels strip. The panels' buttons are wired to the playback members, and the engine's
 * signals back to the panels. Opening goes through open(), which defers the engine's open while
 * the picture has no drawing context. During that wait the wanted play state and start time stay
 * in m_playWhenOpen and m_startAt, so Play, Pause and Stop only change how the file will open.
 * Display size, border and full screen all end in layoutVideo, which places the picture window,
 * and in the video area's paint, which draws the border or the title of a sound-only clip.
 */
#include "platform/engine/mp.h"

#include "platform/commondialog.h"
#include "platform/engine/mppanels.h"
#include "platform/engine/mpvhandle.h"
#include "platform/engine/mpvview.h"

#include <QEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// Where the video is drawn without OpenGL: tests and the offscreen platform.
bool canShowVideo(const MpvEngine &engine)
{
    const QString platform = QGuiApplication::platformName();
    // Offscreen and minimal platforms have no real window to draw into, and an engine configured
    // with the null output draws nothing.
    return engine.isAvailable() && engine.configuredVideoOutput() != QLatin1String("null") &&
           platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
}

} // namespace

double mpvVolumeFor(int hundredthsOfDb)
{
    // Clamped first: above 0 plays at 100 and below -10000 at the floor. With libmpv's volume
    // cubic in amplitude, volume = 100·10^(dB/60) = 100·10^(v/6000). So -6000 (-60 dB) gives 10, 0
    // gives 100, and -10000 gives about 2.15.
    const int v = std::clamp(hundredthsOfDb, -10000, 0);
    // Amplitude 10^(dB/20); libmpv's scale is cubic in the amplitude.
    return 100.0 * std::pow(10.0, v / 6000.0);
}

int hundredthsOfDbFor(double mpvVolume)
{
    // Zero, negative or NaN volumes count as silent; the negated comparison is what catches NaN.
    if (!(mpvVolume > 0)) return -10000;
    // This is the inverse of mpvVolumeFor: 10 gives 6000·log10(0.1) = -6000. Volumes above 100
    // count as 100, so the result never exceeds 0.
    const double v = 6000.0 * std::log10(std::min(mpvVolume, 100.0) / 100.0);
    return std::clamp(static_cast<int>(std::lround(v)), -10000, 0);
}

std::pair<double, double> balanceGains(int hundredthsOfDb)
{
    const int b = std::clamp(hundredthsOfDb, -10000, 10000);
    // Only one side is attenuated, by b/100 dB, which is an amplitude of 10^(-b/2000). A balance
    // of 2000 gives left 0.1 and right 1; -2000 gives left 1 and right 0.1.
    const double left = b > 0 ? std::pow(10.0, -b / 2000.0) : 1.0;
    const double right = b < 0 ? std::pow(10.0, b / 2000.0) : 1.0;
    return {left, right};
}

Mp::Mp(QWidget *parent) : QWidget(parent), m_engine(new MpvEngine(this))
{
    setObjectName(QStringLiteral("Mp"));
    // Strong focus lets the control receive the Space and Escape keys that keyPressEvent handles.
    setFocusPolicy(Qt::StrongFocus);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_videoArea = new QWidget(this);
    m_videoArea->setObjectName(QStringLiteral("videoArea"));
    m_videoArea->setMinimumSize(64, 48);
    // The filter lets this class handle the video area's resizes, double clicks and painting.
    m_videoArea->installEventFilter(this);
    layout->addWidget(m_videoArea, 1);

    m_showVideo = canShowVideo(*m_engine);
    // Without a usable display the engine gets the null output, and createView then makes no
    // picture window.
    m_engine->setVideoOutput(m_showVideo ? QStringLiteral("libmpv") : QStringLiteral("null"));
    createView();

    m_panels = new MpPanels(this);
    layout->addWidget(m_panels);
    connect(m_panels, &MpPanels::playClicked, this, &Mp::Play);
    connect(m_panels, &MpPanels::pauseClicked, this, &Mp::Pause);
    connect(m_panels, &MpPanels::stopClicked, this, &Mp::Stop);
    connect(m_panels, &MpPanels::seekRequested, this, &Mp::setCurrentPosition);
    connect(m_panels, &MpPanels::muteToggled, this, &Mp::setMute);
    connect(m_panels, &MpPanels::volumeChosen, this, &Mp::setVolume);

    connect(m_engine, &MpvEngine::stateChanged, this, [this](MpvEngine::State state) {
        showState(state);
        updatePanels();
    });
    connect(m_engine, &MpvEngine::positionChanged, this, &Mp::updateTimes);
    connect(m_engine, &MpvEngine::durationChanged, this, &Mp::updateTimes);
    connect(m_engine, &MpvEngine::titleChanged, this, &Mp::updatePanels);
    connect(m_engine, &MpvEngine::videoSizeChanged, this, &Mp::layoutVideo);
    connect(m_engine, &MpvEngine::ended, this, &Mp::EndOfStream);
    // The picture window is built on the engine's current handle, so a replaced handle means a new
    // window.
    connect(m_engine, &MpvEngine::handleReplaced, this, &Mp::createView);

    showState(m_engine->state());
    // Pushes the starting volume (0, loudest) to both the engine and the panels; the member's
    // default alone reaches neither.
    setVolume(0);
    updatePanels();
}

Mp::~Mp()
{
    // The picture goes before the engine it draws from.
    delete m_viewContainer;
    m_viewContainer = nullptr;
    m_view = nullptr;
}

void Mp::createView()
{
    delete m_viewContainer; // and the picture's window with it
    m_viewContainer = nullptr;
    m_view = nullptr;
    // With no picture window, m_view stays null and open() passes files to the engine at once
    // instead of waiting.
    if (!m_showVideo || !m_engine->handle()) return;
    m_view = new MpvView(*m_engine->handle());
    m_view->setInputTarget(m_videoArea);
    m_viewContainer = QWidget::createWindowContainer(m_view, m_videoArea);
    m_viewContainer->setObjectName(QStringLiteral("videoPicture"));
    // Clicks on the picture are the video area's (a double click fills the screen).
    m_viewContainer->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_viewContainer->setFocusPolicy(Qt::NoFocus);
    // The window stays hidden until layoutVideo finds a video rectangle, or until a deferred open
    // shows it to get its drawing context.
    m_viewContainer->hide();
    layoutVideo();
}

bool Mp::isEngineAvailable() const
{
    return m_engine->isAvailable();
}

void Mp::showState(MpvEngine::State state)
{
    using State = MpvEngine::State;
    QString text;
    switch (state) {
    case State::Idle:
        text = m_engine->isAvailable() ? tr("Prêt") : tr("Lecteur indisponible (libmpv n'a pas pu démarrer)");
        break;
    case State::Loading:
        text = tr("Ouverture de « %1 »…").arg(QFileInfo(m_fileName).fileName());
        break;
    case State::Playing:
        text = tr("Lecture");
        break;
    case State::Paused:
        text = tr("Pause");
        break;
    case State::Stopped:
        text = tr("Arrêté");
        break;
    case State::Ended:
        text = tr("Terminé");
        break;
    case State::Failed:
        // A failure shows the engine's own message rather than a fixed word.
        text = m_engine->failure();
        break;
    }
    m_panels->showStatus(text);
}

void Mp::showStatusMessage(const QString &text)
{
    m_panels->showStatus(text);
}

QString Mp::statusText() const
{
    return m_panels->statusText();
}

bool Mp::isPlaying() const
{
    return m_engine->state() == MpvEngine::State::Playing;
}

void Mp::updatePanels()
{
    const bool panelsShown = !m_fullScreen || m_fullScreenControls;
    m_panels->setShown(m_shown, panelsShown);
    // The file's own title (its tag, a radio's current title), else the
    // list's title for it, else the engine's name for it or the file's.
    QString name = m_engine->title().isEmpty() ? QFileInfo(m_fileName).fileName() : m_engine->title();
    // The list's hint only replaces names the engine made up; a title the file itself carries is
    // kept.
    if (!m_titleHint.isEmpty() && !m_engine->hasOwnTitle()) name = m_titleHint;
    m_panels->showTitle(name);
    updateTimes();
    m_videoArea->update();
}

void Mp::updateTimes()
{
    m_panels->showTimes(CurrentPosition(), Duration(), m_engine->hasOpenFile());
}

void Mp::setFileName(const QString &path)
{
    m_fileName = path;
    m_openPending = false;
    // Each new file starts from AutoStart's choice with no start time. An earlier deferred open is
    // dropped: its callback finds m_openPending cleared or a different m_fileName.
    m_playWhenOpen = m_autoStart;
    m_startAt.reset();
    // An empty path closes whatever is open and refreshes the panels.
    if (path.isEmpty()) {
        m_engine->close();
        updatePanels();
        return;
    }
    open(path);
}

void Mp::openPausedAt(const QString &path, double seconds)
{
    m_fileName = path;
    m_openPending = false;
    m_playWhenOpen = false;
    m_startAt = seconds;
    if (path.isEmpty()) {
        // The start time is dropped so that it cannot apply to a later open.
        m_startAt.reset();
        m_engine->close();
        updatePanels();
        return;
    }
    open(path);
}

void Mp::open(const QString &path)
{
    if (m_view && !m_view->isReady()) {
        openWhenViewReady(path);
        return;
    }
    // std::exchange hands the start time to the engine and clears it, so it applies to this open
    // only.
    m_engine->open(path, m_playWhenOpen, std::exchange(m_startAt, std::nullopt));
    updatePanels();
}

void Mp::openWhenViewReady(const QString &path)
{
    // The picture needs its drawing context before the file opens; a control
    // never shown still plays the sound after a moment.
    m_openPending = true;
    showState(MpvEngine::State::Loading); // "Ouverture de « … »", as once the engine loads it
    m_viewContainer->show();
    // This object owns both connections below. Whichever of ready and the timer fires first
    // unparents it; the other then sees no parent and returns, so the file opens at most once.
    auto *once = new QObject(this);
    auto fire = [this, once, path] {
        if (once->parent() == nullptr) return;
        once->setParent(nullptr);
        once->deleteLater();
        // Stops here when a later setFileName or openPausedAt has replaced the file or cancelled
        // the wait.
        if (!m_openPending || m_fileName != path) return;
        m_openPending = false;
        m_engine->open(path, m_playWhenOpen, std::exchange(m_startAt, std::nullopt));
        updatePanels();
    };
    connect(m_view, &MpvView::ready, once, fire);
    // A fallback after 1500 ms for a picture that never gets shown or is slow to get its context.
    QTimer::singleShot(1500, once, fire);
}

void Mp::Play()
{
    // Does nothing with no file or when libmpv could not start.
    if (m_fileName.isEmpty() || !m_engine->isAvailable()) return;
    if (m_openPending) {
        // While the open is deferred, Play only decides that the file will play once open; Pause
        // and Stop below likewise make it open paused.
        m_playWhenOpen = true;
        return;
    }
    m_engine->play();
}

bool Mp::canResume() const
{
    using State = MpvEngine::State;
    const State state = m_engine->state();
    return state == State::Playing || state == State::Paused || state == State::Stopped ||
           state == State::Loading;
}

void Mp::Pause()
{
    if (m_openPending) {
        m_playWhenOpen = false;
        return;
    }
    m_engine->pause();
}

void Mp::Stop()
{
    if (m_openPending) {
        m_playWhenOpen = false;
        return;
    }
    m_engine->stop();
    updateTimes();
}

double Mp::CurrentPosition() const
{
    return m_engine->position();
}

void Mp::setCurrentPosition(double seconds)
{
    m_engine->seek(seconds);
    updateTimes();
}

double Mp::Duration() const
{
    return m_engine->duration();
}

QSize Mp::videoSize() const
{
    return m_engine->videoSize();
}

void Mp::setDisplaySize(int size)
{
    // Values outside 0 to 4 are ignored, and the size stays as it was.
    if (size < 0 || size > 4) return;
    if (size == 3) {
        if (!m_fullScreen) {
            // Remembers the size to come back to. A stored 3 would lead straight back into full
            // screen, so 0 replaces it.
            m_displaySizeBeforeFullScreen = m_displaySize == 3 ? 0 : m_displaySize;
            m_fullScreen = true;
            m_displaySize = 3;
            window()->showFullScreen();
            updatePanels();
            emit fullScreenChanged(true);
        }
    } else {
        if (m_fullScreen) {
            m_fullScreen = false;
            // The window is restored before the new size takes effect. leaveFullScreen comes
            // through here with the remembered size.
            window()->showNormal();
            emit fullScreenChanged(false);
        }
        m_displaySize = size;
        updatePanels();
    }
    layoutVideo();
}

void Mp::toggleFullScreen()
{
    if (m_fullScreen)
        leaveFullScreen();
    else
        setDisplaySize(3);
}

void Mp::leaveFullScreen()
{
    if (m_fullScreen) setDisplaySize(m_displaySizeBeforeFullScreen);
}

void Mp::setShowControls(bool show)
{
    m_shown.transport = show;
    updatePanels();
}

void Mp::setShowAudioControls(bool show)
{
    m_shown.audio = show;
    updatePanels();
}

void Mp::setShowTracker(bool show)
{
    m_shown.tracker = show;
    updatePanels();
}

void Mp::setShowDisplay(bool show)
{
    m_shown.display = show;
    updatePanels();
}

void Mp::setShowStatusBar(bool show)
{
    m_shown.statusBar = show;
    updatePanels();
}

void Mp::setEnableFullScreenControls(bool enable)
{
    m_fullScreenControls = enable;
    updatePanels();
}

void Mp::setAutoRewind(bool rewind)
{
    m_autoRewind = rewind;
    m_engine->setAutoRewind(rewind);
}

void Mp::setMute(bool mute)
{
    m_mute = mute;
    m_engine->setMute(mute);
    m_panels->showMute(mute);
}

void Mp::setPlayCount(int count)
{
    m_engine->setPlayCount(count);
}

void Mp::setVideoBorderColor(int color)
{
    // Only the three colour bytes are kept, so a stray high byte cannot change the colour read
    // back.
    m_borderColor = color & 0xFFFFFF;
    m_videoArea->update();
}

void Mp::setVideoBorderWidth(int pixels)
{
    // Clamped to 0 to 1000 pixels, then the picture is moved inside the new border.
    m_borderWidth = std::clamp(pixels, 0, 1000);
    layoutVideo();
}

void Mp::setVolume(int hundredthsOfDb)
{
    // The stored value is the clamped one, so Volume reads back what the engine actually got.
    m_volume = std::clamp(hundredthsOfDb, -10000, 0);
    m_engine->setVolume(mpvVolumeFor(m_volume));
    m_panels->showVolume(m_volume);
}

void Mp::setBalance(int hundredthsOfDb)
{
    m_balance = std::clamp(hundredthsOfDb, -10000, 10000);
    if (m_balance == 0) {
        // Zero removes the filter rather than applying gains of 1 and 1.
        m_engine->setBalanceFilter(QString());
        return;
    }
    // For -1000 the gains are left 1 and right 10^(-0.5) ≈ 0.316228, written with six decimals
    // into the pan filter.
    const auto [left, right] = balanceGains(m_balance);
    // Any layout is first made stereo, then each side gets its factor.
    m_engine->setBalanceFilter(
        QStringLiteral("@balance:lavfi=[aformat=channel_layouts=stereo,pan=stereo|c0=%1*c0|c1=%2*c1]")
            .arg(QString::number(left, 'f', 6), QString::number(right, 'f', 6)));
}

QRect Mp::videoRect() const
{
    const QSize video = m_engine->videoSize();
    // With no known video size (sound only, or nothing open) the rectangle is empty. layoutVideo
    // then hides the picture and the paint shows the title instead.
    if (!video.isValid()) return {};
    const QRect area = m_videoArea->rect();
    // Full screen and fitted both fill the area inside the border.
    if (m_displaySize == 3 || m_displaySize == 4)
        return area.adjusted(m_borderWidth, m_borderWidth, -m_borderWidth, -m_borderWidth);
    // At fixed sizes, a 640×480 video at size 1 becomes 320×240, centred on the area's centre. The
    // result may be larger than the area; layoutVideo clips it.
    const double factor = m_displaySize == 1 ? 0.5 : (m_displaySize == 2 ? 2.0 : 1.0);
    const QSize size(static_cast<int>(video.width() * factor), static_cast<int>(video.height() * factor));
    return QRect(area.center().x() - size.width() / 2 + 1, area.center().y() - size.height() / 2 + 1,
                 size.width(), size.height());
}

void Mp::layoutVideo()
{
    const QRect place = videoRect();
    if (m_view) {
        if (place.isEmpty()) {
            // Until a video is known the view stays hidden, but it exists
            // once shown so that its drawing context is ready.
            if (m_view->isReady()) m_viewContainer->hide();
        } else {
            // Only what shows of the picture is drawn: at a set size (50, 100
            // or 200 %) the engine draws the video at that scale, centred in
            // a window as large as the part of it inside the video area, so
            // that a picture larger than the window costs no more than the
            // window. Fitted, it fills its window, proportions kept.
            const bool fitted = m_displaySize == 3 || m_displaySize == 4;
            const QRect shown = fitted ? place : place.intersected(m_videoArea->rect());
            if (fitted) {
                m_engine->setVideoScale(std::nullopt);
            } else {
                const double factor = m_displaySize == 1 ? 0.5 : (m_displaySize == 2 ? 2.0 : 1.0);
                // The scale is in device pixels, so on a 2× screen size 0 asks the engine for 2.0.
                m_engine->setVideoScale(factor * m_videoArea->devicePixelRatioF());
            }
            m_viewContainer->setGeometry(shown);
            m_viewContainer->show();
        }
    }
    m_videoArea->update();
}

bool Mp::eventFilter(QObject *watched, QEvent *event)
{
    // Events of other objects go to the base class untouched.
    if (watched != m_videoArea) return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::Resize:
        layoutVideo();
        break;
    case QEvent::MouseButtonDblClick:
        toggleFullScreen();
        // Consumed so that the double click goes no further.
        return true;
    case QEvent::Paint: {
        QPainter painter(m_videoArea);
        // Each paint starts black. The border is then drawn as a ring: a larger rectangle in the
        // border colour, with the video's place blacked out again inside it.
        painter.fillRect(m_videoArea->rect(), Qt::black);
        const QRect place = videoRect();
        if (!place.isEmpty() && m_borderWidth > 0) {
            const QRect border = place.adjusted(-m_borderWidth, -m_borderWidth, m_borderWidth, m_borderWidth);
            painter.fillRect(border, colorFromNumber(m_borderColor));
            painter.fillRect(place, Qt::black);
        }
        if (place.isEmpty() && !m_fileName.isEmpty()) {
            // Sound only: the clip's name where the picture would be.
            painter.setPen(QColor(120, 230, 140));
            QFont big = font();
            big.setPointSizeF(big.pointSizeF() * 2.5);
            painter.setFont(big);
            const QRect upper = m_videoArea->rect().adjusted(0, 0, 0, -m_videoArea->height() / 2);
            painter.drawText(upper, Qt::AlignHCenter | Qt::AlignBottom, QStringLiteral("♪"));
            painter.setFont(font());
            const QRect lower = m_videoArea->rect().adjusted(8, m_videoArea->height() / 2 + 6, -8, 0);
            painter.drawText(lower, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap,
                             m_panels->titleText());
        }
        // Returning true means the video area's own paint never runs.
        return true;
    }
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void Mp::keyPressEvent(QKeyEvent *event)
{
    // Escape leaves full screen only; outside full screen it goes to the base class.
    if (event->key() == Qt::Key_Escape && m_fullScreen) {
        leaveFullScreen();
        return;
    }
    if (event->key() == Qt::Key_Space) {
        // Space toggles: it pauses while playing, otherwise it calls Play, which resumes a paused
        // or stopped file or restarts an ended one.
        isPlaying() ? Pause() : Play();
        return;
    }
    QWidget::keyPressEvent(event);
}
