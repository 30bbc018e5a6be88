// The system's time-zone database (tzdata, with its historical rules) as
// the core's local-time conversion reads it, through Qt's QTimeZone.
#pragma once

#include "study/localtime.h"

class QtZoneRules final : public augurelle::ZoneRules {
  public:
    std::vector<std::string> zoneNames() const override;
    bool knows(const std::string &zone) const override;
    std::optional<augurelle::ZoneState> stateAt(const std::string &zone,
                                                std::int64_t utcSeconds) const override;
    std::vector<std::int64_t> changesBetween(const std::string &zone, std::int64_t from,
                                             std::int64_t to) const override;
};
