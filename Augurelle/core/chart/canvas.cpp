/*
 * Supplies the sixteen-colour palette and two Canvas implementations: one that keeps each
 * primitive as a DrawOp, and one that passes each call on to two other canvases. RecordingCanvas
 * fills its DrawOp list, and Replay later sends that list to another canvas in the same order.
 * TeeCanvas lets one drawing pass feed a real canvas and a recording at once.
 */
#include "chart/canvas.h"

#include <array>

namespace augurelle {

Rgb PaletteColour(int number)
{
    static constexpr std::array<Rgb, 16> palette = {{
        {0, 0, 0},       {0, 0, 128},   {0, 128, 0},   {0, 128, 128}, {128, 0, 0},   {128, 0, 128},
        {128, 128, 0},   {192, 192, 192}, {128, 128, 128}, {0, 0, 255}, {0, 255, 0},   {0, 255, 255},
        {255, 0, 0},     {255, 0, 255}, {255, 255, 0}, {255, 255, 255},
    }};
    // Only the low four bits pick the colour, so 16 gives black again and −1 gives 15, white.
    return palette[static_cast<std::size_t>(number & 15)];
}

void RecordingCanvas::clear()
{
    // The list keeps only what was drawn since the last clear, and the counter records how many
    // clears there were; the clear itself is not stored as an op.
    m_ops.clear();
    ++m_clears;
}

void RecordingCanvas::filledRect(Point from, Point to, Rgb colour)
{
    // Fields that a kind does not use keep their DrawOp defaults: width 1, transparent fill,
    // default font.
    DrawOp op;
    op.kind = DrawOp::Kind::FilledRect;
    op.a = from;
    op.b = to;
    op.colour = colour;
    m_ops.push_back(std::move(op));
}

void RecordingCanvas::line(Point from, Point to, Rgb colour, int width)
{
    DrawOp op;
    op.kind = DrawOp::Kind::Line;
    op.a = from;
    op.b = to;
    op.colour = colour;
    op.width = width;
    m_ops.push_back(std::move(op));
}

void RecordingCanvas::circle(Point centre, double radius, Rgb colour, int width, FillStyle fill, Rgb fillColour)
{
    DrawOp op;
    op.kind = DrawOp::Kind::Circle;
    op.a = centre;
    // size holds a circle's radius here and a wrapping width for wrapped text; Replay reads it
    // according to kind.
    op.size = radius;
    op.colour = colour;
    op.width = width;
    op.fill = fill;
    op.fillColour = fillColour;
    m_ops.push_back(std::move(op));
}

void RecordingCanvas::point(Point at, Rgb colour, int width)
{
    DrawOp op;
    op.kind = DrawOp::Kind::Point;
    op.a = at;
    op.colour = colour;
    op.width = width;
    m_ops.push_back(std::move(op));
}

void RecordingCanvas::text(Point at, std::string_view text, const FontSpec &font, Rgb colour)
{
    DrawOp op;
    op.kind = DrawOp::Kind::Text;
    op.a = at;
    // Copies the viewed characters into the op's own string, so the record does not depend on the
    // caller's buffer.
    op.text = text;
    op.font = font;
    op.colour = colour;
    m_ops.push_back(std::move(op));
}

void RecordingCanvas::wrappedText(Point at, double width, std::string_view text, const FontSpec &font, Rgb colour)
{
    DrawOp op;
    op.kind = DrawOp::Kind::WrappedText;
    op.a = at;
    op.size = width;
    op.text = text;
    op.font = font;
    op.colour = colour;
    m_ops.push_back(std::move(op));
}

void Replay(const std::vector<DrawOp> &ops, Canvas &canvas)
{
    // Ops are replayed in recorded order, so later ones paint over earlier ones as they did
    // originally.
    for (const DrawOp &op : ops) {
        switch (op.kind) {
        case DrawOp::Kind::Clear:
            canvas.clear();
            break;
        case DrawOp::Kind::FilledRect:
            canvas.filledRect(op.a, op.b, op.colour);
            break;
        case DrawOp::Kind::Line:
            canvas.line(op.a, op.b, op.colour, op.width);
            break;
        case DrawOp::Kind::Circle:
            canvas.circle(op.a, op.size, op.colour, op.width, op.fill, op.fillColour);
            break;
        case DrawOp::Kind::Point:
            canvas.point(op.a, op.colour, op.width);
            break;
        case DrawOp::Kind::Text:
            canvas.text(op.a, op.text, op.font, op.colour);
            break;
        case DrawOp::Kind::WrappedText:
            canvas.wrappedText(op.a, op.size, op.text, op.font, op.colour);
            break;
        }
    }
}

void TeeCanvas::clear()
{
    // Every primitive goes to the first canvas and then the second, with the same arguments.
    m_first.clear();
    m_second.clear();
}
void TeeCanvas::filledRect(Point from, Point to, Rgb colour)
{
    m_first.filledRect(from, to, colour);
    m_second.filledRect(from, to, colour);
}
void TeeCanvas::line(Point from, Point to, Rgb colour, int width)
{
    m_first.line(from, to, colour, width);
    m_second.line(from, to, colour, width);
}
void TeeCanvas::circle(Point centre, double radius, Rgb colour, int width, FillStyle fill, Rgb fillColour)
{
    m_first.circle(centre, radius, colour, width, fill, fillColour);
    m_second.circle(centre, radius, colour, width, fill, fillColour);
}
void TeeCanvas::point(Point at, Rgb colour, int width)
{
    m_first.point(at, colour, width);
    m_second.point(at, colour, width);
}
void TeeCanvas::text(Point at, std::string_view text, const FontSpec &font, Rgb colour)
{
    m_first.text(at, text, font, colour);
    m_second.text(at, text, font, colour);
}
void TeeCanvas::wrappedText(Point at, double width, std::string_view text, const FontSpec &font, Rgb colour)
{
    m_first.wrappedText(at, width, text, font, colour);
    m_second.wrappedText(at, width, text, font, colour);
}

} // namespace augurelle
