#include "chart/headingfit.h"

#include <algorithm>
#include <optional>

namespace augurelle {

namespace {

enum class Lines {
    AsDesigned, // every row on its one line
    Broken,     // a piece without room goes on a line below
    OneEach,    // every piece on a line of its own, cut when too wide
};

struct Sized {
    std::string text;
    Point designed;
    TextExtent extent;
};

// The longest beginning of `text`, whole characters ended by "…", that
// fits in `width`; the mark alone when none does.
std::string cutToWidth(const std::string &text, double width, const FontSpec &font,
                       const MeasureText &measure)
{
    std::vector<std::size_t> ends; // where each character ends
    for (std::size_t i = 1; i <= text.size(); ++i)
        if (i == text.size() || (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) ends.push_back(i);
    std::size_t low = 0, high = ends.size(); // characters kept: low fits, high + 1 does not
    while (low < high) {
        const std::size_t mid = (low + high + 1) / 2;
        if (measure(text.substr(0, ends[mid - 1]) + kCutMark, font).width <= width)
            low = mid;
        else
            high = mid - 1;
    }
    return (low ? text.substr(0, ends[low - 1]) : std::string()) + kCutMark;
}

// Sets the left edges of one line's pieces: each at its designed place or
// pushed right by the one before it, then pulled back from the right edge
// as far as the room needs. False when they cannot all fit.
bool placeAlong(std::vector<FittedPiece *> &line, const std::vector<const Sized *> &sized, double gap,
                double right)
{
    double x = 0;
    for (std::size_t i = 0; i < line.size(); ++i) {
        x = std::max(sized[i]->designed.x, i ? x + sized[i - 1]->extent.width + gap : 0.0);
        line[i]->at.x = x;
    }
    for (std::size_t i = line.size(); i-- > 0;) {
        const double limit = i + 1 < line.size() ? line[i + 1]->at.x - gap : right;
        line[i]->at.x = std::min(line[i]->at.x, limit - sized[i]->extent.width);
    }
    return line.empty() || line.front()->at.x >= 0;
}

std::optional<std::vector<FittedPiece>> layOut(const std::vector<std::vector<Sized>> &rows,
                                               const FontSpec &font, const HeadingRoom &room, double gap,
                                               Lines lines)
{
    std::vector<FittedPiece> fitted;
    for (const auto &row : rows)
        for (const Sized &s : row)
            fitted.push_back({s.designed, s.text, font});
    std::size_t next = 0;
    double bottom = room.top;
    for (const auto &row : rows) {
        if (row.empty()) continue;
        double top = std::max({row.front().designed.y, room.top, bottom});
        std::vector<FittedPiece *> line;
        std::vector<const Sized *> sized;
        double used = 0;
        const auto closeLine = [&]() -> bool {
            if (line.empty()) return true;
            double height = 0;
            for (std::size_t i = 0; i < line.size(); ++i) {
                line[i]->at.y = top;
                height = std::max(height, sized[i]->extent.height);
            }
            bool fits = placeAlong(line, sized, gap, room.right);
            if (lines == Lines::OneEach) {
                // Alone on its line and cut to the room: it fits, or
                // nothing would.
                line.front()->at.x = std::max(line.front()->at.x, 0.0);
                fits = true;
            }
            top += height;
            bottom = top;
            line.clear();
            sized.clear();
            used = 0;
            return fits;
        };
        for (const Sized &s : row) {
            const double wanted = (line.empty() ? 0 : used + gap) + s.extent.width;
            if (!line.empty() && (lines == Lines::OneEach || (lines == Lines::Broken && wanted > room.right)))
                if (!closeLine()) return std::nullopt;
            used = (line.empty() ? 0 : used + gap) + s.extent.width;
            line.push_back(&fitted[next++]);
            sized.push_back(&s);
        }
        if (!closeLine()) return std::nullopt;
    }
    if (bottom > room.bottom && lines != Lines::OneEach) return std::nullopt;
    return fitted;
}

} // namespace

std::vector<FittedPiece> FitHeading(const std::vector<HeadingRow> &rows, const FontSpec &font,
                                    const HeadingRoom &room, const MeasureText &measure)
{
    const auto sizedRows = [&](const FontSpec &f, bool cut) {
        std::vector<std::vector<Sized>> sized;
        for (const HeadingRow &row : rows) {
            sized.emplace_back();
            for (const HeadingPiece &piece : row) {
                Sized s{piece.text, piece.at, measure(piece.text, f)};
                if (cut && s.extent.width > room.right) {
                    s.text = cutToWidth(piece.text, room.right, f, measure);
                    s.extent = measure(s.text, f);
                }
                sized.back().push_back(std::move(s));
            }
        }
        return sized;
    };
    FontSpec f = font;
    for (double points = font.points; points >= kSmallestHeadingPoints; points -= 0.5) {
        f.points = points;
        const auto sized = sizedRows(f, false);
        const double gap = measure(" ", f).width;
        if (auto fitted = layOut(sized, f, room, gap, Lines::AsDesigned)) return *fitted;
        if (points <= font.points - 1.5)
            if (auto fitted = layOut(sized, f, room, gap, Lines::Broken)) return *fitted;
    }
    f.points = std::min(font.points, kSmallestHeadingPoints);
    return *layOut(sizedRows(f, true), f, room, measure(" ", f).width, Lines::OneEach);
}

} // namespace augurelle
