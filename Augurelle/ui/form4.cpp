/*
 * Shows a card-reading window: the constructor paints the reading's heading once into an image,
 * which is also recorded, and builds one panel for each of the four spreads, showing only the
 * chosen one. The draw buttons fill m_draw from the random source, then copy its card numbers into
 * the ten card boxes or the grid. A click on a position or a grid cell shows that card's text in a
 * single text box shared by all panels. A click on that box reads the card lying under the click,
 * or else clears and hides the box. Places are given in twips and turned into pixels.
 */
#include "ui/form4.h"

#include "platform/cardpictures.h"
#include "platform/paintercanvas.h"
#include "platform/textfit.h"
#include "ui/textboxes.h"
#include "widgets/windowfont.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QTextEdit>

using namespace augurelle;

namespace {

const QString kCaption = QStringLiteral("                         * * *   C A R T O M A N C I E   * * * ");
const QColor kBackground(192, 255, 255);
// The inside of a window of 10830 × 9500 twips, under its title bar.
constexpr int kWindowWidth = 714;
constexpr int kWindowHeight = 596;
// Every spread's panel: (0, 89) and 713 × 465 in the window's units, a
// pixel across and 16.1257 twips down; it reaches the window's foot.
const QRect kPanelPlace(0, 96, 713, 500);
// The card text box: its place in twips, its size once a card is clicked
// (200 × 200 units).
constexpr int kTextLeft = 4680;
constexpr int kTextTop = 540;
// ShowCardText sets the box back to this size each time it shows a card.
const QSize kTextSize(200, 215);

// Left, top, width and height are twips relative to the panel; buildPanels turns them into pixels
// through twipsRect.
struct Position {
    int left, top, width, height; // twips, inside the panel
    const char *toolTip;
};

// The ten positions of each ten-card spread; the tooltips of "La Croix"
// name the themes of the ten position numbers.
const Position kCross[10] = {
    {4560, 120, 1335, 2055, "Demande du Consultant"},
    {4560, 2400, 1335, 2175, "La Vérité dévoilée"},
    {4560, 4800, 1335, 1935, "Monde Personnel et Intime"},
    {120, 2400, 1335, 2175, "Sentimental Passé"},
    {1560, 2400, 1335, 2175, "Passé Médical et Force Energétique"},
    {3000, 2400, 1455, 2175, "Carctéristiques et Succès , Evolution , Chance"},
    {6120, 2400, 1335, 2175, "Sentimental Futur"},
    {7680, 2400, 1335, 2175, "Santé Future , Psychique , Evolution"},
    {9120, 2400, 1335, 2175, "Succès et Chances d'Avenir"},
    {6120, 120, 1335, 2055, "Synthèse Interprétation Finale"},
};
// These three strings are shared as tooltips: each one names the theme of several cards in the
// tree.
const char *const kMind = "Analyse,Intelligence,Sagesse,Karma,Connaissance";
const char *const kHeart = "Sentiments,Morale,Spiritualité";
const char *const kWorld = "Monde Matériel,Travail,Succès";
// The cards stand in three columns, at 960, 4320 and 7440 twips from the left; the last card
// closes the middle column.
const Position kTree[10] = {
    {4320, 120, 1095, 1575, kMind},         {7440, 600, 1095, 1575, kMind},  {960, 720, 1095, 1575, kMind},
    {7440, 2520, 1095, 1455, kHeart},       {960, 2520, 1095, 1455, kHeart}, {4320, 1920, 1095, 1575, kHeart},
    {7440, 4200, 1095, 1575, kWorld},       {960, 4200, 1095, 1575, kWorld}, {4320, 3720, 1095, 1575, kWorld},
    {4320, 5400, 1095, 1455, "Conclusion"},
};
const Position kCeltic[10] = {
    {3720, 1800, 1095, 1575, "Voici ta situation et ta condition présente"},
    {3720, 3480, 1095, 1575, "Voici l'influence magique du moment"},
    {3720, 120, 1095, 1575, "Voila ton But et ton Destin"},
    {5340, 1680, 1275, 1875, "Voici tes Origines"},
    {3720, 5160, 1095, 1515, "Voila ton Passé"},
    {240, 1620, 1275, 1875, "Voici tes Influences Futures"},
    {7200, 5160, 1095, 1575, "Voila ton état personnel"},
    {7200, 3480, 1095, 1575, "Voila ta Force"},
    {7200, 1800, 1095, 1575, "Voici les effets de ton Inconscient"},
    {7200, 120, 1095, 1575, "Voici quelle sera ta fin terrestre"},
};

// A segment drawn on the tree's panel, with its ends in twips.
struct TreeLine {
    int x1, y1, x2, y2; // twips
    bool dashed;
};
// Under the cards of "L'Arbre de Vie": the pink paths between the three
// columns, then the black joins of the middle column.
const TreeLine kTreeLines[] = {
    {4320, 480, 2040, 1200, false},  {5400, 480, 7440, 960, false},   {2040, 1800, 7440, 1800, true},
    {2040, 3120, 4320, 2400, false}, {5400, 2400, 7440, 2880, false}, {2040, 3600, 7440, 3600, false},
    {2040, 4800, 4320, 4200, false}, {5400, 4200, 7440, 4680, false}, {2040, 5280, 7440, 5280, false},
};
// These joins are drawn after the pink paths in a wider black pen, so they lie over the paths.
const TreeLine kTreeJoins[] = {
    {4800, 1680, 4800, 1920, false}, {4800, 3480, 4800, 3720, false}, {4800, 5280, 4800, 5400, false}};

// A fixed caption placed on the Bohemians panel beside the grid.
struct GridLabel {
    const char *text;
    int left, top; // twips
    bool heading;  // "Arial Black" 9 italic
};
const GridLabel kGridLabels[] = {
    {"Le  Passé", 1440, 660, true},        {"A la Maison", 3120, 360, false},
    {"A l'extérieur", 3120, 1080, false},  {"Le Présent", 1500, 2700, true},
    {"A la Maison", 3120, 2340, false},    {"A l'extérieur", 3120, 3120, false},
    {"Les Ennemis", 1860, 4320, true},     {"Le Futur", 1680, 6000, true},
    {"Les Espérances", 3180, 5700, false}, {"Les Résultats", 3180, 6360, false},
};

QPointF twipsPoint(int x, int y)
{
    // Divides by 15 twips per pixel: (4320, 480) becomes (288, 32).
    return {x / 15.0, y / 15.0};
}

int spreadIndex(Spread spread)
{
    // buildPanels relies on this giving 0 to 3 in the order Cross, TreeOfLife, Bohemians,
    // CelticCross, as its colour and place arrays and its use of m_panels[0] for the cross show.
    return static_cast<int>(spread) - 1;
}

// A spread's panel: its colour, its title printed at its top left, and for
// "L'Arbre de Vie" the lines under the cards.
class SpreadPanel : public QWidget {
  public:
    SpreadPanel(Spread spread, QColor colour, QWidget *parent) : QWidget(parent), m_spread(spread)
    {
        // The panel's colour is filled from the palette's Window role before paintEvent runs.
        setAutoFillBackground(true);
        QPalette palette = this->palette();
        palette.setColor(QPalette::Window, colour);
        setPalette(palette);
    }

  protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The lines are painted on the panel itself, and the card boxes are child widgets painted
        // after it, so the lines pass under the cards.
        if (m_spread == Spread::TreeOfLife) {
            QPen pink(QColor(255, 128, 128), 3);
            for (const TreeLine &l : kTreeLines) {
                pink.setStyle(l.dashed ? Qt::DashLine : Qt::SolidLine);
                painter.setPen(pink);
                painter.drawLine(twipsPoint(l.x1, l.y1), twipsPoint(l.x2, l.y2));
            }
            painter.setPen(QPen(Qt::black, 4));
            for (const TreeLine &l : kTreeJoins)
                painter.drawLine(twipsPoint(l.x1, l.y1), twipsPoint(l.x2, l.y2));
        }
        painter.setPen(Qt::black);
        painter.setFont(windowFont(QStringLiteral("Arial Black"), 12));
        // The baseline sits at the font's ascent, so the title's top touches the panel's top edge.
        painter.drawText(QPoint(0, painter.fontMetrics().ascent()),
                         QString::fromStdString(SpreadTitle(m_spread)));
    }

  private:
    Spread m_spread;
};

} // namespace

CardBox::CardBox(QWidget *parent) : QFrame(parent)
{
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(1);
}

void CardBox::setCard(int card)
{
    m_card = card;
    update();
}

void CardBox::paintEvent(QPaintEvent *event)
{
    QFrame::paintEvent(event);
    // A card with no picture leaves only the frame.
    if (!HasCardPicture(m_card)) return;
    QPainter painter(this);
    // Drawn at the box's size: the picture stretched, and sharp.
    PaintCardPicture(painter, QRectF(contentsRect()), m_card);
}

void CardBox::mousePressEvent(QMouseEvent *event)
{
    // Only a left press emits clicked; the event still goes on to QFrame.
    if (event->button() == Qt::LeftButton) emit clicked();
    QFrame::mousePressEvent(event);
}

// Cells start at 0, which card() and readCardAt treat as no card.
CardGrid::CardGrid(int rows, int columns, QWidget *parent)
    : QWidget(parent), m_rows(rows), m_columns(columns), m_cards(static_cast<std::size_t>(rows * columns), 0)
{
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);
}

void CardGrid::setCellSize(int width, int height)
{
    // Clamped to at least 1 so the divisions in cellAt never divide by zero.
    m_cellWidth = std::max(width, 1);
    m_cellHeight = std::max(height, 1);
    update();
}

void CardGrid::setCard(int row, int column, int card)
{
    // Cells outside the grid are ignored.
    if (row < 0 || row >= m_rows || column < 0 || column >= m_columns) return;
    m_cards[static_cast<std::size_t>(row * m_columns + column)] = card;
    // Repaints only the changed cell.
    update(cellRect(row, column));
}

int CardGrid::card(int row, int column) const
{
    // Cells outside the grid read as 0, the same as an empty cell.
    if (row < 0 || row >= m_rows || column < 0 || column >= m_columns) return 0;
    return m_cards[static_cast<std::size_t>(row * m_columns + column)];
}

void CardGrid::clearCells()
{
    std::fill(m_cards.begin(), m_cards.end(), 0);
    update();
}

QRect CardGrid::cellRect(int row, int column) const
{
    // Cells are laid row by row from the top left: with 80 × 40 cells, row 2, column 1 is (80, 80,
    // 80, 40).
    return {column * m_cellWidth, row * m_cellHeight, m_cellWidth, m_cellHeight};
}

void CardGrid::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QFont caption(QStringLiteral("DejaVu Sans"));
    caption.setPointSizeF(8);
    for (int row = 0; row < m_rows; ++row)
        for (int column = 0; column < m_columns; ++column) {
            const int c = card(row, column);
            if (!HasCardPicture(c)) continue;
            // A small card at the cell's left, its name beside it.
            const QRect cell = cellRect(row, column).adjusted(1, 1, -1, -1);
            // Keeps the card picture's 85:159 ratio; a cell 42 pixels high gives a card 42 × 85 /
            // 159 = 22 pixels wide.
            const int cardWidth = cell.height() * 85 / 159;
            const QRect picture(cell.left() + 1, cell.top(), cardWidth, cell.height());
            PaintCardPicture(painter, QRectF(picture), c);
            // The name wraps between words; its longest word takes a
            // narrower face when it would not fit ("L'Impératrice").
            const QRect room(picture.right() + 3, cell.top(), cell.right() - picture.right() - 3,
                             cell.height());
            const QString name = QString::fromStdString(CardCaption(c));
            // fitFont gets the words one by one, so that a narrower face is chosen only when a
            // single word would not fit the room.
            painter.setFont(fitFont(caption, name.split(QLatin1Char(' ')), room.width(), this));
            painter.setPen(Qt::black);
            painter.drawText(room, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextWordWrap, name);
        }
    // Grid lines are drawn after the cards and without antialiasing, so they stay one pixel sharp
    // over the pictures' edges.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QColor(128, 128, 128));
    for (int row = 1; row < m_rows; ++row)
        painter.drawLine(0, row * m_cellHeight, width(), row * m_cellHeight);
    for (int column = 1; column < m_columns; ++column)
        painter.drawLine(column * m_cellWidth, 0, column * m_cellWidth, height());
    // Shrunk by one pixel so the right and bottom edges fall inside the widget.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

std::optional<std::pair<int, int>> CardGrid::cellAt(QPoint at) const
{
    // Needed because integer division truncates toward zero: x = -5 with 80-pixel cells would
    // otherwise give column 0.
    if (at.x() < 0 || at.y() < 0) return std::nullopt;
    // With 44-pixel rows, y = 95 gives row 95 / 44 = 2.
    const int row = at.y() / m_cellHeight;
    const int column = at.x() / m_cellWidth;
    if (row >= m_rows || column >= m_columns) return std::nullopt;
    return std::pair{row, column};
}

void CardGrid::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) return;
    if (const auto cell = cellAt(event->position().toPoint())) emit cellClicked(cell->first, cell->second);
}

void WrappingButton::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    // The text is cleared so the style draws only the button's bevel; the wrapped caption is drawn
    // over it afterwards.
    option.text.clear();
    painter.drawControl(QStyle::CE_PushButton, option);
    // Uses the palette's disabled text colour when the button is disabled.
    painter.setPen(
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
    // Lines break between words; a word wider than the button takes a
    // narrower face of the font rather than being cut.
    const QRect room = rect().adjusted(3, 2, -3, -2);
    // SkipEmptyParts drops the empty words that runs of spaces in the captions would give.
    painter.setFont(fitFont(font(), text().split(QLatin1Char(' '), Qt::SkipEmptyParts), room.width(), this));
    painter.drawText(room, Qt::AlignCenter | Qt::TextWordWrap, text());
}

// With no random source given, a ClockRandom is used; m_draw takes *m_random, which works only if
// m_random is declared before m_draw.
Form4::Form4(const StudyInput &input, Spread spread, QWidget *parent, std::unique_ptr<TarotRandom> random)
    : QWidget(parent, Qt::Window), m_spread(spread),
      m_random(random ? std::move(random) : std::make_unique<ClockRandom>()), m_draw(*m_random),
      m_image(kWindowWidth, kWindowHeight, QImage::Format_RGB32)
{
    setObjectName(QStringLiteral("Form4"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(kCaption);
    setFixedSize(kWindowWidth, kWindowHeight);
    // 10 twips from the top and left of the screen.
    move(1, 1);
    setFont(windowFont(QStringLiteral("MS Sans Serif"), 8.25));

    m_image.fill(kBackground);
    // These canvases live only in the constructor: the heading is drawn into m_image and, through
    // the TeeCanvas, into m_record as well; paintEvent then only copies the image.
    ImageCanvas painted(m_image, kBackground);
    TeeCanvas canvas(painted, m_record);
    ChartDrawing drawing(canvas);
    DrawTarotHeading(drawing, input);
    // Reseeded after the heading has been drawn, before any draw button can be pressed.
    m_random->reseed();

    buildPanels();
    // All four panels exist, but only the chosen spread's panel is shown.
    for (const Spread s : {Spread::Cross, Spread::TreeOfLife, Spread::Bohemians, Spread::CelticCross})
        m_panels[static_cast<std::size_t>(spreadIndex(s))]->setVisible(s == m_spread);

    m_text = new QTextEdit(this);
    m_text->setObjectName(QStringLiteral("Text1"));
    m_text->move(twips(kTextLeft), twips(kTextTop));
    m_text->resize(kTextSize);
    m_text->setReadOnly(true);
    m_text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_text->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_text->setLineWrapMode(QTextEdit::WidgetWidth);
    m_text->setFont(windowFont(QStringLiteral("Arial Black"), 9));
    m_text->setToolTip(QStringLiteral("Cliquez pour effacer"));
    paintTextBox(m_text, QColor(192, 255, 192), true);
    // Presses on the viewport reach eventFilter, which handles them instead of the text edit.
    m_text->viewport()->installEventFilter(this);
    // Hidden until a card's text is asked for.
    m_text->hide();
}

Form4::~Form4() = default;

void Form4::buildPanels()
{
    const QColor colours[4] = {QColor(255, 224, 192), QColor(255, 255, 192), QColor(255, 192, 192),
                               QColor(255, 192, 255)};
    // The Bohemians spread gets no card boxes; its cards go in the grid built below.
    const Position *places[4] = {kCross, kTree, nullptr, kCeltic};
    for (const Spread s : {Spread::Cross, Spread::TreeOfLife, Spread::Bohemians, Spread::CelticCross}) {
        const int i = spreadIndex(s);
        auto *panel = new SpreadPanel(s, colours[i], this);
        panel->setObjectName(QStringLiteral("Picture%1").arg(i + 1));
        panel->setGeometry(kPanelPlace);
        m_panels[static_cast<std::size_t>(i)] = panel;
        if (!places[i]) continue;
        for (int index = 0; index < 10; ++index) {
            const Position &p = places[i][index];
            auto *box = new CardBox(panel);
            box->setObjectName(QStringLiteral("Image%1_%2").arg(i + 1).arg(index));
            box->setGeometry(twipsRect(p.left, p.top, p.width, p.height));
            box->setToolTip(QString::fromUtf8(p.toolTip));
            // Each box passes its position index; ClickPosition reads the card from m_draw's ten
            // drawn cards, whichever panel the box belongs to.
            connect(box, &CardBox::clicked, this, [this, index] { ClickPosition(index); });
            m_boxes[static_cast<std::size_t>(i)][static_cast<std::size_t>(index)] = box;
        }
    }

    const auto button = [](QWidget *panel, const char *caption, QRect place) {
        auto *b = new WrappingButton(QString::fromUtf8(caption), panel);
        b->setGeometry(place);
        b->setAutoDefault(false);
        return b;
    };
    QWidget *cross = m_panels[0];
    // Only the major arcana button shows at first; DrawCross shows the minor arcana button after a
    // draw of majors.
    m_majors =
        button(cross, "ARCANES  MAJEURS           Mélange et Tirage", twipsRect(8160, 6120, 2055, 615));
    m_minors =
        button(cross, "ARCANES  MINEURS            Mélange et Tirage", twipsRect(120, 6120, 2055, 615));
    m_restart = button(cross, "Recommencer", twipsRect(2400, 6120, 1215, 615));
    m_minors->hide();
    m_restart->hide();
    connect(m_majors, &QPushButton::clicked, this, [this] { DrawCross(false); });
    connect(m_minors, &QPushButton::clicked, this, [this] { DrawCross(true); });
    connect(m_restart, &QPushButton::clicked, this, &Form4::Restart);
    m_drawButtons[0] = m_majors;
    // The tree and the Celtic cross both draw through DrawTen and differ only in where their boxes
    // stand.
    m_drawButtons[1] = button(m_panels[1], "Mélange et Tirage", twipsRect(600, 6000, 1575, 735));
    m_drawButtons[2] = button(m_panels[2], "Mélange et Tirage", twipsRect(60, 6600, 1455, 555));
    m_drawButtons[3] = button(m_panels[3], "Mélange et Tirage", twipsRect(480, 6060, 1575, 615));
    connect(m_drawButtons[1], &QPushButton::clicked, this, &Form4::DrawTen);
    connect(m_drawButtons[2], &QPushButton::clicked, this, &Form4::DrawBohemians);
    connect(m_drawButtons[3], &QPushButton::clicked, this, &Form4::DrawTen);

    QWidget *bohemians = m_panels[2];
    m_grid = new CardGrid(kGridRows, kGridColumns, bohemians);
    m_grid->setObjectName(QStringLiteral("Fg1"));
    m_grid->setGeometry(twipsRect(4860, 240, 5200, 6600));
    // Cells of 1300 × 660 twips fill the grid of 5200 × 6600 twips exactly: 4 columns and 10 rows.
    m_grid->setCellSize(twips(1300), twips(660));
    connect(m_grid, &CardGrid::cellClicked, this, &Form4::ClickCell);
    for (const GridLabel &l : kGridLabels) {
        auto *label = new QLabel(QString::fromUtf8(l.text), bohemians);
        label->setFrameStyle(QFrame::Box | QFrame::Plain);
        label->setAlignment(Qt::AlignCenter);
        if (l.heading) label->setFont(windowFont(QStringLiteral("Arial Black"), 9, {false, true, false}));
        label->adjustSize();
        // Leaves 4 pixels on each side and 2 above and below the text, inside the frame.
        label->resize(label->width() + 8, label->height() + 4);
        label->move(twips(l.left), twips(l.top));
    }
}

QWidget *Form4::panel(Spread spread) const
{
    return m_panels[static_cast<std::size_t>(spreadIndex(spread))];
}

CardBox *Form4::cardBox(Spread spread, int index) const
{
    // Only the index is checked; the spread must be one of the four.
    if (index < 0 || index >= 10) return nullptr;
    return m_boxes[static_cast<std::size_t>(spreadIndex(spread))][static_cast<std::size_t>(index)];
}

QPushButton *Form4::drawButton(Spread spread) const
{
    return m_drawButtons[static_cast<std::size_t>(spreadIndex(spread))];
}

void Form4::showTen()
{
    // Fills only the shown spread's boxes; a null box is skipped.
    for (int index = 0; index < 10; ++index)
        if (CardBox *box = cardBox(m_spread, index)) box->setCard(m_draw.tenCard(index));
}

void Form4::DrawCross(bool minors)
{
    // After a draw of majors the minor arcana button is offered; after a draw of minors it is
    // hidden. Either way "Recommencer" appears.
    m_draw.DrawTen(minors);
    showTen();
    m_majors->hide();
    m_minors->setVisible(!minors);
    m_restart->show();
}

void Form4::Restart()
{
    // Empties the ten drawn cards and puts the buttons back as they were at the start.
    m_draw.ClearTen();
    showTen();
    m_majors->show();
    m_minors->hide();
    m_restart->hide();
}

void Form4::DrawTen()
{
    m_draw.DrawTen(false);
    showTen();
}

void Form4::DrawBohemians()
{
    m_grid->clearCells();
    m_draw.DrawBohemians();
    for (int row = 0; row < kGridRows; ++row)
        for (int column = 0; column < kGridColumns; ++column)
            m_grid->setCard(row, column, m_draw.gridCard(row, column));
}

void Form4::ClickPosition(int index)
{
    ShowCardText(m_draw.tenCard(index), index + 1);
}

void Form4::ClickCell(int row, int column)
{
    // Position 0 marks a cell that is not a reading position, and such a click is ignored.
    const int position = BohemianPosition(row, column);
    if (position == 0) return;
    ShowCardText(m_draw.gridCard(row, column), position);
}

void Form4::ShowCardText(int card, int position)
{
    // The box is shown and raised before the lookup, so when CardText gives nothing it keeps its
    // earlier text.
    m_text->resize(kTextSize);
    m_text->show();
    m_text->raise();
    const auto text = CardText(card, position);
    if (!text) return;
    // m_boxText keeps the CR LF breaks; only the copy shown has them turned into LF.
    m_boxText = QString::fromStdString(*text);
    QString shown = m_boxText;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    m_text->setPlainText(shown);
}

void Form4::ClearText()
{
    m_boxText.clear();
    m_text->clear();
    m_text->hide();
}

// `at` is in the window's coordinates; returns whether a drawn card lies under it, and if so shows
// that card's text.
bool Form4::readCardAt(QPoint at)
{
    if (m_spread == Spread::Bohemians) {
        const auto cell = m_grid->cellAt(m_grid->mapFrom(this, at));
        // A cell that is not a reading position, or one with no card drawn, counts as no card.
        if (!cell || BohemianPosition(cell->first, cell->second) == 0 ||
            m_draw.gridCard(cell->first, cell->second) == 0)
            return false;
        ClickCell(cell->first, cell->second);
        return true;
    }
    for (int index = 0; index < 10; ++index) {
        const CardBox *box = cardBox(m_spread, index);
        // Each box's rectangle is mapped into window coordinates so it can be compared with `at`;
        // empty boxes are skipped.
        if (!box || box->card() == 0 || !QRect(box->mapTo(this, QPoint(0, 0)), box->size()).contains(at))
            continue;
        ClickPosition(index);
        return true;
    }
    return false;
}

void Form4::ClickTextBox(QPoint at)
{
    // A click on the text box over a drawn card shows that card's text; anywhere else it clears
    // and hides the box.
    if (!readCardAt(at)) ClearText();
}

void Form4::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.drawImage(0, 0, m_image);
}

bool Form4::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_text->viewport() && event->type() == QEvent::MouseButtonPress) {
        const auto *press = static_cast<QMouseEvent *>(event);
        // Maps the press into window coordinates for readCardAt; returning true keeps the text
        // edit from receiving the press.
        ClickTextBox(m_text->viewport()->mapTo(this, press->position().toPoint()));
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
