#include "ui/picturearea.h"

#include "platform/pictureloader.h"
#include "widgets/windowfont.h"

#include <QPainter>

PictureArea::PictureArea(QWidget *parent) : QWidget(parent)
{
    m_font = windowFont(QStringLiteral("MS Sans Serif"), 13.5, {.bold = true});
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
    QPainter painter(&m_canvas);
    painter.setPen(m_fore);
    painter.setFont(m_font);
    const QRect area(twips(5), twips(2000), m_canvas.width() - twips(5), m_canvas.height() - twips(2000));
    painter.drawText(area, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text);
}

bool PictureArea::showPicture(const QString &path)
{
    clear();
    // From the top left, never larger than the area, so that all of it stays visible.
    const QImage picture = loadPictureFile(path, m_canvas.size());
    if (picture.isNull()) return false;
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
    if (m_canvas.size() == size().expandedTo(QSize(1, 1))) return;
    QImage grown(size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    grown.fill(m_back);
    if (!m_canvas.isNull()) {
        QPainter painter(&grown);
        painter.drawImage(0, 0, m_canvas);
    }
    m_canvas = grown;
}
