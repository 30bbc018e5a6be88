// The five aspects between chart points, with their orbs and qualities.
#pragma once

#include <array>
#include <optional>
#include <string>

namespace augurelle {

enum class AspectKind { Conjunction, Opposition, Trine, Square, Sextile };

std::optional<AspectKind> AspectBetween(double longitudeI, double longitudeJ);
const char *AspectLabel(AspectKind kind);   // "Trigone : "
const char *AspectQuality(AspectKind kind); // "F" or "D"

struct PairAspect {
    AspectKind kind;
    std::string line;    // line break, label, pair, quality label
    std::string pairKey; // "SOLEIL-JUPITER"
    std::string quality; // "F" or "D"
};

// Names and longitudes of the twelve chart points, in index order.
struct AspectPoint {
    std::string name;
    double longitude = 0;
};
using AspectPoints = std::array<AspectPoint, 12>;

// Two line breaks, "     LES  ASPECTS", then one line per aspect.
std::string AspectListText(const AspectPoints &points);
std::optional<PairAspect> AspectOfPair(const AspectPoints &points, int i, int j);

} // namespace augurelle
