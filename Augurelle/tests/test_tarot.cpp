// The tarot deck, its draws and its texts: card numbers and name lines, the
// rejection draw, the ten-card spreads and "Les Bohémiens" with their grid
// rows, the position a grid cell reads, and the entry of a card at a
// position as the three text procedures build it.
#include "chart/canvas.h"
#include "chart/wheel.h"
#include "interpretation/content.h"
#include "study/studyinput.h"
#include "tarot/tarot.h"

#include <gtest/gtest.h>

#include <deque>
#include <set>

using namespace augurelle;

namespace {

// Gives the numbers it was told, then those of a seeded generator.
class ScriptedRandom final : public TarotRandom {
  public:
    explicit ScriptedRandom(std::deque<double> values) : m_values(std::move(values)) {}
    double next() override
    {
        if (m_values.empty()) return m_rest.next();
        const double u = m_values.front();
        m_values.pop_front();
        ++taken;
        return u;
    }
    void reseed() override { ++reseeds; }
    int taken = 0;
    int reseeds = 0;

  private:
    std::deque<double> m_values;
    SeededRandom m_rest{1};
};

std::vector<int> cardsOf(const TarotDraw &draw)
{
    std::vector<int> cards;
    for (int i = 0; i < 10; ++i)
        cards.push_back(draw.tenCard(i));
    return cards;
}

const std::string &passage(const std::string &key)
{
    return Content(ContentTable::Tarot)[key];
}

} // namespace

TEST(TarotDeck, NumbersAndNameLines)
{
    const std::pair<int, const char *> names[] = {
        {1, "      Le FOU "},
        {2, "      Le Bateleur ou Jongleur "},
        {7, " L ' Amoureux  "},
        {17, "La  Tour  ou  Maison de Dieu"},
        {22, " Le  Monde"},
        {51, "L'As d'Epée ou de Pique"},
        {52, "Deux d'Epée ou de Pique "},
        {64, "Roi d'Epée ou de Pique "},
        {65, "As de Coupe ou de Coeur"},
        {74, "Dix de Coupe ou de Coeur"},
        {79, "As de Denier ou de Carreau"},
        {90, "Cavalier de Denier ou de Carreau"},
        {91, "Reine de Denier ou de Carreau"},
        {93, "As de Baton ou de Trèfle"},
        {103, "Valet de Baton ou de Trèfle"},
        {106, "Roi de Baton ou de Trèfle"},
    };
    for (const auto &[card, name] : names) {
        EXPECT_TRUE(IsCard(card)) << card;
        EXPECT_EQ(CardName(card), name) << card;
    }
    for (const int none : {-1, 0, 23, 50, 107, 1000}) {
        EXPECT_FALSE(IsCard(none)) << none;
        EXPECT_EQ(CardName(none), "") << none;
        EXPECT_EQ(CardCaption(none), "") << none;
    }
    EXPECT_EQ(MinorCard(0, 0), 51);
    EXPECT_EQ(MinorCard(1, 0), 65);
    EXPECT_EQ(MinorCard(2, 11), 90);
    EXPECT_EQ(MinorCard(3, 13), 106);
    EXPECT_EQ(CardCaption(11), "La Roue de Fortune");
    EXPECT_EQ(CardCaption(57), "Sept d'Épée");
    EXPECT_EQ(CardCaption(105), "Reine de Bâton");
    int cards = 0;
    for (int card = -5; card < 120; ++card)
        cards += IsCard(card);
    EXPECT_EQ(cards, 78);
}

TEST(TarotDraw, DrawCardRejectsCardsAlreadyOutAndStaysInItsRange)
{
    // 0.5 of 22 from 1 is card 12; then 12 again (rejected), then the
    // largest number below 1 gives the last card, and 0 the first.
    ScriptedRandom random({0.5, 0.52, 0.999999, 0.0});
    TarotDraw draw(random);
    EXPECT_EQ(draw.DrawCard(1, 22), 12);
    EXPECT_EQ(draw.DrawCard(1, 22), 22);
    EXPECT_EQ(random.taken, 3);
    EXPECT_EQ(draw.DrawCard(1, 22), 1);
    EXPECT_TRUE(draw.isOut(12) && draw.isOut(22) && draw.isOut(1));
    EXPECT_FALSE(draw.isOut(2));
    // A range with every card out gives no card instead of looping.
    SeededRandom seeded(3);
    TarotDraw full(seeded);
    for (int i = 0; i < 3; ++i)
        EXPECT_NE(full.DrawCard(51, 3), 0);
    EXPECT_EQ(full.DrawCard(51, 3), 0);
}

TEST(TarotDraw, TenCardSpreadsLayDistinctCardsOfTheirRange)
{
    for (std::uint64_t seed = 0; seed < 300; ++seed) {
        SeededRandom random(seed);
        TarotDraw draw(random);
        draw.DrawTen(false);
        const std::vector<int> majors = cardsOf(draw);
        EXPECT_EQ(std::set<int>(majors.begin(), majors.end()).size(), 10u) << seed;
        for (const int c : majors)
            EXPECT_TRUE(c >= 1 && c <= 22) << seed << ' ' << c;
        // The minors take the same ten positions.
        draw.DrawTen(true);
        const std::vector<int> minors = cardsOf(draw);
        EXPECT_EQ(std::set<int>(minors.begin(), minors.end()).size(), 10u) << seed;
        for (const int c : minors)
            EXPECT_TRUE(c >= 51 && c <= 106) << seed << ' ' << c;
        // Restarting takes every card off the positions.
        draw.ClearTen();
        EXPECT_EQ(cardsOf(draw), std::vector<int>(10, 0));
    }
    // A draw starts from a full deck again, reseeds, and the same seed
    // gives the same draw.
    SeededRandom a(42), b(42);
    TarotDraw first(a), second(b);
    first.DrawTen(false);
    second.DrawTen(false);
    EXPECT_EQ(cardsOf(first), cardsOf(second));
    first.DrawTen(false);
    const std::vector<int> again = cardsOf(first);
    EXPECT_EQ(std::set<int>(again.begin(), again.end()).size(), 10u);
    ScriptedRandom scripted({});
    TarotDraw counted(scripted);
    counted.DrawTen(false);
    EXPECT_EQ(scripted.reseeds, 1);
    // Every card of the range comes out over enough draws.
    std::set<int> seen;
    SeededRandom many(7);
    TarotDraw draws(many);
    for (int i = 0; i < 200; ++i) {
        draws.DrawTen(true);
        for (const int c : cardsOf(draws))
            seen.insert(c);
    }
    EXPECT_EQ(seen.size(), 56u);
}

TEST(TarotDraw, BohemiansFillEveryCellButRowsTwoFiveAndSeven)
{
    for (std::uint64_t seed = 0; seed < 200; ++seed) {
        SeededRandom random(seed);
        TarotDraw draw(random);
        draw.DrawBohemians();
        std::set<int> minors, majors;
        for (int row = 0; row < kGridRows; ++row)
            for (int column = 0; column < kGridColumns; ++column) {
                const int c = draw.gridCard(row, column);
                if (row == 2 || row == 5 || row == 7) {
                    EXPECT_EQ(c, 0) << seed << " row " << row;
                    continue;
                }
                if (column == 3) {
                    EXPECT_TRUE(c >= 1 && c <= 22) << seed << ' ' << c;
                    majors.insert(c);
                } else {
                    EXPECT_TRUE(c >= 51 && c <= 106) << seed << ' ' << c;
                    minors.insert(c);
                }
            }
        EXPECT_EQ(minors.size(), 21u) << seed;
        EXPECT_EQ(majors.size(), 7u) << seed;
    }
    SeededRandom a(2026), b(2026);
    TarotDraw first(a), second(b);
    first.DrawBohemians();
    second.DrawBohemians();
    for (int row = 0; row < kGridRows; ++row)
        for (int column = 0; column < kGridColumns; ++column)
            EXPECT_EQ(first.gridCard(row, column), second.gridCard(row, column));
    // The table rows lie on the grid rows 0 1 3 4 6 8 9, in the order laid
    // (the minors column by column, then the majors).
    std::deque<double> script;
    for (int k = 0; k < 8; ++k)
        script.push_back((k + 0.5) / 56);
    ScriptedRandom scripted(script);
    TarotDraw ordered(scripted);
    ordered.DrawBohemians();
    const int expected[kTableRows] = {51, 52, 53, 54, 55, 56, 57};
    for (int r = 0; r < kTableRows; ++r) {
        EXPECT_EQ(ordered.minorCard(r, 0), expected[r]);
        EXPECT_EQ(ordered.gridCard(kGridRowOfTableRow[static_cast<std::size_t>(r)], 0), expected[r]);
        EXPECT_EQ(TableRowOfGridRow(kGridRowOfTableRow[static_cast<std::size_t>(r)]), r);
    }
    EXPECT_EQ(ordered.minorCard(0, 1), 58);
    for (const int empty : {2, 5, 7, -1, 10})
        EXPECT_EQ(TableRowOfGridRow(empty), -1);
}

TEST(TarotDraw, GridCellsReadTheirCardAtTheirPosition)
{
    // Rows of the past, the present, the enemies and the future; the
    // majors' column always at position 10; the empty rows nothing.
    const int positions[kGridRows][kGridColumns] = {
        {4, 5, 6, 10}, {4, 5, 6, 10}, {0, 0, 0, 0}, {1, 2, 3, 10}, {1, 2, 3, 10},
        {0, 0, 0, 0},  {7, 2, 6, 10}, {0, 0, 0, 0}, {7, 8, 9, 10}, {7, 8, 9, 10},
    };
    for (int row = 0; row < kGridRows; ++row)
        for (int column = 0; column < kGridColumns; ++column)
            EXPECT_EQ(BohemianPosition(row, column), positions[row][column]) << row << ',' << column;
    EXPECT_EQ(BohemianPosition(0, 4), 0);
    EXPECT_EQ(BohemianPosition(10, 0), 0);
    EXPECT_EQ(BohemianPosition(-1, 0), 0);
}

TEST(TarotTexts, PassagesHaveTheirShapes)
{
    // (Every key, in order, and no repeated passage: the content tables' test.)
    // A passage is one paragraph of real prose; only a description's later
    // passages may start with a blank, to go on the previous paragraph.
    for (const TextEntry &entry : Content(ContentTable::Tarot).entries()) {
        EXPECT_GE(entry.text.size(), 60u) << entry.key;
        EXPECT_EQ(entry.text.find("\r\n"), std::string::npos) << entry.key;
        const bool later = entry.key.ends_with("description 2") || entry.key.ends_with("description 3");
        if (!later) {
            EXPECT_NE(entry.text.front(), ' ') << entry.key;
        }
        EXPECT_NE(entry.text.at(entry.text.front() == ' ' ? 1 : 0), ' ') << entry.key;
    }
}

TEST(TarotTexts, AnEntryIsNameDescriptionPredictionAndPositionInThatOrder)
{
    const std::string crlf = "\r\n";
    const auto description = [&](int card) {
        const std::string n = std::to_string(card);
        std::string text = passage(n + " description 1");
        for (const char *rank : {" description 2", " description 3"}) {
            const std::string *more = Content(ContentTable::Tarot).find(n + rank);
            if (!more) break;
            text += (more->front() == ' ' ? "" : crlf) + *more;
        }
        return text;
    };
    EXPECT_EQ(*CardText(1, 10), "      Le FOU " + crlf + crlf + description(1) + crlf + crlf +
                                    "   Prédiction Instantanée :" + crlf + passage("1 prediction") + crlf +
                                    crlf + "   La Carte :" + crlf + crlf + passage("1 position 10"));
    // Cards 3, 4 and 5: the label without its three blanks; 4 and 5 with
    // two breaks before the prediction.
    struct Case {
        int card;
        std::string before;
    };
    for (const Case &c : {Case{3, crlf + crlf + "Prédiction Instantanée :" + crlf},
                          Case{4, crlf + crlf + "Prédiction Instantanée :" + crlf + crlf},
                          Case{5, crlf + crlf + "Prédiction Instantanée :" + crlf + crlf},
                          Case{6, crlf + crlf + "   Prédiction Instantanée :" + crlf},
                          Case{57, crlf + crlf + "   Prédiction Instantanée :" + crlf}}) {
        const std::string n = std::to_string(c.card);
        EXPECT_EQ(*CardText(c.card, 4), CardName(c.card) + crlf + crlf + description(c.card) + c.before +
                                            passage(n + " prediction") + crlf + crlf +
                                            "   La Carte :" + crlf + crlf + passage(n + " position 4"))
            << c.card;
    }
    // A description passage that begins with a blank goes on the line of
    // the one before it; the table holds both kinds.
    int joined = 0, apart = 0;
    for (const TextEntry &entry : Content(ContentTable::Tarot).entries()) {
        if (entry.key.find("description 1") != std::string::npos ||
            entry.key.find("description") == std::string::npos)
            continue;
        const int card = std::stoi(entry.key);
        const std::string shown = *CardText(card, 1);
        if (entry.text.front() == ' ') {
            ++joined;
            EXPECT_EQ(shown.find(crlf + entry.text), std::string::npos) << entry.key;
            EXPECT_NE(shown.find(entry.text), std::string::npos) << entry.key;
        } else {
            ++apart;
            EXPECT_NE(shown.find(crlf + entry.text), std::string::npos) << entry.key;
        }
    }
    EXPECT_GT(joined, 0);
    EXPECT_GT(apart, 0);
    // A position outside 1–10 leaves only its passage out.
    for (const int position : {0, 11, -3}) {
        const std::string text = *CardText(93, position);
        const std::string ending = "   La Carte :" + crlf + crlf;
        EXPECT_EQ(text.substr(text.size() - ending.size()), ending) << position;
        EXPECT_EQ(text, CardText(93, 1)->substr(0, text.size()));
    }
}

TEST(TarotTexts, TheThreeProceduresHoldTheirOwnCards)
{
    struct Case {
        int card;
        TextProcedure procedure;
    };
    for (const Case &c :
         {Case{1, TextProcedure::Textes}, Case{22, TextProcedure::Textes}, Case{51, TextProcedure::Textes},
          Case{64, TextProcedure::Textes}, Case{65, TextProcedure::Textes1}, Case{92, TextProcedure::Textes1},
          Case{93, TextProcedure::Textes2}, Case{106, TextProcedure::Textes2}}) {
        EXPECT_EQ(ProcedureOf(c.card), c.procedure) << c.card;
        const auto own = c.procedure == TextProcedure::Textes    ? Textes(c.card, 2)
                         : c.procedure == TextProcedure::Textes1 ? Textes1(c.card, 2)
                                                                 : Textes2(c.card, 2);
        ASSERT_TRUE(own) << c.card;
        EXPECT_EQ(own->substr(0, CardName(c.card).size()), CardName(c.card));
        EXPECT_EQ(CardText(c.card, 2), own);
        // The other two procedures hold nothing for it.
        int held = 0;
        held += Textes(c.card, 2).has_value();
        held += Textes1(c.card, 2).has_value();
        held += Textes2(c.card, 2).has_value();
        EXPECT_EQ(held, 1) << c.card;
    }
    // A number without a card leaves the box as it was.
    for (const int none : {0, 23, 50, 107, -1})
        EXPECT_FALSE(CardText(none, 1)) << none;
}

TEST(TarotWindow, HeadingPrintsThePersonAtItsPlaces)
{
    StudyInput input;
    ASSERT_FALSE(ReadFields({"Martin", "Jean", "Rennes", "48,07", "1,41", "12/03/1950", "9,30"}, input));
    Affichage(input);
    RecordingCanvas canvas;
    ChartDrawing d(canvas);
    DrawTarotHeading(d, input);
    // Places in the window's units: a pixel across, 16.1257 twips down.
    const double down = 16.1257 / 15;
    const std::pair<std::string, Point> expected[] = {
        {" C A R T O M A N C I E", {200, 0}},         {" Pour : Jean  Martin", {200, 30 * down}},
        {"Né(e) à : Rennes", {100, 50 * down}},       {" Position =  N  48.07 ; W  1.41", {400, 50 * down}},
        {" Le  " + input.dateLine, {150, 70 * down}}, {"A  9.3  h.", {350, 70 * down}},
    };
    std::vector<const DrawOp *> texts;
    for (const DrawOp &op : canvas.ops())
        if (op.kind == DrawOp::Kind::Text) texts.push_back(&op);
    ASSERT_EQ(texts.size(), std::size(expected));
    for (std::size_t i = 0; i < texts.size(); ++i) {
        EXPECT_EQ(texts[i]->text, expected[i].first);
        EXPECT_DOUBLE_EQ(texts[i]->a.x, expected[i].second.x) << expected[i].first;
        EXPECT_DOUBLE_EQ(texts[i]->a.y, expected[i].second.y) << expected[i].first;
        EXPECT_EQ(texts[i]->font.family, "Arial Black");
        EXPECT_EQ(texts[i]->font.points, i == 0 ? 12.0 : 9.0);
        EXPECT_EQ(texts[i]->font.italic, i == 0);
    }
}
