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
    const int selected = settings.value(QStringLiteral("reprise/entree"), 0).toInt();
    session.selected = std::clamp(selected, 0, std::max(0, static_cast<int>(session.entries.size()) - 1));
    const double position = settings.value(QStringLiteral("reprise/position"), 0.0).toDouble();
    session.position = std::isfinite(position) ? std::max(position, 0.0) : 0.0;
    return session;
}
