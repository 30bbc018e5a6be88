// The media player control: one widget that opens and plays a file, shows
// the video and its own panels (transport buttons, volume and mute, a seek
// bar, the clip's title and length, a status line), and says when a file has
// played to its end. Units: seconds for positions, hundredths of a decibel
// for volume and balance (0 loudest), pixels for the border. Every member is
// safe to call while nothing is open.
#pragma once

#include <optional>

#include <QColor>
#include <QElapsedTimer>
#include <QWidget>

class MpvHandle;
class MpvView;
class QLabel;
class QSlider;
class QToolButton;

class Mp : public QWidget {
    Q_OBJECT
  public:
    explicit Mp(QWidget *parent = nullptr);
    ~Mp() override;

    // False when the playback engine could not be started.
    bool isEngineAvailable() const;

    QString FileName() const { return m_fileName; }
    // Opens the file; with AutoStart it plays at once.
    void setFileName(const QString &path);
    void Play();
    void Pause();
    void Stop();

    // Seconds from the start, within [0, Duration]; 0 while nothing is open.
    double CurrentPosition() const;
    void setCurrentPosition(double seconds);
    // Seconds; 0 while nothing is open.
    double Duration() const;

    // 0: the video's own size, 1: half, 2: double (centred in the control),
    // 3: full screen, 4: fitted to the control.
    int DisplaySize() const { return m_displaySize; }
    void setDisplaySize(int size);

    bool ShowControls() const { return m_showControls; }
    void setShowControls(bool show);
    bool ShowAudioControls() const { return m_showAudioControls; }
    void setShowAudioControls(bool show);
    bool ShowTracker() const { return m_showTracker; }
    void setShowTracker(bool show);
    bool ShowDisplay() const { return m_showDisplay; }
    void setShowDisplay(bool show);
    bool ShowStatusBar() const { return m_showStatusBar; }
    void setShowStatusBar(bool show);
    bool EnableFullScreenControls() const { return m_fullScreenControls; }
    void setEnableFullScreenControls(bool enable);

    bool AutoRewind() const { return m_autoRewind; }
    void setAutoRewind(bool rewind) { m_autoRewind = rewind; }
    bool AutoStart() const { return m_autoStart; }
    void setAutoStart(bool start) { m_autoStart = start; }
    bool Mute() const { return m_mute; }
    void setMute(bool mute);
    // 0 plays the file again and again; n plays it n times.
    int PlayCount() const { return m_playCount; }
    void setPlayCount(int count);

    // Red + 256 x green + 65536 x blue.
    int VideoBorderColor() const { return m_borderColor; }
    void setVideoBorderColor(int color);
    int VideoBorderWidth() const { return m_borderWidth; }
    void setVideoBorderWidth(int pixels);

    // Hundredths of a decibel, -10000 (silent) to 0 (loudest).
    int Volume() const { return m_volume; }
    void setVolume(int hundredthsOfDb);
    // -10000 to 10000: a positive balance attenuates the left channel by
    // that many hundredths of a decibel, a negative one the right channel.
    int Balance() const { return m_balance; }
    void setBalance(int hundredthsOfDb);

    // Where the video is drawn inside the control (empty without video).
    QRect videoRect() const;
    QSize videoSize() const { return m_videoSize; }
    // What the status line says.
    QString statusText() const;
    // A line of the player's own in the status line (a list that cannot be
    // read, for instance); the next change of state replaces it.
    void showStatusMessage(const QString &text) { setStatus(text); }
    bool isPlaying() const;

  signals:
    // A file has played to its end (0), or could not be played (non-zero).
    void EndOfStream(int Result);
    // Full screen was entered or left (the window hides its own bars).
    void fullScreenChanged(bool fullScreen);

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

  private:
    void buildPanels();
    void updatePanels();
    void layoutVideo();
    void updateTimes();
    void setStatus(const QString &text);
    void applyBalance();
    void applyPlayCount();
    void leaveFullScreen();
    void seekTo(double seconds);
    void onFileEnded(const QString &reason, int error);
    void onEofReached(bool reached);

    MpvHandle *m_player;
    MpvView *m_view = nullptr;
    QWidget *m_videoArea = nullptr;
    QWidget *m_panels = nullptr;
    QWidget *m_tracker = nullptr;
    QSlider *m_seek = nullptr;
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

    QString m_fileName;
    QString m_title;
    QString m_status;
    bool m_open = false;      // a file is loaded
    bool m_ended = false;     // it has played to its end
    bool m_stopped = true;
    bool m_seeking = false;
    double m_duration = 0;
    double m_position = 0;
    // A seek asked of the engine and not yet done: the position it goes to.
    mutable std::optional<double> m_seekTarget;
    QElapsedTimer m_seekAsked;
    QSize m_videoSize;
    int m_displaySize = 0;
    int m_displaySizeBeforeFullScreen = 0;
    bool m_fullScreen = false;
    bool m_showControls = true;
    bool m_showAudioControls = true;
    bool m_showTracker = true;
    bool m_showDisplay = true;
    bool m_showStatusBar = true;
    bool m_fullScreenControls = true;
    bool m_autoRewind = true;
    bool m_autoStart = true;
    bool m_mute = false;
    int m_playCount = 1;
    int m_borderColor = 0;
    int m_borderWidth = 0;
    int m_volume = 0;
    int m_balance = 0;
};

// libmpv's volume (cubic: 100 is unity, 50 an amplitude of 1/8) for a
// volume in hundredths of a decibel.
double mpvVolumeFor(int hundredthsOfDb);
// Amplitude factors of the left and right channels for a balance.
std::pair<double, double> balanceGains(int hundredthsOfDb);
