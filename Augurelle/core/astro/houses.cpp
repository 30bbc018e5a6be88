/*
 * Computes house cusp marks for the wheel and the house a point falls in. HouseCusps picks a
 * method from the first letter of its name and, for Placidus, Regiomontanus and Campanus, finds
 * each intermediate cusp as the ascendant of a pole latitude at an offset RAMC, adding each cusp
 * together with its opposite. The Ancienne method instead lays out twelve equal marks.
 * HouseOfPoint ignores the cusps and counts 30° sectors from the ascendant.
 */
#include "astro/houses.h"

#include "astro/bodies.h"
#include "astro/calendar.h"

#include <array>
#include <cmath>

namespace augurelle {

namespace {

// Each cusp is added with its opposite, 180° away, sharing the same radii.
void addPair(std::vector<CuspMark> &marks, const char *label, const char *opposite, double longitude,
             int outer, int inner)
{
    marks.push_back({label, longitude, outer, inner});
    marks.push_back({opposite, OppositeAngle(longitude), outer, inner});
}

// Pole and meridian distance of a Campanus cusp at prime-vertical angle H.
void campanus(double phi, double H, double &pole, double &meridianDistance)
{
    const double x = std::sin(phi) * std::sin(H);
    // Equivalent to asin(x), since |x| ≤ 1.
    pole = std::atan(x / std::sqrt(1 - x * x));
    // At the equator the ratio is 0/0; its limit is sin H.
    const double y = std::tan(phi) == 0 ? std::sin(H) : std::tan(pole) / std::tan(phi);
    // Equals acos(y) for positive y. At the equator y = sin H, so H = 30° gives a meridian
    // distance of 60°.
    meridianDistance = std::atan(std::sqrt(1 - y * y) / y);
}

} // namespace

std::vector<CuspMark> HouseCusps(std::string_view method, double phi, double ramc, double ascendant)
{
    std::vector<CuspMark> marks;
    // Only the first letter counts and it is case-sensitive: "Placidus" and "P" behave the same,
    // while "placidus" gives no marks.
    const char letter = method.empty() ? '\0' : method.front();
    if (letter == 'P' || letter == 'R') {
        const int outer = letter == 'P' ? 225 : 220;
        // At φ = 45° (tan φ = 1), Placidus uses poles atan(1/3) ≈ 18.4° and atan(2/3) ≈ 33.7°, and
        // Regiomontanus uses atan(0.5) ≈ 26.6° and atan(0.866) ≈ 40.9°.
        const double p1 =
            letter == 'P' ? std::atan(std::tan(phi) / 3) : std::atan(std::tan(phi) * std::sin(PI / 6));
        const double p2 =
            letter == 'P' ? std::atan(std::tan(phi) / 3 * 2) : std::atan(std::tan(phi) * std::sin(PI / 3));
        // Cusps 11 and 3 use the smaller pole at RAMC ∓ 60°, and cusps 12 and 2 the larger at RAMC
        // ∓ 30°.
        addPair(marks, "11", "5", AscendantFor(p1, ramc - PI / 3), outer, 190);
        addPair(marks, "3", "9", AscendantFor(p1, ramc + PI / 3), outer, 190);
        addPair(marks, "12", "6", AscendantFor(p2, ramc - PI_OVER_6), outer, 190);
        addPair(marks, "2", "8", AscendantFor(p2, ramc + PI_OVER_6), outer, 190);
    } else if (letter == 'C') {
        double pole = 0, m = 0;
        campanus(phi, PI_OVER_6, pole, m);
        addPair(marks, "11", "5", AscendantFor(pole, ramc - m), 220, 190);
        addPair(marks, "3", "9", AscendantFor(pole, ramc + m), 220, 190);
        campanus(phi, PI / 3, pole, m);
        addPair(marks, "12", "6", AscendantFor(pole, ramc - m), 220, 190);
        addPair(marks, "2", "8", AscendantFor(pole, ramc + m), 220, 190);
    } else if (letter == 'A') {
        // The first mark starts 15° before the ascendant, with later marks 30° apart; labels carry
        // a leading blank, " 1" to " 12".
        double s = ascendant - PI_OVER_12;
        if (s < 0) s += TWO_PI;
        for (int i = 1; i <= 12; ++i) {
            std::string label(1, ' ');
            label += std::to_string(i);
            marks.push_back({label, s, 220, 190});
            s += PI_OVER_6;
            // Wraps only above 2π, so a value exactly at 2π stays unwrapped.
            if (s > TWO_PI) s -= TWO_PI;
        }
    }
    return marks;
}

const std::array<const char *, 12> kHouseNumerals = {"I",   "II",   "III", "IV", "V",  "VI",
                                                     "VII", "VIII", "IX",  "X",  "XI", "XII"};

std::string HouseOfPoint(double longitude, double ascendant, std::string_view name)
{
    // Only the exact name "Ancienne" moves the origin 15° back, unlike HouseCusps, which accepts
    // any name starting with 'A'.
    const double origin = name == "Ancienne" ? ascendant - PI_OVER_12 : ascendant;
    double delta = longitude - origin;
    if (delta < 0) delta += TWO_PI;
    if (delta >= TWO_PI) delta -= TWO_PI;
    int n = 1 + static_cast<int>(std::floor(delta / PI_OVER_6));
    n = n < 1 ? 1 : (n > 12 ? 12 : n);
    return kHouseNumerals[static_cast<std::size_t>(n - 1)];
}

} // namespace augurelle
