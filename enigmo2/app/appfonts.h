// Fonts are asked for by the names the window was designed with; fontconfig
// maps "Arial" to Liberation Sans and "MS Sans Serif" to DejaVu Sans.
#pragma once

#include <QFont>

inline QFont windowFont(const QString &family, double points, bool bold = false)
{
    QFont font(family);
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

// Window geometry is designed in twips, fifteen to a pixel.
constexpr int twips(int value)
{
    return value / 15;
}
