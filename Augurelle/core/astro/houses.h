// House cusps of the four methods, and the house of a point.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace augurelle {

struct CuspMark {
    std::string label;
    double longitude = 0;
    int outerRadius = 0; // pixels of the wheel
    int innerRadius = 0;
};

// The intermediate marks for a method chosen by its name's first letter:
// "P"lacidus, "C"ampanus, "R"egiomontanus (11, 5, 3, 9, 12, 6, 2, 8) or
// "A"ncienne (" 1" to " 12"); any other name gives none.
std::vector<CuspMark> HouseCusps(std::string_view method, double phi, double ramc, double ascendant);

// "I" to "XII": equal sectors of 30 degrees from the ascendant (from 15
// degrees before it when the name is exactly "Ancienne").
// "I" ... "XII".
extern const std::array<const char *, 12> kHouseNumerals;
std::string HouseOfPoint(double longitude, double ascendant, std::string_view houseSystemName);

} // namespace augurelle
