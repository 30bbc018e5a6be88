// The persistent drawing of a window, as primitives: what the chart window
// draws goes through a Canvas, so that the window paints it into its kept
// image, an export writes it as PNG, SVG or PDF, and a test records it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace augurelle {

struct Rgb {
    std::uint8_t red = 0, green = 0, blue = 0;
    bool operator==(const Rgb &) const = default;
};

// The classic sixteen-colour palette, by number (0 black ... 15 white).
Rgb PaletteColour(int number);

enum class FillStyle { Solid, Transparent, HorizontalLines };

struct FontSpec {
    std::string family = "MS Sans Serif";
    double points = 8.25;
    bool italic = false;
    bool bold = false;
    bool operator==(const FontSpec &) const = default;
};

struct Point {
    double x = 0, y = 0;
    bool operator==(const Point &) const = default;
};

class Canvas {
  public:
    virtual ~Canvas() = default;
    // Everything drawn goes; the window's background colour remains.
    virtual void clear() = 0;
    virtual void filledRect(Point from, Point to, Rgb colour) = 0;
    virtual void line(Point from, Point to, Rgb colour, int width) = 0;
    virtual void circle(Point centre, double radius, Rgb colour, int width, FillStyle fill, Rgb fillColour) = 0;
    // A dot `width` pixels across, centred on `at`.
    virtual void point(Point at, Rgb colour, int width) = 0;
    // A line of text with its top-left corner at `at`.
    virtual void text(Point at, std::string_view text, const FontSpec &font, Rgb colour) = 0;
    // A paragraph wrapped into `width` pixels, its top-left corner at `at`.
    virtual void wrappedText(Point at, double width, std::string_view text, const FontSpec &font, Rgb colour) = 0;
};

// What an image or a PDF of a drawing says it is.
struct DrawingTitle {
    std::string title, description;
};

struct DrawOp {
    enum class Kind { Clear, FilledRect, Line, Circle, Point, Text, WrappedText };
    Kind kind = Kind::Clear;
    Point a, b;          // line ends, rectangle corners, circle centre, text position
    double size = 0;     // circle radius, wrapping width
    Rgb colour, fillColour;
    int width = 1;
    FillStyle fill = FillStyle::Transparent;
    std::string text;
    FontSpec font;
};

// Keeps what is drawn since the last clear, in order.
class RecordingCanvas final : public Canvas {
  public:
    void clear() override;
    void filledRect(Point from, Point to, Rgb colour) override;
    void line(Point from, Point to, Rgb colour, int width) override;
    void circle(Point centre, double radius, Rgb colour, int width, FillStyle fill, Rgb fillColour) override;
    void point(Point at, Rgb colour, int width) override;
    void text(Point at, std::string_view text, const FontSpec &font, Rgb colour) override;
    void wrappedText(Point at, double width, std::string_view text, const FontSpec &font, Rgb colour) override;

    const std::vector<DrawOp> &ops() const { return m_ops; }
    int clearCount() const { return m_clears; }

  private:
    std::vector<DrawOp> m_ops;
    int m_clears = 0;
};

// Draws recorded primitives again on another canvas.
void Replay(const std::vector<DrawOp> &ops, Canvas &canvas);

// Sends every primitive to two canvases (the window's image and its record).
class TeeCanvas final : public Canvas {
  public:
    TeeCanvas(Canvas &first, Canvas &second) : m_first(first), m_second(second) {}
    void clear() override;
    void filledRect(Point from, Point to, Rgb colour) override;
    void line(Point from, Point to, Rgb colour, int width) override;
    void circle(Point centre, double radius, Rgb colour, int width, FillStyle fill, Rgb fillColour) override;
    void point(Point at, Rgb colour, int width) override;
    void text(Point at, std::string_view text, const FontSpec &font, Rgb colour) override;
    void wrappedText(Point at, double width, std::string_view text, const FontSpec &font, Rgb colour) override;

  private:
    Canvas &m_first;
    Canvas &m_second;
};

} // namespace augurelle
