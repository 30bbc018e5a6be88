// The media engine as the player control uses it: one file at a time, in
// one of a few states. Every change of state happens in one place, from the
// control's own calls and from the engine's events; no getter changes state
// or waits on the engine. When the engine shuts itself down (a "quit" asked
// by the user's configuration, for instance), it is started again at the
// next play.
#pragma once

#include <QObject>
#include <QSize>
#include <QString>

#include <memory>
#include <optional>

class MpvHandle;

class MpvEngine : public QObject {
    Q_OBJECT
  public:
    enum class State {
        Idle,    // nothing open
        Loading, // a file is being opened
        Playing,
        Paused,
        Stopped, // paused at the start by Stop, or opened without playing
        Ended,   // played to its end (kept open, at its start or its end)
        Failed,  // could not be played, or refused; `failure()` says why
    };
    Q_ENUM(State)

    // What `ended` gives for an entry that is refused (a list the engine
    // would open by itself), and what the player gives for one it refuses
    // before the engine sees it: a file that could not be played.
    static constexpr int refusedEntry = 2;

    explicit MpvEngine(QObject *parent = nullptr);
    ~MpvEngine() override;

    // False when libmpv could not be started (and could not be again).
    bool isAvailable() const;
    // The running engine, for the picture; replaced after a restart
    // (handleReplaced), null when none could be started.
    MpvHandle *handle() const { return m_handle.get(); }
    QString configuredVideoOutput() const;

    State state() const { return m_state; }
    // A file is open: neither Idle, Loading nor Failed.
    bool hasOpenFile() const
    {
        return m_state != State::Idle && m_state != State::Loading && m_state != State::Failed;
    }
    // Seconds from the start: where a pending seek goes, else the last
    // position the engine reported; 0 with nothing open; at the end of a
    // file, 0 when it rewinds and the duration when it does not.
    double position() const;
    // Seconds, as the engine last reported; 0 with nothing open.
    double duration() const { return hasOpenFile() ? m_duration : 0; }
    QSize videoSize() const { return m_videoSize; }
    QString title() const { return m_title; }
    // The title comes from the file itself (its title tag, or a radio's
    // current title), not the engine's fallback on the file's name.
    bool hasOwnTitle() const { return m_ownTitle; }
    // The open file's artist and album tags; empty when it has none.
    QString artist() const { return m_artist; }
    QString album() const { return m_album; }
    QString failure() const { return m_failure; }
    // How many files the engine has started to open (each play opens once).
    int loadsStarted() const { return m_loadsStarted; }

    // Opens `path` (one load), playing at once or waiting (Stopped), from
    // its start or from `startAt` seconds.
    void open(const QString &path, bool play, std::optional<double> startAt = std::nullopt);
    // Loading: plays once loaded. Paused or Stopped: resumes where it is.
    // Ended: from the start. Idle or Failed with a file: opens it again, playing.
    void play();
    void pause();
    // Paused at the start.
    void stop();
    void seek(double seconds);
    // Nothing open any more.
    void close();

    // Applied to every file: how many times it plays (0: without end; a
    // negative count counts as 0), whether its end rewinds, sound level
    // (libmpv's scale), mute, the balance filter (empty: none).
    void setPlayCount(int count);
    int playCount() const { return m_playCount; }
    void setAutoRewind(bool rewind) { m_autoRewind = rewind; }
    void setVolume(double mpvVolume);
    void setMute(bool mute);
    void setBalanceFilter(const QString &filter);
    void setVideoOutput(const QString &vo);
    // How the picture fills the window it is drawn in: nothing, fitted
    // into it (proportions kept); a scale, that many of the window's pixels
    // for one pixel of the video, centred, what overflows the window cut
    // off. The window then need be no larger than what shows of the video.
    void setVideoScale(std::optional<double> scale);

  signals:
    void stateChanged(MpvEngine::State state);
    void positionChanged(double seconds);
    void durationChanged(double seconds);
    void videoSizeChanged(QSize size);
    void titleChanged(const QString &title);
    // The file has played to its end (0) or could not be played (non-zero,
    // refusedEntry for an entry refused).
    void ended(int result);
    // The engine was started again; the picture must attach to handle().
    void handleReplaced();

  private:
    bool ensureHandle();
    void connectHandle();
    void applySettings();
    void applyBalanceFilter();
    void applyVideoScale();
    void setState(State state);
    void fail(const QString &why, int result);
    void load(bool play);

    // The engine's events, each handled here only.
    void onFileLoaded();
    void onEofReached(bool reached);
    void onFileEnded(const QString &reason, int error, qint64 entry);
    void onPlaybackRestarted();
    void onPosition(double seconds);
    void onEngineShutDown();

    std::unique_ptr<MpvHandle, void (*)(MpvHandle *)> m_handle;
    bool m_everStarted = false;
    State m_state = State::Idle;
    QString m_fileName;
    QString m_title;
    bool m_ownTitle = false;
    QString m_artist;
    QString m_album;
    std::optional<double> m_startAt;
    QString m_failure;
    bool m_playWhenLoaded = false;
    bool m_loaded = false; // the engine holds the file open
    double m_position = 0;
    double m_duration = 0;
    std::optional<double> m_seekTarget;
    int m_seekRetries = 0; // a seek asked for again after the engine dropped it
    QSize m_videoSize;
    int m_loadsStarted = 0;
    qint64 m_entry = -1;   // the engine's number for the file opened last
    bool m_started = true; // the engine has started that file

    int m_playCount = 1;
    bool m_autoRewind = true;
    double m_volume = 100;
    bool m_mute = false;
    QString m_balanceFilter;
    QString m_videoOutput;
    std::optional<double> m_videoScale;
};
