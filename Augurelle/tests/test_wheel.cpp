// The chart wheel as drawn on a recording canvas: where each step puts its
// lines and texts, in the window's pixels (centre 250, 250; longitude 0
// straight below, 90 degrees to the right).
#include "astro/calendar.h"
#include "chart/wheel.h"
#include "chartfixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <numeric>
#include <optional>
#include <random>

using namespace augurelle;

namespace {

// Checks the chart wheel through a recording canvas. Each test runs a drawing routine on a fresh
// canvas, filters the recorded operations by kind or by text, and compares them with expected
// pixel positions, colours, widths and fonts. Expected places come from WheelPoint or from a
// distance to the wheel centre. Full charts are built from the shipped ephemeris files and a
// person fixture, and refused or out-of-range charts are checked for what is drawn instead of the
// wheel or beside it. The last tests place bodies at chosen longitudes, then check that label
// boxes never overlap, that leaders join moved labels, and that the labels keep their mean angle
// and their order.
constexpr double kTolerance = 1e-9;

// Converts degrees to radians, so each case can state its longitudes in degrees while the wheel
// code takes radians.
double deg(double degrees)
{
    return degrees * PI / 180;
}

// Compares both coordinates within a millionth of a pixel, and tags each failure with the case
// name.
void expectPoint(Point actual, Point expected, const std::string &what)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-6) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-6) << what;
}

// Returns pointers into the canvas's own op list in drawing order, so they stay usable only while
// that canvas lives.
std::vector<const DrawOp *> opsOf(const RecordingCanvas &canvas, DrawOp::Kind kind)
{
    std::vector<const DrawOp *> found;
    for (const DrawOp &op : canvas.ops())
        if (op.kind == kind) found.push_back(&op);
    return found;
}

// Finds the first text op whose string matches exactly, or returns nullptr. Callers that look for
// a text drawn twice see only the earlier one.
const DrawOp *textOp(const RecordingCanvas &canvas, const std::string &text)
{
    for (const DrawOp &op : canvas.ops())
        if (op.kind == DrawOp::Kind::Text && op.text == text) return &op;
    return nullptr;
}

// Gives the distance from the wheel centre, using kWheelCentre for both x and y. This lets a test
// check a radius without knowing the angle.
double radiusOf(Point p)
{
    return std::hypot(p.x - kWheelCentre, p.y - kWheelCentre);
}

} // namespace

TEST(Wheel, BodyMarkersPointFromTheCentreAtTheirLongitude)
{
    // Inner and outer are given as window points. Their radii are recovered from them, so
    // MERCURE's (250, 355) gives an inner radius of 105 at longitude 0.
    struct Case {
        const char *name;
        double longitudeDeg;
        Point inner, outer;
        Rgb colour;
        int width;
    };
    const Case cases[] = {
        {"MERCURE", 0, {250, 355}, {250, 390}, {0, 0, 128}, 1},   // straight below the centre
        {"LUNE", 90, {315, 250}, {390, 250}, {0, 0, 128}, 1},     // to its right
        {"JUPITER", 180, {250, 160}, {250, 110}, {0, 0, 128}, 1}, // above
        {"SOLEIL", 270, {140, 250}, {70, 250}, {128, 0, 0}, 2},   // to its left, in red
    };
    for (const Case &c : cases) {
        RecordingCanvas canvas;
        ChartDrawing d(canvas);
        // The marker routine takes the outer radius before the inner one, the reverse of this
        // struct's field order.
        const double inner = radiusOf(c.inner), outer = radiusOf(c.outer);
        DrawBodyMarker(d, c.name, deg(c.longitudeDeg), outer, inner);
        const auto lines = opsOf(canvas, DrawOp::Kind::Line);
        ASSERT_EQ(lines.size(), 1u) << c.name;
        expectPoint(lines[0]->a, c.inner, c.name);
        expectPoint(lines[0]->b, c.outer, c.name);
        EXPECT_EQ(lines[0]->colour, c.colour) << c.name;
        EXPECT_EQ(lines[0]->width, c.width) << c.name;
        // The three-letter name at the inner end, the position marked first.
        const DrawOp *name = textOp(canvas, std::string(c.name).substr(0, 3));
        ASSERT_TRUE(name) << c.name;
        expectPoint(name->a, c.inner, c.name);
        // The second-to-last recorded op must be a Point, which pins where the position mark falls
        // in the sequence.
        EXPECT_EQ(canvas.ops()[canvas.ops().size() - 2].kind, DrawOp::Kind::Point) << c.name;
        // Only the Sun carries a small circle at its outer end.
        const auto circles = opsOf(canvas, DrawOp::Kind::Circle);
        // Only SOLEIL expects a circle; for the others the circle list must be empty, and the
        // check below is skipped.
        EXPECT_EQ(circles.size(), std::string(c.name) == "SOLEIL" ? 1u : 0u) << c.name;
        if (!circles.empty()) {
            expectPoint(circles[0]->a, c.outer, c.name);
            EXPECT_EQ(circles[0]->size, 4);
        }
    }
}

TEST(Wheel, SolarRingStartsHalfASectorBeforeTheSun)
{
    RecordingCanvas canvas;
    ChartDrawing d(canvas);
    DrawSolarRing(d, deg(10));
    const auto lines = opsOf(canvas, DrawOp::Kind::Line);
    ASSERT_EQ(lines.size(), 12u);
    // First line at 355 degrees, from 120 to 140; the others from 130, every 30 degrees.
    for (std::size_t i = 0; i < 12; ++i) {
        // Sun at 10 degrees gives a first line at 355. The i-th line falls at 355 + 30i, wrapped
        // by fmod, so i = 1 gives 25 and i = 11 gives 325.
        const double at = deg(std::fmod(355 + 30.0 * static_cast<double>(i), 360));
        // Only the first line reaches in to radius 120; the other eleven start at 130. All end at
        // 140.
        expectPoint(lines[i]->a, WheelPoint(at, i == 0 ? 120 : 130), "line " + std::to_string(i + 1));
        expectPoint(lines[i]->b, WheelPoint(at, 140), "line " + std::to_string(i + 1));
        EXPECT_EQ(lines[i]->colour, (Rgb{128, 0, 0}));
    }
    // The numbers, printed with their blanks, in the middle of each sector.
    const DrawOp *one = textOp(canvas, " 1 ");
    ASSERT_TRUE(one);
    // Number 1 sits at the Sun's own longitude, halfway between the lines at 355 and 25. Number 12
    // sits at 340, halfway between 325 and 355.
    expectPoint(one->a, WheelPoint(deg(10), 130), "number 1");
    const DrawOp *twelve = textOp(canvas, " 12 ");
    ASSERT_TRUE(twelve);
    expectPoint(twelve->a, WheelPoint(deg(340), 130), "number 12");
}

TEST(Wheel, BackgroundRingsAndSignBoundaries)
{
    RecordingCanvas canvas;
    ChartDrawing d(canvas);
    DrawWheelBackground(d);
    // Exactly one filled rectangle is expected, covering (5, 5) to (500, 500).
    const auto rects = opsOf(canvas, DrawOp::Kind::FilledRect);
    ASSERT_EQ(rects.size(), 1u);
    expectPoint(rects[0]->a, {5, 5}, "rectangle");
    expectPoint(rects[0]->b, {500, 500}, "rectangle");
    EXPECT_EQ(rects[0]->colour, (Rgb{192, 255, 255}));

    struct Ring {
        double radius;
        int width;
        FillStyle fill;
        Rgb fillColour, colour;
    };
    const Rgb black{0, 0, 0}, green{0, 255, 0}, grey{192, 192, 192}, yellow{255, 255, 0}, red{128, 0, 0};
    const Ring rings[] = {
        {220, 2, FillStyle::HorizontalLines, green, black},
        {190, 2, FillStyle::HorizontalLines, green, black},
        {155, 2, FillStyle::HorizontalLines, green, black},
        {140, 1, FillStyle::Solid, grey, black},
        {120, 2, FillStyle::Solid, grey, black},
        {30, 4, FillStyle::HorizontalLines, yellow, red},
    };
    const auto circles = opsOf(canvas, DrawOp::Kind::Circle);
    // Circles are matched in drawing order, outermost first from 220 down to 30. An extra or
    // missing circle fails here before the loop.
    ASSERT_EQ(circles.size(), std::size(rings));
    for (std::size_t i = 0; i < circles.size(); ++i) {
        const std::string what = "ring " + std::to_string(rings[i].radius);
        expectPoint(circles[i]->a, {250, 250}, what);
        EXPECT_EQ(circles[i]->size, rings[i].radius) << what;
        EXPECT_EQ(circles[i]->width, rings[i].width) << what;
        EXPECT_EQ(circles[i]->fill, rings[i].fill) << what;
        EXPECT_EQ(circles[i]->fillColour, rings[i].fillColour) << what;
        EXPECT_EQ(circles[i]->colour, rings[i].colour) << what;
    }

    // Thirteen sign boundaries in light red from 140 to 190 (0 and 360
    // both drawn), thirty-seven ticks from 140 to 155.
    int boundaries = 0, ticks = 0;
    for (const DrawOp *line : opsOf(canvas, DrawOp::Kind::Line)) {
        // Every line in the background starts on the 140 ring. Colour alone then splits them: red
        // ones must reach 190, any other colour must stop at 155.
        EXPECT_NEAR(radiusOf(line->a), 140, 1e-9);
        if (line->colour == Rgb{255, 0, 0}) {
            ++boundaries;
            EXPECT_NEAR(radiusOf(line->b), 190, 1e-9);
        } else {
            ++ticks;
            EXPECT_NEAR(radiusOf(line->b), 155, 1e-9);
        }
    }
    EXPECT_EQ(boundaries, 13);
    EXPECT_EQ(ticks, 37);
    const DrawOp *aries = textOp(canvas, "BEL");
    ASSERT_TRUE(aries);
    expectPoint(aries->a, {280, 410}, "BEL");
    // The sign name is drawn in the label font at size 10, unbolded.
    EXPECT_EQ(aries->font, (FontSpec{"Arial Black", 10, false, false}));
    // Once the background is done, the drawing's current font is the 8.25-point one, not the label
    // font used for the sign names.
    EXPECT_EQ(d.font, (FontSpec{"MS Sans Serif", 8.25, false, false}));
}

TEST(Wheel, ChartDrawsTheAnglesAndTheHouseLabelsOfItsMethod)
{
    const ShippedFiles files = shippedFiles();
    const StudyInput marie = person(kMarie);
    const std::vector<std::string> angles = {"ASC", "DES", "MC", "FC"};
    struct Case {
        const char *method;
        std::vector<std::string> houses;
    };
    const Case cases[] = {
        {"Placidus", {"11", "5", "3", "9", "12", "6", "2", "8"}},
        {"Campanus", {"11", "5", "3", "9", "12", "6", "2", "8"}},
        {"Regiomontanus", {"11", "5", "3", "9", "12", "6", "2", "8"}},
        {"Ancienne", {" 1", " 2", " 3", " 4", " 5", " 6", " 7", " 8", " 9", " 10", " 11", " 12"}},
    };
    for (const Case &c : cases) {
        RecordingCanvas canvas;
        ChartDrawing d(canvas);
        // Marie's chart is built on this canvas with the case's house method; a refused chart
        // stops the case and prints its error.
        const ChartResult chart = BuildChart(d, marie, c.method, files.ephemeris());
        ASSERT_TRUE(chart.ok()) << chart.error;

        // The house marks are the texts at the outer end of their black
        // lines, in red Arial Black 10.
        std::vector<std::string> labels;
        const auto &ops = canvas.ops();
        // Each text is paired with the op two places before it. The pair counts only if that op is
        // a line whose colour equals a default Rgb, starts within radius 190, and ends exactly
        // where the text is anchored.
        for (std::size_t i = 2; i < ops.size(); ++i) {
            const DrawOp &text = ops[i], &line = ops[i - 2];
            if (text.kind != DrawOp::Kind::Text || line.kind != DrawOp::Kind::Line || !(line.colour == Rgb{}))
                continue;
            // The tolerance admits a start computed as 190 plus rounding noise. Lines starting
            // further out are skipped.
            if (radiusOf(line.a) > 190 + kTolerance) continue; // not a mark of this chart
            if (std::fabs(line.b.x - text.a.x) > 1e-9 || std::fabs(line.b.y - text.a.y) > 1e-9) continue;
            EXPECT_EQ(text.font, (FontSpec{"Arial Black", 10, false, false})) << c.method << text.text;
            EXPECT_EQ(text.colour, (Rgb{128, 0, 0})) << c.method << text.text;
            labels.push_back(text.text);
        }
        std::vector<std::string> expected = angles;
        expected.insert(expected.end(), c.houses.begin(), c.houses.end());
        // The four angles come first, then the method's house labels in drawing order. The
        // quadrant methods list eight cusps, leaving out 1, 4, 7 and 10. Ancienne draws all
        // twelve, each with a leading blank.
        EXPECT_EQ(labels, expected) << c.method;

        // ASC from the centre to 230 at the ascendant, DES opposite.
        const DrawOp *asc = textOp(canvas, "ASC");
        const DrawOp *des = textOp(canvas, "DES");
        ASSERT_TRUE(asc && des);
        expectPoint(asc->a, WheelPoint(chart.state.Ascendant, 230), "ASC");
        // With the centre at (250, 250), the opposite point is (500 − x, 500 − y).
        expectPoint(des->a, {500 - asc->a.x, 500 - asc->a.y}, "DES");
        // Treats the op two places before the ASC text in the canvas's list as its line, which
        // must run from the centre to the text.
        const DrawOp &ascLine = *(asc - 2);
        expectPoint(ascLine.a, {250, 250}, "ASC line");
        expectPoint(ascLine.b, asc->a, "ASC line");

        // The ten bodies with their three-letter names on their circles:
        // Uranus, Neptune, Pluto and the Moon, clear of the others, at
        // their bodies' places; the crowded Sun, Mercury, Venus and
        // Jupiter spread, and Saturn and Mars, whose labels touched.
        const char *names[] = {"SOL", "MER", "VEN", "MAR", "JUP", "SAT", "URA", "NEP", "PLU", "LUN"};
        for (std::size_t k = 0; k < 10; ++k) {
            const DrawOp *name = textOp(canvas, names[k]);
            ASSERT_TRUE(name) << names[k];
            // Every name must lie on its body's own inner circle, whether it was moved or not.
            EXPECT_NEAR(radiusOf(name->a), kBodyInnerRadius[k], 1e-9) << names[k];
            const Point body = WheelPoint(chart.state.points[k].longitude, kBodyInnerRadius[k]);
            // Indices 6 to 9 are URA, NEP, PLU and LUN, which must sit exactly on their bodies.
            // Indices 0 to 5 must have moved more than half a pixel.
            if (k >= 6)
                expectPoint(name->a, body, names[k]);
            else
                EXPECT_GT(std::hypot(name->a.x - body.x, name->a.y - body.y), 0.5) << names[k];
        }
        EXPECT_EQ(textOp(canvas, "SOL")->font, (FontSpec{"Arial Black", 10, false, false}));
        EXPECT_EQ(textOp(canvas, "LUN")->font, (FontSpec{"Arial Black", 8, true, false}));
        // The method line sits at the same place, (550, 160), as in the header test.
        EXPECT_EQ(textOp(canvas, " Méthode :  " + std::string(c.method))->a, (Point{550, 160}));
    }
}

TEST(Wheel, HeaderLinesAtTheirPlaces)
{
    RecordingCanvas canvas;
    ChartDrawing d(canvas);
    DrawChartHeader(d, person(kMarie), "Campanus");
    struct Line {
        const char *text;
        Point at;
    };
    const Line lines[] = {
        {" Thème Astral", {500, 0}},
        {" De : Marie  Dupont", {550, 30}},
        {"Né(e) à : Paris", {550, 60}},
        {" Position =  N  48.52 ; E -2.2", {550, 100}},
        {" Le  Dimanche   12. 3. 1950", {550, 120}},
        {"A  14.3  h.", {550, 140}},
        {" Méthode :  Campanus", {550, 160}},
    };
    const auto texts = opsOf(canvas, DrawOp::Kind::Text);
    ASSERT_EQ(texts.size(), std::size(lines));
    for (std::size_t i = 0; i < texts.size(); ++i) {
        EXPECT_EQ(texts[i]->text, lines[i].text);
        EXPECT_EQ(texts[i]->a, lines[i].at) << lines[i].text;
    }
    EXPECT_EQ(texts[0]->font, (FontSpec{"Arial Black", 12, true, false}));
    EXPECT_EQ(texts[1]->font, (FontSpec{"Arial Black", 9, false, false}));
}

TEST(Wheel, SkyOfTheDayLineAndBodiesOfThatDay)
{
    const ShippedFiles files = shippedFiles();
    const StudyInput marie = person(kMarie);
    RecordingCanvas own;
    ChartDrawing ownDrawing(own);
    // A birth chart without a sky day, built on its own canvas, serves as the reference for the
    // angles and the Sun sign.
    const ChartResult birth = BuildChart(ownDrawing, marie, "Placidus", files.ephemeris());

    const auto sky = skyEphemerisDay("14/07/2001");
    ASSERT_TRUE(sky);
    RecordingCanvas canvas;
    ChartDrawing d(canvas);
    // Passing the parsed sky day as the fifth argument draws that day's bodies over the study's
    // houses.
    const ChartResult chart = BuildChart(d, marie, "Placidus", files.ephemeris(), sky);
    ASSERT_TRUE(chart.ok());
    const DrawOp *line = textOp(canvas, "Ciel du :Samedi  14/07/2001");
    ASSERT_TRUE(line);
    EXPECT_EQ(line->a, (Point{500, 310}));
    EXPECT_EQ(line->colour, (Rgb{128, 0, 0}));
    EXPECT_EQ(line->font, (FontSpec{"Arial Black", 10, false, false}));
    // Drawn after the house marks and before the Sun.
    EXPECT_LT(line, textOp(canvas, "SOL"));
    EXPECT_GT(line, textOp(canvas, "FC"));
    // The study's own houses and Sun sign, the bodies of 14 July 2001 (the
    // Sun in Cancer).
    EXPECT_EQ(chart.state.Ascendant, birth.state.Ascendant);
    EXPECT_EQ(chart.state.SunSign, birth.state.SunSign);
    // Index 0 is the Sun: its sign must come from the sky day, and the birth chart's Sun must be
    // in another sign.
    EXPECT_EQ(chart.state.points[0].sign, "Cancer");
    EXPECT_NE(birth.state.points[0].sign, "Cancer");
}

TEST(Wheel, RefusedChartDrawsNoWheel)
{
    const ShippedFiles files = shippedFiles();
    // Coordinates are strings with comma decimals; the latitude lies beyond the polar circle,
    // which the chart refuses.
    StudyInput north = person({"Nord", "Ola", "Tromsø", "69,39", "-18,57", "01/01/1990", "12,00"});
    struct Case {
        const char *what;
        const StudyInput *input;
        Ephemeris ephemeris;
        const char *reason;
    };
    const Case cases[] = {
        {"polar latitude", &north, files.ephemeris(), "cercle polaire"},
        {"no ephemeris files", &north, Ephemeris{}, "Soleil.pdb"},
    };
    for (const Case &c : cases) {
        RecordingCanvas canvas;
        ChartDrawing d(canvas);
        const ChartResult chart = BuildChart(d, *c.input, "Placidus", c.ephemeris);
        EXPECT_FALSE(chart.ok()) << c.what;
        // A refused chart clears the canvas once and draws no lines or circles. It draws one
        // wrapped text holding the reason, and the header is still drawn.
        EXPECT_EQ(canvas.clearCount(), 1) << c.what;
        EXPECT_TRUE(opsOf(canvas, DrawOp::Kind::Line).empty()) << c.what;
        EXPECT_TRUE(opsOf(canvas, DrawOp::Kind::Circle).empty()) << c.what;
        const auto reasons = opsOf(canvas, DrawOp::Kind::WrappedText);
        ASSERT_EQ(reasons.size(), 1u) << c.what;
        EXPECT_NE(reasons[0]->text.find(c.reason), std::string::npos) << reasons[0]->text;
        EXPECT_TRUE(textOp(canvas, " De : Ola  Nord")) << c.what;
    }
}

TEST(Wheel, DatesOutsideTheCheckedYearsAreDrawnWithAWarning)
{
    const ShippedFiles files = shippedFiles();
    struct Case {
        const char *date, *hour; // Universal Time
        const char *sky;         // "" for the birth chart
        const char *warning;     // "" for none
    } cases[] = {
        {"12/03/1950", "14,30", "", ""},
        {"01/01/1900", "0", "", ""},
        {"31/12/2100", "23,59", "", ""},
        {"31/12/1899", "23,59", "", "le thème est calculé pour le 31/12/1899"},
        {"01/01/2101", "0", "", "le thème est calculé pour le 01/01/2101"},
        {"26/02/1802", "22,21", "", "le thème est calculé pour le 26/02/1802"},
        {"12/03/1950", "14,30", "01/01/2150", "le ciel du jour est calculé pour le 01/01/2150"},
        {"12/03/1950", "14,30", "31/12/2100", ""},
    };
    for (const Case &c : cases) {
        const StudyInput input = person({"Dupont", "Marie", "Paris", "48,52", "-2,2", c.date, c.hour});
        std::optional<SkyDate> sky;
        // A non-empty sky string is parsed into a sky day; an empty one leaves the optional unset,
        // so the birth chart alone is built.
        if (*c.sky) sky = skyEphemerisDay(c.sky);
        RecordingCanvas canvas;
        ChartDrawing d(canvas);
        const ChartResult chart = BuildChart(d, input, "Placidus", files.ephemeris(), sky);
        ASSERT_TRUE(chart.ok()) << c.date;
        const auto wrapped = opsOf(canvas, DrawOp::Kind::WrappedText);
        // Dates inside the checked years, both end days included, give no warning and no wrapped
        // text.
        if (!*c.warning) {
            EXPECT_EQ(chart.warning, "") << c.date << " " << c.sky;
            EXPECT_TRUE(wrapped.empty()) << c.date;
            continue;
        }
        // rfind with position 0 succeeds only at the start, so this checks that the warning begins
        // with the fixed prefix, the case's own wording and the year range.
        EXPECT_EQ(
            chart.warning.rfind(std::string("Attention : ") + c.warning + ", hors des années 1900 à 2100", 0),
            0u)
            << chart.warning;
        // Drawn with the wheel, beside it.
        ASSERT_EQ(wrapped.size(), 1u) << c.date;
        EXPECT_EQ(wrapped[0]->text, chart.warning);
        // Out-of-range dates still draw the wheel: the warning goes to kChartWarningPlace, and the
        // circles are present.
        EXPECT_EQ(wrapped[0]->a, kChartWarningPlace);
        EXPECT_FALSE(opsOf(canvas, DrawOp::Kind::Circle).empty());
    }
}

TEST(Wheel, PrintedNumbersCarryTheirBlanks)
{
    EXPECT_EQ(printedNumber(1), " 1 ");
    EXPECT_EQ(printedNumber(12), " 12 ");
    // A negative number has no leading blank, its minus sign takes that place. Every shown case
    // keeps the trailing blank.
    EXPECT_EQ(printedNumber(-3), "-3 ");
}

namespace {

// A computed chart whose ten bodies stand at the given longitudes (degrees).
ChartResult bodiesAt(const std::array<double, 10> &degrees)
{
    // Only each body's name and longitude are set; every other field keeps its default.
    ChartResult chart;
    for (std::size_t k = 0; k < 10; ++k) {
        chart.state.points[k].name = kPointNames[k];
        chart.state.points[k].longitude = deg(degrees[k]);
    }
    return chart;
}

// A body's label as drawn, with the box the spreading keeps for it.
struct DrawnLabel {
    // Points at the text op in the canvas, so a DrawnLabel is valid only while that canvas lives.
    const DrawOp *text = nullptr;
    Point body; // the body's place on the label's circle
    TextBox box;
    // Measured as atan2(dx, dy) from the centre, so 0 is straight below and pi/2 is to the right,
    // matching longitudes.
    double angle = 0; // of the label's corner around the centre, radians
};

std::vector<DrawnLabel> drawnLabels(const RecordingCanvas &canvas, const ChartResult &chart)
{
    const char *names[] = {"SOL", "MER", "VEN", "MAR", "JUP", "SAT", "URA", "NEP", "PLU", "LUN"};
    std::vector<DrawnLabel> labels;
    for (std::size_t k = 0; k < 10; ++k) {
        DrawnLabel label;
        label.text = textOp(canvas, names[k]);
        EXPECT_TRUE(label.text) << names[k];
        // One missing name records a failure and returns an empty list, which the caller's size
        // check then rejects.
        if (!label.text) return {};
        label.body = WheelPoint(chart.state.points[k].longitude, kBodyInnerRadius[k]);
        // The box is estimated from the drawn text and font, the same estimate the spreading is
        // checked against.
        label.box = EstimatedTextBox(label.text->text, label.text->font);
        label.angle = std::atan2(label.text->a.x - kWheelCentre, label.text->a.y - kWheelCentre);
        labels.push_back(label);
    }
    return labels;
}

bool boxesMeet(const DrawnLabel &a, const DrawnLabel &b)
{
    // Boxes run right and down from the text's anchor. Strict comparisons mean boxes that only
    // touch along an edge do not count as meeting.
    return a.text->a.x < b.text->a.x + b.box.width && b.text->a.x < a.text->a.x + a.box.width &&
           a.text->a.y < b.text->a.y + b.box.height && b.text->a.y < a.text->a.y + a.box.height;
}

// From a to b the short way round, in (-pi, pi].
double turnBetween(double a, double b)
{
    // remainder returns a value in [−pi, pi]; −pi is moved to pi. For a = 350 and b = 10 degrees,
    // this gives +20 degrees.
    double t = std::remainder(b - a, 2 * PI);
    return t <= -PI ? t + 2 * PI : t;
}

} // namespace

TEST(Wheel, LabelsOfCloseBodiesSpreadAlongTheirCirclesWithoutMeeting)
{
    // Bodies in the order SOL MER VEN MAR JUP SAT URA NEP PLU LUN.
    struct Case {
        const char *what;
        std::array<double, 10> degrees;
        // Indices of bodies whose label must stay exactly on the body; all others are expected to
        // move.
        std::vector<std::size_t> apart; // bodies whose labels stay on their bodies
    };
    const Case cases[] = {
        {"nothing close", {0, 36, 72, 108, 144, 180, 216, 252, 288, 324}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {"Venus on the Sun", {100, 150, 100.4, 200, 240, 280, 320, 0, 40, 60}, {1, 3, 4, 5, 6, 7, 8, 9}},
        {"three within two degrees", {200, 201, 199, 250, 290, 330, 10, 50, 90, 130}, {3, 4, 5, 6, 7, 8, 9}},
        {"seven within six degrees", {120, 121, 122, 123, 124, 125, 126, 250, 300, 350}, {7, 8, 9}},
        {"across 0 degrees", {358, 359.5, 0.5, 2, 60, 100, 140, 180, 220, 260}, {4, 5, 6, 7, 8, 9}},
        {"at the very same place", {300, 300, 300, 300, 40, 80, 120, 160, 200, 240}, {4, 5, 6, 7, 8, 9}},
        {"a cluster pushed into the next one", {40, 41, 42, 75, 76, 77, 180, 230, 280, 330}, {6, 7, 8, 9}},
        {"the Moon with Pluto", {0, 40, 80, 120, 160, 200, 240, 280, 330, 331}, {0, 1, 2, 3, 4, 5, 6, 7}},
        {"ten in one sign", {10, 12, 14, 16, 18, 20, 22, 24, 26, 28}, {}},
        {"ten at one degree", {45, 45, 45, 45, 45, 45, 45, 45, 45, 45}, {}},
    };
    for (const Case &c : cases) {
        const ChartResult chart = bodiesAt(c.degrees);
        RecordingCanvas canvas;
        ChartDrawing d(canvas);
        DrawChart(d, person(kMarie), "Placidus", chart);
        const std::vector<DrawnLabel> labels = drawnLabels(canvas, chart);
        ASSERT_EQ(labels.size(), 10u) << c.what;

        for (std::size_t i = 0; i < 10; ++i)
            for (std::size_t j = i + 1; j < 10; ++j)
                EXPECT_FALSE(boxesMeet(labels[i], labels[j]))
                    << c.what << ": " << labels[i].text->text << " meets " << labels[j].text->text;

        // Sums the signed turn from each body to its label. A spread that shifts some labels one
        // way and others back equally leaves it at 0.
        double drift = 0;
        int leaders = 0;
        for (std::size_t k = 0; k < 10; ++k) {
            const DrawnLabel &label = labels[k];
            const std::string what = std::string(c.what) + ", " + label.text->text;
            const bool inPlace = std::find(c.apart.begin(), c.apart.end(), k) != c.apart.end();
            if (inPlace) expectPoint(label.text->a, label.body, what);
            drift += turnBetween(chart.state.points[k].longitude, label.angle);
            // A moved label is joined to its body's place by one thin line
            // in the marker's colour, ending on the label's box.
            const Point corner = label.text->a;
            const Rgb colour = k == 0 ? Rgb{128, 0, 0} : Rgb{0, 0, 128};
            int joined = 0;
            for (const DrawOp *line : opsOf(canvas, DrawOp::Kind::Line)) {
                if (std::hypot(line->a.x - label.body.x, line->a.y - label.body.y) > 1e-9) continue;
                // A line from the body's place that ends on radius 180 for the Sun, or 140 for the
                // others, is that body's marker, not a leader.
                if (std::fabs(radiusOf(line->b) - (k == 0 ? 180 : 140)) < 1e-9) continue; // the marker
                ++joined;
                EXPECT_EQ(line->colour, colour) << what;
                EXPECT_EQ(line->width, 1) << what;
                // Distance from the line's end to the label box, zero inside it. For a corner at x
                // = 100, width 30 and an end at x = 135, this gives max(−35, 0, 5) = 5.
                const double dx =
                    std::max({corner.x - line->b.x, 0.0, line->b.x - corner.x - label.box.width});
                const double dy =
                    std::max({corner.y - line->b.y, 0.0, line->b.y - corner.y - label.box.height});
                EXPECT_LT(std::hypot(dx, dy), 1e-9) << what << ": the line ends off the label";
                // The end must also lie on one of the box's four sides, so a leader stops at the
                // box instead of ending inside it.
                const bool onEdge = std::fabs(line->b.x - corner.x) < 1e-9 ||
                                    std::fabs(line->b.x - corner.x - label.box.width) < 1e-9 ||
                                    std::fabs(line->b.y - corner.y) < 1e-9 ||
                                    std::fabs(line->b.y - corner.y - label.box.height) < 1e-9;
                EXPECT_TRUE(onEdge) << what << ": the line runs into the label";
            }
            // A label moved but still over its body's place needs none.
            const double offX =
                std::max({corner.x - label.body.x, 0.0, label.body.x - corner.x - label.box.width});
            const double offY =
                std::max({corner.y - label.body.y, 0.0, label.body.y - corner.y - label.box.height});
            // One leader is expected only when the body's place is at least a pixel outside the
            // box; a label still covering its place gets none.
            EXPECT_EQ(joined, std::hypot(offX, offY) >= 1 ? 1 : 0) << what;
            leaders += joined;
        }
        // As near their bodies as they can be: each group of labels keeps
        // its bodies' mean angle.
        EXPECT_NEAR(drift, 0, 1e-9) << c.what;
        // When any label in the case is moved, at least one leader must appear somewhere.
        if (c.apart.size() < 10) {
            EXPECT_GT(leaders, 0) << c.what;
        }

        // The labels keep their bodies' order round the wheel (leaders do
        // not cross): sorted by body, the labels turn one way.
        std::vector<std::size_t> byBody(10);
        std::iota(byBody.begin(), byBody.end(), 0);
        // Bodies are ordered by longitude; stable sorting keeps equal longitudes in body order, as
        // in the cases with shared degrees.
        std::stable_sort(byBody.begin(), byBody.end(),
                         [&](std::size_t a, std::size_t b) { return c.degrees[a] < c.degrees[b]; });
        double around = 0;
        for (std::size_t i = 0; i < 10; ++i) {
            // Each forward step between neighbours is wrapped into [0, 2pi). If the labels go
            // round once in body order, the steps sum to exactly 2pi. A swapped pair adds a
            // near-full turn and gives about 4pi.
            const double step =
                std::remainder(labels[byBody[(i + 1) % 10]].angle - labels[byBody[i]].angle, 2 * PI);
            around += step < 0 ? step + 2 * PI : step;
        }
        EXPECT_NEAR(around, 2 * PI, 1e-6) << c.what << ": labels out of their bodies' order";
    }
}

TEST(Wheel, RingLabelsWithoutRoomGoEvenlyRound)
{
    // An empty list gives no angles.
    EXPECT_TRUE(SpreadRingLabels({}).empty());
    // A single label comes back at its body's angle unchanged, even beyond 2pi, as with 400
    // degrees here.
    EXPECT_EQ(SpreadRingLabels({{deg(400), 100, {30, 15}}}), std::vector<double>{deg(400)});

    // Twelve wide labels on a small circle: no room, so equal steps, in
    // the bodies' order, their mean angle kept.
    std::vector<RingLabel> crowded;
    for (int i = 0; i < 12; ++i)
        crowded.push_back({deg(350 + 2.0 * i), 40, {60, 20}});
    const std::vector<double> placed = SpreadRingLabels(crowded);
    ASSERT_EQ(placed.size(), 12u);
    double drift = 0;
    for (std::size_t i = 0; i < 12; ++i) {
        // Consecutive placed angles must differ by 30 degrees modulo a full turn, which gives
        // twelve equal steps.
        EXPECT_NEAR(std::remainder(placed[(i + 1) % 12] - placed[i] - deg(30), 2 * PI), 0, 1e-9) << i;
        // Placed angles are normalised to [0, 2pi), unlike the single-label case above.
        EXPECT_GE(placed[i], 0);
        EXPECT_LT(placed[i], 2 * PI);
        drift += turnBetween(crowded[i].longitude, placed[i]);
    }
    EXPECT_NEAR(drift, 0, 1e-9);

    // Fourteen labels that fill much of their circle, their bodies thrown
    // anywhere: wherever the groups push into each other, across 0
    // degrees too, no two boxes meet.
    for (std::uint32_t seed = 1; seed <= 200; ++seed) {
        std::mt19937 random(seed);
        std::vector<RingLabel> thrown;
        for (int i = 0; i < 14; ++i)
            thrown.push_back({deg(static_cast<double>(random() % 3600) / 10), 60.0 + 5 * (i % 3), {20, 10}});
        const std::vector<double> round = SpreadRingLabels(thrown);
        ASSERT_EQ(round.size(), thrown.size());
        for (std::size_t i = 0; i < round.size(); ++i)
            for (std::size_t j = i + 1; j < round.size(); ++j) {
                const Point a = WheelPoint(round[i], thrown[i].radius),
                            b = WheelPoint(round[j], thrown[j].radius);
                // Two boxes 20 by 10 are apart when their anchor points differ by at least 20 in x
                // or by at least 10 in y.
                ASSERT_TRUE(std::fabs(a.x - b.x) >= 20 || std::fabs(a.y - b.y) >= 10)
                    << seed << ": " << i << " " << j;
            }
    }
}
