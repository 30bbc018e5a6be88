#include "platform/mpris.h"

#include "platform/mediacontrols.h"

#include <QCoreApplication>
#include <QDBusAbstractAdaptor>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QStringList>
#include <QUrl>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>

namespace {

const QString objectPath = QStringLiteral("/org/mpris/MediaPlayer2");
const QString playerInterface = QStringLiteral("org.mpris.MediaPlayer2.Player");
const QString baseServiceName = QStringLiteral("org.mpris.MediaPlayer2.kinetrope");

QString trackIdOf(const MediaControls::Track &track)
{
    if (track.index < 0) return QStringLiteral("/org/mpris/MediaPlayer2/TrackList/NoTrack");
    return QStringLiteral("/org/mpris/MediaPlayer2/kinetrope/track/") + QString::number(track.index);
}

// A stream keeps its URL; a path becomes a file:// URL, percent-encoded as
// clients expect.
QString urlOf(const QString &path)
{
    if (!path.startsWith(QLatin1Char('/')) && path.contains(QLatin1String("://"))) return path;
    return QString::fromUtf8(QUrl::fromLocalFile(path).toEncoded());
}

// Each value with the D-Bus type clients read: an object path, a 64-bit
// length, a list of artists.
QVariantMap metadataOf(const MediaControls::Track &track)
{
    QVariantMap metadata;
    metadata.insert(QStringLiteral("mpris:trackid"), QVariant::fromValue(QDBusObjectPath(trackIdOf(track))));
    if (track.lengthUs > 0) metadata.insert(QStringLiteral("mpris:length"), qlonglong(track.lengthUs));
    if (!track.path.isEmpty()) metadata.insert(QStringLiteral("xesam:url"), urlOf(track.path));
    if (!track.title.isEmpty()) metadata.insert(QStringLiteral("xesam:title"), track.title);
    if (!track.artist.isEmpty()) metadata.insert(QStringLiteral("xesam:artist"), QStringList{track.artist});
    if (!track.album.isEmpty()) metadata.insert(QStringLiteral("xesam:album"), track.album);
    return metadata;
}

qint64 saturatingAdd(qint64 a, qint64 b)
{
    constexpr qint64 max = std::numeric_limits<qint64>::max();
    constexpr qint64 min = std::numeric_limits<qint64>::min();
    if (b > 0 && a > max - b) return max;
    if (b < 0 && a < min - b) return min;
    return a + b;
}

} // namespace

// org.mpris.MediaPlayer2: the application itself.
class MprisRootAdaptor : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2")
    Q_PROPERTY(bool CanQuit READ canQuit CONSTANT)
    Q_PROPERTY(bool CanRaise READ canRaise CONSTANT)
    Q_PROPERTY(bool Fullscreen READ fullscreen CONSTANT)
    Q_PROPERTY(bool CanSetFullscreen READ canSetFullscreen CONSTANT)
    Q_PROPERTY(bool HasTrackList READ hasTrackList CONSTANT)
    Q_PROPERTY(QString Identity READ identity CONSTANT)
    Q_PROPERTY(QString DesktopEntry READ desktopEntry CONSTANT)
    Q_PROPERTY(QStringList SupportedUriSchemes READ supportedUriSchemes CONSTANT)
    Q_PROPERTY(QStringList SupportedMimeTypes READ supportedMimeTypes CONSTANT)
  public:
    MprisRootAdaptor(QObject *service, MediaControls &controls)
        : QDBusAbstractAdaptor(service), m_controls(controls)
    {
    }

    bool canQuit() const { return true; }
    bool canRaise() const { return true; }
    bool fullscreen() const { return false; }
    bool canSetFullscreen() const { return false; }
    bool hasTrackList() const { return false; }
    QString identity() const { return QStringLiteral("Kinetrope"); }
    QString desktopEntry() const { return QStringLiteral("kinetrope"); }
    QStringList supportedUriSchemes() const { return {QStringLiteral("file")}; }
    QStringList supportedMimeTypes() const
    {
        return {QStringLiteral("audio/mpeg"),       QStringLiteral("audio/ogg"),
                QStringLiteral("audio/flac"),       QStringLiteral("audio/x-wav"),
                QStringLiteral("audio/mp4"),        QStringLiteral("video/mp4"),
                QStringLiteral("video/x-matroska"), QStringLiteral("video/webm"),
                QStringLiteral("video/x-msvideo"),  QStringLiteral("video/mpeg"),
                QStringLiteral("video/quicktime"),  QStringLiteral("audio/x-mpegurl"),
                QStringLiteral("audio/x-scpls")};
    }

  public slots:
    void Raise() { m_controls.raise(); }
    // Later, so that the reply leaves before the player starts closing.
    void Quit() { QMetaObject::invokeMethod(&m_controls, &MediaControls::quit, Qt::QueuedConnection); }

  private:
    MediaControls &m_controls;
};

// org.mpris.MediaPlayer2.Player: the transport. A method that the matching
// Can… property forbids does nothing.
class MprisPlayerAdaptor : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2.Player")
    Q_PROPERTY(QString PlaybackStatus READ playbackStatus)
    // The player's repeat setting belongs to its own configuration: read
    // here, changed there (a write is refused as read-only).
    Q_PROPERTY(QString LoopStatus READ loopStatus)
    Q_PROPERTY(double Rate READ rate WRITE setRate)
    Q_PROPERTY(bool Shuffle READ shuffle)
    Q_PROPERTY(QVariantMap Metadata READ metadata)
    Q_PROPERTY(double Volume READ volume WRITE setVolume)
    Q_PROPERTY(qlonglong Position READ position)
    Q_PROPERTY(double MinimumRate READ rate CONSTANT)
    Q_PROPERTY(double MaximumRate READ rate CONSTANT)
    Q_PROPERTY(bool CanGoNext READ canGoNext)
    Q_PROPERTY(bool CanGoPrevious READ canGoPrevious)
    Q_PROPERTY(bool CanPlay READ canPlay)
    Q_PROPERTY(bool CanPause READ canPause)
    Q_PROPERTY(bool CanSeek READ canSeek)
    Q_PROPERTY(bool CanControl READ canControl CONSTANT)
  public:
    MprisPlayerAdaptor(QObject *service, MediaControls &controls)
        : QDBusAbstractAdaptor(service), m_controls(controls)
    {
    }

    QString playbackStatus() const
    {
        switch (m_controls.status()) {
        case MediaControls::Status::Playing:
            return QStringLiteral("Playing");
        case MediaControls::Status::Paused:
            return QStringLiteral("Paused");
        case MediaControls::Status::Stopped:
            break;
        }
        return QStringLiteral("Stopped");
    }
    QString loopStatus() const { return m_controls.loopStatus(); }
    // One speed only; a client asking for another is not an error.
    double rate() const { return 1.0; }
    void setRate(double) {}
    bool shuffle() const { return false; }
    QVariantMap metadata() const { return metadataOf(m_controls.track()); }
    double volume() const { return m_controls.volume(); }
    void setVolume(double volume)
    {
        if (!std::isnan(volume)) m_controls.setVolume(std::clamp(volume, 0.0, 1.0));
    }
    qlonglong position() const { return m_controls.positionUs(); }
    bool canGoNext() const { return m_controls.canGoNext(); }
    bool canGoPrevious() const { return m_controls.canGoPrevious(); }
    bool canPlay() const { return m_controls.canPlay(); }
    bool canPause() const { return m_controls.canPause(); }
    bool canSeek() const { return m_controls.canSeek(); }
    bool canControl() const { return true; }

  public slots:
    void Next()
    {
        if (m_controls.canGoNext()) m_controls.next();
    }
    void Previous()
    {
        if (m_controls.canGoPrevious()) m_controls.previous();
    }
    void Pause()
    {
        if (m_controls.canPause()) m_controls.pause();
    }
    void PlayPause()
    {
        if (m_controls.canPause()) m_controls.playPause();
    }
    void Stop() { m_controls.stop(); }
    void Play()
    {
        if (m_controls.canPlay()) m_controls.play();
    }
    // Relative. Before the start goes to the start; past the end of a track
    // of known length goes to the next one. While the length is unknown (a
    // stream, a file still loading) the target is passed on as it is.
    void Seek(qlonglong Offset)
    {
        if (!m_controls.canSeek()) return;
        const qint64 target = saturatingAdd(m_controls.positionUs(), Offset);
        const qint64 length = m_controls.track().lengthUs;
        if (length > 0 && target > length)
            Next();
        else
            m_controls.setPositionUs(std::max<qint64>(target, 0));
    }
    // Only for the current track (a stale id means the track changed since
    // the client looked) and within it; no upper bound while the length is
    // unknown.
    void SetPosition(const QDBusObjectPath &TrackId, qlonglong Position)
    {
        if (!m_controls.canSeek()) return;
        const MediaControls::Track track = m_controls.track();
        if (track.index < 0 || TrackId.path() != trackIdOf(track)) return;
        if (Position < 0 || (track.lengthUs > 0 && Position > track.lengthUs)) return;
        m_controls.setPositionUs(Position);
    }
    // file:// URIs only, handed on as local paths; anything else is ignored.
    void OpenUri(const QString &Uri)
    {
        const QUrl url(Uri);
        if (!url.isLocalFile() || !url.host().isEmpty()) return;
        const QString path = url.toLocalFile();
        if (path.startsWith(QLatin1Char('/'))) m_controls.openUri(path);
    }

  signals:
    void Seeked(qlonglong Position);

  private:
    MediaControls &m_controls;
};

MprisService::MprisService(MediaControls &controls, QObject *parent) : QObject(parent), m_controls(controls)
{
    // Without a bus address there is no session bus to join; asking for one
    // anyway could start a bus of its own.
    if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")) return;

    // A connection of our own, which goes with the service.
    static std::atomic<int> serial{0};
    m_connectionName = QStringLiteral("kinetrope-mpris-") + QString::number(++serial);
    QDBusConnection bus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, m_connectionName);
    if (!bus.isConnected()) return;

    new MprisRootAdaptor(this, controls);
    m_player = new MprisPlayerAdaptor(this, controls);
    if (!bus.registerObject(objectPath, this, QDBusConnection::ExportAdaptors)) return;
    const QString instanceName =
        baseServiceName + QStringLiteral(".instance") + QString::number(QCoreApplication::applicationPid());
    for (const QString &name : {baseServiceName, instanceName}) {
        if (bus.registerService(name)) {
            m_serviceName = name;
            break;
        }
    }
    if (m_serviceName.isEmpty()) {
        bus.unregisterObject(objectPath);
        return;
    }

    m_announced = announcedProperties();
    connect(&controls, &MediaControls::changed, this, &MprisService::announceChanges);
    connect(&controls, &MediaControls::seeked, m_player, &MprisPlayerAdaptor::Seeked);
}

MprisService::~MprisService()
{
    if (m_connectionName.isEmpty()) return;
    // The bus connection watches this object's end through destroyed(), from
    // its own thread: when the connection goes, that thread undoes the watch
    // and looks at this object while it is being freed here. The object
    // leaves the bus below, so the watch is dropped first, on this thread.
    disconnect(this, &QObject::destroyed, nullptr, nullptr);
    // Released now rather than when the connection closes, so that the name
    // is free again as soon as the service is gone.
    QDBusConnection bus(m_connectionName);
    if (registered()) {
        bus.unregisterService(m_serviceName);
        bus.unregisterObject(objectPath);
    }
    QDBusConnection::disconnectFromBus(m_connectionName);
}

// What PropertiesChanged tells; the position is read on demand and never
// announced, and the constant properties never change.
QVariantMap MprisService::announcedProperties() const
{
    return {
        {QStringLiteral("PlaybackStatus"), m_player->playbackStatus()},
        {QStringLiteral("LoopStatus"), m_player->loopStatus()},
        {QStringLiteral("Metadata"), m_player->metadata()},
        {QStringLiteral("Volume"), m_player->volume()},
        {QStringLiteral("CanGoNext"), m_player->canGoNext()},
        {QStringLiteral("CanGoPrevious"), m_player->canGoPrevious()},
        {QStringLiteral("CanPlay"), m_player->canPlay()},
        {QStringLiteral("CanPause"), m_player->canPause()},
        {QStringLiteral("CanSeek"), m_player->canSeek()},
    };
}

void MprisService::announceChanges()
{
    const QVariantMap now = announcedProperties();
    QVariantMap changed;
    for (auto it = now.cbegin(); it != now.cend(); ++it) {
        if (m_announced.value(it.key()) != it.value()) changed.insert(it.key(), it.value());
    }
    if (changed.isEmpty()) return;
    m_announced = now;
    QDBusMessage signal = QDBusMessage::createSignal(
        objectPath, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("PropertiesChanged"));
    signal.setArguments({playerInterface, changed, QStringList()});
    QDBusConnection(m_connectionName).send(signal);
}

#include "mpris.moc"
