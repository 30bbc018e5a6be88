/*
 * Loads picture files, SVG through QSvgRenderer and other formats through QImageReader, and shows
 * them in a widget that paints from an off-screen canvas. Each drawing call first clears the
 * canvas to the back colour, then draws a message or a picture onto it; paintEvent only copies the
 * canvas to the screen. ensureCanvas keeps the canvas at the widget's size, at least 1×1, so that
 * drawing works even before the first resize event.
 */
#include "picturearea.h"

#include "appfonts.h"

#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QSvgRenderer>

QImage loadPictureFile(const QString &path, QString *error)
{
    // On failure the reason is written when the caller asked for it, and a null image is returned,
    // so callers test isNull.
    auto fail = [error](const QString &why) {
        if (error) *error = why;
        return QImage();
    };
    const QFileInfo info(path);
    if (!info.exists()) return fail(QStringLiteral("fichier introuvable"));
    if (!info.isFile() || !info.isReadable()) return fail(QStringLiteral("fichier illisible"));

    if (info.suffix().compare(QLatin1String("svg"), Qt::CaseInsensitive) == 0) {
        QSvgRenderer svg(path);
        const QSize size = svg.defaultSize();
        // A drawing with no default size, or wider or taller than 8000 pixels, is refused; this
        // keeps the premultiplied ARGB image under 8000×8000×4 bytes, which is 256 MB.
        if (!svg.isValid() || size.isEmpty() || size.width() > 8000 || size.height() > 8000)
            return fail(QStringLiteral("dessin SVG illisible"));
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        svg.render(&painter);
        return image;
    }
    QImageReader reader(path);
    // The orientation stored in the file is applied, so a photo shot sideways is shown upright.
    reader.setAutoTransform(true);
    QImage image = reader.read();
    if (image.isNull()) return fail(QStringLiteral("image illisible ou d'un format inconnu"));
    return image;
}

PictureArea::PictureArea(QWidget *parent) : QWidget(parent)
{
    m_font = windowFont(QStringLiteral("MS Sans Serif"), 13.5, true);
    // The canvas covers the whole widget, so Qt can skip erasing the background before each paint.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PictureArea::clear()
{
    ensureCanvas();
    m_canvas.fill(m_back);
    update();
}

void PictureArea::printMessage(const QString &text)
{
    clear();
    // The update() call in clear() only schedules a repaint, so text drawn here still appears on
    // that repaint.
    QPainter painter(&m_canvas);
    painter.setPen(m_fore);
    painter.setFont(m_font);
    // twips(5) is 0 and twips(2000) is 133, so the text starts at the left edge, 133 pixels down,
    // and wraps within the rest of the canvas.
    const QRect area(twips(5), twips(2000), m_canvas.width() - twips(5), m_canvas.height() - twips(2000));
    painter.drawText(area, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text);
}

bool PictureArea::showPicture(const QString &path)
{
    clear();
    QImage picture = loadPictureFile(path);
    if (picture.isNull()) return false;
    // Shown at its own size from the top left; one too big for the area is
    // scaled down so that all of it stays visible.
    if (picture.width() > m_canvas.width() || picture.height() > m_canvas.height())
        picture = picture.scaled(m_canvas.size(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QPainter painter(&m_canvas);
    painter.drawImage(0, 0, picture);
    return true;
}

void PictureArea::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.drawImage(0, 0, m_canvas);
}

void PictureArea::resizeEvent(QResizeEvent *)
{
    ensureCanvas();
}

// The kept image follows the area's size, keeping what was drawn; a hidden
// area gets its resize events late, so drawing asks for this too.
void PictureArea::ensureCanvas()
{
    // When the widget has zero size, the comparison is made with 1×1, so the canvas stays
    // paintable; an unchanged size returns without reallocating.
    if (m_canvas.size() == size().expandedTo(QSize(1, 1))) return;
    QImage grown(size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    grown.fill(m_back);
    // The old content is copied to the top left, so growing keeps it and shrinking cuts off
    // whatever falls outside.
    if (!m_canvas.isNull()) {
        QPainter painter(&grown);
        painter.drawImage(0, 0, m_canvas);
    }
    m_canvas = grown;
}
