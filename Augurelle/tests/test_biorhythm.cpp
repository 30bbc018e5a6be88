// The biorhythm chart of a month, recorded: the month asked for, the frame
// and its legend, the day numbers, the three curves sampled on the formulas
// x = 32 + 18 (t - d0), y = 300 - 100 sin(2 pi t / P), and the "Critique"
// marks where a curve meets its zero line.
#include "astro/calendar.h"
#include "biorhythm/biorhythm.h"
#include "chart/canvas.h"
#include "chart/wheel.h"
#include "study/studyinput.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

using namespace augurelle;

namespace {

StudyInput bornOn(const char *date, const char *hour)
{
    StudyInput input;
    EXPECT_FALSE(ReadFields({"Durand", "Léa", "Nantes", "47,13", "1,33", date, hour}, input));
    Affichage(input);
    return input;
}

std::vector<DrawOp> monthDrawing(const StudyInput &input, StudyMonth month)
{
    RecordingCanvas canvas;
    ChartDrawing d(canvas);
    DrawBiorhythmHeading(d, input);
    DrawBiorhythmMonth(d, input, month);
    return canvas.ops();
}

std::vector<const DrawOp *> texts(const std::vector<DrawOp> &ops, const std::string &text)
{
    std::vector<const DrawOp *> found;
    for (const DrawOp &op : ops)
        if (op.kind == DrawOp::Kind::Text && op.text == text) found.push_back(&op);
    return found;
}

} // namespace

TEST(Biorhythms, StudyMonthAnswers)
{
    const std::pair<const char *, std::optional<StudyMonth>> cases[] = {
        {"03/2025", StudyMonth{3, 2025}}, {"3/2025", StudyMonth{3, 2025}}, {" 12/1999 ", StudyMonth{12, 1999}},
        {"13/2025", std::nullopt},        {"0/2025", std::nullopt},        {"", std::nullopt},
        {"mars 2025", std::nullopt},      {"3/25", std::nullopt},          {"03/20255", std::nullopt},
        {"/2025", std::nullopt},          {"-3/2025", std::nullopt},       {"03/0000", std::nullopt},
    };
    for (const auto &[answer, month] : cases)
        EXPECT_EQ(ReadStudyMonth(answer), month) << answer;
    EXPECT_EQ(StudyMonthText({3, 2025}), "03/2025");
    EXPECT_NE(StudyMonthRefusal("13/2025").find("« 13/2025 » n'est pas un mois"), std::string::npos);
    EXPECT_NE(StudyMonthRefusal("").find("Aucun mois"), std::string::npos);

    const std::pair<StudyMonth, int> days[] = {{{2, 2024}, 29}, {{2, 2023}, 28}, {{2, 1900}, 28},
                                               {{2, 2000}, 29}, {{4, 2025}, 30}, {{12, 2025}, 31}};
    for (const auto &[month, n] : days)
        EXPECT_EQ(DaysInMonth(month), n) << month.month << "/" << month.year;
    EXPECT_EQ(MonthName(8), "Aout");
    EXPECT_EQ(MonthName(12), "Décembre");
}

TEST(Biorhythms, BornOnTheFirstAtMidnightEveryCurveIsCriticalOnDayOne)
{
    const StudyInput input = bornOn("01/03/1950", "0");
    EXPECT_EQ(DaysFromBirth(input, {3, 1950}), 0.0);
    const std::vector<DrawOp> ops = monthDrawing(input, {3, 1950});
    // Each curve's first sample is at t = 0: a mark below day 1, 110 pixels
    // long, its word 2 c pixels further in the curve's colour.
    std::map<int, int> onDayOne; // palette -> marks
    for (const BiorhythmCurve &curve : kBiorhythmCurves) {
        const Rgb colour = PaletteColour(curve.palette);
        for (const DrawOp *op : texts(ops, "Critique"))
            if (op->a.x == 32 && op->colour == colour) {
                EXPECT_DOUBLE_EQ(op->a.y, 300 + 110 + 2 * curve.palette) << curve.name;
                ++onDayOne[curve.palette];
            }
        bool segment = false;
        for (const DrawOp &op : ops)
            segment = segment || (op.kind == DrawOp::Kind::Line && op.a == Point{32, 300} &&
                                  op.b == Point{32, 410} && op.colour == colour && op.width == 2);
        EXPECT_TRUE(segment) << curve.name;
    }
    EXPECT_EQ(onDayOne, (std::map<int, int>{{1, 1}, {4, 1}, {10, 1}}));
}

TEST(Biorhythms, CurvesFollowTheirFormulas)
{
    const StudyInput input = bornOn("17/09/1984", "6,45");
    const StudyMonth month{5, 2025};
    const double d0 = DaysFromBirth(input, month);
    EXPECT_NEAR(d0, DayNumber(1, 5, 2025) - DayNumber(17, 9, 1984) - 6.75 / 24, 1e-6);
    const std::vector<DrawOp> ops = monthDrawing(input, month);

    for (const BiorhythmCurve &curve : kBiorhythmCurves) {
        const Rgb colour = PaletteColour(curve.palette);
        std::vector<Point> points;
        for (const DrawOp &op : ops)
            if (op.kind == DrawOp::Kind::Point && op.colour == colour && op.width == 2 && op.a.y != 170)
                points.push_back(op.a);
        // From day 1 to day 31, every step.
        ASSERT_EQ(points.size(), static_cast<std::size_t>(std::lround(30 / curve.step)) + 1) << curve.name;
        EXPECT_DOUBLE_EQ(points.front().x, 32);
        EXPECT_NEAR(points.back().x, 32 + 18 * 30, 1e-6);
        for (const Point &p : points) {
            const double t = d0 + (p.x - 32) / 18;
            EXPECT_NEAR(p.y, 300 - 100 * std::sin(2 * PI * t / curve.period), 1e-6) << curve.name;
            EXPECT_TRUE(p.y >= 200 - 1e-9 && p.y <= 400 + 1e-9);
        }
        // Each time the curve crosses its zero line within the month, a
        // sample close enough to it carries a mark: the body's curve, with
        // its fine step, marks every crossing.
        int crossings = 0, marked = 0;
        const auto critical = texts(ops, "Critique");
        for (double t = std::ceil(2 * d0 / curve.period) * curve.period / 2; t <= d0 + 30;
             t += curve.period / 2) {
            ++crossings;
            const double x = 32 + 18 * (t - d0);
            for (const DrawOp *op : critical)
                if (op->colour == colour && std::abs(op->a.x - x) < 18 * curve.step) {
                    ++marked;
                    break;
                }
        }
        EXPECT_GE(crossings, 1) << curve.name;
        if (curve.palette == 4) {
            EXPECT_EQ(marked, crossings);
        }
        // A mark hangs from a sample within half a pixel of the zero line.
        for (const DrawOp *op : critical)
            if (op->colour == colour) {
                EXPECT_NEAR(op->a.y - 110 - 2 * curve.palette, 300, 0.5);
            }
    }
}

TEST(Biorhythms, FrameLegendAndDaysOfALeapFebruary)
{
    const StudyInput input = bornOn("29/02/1996", "12");
    const std::vector<DrawOp> ops = monthDrawing(input, {2, 2024});
    ASSERT_FALSE(texts(ops, " B I O R Y T H M E S").empty());
    EXPECT_EQ(texts(ops, " B I O R Y T H M E S")[0]->a, (Point{200, 0}));
    EXPECT_EQ(texts(ops, " De : Léa  Durand")[0]->a, (Point{200, 30}));
    EXPECT_EQ(texts(ops, "Né(e) à : Nantes")[0]->a, (Point{100, 50}));
    EXPECT_EQ(texts(ops, "A  12  h.")[0]->a, (Point{350, 70}));
    const auto title = texts(ops, "Pour le Mois de  Février  2024");
    ASSERT_EQ(title.size(), 1u);
    EXPECT_EQ(title[0]->a, (Point{200, 100}));
    EXPECT_EQ(title[0]->font.points, 12);

    // 29 days, each numbered on the zero line at its samples' place.
    for (int k = 1; k <= 29; ++k) {
        const auto label = texts(ops, std::to_string(k));
        ASSERT_EQ(label.size(), 1u) << k;
        EXPECT_EQ(label[0]->a, (Point{18.0 * k + 14, 300})) << k;
    }
    EXPECT_TRUE(texts(ops, "30").empty());

    // The light cyan box, its zero line and its four thick sides.
    int box = 0, sides = 0, zero = 0;
    for (const DrawOp &op : ops) {
        if (op.kind == DrawOp::Kind::FilledRect && op.a == Point{5, 150} && op.b == Point{620, 450} &&
            op.colour == Rgb{192, 255, 255})
            ++box;
        if (op.kind == DrawOp::Kind::Line && op.colour == PaletteColour(0)) {
            if (op.width == 2) ++sides;
            if (op.width == 1 && op.a == Point{5, 300} && op.b == Point{620, 300}) ++zero;
        }
    }
    EXPECT_EQ(box, 1);
    EXPECT_EQ(sides, 4);
    EXPECT_EQ(zero, 1);
    EXPECT_EQ(texts(ops, "PLUS").size(), 2u);
    EXPECT_EQ(texts(ops, "MOINS").size(), 2u);
    EXPECT_EQ(texts(ops, " Intellect           Emotionnel          Physique").size(), 1u);
    // Legend bars: 26 light green and 26 blue points every two pixels, 51
    // red ones every pixel.
    std::map<int, int> legend;
    for (const DrawOp &op : ops)
        if (op.kind == DrawOp::Kind::Point && op.a.y == 170 && op.width == 2)
            for (const int c : {10, 1, 4})
                if (op.colour == PaletteColour(c)) ++legend[c];
    EXPECT_EQ(legend, (std::map<int, int>{{1, 26}, {4, 51}, {10, 26}}));
}

TEST(Biorhythms, AMonthBeforeTheBirthIsSaidUnderItsTitle)
{
    struct Case {
        const char *date, *hour; // of the birth, Universal Time
        StudyMonth month;
        bool before;
    };
    const Case cases[] = {
        {"15/03/1950", "10,30", {2, 1950}, true},   {"15/03/1950", "10,30", {12, 1949}, true},
        {"15/03/1950", "10,30", {4, 1949}, true},  // a later month of an earlier year
        {"15/03/1950", "10,30", {3, 1950}, false}, // the month of the birth
        {"15/03/1950", "10,30", {4, 1950}, false},  {"15/03/1950", "10,30", {1, 2025}, false},
        {"01/03/1950", "0", {2, 1950}, true}, // ends at the very instant of the birth
        {"31/12/1999", "23,59", {12, 1999}, false}, {"31/12/1999", "23,59", {11, 1999}, true},
        {"01/01/2000", "0", {12, 1999}, true},
    };
    for (const Case &c : cases) {
        const std::string what = std::string(c.date) + " " + StudyMonthText(c.month);
        const StudyInput input = bornOn(c.date, c.hour);
        EXPECT_EQ(MonthPrecedesBirth(input, c.month), c.before) << what;
        const std::vector<DrawOp> ops = monthDrawing(input, c.month);
        const auto said = texts(ops, "Ce mois précède la naissance.");
        ASSERT_EQ(said.size(), c.before ? 1u : 0u) << what;
        // The curves are drawn all the same.
        EXPECT_GT(std::count_if(ops.begin(), ops.end(),
                                [](const DrawOp &op) {
                                    return op.kind == DrawOp::Kind::Point && op.colour == PaletteColour(10);
                                }),
                  200)
            << what;
        if (!c.before) continue;
        // Under the month's title, in the same column, clear of it and of
        // the frame that starts at 150.
        const std::string title =
            "Pour le Mois de  " + MonthName(c.month.month) + "  " + std::to_string(c.month.year);
        const auto titles = texts(ops, title);
        ASSERT_EQ(titles.size(), 1u) << what;
        const DrawOp &line = *said[0];
        EXPECT_EQ(line.a.x, titles[0]->a.x) << what;
        EXPECT_GE(line.a.y, titles[0]->a.y + EstimatedTextBox(title, titles[0]->font).height) << what;
        EXPECT_LE(line.a.y + EstimatedTextBox(line.text, line.font).height, 150) << what;
        EXPECT_EQ(line.colour, PaletteColour(4)) << what;
        // Said before the frame is drawn over the window, and the text
        // after it black again.
        EXPECT_LT(said[0], &*std::find_if(ops.begin(), ops.end(), [](const DrawOp &op) {
                      return op.kind == DrawOp::Kind::FilledRect;
                  }));
        EXPECT_EQ(texts(ops, "PLUS")[0]->colour, PaletteColour(0)) << what;
    }
}

TEST(Biorhythms, ImageTitleNamesTheBiorhythmsOfTheMonth)
{
    const StudyInput lea = bornOn("15/03/1950", "10,30");
    EXPECT_EQ(BiorhythmImageTitle(lea, {2, 2024}).title, "Biorythmes");
    const struct {
        int month;
        const char *description;
    } cases[] = {
        {2, "Biorythmes de Léa Durand pour le mois de février 2024, tracés par Augurelle"},
        {4, "Biorythmes de Léa Durand pour le mois d'avril 2024, tracés par Augurelle"},
        {8, "Biorythmes de Léa Durand pour le mois d'août 2024, tracés par Augurelle"},
        {10, "Biorythmes de Léa Durand pour le mois d'octobre 2024, tracés par Augurelle"},
    };
    for (const auto &c : cases) EXPECT_EQ(BiorhythmImageTitle(lea, {c.month, 2024}).description, c.description);
}
