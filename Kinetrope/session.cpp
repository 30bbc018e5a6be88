// Taking up the last play list at the next start: its entries with their
// titles, the entry that played and where, kept in the settings store (never
// in a file of the user's) when the user asked for it.
#include "player.h"

#include "platform/engine/mp.h"
#include "platform/savedsettings.h"
#include "playlist/entries.h"
#include "settingssave.h"
#include "ui/frmconf.h"
#include "ui/frmmain.h"
#include "ui/frmmovie.h"
#include "ui/frmplaylist.h"

#include <QMessageBox>
#include <QSettings>

#include <iostream>

namespace {

const QString kGroup = QStringLiteral("reprise");
const QString kEnabled = QStringLiteral("active");

} // namespace

bool Player::resumeAtStart() const
{
    return readResumeAtStart(m_settings);
}

void Player::setResumeAtStart(bool resume)
{
    m_settings.beginGroup(kGroup);
    m_settings.setValue(kEnabled, resume);
    if (!resume) {
        // Nothing of the list is kept once the user no longer wants it.
        for (const char *key : {"liste", "titres", "durees", "entree", "position"})
            m_settings.remove(QLatin1String(key));
    }
    m_settings.endGroup();
    writeSettings(true);
}

void Player::saveSession()
{
    if (!resumeAtStart() || !m_playList) return;
    SavedSession session;
    for (const kinetrope::PlayListEntry &entry : m_playList->playListEntries()) {
        session.entries << QString::fromStdString(entry.location);
        session.titles << QString::fromStdString(entry.title);
        session.lengths << QString::fromStdString(entry.length);
    }
    session.selected = m_playList->selectedIndex();
    // The position counts only for the entry the player holds.
    if (m_movie && session.selected >= 0 && m_playList->selectedText() == m_currentFile &&
        m_movie->player().FileName() == m_playedTarget && m_movie->player().engine().hasOpenFile())
        session.position = m_movie->player().CurrentPosition();
    writeSavedSession(m_settings, session);
    writeSettings();
}

void Player::writeSettings(bool onScreen)
{
    const std::optional<QString> error = saveSettings(m_settings);
    if (!error) return;
    std::cerr << "kinetrope : " << error->toStdString() << '\n';
    if (onScreen && m_conf && m_conf->isVisible())
        QMessageBox::warning(m_conf, QStringLiteral("Configuration"), *error);
}

bool Player::restoreSession()
{
    const SavedSession saved = readSavedSession(m_settings);
    if (saved.entries.isEmpty()) return false;
    FrmPlayList &list = playList();
    for (qsizetype i = 0; i < saved.entries.size(); ++i)
        list.appendEntry(kinetrope::PlayListEntry{
            saved.entries[i].toStdString(), saved.titles[i].toStdString(), saved.lengths[i].toStdString()});
    list.select(saved.selected);
    m_currentFile = list.selectedText();
    showCaption();
    const kinetrope::PlayEntryVerdict verdict = kinetrope::checkPlayEntry(m_currentFile.toStdString());
    // An address of the web waits for "Lecture": it is asked about then.
    if (verdict.accepted && !needsFetching(m_currentFile)) {
        // Paused where it was: "Lecture" goes on from there.
        ShowVideoWindow(m_currentFile);
        m_playedTarget = QString::fromStdString(verdict.target);
        movie().player().setTitleHint(list.selectedTitle());
        movie().player().openPausedAt(m_playedTarget, saved.position);
    }
    emit controlsChanged();
    return true;
}
