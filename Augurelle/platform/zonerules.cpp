#include "platform/zonerules.h"

#include <QByteArray>
#include <QDateTime>
#include <QRegularExpression>
#include <QTimeZone>

#include <algorithm>

namespace {

QDateTime instant(std::int64_t utcSeconds)
{
    return QDateTime::fromSecsSinceEpoch(utcSeconds, QTimeZone::utc());
}

} // namespace

std::vector<std::string> QtZoneRules::zoneNames() const
{
    std::vector<std::string> names;
    // The places' zones; the fixed offsets ("UTC+02:00") are known too, but
    // would only lengthen the list.
    for (const QByteArray &id : QTimeZone::availableTimeZoneIds())
        if (!id.startsWith("UTC+") && !id.startsWith("UTC-")) names.push_back(id.toStdString());
    std::sort(names.begin(), names.end());
    return names;
}

bool QtZoneRules::knows(const std::string &zone) const
{
    if (zone.empty() || zone.size() > 64) return false;
    const QByteArray id = QByteArray::fromStdString(zone);
    if (QTimeZone::isTimeZoneIdAvailable(id)) return true;
    // Also the database's older names, kept as links (America/Montreal,
    // Europe/Kiev), which places of the atlas carry and which Qt does not
    // list; only names of that form, never a path the database would open
    // ("../../etc/localtime", "posix/...", "localtime", "Factory").
    static const QRegularExpression linkName(QStringLiteral("^[A-Z][A-Za-z]+(/[A-Za-z0-9_+-]+)+$"));
    if (!linkName.match(QString::fromLatin1(id)).hasMatch()) return false;
    return QTimeZone(id).isValid();
}

std::optional<augurelle::ZoneState> QtZoneRules::stateAt(const std::string &zone,
                                                         std::int64_t utcSeconds) const
{
    if (!knows(zone)) return std::nullopt;
    const QTimeZone tz(QByteArray::fromStdString(zone));
    if (!tz.isValid()) return std::nullopt;
    const QDateTime at = instant(utcSeconds);
    const QTimeZone::OffsetData data = tz.offsetData(at);
    augurelle::ZoneState state;
    state.offsetSeconds = data.offsetFromUtc;
    state.standardOffsetSeconds = data.standardTimeOffset;
    state.daylight = tz.isDaylightTime(at);
    state.abbreviation = data.abbreviation.toStdString();
    return state;
}

std::vector<std::int64_t> QtZoneRules::changesBetween(const std::string &zone, std::int64_t from,
                                                      std::int64_t to) const
{
    std::vector<std::int64_t> changes;
    if (!knows(zone)) return changes;
    const QTimeZone tz(QByteArray::fromStdString(zone));
    for (const QTimeZone::OffsetData &change : tz.transitions(instant(from), instant(to)))
        changes.push_back(change.atUtc.toSecsSinceEpoch());
    return changes;
}
