// The tarot deck and its draws: card numbers, the draw of a spread of ten
// positions and of "Les Bohémiens", which card and position a click on the
// Bohemian grid reads, and the text of a card at a position.
//
// Card numbers: 1–22 the major arcana (1 the Fool … 22 the World); 51–64
// swords, 65–78 cups, 79–92 coins, 93–106 wands, each suit running ace,
// two … ten, page, knight, queen, king. 0 and 23–50 are no card.
#pragma once

#include "chart/wheel.h"
#include "study/studyinput.h"

#include <array>
#include <cstdint>
#include <optional>
#include <random>
#include <string>

namespace augurelle {

inline constexpr int kMajorFirst = 1;
inline constexpr int kMajorCount = 22;
inline constexpr int kMinorFirst = 51;
inline constexpr int kMinorCount = 56;
inline constexpr int kLastCard = 106;

// The spreads of the main window's choice, by their number (1 to 4).
enum class Spread { Cross = 1, TreeOfLife = 2, Bohemians = 3, CelticCross = 4 };
// " La Croix", "L'Arbre de Vie", ... as printed over the spread's panel.
std::string SpreadTitle(Spread spread);

bool IsCard(int card);
// The card of a minor suit (0 swords, 1 cups, 2 coins, 3 wands) and rank
// (0 ace … 13 king).
constexpr int MinorCard(int suit, int rank)
{
    return kMinorFirst + 14 * suit + rank;
}
// The name line of a card as its text begins; empty for a number without a card.
std::string CardName(int card);
// The card's name as a reader writes it ("La Roue de Fortune", "Sept
// d'Épée"): short enough for a small caption.
std::string CardCaption(int card);

// The uniform numbers the draws take, in [0, 1). `reseed` is called when a
// draw starts and when the tarot window opens.
class TarotRandom {
  public:
    virtual ~TarotRandom() = default;
    virtual double next() = 0;
    virtual void reseed() = 0;
};

// Seeded from the clock, again at every reseed.
class ClockRandom final : public TarotRandom {
  public:
    ClockRandom();
    double next() override;
    void reseed() override;

  private:
    std::mt19937_64 m_engine;
};

// Seeded once with a given seed: the same seed gives the same draws;
// reseeding goes on with the same sequence.
class SeededRandom final : public TarotRandom {
  public:
    explicit SeededRandom(std::uint64_t seed) : m_engine(seed) {}
    double next() override;
    void reseed() override {}

  private:
    std::mt19937_64 m_engine;
};

// The Bohemian grid: 10 rows × 4 columns, the table rows 0–6 laid on the
// grid rows below (rows 2, 5 and 7 stay empty); columns 0–2 minor cards,
// column 3 the major ones.
inline constexpr int kGridRows = 10;
inline constexpr int kGridColumns = 4;
inline constexpr int kTableRows = 7;
inline constexpr std::array<int, kTableRows> kGridRowOfTableRow = {0, 1, 3, 4, 6, 8, 9};
// The table row a grid row shows; -1 for the empty rows 2, 5, 7 (and outside the grid).
int TableRowOfGridRow(int gridRow);
// The position number a grid cell reads its card at; 0 for the empty rows
// and outside the grid.
int BohemianPosition(int gridRow, int column);

// The cards out in one draw, and where they lie.
class TarotDraw {
  public:
    explicit TarotDraw(TarotRandom &random) : m_random(random) {}

    // A card of first … first + count − 1 that is not out yet, marked out;
    // 0 when every card of the range is out.
    int DrawCard(int first, int count);
    // Lays ten majors (or minors) on the positions 0–9, replacing the
    // previous ten.
    void DrawTen(bool minors);
    // Lays 21 minors in the 7 × 3 table and 7 majors beside them.
    void DrawBohemians();
    // Takes every card off the ten positions.
    void ClearTen();

    // The card at position 0–9 of a ten-position spread; 0 when none.
    int tenCard(int index) const;
    // The minor card of table row 0–6, column 0–2, and the major of row r.
    int minorCard(int row, int column) const;
    int majorCard(int row) const;
    // The card a grid cell shows (0 when none).
    int gridCard(int gridRow, int column) const;
    bool isOut(int card) const { return IsCard(card) && m_used[static_cast<std::size_t>(card)] != 0; }

  private:
    void clearUsed(int first, int count);

    TarotRandom &m_random;
    std::array<int, kLastCard + 1> m_used{};
    std::array<int, 10> m_ten{};
    std::array<std::array<int, 3>, kTableRows> m_minors{};
    std::array<int, kTableRows> m_majors{};
};

// The three procedures that hold the card texts, split by card number: up
// to 64 (the majors and the swords), 65 to 92 (cups and coins), 93 and above
// (wands).
enum class TextProcedure { Textes, Textes1, Textes2 };
TextProcedure ProcedureOf(int card);
// The entry of `card` at `position` when the procedure holds that card:
// name line, description, the instant prediction, "   La Carte :" and the
// position's passage (left out for a position outside 1–10); lines end with
// CR LF. Nothing for a card the procedure does not hold.
std::optional<std::string> Textes(int card, int position);
std::optional<std::string> Textes1(int card, int position);
std::optional<std::string> Textes2(int card, int position);
// The entry through the procedure that holds the card; nothing for a number
// without a card.
std::optional<std::string> CardText(int card, int position);

// The tarot window's drawing units: 15 twips across (a pixel) and 16.1257
// twips down, that is this many pixels.
inline constexpr double kTarotUnitHeight = 16.1257 / 15;
// A place in those units, in pixels.
Point TarotWindowPoint(double x, double y);
// The heading of the tarot window, at its places in those units.
void DrawTarotHeading(ChartDrawing &d, const StudyInput &input);

} // namespace augurelle
