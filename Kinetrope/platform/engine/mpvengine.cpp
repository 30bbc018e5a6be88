#include "platform/engine/mpvengine.h"

#include "platform/engine/mpvhandle.h"

#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace {

// A handle goes once control is back in the event loop: the engine may be
// shutting down inside one of its own signals.
void deleteHandleLater(MpvHandle *handle)
{
    if (handle) handle->deleteLater();
}

} // namespace

MpvEngine::MpvEngine(QObject *parent) : QObject(parent), m_handle(nullptr, deleteHandleLater)
{
    ensureHandle();
}

MpvEngine::~MpvEngine()
{
    // Destroyed with the engine, not later: no event may reach a gone object.
    delete m_handle.release();
}

bool MpvEngine::isAvailable() const
{
    return m_handle && m_handle->isValid();
}

QString MpvEngine::configuredVideoOutput() const
{
    return m_handle ? m_handle->configuredVideoOutput() : QString();
}

bool MpvEngine::ensureHandle()
{
    if (m_handle && m_handle->isValid()) return true;
    m_handle.reset(new MpvHandle);
    if (!m_handle->isValid()) return false;
    connectHandle();
    applySettings();
    if (m_everStarted) emit handleReplaced();
    m_everStarted = true;
    return true;
}

void MpvEngine::connectHandle()
{
    MpvHandle *h = m_handle.get();
    connect(h, &MpvHandle::fileStarted, this, [this](qint64 entry) {
        ++m_loadsStarted;
        if (entry == m_entry || m_entry < 0) m_started = true;
    });
    connect(h, &MpvHandle::fileLoaded, this, &MpvEngine::onFileLoaded);
    connect(h, &MpvHandle::eofReachedChanged, this, &MpvEngine::onEofReached);
    connect(h, &MpvHandle::fileEnded, this, &MpvEngine::onFileEnded);
    connect(h, &MpvHandle::playbackRestarted, this, &MpvEngine::onPlaybackRestarted);
    connect(h, &MpvHandle::positionChanged, this, &MpvEngine::onPosition);
    connect(h, &MpvHandle::durationChanged, this, [this](double seconds) {
        // Changes arrive late: the length of the file being replaced can be
        // reported after the next one was opened.
        if (!m_started) return;
        if (m_loaded && isAvailable()) seconds = m_handle->property(mpvprop::Duration).toDouble();
        m_duration = std::max(seconds, 0.0);
        emit durationChanged(m_duration);
    });
    connect(h, &MpvHandle::titleChanged, this, [this](const QString &title) {
        if (title.isEmpty()) return;
        m_title = title;
        m_ownTitle = isAvailable() && title != m_handle->property(mpvprop::FileNameProperty).toString();
        emit titleChanged(m_title);
    });
    connect(h, &MpvHandle::videoSizeChanged, this, [this](int w, int h) {
        m_videoSize = w > 0 && h > 0 ? QSize(w, h) : QSize();
        emit videoSizeChanged(m_videoSize);
    });
    connect(h, &MpvHandle::engineShutDown, this, &MpvEngine::onEngineShutDown);
}

void MpvEngine::applySettings()
{
    if (!isAvailable()) return;
    if (!m_videoOutput.isEmpty()) m_handle->setProperty(mpvprop::Vo, m_videoOutput);
    m_handle->setProperty(mpvprop::Volume, m_volume);
    m_handle->setProperty(mpvprop::Mute, m_mute);
    applyBalanceFilter();
    applyVideoScale();
}

void MpvEngine::setVideoScale(std::optional<double> scale)
{
    if (scale == m_videoScale) return;
    m_videoScale = scale;
    if (isAvailable()) applyVideoScale();
}

void MpvEngine::applyVideoScale()
{
    m_handle->setProperty(mpvprop::VideoUnscaled, m_videoScale.has_value());
    m_handle->setProperty(mpvprop::VideoZoom,
                          m_videoScale && *m_videoScale > 0 ? std::log2(*m_videoScale) : 0.0);
}

void MpvEngine::applyBalanceFilter()
{
    m_handle->command({QStringLiteral("af"), QStringLiteral("remove"), QStringLiteral("@balance")});
    if (!m_balanceFilter.isEmpty())
        m_handle->command({QStringLiteral("af"), QStringLiteral("add"), m_balanceFilter});
}

void MpvEngine::setState(State state)
{
    if (m_state == state) return;
    m_state = state;
    emit stateChanged(state);
}

void MpvEngine::fail(const QString &why, int result)
{
    m_failure = why;
    m_seekTarget.reset();
    setState(State::Failed);
    emit ended(result);
}

double MpvEngine::position() const
{
    if (!hasOpenFile()) return 0;
    if (m_state == State::Ended) return m_autoRewind || !m_loaded ? 0 : m_duration;
    const double at = m_seekTarget ? *m_seekTarget : m_position;
    // While a file loops the engine briefly reports a little before 0. A
    // length not known yet (or any more, while the engine changes files)
    // bounds nothing.
    return std::clamp(at, 0.0, m_duration > 0 ? m_duration : std::numeric_limits<double>::infinity());
}

void MpvEngine::open(const QString &path, bool play, std::optional<double> startAt)
{
    m_fileName = path;
    m_title.clear();
    m_ownTitle = false;
    m_artist.clear();
    m_album.clear();
    m_startAt = startAt;
    m_failure.clear();
    m_position = 0;
    m_duration = 0;
    m_seekTarget.reset();
    m_videoSize = QSize();
    emit videoSizeChanged(m_videoSize);
    if (path.isEmpty()) {
        close();
        return;
    }
    load(play);
}

void MpvEngine::load(bool play)
{
    if (!ensureHandle()) {
        fail(tr("Lecteur indisponible (libmpv n'a pas pu démarrer)"), 1);
        return;
    }
    m_playWhenLoaded = play;
    m_loaded = false;
    setPlayCount(m_playCount);
    m_handle->setProperty(mpvprop::Pause, !play);
    setState(State::Loading);
    // Until the engine starts this file, what it reports is about the ones
    // before (their ends, their lengths, a load that was under way); a load
    // replaced before it started never starts at all. The engine numbers
    // each entry of its list: this file's is the one it waits for.
    m_started = false;
    m_entry = -1;
    if (m_handle->command({QStringLiteral("loadfile"), m_fileName, QStringLiteral("replace")})) {
        const QVariant entry = m_handle->property(mpvprop::FirstEntryId);
        m_entry = entry.isValid() ? entry.toLongLong() : -1;
    }
    if (m_entry < 0) m_started = true; // no number to wait for: take what comes
}

void MpvEngine::play()
{
    switch (m_state) {
    case State::Loading:
        m_playWhenLoaded = true;
        m_handle->setProperty(mpvprop::Pause, false);
        break;
    case State::Paused:
    case State::Stopped:
        m_handle->setProperty(mpvprop::Pause, false);
        setState(State::Playing);
        break;
    case State::Ended:
        if (!m_loaded) {
            load(true); // the engine let the file go at its end
            break;
        }
        seek(0);
        m_handle->setProperty(mpvprop::Pause, false);
        setState(State::Playing);
        break;
    case State::Idle:
    case State::Failed:
        if (!m_fileName.isEmpty()) load(true);
        break;
    case State::Playing:
        break;
    }
}

void MpvEngine::pause()
{
    if (m_state == State::Loading) {
        m_playWhenLoaded = false;
        m_handle->setProperty(mpvprop::Pause, true);
    } else if (m_state == State::Playing) {
        m_handle->setProperty(mpvprop::Pause, true);
        setState(State::Paused);
    }
}

void MpvEngine::stop()
{
    switch (m_state) {
    case State::Playing:
    case State::Paused:
    case State::Ended:
    case State::Stopped:
        m_handle->setProperty(mpvprop::Pause, true);
        seek(0);
        m_position = 0;
        setState(State::Stopped);
        break;
    case State::Loading:
        m_playWhenLoaded = false;
        m_handle->setProperty(mpvprop::Pause, true);
        break;
    case State::Idle:
    case State::Failed:
        break;
    }
}

void MpvEngine::seek(double seconds)
{
    if (!hasOpenFile() || !isAvailable()) return;
    const double target =
        std::clamp(seconds, 0.0, m_duration > 0 ? m_duration : std::numeric_limits<double>::infinity());
    if (m_state == State::Ended && target < m_duration) setState(State::Paused);
    m_handle->command({QStringLiteral("seek"), QString::number(target, 'f', 3), QStringLiteral("absolute")});
    m_seekTarget = target;
    m_seekRetries = 0;
}

void MpvEngine::close()
{
    m_fileName.clear();
    m_seekTarget.reset();
    if (isAvailable()) m_handle->command({QStringLiteral("stop")});
    setState(State::Idle);
}

void MpvEngine::setPlayCount(int count)
{
    m_playCount = std::max(count, 0);
    // n plays are n - 1 repeats; 0 repeats without end.
    if (isAvailable())
        m_handle->setProperty(mpvprop::LoopFile,
                              m_playCount == 0 ? QStringLiteral("inf") : QString::number(m_playCount - 1));
}

void MpvEngine::setVolume(double mpvVolume)
{
    m_volume = mpvVolume;
    if (isAvailable()) m_handle->setProperty(mpvprop::Volume, m_volume);
}

void MpvEngine::setMute(bool mute)
{
    m_mute = mute;
    if (isAvailable()) m_handle->setProperty(mpvprop::Mute, m_mute);
}

void MpvEngine::setBalanceFilter(const QString &filter)
{
    m_balanceFilter = filter;
    if (isAvailable()) applyBalanceFilter();
}

void MpvEngine::setVideoOutput(const QString &vo)
{
    m_videoOutput = vo;
    if (isAvailable()) m_handle->setProperty(mpvprop::Vo, vo);
}

// ---- the engine's events

void MpvEngine::onFileLoaded()
{
    if (!m_started) return; // a file opened before the current one
    if (m_state != State::Loading) return;
    m_loaded = true;
    m_duration = std::max(m_handle->property(mpvprop::Duration).toDouble(), 0.0);
    m_artist = m_handle->property(mpvprop::ArtistTag).toString();
    m_album = m_handle->property(mpvprop::AlbumTag).toString();
    emit durationChanged(m_duration);
    setState(m_playWhenLoaded ? State::Playing : State::Stopped);
    if (const auto start = std::exchange(m_startAt, std::nullopt); start && *start > 0) seek(*start);
}

void MpvEngine::onPosition(double seconds)
{
    m_position = seconds;
    emit positionChanged(position());
}

void MpvEngine::onPlaybackRestarted()
{
    if (!m_started) return;
    // A seek is done once playback starts again from where it went. A
    // restart from elsewhere (the first start of a file, a loop going round)
    // can come after a seek asked for meanwhile and make the engine drop it:
    // the seek is then asked for again, a couple of times at most.
    if (m_seekTarget && m_seekRetries < 2 && isAvailable()) {
        const QVariant at = m_handle->property(mpvprop::TimePos);
        if (at.isValid() && std::abs(at.toDouble() - *m_seekTarget) > 0.5) {
            ++m_seekRetries;
            m_handle->command(
                {QStringLiteral("seek"), QString::number(*m_seekTarget, 'f', 3), QStringLiteral("absolute")});
            return;
        }
    }
    m_seekTarget.reset();
    m_seekRetries = 0;
}

void MpvEngine::onEofReached(bool reached)
{
    if (!m_started) return;
    if (!reached || (m_state != State::Playing && m_state != State::Paused)) return;
    m_seekTarget.reset();
    if (m_autoRewind) {
        m_handle->command({QStringLiteral("seek"), QStringLiteral("0"), QStringLiteral("absolute")});
        m_position = 0;
    } else {
        m_position = m_duration;
    }
    setState(State::Ended);
    emit ended(0);
}

void MpvEngine::onFileEnded(const QString &reason, int error, qint64 entry)
{
    // The end of a file opened before the current one.
    if (!m_started || (m_entry >= 0 && entry != m_entry)) return;
    if (reason == QLatin1String("error")) {
        if (m_state == State::Idle || m_state == State::Failed) return;
        fail(tr("Impossible de lire « %1 »").arg(QFileInfo(m_fileName).fileName()),
             error != 0 ? std::abs(error) : 1);
    } else if (reason == QLatin1String("redirect")) {
        // The file was itself a list the engine would open behind the play
        // list's back: it plays nothing of it.
        m_handle->command({QStringLiteral("stop")});
        fail(tr("Entrée refusée : « %1 » est une liste de lecture ; ouvrez-la comme liste")
                 .arg(QFileInfo(m_fileName).fileName()),
             refusedEntry);
    } else if (reason == QLatin1String("eof") && (m_state == State::Playing || m_state == State::Paused)) {
        // Without a kept-open end (a stream, for instance) the file is gone:
        // a later play opens it again.
        m_loaded = false;
        m_position = 0;
        setState(State::Ended);
        emit ended(0);
    }
}

void MpvEngine::onEngineShutDown()
{
    m_handle.reset();
    m_started = true;
    m_entry = -1;
    m_loaded = false;
    m_failure = tr("Le moteur de lecture s'est arrêté ; il redémarrera à la prochaine lecture.");
    m_seekTarget.reset();
    setState(State::Failed);
}
