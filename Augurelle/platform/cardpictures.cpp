// The tarot card pictures: a common card frame, the 22 emblems of the major arcana, the pips of the
// number cards and the figures of the court cards. Everything is drawn with flat colours and dark outlines.
#include "platform/cardpictures.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QString>
#include <QStringList>
#include <QTransform>
#include <QtMath>

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>
#include <vector>

namespace {

// ---- Layout, in card units (a card is 85 × 159 of them) ----

constexpr double kCardW = 85.0;
// kCardW × kCardH is the coordinate space PaintCardPicture maps onto its frame; every layout
// rectangle below lies inside it.
constexpr double kCardH = 159.0;
// The two bands and the panel share the left edge 7 and the width 71, leaving 7 units at each side
// of the 85-unit card.
const QRectF kTopBand(7.0, 7.0, 71.0, 12.0);
// Its height, 106.5, is 1.5 times its width, the ratio of the 100 × 150 design box, so InPanel can
// scale both axes by the same 0.71.
const QRectF kPanel(7.0, 21.5, 71.0, 106.5);
// The band ends at y 152, leaving 7 units below it, as the top band leaves 7 units above.
const QRectF kNameBand(7.0, 131.5, 71.0, 20.5);

// Emblems and figures are drawn in a box 100 units wide and 150 high that fills the panel.
constexpr double kBoxW = 100.0;

// Outline widths in card units.
constexpr double kEmblemLine = 1.3;
// Used for pips and corner signs, thinner than kEmblemLine because these signs are drawn far
// smaller than the panel pictures.
constexpr double kPipLine = 0.6;

// Letters may be narrowed down to this fraction of their width before they are made smaller.
constexpr double kNarrowest = 0.72;

// ---- Colours ----

const QColor kInk(0x2b, 0x21, 0x1b);
const QColor kIvory(0xf7, 0xf0, 0xdc);
const QColor kSurround(0x4a, 0x44, 0x3e);
const QColor kMajorAccent(0x7e, 0x2e, 0x34);
const QColor kMajorBand(0xee, 0xdf, 0xbb);
const QColor kSkin(0xf2, 0xcb, 0xa4);
const QColor kGold(0xe9, 0xb7, 0x3a);
const QColor kGoldDark(0x9c, 0x6e, 0x16);
const QColor kGoldLight(0xf7, 0xdc, 0x86);
const QColor kRed(0xc4, 0x3a, 0x2e);
const QColor kDarkRed(0x7c, 0x1f, 0x1c);
const QColor kOrange(0xe8, 0x80, 0x2c);
const QColor kBlue(0x2f, 0x5c, 0x9c);
const QColor kWater(0x6f, 0xa8, 0xd8);
const QColor kGreen(0x4e, 0x8c, 0x3b);
const QColor kLeaf(0x78, 0xb0, 0x4c);
const QColor kGrass(0x86, 0xb0, 0x5c);
const QColor kWood(0x9a, 0x64, 0x32);
const QColor kWoodDark(0x5e, 0x3a, 0x1a);
const QColor kSteel(0xdd, 0xe5, 0xec);
const QColor kIron(0x6b, 0x72, 0x7a);
const QColor kWhite(0xfb, 0xf8, 0xef);
const QColor kStone(0xcf, 0xc2, 0xa2);
const QColor kStoneDark(0x8f, 0x82, 0x66);
const QColor kBone(0xf0, 0xea, 0xd6);
const QColor kPurple(0x6a, 0x4a, 0x7e);
const QColor kHair(0x6b, 0x43, 0x22);
const QColor kHorse(0xee, 0xe6, 0xd6);
const QColor kHorseShade(0xc9, 0xbd, 0xa6);

// ---- Suits ----

enum class Suit { Swords, Cups, Coins, Wands };

// The colours of one suit, plus the words printed under the court card's rank, such as VALET over
// D'ÉPÉE.
struct SuitStyle {
    QColor main;  // frame lines and cloth
    QColor dark;  // corner letters and shadows
    QColor light; // bands and the figure panel
    QColor wash;  // background inside the frame
    // UTF-8 text, read with QString::fromUtf8 because of the accented capitals.
    const char *name;
};

// The array order must match the Suit enumerators, since the enum value is the index;
// PaintCardPicture relies on the same order when it turns a card number into a suit.
const SuitStyle &Style(Suit suit)
{
    static const std::array<SuitStyle, 4> styles = {{
        {QColor(0x3b, 0x6a, 0x98), QColor(0x22, 0x42, 0x66), QColor(0xcd, 0xdd, 0xec),
         QColor(0xef, 0xf1, 0xee), "D'ÉPÉE"},
        {QColor(0xb2, 0x2f, 0x2b), QColor(0x74, 0x1b, 0x19), QColor(0xf2, 0xd2, 0xca),
         QColor(0xf9, 0xeb, 0xe1), "DE COUPE"},
        {QColor(0xc2, 0x8e, 0x1c), QColor(0x7e, 0x58, 0x0e), QColor(0xf4, 0xe2, 0xa6),
         QColor(0xf9, 0xf0, 0xd2), "DE DENIER"},
        {QColor(0x3d, 0x7d, 0x3a), QColor(0x24, 0x4f, 0x23), QColor(0xd2, 0xe6, 0xc4),
         QColor(0xef, 0xf2, 0xdf), "DE BÂTON"},
    }};
    return styles[static_cast<size_t>(suit)];
}

// ---- Path helpers ----

QPointF Polar(QPointF c, double r, double radians)
{
    // Angles are in radians from the +x axis; since y points down in painter coordinates, growing
    // angles turn clockwise on screen.
    return c + QPointF(r * std::cos(radians), r * std::sin(radians));
}

// The first point starts the path and each later one adds a straight edge; closeSubpath adds the
// last edge back to the start, so callers need not repeat the first point.
QPainterPath Poly(std::initializer_list<QPointF> points)
{
    QPainterPath path;
    for (const QPointF &pt : points) {
        if (path.elementCount() == 0)
            path.moveTo(pt);
        else
            path.lineTo(pt);
    }
    path.closeSubpath();
    return path;
}

// A polygon symmetric about the line x = axis, given by its left half from top to bottom.
QPainterPath Symmetric(std::initializer_list<QPointF> half, double axis = 50.0)
{
    // Each mirrored point is 2 × axis − x: about the default axis 50, the left point (38, 36) gets
    // the partner (62, 36). The half is walked back in reverse so the outline runs round without
    // crossing; a point on the axis meets its own mirror image.
    const std::vector<QPointF> points(half);
    QPainterPath path(points.front());
    for (size_t i = 1; i < points.size(); ++i)
        path.lineTo(points[i]);
    for (auto it = points.rbegin(); it != points.rend(); ++it)
        path.lineTo(2.0 * axis - it->x(), it->y());
    path.closeSubpath();
    return path;
}

QPainterPath Mirrored(const QPainterPath &path, double axis = 50.0)
{
    // The matrix maps x to 2 × axis − x and keeps y, a reflection in the vertical line x = axis;
    // about the default axis, x 20 becomes 80.
    return QTransform(-1.0, 0.0, 0.0, 1.0, 2.0 * axis, 0.0).map(path);
}

QPainterPath Oval(QPointF c, double rx, double ry)
{
    QPainterPath path;
    path.addEllipse(c, rx, ry);
    return path;
}

QPainterPath Box(double x, double y, double w, double h, double radius = 0.0)
{
    QPainterPath path;
    // The corner radius is in the same units as the rectangle, Qt::AbsoluteSize being the default
    // mode.
    path.addRoundedRect(QRectF(x, y, w, h), radius, radius);
    return path;
}

QPainterPath Seg(QPointF a, QPointF b)
{
    // The path is left open; Line and Rod stroke it as a line.
    QPainterPath path(a);
    path.lineTo(b);
    return path;
}

QPainterPath Curve(QPointF a, QPointF control, QPointF b)
{
    // Also left open; when Fill is given such a curve, as for the Devil's grin, QPainter closes it
    // with a straight edge.
    QPainterPath path(a);
    path.quadTo(control, b);
    return path;
}

QPainterPath Turned(const QPainterPath &path, QPointF centre, double degrees)
{
    // Translating, rotating, then translating back turns the shape about centre rather than about
    // the origin; positive degrees turn it clockwise on screen.
    QTransform t;
    t.translate(centre.x(), centre.y());
    t.rotate(degrees);
    t.translate(-centre.x(), -centre.y());
    return t.map(path);
}

QPainterPath StarPath(QPointF c, int points, double outer, double inner, double degrees = 0.0)
{
    QPainterPath path;
    for (int i = 0; i < 2 * points; ++i) {
        const double r = i % 2 == 0 ? outer : inner;
        // The 2 × points vertices alternate between the two radii, 180 / points degrees apart;
        // starting at degrees − 90 puts the first tip straight up when degrees is 0. With 5 points
        // the tips fall at −90°, −18°, 54° and so on, notches halfway between.
        const QPointF pt = Polar(c, r, qDegreesToRadians(degrees - 90.0 + 180.0 * i / points));
        if (i == 0)
            path.moveTo(pt);
        else
            path.lineTo(pt);
    }
    path.closeSubpath();
    return path;
}

// A disc whose edge bulges out in `lobes` round scallops about `depth` deep.
QPainterPath Scalloped(QPointF c, double r, int lobes, double depth)
{
    QPainterPath path(Polar(c, r, 0.0));
    for (int i = 0; i < lobes; ++i) {
        const double step = 2.0 * M_PI / lobes;
        // Each lobe is a quadratic curve between two points on radius r with its control point at
        // r + 2 × depth; such a curve reaches about halfway to its control point at its middle, so
        // the edge bulges about depth beyond r. With 14 lobes each spans 2π / 14 radians.
        path.quadTo(Polar(c, r + 2.0 * depth, step * (i + 0.5)), Polar(c, r, step * (i + 1)));
    }
    path.closeSubpath();
    return path;
}

// A ring between two radii.
QPainterPath Ring(QPointF c, double outer, double inner)
{
    // Subtracting the inner disc leaves a hole, so a Fill gets outlines on both the outer and the
    // inner edge.
    return Oval(c, outer, outer).subtracted(Oval(c, inner, inner));
}

// ---- Drawing with outlines ----

// Draws flat shapes with dark outlines; `lw` is the outline width in the current painter units.
struct Pencil {
    // A reference: the painter must outlive the Pencil, and every call sets the painter's pen and
    // brush and leaves them changed.
    QPainter &p;
    // Measured in the painter's current units, so when the painter is scaled the width has to be
    // divided by the scale to keep its width on the card, as Placed and InPanel do.
    double lw;

    void Fill(const QPainterPath &path, const QColor &color) const
    {
        // Round caps and joins keep thick outlines from showing spikes at the sharp corners of the
        // polygons.
        p.setPen(QPen(kInk, lw, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(color);
        p.drawPath(path);
    }
    // A shape without outline: glows, shading, small details.
    void Flat(const QPainterPath &path, const QColor &color) const
    {
        p.setPen(Qt::NoPen);
        p.setBrush(color);
        p.drawPath(path);
    }
    void Line(const QPainterPath &path, const QColor &color, double width) const
    {
        p.setPen(QPen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPath(path);
    }
    // A thick outlined stroke: staffs, limbs, ropes, streams.
    void Rod(const QPainterPath &path, double width, const QColor &color) const
    {
        // The ink stroke is 2 × lw wider and drawn first, so once the colour stroke covers its
        // middle an outline of lw shows on each side: a rod 5 wide with lw 1.3 lays 7.6 of ink
        // under 5 of colour.
        Line(path, kInk, width + 2.0 * lw);
        Line(path, color, width);
    }
    void Rod(QPointF a, QPointF b, double width, const QColor &color) const { Rod(Seg(a, b), width, color); }
    // Circle gets an outline and Dot none; dots are used for eyes and small marks that an outline
    // would swallow.
    void Circle(QPointF c, double r, const QColor &color) const { Fill(Oval(c, r, r), color); }
    void Dot(QPointF c, double r, const QColor &color) const { Flat(Oval(c, r, r), color); }
};

// Runs `draw` with the origin at `at`, turned by `degrees` and scaled by `scale`; outlines keep their width.
template <typename Draw> void Placed(const Pencil &d, QPointF at, double scale, double degrees, Draw draw)
{
    // save and restore bracket the transform, so after Placed the caller draws in its own
    // coordinates again.
    d.p.save();
    // Translate, rotate, then scale: the drawing's origin lands on at, and its axes are turned and
    // scaled about that point.
    d.p.translate(at);
    d.p.rotate(degrees);
    d.p.scale(scale, scale);
    // Dividing the outline width by scale cancels the painter's scaling: for the Empress's eagle
    // at 0.52, the panel width of about 1.83 becomes about 3.52 in the eagle's units, which draws
    // as 1.83 again.
    draw(Pencil{d.p, d.lw / scale});
    d.p.restore();
}

// Builds the same transform as Placed, in the same order, so a point mapped with it lands where
// Placed would draw it; PlaceVase uses it to find a vase's mouth.
QTransform Placement(QPointF at, double scale, double degrees)
{
    QTransform t;
    t.translate(at.x(), at.y());
    t.rotate(degrees);
    t.scale(scale, scale);
    return t;
}

// ---- Lettering ----

QFont LabelFont()
{
    QFont font;
    // Several families are listed so the first installed one is used; the style hint asks for a
    // serif outline font when none of them is.
    font.setFamilies({QStringLiteral("DejaVu Serif Condensed"), QStringLiteral("DejaVu Serif"),
                      QStringLiteral("Liberation Serif")});
    font.setStyleHint(QFont::Serif, QFont::PreferOutline);
    // A large pixel size gives detailed outlines; the size itself does not matter, because Letters
    // rescales the path by the cap height.
    font.setPixelSize(200);
    font.setWeight(QFont::Bold);
    return font;
}

// The letters are drawn as outlines, so their size follows the card rather than the screen.
struct Lettering {
    // The text's outline in font pixels, its baseline on y = 0.
    QPainterPath path;
    // The bounding box of the drawn outline, used for centring instead of the font's advance
    // width, since letters can start right of the origin or overshoot it.
    QRectF ink;
    double scale; // from font pixels to capitals `cap` units high
};

Lettering Letters(const QString &text, double cap)
{
    const QFont font = LabelFont();
    Lettering l;
    // addText puts the baseline at y = 0, so the capitals reach up to about −capHeight and the ink
    // box starts at negative y.
    l.path.addText(0.0, 0.0, font, text);
    l.ink = l.path.boundingRect();
    // Dividing by the font's cap height in pixels gives the factor that makes capitals exactly cap
    // units high.
    l.scale = cap / QFontMetricsF(font).capHeight();
    return l;
}

// The width at the natural size, before any narrowing; NameBand uses it to choose between one line
// and two.
double LabelWidth(const QString &text, double cap)
{
    const Lettering l = Letters(text, cap);
    return l.ink.width() * l.scale;
}

// Writes `text` centred in `box` with capitals `cap` units high; narrows, then shrinks the letters to fit.
void Label(QPainter &p, const QRectF &box, const QString &text, double cap, const QColor &color)
{
    const Lettering l = Letters(text, cap);
    double sy = l.scale;
    double sx = sy;
    const double natural = l.ink.width() * sy;
    // Letters are first squeezed sideways only, keeping sy, down to kNarrowest of their width; if
    // that is not enough both axes shrink by one factor. With a natural width of 100 in a box 50
    // wide, 0.5 is below 0.72, so sx = 0.72 × sy, the text is 72 wide, shrink = 50 / 72 ≈ 0.69,
    // and the letters end 0.5 × sy wide and about 0.69 of the asked height.
    if (natural > box.width()) {
        sx = std::max(sy * box.width() / natural, sy * kNarrowest);
        // When the first clamp did not bind, the ink width times sx already equals the box width,
        // so shrink is 1.
        const double shrink = std::min(1.0, box.width() / (l.ink.width() * sx));
        sx *= shrink;
        sy *= shrink;
    }
    QTransform t;
    // The ink box's centre goes to the box's centre across, and the baseline goes half a cap
    // height below the box's centre, so capitals are centred vertically; sy / l.scale is the
    // shrink factor, so that half height follows any shrinking.
    t.translate(box.center().x() - l.ink.center().x() * sx, box.center().y() + cap * (sy / l.scale) / 2.0);
    t.scale(sx, sy);
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawPath(t.map(l.path));
}

QString Roman(int n)
{
    // Greedy conversion: the largest value not above n is taken until n reaches 0, so 14 gives X
    // then IV and 19 gives X then IX. The table stops at X, which covers the numerals 1 to 21
    // printed on the trumps.
    static const std::array<std::pair<int, const char *>, 5> digits = {
        {{10, "X"}, {9, "IX"}, {5, "V"}, {4, "IV"}, {1, "I"}}};
    QString out;
    for (const auto &[value, letters] : digits) {
        while (n >= value) {
            out += QLatin1String(letters);
            n -= value;
        }
    }
    return out;
}

// ---- Card frame and bands ----

void CardBase(QPainter &p, const QColor &accent, const QColor &wash)
{
    // The whole rectangle is filled first, so the area outside the rounded corners shows kSurround
    // rather than the transparent background of the image.
    p.fillRect(QRectF(0.0, 0.0, kCardW, kCardH), kSurround);
    p.setPen(QPen(kInk, 1.1));
    p.setBrush(kIvory);
    // Inset by half the 1.1 pen width, so the whole stroke stays inside the card and its clip.
    p.drawRoundedRect(QRectF(0.55, 0.55, kCardW - 1.1, kCardH - 1.1), 5.0, 5.0);
    p.setPen(QPen(accent, 0.7));
    p.setBrush(wash);
    // The inner frame, 3.3 units in, takes the accent and wash: the major colours for trumps, the
    // suit's main and wash for number and court cards.
    p.drawRoundedRect(QRectF(3.3, 3.3, kCardW - 6.6, kCardH - 6.6), 3.0, 3.0);
    // Small diamonds at the corners of the inner frame.
    for (const QPointF c : {QPointF(3.3, 3.3), QPointF(kCardW - 3.3, 3.3), QPointF(3.3, kCardH - 3.3),
                            QPointF(kCardW - 3.3, kCardH - 3.3)}) {
        p.setPen(Qt::NoPen);
        p.setBrush(accent);
        // Diamonds of radius 1.6 centred on the corners of the inner frame, the same shape Diamond
        // draws.
        p.drawPath(
            Poly({c + QPointF(0, -1.6), c + QPointF(1.6, 0), c + QPointF(0, 1.6), c + QPointF(-1.6, 0)}));
    }
}

void BandShape(QPainter &p, const QRectF &band, const QColor &fill)
{
    p.setPen(QPen(kInk, 0.7));
    p.setBrush(fill);
    p.drawRoundedRect(band, 2.0, 2.0);
}

void Diamond(QPainter &p, QPointF c, double r, const QColor &color)
{
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawPath(Poly({c + QPointF(0, -r), c + QPointF(r, 0), c + QPointF(0, r), c + QPointF(-r, 0)}));
}

// The name in the bottom band, on two lines when a single one would have to be squeezed too much.
void NameBand(QPainter &p, const QString &name, const QColor &fill)
{
    BandShape(p, kNameBand, fill);
    const QRectF inner = kNameBand.adjusted(2.5, 0.0, -2.5, 0.0);
    constexpr double cap = 7.0;
    // One line is used when the text would fit after the strongest narrowing Label allows, or when
    // there is no space to break at; otherwise the name goes on two smaller lines.
    if (LabelWidth(name, cap) * kNarrowest <= inner.width() || !name.contains(QLatin1Char(' '))) {
        Label(p, inner, name, cap, kInk);
        return;
    }
    // Break at the space nearest the middle.
    qsizetype split = -1;
    for (qsizetype i = 0; i < name.size(); ++i) {
        // The space whose position i is nearest the middle wins, measured as |2i − length| to stay
        // in whole numbers; ties keep the earlier one. For "LA ROUE DE FORTUNE", 18 long, the
        // spaces at 2, 7 and 10 give 14, 4 and 2, so when it is split it becomes "LA ROUE DE" and
        // "FORTUNE".
        const bool nearer = split < 0 || std::abs(2 * i - name.size()) < std::abs(2 * split - name.size());
        if (name[i] == QLatin1Char(' ') && nearer) split = i;
    }
    const double h = inner.height() / 2.0;
    // Each line gets half the inner height less small margins, with capitals 6.2 units high
    // instead of 7; the second line starts after the space itself.
    Label(p, QRectF(inner.left(), inner.top() + 1.5, inner.width(), h - 1.0), name.left(split), 6.2, kInk);
    Label(p, QRectF(inner.left(), inner.top() + h, inner.width(), h - 1.5), name.mid(split + 1), 6.2, kInk);
}

// Runs `draw` in the 100 × 150 design box fitted into the picture panel, on a coloured ground.
template <typename Draw> void InPanel(QPainter &p, const QColor &background, Draw draw)
{
    // save and restore also undo the clip and the scale, so the outline drawn afterwards is
    // neither clipped nor scaled and lies on top of the picture.
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(background);
    p.drawRoundedRect(kPanel, 1.5, 1.5);
    QPainterPath clip;
    clip.addRoundedRect(kPanel, 1.5, 1.5);
    // The clip trims whatever reaches outside the panel, such as Ground, which runs from x −5 to
    // 105 and down to y 160.
    p.setClipPath(clip, Qt::IntersectClip);
    // k is 71 / 100 = 0.71, which turns the 150-unit box height into 106.5, exactly the panel's
    // height.
    const double k = kPanel.width() / kBoxW;
    p.translate(kPanel.topLeft());
    p.scale(k, k);
    // The outline width is divided by k: 1.3 / 0.71 ≈ 1.83 box units, which draws as 1.3 units on
    // the card.
    draw(Pencil{p, kEmblemLine / k});
    p.restore();
    p.setPen(QPen(kInk, 0.9));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(kPanel, 1.5, 1.5);
}

// ---- Suit signs, drawn in a box from -50 to 50 ----

void SwordSign(const Pencil &d)
{
    const SuitStyle &s = Style(Suit::Swords);
    // Each sign is drawn around the origin in a 100-unit box so PlaceSign can centre and size it;
    // the blade's tip is at y −50.
    d.Fill(Poly({{-7, 22}, {-7, -32}, {0, -50}, {7, -32}, {7, 22}}), kSteel);
    d.Line(Seg({0, -34}, {0, 18}), s.main, 2.5);
    d.Fill(Box(-4.5, 27, 9, 15), kWood);
    d.Fill(Box(-23, 20, 46, 8, 3.5), s.main);
    d.Circle({0, 46}, 5.5, kGold);
}

void CupSign(const Pencil &d)
{
    const SuitStyle &s = Style(Suit::Cups);
    // The cup is built from the bottom up, foot, stem and knot before the bowl, and the dark rim
    // last so it covers the bowl's top edge.
    QPainterPath foot(QPointF(-5, 22));
    foot.lineTo(-22, 40);
    foot.quadTo(0, 47, 22, 40);
    foot.lineTo(5, 22);
    foot.closeSubpath();
    d.Fill(foot, kGold);
    d.Fill(Box(-5, -6, 10, 30), kGold);
    d.Fill(Oval({0, 9}, 10, 5), kGold);
    QPainterPath bowl(QPointF(-33, -38));
    bowl.cubicTo(-33, -12, -16, -4, 0, -4);
    bowl.cubicTo(16, -4, 33, -12, 33, -38);
    bowl.closeSubpath();
    d.Fill(bowl, s.main);
    d.Line(Curve({-30, -24}, {0, -16}, {30, -24}), kGold, 5.0);
    // Half-transparent white gives a highlight on the bowl.
    d.Line(Curve({-22, -30}, {-22, -16}, {-12, -11}), QColor(255, 255, 255, 110), 3.0);
    d.Fill(Oval({0, -38}, 33, 6), s.dark);
}

void CoinSign(const Pencil &d)
{
    const SuitStyle &s = Style(Suit::Coins);
    d.Circle({0, 0}, 46, kGold);
    d.Line(Oval({0, 0}, 35, 35), s.dark, 3.0);
    // Twelve dots at π / 6 steps on radius 40.5, between the inner ring at 35 and the coin's edge
    // at 46.
    for (int i = 0; i < 12; ++i)
        d.Dot(Polar({0, 0}, 40.5, M_PI * i / 6.0), 2.6, s.dark);
    // Four ovals turned 45° apart make an eight-petalled rosette, the red centre drawn over it.
    for (int i = 0; i < 4; ++i)
        d.Fill(Turned(Oval({0, 0}, 28, 8.5), {0, 0}, 45.0 * i), kGoldLight);
    d.Circle({0, 0}, 7, kRed);
}

void WandSign(const Pencil &d)
{
    const SuitStyle &s = Style(Suit::Wands);
    // The two branch stubs come before the club so it covers their inner ends.
    d.Rod({-6, -8}, {-16, -20}, 5, kWood);
    d.Rod({5, 14}, {15, 4}, 5, kWood);
    QPainterPath club(QPointF(-4.5, 48));
    club.cubicTo(-6, 10, -9, -20, -10.5, -40);
    club.quadTo(-10, -50, 0, -50);
    club.quadTo(10, -50, 10.5, -40);
    club.cubicTo(9, -20, 6, 10, 4.5, 48);
    club.quadTo(0, 51, -4.5, 48);
    d.Fill(club, kWood);
    d.Line(Curve({-2, 40}, {-5, 0}, {-4, -40}), kWoodDark, 1.8);
    d.Fill(Box(-11, -30, 22, 7, 1.5), s.main);
    d.Fill(Box(-8, 20, 16, 7, 1.5), s.main);
    // Each leaf turns about a point near the top of the club, by 30° one way or the other, so the
    // two splay out from its tip.
    d.Fill(Turned(Oval({-7, -52}, 7, 3.5), {-1, -50}, 30), kLeaf);
    d.Fill(Turned(Oval({7, -52}, 7, 3.5), {1, -50}, -30), kLeaf);
}

void SuitSign(const Pencil &d, Suit suit)
{
    switch (suit) {
    case Suit::Swords:
        SwordSign(d);
        break;
    case Suit::Cups:
        CupSign(d);
        break;
    case Suit::Coins:
        CoinSign(d);
        break;
    case Suit::Wands:
        WandSign(d);
        break;
    }
}

// The sign of `suit` drawn `size` units high (for its 100-unit box), centred on `at`.
void PlaceSign(const Pencil &d, Suit suit, QPointF at, double size, double degrees = 0.0)
{
    // The sign's box is 100 units, so size / 100 is the scale: a size of 34 draws the sign 34
    // units high.
    Placed(d, at, size / 100.0, degrees, [suit](const Pencil &e) { SuitSign(e, suit); });
}

// A hand at `hand` holding the sign of `suit` by its grip; `scale` 1 gives a sword 56 units long.
void HeldSign(const Pencil &d, Suit suit, QPointF hand, double scale)
{
    // Indexed by the suit's value: the sign's height at scale 1, and where it is held, as a
    // fraction of that height below the sign's centre.
    static const std::array<double, 4> size = {56, 30, 28, 56};
    static const std::array<double, 4> grip = {0.35, 0.1, 0.42, 0.3};
    const size_t i = static_cast<size_t>(suit);
    const double h = size[i] * scale;
    // Moving the sign up by grip × h puts the grip under the hand: a sword at scale 1 is 56 high
    // and its centre goes 19.6 above the hand, so the hand lands on the sign's y 35, its hilt.
    PlaceSign(d, suit, hand - QPointF(0, grip[i] * h), h);
    // The hand is drawn last so it covers the grip.
    d.Circle(hand, 4.2, kSkin);
}

// ---- Pieces shared by several pictures (100 × 150 box) ----

void Ground(const Pencil &d, double y, const QColor &color = kGrass)
{
    // The strip overshoots the box at both sides and reaches y 160, below the 150-unit box, so the
    // panel clip gives its edges; y is the height of its wavy top, which rises and falls a few
    // units around it.
    QPainterPath path(QPointF(-5, y + 3));
    path.cubicTo(30, y - 4, 70, y + 4, 105, y - 2);
    path.lineTo(105, 160);
    path.lineTo(-5, 160);
    path.closeSubpath();
    d.Fill(path, color);
}

void Face(const Pencil &d, QPointF c, double r, const QColor &skin = kSkin)
{
    d.Circle(c, r, skin);
    // Eyes and mouth are placed as fractions of r, so the same face serves from radius 5 to 9.
    d.Dot(c + QPointF(-0.38 * r, -0.08 * r), 0.13 * r, kInk);
    d.Dot(c + QPointF(0.38 * r, -0.08 * r), 0.13 * r, kInk);
    d.Line(Curve(c + QPointF(-0.28 * r, 0.4 * r), c + QPointF(0, 0.55 * r), c + QPointF(0.28 * r, 0.4 * r)),
           kInk, 0.1 * r);
}

// An open crown standing on `base`, with `points` tips ending in pearls.
void Crown(const Pencil &d, QPointF base, double w, double h, int points, const QColor &color)
{
    const double left = base.x() - w / 2.0;
    // The tips are spread evenly over w, so points has to be at least 2; the calls here pass 3 or
    // 5. With w 34 and 5 points the tips are 8.5 apart.
    const double step = w / (points - 1);
    QPainterPath path(QPointF(left, base.y()));
    for (int i = 0; i < points; ++i) {
        // A valley at 0.45 of the height between each two tips gives the notched top.
        if (i > 0) path.lineTo(left + step * (i - 0.5), base.y() - h * 0.45);
        path.lineTo(left + step * i, base.y() - h);
    }
    path.lineTo(left + w, base.y());
    path.closeSubpath();
    d.Fill(path, color);
    for (int i = 0; i < points; ++i)
        d.Circle({left + step * i, base.y() - h}, h * 0.14, color);
    // The rim is one unit wider than the crown on each side and covers the lower part of the tips.
    d.Fill(Box(left - 1, base.y() - h * 0.3, w + 2, h * 0.38), color);
    d.Dot({base.x(), base.y() - h * 0.11}, h * 0.1, kRed);
}

// A throne seen from the front, its seat at `seat`.
void Throne(const Pencil &d, double left, double right, double top, double seat, const QColor &cloth)
{
    // The legs come first so the back and the seat cover their ends; they always reach y 142, near
    // the box bottom, whatever the seat height.
    d.Rod({left + 3, seat}, {left + 3, 142}, 5, kWood);
    d.Rod({right - 3, seat}, {right - 3, 142}, 5, kWood);
    d.Fill(Box(left, top, right - left, seat - top + 6, 2), kWood);
    // The cloth panel sits 5 units inside the wooden back.
    d.Fill(Box(left + 5, top + 5, right - left - 10, seat - top - 5, 1), cloth);
    d.Circle({left + 2, top - 2}, 4, kGold);
    d.Circle({right - 2, top - 2}, 4, kGold);
    d.Fill(Box(left - 5, seat, right - left + 10, 7, 2), kWood);
}

// A heraldic eagle with spread wings, in a box from -50 to 50.
void Eagle(const Pencil &d, const QColor &body, const QColor &beak)
{
    // The left wing, from the shoulder out and back in, mirrored about x 0 for the right.
    const QPainterPath wing = Poly({{-6, -14},
                                    {-26, -34},
                                    {-46, -34},
                                    {-40, -24},
                                    {-48, -18},
                                    {-40, -10},
                                    {-46, -2},
                                    {-36, 2},
                                    {-38, 12},
                                    {-24, 10},
                                    {-8, 8}});
    d.Fill(wing, body);
    d.Fill(Mirrored(wing, 0), body);
    d.Fill(Poly({{-8, 20}, {-18, 44}, {-6, 38}, {0, 46}, {6, 38}, {18, 44}, {8, 20}}), body);
    d.Rod({-6, 22}, {-14, 34}, 3.5, beak);
    d.Rod({6, 22}, {14, 34}, 3.5, beak);
    // Body and head come after the wings and legs so they cover where these meet.
    d.Fill(Oval({0, 4}, 11, 21), body);
    d.Circle({-3, -24}, 9, body);
    d.Fill(Poly({{-10, -28}, {-21, -22}, {-11, -19}}), beak);
    d.Dot({-5, -26}, 2, beak);
}

// A two-handled vase, standing on (0, 19) with its mouth at (0, -16).
void Vase(const Pencil &d, const QColor &color)
{
    // One handle is drawn and mirrored about x 0; both come before the body, which hides their
    // inner ends.
    QPainterPath handle(QPointF(-5, -10));
    handle.cubicTo(-19, -12, -19, 4, -10, 7);
    d.Rod(handle, 2.5, kGold);
    d.Rod(Mirrored(handle, 0), 2.5, kGold);
    d.Fill(Poly({{-5, -14}, {5, -14}, {7, -2}, {-7, -2}}), color);
    d.Fill(Oval({0, 6}, 12, 12), color);
    d.Fill(Box(-7, 15, 14, 4, 1), kGold);
    d.Line(Seg({-11, 4}, {11, 4}), kGold, 2.5);
    d.Fill(Oval({0, -15}, 7, 2.5), kGold);
}

// A vase at `at` turned by `degrees`; returns where its mouth is.
QPointF PlaceVase(const Pencil &d, QPointF at, double degrees, const QColor &color)
{
    // The vase is drawn around its own origin and then placed; at scale 1 its sizes stay in the
    // caller's units.
    Placed(d, at, 1.0, degrees, [&](const Pencil &e) { Vase(e, color); });
    // The mouth (0, −16) in the vase's own coordinates goes through the same translation and
    // rotation, so a stream drawn from the result starts at the mouth whatever the angle.
    return Placement(at, 1.0, degrees).map(QPointF(0, -16));
}

// A wheel with spokes, rim and hub.
void Wheel(const Pencil &d, QPointF c, double r, int spokes, const QColor &rim)
{
    // Spokes are offset by 0.2 radians and end at 0.9 r, beyond the rim's inner edge at 0.8 r; the
    // rim, drawn after them, covers their outer ends.
    for (int i = 0; i < spokes; ++i)
        d.Rod(c, Polar(c, r * 0.9, 2.0 * M_PI * i / spokes + 0.2), r * 0.09, kWood);
    d.Fill(Ring(c, r, r * 0.8), rim);
    d.Circle(c, r * 0.17, kGold);
}

// A person standing, seen from the front, head centred on `head`.
void Villager(const Pencil &d, QPointF head, const QColor &cloth, bool woman)
{
    const double x = head.x();
    const double y = head.y();
    if (woman) {
        // The woman's hair is drawn before the dress and the face, so both cover it and it shows
        // only around the head.
        d.Fill(Symmetric({{x, y - 9}, {x - 9, y - 4}, {x - 11, y + 16}, {x, y + 16}}, x), kHair);
        d.Fill(Symmetric({{x, y + 7}, {x - 8, y + 9}, {x - 10, y + 22}, {x - 15, y + 44}, {x, y + 44}}, x),
               cloth);
    } else {
        // The man's legs come first so the tunic drawn next covers their tops.
        d.Rod({x - 4, y + 30}, {x - 5, y + 42}, 5, kSkin);
        d.Rod({x + 4, y + 30}, {x + 5, y + 42}, 5, kSkin);
        d.Fill(Symmetric({{x, y + 7}, {x - 9, y + 9}, {x - 11, y + 22}, {x - 12, y + 32}, {x, y + 32}}, x),
               cloth);
    }
    Face(d, head, 7.5);
    // The fringe comes after the face so it lies on the forehead.
    if (woman)
        d.Fill(Symmetric({{x, y - 8.5}, {x - 7, y - 5}, {x - 8, y - 2}, {x, y - 5}}, x), kHair);
    else
        d.Fill(Symmetric({{x, y - 8.5}, {x - 7, y - 6}, {x - 8, y - 1}, {x, y - 5}}, x), kHair);
}

void Turret(const Pencil &d, double left, double right, double top, double bottom)
{
    const double w = right - left;
    d.Fill(Box(left, top, w, bottom - top), kStone);
    const double c = w / 5.0;
    // The battlements overhang the wall by 2 units on each side; merlons rise 8 units above top
    // and the notches between them 4, in fifths of the width.
    d.Fill(Poly({{left - 2, top},
                 {left - 2, top - 8},
                 {left + c, top - 8},
                 {left + c, top - 4},
                 {left + 2 * c, top - 4},
                 {left + 2 * c, top - 8},
                 {left + 3 * c, top - 8},
                 {left + 3 * c, top - 4},
                 {left + 4 * c, top - 4},
                 {left + 4 * c, top - 8},
                 {right + 2, top - 8},
                 {right + 2, top}}),
           kStone);
    const double mid = (left + right) / 2.0;
    // An arched window, its sill 22 units below the top.
    QPainterPath window(QPointF(mid - 3, top + 22));
    window.lineTo(mid - 3, top + 12);
    window.quadTo(mid, top + 7, mid + 3, top + 12);
    window.lineTo(mid + 3, top + 22);
    window.closeSubpath();
    d.Fill(window, kInk);
}

// Brick joints inside `shape`.
void Bricks(const Pencil &d, const QPainterPath &shape, double rowH, double brickW)
{
    const QRectF r = shape.boundingRect();
    d.p.save();
    // The clip keeps the joints inside the shape, which the caller has already filled.
    d.p.setClipPath(shape, Qt::IntersectClip);
    int row = 0;
    for (double y = r.top() + rowH; y < r.bottom(); y += rowH, ++row) {
        d.Line(Seg({r.left(), y}, {r.right(), y}), kStoneDark, 0.9);
        // Odd rows start half a brick later, so the vertical joints are staggered from row to row.
        for (double x = r.left() + (row % 2 ? brickW / 2 : 0); x < r.right(); x += brickW)
            d.Line(Seg({x, y}, {x, y + rowH}), kStoneDark, 0.9);
    }
    d.p.restore();
    // The joints, drawn over the fill, cover the inner half of its outline, so the outline is
    // stroked again on top of them.
    d.Line(shape, kInk, d.lw);
}

// A pointed leaf `length` long, centred on `at` and turned by `degrees`.
QPainterPath Leaf(QPointF at, double length, double width, double degrees)
{
    // Two quadratic curves bow towards ±width at their control points, so the leaf is about width
    // across at its middle; its length lies along x before it is placed.
    QPainterPath leaf(QPointF(-length / 2, 0));
    leaf.quadTo(0, -width, length / 2, 0);
    leaf.quadTo(0, width, -length / 2, 0);
    return Placement(at, 1.0, degrees).map(leaf);
}

void Lemniscate(const Pencil &d, QPointF c, double a, double width, const QColor &color)
{
    QPainterPath path;
    // 65 points from t = 0 to 2π, the last repeating the first, so the curve closes; at t = 0 the
    // point is a to the right of the centre, so the figure is 2a wide.
    for (int i = 0; i <= 64; ++i) {
        const double t = 2.0 * M_PI * i / 64;
        // Dividing by 1 + sin² t gives the lemniscate of Bernoulli; at t = π / 2 the point passes
        // back through the centre.
        const double k = 1.0 + std::sin(t) * std::sin(t);
        const QPointF pt = c + QPointF(a * std::cos(t) / k, a * std::sin(t) * std::cos(t) / k);
        if (i == 0)
            path.moveTo(pt);
        else
            path.lineTo(pt);
    }
    d.Rod(path, width, color);
}

// A pair of spread wings meeting at `root`, each `size` units long, with scalloped feather tips.
void Wings(const Pencil &d, QPointF root, double size, const QColor &color)
{
    // The feather tips of the left wing in a design 50 units long; the last tip, (0, 0), brings
    // the outline back to the root.
    const std::array<QPointF, 6> tips = {{{-50, -42}, {-45, -28}, {-39, -16}, {-29, -6}, {-15, 1}, {0, 0}}};
    QPainterPath wing(QPointF(0, 0));
    // The leading edge sweeps up to the first tip; each later tip is reached by a curve whose
    // control point is pushed out by (−5, 4), so the trailing edge scallops between the feathers.
    wing.cubicTo(-8, -24, -28, -40, tips[0].x(), tips[0].y());
    for (size_t i = 1; i < tips.size(); ++i)
        wing.quadTo((tips[i - 1] + tips[i]) / 2.0 + QPointF(-5, 4), tips[i]);
    // Scaling by size / 50 makes each wing size units long: the Temperance wings, 48, are slightly
    // smaller than the design.
    const QTransform place = Placement(root, size / 50.0, 0.0);
    d.Fill(place.map(wing), color);
    d.Fill(Mirrored(place.map(wing), root.x()), color);
    // Quills are drawn only for the four middle tips, from 45 % to 85 % of the way from the root
    // towards each, at half the outline width.
    for (size_t i = 1; i + 1 < tips.size(); ++i) {
        const QPainterPath quill = place.map(Seg(tips[i] * 0.45, tips[i] * 0.85));
        d.Line(quill, kInk, d.lw * 0.5);
        d.Line(Mirrored(quill, root.x()), kInk, d.lw * 0.5);
    }
}

// ---- The major arcana ----

void Fool(const Pencil &d)
{
    // Each picture draws in the 100 × 150 box InPanel prepares, and later shapes cover earlier
    // ones, so grounds and backgrounds come first.
    Ground(d, 126);
    // The jester's cap with its bells.
    QPainterPath horn(QPointF(20, 52));
    horn.quadTo(12, 44, 6, 28);
    horn.quadTo(22, 36, 30, 52);
    d.Fill(horn, kRed);
    QPainterPath middle(QPointF(25, 52));
    middle.quadTo(25, 34, 32, 18);
    middle.quadTo(39, 34, 40, 52);
    d.Fill(middle, kGold);
    QPainterPath right(QPointF(35, 52));
    right.quadTo(44, 40, 58, 32);
    right.quadTo(52, 44, 46, 52);
    d.Fill(right, kRed);
    // The bells sit on the tips of the three cap points, the end points of the curves above.
    for (const QPointF bell : {QPointF(6, 28), QPointF(32, 18), QPointF(58, 32)})
        d.Circle(bell, 3.5, kGoldLight);
    d.Fill(Box(16, 50, 32, 7, 2), kBlue);
    // The bundle on its stick.
    d.Rod({16, 138}, {82, 28}, 4.5, kWood);
    d.Fill(Oval({76, 60}, 15, 14), kRed);
    for (const QPointF dot :
         {QPointF(70, 56), QPointF(80, 52), QPointF(84, 64), QPointF(72, 68), QPointF(78, 72)})
        d.Dot(dot, 1.8, kWhite);
    d.Fill(Poly({{70, 48}, {78, 48}, {76, 42}, {72, 42}}), kRed);
    d.Fill(Oval({74, 42}, 5, 3), kDarkRed);
    // The little dog.
    const QColor dog(0xe8, 0xe2, 0xd4);
    // The tail and the two far legs go before the body, which covers their roots; the near legs
    // and head come after it.
    d.Rod(Curve({86, 110}, {92, 106}, {92, 96}), 3, dog);
    d.Rod({64, 116}, {58, 128}, 4, dog);
    d.Rod({84, 116}, {90, 128}, 4, dog);
    d.Fill(Oval({76, 110}, 14, 8), dog);
    d.Rod({68, 116}, {66, 130}, 4, dog);
    d.Rod({80, 117}, {82, 130}, 4, dog);
    d.Circle({60, 100}, 8, dog);
    d.Fill(Oval({52, 104}, 6, 4), dog);
    d.Dot({47, 103}, 2, kInk);
    d.Dot({59, 97}, 1.3, kInk);
    d.Fill(Poly({{62, 93}, {68, 95}, {66, 107}}), kWood);
}

void Magician(const Pencil &d)
{
    // A figure-eight 44 units wide, centred on x 50 near the top of the box.
    Lemniscate(d, {50, 20}, 22, 4, kGold);
    // The raised hand with its wand.
    d.Rod({-4, 74}, {34, 62}, 10, kRed);
    d.Rod({22, 84}, {56, 34}, 3.5, kWoodDark);
    d.Circle({22, 84}, 3, kGold);
    d.Circle({56, 34}, 3, kGold);
    d.Circle({38, 60}, 5, kSkin);
    // The table with its three legs.
    d.Rod({12, 104}, {12, 142}, 6, kWood);
    d.Rod({88, 104}, {88, 142}, 6, kWood);
    d.Rod({50, 104}, {50, 142}, 6, kWood);
    d.Fill(Box(4, 96, 92, 10, 1), kWood);
    d.Fill(Poly({{8, 88}, {92, 88}, {97, 97}, {3, 97}}), QColor(0xc8, 0x93, 0x5a));
    // The cup, the coin and a die on the table.
    PlaceSign(d, Suit::Cups, {56, 78}, 26);
    PlaceSign(d, Suit::Coins, {80, 82}, 16);
    d.Fill(Box(26, 84, 8, 8, 1), kWhite);
    d.Dot({28.5, 86.5}, 1, kInk);
    d.Dot({31.5, 89.5}, 1, kInk);
}

void HighPriestess(const Pencil &d)
{
    QPainterPath curtain(QPointF(0, 0));
    curtain.lineTo(34, 0);
    curtain.quadTo(16, 30, 20, 72);
    curtain.quadTo(10, 62, 0, 66);
    curtain.closeSubpath();
    d.Fill(curtain, kRed);
    // Mirrored about the default axis 50, so the right curtain matches the left.
    d.Fill(Mirrored(curtain), kRed);
    d.Fill(Symmetric({{50, 30}, {38, 36}, {30, 80}, {22, 122}, {50, 122}}), kWhite);
    d.Fill(Symmetric({{50, 56}, {39, 60}, {31, 92}, {20, 142}, {50, 142}}), kBlue);
    d.Fill(Poly({{39, 60}, {31, 92}, {20, 142}, {34, 142}, {44, 62}}), kRed);
    d.Fill(Mirrored(Poly({{39, 60}, {31, 92}, {20, 142}, {34, 142}, {44, 62}})), kRed);
    d.Circle({50, 47}, 12.5, kWhite);
    Face(d, {50, 48}, 9);
    // The tiara.
    d.Fill(Symmetric({{50, 8}, {45, 12}, {40, 24}, {38, 38}, {50, 38}}), kGold);
    d.Line(Curve({41, 22}, {50, 25}, {59, 22}), kGoldDark, 1.5);
    d.Line(Curve({39, 31}, {50, 34}, {61, 31}), kGoldDark, 1.5);
    d.Rod({50, 8}, {50, 1}, 2, kGold);
    // The open book.
    const QPainterPath page = Poly({{22, 92}, {50, 97}, {50, 118}, {20, 113}});
    // The book's cover, drawn under the two pages, which the spine at x 50 splits.
    d.Fill(Poly({{18, 113}, {50, 119}, {82, 113}, {82, 117}, {50, 123}, {18, 117}}), kDarkRed);
    d.Fill(page, kWhite);
    d.Fill(Mirrored(page), kWhite);
    // Four lines of writing on each page, 4 units apart, sloping down towards the spine.
    for (int i = 0; i < 4; ++i) {
        const double y = 99 + 4 * i;
        d.Line(Seg({26, y}, {45, y + 3.5}), kIron, 1.2);
        d.Line(Seg({55, y + 3.5}, {74, y}), kIron, 1.2);
    }
    d.Circle({21, 104}, 4.5, kSkin);
    d.Circle({79, 104}, 4.5, kSkin);
}

void Empress(const Pencil &d)
{
    Crown(d, {44, 35}, 34, 13, 5, kGold);
    QPainterPath shield(QPointF(16, 42));
    shield.lineTo(72, 42);
    shield.lineTo(72, 78);
    shield.cubicTo(72, 100, 58, 112, 44, 122);
    shield.cubicTo(30, 112, 16, 100, 16, 78);
    shield.closeSubpath();
    d.Fill(shield, kBlue);
    // The eagle's −50 to 50 box at scale 0.52 spans 52 units, inside the shield, which is 56 wide.
    Placed(d, {44, 78}, 0.52, 0.0, [](const Pencil &e) { Eagle(e, kGold, kRed); });
    // The sceptre, topped by an orb and a cross.
    d.Rod({86, 140}, {86, 46}, 4, kGold);
    d.Circle({86, 40}, 7, kGold);
    d.Rod({86, 33}, {86, 21}, 2.5, kGold);
    d.Rod({81, 26}, {91, 26}, 2.5, kGold);
    d.Line(Seg({79, 40}, {93, 40}), kGoldDark, 1.5);
    Ground(d, 134, kLeaf);
}

void Emperor(const Pencil &d)
{
    Ground(d, 136, QColor(0xb9, 0x9a, 0x6c));
    Throne(d, 20, 80, 22, 102, kBlue);
    d.Circle({50, 46}, 16, kGold);
    // At scale 0.27 the eagle's box is 27 units across, inside the gold disc 32 across.
    Placed(d, {50, 46}, 0.27, 0.0, [](const Pencil &e) { Eagle(e, kInk, kRed); });
    // The imperial crown resting on the seat.
    d.Fill(Symmetric({{50, 74}, {40, 78}, {35, 96}, {50, 96}}), kRed);
    d.Rod(Curve({36, 94}, {36, 74}, {50, 74}), 3, kGold);
    d.Rod(Curve({64, 94}, {64, 74}, {50, 74}), 3, kGold);
    d.Rod({50, 74}, {50, 94}, 3, kGold);
    d.Rod({50, 74}, {50, 64}, 3, kGold);
    d.Rod({45, 68}, {55, 68}, 3, kGold);
    d.Fill(Box(32, 92, 36, 9, 1.5), kGold);
    for (const double x : {38.0, 50.0, 62.0})
        d.Dot({x, 96.5}, 2, kBlue);
}

void Key(const Pencil &d, QPointF bow, QPointF tip, const QColor &color)
{
    const QLineF line(bow, tip);
    const double len = line.length();
    // QLineF::angle counts degrees counter-clockwise on screen while QPainter::rotate turns
    // clockwise, so rotating by its negative lays the local x axis along the line from bow to tip.
    Placed(d, bow, 1.0, -line.angle(), [&](const Pencil &e) {
        // The shaft starts 7 units out, at the ring's outer edge; the bit hangs below its last 16
        // units.
        e.Rod({7, 0}, {len, 0}, 4, color);
        e.Fill(Poly({{len - 16, 1},
                     {len - 16, 12},
                     {len - 11, 12},
                     {len - 11, 7},
                     {len - 7, 7},
                     {len - 7, 12},
                     {len - 1, 12},
                     {len - 1, 1}}),
               color);
        e.Fill(Ring({0, 0}, 8, 3.5), color);
    });
}

void Pope(const Pencil &d)
{
    Ground(d, 136, QColor(0xc9, 0xb5, 0x8a));
    Key(d, {24, 128}, {80, 84}, kGold);
    Key(d, {76, 128}, {20, 84}, kSteel);
    d.Rod({50, 140}, {50, 12}, 5, kGold);
    // Each pair is a bar's height and its half width: the bars widen downward, 10, 15 and 20 units
    // each side of the staff.
    const std::array<std::pair<double, double>, 3> bars = {{{26, 10}, {40, 15}, {54, 20}}};
    for (const auto &[y, half] : bars) {
        d.Rod({50 - half, y}, {50 + half, y}, 4.5, kGold);
        d.Circle({50 - half, y}, 3.2, kGold);
        d.Circle({50 + half, y}, 3.2, kGold);
    }
    d.Circle({50, 10}, 4, kGold);
}

void Lovers(const Pencil &d)
{
    Ground(d, 140);
    QPainterPath heart(QPointF(50, 80));
    // Two cubic curves run from the point at the bottom up to the dip at (50, 36) and back down.
    heart.cubicTo(12, 56, 22, 18, 50, 36);
    heart.cubicTo(78, 18, 88, 56, 50, 80);
    d.Fill(heart, kRed);
    d.Line(Curve({30, 42}, {26, 50}, {30, 58}), QColor(255, 255, 255, 120), 3);
    // Cupid's arrow, seen going in and out of the heart.
    d.Rod({8, 82}, {30, 64}, 3, kWood);
    // The fletching at the near end and the iron head beyond the heart make one arrow passing
    // through it.
    d.Fill(Poly({{4, 80}, {10, 88}, {14, 84}, {10, 74}}), kWhite);
    d.Fill(Poly({{8, 76}, {4, 86}, {1, 82}, {4, 72}}), kWhite);
    d.Rod({70, 38}, {84, 26}, 3, kWood);
    d.Fill(Poly({{92, 18}, {78, 22}, {88, 32}}), kIron);
    // The two lovers holding hands.
    d.Rod(Curve({32, 108}, {42, 118}, {50, 114}), 4, kSkin);
    d.Rod(Curve({68, 108}, {58, 118}, {50, 114}), 4, kSkin);
    Villager(d, {26, 98}, kBlue, false);
    Villager(d, {74, 98}, kGreen, true);
}

void ChariotCard(const Pencil &d)
{
    Ground(d, 132, QColor(0xb9, 0xa8, 0x7c));
    d.Rod({18, 38}, {18, 92}, 3.5, kGold);
    d.Rod({82, 38}, {82, 92}, 3.5, kGold);
    // The crowned driver in armour.
    d.Fill(Symmetric({{50, 64}, {38, 68}, {34, 90}, {50, 90}}), kSteel);
    d.Fill(Oval({50, 69}, 7, 3), kGold);
    Face(d, {50, 56}, 8.5);
    // The crown stands on y 48, just below the top of the head at 47.5, so it sits on the head.
    Crown(d, {50, 48}, 16, 8, 3, kGold);
    // The canopy.
    QPainterPath canopy(QPointF(10, 24));
    canopy.lineTo(90, 24);
    canopy.lineTo(90, 36);
    // Eight scallops 10 units wide run from x 90 back to 10, dipping to y 44 below the canopy's
    // edge at 36.
    for (int i = 0; i < 8; ++i)
        canopy.quadTo(85 - 10 * i, 44, 80 - 10 * i, 36);
    canopy.lineTo(10, 36);
    canopy.closeSubpath();
    d.Fill(canopy, kBlue);
    // Five stars 16 units apart, from x 18 to 82.
    for (int i = 0; i < 5; ++i)
        d.Flat(StarPath({18 + 16.0 * i, 30}, 5, 3.5, 1.5), kGold);
    // The box and its wheels.
    d.Fill(Box(14, 86, 72, 34, 2), kRed);
    d.Line(QPainterPath(Box(18, 90, 64, 26, 1)), kGold, 2);
    d.Flat(StarPath({50, 103}, 8, 9, 4), kGold);
    // The wheels' centres are 2 units below the box's lower edge, so they overlap its bottom
    // corners.
    Wheel(d, {16, 122}, 16, 6, kGold);
    Wheel(d, {84, 122}, 16, 6, kGold);
}

void Justice(const Pencil &d)
{
    Ground(d, 140, QColor(0xb6, 0xa8, 0xc8));
    d.Fill(Poly({{45, 112}, {45, 28}, {50, 12}, {55, 28}, {55, 112}}), kSteel);
    d.Line(Seg({50, 28}, {50, 108}), kIron, 1.5);
    d.Fill(Box(46, 116, 8, 16), kWood);
    d.Fill(Box(32, 110, 36, 7, 3), kGold);
    d.Circle({50, 136}, 5, kGold);
    // The balance across the blade.
    for (const double x : {16.0, 84.0}) {
        // Each pan hangs from the beam on two cords spreading 13 units to each side of its rim.
        d.Line(Seg({x, 46}, {x - 13, 86}), kInk, 1.3);
        d.Line(Seg({x, 46}, {x + 13, 86}), kInk, 1.3);
        QPainterPath pan(QPointF(x - 16, 86));
        pan.quadTo(x, 106, x + 16, 86);
        pan.closeSubpath();
        d.Fill(pan, kGold);
    }
    // The beam comes after the cords so it covers their tops.
    d.Rod({14, 46}, {86, 46}, 4, kGold);
    d.Circle({50, 46}, 5, kGold);
}

void Hermit(const Pencil &d)
{
    for (const QPointF star :
         {QPointF(10, 12), QPointF(30, 22), QPointF(80, 10), QPointF(92, 30), QPointF(64, 18)})
        d.Flat(StarPath(star, 4, 3, 1), kGoldLight);
    // Two translucent discs centred on the lantern, drawn before the ground and the figure, make
    // the glow behind them.
    d.Flat(Oval({22, 90}, 24, 24), QColor(0xff, 0xdc, 0x70, 70));
    d.Flat(Oval({22, 90}, 15, 15), QColor(0xff, 0xdc, 0x70, 90));
    Ground(d, 138, QColor(0x5a, 0x52, 0x48));
    d.Rod({80, 144}, {74, 34}, 4, kWood);
    const QColor cloak(0x7d, 0x65, 0x4c);
    // Symmetric about x 54, the hermit's centre line, not the default 50.
    d.Fill(Symmetric({{54, 28}, {42, 34}, {36, 60}, {28, 100}, {20, 144}, {54, 144}}, 54), cloak);
    d.Line(Seg({54, 70}, {54, 144}), QColor(0x4c, 0x3c, 0x2c), 1.5);
    d.Fill(Oval({54, 50}, 11, 13), QColor(0x3a, 0x2c, 0x22));
    Face(d, {54, 49}, 8);
    d.Fill(Symmetric({{54, 52}, {47, 52}, {46, 60}, {54, 72}}, 54), kWhite);
    // The hand holding the staff, and the arm lifting the lantern.
    d.Rod({64, 72}, {73, 64}, 9, cloak);
    d.Circle({75, 62}, 4.5, kSkin);
    d.Rod({42, 72}, {26, 70}, 9, cloak);
    d.Circle({23, 70}, 4.5, kSkin);
    d.Line(Seg({23, 73}, {23, 78}), kInk, 1.5);
    d.Fill(Poly({{14, 84}, {32, 84}, {23, 77}}), kIron);
    d.Fill(Box(15, 84, 16, 16, 1), QColor(0xff, 0xe0, 0x6a));
    QPainterPath flame(QPointF(23, 87));
    flame.quadTo(28, 94, 23, 97);
    flame.quadTo(18, 94, 23, 87);
    d.Flat(flame, kOrange);
    d.Line(Seg({19, 84}, {19, 100}), kIron, 1.5);
    d.Line(Seg({27, 84}, {27, 100}), kIron, 1.5);
    d.Fill(Box(13, 100, 20, 3, 1), kIron);
}

void WheelOfFortune(const Pencil &d)
{
    Ground(d, 136);
    d.Rod({50, 66}, {24, 138}, 6, kWood);
    d.Rod({50, 66}, {76, 138}, 6, kWood);
    d.Rod({14, 138}, {86, 138}, 5, kWood);
    Wheel(d, {50, 62}, 38, 8, kGold);
    // Eight dots on radius 34.5, within the rim, which runs from 30.4 to 38.
    for (int i = 0; i < 8; ++i)
        d.Dot(Polar({50, 62}, 34.5, M_PI * i / 4.0), 1.6, kRed);
    // The crank on the axle.
    d.Rod({50, 62}, {86, 94}, 5, kIron);
    d.Rod({86, 94}, {92, 112}, 5, kWood);
    d.Circle({50, 62}, 5, kIron);
}

void Strength(const Pencil &d)
{
    const QPointF c(50, 80);
    // Fourteen scallops 4 units deep around radius 36 make the mane, with the face oval drawn over
    // it.
    d.Fill(Scalloped(c, 36, 14, 4), QColor(0xb8, 0x62, 0x22));
    d.Circle({33, 52}, 7, kGold);
    d.Circle({67, 52}, 7, kGold);
    d.Fill(Oval({50, 80}, 24, 27), kGold);
    d.Fill(Oval({50, 94}, 14, 10), kGoldLight);
    for (const double x : {40.0, 60.0}) {
        d.Fill(Oval({x, 72}, 4, 3), kWhite);
        d.Dot({x, 72}, 1.8, kInk);
    }
    d.Line(Seg({35, 66}, {45, 68}), kInk, 1.6);
    d.Line(Seg({65, 66}, {55, 68}), kInk, 1.6);
    d.Fill(Poly({{44, 82}, {56, 82}, {50, 89}}), kWoodDark);
    // The jaws held open.
    QPainterPath mouth(QPointF(37, 95));
    mouth.quadTo(50, 91, 63, 95);
    mouth.lineTo(59, 116);
    mouth.quadTo(50, 122, 41, 116);
    mouth.closeSubpath();
    d.Fill(mouth, kDarkRed);
    d.Fill(Poly({{42, 95}, {46, 94}, {44, 102}}), kWhite);
    d.Fill(Poly({{58, 95}, {54, 94}, {56, 102}}), kWhite);
    d.Fill(Poly({{44, 117}, {47, 118}, {45.5, 111}}), kWhite);
    d.Fill(Poly({{56, 117}, {53, 118}, {54.5, 111}}), kWhite);
    // The arms reach in from beyond the box's edges, x −4 and 104, and are trimmed by the panel
    // clip; the hands are turned ovals at the jaws.
    d.Rod({-4, 112}, {26, 98}, 10, kBlue);
    d.Fill(Turned(Oval({36, 95}, 9, 5), {36, 95}, -8), kSkin);
    d.Rod({104, 130}, {72, 118}, 10, kRed);
    d.Fill(Turned(Oval({62, 117}, 9, 5), {62, 117}, 12), kSkin);
}

void HangedMan(const Pencil &d)
{
    Ground(d, 140);
    for (const double x : {12.0, 88.0}) {
        // out is −1 for the left trunk and 1 for the right, so the cut branches point outward.
        const double out = x < 50 ? -1 : 1;
        d.Rod({x, 150}, {x, 12}, 8, kGreen);
        d.Rod({x, 60}, {x + 8 * out, 52}, 4, kGreen);
        d.Rod({x, 96}, {x + 8 * out, 88}, 4, kGreen);
    }
    d.Rod({6, 16}, {94, 16}, 7, kWood);
    d.Line(Seg({50, 19}, {50, 34}), QColor(0xc8, 0xa8, 0x6a), 2.5);
    // Hanging by one foot, the other leg folded behind.
    QPainterPath bent(QPointF(55, 76));
    bent.lineTo(68, 60);
    bent.lineTo(53, 54);
    // The folded leg goes first, behind the straight one that hangs from the rope.
    d.Rod(bent, 7, kRed);
    d.Rod({50, 38}, {50, 78}, 7, kBlue);
    d.Fill(Oval({50, 35}, 4.5, 5), kWoodDark);
    d.Rod(Seg({38, 100}, {32, 88}), 6, kRed);
    d.Rod(Seg({62, 100}, {68, 88}), 6, kRed);
    d.Fill(Poly({{40, 74}, {60, 74}, {63, 106}, {37, 106}}), kGold);
    d.Line(Seg({40, 82}, {60, 82}), kRed, 2.5);
    // The hair hangs below the head, as the man is upside down.
    d.Fill(Symmetric({{50, 116}, {41, 116}, {40, 128}, {43, 126}, {45, 132}, {48, 128}, {50, 133}}), kHair);
    // Turned 180° about its own centre, so the eyes come below the mouth.
    Placed(d, {50, 114}, 1.0, 180.0, [](const Pencil &e) { Face(e, {0, 0}, 8.5); });
}

void Death(const Pencil &d)
{
    Ground(d, 128, QColor(0x5b, 0x4a, 0x3a));
    // The snath curves from the bottom left up to the blade's root near (64, 20); the two grips
    // stick out of it.
    d.Rod(Curve({26, 144}, {36, 80}, {64, 20}), 4.5, kWood);
    d.Rod({30, 112}, {21, 107}, 4, kWood);
    d.Rod({44, 60}, {35, 55}, 4, kWood);
    QPainterPath blade(QPointF(64, 18));
    blade.cubicTo(44, 4, 18, 12, 4, 40);
    blade.cubicTo(22, 26, 44, 24, 64, 30);
    blade.closeSubpath();
    d.Fill(blade, kSteel);
    d.Line(Curve({58, 22}, {30, 14}, {10, 36}), kIron, 1.2);
    // A skull on crossed bones.
    for (const auto &[a, b] :
         {std::pair{QPointF(54, 136), QPointF(90, 112)}, {QPointF(54, 112), QPointF(90, 136)}}) {
        // Two bones cross as an X, each with knobs at both ends, under the skull drawn next.
        d.Rod(a, b, 4.5, kBone);
        d.Circle(a, 3, kBone);
        d.Circle(b, 3, kBone);
    }
    d.Fill(Box(64, 116, 16, 12, 3), kBone);
    d.Fill(Oval({72, 110}, 13, 12), kBone);
    d.Dot({67, 111}, 3.5, kInk);
    d.Dot({77, 111}, 3.5, kInk);
    d.Flat(Poly({{72, 115}, {70, 120}, {74, 120}}), kInk);
    for (const double x : {68.0, 72.0, 76.0})
        d.Line(Seg({x, 123}, {x, 128}), kInk, 1.2);
}

void Temperance(const Pencil &d)
{
    // The wings come first so the ground and the vases cover their lower part.
    Wings(d, {50, 92}, 48, QColor(0xe9, 0xee, 0xf6));
    Ground(d, 134, kLeaf);
    const QPointF lower(68, 114);
    // The lower vase's mouth is 16 units above its origin, at y 98, so the stream ends 2 units
    // above it.
    const QPointF to = lower - QPointF(0, 18);
    // The upper vase is tilted 65°; PlaceVase returns where its mouth lands, and the stream starts
    // there.
    const QPointF from = PlaceVase(d, {24, 40}, 65, kBlue);
    QPainterPath stream(from);
    stream.cubicTo(from + QPointF(18, 2), to + QPointF(-2, -30), to);
    d.Rod(stream, 5, kWater);
    // The lower vase comes after the stream so it covers its end.
    PlaceVase(d, lower, 0, kRed);
}

void Devil(const Pencil &d)
{
    // A bat wing with a scalloped lower edge, mirrored about x 50 for the other side.
    QPainterPath wing(QPointF(44, 62));
    wing.lineTo(4, 22);
    wing.quadTo(12, 38, 2, 50);
    wing.quadTo(14, 48, 12, 64);
    wing.quadTo(22, 58, 24, 76);
    wing.quadTo(32, 70, 40, 82);
    wing.closeSubpath();
    d.Fill(wing, kPurple);
    d.Fill(Mirrored(wing), kPurple);
    // Ribs run from the body to the scallop points; the right ones use 100 − x to mirror the left.
    for (const QPointF rib : {QPointF(3, 49), QPointF(12, 63), QPointF(24, 75)}) {
        d.Line(Seg({42, 64}, rib), kInk, 1.2);
        d.Line(Seg({58, 64}, {100 - rib.x(), rib.y()}), kInk, 1.2);
    }
    Ground(d, 132, QColor(0x5c, 0x3a, 0x2a));
    d.Fill(Symmetric({{50, 66}, {38, 72}, {34, 104}, {38, 134}, {50, 134}}), kRed);
    d.Line(Seg({50, 100}, {50, 134}), kDarkRed, 1.5);
    // The torch.
    d.Rod({20, 126}, {25, 78}, 4.5, kWood);
    QPainterPath flame(QPointF(25, 52));
    flame.quadTo(36, 66, 30, 76);
    flame.lineTo(20, 76);
    flame.quadTo(14, 66, 25, 52);
    d.Fill(flame, kOrange);
    d.Flat(Oval({25, 70}, 3.5, 5), kGoldLight);
    d.Rod({38, 84}, {26, 92}, 6, kRed);
    d.Circle({24, 92}, 4, kRed);
    // The horned head.
    QPainterPath horn(QPointF(41, 42));
    horn.quadTo(26, 34, 28, 12);
    horn.quadTo(36, 30, 48, 36);
    horn.closeSubpath();
    d.Fill(horn, kBone);
    d.Fill(Mirrored(horn), kBone);
    d.Fill(Poly({{37, 50}, {28, 42}, {36, 58}}), kRed);
    d.Fill(Mirrored(Poly({{37, 50}, {28, 42}, {36, 58}})), kRed);
    d.Fill(Oval({50, 54}, 14, 16), kRed);
    for (const double x : {44.0, 56.0}) {
        d.Fill(Oval({x, 50}, 3.5, 2.5), kGoldLight);
        d.Dot({x, 50}, 1.3, kInk);
    }
    d.Line(Seg({38, 44}, {47, 47}), kInk, 1.8);
    d.Line(Seg({62, 44}, {53, 47}), kInk, 1.8);
    // Fill closes the curve with a straight edge, making a half-moon grin.
    d.Fill(Curve({42, 58}, {50, 66}, {58, 58}), kWhite);
    d.Fill(Poly({{46, 66}, {54, 66}, {50, 76}}), kInk);
}

void Tower(const Pencil &d)
{
    Ground(d, 136);
    const QPainterPath body = Poly({{30, 64}, {70, 64}, {75, 140}, {25, 140}});
    d.Fill(body, kStone);
    // Bricks draws the joints over the fill and strokes the outline again.
    Bricks(d, body, 7, 10);
    d.Fill(Box(44, 80, 10, 13, 4), kInk);
    QPainterPath door(QPointF(43, 140));
    door.lineTo(43, 124);
    door.quadTo(50, 114, 57, 124);
    door.lineTo(57, 140);
    d.Fill(door, kInk);
    // Flames where the top was torn off.
    QPainterPath fire(QPointF(28, 66));
    // Five tongues between x 28 and 72; their control points alternate between y 50 and 44, so
    // every second tongue rises higher.
    for (int i = 0; i < 5; ++i)
        fire.quadTo(32 + 9 * i, 50 - 6 * (i % 2), 36 + 9 * i, 66);
    fire.closeSubpath();
    d.Fill(fire, kOrange);
    // The falling crown of battlements.
    Placed(d, {74, 34}, 1.0, 28.0, [](const Pencil &e) {
        e.Fill(Poly({{-20, 10},
                     {-20, -8},
                     {-13, -8},
                     {-13, -2},
                     {-6, -2},
                     {-6, -8},
                     {1, -8},
                     {1, -2},
                     {8, -2},
                     {8, -8},
                     {15, -8},
                     {15, 10}}),
               kStone);
        e.Fill(Box(-16, 10, 28, 6), kStoneDark);
    });
    for (const QPointF stone :
         {QPointF(18, 40), QPointF(12, 70), QPointF(88, 74), QPointF(84, 100), QPointF(16, 104)})
        d.Fill(Box(stone.x() - 3, stone.y() - 2.5, 6, 5, 1), kRed);
    // The lightning bolt starts beyond the box's top right corner and is trimmed by the clip.
    d.Fill(Poly({{102, -2},
                 {86, -2},
                 {70, 24},
                 {78, 24},
                 {60, 50},
                 {68, 48},
                 {52, 70},
                 {86, 34},
                 {77, 35},
                 {92, 14},
                 {84, 14}}),
           kGoldLight);
}

void StarCard(const Pencil &d)
{
    Ground(d, 120, kGreen);
    d.Fill(Oval({64, 136}, 34, 9), kWater);
    d.Fill(StarPath({50, 38}, 8, 32, 13), kGold);
    // The second star is smaller and turned 22.5°, half the 45° between tips, so its points fall
    // between those of the first.
    d.Fill(StarPath({50, 38}, 8, 16, 8, 22.5), kOrange);
    for (const QPointF star : {QPointF(13, 14), QPointF(87, 14), QPointF(11, 56), QPointF(89, 56),
                               QPointF(22, 86), QPointF(78, 84), QPointF(50, 84)})
        d.Flat(StarPath(star, 8, 7.5, 2.6), kGoldLight);
    // The stream runs from the tilted vase's mouth to (60, 134), inside the pool drawn at (64,
    // 136).
    const QPointF mouth = PlaceVase(d, {30, 110}, 60, kRed);
    QPainterPath stream(mouth);
    stream.cubicTo(mouth + QPointF(12, 0), {58, 118}, {60, 134});
    d.Rod(stream, 4, kWater);
}

void Crayfish(const Pencil &d, const QColor &shell)
{
    // s is −1 or 1, mirroring the legs, feelers and claws to both sides.
    for (const double s : {-1.0, 1.0}) {
        for (int i = 0; i < 3; ++i)
            d.Line(Seg({s * 6, -2.0 + 5 * i}, {s * 15, 2.0 + 5 * i}), kInk, 1.5);
        d.Line(Curve({s * 3, -14}, {s * 10, -34}, {s * 26, -38}), kInk, 1);
        d.Rod(Seg({s * 6, -10}, {s * 14, -20}), 3.5, shell);
        d.Fill(Poly({{s * 12, -20}, {s * 10, -34}, {s * 14, -30}, {s * 17, -36}, {s * 20, -22}}), shell);
    }
    d.Fill(Poly({{-7, 30}, {7, 30}, {10, 38}, {0, 36}, {-10, 38}}), shell);
    // Tail segments are drawn from the last to the first, each 1.2 units narrower than the one
    // before it, so every segment covers the next and the body covers the first.
    for (int i = 3; i >= 0; --i)
        d.Fill(Box(-6.5 + i * 0.6, 8 + 5.5 * i, 13 - i * 1.2, 7, 2.5), shell);
    d.Fill(Oval({0, 0}, 8, 12), shell);
    d.Dot({-3, -9}, 1.2, kInk);
    d.Dot({3, -9}, 1.2, kInk);
}

void Moon(const Pencil &d)
{
    const QPointF c(50, 30);
    for (int i = 0; i < 16; ++i) {
        // Sixteen rays π / 8 apart start at radius 25, alternately 5 and 8 units long.
        const double a = M_PI * i / 8.0;
        d.Line(Seg(Polar(c, 25, a), Polar(c, i % 2 ? 30 : 33, a)), kGoldDark, 2);
    }
    d.Circle(c, 22, QColor(0xe4, 0xe6, 0xf2));
    // The disc minus a second disc shifted right and up leaves the gold crescent on the left.
    d.Fill(Oval(c, 22, 22).subtracted(Oval(c + QPointF(9, -3), 18, 18)), kGold);
    d.Line(Curve({33, 28}, {36, 31}, {39, 28}), kInk, 1.4);
    d.Line(Curve({35, 38}, {38, 40}, {41, 37}), kInk, 1.2);
    d.Dot({36, 33.5}, 1.8, QColor(0xe0, 0x70, 0x50, 140));
    for (const QPointF drop : {QPointF(34, 62), QPointF(50, 58), QPointF(66, 62)}) {
        QPainterPath tear(drop + QPointF(0, -5));
        tear.quadTo(drop + QPointF(4, 2), drop + QPointF(0, 3));
        tear.quadTo(drop + QPointF(-4, 2), drop + QPointF(0, -5));
        d.Fill(tear, kRed);
    }
    Ground(d, 106, kGrass);
    Turret(d, 6, 24, 72, 112);
    Turret(d, 76, 94, 72, 112);
    QPainterPath pond(QPointF(-5, 118));
    // Six waves 18 units wide from x −5; the water reaches below the box and is trimmed by the
    // clip.
    for (int i = 0; i < 6; ++i)
        pond.quadTo(4 + 18 * i, 114, 13 + 18 * i, 118);
    pond.lineTo(105, 160);
    pond.lineTo(-5, 160);
    pond.closeSubpath();
    d.Fill(pond, kWater);
    // The crayfish at 0.8 scale, in the pond.
    Placed(d, {50, 134}, 0.8, 0.0, [](const Pencil &e) { Crayfish(e, QColor(0xd2, 0x54, 0x2c)); });
}

void Sun(const Pencil &d)
{
    const QPointF c(50, 38);
    for (int i = 0; i < 16; ++i) {
        const double a = M_PI * i / 8.0;
        const double r = i % 2 ? 32 : 40;
        // Sixteen triangular rays, alternately 40 and 32 long, each 0.34 radians wide at radius
        // 18, under the face disc of radius 21.
        d.Fill(Poly({Polar(c, 18, a - 0.17), Polar(c, r, a), Polar(c, 18, a + 0.17)}),
               i % 2 ? kOrange : kGold);
    }
    d.Circle(c, 21, kGold);
    d.Dot({42, 35}, 1.8, kInk);
    d.Dot({58, 35}, 1.8, kInk);
    d.Line(Curve({38, 30}, {42, 27}, {46, 30}), kInk, 1.3);
    d.Line(Curve({54, 30}, {58, 27}, {62, 30}), kInk, 1.3);
    d.Line(Curve({50, 36}, {47, 42}, {51, 43}), kInk, 1.3);
    d.Line(Curve({42, 48}, {50, 54}, {58, 48}), kInk, 1.6);
    d.Dot({38, 43}, 3, QColor(0xe8, 0x70, 0x40, 110));
    d.Dot({62, 43}, 3, QColor(0xe8, 0x70, 0x40, 110));
    // The wall behind the two children.
    const QPainterPath wall = Box(-5, 96, 110, 26);
    d.Fill(wall, kStone);
    // Rows of 6.5 units and bricks 12 wide.
    Bricks(d, wall, 6.5, 12);
    d.Fill(Box(-5, 92, 110, 5), kStoneDark);
    Ground(d, 122, kGrass);
    d.Rod({40, 116}, {60, 116}, 4, kSkin);
    // The two children are the same figure around x 34 and 66; their joined arms at y 116 were
    // drawn before them.
    for (const double x : {34.0, 66.0}) {
        d.Rod({x - 3, 124}, {x - 4, 140}, 5, kSkin);
        d.Rod({x + 3, 124}, {x + 4, 140}, 5, kSkin);
        d.Fill(Symmetric({{x, 108}, {x - 7, 110}, {x - 8, 126}, {x, 126}}, x), kSkin);
        d.Fill(Box(x - 8.5, 120, 17, 6, 2), kBlue);
        Face(d, {x, 101}, 7);
        d.Fill(Symmetric({{x, 93.5}, {x - 6, 96}, {x - 7, 100}, {x, 97}}, x), kGold);
    }
}

void Judgement(const Pencil &d)
{
    for (int i = 0; i < 11; ++i) {
        // Eleven rays 12° apart, from 30° to 150°, fan out below the point (50, 30) since y grows
        // downward; they alternate red and gold.
        const double a = qDegreesToRadians(30.0 + 12.0 * i);
        d.Line(Seg({50, 30}, Polar({50, 30}, 110, a)), i % 2 ? kRed : kGold, 2.5);
    }
    Wings(d, {50, 32}, 34, kWhite);
    Face(d, {50, 22}, 8);
    d.Fill(Symmetric({{50, 13.5}, {43, 16}, {41, 22}, {50, 17}}), kGold);
    QPainterPath cloud;
    for (const QPointF puff : {QPointF(6, 40), QPointF(20, 34), QPointF(36, 38), QPointF(52, 34),
                               QPointF(68, 38), QPointF(84, 34), QPointF(96, 40)})
        cloud = cloud.united(Oval(puff, 11, 9));
    d.Fill(cloud, QColor(0xee, 0xf0, 0xf6));
    // The trumpet with its banner.
    const QPointF a(64.5, 37.9);
    const QPointF b(78, 53.3);
    const QPointF drop(0, 22);
    d.Fill(Poly({a, b, b + drop, a + drop}), kWhite);
    // mid is the banner's centre, half of a + b + drop; a vertical and a slanted stroke through it
    // make its cross.
    const QPointF mid = (a + b + drop) / 2.0;
    d.Line(Seg(mid - QPointF(0, 8), mid + QPointF(0, 8)), kRed, 2.5);
    d.Line(Seg(mid - QPointF(5.5, 6.2), mid + QPointF(5.5, 6.2)), kRed, 2.5);
    d.Rod({54, 26}, {84, 60}, 3, kGold);
    // The bell is turned by atan(34 / 30) ≈ 48.6°, the tube's direction, and moved onto its end at
    // (84, 60).
    d.Fill(Turned(Poly({{0, -3}, {12, -8}, {12, 8}, {0, 3}}), {0, 0}, 48.6).translated(84, 60), kGold);
    // The open tomb and the one rising from it.
    Ground(d, 132, kGrass);
    d.Rod({40, 112}, {34, 96}, 4, kSkin);
    d.Rod({60, 112}, {66, 96}, 4, kSkin);
    d.Fill(Symmetric({{50, 110}, {42, 112}, {41, 124}, {50, 124}}), kSkin);
    Face(d, {50, 103}, 7);
    d.Fill(Poly({{24, 120}, {76, 120}, {80, 142}, {20, 142}}), kStone);
    d.Fill(Poly({{26, 120}, {74, 120}, {72, 124}, {28, 124}}), kStoneDark);
}

// The four living creatures in the corners of the World, each in its own medallion.
void Creature(const Pencil &d, QPointF c, int which)
{
    // Every medallion is a white disc of radius 13; which picks the creature, and any value other
    // than 0, 1 or 2 draws the lion.
    d.Circle(c, 13, kWhite);
    switch (which) {
    case 0: // angel
        Wings(d, c + QPointF(0, 2), 16, kSteel);
        d.Circle(c + QPointF(0, -2), 6.5, kGoldLight);
        Face(d, c + QPointF(0, -1), 5);
        break;
    case 1: // eagle
        d.Fill(Poly({c + QPointF(-8, 10), c + QPointF(-6, -2), c + QPointF(2, -8), c + QPointF(8, -4),
                     c + QPointF(2, 2), c + QPointF(4, 10)}),
               kWood);
        d.Fill(Poly({c + QPointF(7, -6), c + QPointF(13, -1), c + QPointF(8, 0), c + QPointF(5, -2)}), kGold);
        d.Dot(c + QPointF(3, -4), 1.2, kInk);
        break;
    case 2: // bull
        d.Rod(Curve(c + QPointF(-5, -4), c + QPointF(-11, -6), c + QPointF(-10, -12)), 2.5, kBone);
        d.Rod(Curve(c + QPointF(5, -4), c + QPointF(11, -6), c + QPointF(10, -12)), 2.5, kBone);
        d.Fill(Oval(c + QPointF(0, 1), 6.5, 8), kWood);
        d.Fill(Oval(c + QPointF(0, 6), 5, 3.5), QColor(0xe8, 0xb0, 0x98));
        d.Dot(c + QPointF(-3, -1), 1.1, kInk);
        d.Dot(c + QPointF(3, -1), 1.1, kInk);
        break;
    default: // lion
        d.Fill(Scalloped(c, 9, 10, 1.5), QColor(0xb8, 0x62, 0x22));
        d.Circle(c + QPointF(0, 1), 6.5, kGold);
        d.Dot(c + QPointF(-2.5, -0.5), 1.1, kInk);
        d.Dot(c + QPointF(2.5, -0.5), 1.1, kInk);
        d.Flat(Poly({c + QPointF(-2, 2.5), c + QPointF(2, 2.5), c + QPointF(0, 5)}), kInk);
        break;
    }
}

void World(const Pencil &d)
{
    const QPointF c(50, 75);
    // The wreath follows this oval, 30 units across and 46 high around (50, 75).
    d.Line(Oval(c, 30, 46), kGreen, 2.5);
    // The small leaves get an outline 0.6 as wide as the usual.
    const Pencil fine{d.p, d.lw * 0.6};
    for (int i = 0; i < 36; ++i) {
        // 36 positions, offset by half a step so none falls exactly on an axis.
        const double t = 2.0 * M_PI * (i + 0.5) / 36.0;
        // The oval (30 cos t, 46 sin t) has the tangent (−30 sin t, 46 cos t); atan2 gives its
        // direction in degrees, so the leaves follow the oval.
        const double tangent = qRadiansToDegrees(std::atan2(46 * std::cos(t), -30 * std::sin(t)));
        for (const double side : {-1.0, 1.0}) {
            // Two leaves per position, 12 % outside and 12 % inside the oval, each turned 30° away
            // from the tangent in opposite directions.
            const double r = 1.0 + side * 0.12;
            const QPointF at = c + QPointF(30 * r * std::cos(t), 46 * r * std::sin(t));
            fine.Fill(Leaf(at, 11, 3.5, tangent + side * 30), side > 0 ? kGreen : kLeaf);
        }
    }
    // Red ribbons tie the wreath where the oval crosses x 50, at y 29 and 121.
    for (const double y : {29.0, 121.0}) {
        d.Rod({44, y - 5}, {56, y + 5}, 3.5, kRed);
        d.Rod({56, y - 5}, {44, y + 5}, 3.5, kRed);
    }
    d.Circle(c, 19, kWater);
    d.Fill(Poly({{40, 64}, {50, 62}, {54, 70}, {48, 78}, {42, 74}}), kGreen);
    d.Fill(Poly({{56, 78}, {64, 76}, {62, 88}, {56, 90}}), kGreen);
    d.Line(Oval(c, 8, 19), QColor(255, 255, 255, 120), 1);
    d.Line(Seg({31, 75}, {69, 75}), QColor(255, 255, 255, 120), 1);
    // One creature in each corner, 15 units in from the box's sides.
    Creature(d, {15, 15}, 0);
    Creature(d, {85, 15}, 1);
    Creature(d, {15, 135}, 2);
    Creature(d, {85, 135}, 3);
}

// A trump: the name in its bottom band, its panel's background and the function that draws its
// picture.
struct Major {
    const char *name;
    QColor background;
    void (*paint)(const Pencil &);
};

const std::array<Major, 22> &Majors()
{
    // Entry i is card i + 1, and i is also the Roman numeral printed in its top band; entry 0, the
    // Fool, gets diamonds instead of a numeral.
    static const std::array<Major, 22> majors = {{
        {"LE FOU", QColor(0xd9, 0xe8, 0xf2), Fool},
        {"LE BATELEUR", QColor(0xf1, 0xe4, 0xb8), Magician},
        {"LA PAPESSE", QColor(0xdf, 0xe3, 0xef), HighPriestess},
        {"L'IMPÉRATRICE", QColor(0xe8, 0xdc, 0xef), Empress},
        {"L'EMPEREUR", QColor(0xf1, 0xd9, 0xc9), Emperor},
        {"LE PAPE", QColor(0xef, 0xe6, 0xcc), Pope},
        {"L'AMOUREUX", QColor(0xf5, 0xde, 0xde), Lovers},
        {"LE CHARIOT", QColor(0xd8, 0xe6, 0xef), ChariotCard},
        {"LA JUSTICE", QColor(0xe6, 0xe0, 0xee), Justice},
        {"L'ERMITE", QColor(0x3a, 0x35, 0x50), Hermit},
        {"LA ROUE DE FORTUNE", QColor(0xe3, 0xec, 0xe6), WheelOfFortune},
        {"LA FORCE", QColor(0xf4, 0xe2, 0xbf), Strength},
        {"LE PENDU", QColor(0xdf, 0xe9, 0xd5), HangedMan},
        {"LA MORT", QColor(0xd2, 0xcb, 0xc0), Death},
        {"LA TEMPÉRANCE", QColor(0xd7, 0xe8, 0xf2), Temperance},
        {"LE DIABLE", QColor(0x3b, 0x23, 0x31), Devil},
        {"LA MAISON DIEU", QColor(0xd3, 0xdf, 0xea), Tower},
        {"L'ÉTOILE", QColor(0x1f, 0x2b, 0x56), StarCard},
        {"LA LUNE", QColor(0xc9, 0xcf, 0xe6), Moon},
        {"LE SOLEIL", QColor(0xfb, 0xe8, 0xa6), Sun},
        {"LE JUGEMENT", QColor(0xd8, 0xe4, 0xef), Judgement},
        {"LE MONDE", QColor(0xe6, 0xee, 0xdb), World},
    }};
    return majors;
}

void PaintMajor(QPainter &p, int index)
{
    // index is 0 to 21 here: PaintCardPicture passes card − 1 after HasCardPicture accepted 1 to
    // 22.
    const Major &major = Majors()[static_cast<size_t>(index)];
    CardBase(p, kMajorAccent, kIvory);
    BandShape(p, kTopBand, kMajorBand);
    if (index == 0) {
        Diamond(p, kTopBand.center(), 2.2, kMajorAccent);
        Diamond(p, kTopBand.center() - QPointF(7, 0), 1.3, kMajorAccent);
        Diamond(p, kTopBand.center() + QPointF(7, 0), 1.3, kMajorAccent);
    } else {
        // The numeral is inset 8 units each side, leaving room for the diamonds 5 units in from
        // the band's ends.
        Label(p, kTopBand.adjusted(8, 0, -8, 0), Roman(index), 7.0, kInk);
        Diamond(p, {kTopBand.left() + 5, kTopBand.center().y()}, 1.5, kMajorAccent);
        Diamond(p, {kTopBand.right() - 5, kTopBand.center().y()}, 1.5, kMajorAccent);
    }
    InPanel(p, major.background, major.paint);
    NameBand(p, QString::fromUtf8(major.name), kMajorBand);
}

// ---- Number cards ----

// Pip positions as (column -1/0/1, row 0 … 1 from top to bottom), for 2 to 10.
const std::vector<QPointF> &PipLayout(int rank)
{
    // Indexed by rank; entries 0 and 1 are empty because aces are drawn apart. Each point is
    // (column, row fraction from top to bottom).
    static const std::array<std::vector<QPointF>, 11> layouts = {{
        {},
        {},
        {{0, 0}, {0, 1}},
        {{0, 0}, {0, 0.5}, {0, 1}},
        {{-1, 0}, {1, 0}, {-1, 1}, {1, 1}},
        {{-1, 0}, {1, 0}, {0, 0.5}, {-1, 1}, {1, 1}},
        {{-1, 0}, {1, 0}, {-1, 0.5}, {1, 0.5}, {-1, 1}, {1, 1}},
        {{-1, 0}, {1, 0}, {0, 0.25}, {-1, 0.5}, {1, 0.5}, {-1, 1}, {1, 1}},
        {{-1, 0}, {1, 0}, {0, 0.25}, {-1, 0.5}, {1, 0.5}, {0, 0.75}, {-1, 1}, {1, 1}},
        {{-1, 0},
         {1, 0},
         {-1, 1.0 / 3},
         {1, 1.0 / 3},
         {0, 0.5},
         {-1, 2.0 / 3},
         {1, 2.0 / 3},
         {-1, 1},
         {1, 1}},
        {{-1, 0},
         {1, 0},
         {0, 1.0 / 6},
         {-1, 1.0 / 3},
         {1, 1.0 / 3},
         {-1, 2.0 / 3},
         {1, 2.0 / 3},
         {0, 5.0 / 6},
         {-1, 1},
         {1, 1}},
    }};
    // rank is 2 to 10 here, since PaintPips returns for aces before calling.
    return layouts[static_cast<size_t>(rank)];
}

// The rank and a small sign in the top-left corner, repeated upside down in the bottom-right one.
void CornerIndices(QPainter &p, Suit suit, const QString &rank)
{
    // On the second turn the origin moves to the far corner and turns 180°, so the same
    // coordinates land upside down at the bottom right: (10, 23.5) becomes (75, 135.5).
    for (int turn = 0; turn < 2; ++turn) {
        p.save();
        if (turn == 1) {
            p.translate(kCardW, kCardH);
            p.rotate(180.0);
        }
        Label(p, QRectF(4.2, 6.5, 11.5, 9.0), rank, 8.0, Style(suit).dark);
        PlaceSign(Pencil{p, kPipLine}, suit, {10.0, 23.5}, 10.0);
        p.restore();
    }
}

void PaintPips(QPainter &p, Suit suit, int rank)
{
    const SuitStyle &s = Style(suit);
    CardBase(p, s.main, s.wash);
    // Rank 1 is printed as A.
    CornerIndices(p, suit, rank == 1 ? QStringLiteral("A") : QString::number(rank));
    const Pencil d{p, kPipLine};
    static const std::array<double, 4> pipSize = {34, 24, 19.5, 34};
    static const std::array<double, 4> aceSize = {92, 56, 50, 92};
    const size_t i = static_cast<size_t>(suit);
    const QPointF centre(kCardW / 2.0, kCardH / 2.0);
    if (rank == 1) {
        for (int ray = 0; ray < 24; ++ray) {
            const double a = M_PI * ray / 12.0;
            // 24 rays at 15° steps start at radius 20, alternately 7 and 12 units long.
            d.Line(Seg(Polar(centre, 20, a), Polar(centre, ray % 2 ? 27 : 32, a)), s.light, 1.4);
        }
        p.setPen(QPen(s.main, 0.8));
        p.setBrush(s.light);
        p.drawEllipse(centre, 19.0, 19.0);
        // The large ace sign gets a 1.0 outline instead of the pips' 0.6.
        PlaceSign(Pencil{p, 1.0}, suit, centre, aceSize[i]);
        return;
    }
    // Sparse cards get larger pips and crowded ones smaller: a cup is 24 × 1.15 = 27.6 high on a 3
    // and 24 × 0.88 = 21.12 on a 10.
    const double size = pipSize[i] * (rank <= 3 ? 1.15 : rank >= 9 ? 0.88 : 1.0);
    // Batons of the side columns lean so that they do not run into each other or into the corners.
    const double lean = suit == Suit::Wands ? 20.0 : 0.0;
    constexpr double top = 33.0;
    constexpr double bottom = 126.0;
    // Columns −1, 0 and 1 sit at x 24, 42.5 and 61, rows from y 33 to 126: the middle pip of a 5,
    // (0, 0.5), lands at (42.5, 79.5). Only side-column wands lean, as |x| is 0 in the middle.
    for (const QPointF &pip : PipLayout(rank))
        PlaceSign(d, suit, {centre.x() + 18.5 * pip.x(), top + (bottom - top) * pip.y()}, size,
                  lean * std::abs(pip.x()));
}

// ---- Court cards ----

void Page(const Pencil &d, Suit suit)
{
    const SuitStyle &s = Style(suit);
    Ground(d, 134);
    d.Rod({45, 100}, {44, 134}, 7, s.dark);
    d.Rod({55, 100}, {56, 134}, 7, s.dark);
    d.Fill(Oval({41, 137}, 6, 3.5), kWoodDark);
    d.Fill(Oval({59, 137}, 6, 3.5), kWoodDark);
    d.Rod({38, 64}, {31, 94}, 7, s.main);
    d.Circle({31, 97}, 4, kSkin);
    d.Fill(Symmetric({{50, 57}, {38, 60}, {34, 80}, {29, 106}, {50, 106}}), s.main);
    d.Fill(Box(34, 80, 32, 5), kGold);
    d.Fill(Oval({50, 59}, 7, 3), kWhite);
    d.Rod({62, 64}, {72, 52}, 7, s.main);
    // The arm drawn just before ends under the hand holding the sign.
    HeldSign(d, suit, {73, 50}, 0.95);
    d.Fill(Oval({50, 46}, 10, 9), kHair);
    Face(d, {50, 48}, 8.5);
    d.Fill(Oval({50, 38}, 15, 4.5), s.dark);
    d.Fill(Oval({48, 34}, 9, 5.5), s.dark);
    d.Rod(Curve({54, 33}, {62, 26}, {68, 30}), 2.5, kWhite);
}

void Knight(const Pencil &d, Suit suit)
{
    const SuitStyle &s = Style(suit);
    Ground(d, 136);
    // Tail and far legs come first in the shade colour, then the body and near legs over them.
    d.Rod(Curve({82, 94}, {96, 100}, {90, 124}), 5, kHorseShade);
    d.Rod({38, 106}, {32, 138}, 5.5, kHorseShade);
    d.Rod({72, 106}, {78, 136}, 5.5, kHorseShade);
    d.Fill(Oval({56, 100}, 28, 15), kHorse);
    d.Rod({44, 110}, {42, 138}, 6, kHorse);
    d.Rod({68, 110}, {66, 138}, 6, kHorse);
    d.Fill(Poly({{28, 100}, {22, 74}, {30, 64}, {42, 70}, {46, 96}}), kHorse);
    d.Fill(Poly({{26, 60}, {34, 64}, {32, 76}, {16, 88}, {8, 86}, {8, 80}}), kHorse);
    d.Fill(Poly({{26, 60}, {29, 52}, {32, 63}}), kHorse);
    d.Dot({24, 68}, 1.6, kInk);
    d.Dot({11, 83}, 1.2, kInk);
    d.Rod(Curve({31, 63}, {38, 70}, {42, 88}), 4, kHorseShade);
    // The caparison over the horse's back.
    QPainterPath cloth(QPointF(36, 88));
    cloth.lineTo(82, 88);
    cloth.lineTo(84, 110);
    // Four scallops 12 units wide along the caparison's lower edge.
    for (int i = 0; i < 4; ++i)
        cloth.quadTo(78 - 12 * i, 118, 72 - 12 * i, 112);
    cloth.lineTo(36, 112);
    cloth.closeSubpath();
    d.Fill(cloth, s.main);
    d.Line(Seg({38, 92}, {80, 92}), kGold, 2);
    // The rider.
    d.Rod({56, 90}, {52, 116}, 7, s.dark);
    d.Fill(Oval({52, 118}, 5, 3), kWoodDark);
    d.Fill(Poly({{46, 66}, {62, 66}, {64, 92}, {46, 92}}), kSteel);
    d.Line(Seg({16, 82}, {42, 80}), kWoodDark, 1.5);
    d.Rod({48, 72}, {43, 80}, 6, kSteel);
    d.Circle({42, 81}, 3.8, kSkin);
    Face(d, {55, 56}, 8);
    d.Fill(Oval({55, 48}, 12, 4), s.dark);
    d.Fill(Oval({55, 44}, 7, 5), s.dark);
    d.Rod(Curve({50, 42}, {44, 34}, {36, 38}), 3, s.light);
    d.Rod({62, 70}, {72, 58}, 6, kSteel);
    HeldSign(d, suit, {73, 56}, 0.85);
}

void Queen(const Pencil &d, Suit suit)
{
    const SuitStyle &s = Style(suit);
    // The queen's throne cloth takes the suit's dark colour.
    Throne(d, 24, 76, 28, 104, s.dark);
    d.Fill(Symmetric({{50, 33}, {40, 37}, {33, 72}, {50, 72}}), kWhite);
    d.Fill(Symmetric({{50, 55}, {40, 58}, {35, 84}, {24, 142}, {50, 142}}), s.main);
    d.Fill(Symmetric({{50, 84}, {46, 84}, {42, 142}, {50, 142}}), s.light);
    d.Fill(Box(36, 80, 28, 5), kGold);
    d.Rod({40, 62}, {40, 92}, 7, s.main);
    d.Circle({42, 95}, 4, kSkin);
    d.Rod({60, 62}, {68, 86}, 7, s.main);
    HeldSign(d, suit, {69, 88}, 1.0);
    Face(d, {50, 46}, 8.5);
    d.Fill(Symmetric({{50, 37.5}, {43, 40}, {42, 46}, {50, 42}}), kHair);
    Crown(d, {50, 39}, 17, 7, 5, kGold);
}

void King(const Pencil &d, Suit suit)
{
    const SuitStyle &s = Style(suit);
    // The king's throne cloth is blue for cups and red for every other suit.
    Throne(d, 20, 80, 24, 100, suit == Suit::Cups ? kBlue : kRed);
    d.Rod({42, 104}, {41, 134}, 8, s.dark);
    d.Rod({58, 104}, {59, 134}, 8, s.dark);
    d.Fill(Oval({39, 137}, 7, 4), kWoodDark);
    d.Fill(Oval({61, 137}, 7, 4), kWoodDark);
    d.Fill(Symmetric({{50, 56}, {38, 59}, {34, 82}, {32, 96}, {50, 96}}), s.main);
    d.Fill(Box(30, 94, 40, 14, 3), s.main);
    d.Fill(Box(34, 80, 32, 5), kGold);
    d.Fill(Oval({50, 59}, 13, 5), kWhite);
    for (const double x : {42.0, 50.0, 58.0})
        d.Dot({x, 59}, 1.2, kInk);
    d.Rod({38, 64}, {34, 96}, 7, s.main);
    d.Circle({35, 99}, 4, kSkin);
    d.Rod({62, 64}, {70, 82}, 7, s.main);
    HeldSign(d, suit, {71, 84}, 1.0);
    Face(d, {50, 44}, 8.5);
    QPainterPath beard(QPointF(42, 46));
    beard.quadTo(42, 60, 50, 64);
    beard.quadTo(58, 60, 58, 46);
    beard.quadTo(50, 51, 42, 46);
    d.Fill(beard, kHair);
    d.Fill(Symmetric({{50, 35.5}, {43, 38}, {41.5, 44}, {50, 40}}), kHair);
    Crown(d, {50, 38}, 20, 13, 3, kGold);
}

void PaintCourt(QPainter &p, Suit suit, int rank)
{
    static const std::array<const char *, 4> letters = {"V", "C", "Re", "R"};
    static const std::array<const char *, 4> words = {"VALET", "CAVALIER", "REINE", "ROI"};
    // The three arrays are indexed by rank − 11: 11 is the page (V), 12 the knight (C), 13 the
    // queen (Re), 14 the king (R).
    static const std::array<void (*)(const Pencil &, Suit), 4> figures = {Page, Knight, Queen, King};
    const size_t which = static_cast<size_t>(rank - 11);
    const SuitStyle &s = Style(suit);
    CardBase(p, s.main, s.wash);
    BandShape(p, kTopBand, s.light);
    const QString letter = QString::fromLatin1(letters[which]);
    // The rank letter goes in 14-unit boxes at both ends of the top band, the small sign between
    // them.
    Label(p, QRectF(kTopBand.left() + 1, kTopBand.top(), 14, kTopBand.height()), letter, 7.0, s.dark);
    Label(p, QRectF(kTopBand.right() - 15, kTopBand.top(), 14, kTopBand.height()), letter, 7.0, s.dark);
    PlaceSign(Pencil{p, kPipLine}, suit, kTopBand.center(), 10.0);
    InPanel(p, s.light, [&](const Pencil &d) { figures[which](d, suit); });
    BandShape(p, kNameBand, s.light);
    const QRectF inner = kNameBand.adjusted(2.5, 0.0, -2.5, 0.0);
    const double h = inner.height() / 2.0;
    // The role on the first line and the suit's words on the second, smaller and in the suit's
    // dark colour.
    Label(p, QRectF(inner.left(), inner.top() + 1.5, inner.width(), h - 1.0),
          QString::fromLatin1(words[which]), 5.8, kInk);
    Label(p, QRectF(inner.left(), inner.top() + h, inner.width(), h - 1.5), QString::fromUtf8(s.name), 5.0,
          s.dark);
}

} // namespace

bool HasCardPicture(int card)
{
    // 1 to 22 are the trumps, 51 to 106 the four suits of fourteen cards; any other number has no
    // picture.
    return (card >= 1 && card <= 22) || (card >= 51 && card <= 106);
}

void PaintCardPicture(QPainter &painter, const QRectF &frame, int card)
{
    // Nothing is drawn for a card without a picture or an empty frame.
    if (!HasCardPicture(card) || frame.isEmpty()) return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(frame.topLeft());
    // Card units are mapped onto the frame on each axis separately, so a frame not in the 85 : 159
    // ratio stretches the card.
    painter.scale(frame.width() / kCardW, frame.height() / kCardH);
    // Drawing that overshoots the card is clipped, intersected with any clip the painter already
    // had.
    painter.setClipRect(QRectF(0.0, 0.0, kCardW, kCardH), Qt::IntersectClip);
    if (card <= 22) {
        PaintMajor(painter, card - 1);
    } else {
        // From 51 the cards come in runs of 14: (card − 51) / 14 is the suit in enum order and the
        // remainder plus 1 the rank, so card 64 is the king of swords (suit 0, rank 14) and card
        // 65 the ace of cups.
        const Suit suit = static_cast<Suit>((card - 51) / 14);
        const int rank = (card - 51) % 14 + 1;
        if (rank <= 10)
            PaintPips(painter, suit, rank);
        else
            PaintCourt(painter, suit, rank);
    }
    // restore undoes the transform, clip and render hint, leaving the painter as the caller gave
    // it.
    painter.restore();
}

QImage CardPicture(int card, QSize size)
{
    // An unknown card or an empty size gives a null image.
    if (!HasCardPicture(card) || size.isEmpty()) return QImage();
    // The card is drawn at four times the size and scaled down smoothly, which softens the thin
    // outlines; the image starts transparent.
    QImage large(size * 4, QImage::Format_ARGB32_Premultiplied);
    large.fill(Qt::transparent);
    {
        QPainter painter(&large);
        // The painter ends with this block, so all painting is finished before the image is
        // scaled.
        PaintCardPicture(painter, QRectF(QPointF(0, 0), QSizeF(large.size())), card);
    }
    // IgnoreAspectRatio returns exactly size, stretching the card when size is not in its ratio.
    return large.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}
