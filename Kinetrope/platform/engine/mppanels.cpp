/*
 * Builds the player control's panels in one column: the position bar, a row with the transport
 * buttons and the sound controls, a dark title panel, and the status line. User actions leave as
 * signals: seeks in seconds, taken from a slider counted in tenths, and volume in hundredths of a
 * decibel. The show* methods feed the control's values back in. A held seek handle is not moved by
 * showTimes, showMute keeps the mute button from re-emitting, and showVolume blocks the volume
 * slider's signals. The glyphs are drawn in the palette's text colour and are redrawn when the
 * palette or the mute state changes.
 */
#include "platform/engine/mppanels.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QSlider>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// Bottom of the volume slider, in hundredths of a decibel, so -30 dB. At this position
// volumeChosen gives -10000 instead, and showVolume raises anything lower up to it.
constexpr int kSilentSlider = -3000; // the useful part of the scale

enum class Glyph { Play, Pause, Stop, Speaker, SpeakerMuted };

// The transport glyphs drawn in the panels' own text colour, so that they
// stand out on whatever background the window gives the control.
QIcon glyphIcon(Glyph glyph, const QColor &colour)
{
    QIcon icon;
    // Two sizes go into one icon. Both are drawn in the same 16-unit space, so the 32-pixel one is
    // simply doubled.
    for (const int size : {16, 32}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(size / 16.0, size / 16.0);
        p.setPen(Qt::NoPen);
        p.setBrush(colour);
        switch (glyph) {
        case Glyph::Play: {
            QPainterPath path;
            path.moveTo(4, 2.5);
            path.lineTo(13.5, 8);
            path.lineTo(4, 13.5);
            path.closeSubpath();
            p.drawPath(path);
            break;
        }
        case Glyph::Pause:
            p.drawRect(QRectF(3.5, 2.5, 3.2, 11));
            p.drawRect(QRectF(9.3, 2.5, 3.2, 11));
            break;
        case Glyph::Stop:
            p.drawRect(QRectF(3, 3, 10, 10));
            break;
        case Glyph::Speaker:
        case Glyph::SpeakerMuted: {
            QPainterPath path;
            path.moveTo(1.5, 6);
            path.lineTo(4.5, 6);
            path.lineTo(8.5, 2.5);
            path.lineTo(8.5, 13.5);
            path.lineTo(4.5, 10);
            path.lineTo(1.5, 10);
            path.closeSubpath();
            p.drawPath(path);
            p.setBrush(Qt::NoBrush);
            p.setPen(QPen(colour, 1.4, Qt::SolidLine, Qt::RoundCap));
            if (glyph == Glyph::Speaker) {
                // Qt counts arc angles in sixteenths of a degree. Each wave spans -60° to +60°, so
                // it opens to the right of the speaker.
                p.drawArc(QRectF(7, 5, 5, 6), -60 * 16, 120 * 16);
                p.drawArc(QRectF(7, 3, 8, 10), -60 * 16, 120 * 16);
            } else {
                p.drawLine(QPointF(10.5, 5.5), QPointF(14.5, 10.5));
                p.drawLine(QPointF(14.5, 5.5), QPointF(10.5, 10.5));
            }
            break;
        }
        }
        // The painter must finish with the pixmap before the pixmap is added to the icon.
        p.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

// The buttons take no focus, so clicking them leaves keyboard focus where it was.
QToolButton *panelButton(QWidget *parent, const QString &tip, const char *name)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setToolTip(tip);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setIconSize(QSize(16, 16));
    return button;
}

} // namespace

QString panelClock(double seconds)
{
    // Rounding happens once, before the split, so minutes and seconds agree: 59.6 becomes 60 and
    // shows "01:00". NaN, infinite or negative input shows "00:00". For example, 3723.4 gives
    // 3723, which is 1 h, (62 % 60) = 2 min and 3 s, so "1:02:03".
    const long long total = std::isfinite(seconds) && seconds > 0 ? std::llround(seconds) : 0;
    const QString minutesSeconds = QStringLiteral("%1:%2")
                                       .arg((total / 60) % 60, 2, 10, QLatin1Char('0'))
                                       .arg(total % 60, 2, 10, QLatin1Char('0'));
    return total >= 3600 ? QStringLiteral("%1:%2").arg(total / 3600).arg(minutesSeconds) : minutesSeconds;
}

MpPanels::MpPanels(QWidget *parent) : QWidget(parent)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    m_tracker = new QWidget(this);
    auto *trackRow = new QHBoxLayout(m_tracker);
    trackRow->setContentsMargins(4, 2, 4, 0);
    m_seek = new QSlider(Qt::Horizontal, m_tracker);
    m_seek->setObjectName(QStringLiteral("seekBar"));
    // The range stays empty until showTimes reports a duration.
    m_seek->setRange(0, 0);
    m_seek->setToolTip(tr("Position : faites glisser pour vous déplacer dans le clip"));
    m_seek->setFocusPolicy(Qt::NoFocus);
    trackRow->addWidget(m_seek);
    // While the handle is held, m_seeking keeps showTimes from moving it under the user. The seek
    // is sent only on release, and the value in tenths is divided by 10 to give seconds.
    connect(m_seek, &QSlider::sliderPressed, this, [this] { m_seeking = true; });
    connect(m_seek, &QSlider::sliderReleased, this, [this] {
        m_seeking = false;
        emit seekRequested(m_seek->value() / 10.0);
    });
    connect(m_seek, &QSlider::actionTriggered, this, [this](int action) {
        // Clicks on the groove (page steps) seek at once.
        if (action == QAbstractSlider::SliderPageStepAdd || action == QAbstractSlider::SliderPageStepSub)
            QTimer::singleShot(0, this, [this] { emit seekRequested(m_seek->value() / 10.0); });
    });
    column->addWidget(m_tracker);

    m_controls = new QWidget(this);
    auto *controlRow = new QHBoxLayout(m_controls);
    controlRow->setContentsMargins(4, 0, 4, 0);
    controlRow->setSpacing(2);
    m_transport = new QWidget(m_controls);
    auto *transportRow = new QHBoxLayout(m_transport);
    transportRow->setContentsMargins(0, 0, 0, 0);
    transportRow->setSpacing(2);
    m_playButton = panelButton(m_transport, tr("Lecture"), "playButton");
    m_pauseButton = panelButton(m_transport, tr("Pause"), "pauseButton");
    m_stopButton = panelButton(m_transport, tr("Arrêt"), "stopButton");
    for (QToolButton *b : {m_playButton, m_pauseButton, m_stopButton})
        transportRow->addWidget(b);
    connect(m_playButton, &QToolButton::clicked, this, &MpPanels::playClicked);
    connect(m_pauseButton, &QToolButton::clicked, this, &MpPanels::pauseClicked);
    connect(m_stopButton, &QToolButton::clicked, this, &MpPanels::stopClicked);
    controlRow->addWidget(m_transport);
    controlRow->addStretch(1);

    m_audio = new QWidget(m_controls);
    auto *audioRow = new QHBoxLayout(m_audio);
    audioRow->setContentsMargins(0, 0, 0, 0);
    audioRow->setSpacing(2);
    m_muteButton = panelButton(m_audio, tr("Couper le son"), "muteButton");
    m_muteButton->setCheckable(true);
    m_volumeSlider = new QSlider(Qt::Horizontal, m_audio);
    m_volumeSlider->setObjectName(QStringLiteral("volumeSlider"));
    m_volumeSlider->setRange(kSilentSlider, 0);
    m_volumeSlider->setFixedWidth(90);
    m_volumeSlider->setToolTip(tr("Volume"));
    m_volumeSlider->setFocusPolicy(Qt::NoFocus);
    audioRow->addWidget(m_muteButton);
    audioRow->addWidget(m_volumeSlider);
    // toggled also fires when showMute sets the check state. showMute updates m_mute first, so
    // only a user's click differs from m_mute and gets emitted.
    connect(m_muteButton, &QToolButton::toggled, this, [this](bool mute) {
        if (mute != m_mute) emit muteToggled(mute);
    });
    connect(m_volumeSlider, &QSlider::valueChanged, this,
            [this](int value) { emit volumeChosen(value == kSilentSlider ? -10000 : value); });
    controlRow->addWidget(m_audio);
    column->addWidget(m_controls);

    m_display = new QWidget(this);
    m_display->setObjectName(QStringLiteral("titlePanel"));
    m_display->setAutoFillBackground(true);
    // The title panel has its own fixed dark palette with green text, whatever the window's
    // palette is.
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

    m_statusBar = new QWidget(this);
    auto *statusRow = new QHBoxLayout(m_statusBar);
    statusRow->setContentsMargins(6, 1, 6, 1);
    m_statusLabel = new QLabel(m_statusBar);
    m_statusLabel->setObjectName(QStringLiteral("statusLabel"));
    m_timeLabel = new QLabel(m_statusBar);
    m_timeLabel->setObjectName(QStringLiteral("timeLabel"));
    statusRow->addWidget(m_statusLabel, 1);
    statusRow->addWidget(m_timeLabel);
    column->addWidget(m_statusBar);

    // Called last, because it needs every button to exist already.
    paintIcons();
}

void MpPanels::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // A new palette can change the text colour, so the glyphs are redrawn in it.
    if (event->type() == QEvent::PaletteChange) paintIcons();
}

void MpPanels::paintIcons()
{
    const QColor ink = palette().color(QPalette::WindowText);
    m_playButton->setIcon(glyphIcon(Glyph::Play, ink));
    m_pauseButton->setIcon(glyphIcon(Glyph::Pause, ink));
    m_stopButton->setIcon(glyphIcon(Glyph::Stop, ink));
    // The speaker glyph follows m_mute, which showMute sets, not the button's check state.
    m_muteButton->setIcon(glyphIcon(m_mute ? Glyph::SpeakerMuted : Glyph::Speaker, ink));
}

void MpPanels::setShown(const Shown &shown, bool panelsShown)
{
    // The transport and audio groups can be hidden one at a time. Their shared row hides only when
    // both are off or the panels are hidden.
    m_tracker->setVisible(panelsShown && shown.tracker);
    m_transport->setVisible(shown.transport);
    m_audio->setVisible(shown.audio);
    m_controls->setVisible(panelsShown && (shown.transport || shown.audio));
    m_display->setVisible(panelsShown && shown.display);
    m_statusBar->setVisible(panelsShown && shown.statusBar);
    setVisible(panelsShown);
}

void MpPanels::showTimes(double position, double duration, bool open)
{
    // The duration is counted in tenths for the slider: 12.34 s gives 123, and a negative duration
    // gives 0. The range is reset only when that count changes.
    const int tenths = static_cast<int>(std::lround(std::max(duration, 0.0) * 10));
    if (m_seek->maximum() != tenths) m_seek->setRange(0, tenths);
    if (!m_seeking) m_seek->setValue(static_cast<int>(std::lround(position * 10)));
    // The bar is disabled when nothing is open or the length is unknown (0).
    m_seek->setEnabled(open && duration > 0);
    m_timeLabel->setText(open ? panelClock(position) + QStringLiteral(" / ") + panelClock(duration)
                              : QString());
    // With nothing open, both time labels are cleared rather than showing "00:00".
    m_lengthLabel->setText(open ? tr("Durée : %1").arg(panelClock(duration)) : QString());
}

void MpPanels::showTitle(const QString &title)
{
    // An empty title shows a placeholder, and titleText then returns that placeholder, not an
    // empty string.
    m_titleLabel->setText(title.isEmpty() ? tr("Aucun clip") : title);
}

QString MpPanels::titleText() const
{
    return m_titleLabel->text();
}

void MpPanels::showStatus(const QString &text)
{
    // The text is kept so that statusText can return it.
    m_status = text;
    m_statusLabel->setText(text);
}

void MpPanels::showMute(bool mute)
{
    m_mute = mute;
    // setChecked is called only on a real change. Together with the m_mute guard on toggled, this
    // means no muteToggled goes out for a state fed in here.
    if (m_muteButton->isChecked() != mute) m_muteButton->setChecked(mute);
    m_muteButton->setToolTip(mute ? tr("Rétablir le son") : tr("Couper le son"));
    paintIcons();
}

void MpPanels::showVolume(int hundredthsOfDb)
{
    // The blocker silences the slider for this scope, so a volume fed in is not sent back out as
    // volumeChosen.
    const QSignalBlocker quiet(m_volumeSlider);
    m_volumeSlider->setValue(std::max(hundredthsOfDb, kSilentSlider));
}
