// Headings printed on a window in pieces, each at its own place ("De :",
// "Né(e) à :", "Position =" side by side): long names must neither run into
// the next piece nor leave the room the heading has. The pieces are fitted
// as the chart header's texts are, with widths measured by the side that
// paints them.
#pragma once

#include "chart/canvas.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace augurelle {

// The box a line of text covers when printed from its top-left corner:
// from its first pixel to its last (overhangs included), and the font's
// height from ascent to descent.
struct TextExtent {
    double width = 0;
    double height = 0;
};
using MeasureText = std::function<TextExtent(std::string_view text, const FontSpec &font)>;

struct HeadingPiece {
    Point at; // the designed top-left corner
    std::string text;
};
// Pieces that share a line, left to right.
using HeadingRow = std::vector<HeadingPiece>;

// Where the pieces may go: from the left edge (0) to `right`, and from
// `top` (under what was printed above them) to `bottom`.
struct HeadingRoom {
    double top = 0;
    double right = 0;
    double bottom = 0;
};

struct FittedPiece {
    Point at;
    std::string text;
    FontSpec font;
};

// The smallest size a heading is made in before its texts are cut.
inline constexpr double kSmallestHeadingPoints = 6;
// The end of a text too long for a whole line of the heading.
inline constexpr const char *kCutMark = "…";

// Places the rows' pieces so that no two boxes meet and every box stays in
// the room. In the designed size when the pieces fit: at their places, or
// moved along their line as little as the longer ones need, in order, a
// blank's width apart. Otherwise the size goes down by half points, and
// from 1.5 points under the designed one a piece without room on its line
// goes on a line of its own just below it, the rows under it following.
// At the smallest size every piece is on a line of its own; a text still
// wider than the room is cut, and ends with "…". A row starts no higher
// than designed, and never above the room's top.
std::vector<FittedPiece> FitHeading(const std::vector<HeadingRow> &rows, const FontSpec &font,
                                    const HeadingRoom &room, const MeasureText &measure);

} // namespace augurelle
