/*
 * Maps card numbers to their printed names, draws cards for the ten-position spreads and the
 * Bohemian table, and builds a card's text from the tarot content table. TarotDraw takes its
 * numbers from a TarotRandom and keeps the cards drawn in m_used, so no card comes out twice until
 * its range is cleared. The ten-card and Bohemian draws reseed and clear their range before
 * drawing. The grid helpers turn a Bohemian grid cell into a table row, a card and a position
 * number. That position number then picks the passage that CardText appends to the entry.
 */
#include "tarot/tarot.h"

#include "interpretation/content.h"
#include "study/numbertext.h"

#include <chrono>
#include <cmath>

namespace augurelle {

namespace {

constexpr const char *kCrLf = "\r\n";

const char *const kMajorNames[kMajorCount] = {
    "      Le FOU ",
    "      Le Bateleur ou Jongleur ",
    "  La Papesse ",
    " L'Impératrice ",
    " L'Empereur  ",
    " Le  Pape",
    " L ' Amoureux  ",
    " Le  Chariot",
    " La  Justice ",
    " L ' Ermite  ",
    " La  Roue  de  la  Fortune  ",
    " La  Force ",
    " Le  Pendu ",
    " La  Mort ",
    " La  Tempérance ",
    " Le  Diable ",
    "La  Tour  ou  Maison de Dieu",
    " L ' Etoile ",
    " La  Lune",
    " Le  Soleil",
    " Le  Jugement",
    " Le  Monde",
};

const char *const kRankWords[14] = {"As",   "Deux", "Trois", "Quatre", "Cinq",     "Six",   "Sept",
                                    "Huit", "Neuf", "Dix",   "Valet",  "Cavalier", "Reine", "Roi"};

const char *const kSuitPhrases[4] = {" d'Epée ou de Pique ", " de Coupe ou de Coeur",
                                     " de Denier ou de Carreau", " de Baton ou de Trèfle"};

std::uint64_t clockSeed()
{
    // Mixing the wall clock with the steady clock by XOR gives a different seed at each call, even
    // when the wall clock has not moved.
    return static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()) ^
           static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
}

double uniform(std::mt19937_64 &engine)
{
    // 53 random bits: every value in [0, 1), never 1.
    return static_cast<double>(engine() >> 11) * 0x1.0p-53;
}

// The entry of a card held by one procedure (the range check is the caller's).
std::string entryText(int card, int position)
{
    const TextTable &table = Content(ContentTable::Tarot);
    const std::string n = std::to_string(card);
    std::string text = CardName(card);
    text += kCrLf;
    text += kCrLf;
    for (int rank = 1; rank <= 3; ++rank) {
        const std::string *passage = table.find(n + " description " + std::to_string(rank));
        if (!passage) break;
        // A passage that begins with a blank goes on the previous one's
        // paragraph; the others start a line of their own.
        if (rank > 1 && !passage->starts_with(' ')) text += kCrLf;
        text += *passage;
    }
    // Cards 3 to 5 get the label without its leading blanks, and 4 and 5 also get an extra blank
    // line after it.
    const bool plainLabel = card >= 3 && card <= 5;
    text += kCrLf;
    text += kCrLf;
    text += plainLabel ? "Prédiction Instantanée :" : "   Prédiction Instantanée :";
    text += kCrLf;
    if (card == 4 || card == 5) text += kCrLf;
    text += table[n + " prediction"];
    text += kCrLf;
    text += kCrLf;
    text += "   La Carte :";
    text += kCrLf;
    text += kCrLf;
    // A position of 0, as BohemianPosition gives for an empty cell, leaves the entry ending at "
    // La Carte :" and its blank lines.
    if (position >= 1 && position <= 10) text += table[n + " position " + std::to_string(position)];
    return text;
}

} // namespace

std::string SpreadTitle(Spread spread)
{
    switch (spread) {
    case Spread::Cross:
        return " La Croix";
    case Spread::TreeOfLife:
        return "L'Arbre de Vie";
    case Spread::Bohemians:
        return "Les Bohémiens";
    case Spread::CelticCross:
        return "La Croix Celtique";
    }
    // Reached only by a Spread value cast from a number outside 1–4; the title is then empty.
    return {};
}

bool IsCard(int card)
{
    return (card >= kMajorFirst && card < kMajorFirst + kMajorCount) ||
           (card >= kMinorFirst && card < kMinorFirst + kMinorCount);
}

std::string CardName(int card)
{
    if (!IsCard(card)) return {};
    // Majors index the name table from zero: card 1 reads entry 0, the Fool.
    if (card < kMinorFirst) return kMajorNames[card - kMajorFirst];
    // The ace of swords has its own wording, with the article and no trailing blank. Every other
    // minor is built from the two tables below.
    if (card == kMinorFirst) return "L'As d'Epée ou de Pique";
    // The suit and rank come from the offset into the minors, 14 per suit. For example, card 57
    // has offset 6, which gives suit 0 (swords) and rank 6 ("Sept").
    const int suit = (card - kMinorFirst) / 14;
    const int rank = (card - kMinorFirst) % 14;
    return std::string(kRankWords[rank]) + kSuitPhrases[suit];
}

std::string CardCaption(int card)
{
    static const char *const kMajors[kMajorCount] = {
        "Le Fou",     "Le Bateleur", "La Papesse",    "L'Impératrice", "L'Empereur",         "Le Pape",
        "L'Amoureux", "Le Chariot",  "La Justice",    "L'Ermite",      "La Roue de Fortune", "La Force",
        "Le Pendu",   "La Mort",     "La Tempérance", "Le Diable",     "La Maison Dieu",     "L'Étoile",
        "La Lune",    "Le Soleil",   "Le Jugement",   "Le Monde"};
    static const char *const kSuits[4] = {" d'Épée", " de Coupe", " de Denier", " de Bâton"};
    if (!IsCard(card)) return {};
    if (card < kMinorFirst) return kMajors[card - kMajorFirst];
    // Unlike CardName, the ace of swords has no special case here, so card 51 reads "As d'Épée".
    return std::string(kRankWords[(card - kMinorFirst) % 14]) + kSuits[(card - kMinorFirst) / 14];
}

ClockRandom::ClockRandom() : m_engine(clockSeed()) {}

double ClockRandom::next()
{
    return uniform(m_engine);
}

void ClockRandom::reseed()
{
    m_engine.seed(clockSeed());
}

double SeededRandom::next()
{
    return uniform(m_engine);
}

int TableRowOfGridRow(int gridRow)
{
    // A linear search over the seven table rows. Grid rows 2, 5 and 7, and any row outside 0–9,
    // match none and give -1.
    for (int r = 0; r < kTableRows; ++r)
        if (kGridRowOfTableRow[static_cast<std::size_t>(r)] == gridRow) return r;
    return -1;
}

int BohemianPosition(int gridRow, int column)
{
    // For example, grid row 3 is table row 2 (the present), so its column 1 reads position 2.
    const int row = TableRowOfGridRow(gridRow);
    if (row < 0 || column < 0 || column >= kGridColumns) return 0;
    // The table rows of the past (0, 1), the present (2, 3), the enemies
    // (4) and the future (5, 6); the majors' column always reads position 10.
    static const int kPositions[kTableRows][kGridColumns] = {{4, 5, 6, 10}, {4, 5, 6, 10}, {1, 2, 3, 10},
                                                             {1, 2, 3, 10}, {7, 2, 6, 10}, {7, 8, 9, 10},
                                                             {7, 8, 9, 10}};
    return kPositions[row][column];
}

int TarotDraw::DrawCard(int first, int count)
{
    // Checks first that some card of the range is still in. Without this, the retry loop below
    // would never end on a fully drawn range.
    bool free = false;
    for (int c = first; c < first + count && !free; ++c)
        free = !isOut(c);
    if (!free) return 0;
    for (;;) {
        // Rejection sampling: a card already out is drawn again. With first 1, count 22 and next()
        // = 0.5, floor(11 + 1) gives card 12.
        int c = static_cast<int>(std::floor(count * m_random.next() + first));
        // A generator that ever gave 1 would name the card after the range.
        if (c >= first + count) c = first + count - 1;
        if (c < first) c = first;
        if (!isOut(c)) {
            // The card number itself marks the card as out. Since every card number is at least 1,
            // the mark is never 0.
            m_used[static_cast<std::size_t>(c)] = c;
            return c;
        }
    }
}

void TarotDraw::clearUsed(int first, int count)
{
    for (int c = first; c < first + count; ++c)
        m_used[static_cast<std::size_t>(c)] = 0;
}

void TarotDraw::ClearTen()
{
    m_ten.fill(0);
}

void TarotDraw::DrawTen(bool minors)
{
    const int first = minors ? kMinorFirst : kMajorFirst;
    const int count = minors ? kMinorCount : kMajorCount;
    // Clears only the range being drawn, so marks on the other range from an earlier draw stay.
    // Ten cards out of a range of 22 or 56 always leave a free card, so none of the ten is 0.
    ClearTen();
    m_random.reseed();
    clearUsed(first, count);
    for (int &card : m_ten)
        card = DrawCard(first, count);
}

void TarotDraw::DrawBohemians()
{
    m_random.reseed();
    clearUsed(kMinorFirst, kMinorCount);
    for (auto &row : m_minors)
        row.fill(0);
    m_majors.fill(0);
    // Fills the table column by column, top row to bottom, so the order of draws follows the
    // columns rather than the rows.
    for (int column = 0; column < 3; ++column)
        for (int row = 0; row < kTableRows; ++row)
            m_minors[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)] =
                DrawCard(kMinorFirst, kMinorCount);
    // The majors have their own range, so clearing it here leaves the 21 minors just drawn marked
    // out.
    clearUsed(kMajorFirst, kMajorCount);
    for (int &card : m_majors)
        card = DrawCard(kMajorFirst, kMajorCount);
}

int TarotDraw::tenCard(int index) const
{
    return index >= 0 && index < 10 ? m_ten[static_cast<std::size_t>(index)] : 0;
}

int TarotDraw::minorCard(int row, int column) const
{
    if (row < 0 || row >= kTableRows || column < 0 || column >= 3) return 0;
    return m_minors[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
}

int TarotDraw::majorCard(int row) const
{
    return row >= 0 && row < kTableRows ? m_majors[static_cast<std::size_t>(row)] : 0;
}

int TarotDraw::gridCard(int gridRow, int column) const
{
    const int row = TableRowOfGridRow(gridRow);
    if (row < 0) return 0;
    // Columns other than 3 go to minorCard, which gives 0 for a column outside 0–2.
    return column == 3 ? majorCard(row) : minorCard(row, column);
}

TextProcedure ProcedureOf(int card)
{
    // Every number up to 64 goes to Textes, including 0, negatives and 23–50, where IsCard then
    // turns them away.
    if (card <= 64) return TextProcedure::Textes;
    if (card <= 92) return TextProcedure::Textes1;
    return TextProcedure::Textes2;
}

std::optional<std::string> Textes(int card, int position)
{
    if (!IsCard(card) || card > 64) return std::nullopt;
    return entryText(card, position);
}

std::optional<std::string> Textes1(int card, int position)
{
    // No IsCard check is needed here: 65–92 are all minors, and the same holds for 93–106 in
    // Textes2.
    if (card < 65 || card > 92) return std::nullopt;
    return entryText(card, position);
}

std::optional<std::string> Textes2(int card, int position)
{
    if (card < 93 || card > kLastCard) return std::nullopt;
    return entryText(card, position);
}

std::optional<std::string> CardText(int card, int position)
{
    switch (ProcedureOf(card)) {
    case TextProcedure::Textes:
        return Textes(card, position);
    case TextProcedure::Textes1:
        return Textes1(card, position);
    case TextProcedure::Textes2:
        return Textes2(card, position);
    }
    return std::nullopt;
}

Point TarotWindowPoint(double x, double y)
{
    // Only y is scaled. For example, y = 50 becomes about 53.75 pixels, while x stays as given.
    return {x, y * kTarotUnitHeight};
}

void DrawTarotHeading(ChartDrawing &d, const StudyInput &input)
{
    const auto at = TarotWindowPoint;
    // The title is printed at this 12-point font. The size and italic changes below must come
    // after it, since they apply to the remaining heading lines.
    d.setFont("Arial Black", 12, true);
    d.printAt(at(200, 0), " C A R T O M A N C I E");
    d.font.points = 9;
    d.font.italic = false;
    d.printAt(at(200, 30), " Pour : " + input.firstName + "  " + input.lastName);
    d.printAt(at(100, 50), "Né(e) à : " + input.birthPlace);
    d.printAt(at(400, 50), " Position =  " + input.positionText);
    d.printAt(at(150, 70), " Le  " + input.dateLine);
    d.printAt(at(350, 70), "A  " + shortestText(input.birthTime) + "  h.");
}

} // namespace augurelle
