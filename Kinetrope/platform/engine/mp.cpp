#include "platform/engine/mp.h"

#include "platform/engine/mpvhandle.h"
#include "platform/engine/mpvview.h"

#include <QEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QSlider>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

constexpr qint64 kSeekPatienceMs = 2000;
constexpr double kSeekLanded = 0.25; // seconds

QString clock(double seconds)
{
    const int total = seconds > 0 ? static_cast<int>(seconds + 0.5) : 0;
    const int hours = total / 3600;
    const QString minutesSeconds =
        QStringLiteral("%1:%2").arg((total / 60) % 60, 2, 10, QLatin1Char('0')).arg(total % 60, 2, 10, QLatin1Char('0'));
    return hours > 0 ? QStringLiteral("%1:%2").arg(hours).arg(minutesSeconds) : minutesSeconds;
}

QColor colourOf(int number)
{
    return QColor(number & 0xFF, (number >> 8) & 0xFF, (number >> 16) & 0xFF);
}

QToolButton *panelButton(QWidget *parent, QStyle::StandardPixmap icon, const QString &tip, const char *name)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setIcon(parent->style()->standardIcon(icon));
    button->setToolTip(tip);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

// Where the video is drawn without OpenGL: tests and the offscreen platform.
bool canShowVideo(const MpvHandle &player)
{
    const QString platform = QGuiApplication::platformName();
    return player.isValid() && player.configuredVideoOutput() != QLatin1String("null") &&
           platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
}

} // namespace

double mpvVolumeFor(int hundredthsOfDb)
{
    const int v = std::clamp(hundredthsOfDb, -10000, 0);
    // Amplitude 10^(dB/20); libmpv's scale is cubic in the amplitude.
    return 100.0 * std::pow(10.0, v / 6000.0);
}

std::pair<double, double> balanceGains(int hundredthsOfDb)
{
    const int b = std::clamp(hundredthsOfDb, -10000, 10000);
    const double left = b > 0 ? std::pow(10.0, -b / 2000.0) : 1.0;
    const double right = b < 0 ? std::pow(10.0, b / 2000.0) : 1.0;
    return {left, right};
}

Mp::Mp(QWidget *parent) : QWidget(parent), m_player(new MpvHandle(this))
{
    setObjectName(QStringLiteral("Mp"));
    setFocusPolicy(Qt::StrongFocus);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_videoArea = new QWidget(this);
    m_videoArea->setObjectName(QStringLiteral("videoArea"));
    m_videoArea->setMinimumSize(64, 48);
    m_videoArea->installEventFilter(this);
    layout->addWidget(m_videoArea, 1);

    if (canShowVideo(*m_player)) {
        m_player->setProperty(mpvprop::Vo, QStringLiteral("libmpv"));
        m_view = new MpvView(*m_player, m_videoArea);
        m_view->hide();
    } else {
        m_player->setProperty(mpvprop::Vo, QStringLiteral("null"));
    }

    buildPanels();
    layout->addWidget(m_panels);

    connect(m_player, &MpvHandle::fileLoaded, this, [this] {
        m_open = true;
        m_ended = false;
        m_duration = m_player->property(mpvprop::Duration).toDouble();
        setStatus(m_stopped ? tr("Arrêté") : tr("Lecture"));
        updatePanels();
    });
    connect(m_player, &MpvHandle::durationChanged, this, [this](double seconds) {
        m_duration = seconds;
        updateTimes();
    });
    connect(m_player, &MpvHandle::positionChanged, this, [this](double seconds) {
        m_position = seconds;
        updateTimes();
    });
    connect(m_player, &MpvHandle::pauseChanged, this, [this](bool paused) {
        if (!m_open || m_ended) return;
        setStatus(paused ? (m_stopped ? tr("Arrêté") : tr("Pause")) : tr("Lecture"));
    });
    connect(m_player, &MpvHandle::titleChanged, this, [this](const QString &title) {
        if (!title.isEmpty()) m_title = title;
        updatePanels();
    });
    connect(m_player, &MpvHandle::videoSizeChanged, this, [this](int w, int h) {
        m_videoSize = w > 0 && h > 0 ? QSize(w, h) : QSize();
        layoutVideo();
    });
    connect(m_player, &MpvHandle::eofReachedChanged, this, &Mp::onEofReached);
    connect(m_player, &MpvHandle::fileEnded, this, &Mp::onFileEnded);

    setStatus(m_player->isValid() ? tr("Prêt") : tr("Lecteur indisponible (libmpv n'a pas pu démarrer)"));
    setVolume(0);
    updatePanels();
}

Mp::~Mp()
{
    // The picture goes before the engine it draws from.
    delete m_view;
    m_view = nullptr;
}

bool Mp::isEngineAvailable() const
{
    return m_player->isValid();
}

void Mp::buildPanels()
{
    m_panels = new QWidget(this);
    auto *column = new QVBoxLayout(m_panels);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    m_tracker = new QWidget(m_panels);
    auto *trackRow = new QHBoxLayout(m_tracker);
    trackRow->setContentsMargins(4, 2, 4, 0);
    m_seek = new QSlider(Qt::Horizontal, m_tracker);
    m_seek->setObjectName(QStringLiteral("seekBar"));
    m_seek->setRange(0, 0);
    m_seek->setToolTip(tr("Position : faites glisser pour vous déplacer dans le clip"));
    m_seek->setFocusPolicy(Qt::NoFocus);
    trackRow->addWidget(m_seek);
    connect(m_seek, &QSlider::sliderPressed, this, [this] { m_seeking = true; });
    connect(m_seek, &QSlider::sliderReleased, this, [this] {
        m_seeking = false;
        setCurrentPosition(m_seek->value() / 10.0);
    });
    connect(m_seek, &QSlider::actionTriggered, this, [this](int action) {
        // Clicks on the groove (page steps) seek at once.
        if (action == QAbstractSlider::SliderPageStepAdd || action == QAbstractSlider::SliderPageStepSub)
            QTimer::singleShot(0, this, [this] { setCurrentPosition(m_seek->value() / 10.0); });
    });
    column->addWidget(m_tracker);

    m_controls = new QWidget(m_panels);
    auto *controlRow = new QHBoxLayout(m_controls);
    controlRow->setContentsMargins(4, 0, 4, 0);
    controlRow->setSpacing(2);
    m_transport = new QWidget(m_controls);
    auto *transportRow = new QHBoxLayout(m_transport);
    transportRow->setContentsMargins(0, 0, 0, 0);
    transportRow->setSpacing(2);
    m_playButton = panelButton(m_transport, QStyle::SP_MediaPlay, tr("Lecture"), "playButton");
    m_pauseButton = panelButton(m_transport, QStyle::SP_MediaPause, tr("Pause"), "pauseButton");
    m_stopButton = panelButton(m_transport, QStyle::SP_MediaStop, tr("Arrêt"), "stopButton");
    for (QToolButton *b : {m_playButton, m_pauseButton, m_stopButton})
        transportRow->addWidget(b);
    connect(m_playButton, &QToolButton::clicked, this, &Mp::Play);
    connect(m_pauseButton, &QToolButton::clicked, this, &Mp::Pause);
    connect(m_stopButton, &QToolButton::clicked, this, &Mp::Stop);
    controlRow->addWidget(m_transport);
    controlRow->addStretch(1);

    m_audio = new QWidget(m_controls);
    auto *audioRow = new QHBoxLayout(m_audio);
    audioRow->setContentsMargins(0, 0, 0, 0);
    audioRow->setSpacing(2);
    m_muteButton = panelButton(m_audio, QStyle::SP_MediaVolume, tr("Couper le son"), "muteButton");
    m_muteButton->setCheckable(true);
    m_volumeSlider = new QSlider(Qt::Horizontal, m_audio);
    m_volumeSlider->setObjectName(QStringLiteral("volumeSlider"));
    m_volumeSlider->setRange(-3000, 0); // the useful part of the scale
    m_volumeSlider->setFixedWidth(90);
    m_volumeSlider->setToolTip(tr("Volume"));
    m_volumeSlider->setFocusPolicy(Qt::NoFocus);
    audioRow->addWidget(m_muteButton);
    audioRow->addWidget(m_volumeSlider);
    connect(m_muteButton, &QToolButton::toggled, this, &Mp::setMute);
    connect(m_volumeSlider, &QSlider::valueChanged, this, [this](int value) {
        if (value != std::max(m_volume, -3000)) setVolume(value == -3000 ? -10000 : value);
    });
    controlRow->addWidget(m_audio);
    column->addWidget(m_controls);

    m_display = new QWidget(m_panels);
    m_display->setObjectName(QStringLiteral("titlePanel"));
    m_display->setAutoFillBackground(true);
    QPalette dark = m_display->palette();
    dark.setColor(QPalette::Window, QColor(16, 24, 32));
    dark.setColor(QPalette::WindowText, QColor(120, 230, 140));
    m_display->setPalette(dark);
    auto *displayRow = new QHBoxLayout(m_display);
    displayRow->setContentsMargins(8, 3, 8, 3);
    m_titleLabel = new QLabel(m_display);
    m_titleLabel->setObjectName(QStringLiteral("titleLabel"));
    m_lengthLabel = new QLabel(m_display);
    m_lengthLabel->setObjectName(QStringLiteral("lengthLabel"));
    displayRow->addWidget(m_titleLabel, 1);
    displayRow->addWidget(m_lengthLabel);
    column->addWidget(m_display);

    m_statusBar = new QWidget(m_panels);
    auto *statusRow = new QHBoxLayout(m_statusBar);
    statusRow->setContentsMargins(6, 1, 6, 1);
    m_statusLabel = new QLabel(m_statusBar);
    m_statusLabel->setObjectName(QStringLiteral("statusLabel"));
    m_timeLabel = new QLabel(m_statusBar);
    m_timeLabel->setObjectName(QStringLiteral("timeLabel"));
    statusRow->addWidget(m_statusLabel, 1);
    statusRow->addWidget(m_timeLabel);
    column->addWidget(m_statusBar);
}

void Mp::updatePanels()
{
    const bool panelsShown = !m_fullScreen || m_fullScreenControls;
    m_tracker->setVisible(panelsShown && m_showTracker);
    m_transport->setVisible(m_showControls);
    m_audio->setVisible(m_showAudioControls);
    m_controls->setVisible(panelsShown && (m_showControls || m_showAudioControls));
    m_display->setVisible(panelsShown && m_showDisplay);
    m_statusBar->setVisible(panelsShown && m_showStatusBar);
    m_panels->setVisible(panelsShown);

    const QString name = m_title.isEmpty() ? QFileInfo(m_fileName).fileName() : m_title;
    m_titleLabel->setText(name.isEmpty() ? tr("Aucun clip") : name);
    m_lengthLabel->setText(m_open ? tr("Durée : %1").arg(clock(m_duration)) : QString());
    m_seek->setEnabled(m_open && m_duration > 0);
    updateTimes();
}

void Mp::updateTimes()
{
    const int tenths = static_cast<int>(std::lround(m_duration * 10));
    if (m_seek->maximum() != tenths) m_seek->setRange(0, std::max(tenths, 0));
    if (!m_seeking) m_seek->setValue(static_cast<int>(std::lround(CurrentPosition() * 10)));
    m_timeLabel->setText(m_open ? clock(CurrentPosition()) + QStringLiteral(" / ") + clock(m_duration) : QString());
    if (m_open) m_lengthLabel->setText(tr("Durée : %1").arg(clock(m_duration)));
}

void Mp::setStatus(const QString &text)
{
    m_status = text;
    m_statusLabel->setText(text);
}

QString Mp::statusText() const
{
    return m_status;
}

bool Mp::isPlaying() const
{
    return m_open && !m_ended && !m_player->property(mpvprop::Pause).toBool();
}

void Mp::setFileName(const QString &path)
{
    m_fileName = path;
    m_title.clear();
    m_open = false;
    m_ended = false;
    m_duration = 0;
    m_position = 0;
    m_seekTarget.reset();
    m_videoSize = QSize();
    layoutVideo();
    if (path.isEmpty()) {
        m_player->command({QStringLiteral("stop")});
        m_stopped = true;
        setStatus(tr("Prêt"));
        updatePanels();
        return;
    }
    m_stopped = !m_autoStart;
    m_player->setProperty(mpvprop::Pause, !m_autoStart);
    applyPlayCount();
    setStatus(tr("Ouverture de « %1 »…").arg(QFileInfo(path).fileName()));
    updatePanels();
    auto load = [this, path] {
        if (m_fileName == path) m_player->command({QStringLiteral("loadfile"), path, QStringLiteral("replace")});
    };
    if (m_view && !m_view->isReady()) {
        // The picture needs its drawing context before the file opens; a
        // control never shown still plays the sound after a moment.
        m_view->show();
        auto *once = new QObject(this);
        auto fire = [once, load] {
            if (once->parent() == nullptr) return;
            once->setParent(nullptr);
            once->deleteLater();
            load();
        };
        connect(m_view, &MpvView::ready, once, fire);
        QTimer::singleShot(1500, once, fire);
    } else {
        load();
    }
}

void Mp::Play()
{
    if (m_fileName.isEmpty() || !m_player->isValid()) return;
    m_stopped = false;
    if (!m_open) {
        // Not loaded (or it failed): open it again, playing.
        const bool autoStart = m_autoStart;
        m_autoStart = true;
        setFileName(m_fileName);
        m_autoStart = autoStart;
        return;
    }
    if (m_ended) {
        m_ended = false;
        seekTo(0);
    }
    m_player->setProperty(mpvprop::Pause, false);
    setStatus(tr("Lecture"));
}

void Mp::Pause()
{
    if (!m_open || m_ended) return;
    m_player->setProperty(mpvprop::Pause, true);
    setStatus(tr("Pause"));
}

void Mp::Stop()
{
    if (!m_open) return;
    m_stopped = true;
    m_player->setProperty(mpvprop::Pause, true);
    seekTo(0);
    m_ended = false;
    m_position = 0;
    setStatus(tr("Arrêté"));
    updateTimes();
}

double Mp::CurrentPosition() const
{
    if (!m_open) return 0;
    // A file played to its end and rewound waits at its start.
    if (m_ended && m_autoRewind) return 0;
    // Asked of the engine now: the observed value may lag behind a pause.
    const QVariant now = m_player->property(mpvprop::TimePos);
    double position = now.isValid() ? now.toDouble() : m_position;
    // Until a seek is done the engine still reports where it was. A seek that
    // lands nowhere near its target (a stream that cannot seek) is given up.
    if (m_seekTarget) {
        if (std::abs(position - *m_seekTarget) < kSeekLanded || m_seekAsked.elapsed() > kSeekPatienceMs)
            m_seekTarget.reset();
        else
            position = *m_seekTarget;
    }
    // While a file loops the engine briefly reports a little before 0.
    return std::clamp(position, 0.0, std::max(Duration(), 0.0));
}

void Mp::setCurrentPosition(double seconds)
{
    if (!m_open) return;
    const double target = std::clamp(seconds, 0.0, std::max(m_duration, 0.0));
    if (m_ended && target < m_duration) m_ended = false;
    seekTo(target);
    m_position = target;
    updateTimes();
}

void Mp::seekTo(double seconds)
{
    m_player->command({QStringLiteral("seek"), QString::number(seconds, 'f', 3), QStringLiteral("absolute")});
    m_seekTarget = seconds;
    m_seekAsked.start();
}

double Mp::Duration() const
{
    if (!m_open) return 0;
    const QVariant now = m_player->property(mpvprop::Duration);
    return std::max(now.isValid() ? now.toDouble() : m_duration, 0.0);
}

void Mp::setDisplaySize(int size)
{
    if (size < 0 || size > 4) return;
    if (size == 3) {
        if (!m_fullScreen) {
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
            window()->showNormal();
            emit fullScreenChanged(false);
        }
        m_displaySize = size;
        updatePanels();
    }
    layoutVideo();
}

void Mp::leaveFullScreen()
{
    if (m_fullScreen) setDisplaySize(m_displaySizeBeforeFullScreen);
}

void Mp::setShowControls(bool show)
{
    m_showControls = show;
    updatePanels();
}

void Mp::setShowAudioControls(bool show)
{
    m_showAudioControls = show;
    updatePanels();
}

void Mp::setShowTracker(bool show)
{
    m_showTracker = show;
    updatePanels();
}

void Mp::setShowDisplay(bool show)
{
    m_showDisplay = show;
    updatePanels();
}

void Mp::setShowStatusBar(bool show)
{
    m_showStatusBar = show;
    updatePanels();
}

void Mp::setEnableFullScreenControls(bool enable)
{
    m_fullScreenControls = enable;
    updatePanels();
}

void Mp::setMute(bool mute)
{
    m_mute = mute;
    m_player->setProperty(mpvprop::Mute, mute);
    if (m_muteButton->isChecked() != mute) m_muteButton->setChecked(mute);
    m_muteButton->setIcon(style()->standardIcon(mute ? QStyle::SP_MediaVolumeMuted : QStyle::SP_MediaVolume));
    m_muteButton->setToolTip(mute ? tr("Rétablir le son") : tr("Couper le son"));
}

void Mp::setPlayCount(int count)
{
    m_playCount = std::max(count, 0);
    applyPlayCount();
}

void Mp::applyPlayCount()
{
    // n plays are n - 1 repeats; 0 repeats without end.
    m_player->setProperty(mpvprop::LoopFile,
                          m_playCount == 0 ? QStringLiteral("inf") : QString::number(m_playCount - 1));
}

void Mp::setVideoBorderColor(int color)
{
    m_borderColor = color & 0xFFFFFF;
    m_videoArea->update();
}

void Mp::setVideoBorderWidth(int pixels)
{
    m_borderWidth = std::clamp(pixels, 0, 1000);
    layoutVideo();
}

void Mp::setVolume(int hundredthsOfDb)
{
    m_volume = std::clamp(hundredthsOfDb, -10000, 0);
    m_player->setProperty(mpvprop::Volume, mpvVolumeFor(m_volume));
    const QSignalBlocker quiet(m_volumeSlider);
    m_volumeSlider->setValue(std::max(m_volume, -3000));
}

void Mp::setBalance(int hundredthsOfDb)
{
    m_balance = std::clamp(hundredthsOfDb, -10000, 10000);
    applyBalance();
}

void Mp::applyBalance()
{
    m_player->command({QStringLiteral("af"), QStringLiteral("remove"), QStringLiteral("@balance")});
    if (m_balance == 0) return;
    const auto [left, right] = balanceGains(m_balance);
    // Any layout is first made stereo, then each side gets its factor.
    m_player->command({QStringLiteral("af"), QStringLiteral("add"),
                       QStringLiteral("@balance:lavfi=[aformat=channel_layouts=stereo,pan=stereo|c0=%1*c0|c1=%2*c1]")
                           .arg(QString::number(left, 'f', 6), QString::number(right, 'f', 6))});
}

QRect Mp::videoRect() const
{
    if (!m_videoSize.isValid()) return {};
    const QRect area = m_videoArea->rect();
    if (m_displaySize == 3 || m_displaySize == 4)
        return area.adjusted(m_borderWidth, m_borderWidth, -m_borderWidth, -m_borderWidth);
    const double factor = m_displaySize == 1 ? 0.5 : (m_displaySize == 2 ? 2.0 : 1.0);
    const QSize size(static_cast<int>(m_videoSize.width() * factor), static_cast<int>(m_videoSize.height() * factor));
    return QRect(area.center().x() - size.width() / 2 + 1, area.center().y() - size.height() / 2 + 1, size.width(),
                 size.height());
}

void Mp::layoutVideo()
{
    const QRect place = videoRect();
    if (m_view) {
        if (place.isEmpty()) {
            // Until a video is known the view stays hidden, but it exists
            // once shown so that its drawing context is ready.
            if (m_view->isReady()) m_view->hide();
        } else {
            m_view->setGeometry(place);
            m_view->show();
        }
    }
    m_videoArea->update();
}

bool Mp::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_videoArea) return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::Resize:
        layoutVideo();
        break;
    case QEvent::MouseButtonDblClick:
        if (m_fullScreen)
            leaveFullScreen();
        else
            setDisplaySize(3);
        return true;
    case QEvent::Paint: {
        QPainter painter(m_videoArea);
        painter.fillRect(m_videoArea->rect(), Qt::black);
        const QRect place = videoRect();
        if (!place.isEmpty() && m_borderWidth > 0) {
            const QRect border = place.adjusted(-m_borderWidth, -m_borderWidth, m_borderWidth, m_borderWidth);
            painter.fillRect(border, colourOf(m_borderColor));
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
            painter.drawText(lower, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, m_titleLabel->text());
        }
        return true;
    }
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void Mp::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && m_fullScreen) {
        leaveFullScreen();
        return;
    }
    if (event->key() == Qt::Key_Space) {
        isPlaying() ? Pause() : Play();
        return;
    }
    QWidget::keyPressEvent(event);
}

void Mp::onEofReached(bool reached)
{
    if (!reached || !m_open || m_ended) return;
    m_ended = true;
    m_stopped = true;
    setStatus(tr("Terminé"));
    if (m_autoRewind) {
        seekTo(0);
        m_position = 0;
    } else {
        m_position = m_duration;
    }
    updateTimes();
    emit EndOfStream(0);
}

void Mp::onFileEnded(const QString &reason, int error)
{
    if (reason == QLatin1String("error")) {
        m_open = false;
        m_ended = true;
        setStatus(tr("Impossible de lire « %1 »").arg(QFileInfo(m_fileName).fileName()));
        updatePanels();
        emit EndOfStream(error != 0 ? std::abs(error) : 1);
    } else if (reason == QLatin1String("eof") && !m_ended) {
        // Without a kept-open end (a stream, for instance) the file is gone.
        m_open = false;
        m_ended = true;
        setStatus(tr("Terminé"));
        updatePanels();
        emit EndOfStream(0);
    }
}
