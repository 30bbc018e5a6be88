/*
 * Measures lines with font metrics, on a given device or on the screen, and shrinks a font step by
 * step until its widest line fits a width.
 */
#include "platform/textfit.h"

#include <QFontMetricsF>
#include <QPaintDevice>

#include <algorithm>

qreal widestLine(const QFont &font, const QStringList &lines, const QPaintDevice *device)
{
    const QFontMetricsF metrics = device ? QFontMetricsF(font, device) : QFontMetricsF(font);
    qreal widest = 0;
    for (const QString &line : lines) {
        if (line.isEmpty()) continue;
        // The larger of the advance and the tight box's right edge counts, so an italic stroke
        // hanging past its advance is still inside the room.
        widest = std::max({widest, metrics.horizontalAdvance(line), metrics.tightBoundingRect(line).right()});
    }
    return widest;
}

QFont fitFont(QFont font, const QStringList &lines, qreal width, const QPaintDevice *device)
{
    if (widestLine(font, lines, device) <= width) return font;
    for (const int stretch : {87, int(QFont::Condensed)}) {
        font.setStretch(stretch);
        if (widestLine(font, lines, device) <= width) return font;
    }
    for (qreal points = font.pointSizeF() - 0.5; points >= 3; points -= 0.5) {
        font.setPointSizeF(points);
        if (widestLine(font, lines, device) <= width) return font;
    }
    return font;
}
