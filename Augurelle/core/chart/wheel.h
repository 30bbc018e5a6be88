// The chart wheel and its header, drawn step by step on a Canvas with the
// drawing state of the chart window (line width, fill, colours, font), and
// BuildChart, which computes a chart and draws it.
#pragma once

#include "astro/chart.h"
#include "chart/canvas.h"
#include "study/studyinput.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace augurelle {

// The chart window's drawing area, in pixels.
constexpr int kChartWindowWidth = 736;  // 11040 twips
constexpr int kChartWindowHeight = 521; // 7815 twips
constexpr double kWheelCentre = 250;
// The window's own background, which a clear leaves.
constexpr Rgb kChartWindowBackground{192, 255, 192};

// The point of longitude `longitude` (radians) at `radius` pixels from the
// centre: 0 straight below, 90 degrees to the right.
Point WheelPoint(double longitude, double radius);

// The chart window's drawing state, kept between drawing steps as the
// window keeps it: each step sets what it needs and leaves the rest.
class ChartDrawing {
  public:
    explicit ChartDrawing(Canvas &canvas) : m_canvas(canvas) {}

    int drawWidth = 1;
    FillStyle fillStyle = FillStyle::Transparent;
    Rgb fillColour = PaletteColour(0);
    Rgb foreColour = PaletteColour(0);
    FontSpec font;

    void setFont(std::string family, double points, bool italic = false);
    void cls();
    void filledRect(Point from, Point to, Rgb colour);
    void line(Point from, Point to, Rgb colour);
    void circle(Point centre, double radius, Rgb colour);
    // Moves the drawing position (which plots a pixel there in the
    // foreground colour) and prints the text from it.
    void printAt(Point at, std::string_view text);
    void printWrapped(Point at, double width, std::string_view text);
    // Sets a point, `drawWidth` pixels across.
    void pset(Point at, Rgb colour);

  private:
    Canvas &m_canvas;
};

// Where a study's heading prints the five lines that name the person.
struct PersonLinePlaces {
    Point person, birthPlace, position, date, hour;
};
// " De : " first name and surname, "Né(e) à : " the place, " Position =  ",
// " Le  " the date line, "A  " the hour as typed "  h.", in the current font.
void PrintPersonLines(ChartDrawing &d, const StudyInput &input, const PersonLinePlaces &places);
// The five texts PrintPersonLines prints, in the order of its places.
std::array<std::string, 5> PersonLineTexts(const StudyInput &input);

// The box a short text of capitals takes when printed from its top-left
// corner, estimated from the font's size alone, so that the core can lay
// texts out without the window's fonts: wide enough for the capitals of
// Arial Black, the widest face the wheel uses, and its italic.
struct TextBox {
    double width = 0, height = 0;
};
TextBox EstimatedTextBox(std::string_view text, const FontSpec &font);

// A body's label, printed from its top-left corner on its own circle
// around the wheel's centre.
struct RingLabel {
    double longitude = 0; // of the body, radians
    double radius = 0;
    TextBox box;
};

// The longitudes at which the labels are printed. A label whose body lies
// apart keeps its body's longitude, exactly. Labels that would meet are
// spread along their circles, in the bodies' order, each as near its body
// as the others allow (least squares, the group's mean angle kept), so
// that no two boxes meet; across 0 degrees too. When the circles have no
// room for all of them, they are spread evenly.
std::vector<double> SpreadRingLabels(const std::vector<RingLabel> &labels);

void DrawWheelBackground(ChartDrawing &d);
void DrawChartHeader(ChartDrawing &d, const StudyInput &input, std::string_view houseSystemName);
void DrawCuspMark(ChartDrawing &d, std::string_view label, double longitude, double outerRadius,
                  double innerRadius);
void DrawBodyMarker(ChartDrawing &d, std::string_view name, double longitude, double outerRadius,
                    double innerRadius);
// The same with the label moved along its circle to `labelLongitude`: a
// thin line in the marker's colour joins the body's place on that circle
// to the nearest point of the label's box.
void DrawBodyMarker(ChartDrawing &d, std::string_view name, double longitude, double outerRadius,
                    double innerRadius, double labelLongitude);
void DrawSolarRing(ChartDrawing &d, double sunLongitude);

// A number as printed on the window: a blank (or the sign) before it and a
// blank after it.
std::string printedNumber(int value);

// Where a chart's warning is printed, and the width it wraps at.
inline constexpr Point kChartWarningPlace{505, 390};
constexpr int kChartWarningWidth = 225;

// The title and description of a chart's image.
DrawingTitle ChartImageTitle();

// Draws a computed chart: background, header, the angles and house marks,
// the sky line when `sky` is given, the Sun, the planets, the Moon (their
// labels spread where bodies are too close to print them apart). When
// the engine refused the chart (files, polar latitude, damaged data), the
// window is cleared, the header printed and the reason written in place of
// the wheel; nothing else is drawn.
void DrawChart(ChartDrawing &d, const StudyInput &input, const std::string &houseSystemName,
               const ChartResult &chart, const std::optional<SkyDate> &sky = std::nullopt);

// Computes the chart a request asks for (ComputeRequestedChart) and draws it.
ChartResult BuildChart(ChartDrawing &d, const StudyInput &input, const std::string &houseSystemName,
                       const Ephemeris &files, const std::optional<SkyDate> &sky = std::nullopt);

} // namespace augurelle
