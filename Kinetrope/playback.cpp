// The player's navigation and the actions of its keys: next and previous in
// the list's order, play or pause, seeking, the level and mute kept for the
// run, full screen.
#include "player.h"

#include "platform/engine/mp.h"
#include "transport/transport.h"
#include "ui/frmmain.h"
#include "ui/frmmovie.h"
#include "ui/frmplaylist.h"

#include <algorithm>
#include <limits>

void Player::Next()
{
    FrmPlayList &list = playList();
    const kinetrope::ListStep step =
        kinetrope::NextEntry(list.selectedIndex(), list.count(), m_options.loopList == 1);
    // A negative index means there is nothing to move to: the selection and playback stay as they
    // are.
    if (step.index < 0) return;
    list.select(step.index);
    m_currentFile = list.selectedText();
    PlaySelected();
}

void Player::Previous()
{
    FrmPlayList &list = playList();
    const kinetrope::ListStep step =
        kinetrope::PreviousEntry(list.selectedIndex(), list.count(), m_options.loopList == 1);
    if (step.index < 0) return;
    // The current file restarts only when the player can resume it and the selection still shows
    // it; otherwise the step's entry is selected and played.
    if (step.restart && m_movie && m_movie->player().canResume() && list.selectedText() == m_currentFile) {
        // The first entry, without a loop: the current file from its start.
        Mp &mp = m_movie->player();
        mp.setCurrentPosition(0);
        mp.Play();
        // PlaySelected is not called on this path, so the new position and the controls are
        // signalled here.
        emit seeked(0);
        emit controlsChanged();
        return;
    }
    list.select(step.index);
    m_currentFile = list.selectedText();
    PlaySelected();
}

void Player::PlayPause()
{
    if (m_movie && m_movie->player().isPlaying())
        Pause();
    else
        Play();
    emit controlsChanged();
}

void Player::SeekBy(double seconds)
{
    // A relative seek that SeekTo clamps: at 5 seconds, -10 seeks to 0.
    if (m_movie) SeekTo(m_movie->player().CurrentPosition() + seconds);
}

void Player::SeekTo(double seconds)
{
    if (!m_movie) return;
    Mp &mp = m_movie->player();
    if (!mp.engine().hasOpenFile()) return;
    // With no known length only a negative target is clamped: a 120-second file takes 130 as 120;
    // with no length, 130 stays.
    const double length = mp.Duration() > 0 ? mp.Duration() : std::numeric_limits<double>::infinity();
    const double target = std::clamp(seconds, 0.0, length);
    mp.setCurrentPosition(target);
    emit seeked(target);
}

void Player::ChangeVolume(double percent)
{
    // +5 percent adds 0.05 to the level; setVolumeLevel clamps the sum.
    setVolumeLevel(volumeLevel() + percent / 100);
}

void Player::setVolumeLevel(double level)
{
    Mp &mp = movie().player();
    // Kept in m_sessionVolume for the run, which volumeLevel reads back through mpvVolumeFor when
    // there is no video window.
    m_sessionVolume = hundredthsOfDbFor(std::clamp(level, 0.0, 1.0) * 100.0);
    mp.setVolume(*m_sessionVolume);
    emit controlsChanged();
}

double Player::volumeLevel() const
{
    if (!m_movie) return mpvVolumeFor(m_sessionVolume.value_or(m_options.volume)) / 100.0;
    return mpvVolumeFor(m_movie->player().Volume()) / 100.0;
}

void Player::ToggleMute()
{
    Mp &mp = movie().player();
    m_sessionMute = !mp.Mute();
    mp.setMute(*m_sessionMute);
    emit controlsChanged();
}

void Player::ToggleFullScreen()
{
    if (!m_movie || !m_movie->isVisible()) return;
    m_movie->player().toggleFullScreen();
}

bool Player::isFullScreen() const
{
    return m_movie && m_movie->player().isFullScreen();
}

void Player::clearSessionLevel()
{
    // With no session volume, volumeLevel falls back to the options' volume.
    m_sessionVolume.reset();
    m_sessionMute.reset();
}
