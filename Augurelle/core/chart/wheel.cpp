#include "chart/wheel.h"

#include "astro/calendar.h"
#include "study/numbertext.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>

namespace augurelle {

namespace {

constexpr double kRadiansPerDegree = PI / 180;

struct SignLabel {
    const char *text;
    Point at;
};
constexpr std::array<SignLabel, 12> kSignLabels = {{
    {"BEL", {280, 410}},
    {"TAU", {350, 370}},
    {"GEM", {410, 280}},
    {"CAN", {410, 200}},
    {"LEO", {360, 125}},
    {"VIE", {280, 80}},
    {"BAL", {200, 80}},
    {"SCO", {105, 125}},
    {"SAG", {70, 200}},
    {"CAP", {70, 280}},
    {"VER", {110, 360}},
    {"POI", {200, 410}},
}};

// The radial lines of the background are laid out with x from the cosine;
// every multiple of 30 or 10 degrees gives the same set either way.
Point BackgroundPoint(double degrees, double radius)
{
    const double a = degrees * kRadiansPerDegree;
    return {kWheelCentre + radius * std::cos(a), kWheelCentre + radius * std::sin(a)};
}

constexpr double kTwoPi = 2 * PI;

// The fonts of the bodies' labels: the Sun's, then the others'.
const FontSpec kSunLabelFont{"Arial Black", 10, false, false};
const FontSpec kBodyLabelFont{"Arial Black", 8, true, false};

// Pixels kept free between two labels.
constexpr double kLabelMargin = 2;

double normalAngle(double angle)
{
    angle = std::fmod(angle, kTwoPi);
    return angle < 0 ? angle + kTwoPi : angle;
}

// Whether two labels, their corners at these longitudes on their
// circles, come closer than `margin`.
bool LabelsMeet(const RingLabel &a, double atA, const RingLabel &b, double atB, double margin = kLabelMargin)
{
    const double ax = kWheelCentre + a.radius * std::sin(atA), ay = kWheelCentre + a.radius * std::cos(atA);
    const double bx = kWheelCentre + b.radius * std::sin(atB), by = kWheelCentre + b.radius * std::cos(atB);
    return ax < bx + b.box.width + margin && bx < ax + a.box.width + margin &&
           ay < by + b.box.height + margin && by < ay + a.box.height + margin;
}

// An angle between two labels' places that keeps them apart wherever they
// stand on the wheel: boxes hung from their top-left corners cannot meet
// when the corners are further apart than the diagonal of the larger box
// (margin included), and two points at radii r1 and r2 an angle a apart
// are at least 2 sqrt(r1 r2) sin(a / 2) apart.
double SafeGap(const RingLabel &a, const RingLabel &b)
{
    const double reach = std::hypot(std::max(a.box.width, b.box.width) + kLabelMargin,
                                    std::max(a.box.height, b.box.height) + kLabelMargin);
    const double across = 2 * std::sqrt(std::max(a.radius, 1.0) * std::max(b.radius, 1.0));
    return reach >= across ? PI : 2 * std::asin(reach / across);
}

// The least angle from `a`, its corner at `at`, to `b` further round, beyond
// which they no longer meet there: often much less than the safe gap, as
// the boxes are wide and low and each circle has its own radius.
double GapAt(const RingLabel &a, const RingLabel &b, double at)
{
    const double safe = SafeGap(a, b);
    constexpr int kSteps = 64;
    int last = -1;
    for (int i = kSteps; i >= 0 && last < 0; --i)
        if (LabelsMeet(a, at, b, at + safe * i / kSteps)) last = i;
    if (last < 0) return 0;
    if (last == kSteps) return safe;
    double meet = safe * last / kSteps, apart = safe * (last + 1) / kSteps;
    for (int i = 0; i < 24; ++i) {
        const double middle = (meet + apart) / 2;
        (LabelsMeet(a, at, b, at + middle) ? meet : apart) = middle;
    }
    return apart;
}

} // namespace

TextBox EstimatedTextBox(std::string_view text, const FontSpec &font)
{
    double characters = 0;
    for (const char c : text)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++characters; // UTF-8 lead bytes
    const double em = font.points * 96 / 72;
    // Arial Black's capitals are up to 0.94 em wide (M), 0.83 em on
    // average for three; its lines 1.41 em high. An italic leans out by
    // about a fifth of an em.
    return {characters * 0.9 * em + (font.italic ? 0.2 * em : 0), 1.45 * em};
}

std::vector<double> SpreadRingLabels(const std::vector<RingLabel> &labels)
{
    const std::size_t n = labels.size();
    std::vector<double> placed(n);
    for (std::size_t i = 0; i < n; ++i)
        placed[i] = labels[i].longitude;
    const auto unusable = [](const RingLabel &l) {
        return !std::isfinite(l.longitude) || !std::isfinite(l.radius) || !std::isfinite(l.box.width) ||
               !std::isfinite(l.box.height);
    };
    if (n < 2 || std::any_of(labels.begin(), labels.end(), unusable)) return placed;

    // The labels in the order of their bodies around the wheel, cut open
    // at the widest empty stretch: the chain below runs from there.
    std::vector<std::size_t> order(n);
    std::iota(order.begin(), order.end(), 0);
    std::vector<double> at(n);
    for (std::size_t i = 0; i < n; ++i)
        at[i] = normalAngle(labels[i].longitude);
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return at[a] < at[b]; });
    std::size_t first = 0;
    double widest = -1;
    for (std::size_t k = 0; k < n; ++k) {
        const double empty = normalAngle(at[order[k]] - at[order[(k + n - 1) % n]]);
        if (empty > widest) widest = empty, first = k;
    }
    std::vector<std::size_t> chain(n);
    std::vector<double> body(n); // the bodies' longitudes along the chain, increasing
    for (std::size_t k = 0; k < n; ++k) {
        chain[k] = order[(first + k) % n];
        body[k] = at[chain[0]] + normalAngle(at[chain[k]] - at[chain[0]]);
    }
    const auto label = [&](std::size_t k) -> const RingLabel & { return labels[chain[k]]; };

    // Lays the chain out for the gaps `gap(j, k, around)`: from label j to
    // a label k further round (`around`: a turn later, k before j in the
    // chain).
    struct Layout {
        std::vector<double> angle;
        std::vector<bool> alone; // on its body, untouched
    };
    const auto layOut = [&](const auto &gap) {
        // The least angle from the first label to each of the others that
        // keeps every pair along the chain apart.
        std::vector<double> least(n, 0);
        for (std::size_t k = 1; k < n; ++k)
            for (std::size_t j = 0; j < k; ++j)
                least[k] = std::max(least[k], least[j] + gap(j, k, false));

        // Each label as near its body as the gaps allow: with the labels
        // at least[k] + shift[k], the shifts must not decrease along the
        // chain, and their best values are the means of the pooled runs
        // that would otherwise decrease (pool-adjacent-violators).
        struct Run {
            double sum;
            std::size_t count;
        };
        std::vector<Run> runs;
        for (std::size_t k = 0; k < n; ++k) {
            runs.push_back({body[k] - least[k], 1});
            while (runs.size() > 1 &&
                   runs[runs.size() - 2].sum * static_cast<double>(runs.back().count) >
                       runs.back().sum * static_cast<double>(runs[runs.size() - 2].count)) {
                runs[runs.size() - 2].sum += runs.back().sum;
                runs[runs.size() - 2].count += runs.back().count;
                runs.pop_back();
            }
        }
        Layout layout{std::vector<double>(n), std::vector<bool>(n)};
        std::size_t k = 0;
        for (const Run &run : runs)
            for (std::size_t m = 0; m < run.count; ++m, ++k) {
                layout.angle[k] = least[k] + run.sum / static_cast<double>(run.count);
                layout.alone[k] = run.count == 1;
            }

        // The chain closes on itself: the last labels must also stay clear
        // of the first ones, a turn further on.
        double turn = 0; // the whole turn the chain needs
        bool closes = true;
        for (std::size_t j = 0; j < n; ++j)
            for (std::size_t i = j + 1; i < n; ++i) {
                const double across = gap(i, j, true);
                turn = std::max(turn, least[i] - least[j] + across);
                if (layout.angle[j] + kTwoPi - layout.angle[i] < across) closes = false;
            }
        if (!closes) {
            // The labels go all round: the least steps widened to fill the
            // turn, or, with no room for them, equal steps.
            double offset = 0;
            for (std::size_t m = 0; m < n; ++m) {
                layout.angle[m] = turn <= kTwoPi ? least[m] * kTwoPi / turn
                                                 : kTwoPi * static_cast<double>(m) / static_cast<double>(n);
                offset += body[m] - layout.angle[m];
                layout.alone[m] = false;
            }
            for (std::size_t m = 0; m < n; ++m)
                layout.angle[m] += offset / static_cast<double>(n);
        }
        return layout;
    };
    // Laid out where they stood, labels moved a little since may come a
    // little nearer: half the margin is theirs to take.
    const auto apart = [&](const Layout &layout) {
        for (std::size_t j = 0; j < n; ++j)
            for (std::size_t k = j + 1; k < n; ++k)
                if (LabelsMeet(label(j), layout.angle[j], label(k), layout.angle[k], kLabelMargin / 2))
                    return false;
        return true;
    };

    // The gaps the labels need where they stand, measured again where the
    // last layout put them, until no two meet; should that not settle, the
    // gaps that hold anywhere.
    Layout layout;
    std::vector<double> standing = body;
    bool settled = false;
    for (int round = 0; round < 8 && !settled; ++round) {
        layout = layOut(
            [&](std::size_t j, std::size_t k, bool) { return GapAt(label(j), label(k), standing[j]); });
        settled = apart(layout);
        standing = layout.angle;
    }
    if (!settled)
        layout = layOut([&](std::size_t j, std::size_t k, bool) { return SafeGap(label(j), label(k)); });

    for (std::size_t m = 0; m < n; ++m)
        if (!layout.alone[m]) placed[chain[m]] = normalAngle(layout.angle[m]);
    return placed;
}

Point WheelPoint(double longitude, double radius)
{
    return {kWheelCentre + radius * std::sin(longitude), kWheelCentre + radius * std::cos(longitude)};
}

void ChartDrawing::setFont(std::string family, double points, bool italic)
{
    font.family = std::move(family);
    font.points = points;
    font.italic = italic;
}

void ChartDrawing::cls()
{
    m_canvas.clear();
}

void ChartDrawing::filledRect(Point from, Point to, Rgb colour)
{
    m_canvas.filledRect(from, to, colour);
}

void ChartDrawing::line(Point from, Point to, Rgb colour)
{
    m_canvas.line(from, to, colour, drawWidth);
}

void ChartDrawing::circle(Point centre, double radius, Rgb colour)
{
    m_canvas.circle(centre, radius, colour, drawWidth, fillStyle, fillColour);
}

void ChartDrawing::printAt(Point at, std::string_view text)
{
    m_canvas.point(at, foreColour, 1);
    m_canvas.text(at, text, font, foreColour);
}

void ChartDrawing::pset(Point at, Rgb colour)
{
    m_canvas.point(at, colour, drawWidth);
}

void ChartDrawing::printWrapped(Point at, double width, std::string_view text)
{
    m_canvas.wrappedText(at, width, text, font, foreColour);
}

std::string printedNumber(int value)
{
    std::string text;
    if (value >= 0) text.push_back(' ');
    text.append(std::to_string(value));
    text.push_back(' ');
    return text;
}

void DrawWheelBackground(ChartDrawing &d)
{
    const Point centre{kWheelCentre, kWheelCentre};
    d.cls();
    d.filledRect({5, 5}, {500, 500}, {192, 255, 255});

    d.drawWidth = 2;
    d.fillStyle = FillStyle::HorizontalLines;
    d.fillColour = PaletteColour(10);
    d.circle(centre, 220, PaletteColour(0));
    d.circle(centre, 190, d.foreColour);
    d.circle(centre, 155, d.foreColour);

    d.drawWidth = 1;
    d.fillStyle = FillStyle::Solid;
    d.fillColour = PaletteColour(7);
    d.circle(centre, 140, d.foreColour);
    d.drawWidth = 2;
    d.circle(centre, 120, d.foreColour);

    d.drawWidth = 4;
    d.fillStyle = FillStyle::HorizontalLines;
    d.fillColour = PaletteColour(14);
    d.circle(centre, 30, PaletteColour(4));

    d.drawWidth = 1;
    for (int a = 0; a <= 360; a += 30)
        d.line(BackgroundPoint(a, 140), BackgroundPoint(a, 190), PaletteColour(12));
    for (int a = 0; a <= 360; a += 10)
        d.line(BackgroundPoint(a, 140), BackgroundPoint(a, 155), d.foreColour);

    d.setFont("Arial Black", 10);
    for (const SignLabel &label : kSignLabels)
        d.printAt(label.at, label.text);
    d.setFont("MS Sans Serif", 8.25);
}

std::array<std::string, 5> PersonLineTexts(const StudyInput &input)
{
    return {" De : " + input.firstName + "  " + input.lastName, "Né(e) à : " + input.birthPlace,
            " Position =  " + input.positionText, " Le  " + input.dateLine,
            "A  " + shortestText(input.birthTime) + "  h."};
}

void PrintPersonLines(ChartDrawing &d, const StudyInput &input, const PersonLinePlaces &places)
{
    const auto texts = PersonLineTexts(input);
    d.printAt(places.person, texts[0]);
    d.printAt(places.birthPlace, texts[1]);
    d.printAt(places.position, texts[2]);
    d.printAt(places.date, texts[3]);
    d.printAt(places.hour, texts[4]);
}

void DrawChartHeader(ChartDrawing &d, const StudyInput &input, std::string_view houseSystemName)
{
    d.setFont("Arial Black", 12, true);
    d.printAt({500, 0}, " Thème Astral");
    d.font.points = 9;
    d.font.italic = false;
    PrintPersonLines(d, input, {{550, 30}, {550, 60}, {550, 100}, {550, 120}, {550, 140}});
    d.printAt({550, 160}, " Méthode :  " + std::string(houseSystemName));
}

void DrawCuspMark(ChartDrawing &d, std::string_view label, double longitude, double outerRadius,
                  double innerRadius)
{
    const Point outer = WheelPoint(longitude, outerRadius);
    d.line(WheelPoint(longitude, innerRadius), outer, PaletteColour(0));
    d.printAt(outer, label);
}

void DrawBodyMarker(ChartDrawing &d, std::string_view name, double longitude, double outerRadius,
                    double innerRadius)
{
    DrawBodyMarker(d, name, longitude, outerRadius, innerRadius, longitude);
}

void DrawBodyMarker(ChartDrawing &d, std::string_view name, double longitude, double outerRadius,
                    double innerRadius, double labelLongitude)
{
    const Point outer = WheelPoint(longitude, outerRadius);
    const Point inner = WheelPoint(longitude, innerRadius);
    if (name == "SOLEIL") {
        d.drawWidth = 2;
        d.line(inner, outer, PaletteColour(4));
        d.circle(outer, 4, PaletteColour(4));
    } else {
        d.drawWidth = 1;
        d.line(inner, outer, PaletteColour(1));
    }
    const std::string_view label = name.substr(0, 3);
    Point labelAt = inner;
    if (labelLongitude != longitude) {
        labelAt = WheelPoint(labelLongitude, innerRadius);
        const TextBox box = EstimatedTextBox(label, d.font);
        const Point end{std::clamp(inner.x, labelAt.x, labelAt.x + box.width),
                        std::clamp(inner.y, labelAt.y, labelAt.y + box.height)};
        if (std::hypot(end.x - inner.x, end.y - inner.y) >= 1) {
            const int width = std::exchange(d.drawWidth, 1);
            d.line(inner, end, name == "SOLEIL" ? PaletteColour(4) : PaletteColour(1));
            d.drawWidth = width;
        }
    }
    d.printAt(labelAt, label);
}

void DrawSolarRing(ChartDrawing &d, double sunLongitude)
{
    double s = sunLongitude - PI / 12;
    if (s < 0) s += 2 * PI;
    double inner = 120;
    for (int i = 1; i <= 12; ++i) {
        d.line(WheelPoint(s, inner), WheelPoint(s, 140), PaletteColour(4));
        inner = 130;
        d.printAt(WheelPoint(s + PI / 12, 130), printedNumber(i));
        s += PI / 6;
        if (s > 2 * PI) s -= 2 * PI;
    }
}

void DrawChart(ChartDrawing &d, const StudyInput &input, const std::string &houseSystemName,
               const ChartResult &chart, const std::optional<SkyDate> &sky)
{
    if (!chart.ok()) {
        d.cls();
        DrawChartHeader(d, input, houseSystemName);
        d.setFont("MS Sans Serif", 10);
        d.font.bold = true;
        d.foreColour = PaletteColour(4);
        d.printWrapped({40, 200}, 420, "Le thème ne peut pas être dessiné.\n\n" + chart.error);
        d.font.bold = false;
        d.setFont("MS Sans Serif", 8.25);
        d.foreColour = PaletteColour(0);
        return;
    }

    DrawWheelBackground(d);
    DrawChartHeader(d, input, houseSystemName);

    d.setFont("Arial Black", 10);
    d.foreColour = PaletteColour(4);
    for (const CuspMark &mark : chart.marks)
        DrawCuspMark(d, mark.label, mark.longitude, mark.outerRadius, mark.innerRadius);

    if (sky) d.printAt({500, 310}, sky->line);

    d.foreColour = PaletteColour(4);
    const ChartState &s = chart.state;
    std::vector<RingLabel> labels;
    for (std::size_t k = 0; k <= 9; ++k)
        labels.push_back({s.points[k].longitude, double(kBodyInnerRadius[k]),
                          EstimatedTextBox(std::string_view(s.points[k].name).substr(0, 3),
                                           k == 0 ? kSunLabelFont : kBodyLabelFont)});
    const std::vector<double> labelAt = SpreadRingLabels(labels);

    d.font = kSunLabelFont;
    DrawBodyMarker(d, s.points[0].name, s.points[0].longitude, 180, kBodyInnerRadius[0], labelAt[0]);
    DrawSolarRing(d, s.points[0].longitude);

    d.font = kBodyLabelFont;
    d.foreColour = PaletteColour(0);
    for (std::size_t k = 1; k <= 9; ++k)
        DrawBodyMarker(d, s.points[k].name, s.points[k].longitude, 140, kBodyInnerRadius[k], labelAt[k]);

    if (!chart.warning.empty()) {
        // Beside the wheel, under the header, where the chart leaves room,
        // and in the images and prints made of it.
        d.setFont("MS Sans Serif", 8.25);
        d.font.bold = true;
        d.foreColour = PaletteColour(4);
        d.printWrapped(kChartWarningPlace, kChartWarningWidth, chart.warning);
        d.font.bold = false;
    }

    d.setFont("MS Sans Serif", 8.25);
    d.foreColour = PaletteColour(0);
}

DrawingTitle ChartImageTitle()
{
    return {"Thème astral", "Roue du thème astral dessinée par Augurelle"};
}

ChartResult BuildChart(ChartDrawing &d, const StudyInput &input, const std::string &houseSystemName,
                       const Ephemeris &files, const std::optional<SkyDate> &sky)
{
    ChartResult chart = ComputeRequestedChart(input, houseSystemName, files, sky);
    DrawChart(d, input, houseSystemName, chart, sky);
    return chart;
}

} // namespace augurelle
