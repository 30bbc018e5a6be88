// Heading pieces fitted into their room (FitHeading), measured here with a
// font whose every character is half its size wide: the designed places
// kept while they fit, then pieces moved along their line, a smaller size,
// lines broken, and at last a text cut.
#include "chart/headingfit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace augurelle;

namespace {

// Counts UTF-8 code points rather than bytes: a byte of the form 10xxxxxx continues the character
// before it and adds nothing, so "é" (two bytes) counts as one character.
std::size_t characters(std::string_view text)
{
    std::size_t n = 0;
    for (const char c : text)
        n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return n;
}

// Each character is half the point size wide and every line is 1.5 times the point size tall, so
// 10 characters at 9 points measure 45 by 13.5.
TextExtent evenMeasure(std::string_view text, const FontSpec &font)
{
    return {0.5 * font.points * static_cast<double>(characters(text)), 1.5 * font.points};
}

struct Box {
    double left, top, right, bottom;
};

// Re-measures the fitted text with the fitted font through the same even measure FitHeading was
// given, so the box is the room the piece really takes.
Box boxOf(const FittedPiece &piece)
{
    const TextExtent e = evenMeasure(piece.text, piece.font);
    return {piece.at.x, piece.at.y, piece.at.x + e.width, piece.at.y + e.height};
}

// The comparisons are strict, so two boxes that only share an edge do not meet and pieces may sit
// flush against each other.
bool meet(const Box &a, const Box &b)
{
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

} // namespace

TEST(HeadingFit, PiecesStayClearOfEachOtherAndInTheirRoom)
{
    // The checks below read top, right and bottom from this room; the left bound is held at 0.
    const HeadingRoom room{18, 300, 80};
    const FontSpec font{"Arial Black", 9, false, false};
    const auto text = [](std::size_t n) { return std::string(n, 'a'); };
    struct Case {
        const char *what;
        std::size_t first, second, third; // characters of the first line's pieces
        double points;                    // the size they get
        bool designedPlaces;              // every piece where it was designed
        std::size_t lines;                // distinct tops
        bool cut;
    };
    // Worked widths with the first line's pieces designed at x 0, 100 and 200 on a 300-wide room:
    // 10 characters at 9 points are 45 wide, so all fit; 30 characters are 135 wide and overrun x
    // 100, so the next piece moves; three of 25 (337.5 together) cannot fit at 9 but fit their
    // places at 7.5 (93.75 each); three of 40 are 450 together, still 300 at 7.5, so lines break;
    // 2000 characters overrun a line even at the smallest size and are cut.
    const Case cases[] = {
        {"short texts", 10, 10, 10, 9, true, 2, false},
        {"a long first piece pushes the next", 30, 10, 10, 9, false, 2, false},
        {"too long together: smaller", 25, 25, 25, 7.5, true, 2, false},
        {"too long even smaller: lines broken", 40, 40, 40, 7.5, false, 4, false},
        {"longer than any line: cut", 2000, 10, 10, kSmallestHeadingPoints, false, 5, true},
    };
    for (const Case &c : cases) {
        const std::vector<HeadingRow> rows = {
            {{{0, 20}, text(c.first)}, {{100, 20}, text(c.second)}, {{200, 20}, text(c.third)}},
            {{{20, 40}, "bbbbbbbb"}, {{150, 40}, "cccccccc"}},
        };
        // The results are read back in row order, piece by piece, so FitHeading must return one
        // fitted piece per input piece in that same order.
        const std::vector<FittedPiece> fitted = FitHeading(rows, font, room, evenMeasure);
        ASSERT_EQ(fitted.size(), 5u) << c.what;
        std::vector<double> tops;
        bool designed = true;
        std::size_t k = 0;
        for (const HeadingRow &row : rows)
            for (const HeadingPiece &piece : row) {
                const FittedPiece &f = fitted[k++];
                // An exact double comparison: every piece of a case must get exactly the case's
                // size, such as 7.5.
                EXPECT_EQ(f.font.points, c.points) << c.what;
                EXPECT_EQ(f.font.family, font.family) << c.what;
                // Stays true only when every piece kept its designed point.
                designed = designed && f.at == piece.at;
                // Collects the distinct tops: the two designed rows give two, and each broken line
                // adds one more.
                if (std::find(tops.begin(), tops.end(), f.at.y) == tops.end()) tops.push_back(f.at.y);
                // Whole, or its beginning and the mark.
                if (c.cut && piece.text.size() > 100) {
                    EXPECT_TRUE(f.text.ends_with(kCutMark)) << c.what;
                    EXPECT_EQ(piece.text.substr(0, f.text.size() - 3), f.text.substr(0, f.text.size() - 3));
                } else {
                    EXPECT_EQ(f.text, piece.text) << c.what;
                }
            }
        EXPECT_EQ(designed, c.designedPlaces) << c.what;
        EXPECT_EQ(tops.size(), c.lines) << c.what;
        for (std::size_t i = 0; i < fitted.size(); ++i) {
            const Box a = boxOf(fitted[i]);
            // Every box must stay inside the room on all four sides.
            EXPECT_TRUE(a.left >= 0 && a.right <= room.right && a.top >= room.top && a.bottom <= room.bottom)
                << c.what << ": piece " << i;
            // Each pair is checked once, since j starts past i.
            for (std::size_t j = i + 1; j < fitted.size(); ++j)
                EXPECT_FALSE(meet(a, boxOf(fitted[j]))) << c.what << ": pieces " << i << " and " << j;
        }
    }
}
