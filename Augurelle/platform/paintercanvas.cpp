/*
 * Draws the program's chart operations with QPainter. PainterCanvas turns each drawing call
 * (rectangle, line, circle, point, single-line or wrapped text) into painter calls on a fixed
 * area. ImageCanvas applies the same calls to its own QImage, opening a fresh painter for each
 * call. writeChartImage replays a list of DrawOps into an in-memory PNG, SVG or PDF, then writes
 * it to disk in one step. Free helpers convert colours and font specs to Qt and measure text on a
 * given paint device.
 */
#include "platform/paintercanvas.h"

#include "files/atomicfile.h"
#include "platform/textfit.h"
#include "widgets/windowfont.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSvgGenerator>
#include <QTextLayout>

using augurelle::FillStyle;
using augurelle::FontSpec;
using augurelle::Point;
using augurelle::Rgb;

QColor toQColor(Rgb colour)
{
    return QColor(colour.red, colour.green, colour.blue);
}

QFont toQFont(const FontSpec &font)
{
    return windowFont(QString::fromStdString(font.family), font.points, {font.bold, font.italic, false});
}

// The width is the widest line as widestLine reports it, and the height is ascent plus descent, so
// an extent covers what text() draws below its top-left point. The device pointer is captured, so
// the device must outlive the returned function.
augurelle::MeasureText textMeasureOn(const QPaintDevice *device)
{
    return [device](std::string_view text, const FontSpec &font) {
        const QFont qfont = toQFont(font);
        const QString line = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
        const QFontMetricsF metrics(qfont, device);
        return augurelle::TextExtent{widestLine(qfont, {line}, device), metrics.ascent() + metrics.descent()};
    };
}

namespace {

// A pixel of the design covers the square from (x, y) to (x + 1, y + 1):
// lines and circles go through the middle of their pixels.
QPointF centreOf(Point p)
{
    return {p.x + 0.5, p.y + 0.5};
}

} // namespace

// Transparent background mode keeps the gaps of patterned brushes, such as the hatching in
// circle(), unpainted.
PainterCanvas::PainterCanvas(QPainter &painter, QSizeF area, QColor background)
    : m_painter(painter), m_area(area), m_background(std::move(background))
{
    m_painter.setRenderHint(QPainter::Antialiasing, true);
    m_painter.setRenderHint(QPainter::TextAntialiasing, true);
    m_painter.setBackgroundMode(Qt::TransparentMode);
}

void PainterCanvas::clear()
{
    m_painter.fillRect(QRectF(QPointF(0, 0), m_area), m_background);
}

void PainterCanvas::filledRect(Point from, Point to, Rgb colour)
{
    // Both corners are inclusive pixels. From (2, 3) to (5, 3) covers x 2 to 6 and y 3 to 4, a 4 ×
    // 1 rectangle. normalized() accepts the corners in either order.
    const QRectF rect = QRectF(QPointF(from.x, from.y), QPointF(to.x + 1, to.y + 1)).normalized();
    m_painter.fillRect(rect, toQColor(colour));
}

void PainterCanvas::line(Point from, Point to, Rgb colour, int width)
{
    // Widths below 1 are drawn as 1. Round caps extend each end by half the width past the centre
    // of its pixel.
    m_painter.setPen(QPen(toQColor(colour), std::max(width, 1), Qt::SolidLine, Qt::RoundCap));
    m_painter.drawLine(centreOf(from), centreOf(to));
}

void PainterCanvas::circle(Point centre, double radius, Rgb colour, int width, FillStyle fill, Rgb fillColour)
{
    const QPointF c = centreOf(centre);
    // The fill is painted first with no pen, so the outline drawn after it lies on top. fillColour
    // is ignored when the fill is Transparent.
    if (fill != FillStyle::Transparent) {
        // The hatching is laid on the window's grid, as one pattern for
        // every hatched circle.
        QBrush brush(toQColor(fillColour), fill == FillStyle::Solid ? Qt::SolidPattern : Qt::HorPattern);
        m_painter.setPen(Qt::NoPen);
        m_painter.setBrush(brush);
        // Hatched fills are painted without antialiasing and solid ones with it. Antialiasing is
        // then restored to the constructor's setting.
        m_painter.setRenderHint(QPainter::Antialiasing, fill == FillStyle::Solid);
        m_painter.drawEllipse(c, radius, radius);
        m_painter.setRenderHint(QPainter::Antialiasing, true);
    }
    // The brush is cleared so that this second pass only strokes the outline.
    m_painter.setBrush(Qt::NoBrush);
    m_painter.setPen(QPen(toQColor(colour), std::max(width, 1)));
    m_painter.drawEllipse(c, radius, radius);
}

void PainterCanvas::point(Point at, Rgb colour, int width)
{
    // This gives a square of w pixels centred on the pixel at `at`. Width 3 gives offset 1 and
    // covers x-1 to x+1. Width 1 covers exactly that pixel. Width 2 gives offset 0.5, so the
    // square straddles pixel edges.
    const double w = std::max(width, 1);
    const double offset = (w - 1) / 2;
    m_painter.fillRect(QRectF(at.x - offset, at.y - offset, w, w), toQColor(colour));
}

void PainterCanvas::text(Point at, std::string_view text, const FontSpec &font, Rgb colour)
{
    const QString line = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    // A text never runs past the right edge: it is condensed or made
    // smaller to stay whole, at the place it was given.
    const QFont qfont = fitFont(toQFont(font), {line}, m_area.width() - at.x, m_painter.device());
    m_painter.setFont(qfont);
    m_painter.setPen(toQColor(colour));
    // The metrics come from the fitted font, so the baseline follows any shrinking and `at` stays
    // the text's top-left corner.
    const QFontMetricsF metrics(qfont, m_painter.device());
    m_painter.drawText(QPointF(at.x, at.y + metrics.ascent()), line);
}

void PainterCanvas::wrappedText(Point at, double width, std::string_view text, const FontSpec &font, Rgb colour)
{
    m_painter.setFont(toQFont(font));
    m_painter.setPen(toQColor(colour));
    const QString s = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    // Unlike text(), the font is not fitted. Lines break at word boundaries within `width`, in a
    // box that runs from `at` to the bottom of the area.
    m_painter.drawText(QRectF(at.x, at.y, width, m_area.height() - at.y), Qt::TextWordWrap | Qt::AlignLeft, s);
}

// A painter opened on m_image for one operation ends when it goes out of scope, so no painter
// stays active between calls. The canvas area is the image's size.
template <typename Draw> void ImageCanvas::paint(Draw draw)
{
    QPainter painter(&m_image);
    PainterCanvas canvas(painter, m_image.size(), m_background);
    draw(canvas);
}

void ImageCanvas::clear()
{
    // Fills the image directly, without opening a painter.
    m_image.fill(m_background);
}
void ImageCanvas::filledRect(Point from, Point to, Rgb colour)
{
    paint([&](PainterCanvas &c) { c.filledRect(from, to, colour); });
}
void ImageCanvas::line(Point from, Point to, Rgb colour, int width)
{
    paint([&](PainterCanvas &c) { c.line(from, to, colour, width); });
}
void ImageCanvas::circle(Point centre, double radius, Rgb colour, int width, FillStyle fill, Rgb fillColour)
{
    paint([&](PainterCanvas &c) { c.circle(centre, radius, colour, width, fill, fillColour); });
}
void ImageCanvas::point(Point at, Rgb colour, int width)
{
    paint([&](PainterCanvas &c) { c.point(at, colour, width); });
}
void ImageCanvas::text(Point at, std::string_view text, const FontSpec &font, Rgb colour)
{
    paint([&](PainterCanvas &c) { c.text(at, text, font, colour); });
}
void ImageCanvas::wrappedText(Point at, double width, std::string_view text, const FontSpec &font, Rgb colour)
{
    paint([&](PainterCanvas &c) { c.wrappedText(at, width, text, font, colour); });
}

// Returns the lower-case suffix when it is png, svg or pdf: "Chart.PNG" gives "png". Any other
// suffix, such as jpg, gives a null QString.
QString chartImageFormatOf(const QString &path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("png") || suffix == QLatin1String("svg") || suffix == QLatin1String("pdf"))
        return suffix;
    return {};
}

// Returns nothing on success, or a French message naming `path`. The format is compared without
// regard to case.
std::optional<QString> writeChartImage(const std::vector<augurelle::DrawOp> &ops, QSize size,
                                       QColor background, const QString &path, const QString &format,
                                       const augurelle::DrawingTitle &title)
{
    const QString suffix = format.toLower();
    if (suffix != QLatin1String("png") && suffix != QLatin1String("svg") && suffix != QLatin1String("pdf"))
        return QStringLiteral("« %1 » : le nom de l'image doit finir par .png, .svg ou .pdf.").arg(path);

    // Made in memory first, so that only the writing of the file can fail
    // on the disk, and it says why.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // Every format goes through the same steps: clear to the background, then replay the
    // operations in order.
    auto draw = [&](QPainter &painter) {
        PainterCanvas canvas(painter, size, background);
        canvas.clear();
        Replay(ops, canvas);
    };
    bool drawn = true;
    if (suffix == QLatin1String("png")) {
        QImage image(size, QImage::Format_RGB32);
        image.fill(background);
        QPainter painter(&image);
        draw(painter);
        // The painter is ended before saving so that all drawing is in the image when it is
        // encoded.
        painter.end();
        drawn = image.save(&buffer, "PNG");
    } else if (suffix == QLatin1String("svg")) {
        QSvgGenerator svg;
        svg.setOutputDevice(&buffer);
        svg.setSize(size);
        svg.setViewBox(QRect(QPoint(0, 0), size));
        // Both SVG and PDF use 96 dots per inch, so one design pixel has the same size in either
        // file.
        svg.setResolution(96);
        svg.setTitle(QString::fromStdString(title.title));
        svg.setDescription(QString::fromStdString(title.description));
        QPainter painter;
        drawn = painter.begin(&svg);
        if (drawn) {
            draw(painter);
            drawn = painter.end();
        }
    } else {
        QPdfWriter pdf(&buffer);
        pdf.setResolution(96);
        // The page is sized in points at 72 per inch against 96 pixels per inch: 960 × 540 pixels
        // gives a 720 × 405 point page. ExactMatch keeps the page from snapping to a standard
        // size, and zero margins put the design's origin at the page corner.
        pdf.setPageSize(QPageSize(QSizeF(size) * 72.0 / 96.0, QPageSize::Point, QString(), QPageSize::ExactMatch));
        pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
        pdf.setTitle(QString::fromStdString(title.title));
        pdf.setCreator(QStringLiteral("Augurelle"));
        QPainter painter;
        drawn = painter.begin(&pdf);
        if (drawn) {
            draw(painter);
            drawn = painter.end();
        }
    }
    // Once the buffer is closed, `bytes` holds the whole encoded file, so nothing is written to
    // disk if drawing failed.
    buffer.close();
    if (!drawn) return QStringLiteral("Impossible de dessiner l'image « %1 ».").arg(path);
    // The path is encoded for the file system. A failed write returns a reason, which is put into
    // the message.
    if (const auto reason = files::writeFileAtomically(QFile::encodeName(path).toStdString(),
                                                        std::string_view(bytes.constData(), bytes.size())))
        return QStringLiteral("Impossible d'écrire « %1 » : %2").arg(path, QString::fromStdString(*reason));
    return std::nullopt;
}
