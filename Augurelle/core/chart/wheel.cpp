#include "chart/wheel.h"

#include "astro/calendar.h"
#include "study/numbertext.h"

#include <array>
#include <cmath>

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

} // namespace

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
    d.printAt(inner, name.substr(0, 3));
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

    d.setFont("Arial Black", 10);
    d.foreColour = PaletteColour(4);
    const ChartState &s = chart.state;
    DrawBodyMarker(d, s.points[0].name, s.points[0].longitude, 180, kBodyInnerRadius[0]);
    DrawSolarRing(d, s.points[0].longitude);

    d.setFont("Arial Black", 8, true);
    d.foreColour = PaletteColour(0);
    for (std::size_t k = 1; k <= 9; ++k)
        DrawBodyMarker(d, s.points[k].name, s.points[k].longitude, 140, kBodyInnerRadius[k]);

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

ChartResult BuildChart(ChartDrawing &d, const StudyInput &input, const std::string &houseSystemName,
                       const Ephemeris &files, const std::optional<SkyDate> &sky)
{
    ChartResult chart = ComputeRequestedChart(input, houseSystemName, files, sky);
    DrawChart(d, input, houseSystemName, chart, sky);
    return chart;
}

} // namespace augurelle
