/*
 * Turns the settings store into plain values and back. readSavedPlaces reads numbers through
 * settingNumber and drops video sides out of range, readSavedSession aligns titles and lengths to
 * the entries and brings the selection and position into range, and writeSavedSession writes the
 * list so that it reads back aligned.
 */
#include "platform/savedsettings.h"

#include <QSettings>

#include <algorithm>
#include <cmath>

namespace {

// Twips to a pixel, as the windows are laid out (widgets/windowfont.h).
constexpr int twipsPerPixel = 15;

} // namespace

std::optional<int> settingNumber(const QSettings &settings, const QString &key)
{
    bool ok = false;
    // The value goes through its text, so " 1200 " gives 1200, while "", "12.5" or "12px" give
    // nothing.
    const int value = settings.value(key).toString().trimmed().toInt(&ok);
    if (!ok) return std::nullopt;
    return value;
}

SavedPlaces readSavedPlaces(const QSettings &settings)
{
    SavedPlaces places;
    places.x = settingNumber(settings, QStringLiteral("config/X"));
    places.y = settingNumber(settings, QStringLiteral("config/Y"));
    const auto side = [&](const QString &key) -> std::optional<int> {
        const auto value = settingNumber(settings, key);
        // Sides are in twips, checked in whole pixels: 14 twips is 0 pixels and dropped, 15 is
        // kept, 491519 is 32767 and kept, 491520 is 32768 and dropped; a negative value is always
        // dropped.
        if (!value || *value / twipsPerPixel < 1 || *value / twipsPerPixel > kLargestWindowSide)
            return std::nullopt;
        return value;
    };
    places.videoWidth = side(QStringLiteral("config2/VX"));
    places.videoHeight = side(QStringLiteral("config2/VY"));
    return places;
}

bool readResumeAtStart(const QSettings &settings)
{
    return settings.value(QStringLiteral("reprise/active"), false).toBool();
}

SavedSession readSavedSession(const QSettings &settings)
{
    SavedSession session;
    session.entries = settings.value(QStringLiteral("reprise/liste")).toStringList();
    const auto parallel = [&](const QString &key) {
        QStringList values = settings.value(key).toStringList();
        // A list of the wrong length is emptied, then padded: with 3 entries, 2 stored titles give
        // 3 empty ones.
        if (values.size() != session.entries.size()) values = QStringList();
        values.resize(session.entries.size());
        return values;
    };
    session.titles = parallel(QStringLiteral("reprise/titres"));
    session.lengths = parallel(QStringLiteral("reprise/durees"));
    const int selected = settings.value(QStringLiteral("reprise/entree"), 0).toInt();
    // The upper bound never goes below 0, so no entries gives 0; with 3 entries, 7 becomes 2 and
    // -1 becomes 0.
    session.selected = std::clamp(selected, 0, std::max(0, static_cast<int>(session.entries.size()) - 1));
    const double position = settings.value(QStringLiteral("reprise/position"), 0.0).toDouble();
    session.position = std::isfinite(position) ? std::max(position, 0.0) : 0.0;
    return session;
}

void writeSavedSession(QSettings &settings, const SavedSession &session)
{
    settings.setValue(QStringLiteral("reprise/liste"), session.entries);
    // Without any title or length the store stays as it was before they were kept.
    const auto any = [](const QStringList &values) {
        return std::any_of(values.cbegin(), values.cend(),
                           [](const QString &value) { return !value.isEmpty(); });
    };
    // Titles and lengths are written only when they match the entries one for one; otherwise the
    // old keys go, and reading gives empty strings.
    if ((any(session.titles) || any(session.lengths)) && session.titles.size() == session.entries.size() &&
        session.lengths.size() == session.entries.size()) {
        settings.setValue(QStringLiteral("reprise/titres"), session.titles);
        settings.setValue(QStringLiteral("reprise/durees"), session.lengths);
    } else {
        settings.remove(QStringLiteral("reprise/titres"));
        settings.remove(QStringLiteral("reprise/durees"));
    }
    settings.setValue(QStringLiteral("reprise/entree"), session.selected);
    settings.setValue(QStringLiteral("reprise/position"), session.position);
}
