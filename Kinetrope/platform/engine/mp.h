// The media player control: one widget that opens and plays a file, shows
// the video and its own panels (transport buttons, volume and mute, a seek
// bar, the clip's title and length, a status line), and says when a file has
// played to its end. The playback itself is the engine's (MpvEngine, with
// its states); the panels are MpPanels; this class ties them to the
// members the windows use. Units: seconds for positions, hundredths of a decibel
// for volume and balance (0 loudest), pixels for the border. Every member is
// safe to call while nothing is open.
#pragma once

#include "platform/engine/mppanels.h"
#include "platform/engine/mpvengine.h"

#include <QColor>
#include <QWidget>

#include <optional>
#include <utility>

class MpvView;

class Mp : public QWidget {
    Q_OBJECT
  public:
    explicit Mp(QWidget *parent = nullptr);
    ~Mp() override;

    // False when the playback engine could not be started.
    bool isEngineAvailable() const;
    // The engine behind the control (its state, its loads).
    const MpvEngine &engine() const { return *m_engine; }
    MpvEngine &engine() { return *m_engine; }

    QString FileName() const { return m_fileName; }
    // Opens the file; with AutoStart it plays at once.
    void setFileName(const QString &path);
    // The list's title for the next file: shown when the file has no title
    // of its own. Set before setFileName; empty for none.
    void setTitleHint(const QString &title) { m_titleHint = title; }
    // Opens the file paused at `seconds` (a play resumed at the next start).
    void openPausedAt(const QString &path, double seconds);
    // Plays: resumes a paused or stopped file where it is, plays an ended
    // one from the start; a file still opening plays once open (never
    // opened twice).
    void Play();
    void Pause();
    void Stop();
    // Play would go on with the file the control holds rather than open it
    // again: it is playing, paused, stopped or still opening (not ended,
    // failed, or nothing open).
    bool canResume() const;

    // Seconds from the start, within [0, Duration]; 0 while nothing is open.
    double CurrentPosition() const;
    void setCurrentPosition(double seconds);
    // Seconds; 0 while nothing is open.
    double Duration() const;

    // 0: the video's own size, 1: half, 2: double (centred in the control),
    // 3: full screen, 4: fitted to the control.
    int DisplaySize() const { return m_displaySize; }
    void setDisplaySize(int size);
    // Full screen and back to the size before it, as a double click does.
    void toggleFullScreen();
    bool isFullScreen() const { return m_fullScreen; }

    bool ShowControls() const { return m_shown.transport; }
    void setShowControls(bool show);
    bool ShowAudioControls() const { return m_shown.audio; }
    void setShowAudioControls(bool show);
    bool ShowTracker() const { return m_shown.tracker; }
    void setShowTracker(bool show);
    bool ShowDisplay() const { return m_shown.display; }
    void setShowDisplay(bool show);
    bool ShowStatusBar() const { return m_shown.statusBar; }
    void setShowStatusBar(bool show);
    bool EnableFullScreenControls() const { return m_fullScreenControls; }
    void setEnableFullScreenControls(bool enable);

    bool AutoRewind() const { return m_autoRewind; }
    void setAutoRewind(bool rewind);
    bool AutoStart() const { return m_autoStart; }
    void setAutoStart(bool start) { m_autoStart = start; }
    bool Mute() const { return m_mute; }
    void setMute(bool mute);
    // 0 plays the file again and again; n plays it n times.
    int PlayCount() const { return m_engine->playCount(); }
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
    QSize videoSize() const;
    // What the status line says.
    QString statusText() const;
    // A line of the player's own in the status line (a list that cannot be
    // read, a refused entry); the next change of state replaces it.
    void showStatusMessage(const QString &text);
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
    void createView();
    void updatePanels();
    void updateTimes();
    void showState(MpvEngine::State state);
    void layoutVideo();
    void leaveFullScreen();
    void openWhenViewReady(const QString &path);
    void open(const QString &path);

    MpvEngine *m_engine;
    MpvView *m_view = nullptr;          // the picture's window...
    QWidget *m_viewContainer = nullptr; // ...and the widget that holds it
    QWidget *m_videoArea = nullptr;
    MpPanels *m_panels = nullptr;
    bool m_showVideo = false;

    QString m_titleHint;
    QString m_fileName;
    bool m_openPending = false; // the file waits for the picture to be ready
    bool m_playWhenOpen = false;
    std::optional<double> m_startAt; // where the file opens, once
    int m_displaySize = 0;
    int m_displaySizeBeforeFullScreen = 0;
    bool m_fullScreen = false;
    MpPanels::Shown m_shown;
    bool m_fullScreenControls = true;
    bool m_autoRewind = true;
    bool m_autoStart = true;
    bool m_mute = false;
    int m_borderColor = 0;
    int m_borderWidth = 0;
    int m_volume = 0;
    int m_balance = 0;
};

// libmpv's volume (cubic: 100 is unity, 50 an amplitude of 1/8) for a
// volume in hundredths of a decibel.
double mpvVolumeFor(int hundredthsOfDb);
// The volume in hundredths of a decibel for libmpv's volume (0 to 100).
int hundredthsOfDbFor(double mpvVolume);
// Amplitude factors of the left and right channels for a balance.
std::pair<double, double> balanceGains(int hundredthsOfDb);
