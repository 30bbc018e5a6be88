// Fonts are asked for by the names the windows were designed with;
// fontconfig maps "Arial" to Liberation Sans and "System" or "MS Sans Serif"
// to DejaVu Sans. "Arial Black" needs the black weight asked for, or it
// comes out at normal weight.
#pragma once

#include <QFont>

struct FontStyle {
    bool bold = false;
    bool italic = false;
    bool strikeOut = false;
};

inline QFont windowFont(const QString &family, double points, FontStyle style = {})
{
    QFont font(family);
    font.setPointSizeF(points);
    if (family == QLatin1String("Arial Black"))
        font.setWeight(QFont::Black);
    else if (style.bold)
        font.setBold(true);
    font.setItalic(style.italic);
    font.setStrikeOut(style.strikeOut);
    return font;
}

// Window geometry is designed in twips, fifteen to a pixel.
constexpr int twips(int value)
{
    return value / 15;
}
