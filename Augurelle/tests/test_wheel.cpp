// The chart wheel as drawn on a recording canvas: where each step puts its
// lines and texts, in the window's pixels (centre 250, 250; longitude 0
// straight below, 90 degrees to the right).
#include "astro/calendar.h"
#include "chart/wheel.h"
#include "chartfixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <optional>

using namespace augurelle;

namespace {

constexpr double kTolerance = 1e-9;

double deg(double degrees)
{
    return degrees * PI / 180;
}

void expectPoint(Point actual, Point expected, const std::string &what)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-6) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-6) << what;
}

std::vector<const DrawOp *> opsOf(const RecordingCanvas &canvas, DrawOp::Kind kind)
{
    std::vector<const DrawOp *> found;
    for (const DrawOp &op : canvas.ops())
        if (op.kind == kind) found.push_back(&op);
    return found;
}

const DrawOp *textOp(const RecordingCanvas &canvas, const std::string &text)
{
    for (const DrawOp &op : canvas.ops())
        if (op.kind == DrawOp::Kind::Text && op.text == text) return &op;
    return nullptr;
}

double radiusOf(Point p)
{
    return std::hypot(p.x - kWheelCentre, p.y - kWheelCentre);
}

} // namespace

TEST(Wheel, BodyMarkersPointFromTheCentreAtTheirLongitude)
{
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
        EXPECT_EQ(canvas.ops()[canvas.ops().size() - 2].kind, DrawOp::Kind::Point) << c.name;
        // Only the Sun carries a small circle at its outer end.
        const auto circles = opsOf(canvas, DrawOp::Kind::Circle);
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
        const double at = deg(std::fmod(355 + 30.0 * static_cast<double>(i), 360));
        expectPoint(lines[i]->a, WheelPoint(at, i == 0 ? 120 : 130), "line " + std::to_string(i + 1));
        expectPoint(lines[i]->b, WheelPoint(at, 140), "line " + std::to_string(i + 1));
        EXPECT_EQ(lines[i]->colour, (Rgb{128, 0, 0}));
    }
    // The numbers, printed with their blanks, in the middle of each sector.
    const DrawOp *one = textOp(canvas, " 1 ");
    ASSERT_TRUE(one);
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
    EXPECT_EQ(aries->font, (FontSpec{"Arial Black", 10, false, false}));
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
        const ChartResult chart = BuildChart(d, marie, c.method, files.ephemeris());
        ASSERT_TRUE(chart.ok()) << chart.error;

        // The house marks are the texts at the outer end of their black
        // lines, in red Arial Black 10.
        std::vector<std::string> labels;
        const auto &ops = canvas.ops();
        for (std::size_t i = 2; i < ops.size(); ++i) {
            const DrawOp &text = ops[i], &line = ops[i - 2];
            if (text.kind != DrawOp::Kind::Text || line.kind != DrawOp::Kind::Line || !(line.colour == Rgb{}))
                continue;
            if (radiusOf(line.a) > 190 + kTolerance) continue; // not a mark of this chart
            if (std::fabs(line.b.x - text.a.x) > 1e-9 || std::fabs(line.b.y - text.a.y) > 1e-9) continue;
            EXPECT_EQ(text.font, (FontSpec{"Arial Black", 10, false, false})) << c.method << text.text;
            EXPECT_EQ(text.colour, (Rgb{128, 0, 0})) << c.method << text.text;
            labels.push_back(text.text);
        }
        std::vector<std::string> expected = angles;
        expected.insert(expected.end(), c.houses.begin(), c.houses.end());
        EXPECT_EQ(labels, expected) << c.method;

        // ASC from the centre to 230 at the ascendant, DES opposite.
        const DrawOp *asc = textOp(canvas, "ASC");
        const DrawOp *des = textOp(canvas, "DES");
        ASSERT_TRUE(asc && des);
        expectPoint(asc->a, WheelPoint(chart.state.Ascendant, 230), "ASC");
        expectPoint(des->a, {500 - asc->a.x, 500 - asc->a.y}, "DES");
        const DrawOp &ascLine = *(asc - 2);
        expectPoint(ascLine.a, {250, 250}, "ASC line");
        expectPoint(ascLine.b, asc->a, "ASC line");

        // The ten bodies with their three-letter names at their radii.
        const char *names[] = {"SOL", "MER", "VEN", "MAR", "JUP", "SAT", "URA", "NEP", "PLU", "LUN"};
        for (std::size_t k = 0; k < 10; ++k) {
            const DrawOp *name = textOp(canvas, names[k]);
            ASSERT_TRUE(name) << names[k];
            expectPoint(name->a, WheelPoint(chart.state.points[k].longitude, kBodyInnerRadius[k]), names[k]);
        }
        EXPECT_EQ(textOp(canvas, "SOL")->font, (FontSpec{"Arial Black", 10, false, false}));
        EXPECT_EQ(textOp(canvas, "LUN")->font, (FontSpec{"Arial Black", 8, true, false}));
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
    const ChartResult birth = BuildChart(ownDrawing, marie, "Placidus", files.ephemeris());

    const auto sky = skyEphemerisDay("14/07/2001");
    ASSERT_TRUE(sky);
    RecordingCanvas canvas;
    ChartDrawing d(canvas);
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
    EXPECT_EQ(chart.state.points[0].sign, "Cancer");
    EXPECT_NE(birth.state.points[0].sign, "Cancer");
}

TEST(Wheel, RefusedChartDrawsNoWheel)
{
    const ShippedFiles files = shippedFiles();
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
        if (*c.sky) sky = skyEphemerisDay(c.sky);
        RecordingCanvas canvas;
        ChartDrawing d(canvas);
        const ChartResult chart = BuildChart(d, input, "Placidus", files.ephemeris(), sky);
        ASSERT_TRUE(chart.ok()) << c.date;
        const auto wrapped = opsOf(canvas, DrawOp::Kind::WrappedText);
        if (!*c.warning) {
            EXPECT_EQ(chart.warning, "") << c.date << " " << c.sky;
            EXPECT_TRUE(wrapped.empty()) << c.date;
            continue;
        }
        EXPECT_EQ(
            chart.warning.rfind(std::string("Attention : ") + c.warning + ", hors des années 1900 à 2100", 0),
            0u)
            << chart.warning;
        // Drawn with the wheel, beside it.
        ASSERT_EQ(wrapped.size(), 1u) << c.date;
        EXPECT_EQ(wrapped[0]->text, chart.warning);
        EXPECT_EQ(wrapped[0]->a, kChartWarningPlace);
        EXPECT_FALSE(opsOf(canvas, DrawOp::Kind::Circle).empty());
    }
}

TEST(Wheel, PrintedNumbersCarryTheirBlanks)
{
    EXPECT_EQ(printedNumber(1), " 1 ");
    EXPECT_EQ(printedNumber(12), " 12 ");
    EXPECT_EQ(printedNumber(-3), "-3 ");
}
