// Window geometry and fonts as the windows were designed: places and sizes
// in twips (fifteen to a pixel), fonts by the names the designs give.
// fontconfig maps "Arial" to Liberation Sans and "System" or "MS Sans Serif"
// to DejaVu Sans; "Arial Black" needs the black weight asked for, or it
// comes out at normal weight.
#pragma once

#include <QFont>
#include <QRect>
#include <QString>

inline constexpr int kTwipsPerPixel = 15;

// A length in twips as pixels (rounded down, as the designs were laid out).
constexpr int twips(int value)
{
    return value / kTwipsPerPixel;
}

// A length in pixels as twips.
constexpr int pixelsToTwips(int pixels)
{
    return pixels * kTwipsPerPixel;
}

// A control's place given in twips: left, top, width, height.
inline QRect twipsRect(int left, int top, int width, int height)
{
    return {twips(left), twips(top), twips(width), twips(height)};
}

struct FontStyle {
    bool bold = false;
    bool italic = false;
    bool strikeOut = false;
};

// Every attribute is set, so that a control never inherits its parent's
// bold or italic (a frame's caption font, say).
inline QFont windowFont(const QString &family, double points, FontStyle style = {})
{
    QFont font(family);
    font.setPointSizeF(points);
    if (family == QLatin1String("Arial Black"))
        font.setWeight(QFont::Black);
    else
        font.setWeight(style.bold ? QFont::Bold : QFont::Normal);
    font.setItalic(style.italic);
    font.setStrikeOut(style.strikeOut);
    return font;
}
