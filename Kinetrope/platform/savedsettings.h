// What the player keeps in its settings store, read back without any
// window: the main window's place and the video window's size (in twips),
// and the play list taken up at the next start. A value a hand or a damaged
// file made unusable counts as missing.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

class QSettings;

// The largest window side the desktop can hold, in pixels.
inline constexpr int kLargestWindowSide = 32767;

struct SavedPlaces {
    std::optional<int> x, y; // the main window's top-left corner ("config/X", "config/Y")
    // The video window's size ("config2/VX", "config2/VY"): only a size of
    // at least one pixel and at most kLargestWindowSide pixels each way.
    std::optional<int> videoWidth, videoHeight;
};
SavedPlaces readSavedPlaces(const QSettings &settings);

// A settings value that is a whole decimal number, blanks around it allowed.
std::optional<int> settingNumber(const QSettings &settings, const QString &key);

// Whether the last play list is taken up at the start ("reprise/active").
bool readResumeAtStart(const QSettings &settings);

// The list taken up at the next start ("reprise"): "liste" holds the
// entries' locations; "titres" and "durees" hold, one for one, the titles and
// lengths their lists gave them, and are left out when no entry has a title
// (a store written before titles were kept has neither).
struct SavedSession {
    QStringList entries; // locations, what plays
    // As many as `entries`, empty strings where there is none; a "titres" or
    // "durees" that does not hold exactly one value per entry counts as
    // missing, since nothing would say which title goes with which entry.
    QStringList titles;
    QStringList lengths;
    int selected = 0;    // within the entries (0 when there are none)
    double position = 0; // seconds into the selected entry, finite and not negative
};
SavedSession readSavedSession(const QSettings &settings);
// Writes the session's keys (the whole "reprise" group but "active").
void writeSavedSession(QSettings &settings, const SavedSession &session);
