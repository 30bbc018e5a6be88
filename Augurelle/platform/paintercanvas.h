// The Qt side of the chart drawing: primitives painted with a QPainter
// (window image, PNG, SVG, PDF), and the chart image written to a file.
#pragma once

#include "chart/canvas.h"
#include "chart/headingfit.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QString>

#include <optional>
#include <vector>

class QPaintDevice;
class QPainter;

QColor toQColor(augurelle::Rgb colour);
QFont toQFont(const augurelle::FontSpec &font);
// The box a text covers as PainterCanvas prints it on `device` (its width
// as widestLine measures it, overhangs included; its font's height).
augurelle::MeasureText textMeasureOn(const QPaintDevice *device);

// Paints on a painter already begun; a clear fills the whole `area` with
// the background colour.
class PainterCanvas final : public augurelle::Canvas {
  public:
    PainterCanvas(QPainter &painter, QSizeF area, QColor background);
    void clear() override;
    void filledRect(augurelle::Point from, augurelle::Point to, augurelle::Rgb colour) override;
    void line(augurelle::Point from, augurelle::Point to, augurelle::Rgb colour, int width) override;
    void circle(augurelle::Point centre, double radius, augurelle::Rgb colour, int width, augurelle::FillStyle fill,
                augurelle::Rgb fillColour) override;
    void point(augurelle::Point at, augurelle::Rgb colour, int width) override;
    void text(augurelle::Point at, std::string_view text, const augurelle::FontSpec &font,
              augurelle::Rgb colour) override;
    void wrappedText(augurelle::Point at, double width, std::string_view text, const augurelle::FontSpec &font,
                     augurelle::Rgb colour) override;

  private:
    QPainter &m_painter;
    QSizeF m_area;
    QColor m_background;
};

// A window's kept image: each primitive is painted into it at once.
class ImageCanvas final : public augurelle::Canvas {
  public:
    ImageCanvas(QImage &image, QColor background) : m_image(image), m_background(background) {}
    void clear() override;
    void filledRect(augurelle::Point from, augurelle::Point to, augurelle::Rgb colour) override;
    void line(augurelle::Point from, augurelle::Point to, augurelle::Rgb colour, int width) override;
    void circle(augurelle::Point centre, double radius, augurelle::Rgb colour, int width, augurelle::FillStyle fill,
                augurelle::Rgb fillColour) override;
    void point(augurelle::Point at, augurelle::Rgb colour, int width) override;
    void text(augurelle::Point at, std::string_view text, const augurelle::FontSpec &font,
              augurelle::Rgb colour) override;
    void wrappedText(augurelle::Point at, double width, std::string_view text, const augurelle::FontSpec &font,
                     augurelle::Rgb colour) override;

  private:
    template <typename Draw> void paint(Draw draw);
    QImage &m_image;
    QColor m_background;
};

// "png", "svg" or "pdf" from the file's ending, in any case; empty for
// any other ending.
QString chartImageFormatOf(const QString &path);

// Writes the drawing as a PNG, SVG or PDF file (`format` as above) at the
// window's size, the SVG and the PDF under `title`; the French reason when
// it cannot be written. The file is replaced only once complete.
std::optional<QString> writeChartImage(const std::vector<augurelle::DrawOp> &ops, QSize size,
                                       QColor background, const QString &path, const QString &format,
                                       const augurelle::DrawingTitle &title);
