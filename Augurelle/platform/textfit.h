// Texts that must stay whole in the places the windows give them: the
// substitute fonts of this system are wider than the ones the windows were
// designed with, so a text that would run past its room is drawn in a
// condensed face, then a smaller size, of the same font.
#pragma once

#include <QFont>
#include <QStringList>

class QPaintDevice;

// Width of the widest line in `font`, on `device` (the screen when null),
// overhanging strokes (italics) included.
qreal widestLine(const QFont &font, const QStringList &lines, const QPaintDevice *device = nullptr);

// `font` when the widest line fits in `width`; else its condensed faces
// (stretch 87, then 75), then sizes smaller by half a point, down to 3 points.
QFont fitFont(QFont font, const QStringList &lines, qreal width, const QPaintDevice *device = nullptr);
