// One libmpv player instance, owned for the lifetime of this object. Its
// events are read on the Qt thread: libmpv's wakeup callback queues a call
// that drains every pending event, and observed properties reach typed
// signals through one table.
#pragma once

#include <QObject>
#include <QString>
#include <QVariant>

struct mpv_handle;

namespace mpvprop {
// Property and option names used by the player control.
inline constexpr const char *TimePos = "time-pos";
inline constexpr const char *Duration = "duration";
inline constexpr const char *Pause = "pause";
inline constexpr const char *EofReached = "eof-reached";
inline constexpr const char *MediaTitle = "media-title";
// The name the engine falls back on for media-title when the file has no title.
inline constexpr const char *FileNameProperty = "filename";
inline constexpr const char *VideoWidth = "dwidth";
inline constexpr const char *VideoHeight = "dheight";
inline constexpr const char *Volume = "volume";
inline constexpr const char *Mute = "mute";
inline constexpr const char *LoopFile = "loop-file";
inline constexpr const char *Vo = "vo";
inline constexpr const char *VideoUnscaled = "video-unscaled";
inline constexpr const char *VideoZoom = "video-zoom";
// The engine's number for the first entry of its list (the file opened).
inline constexpr const char *FirstEntryId = "playlist/0/id";
// The file's tags, as the container names them (absent when it has none).
inline constexpr const char *ArtistTag = "metadata/by-key/artist";
inline constexpr const char *AlbumTag = "metadata/by-key/album";
} // namespace mpvprop

class MpvHandle : public QObject {
    Q_OBJECT
  public:
    explicit MpvHandle(QObject *parent = nullptr);
    ~MpvHandle() override;
    MpvHandle(const MpvHandle &) = delete;
    MpvHandle &operator=(const MpvHandle &) = delete;

    // False when libmpv could not be started; every call is then harmless.
    bool isValid() const { return m_handle != nullptr; }
    mpv_handle *get() const { return m_handle; }
    // The video output the user's configuration asked for ("null" in tests).
    QString configuredVideoOutput() const { return m_configuredVo; }

    bool command(const QStringList &arguments);
    bool setProperty(const char *name, const QVariant &value);
    QVariant property(const char *name) const;
    // Handles the events queued so far (also called by the wakeup callback).
    void drainEvents();

  signals:
    void positionChanged(double seconds);
    void durationChanged(double seconds);
    void eofReachedChanged(bool reached);
    void titleChanged(const QString &title);
    void videoSizeChanged(int width, int height);
    // entry: the engine's own number for the file in its list, one per load.
    void fileStarted(qint64 entry);
    void fileLoaded();
    void playbackRestarted();
    // reason: "eof", "stop", "quit", "error", "redirect"; error: libmpv's code.
    void fileEnded(const QString &reason, int error, qint64 entry);
    // The engine has shut itself down: this handle can do nothing more.
    void engineShutDown();

  private:
    mpv_handle *m_handle = nullptr;
    QString m_configuredVo;
    int m_videoWidth = 0;
    int m_videoHeight = 0;
};
