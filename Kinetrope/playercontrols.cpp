/*
 * Adapts the Player to the desktop's MediaControls. Each query reads the player, its list window
 * and the video window's Mp control at the moment it is asked, and each command goes to the
 * player's transport. Only whether the engine is watched is kept. The constructor passes the
 * player's controlsChanged and seeked signals on as changed and seeked, the latter in
 * microseconds. watchEngine adds the engine's state, duration and title changes once a video
 * window exists, and starts over when that window is destroyed.
 */
#include "playercontrols.h"

#include "platform/engine/mp.h"
#include "player.h"
#include "transport/transport.h"
#include "ui/frmmain.h"
#include "ui/frmmovie.h"
#include "ui/frmplaylist.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace {

// Positions and lengths on the bus are in microseconds: 2.5 s becomes 2 500 000.
constexpr double microseconds = 1e6;

} // namespace

PlayerControls::PlayerControls(Player &player, QObject *parent) : MediaControls(parent), m_player(player)
{
    // A video window made after construction is first seen here, so each change tries to watch its
    // engine; watchEngine returns at once while already watching.
    connect(&m_player, &Player::controlsChanged, this, [this] {
        watchEngine();
        emit changed();
    });
    connect(&m_player, &Player::seeked, this, [this](double seconds) {
        emit seeked(static_cast<qint64>(seconds * microseconds));
        emit changed();
    });
}

void PlayerControls::watchEngine()
{
    FrmMovie *movie = m_player.loadedMovie();
    // m_watching keeps the three engine connections from being made twice for the same window.
    if (m_watching || !movie) return;
    m_watching = true;
    const MpvEngine *engine = &movie->player().engine();
    auto tell = [this] { emit changed(); };
    connect(engine, &MpvEngine::stateChanged, this, tell);
    connect(engine, &MpvEngine::durationChanged, this, tell);
    connect(engine, &MpvEngine::titleChanged, this, tell);
    // A new video window watches its own engine.
    connect(movie, &QObject::destroyed, this, [this] { m_watching = false; });
}

// Null until the video window exists; the queries below then answer Stopped, 0 or false.
Mp *PlayerControls::control() const
{
    FrmMovie *movie = m_player.loadedMovie();
    return movie ? &movie->player() : nullptr;
}

MediaControls::Status PlayerControls::status() const
{
    const Mp *mp = control();
    if (!mp) return Status::Stopped;
    if (mp->isPlaying()) return Status::Playing;
    switch (mp->engine().state()) {
    case MpvEngine::State::Paused:
        return Status::Paused;
    case MpvEngine::State::Stopped:
        // Opened without playing: paused where a resumed list left it.
        return mp->CurrentPosition() > 0 ? Status::Paused : Status::Stopped;
    default:
        return Status::Stopped;
    }
}

MediaControls::Track PlayerControls::track() const
{
    Track track;
    const QString file = m_player.currentFile();
    if (file.isEmpty()) return track;
    FrmPlayList *list = m_player.loadedPlayList();
    track.index = list ? list->selectedIndex() : -1;
    // A current file with no selected row still gives an empty Track, its index reset as well.
    if (track.index < 0) return Track{};
    track.path = file;
    // The file's own title (its tag, a radio's current title), else the
    // list's title for the entry, else the file's name.
    const QString listTitle = list->selectedTitle();
    track.title = listTitle.isEmpty() ? QFileInfo(file).fileName() : listTitle;
    if (const Mp *mp = control()) {
        const MpvEngine &engine = mp->engine();
        if (engine.hasOpenFile()) {
            // The engine's title replaces the list's only when the engine marks it as the file's
            // own or the list has none.
            if (!engine.title().isEmpty() && (engine.hasOwnTitle() || listTitle.isEmpty()))
                track.title = engine.title();
            track.artist = engine.artist();
            track.album = engine.album();
            // For example, 180.5 s becomes 180 500 000.
            track.lengthUs = static_cast<qint64>(engine.duration() * microseconds);
        }
    }
    return track;
}

qint64 PlayerControls::positionUs() const
{
    const Mp *mp = control();
    return mp ? static_cast<qint64>(mp->CurrentPosition() * microseconds) : 0;
}

double PlayerControls::volume() const
{
    return m_player.volumeLevel();
}

void PlayerControls::setVolume(double volume)
{
    m_player.setVolumeLevel(volume);
}

QString PlayerControls::loopStatus() const
{
    const kinetrope::PlayerOptions &o = m_player.options();
    // The list loop is checked first, so it wins over a play count of 0.
    if (o.loopList == 1) return QStringLiteral("Playlist");
    if (o.playCount == 0) return QStringLiteral("Track"); // each file again and again
    return QStringLiteral("None");
}

bool PlayerControls::canGoNext() const
{
    const FrmPlayList *list = m_player.loadedPlayList();
    if (!list) return false;
    // A negative index from NextEntry means there is no entry to go to, with or without the loop.
    return kinetrope::NextEntry(list->selectedIndex(), list->count(), m_player.options().loopList == 1)
               .index >= 0;
}

bool PlayerControls::canGoPrevious() const
{
    const FrmPlayList *list = m_player.loadedPlayList();
    return list && list->count() > 0;
}

bool PlayerControls::canPlay() const
{
    const FrmPlayList *list = m_player.loadedPlayList();
    return list && list->count() > 0;
}

bool PlayerControls::canPause() const
{
    // A file still opening can be asked to wait instead of playing.
    const Mp *mp = control();
    if (!mp) return false;
    const MpvEngine::State state = mp->engine().state();
    // An engine that is idle or has failed has nothing to pause.
    return state != MpvEngine::State::Idle && state != MpvEngine::State::Failed;
}

bool PlayerControls::canSeek() const
{
    const Mp *mp = control();
    return mp && mp->Duration() > 0;
}

void PlayerControls::play()
{
    m_player.Play();
    emit changed();
}

void PlayerControls::pause()
{
    // Pause is asked only once a video window exists; changed is emitted either way.
    if (m_player.loadedMovie()) m_player.Pause();
    emit changed();
}

void PlayerControls::playPause()
{
    m_player.PlayPause();
}

void PlayerControls::stop()
{
    m_player.Stop();
    emit changed();
}

void PlayerControls::next()
{
    m_player.Next();
}

void PlayerControls::previous()
{
    m_player.Previous();
}

void PlayerControls::setPositionUs(qint64 positionUs)
{
    // The player says where it went (Seeked), as for its own keys.
    m_player.SeekTo(static_cast<double>(positionUs) / microseconds);
}

void PlayerControls::openUri(const QString &uri)
{
    const QUrl url(uri);
    // A file URL becomes a local path; any other URI goes on as given, as a single argument.
    const QString path = url.isLocalFile() ? url.toLocalFile() : uri;
    m_player.handleCommandLine(path, QDir::rootPath());
}

void PlayerControls::raise()
{
    m_player.mainWindow().restore();
    // The video window is raised only when it is shown.
    if (FrmMovie *movie = m_player.loadedMovie(); movie && movie->isVisible()) {
        movie->raise();
        movie->activateWindow();
    }
}

void PlayerControls::quit()
{
    m_player.mainWindow().close();
}
