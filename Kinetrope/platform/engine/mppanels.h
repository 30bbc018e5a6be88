// The player control's own panels under the picture: the position bar, the
// transport buttons with the sound controls, the clip's title and length,
// and the status line. They show what the control tells them and say what
// the user asked; they hold no state of the playback.
#pragma once

#include <QWidget>

class QLabel;
class QSlider;
class QToolButton;

class MpPanels : public QWidget {
    Q_OBJECT
  public:
    explicit MpPanels(QWidget *parent = nullptr);

    struct Shown {
        bool tracker = true, transport = true, audio = true, display = true, statusBar = true;
    };
    // With `panelsShown` false (full screen without its controls) nothing shows.
    void setShown(const Shown &shown, bool panelsShown);

    // Position and duration in seconds; `open` false: nothing to show.
    void showTimes(double position, double duration, bool open);
    void showTitle(const QString &title);
    void showStatus(const QString &text);
    void showMute(bool mute);
    // Hundredths of a decibel.
    void showVolume(int hundredthsOfDb);

    QString titleText() const;
    QString statusText() const { return m_status; }

  signals:
    void playClicked();
    void pauseClicked();
    void stopClicked();
    void seekRequested(double seconds);
    void muteToggled(bool mute);
    // Hundredths of a decibel; the bottom of the slider is silence.
    void volumeChosen(int hundredthsOfDb);

  protected:
    void changeEvent(QEvent *event) override;

  private:
    void paintIcons();

    QWidget *m_tracker = nullptr;
    QSlider *m_seek = nullptr;
    bool m_seeking = false;
    QWidget *m_controls = nullptr;
    QWidget *m_transport = nullptr;
    QWidget *m_audio = nullptr;
    QToolButton *m_playButton = nullptr;
    QToolButton *m_pauseButton = nullptr;
    QToolButton *m_stopButton = nullptr;
    QToolButton *m_muteButton = nullptr;
    QSlider *m_volumeSlider = nullptr;
    QWidget *m_display = nullptr;
    QLabel *m_titleLabel = nullptr;
    QLabel *m_lengthLabel = nullptr;
    QWidget *m_statusBar = nullptr;
    QLabel *m_statusLabel = nullptr;
    QLabel *m_timeLabel = nullptr;
    QString m_status;
    bool m_mute = false;
};

// "01:23" (or "1:01:23") for a number of seconds, rounded once.
QString panelClock(double seconds);
