/*
 * Sorts the angular gap between two chart longitudes into one of five aspects, each with a fixed
 * orb, and turns the result into French text. That text is either a list over all 66 pairs of the
 * twelve points or, for one pair, a line, a key and an "F" or "D" code.
 */
#include "astro/aspects.h"

#include "astro/calendar.h"

#include <cmath>

namespace augurelle {

std::optional<AspectKind> AspectBetween(double li, double lj)
{
    // The gap in degrees, from 0 up to 360 for longitudes within one turn. Example: 0.1 and 2.2
    // rad give 120.3, a trine; a gap of 240 folds below to 120, also a trine.
    double a = 180 * std::fabs(li - lj) / PI;
    // Tested before the fold, since a gap near 360 is as close as one near 0.
    if (a > 350 || a < 10) return AspectKind::Conjunction;
    if (a > 171 && a < 189) return AspectKind::Opposition;
    if (a > 180) a = 360 - a;
    if (a > 112 && a < 128) return AspectKind::Trine;
    if (a > 84 && a < 96) return AspectKind::Square;
    if (a > 56 && a < 64) return AspectKind::Sextile;
    return std::nullopt;
}

const char *AspectLabel(AspectKind kind)
{
    switch (kind) {
    case AspectKind::Conjunction:
        return "Conjonction : ";
    case AspectKind::Opposition:
        return "Opposition : ";
    case AspectKind::Trine:
        return "Trigone : ";
    case AspectKind::Square:
        return "Carré : ";
    case AspectKind::Sextile:
        return "Sextil : ";
    }
    return "";
}

const char *AspectQuality(AspectKind kind)
{
    return kind == AspectKind::Opposition || kind == AspectKind::Square ? "D" : "F";
}

namespace {

const char *qualityLabel(AspectKind kind)
{
    switch (kind) {
    case AspectKind::Opposition:
    case AspectKind::Square:
        return "    Aspect Défavorable";
    case AspectKind::Trine:
        return "     Aspect Favorable";
    default:
        return "    Aspect Favorable";
    }
}

} // namespace

std::string AspectListText(const AspectPoints &points)
{
    std::string text = "\r\n\r\n     LES  ASPECTS";
    for (int i = 0; i < 12; ++i)
        for (int j = i + 1; j < 12; ++j)
            if (const auto kind = AspectBetween(points[static_cast<std::size_t>(i)].longitude,
                                                points[static_cast<std::size_t>(j)].longitude))
                text += "\r\n" + std::string(AspectLabel(*kind)) + points[static_cast<std::size_t>(i)].name + "-" +
                        points[static_cast<std::size_t>(j)].name;
    return text;
}

std::optional<PairAspect> AspectOfPair(const AspectPoints &points, int i, int j)
{
    // Any index outside 0..11 gives nothing.
    if (i < 0 || j < 0 || i > 11 || j > 11) return std::nullopt;
    const AspectPoint &a = points[static_cast<std::size_t>(i)];
    const AspectPoint &b = points[static_cast<std::size_t>(j)];
    const auto kind = AspectBetween(a.longitude, b.longitude);
    if (!kind) return std::nullopt;
    // The key keeps the order i then j.
    const std::string key = a.name + "-" + b.name;
    return PairAspect{*kind, "\r\n" + std::string(AspectLabel(*kind)) + key + qualityLabel(*kind), key,
                      AspectQuality(*kind)};
}

} // namespace augurelle
