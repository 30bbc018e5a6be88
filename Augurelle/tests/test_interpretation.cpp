// The interpretation texts: the content tables (every key, the designed
// shapes, no passage twice) and the texts assembled from them for known
// charts.
#include "astro/aspects.h"
#include "astro/bodies.h"
#include "astro/calendar.h"
#include "astro/chart.h"
#include "interpretation/content.h"
#include "interpretation/embeddedtables.h"
#include "interpretation/interpretation.h"
#include "interpretation/texttable.h"
#include "numerology/numerologystudy.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

using namespace augurelle;

namespace {

// Passages and every assembled text separate their lines with CR LF, and the expected strings
// below are built from this break.
const std::string kBreak = "\r\n";

// The search resumes one byte past each match, so overlapping matches count: "aa" occurs twice in
// "aaa".
int occurrences(const std::string &text, const std::string &part)
{
    int n = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

// A text shorter than the start compares as different, so the result is false unless the whole
// start is present.
bool startsWith(const std::string &text, const std::string &start)
{
    return text.compare(0, start.size(), start) == 0;
}

// A chart whose points stand at the given longitudes (degrees, index order),
// with the signs they fall in and the given house numerals.
ChartState chartAt(const std::array<double, 12> &degrees, const std::array<const char *, 12> &houses,
                   const std::string &sunSign = {})
{
    // Degrees are turned into radians, each point's sign comes from its longitude and its house
    // numeral is set as given; the point order follows kPointNames.
    ChartState chart;
    for (std::size_t i = 0; i < 12; ++i) {
        ChartPoint &p = chart.points[i];
        p.name = kPointNames[i];
        p.longitude = degrees[i] * PI / 180;
        p.sign = SignOf(p.longitude);
        p.house = houses[i];
    }
    // An empty sunSign takes the sign of point 0, the Sun; a given one lets the study's Sun sign
    // differ from the sky's Sun.
    chart.SunSign = sunSign.empty() ? chart.points[0].sign : sunSign;
    return chart;
}

// Sun 75° (Gémeaux) with the ascendant 80° on it, Mars 200° square Saturn
// 290°, the Moon 100° (Cancer).
const std::array<double, 12> kKnownChart = {75, 40, 140, 200, 250, 290, 325, 5, 225, 100, 80, 340};
// One numeral per point in the same index order: the Sun (index 0) is in XII, and the Moon (index
// 9) and the ascendant (index 10) are both in I.
const std::array<const char *, 12> kKnownHouses = {"XII",  "XI", "II", "IV", "V", "VII",
                                                   "VIII", "X",  "V",  "I",  "I", "X"};

// Body-major order, each body followed by the twelve signs; nine bodies give 108 keys.
std::vector<std::string> signKeys(const std::vector<std::string> &bodies)
{
    std::vector<std::string> keys;
    for (const std::string &body : bodies)
        for (const char *sign : kSignNames)
            keys.push_back(body + " " + sign);
    return keys;
}

// The first ten points times the twelve numerals give 120 keys, each body's houses together.
std::vector<std::string> houseKeys()
{
    std::vector<std::string> keys;
    for (std::size_t body = 0; body < 10; ++body)
        for (const char *house : kHouseNumerals)
            keys.push_back(std::string(kPointNames[body]) + " " + house);
    return keys;
}

// Each unordered pair of the first ten points once, the lower index first: 45 keys such as
// "SOLEIL-LUNE".
std::vector<std::string> pairKeys()
{
    std::vector<std::string> keys;
    for (std::size_t i = 0; i < 10; ++i)
        for (std::size_t j = i + 1; j < 10; ++j)
            keys.push_back(std::string(kPointNames[i]) + "-" + kPointNames[j]);
    return keys;
}

// Keys are kept in file order, so a comparison with a list checks both the order and any gaps.
std::vector<std::string> keysOf(const TextTable &table)
{
    std::vector<std::string> keys;
    for (const TextEntry &entry : table.entries())
        keys.push_back(entry.key);
    return keys;
}

} // namespace

TEST(TextTable, ReadsPassagesAndSaysWhatIsWrong)
{
    // The source mixes comment and blank lines before the first heading, a heading padded with
    // extra blanks, CR LF and LF endings, an indented line, trailing blank lines, an entry with no
    // text and a repeated key.
    const std::string source = "# comment\n"
                               "\n"
                               "##   MARS    Capricorne  \n"
                               "\n"
                               "First line.\r\n"
                               "   Indented second line.\n"
                               "\n"
                               "After an empty line.\n"
                               "\n"
                               "\n"
                               "## EMPTY\n"
                               "\n"
                               "## MARS Capricorne\n"
                               "a second passage for the same key\n";
    std::vector<std::string> faults;
    const TextTable table = TextTable::Parse(source, &faults);
    // The repeated key is reported but not added a second time, and the empty entry is still
    // listed.
    ASSERT_EQ(keysOf(table), (std::vector<std::string>{"MARS Capricorne", "EMPTY"}));
    // The heading's blanks collapse into the key "MARS Capricorne"; lines are joined with CR LF,
    // leading spaces are kept, an inner blank line stays and trailing blank lines are dropped.
    EXPECT_EQ(table["MARS Capricorne"],
              "First line.\r\n   Indented second line.\r\n\r\nAfter an empty line.");
    // Line numbers count from 1 and record the line of the heading, here the third line.
    EXPECT_EQ(table.entries()[0].line, 3);
    // Lookups need the whole key; a prefix such as "MARS" finds nothing.
    EXPECT_EQ(table.find("MARS"), nullptr);
    // Indexing an absent key gives an empty string instead of failing.
    EXPECT_EQ(table["nothing"], "");
    EXPECT_EQ(faults, (std::vector<std::string>{"ligne 11 : « EMPTY » n'a pas de texte",
                                                "ligne 13 : « MARS Capricorne » est déjà donnée plus haut"}));

    faults.clear();
    // Text standing before any heading is reported with its own line number.
    TextTable::Parse("stray text\n## A\nx\n", &faults);
    EXPECT_EQ(faults, (std::vector<std::string>{"ligne 1 : texte avant la première entrée"}));
}

TEST(ContentTables, EveryKeyInOrderAndNothingElse)
{
    // 45 pairs times three readings, less the three unfavourable passages left out, gives the 132
    // keys counted below.
    std::vector<std::string> pairs;
    for (const std::string &pair : pairKeys())
        for (const char *reading : {" G", " F", " D"})
            // These three never stand far enough apart for a square or an
            // opposition, so they have no unfavourable passage.
            if (!(std::string(reading) == " D" &&
                  (pair == "SOLEIL-MERCURE" || pair == "SOLEIL-VENUS" || pair == "MERCURE-VENUS")))
                pairs.push_back(pair + reading);
    // Four opening keys, twelve examples and seventeen essay keys make the guide's 33.
    std::vector<std::string> guide = {"Introduction", "Dominante", "Recherche", "Systemes"};
    for (int n = 1; n <= 12; ++n)
        guide.push_back("Exemple " + std::to_string(n));
    for (const char *key : {"Essai", "Determination", "Determination seule", "Determination heureuse",
                            "Determination malheureuse", "Determination plusieurs", "Maitrise", "Aspects",
                            "Synthese", "Synthese Caractere", "Synthese Intelligence", "Synthese Sentiments",
                            "Synthese Vocation", "Synthese Sante", "Fortune", "Reussite", "Amour"})
        guide.push_back(key);
    // Ten bodies, the houses' explanation and twelve house lines make the 23 symbolism keys.
    std::vector<std::string> symbolism = {"SOLEIL",
                                          "LUNE",
                                          "MERCURE",
                                          "VENUS",
                                          "MARS",
                                          "JUPITER",
                                          "SATURNE",
                                          "URANUS",
                                          "NEPTUNE",
                                          "PLUTON",
                                          "Maisons explication"};
    for (const char *house : kHouseNumerals)
        symbolism.push_back(std::string("Maison ") + house);

    // The numerology's passages: "N R" with the designed number of
    // passages for each number; the personality's five sections each hold
    // one to four, "N SECTION R".
    const auto numbered = [](std::array<int, 9> passages) {
        // Builds "N R" keys: for example, nine passages for number 1 give "1 1" through "1 9".
        std::vector<std::string> keys;
        for (int n = 1; n <= 9; ++n)
            for (int r = 1; r <= passages[n - 1]; ++r)
                keys.push_back(std::to_string(n) + " " + std::to_string(r));
        return keys;
    };
    std::vector<std::string> personality;
    for (int n = 1; n <= 9; ++n)
        for (const char *section : kPersonalitySections) {
            const std::string prefix = std::to_string(n) + " " + section + " ";
            int r = 1;
            // Probes "N SECTION 1", "N SECTION 2" and so on until one is missing, so r stops one
            // past the last passage; r from 2 to 5 means one to four passages.
            while (Content(ContentTable::Personality).find(prefix + std::to_string(r)))
                ++r;
            EXPECT_TRUE(r >= 2 && r <= 5) << prefix << "holds " << r - 1 << " passages";
            for (int k = 1; k < r; ++k)
                personality.push_back(prefix + std::to_string(k));
        }

    // The tarot: for each card of the deck, in card order, two or three
    // description passages, the prediction and the ten positions.
    std::vector<std::string> tarot;
    // Card numbers 1 to 22 and 51 to 106 are expected; 23 to 50 are skipped, and each card gets 13
    // or 14 keys depending on whether a third description exists.
    for (int card = 1; card <= 106; ++card) {
        if (card > 22 && card < 51) continue;
        const std::string n = std::to_string(card);
        tarot.push_back(n + " description 1");
        tarot.push_back(n + " description 2");
        if (Content(ContentTable::Tarot).find(n + " description 3")) tarot.push_back(n + " description 3");
        tarot.push_back(n + " prediction");
        for (int p = 1; p <= 10; ++p)
            tarot.push_back(n + " position " + std::to_string(p));
    }

    // The general in-sign table has no SOLEIL or NEPTUNE and ends with LUNE, while the in-sign
    // table has NEPTUNE; ThemeText below relies on both.
    const std::map<ContentTable, std::vector<std::string>> expected = {
        {ContentTable::SignPortraits, {kSignNames.begin(), kSignNames.end()}},
        {ContentTable::BodyGeneralInSigns,
         {"MERCURE", "VENUS", "MARS", "JUPITER", "SATURNE", "URANUS", "PLUTON", "LUNE"}},
        {ContentTable::BodyInSign,
         signKeys({"MERCURE", "VENUS", "MARS", "JUPITER", "SATURNE", "URANUS", "NEPTUNE", "PLUTON", "LUNE"})},
        {ContentTable::BodyGeneralInHouses, {kPointNames.begin(), kPointNames.begin() + 10}},
        {ContentTable::BodyInHouse, houseKeys()},
        {ContentTable::PairTexts, pairs},
        {ContentTable::Guide, guide},
        {ContentTable::Symbolism, symbolism},
        {ContentTable::Evolution, numbered({9, 6, 4, 5, 7, 6, 5, 6, 7})},
        {ContentTable::Heredity, numbered({4, 3, 4, 3, 3, 4, 3, 4, 3})},
        {ContentTable::Personality, personality},
        {ContentTable::Destiny, numbered({2, 3, 3, 3, 2, 3, 2, 3, 4})},
        {ContentTable::Tarot, tarot},
    };
    // Fixed sizes: Evolution's passages per number add up to 55, Heredity's to 31 and Destiny's to
    // 25; Personality and Tarot take their sizes from the probed lists, so for them only order and
    // shape are checked.
    const std::map<ContentTable, std::size_t> counts = {
        {ContentTable::SignPortraits, 12},
        {ContentTable::BodyGeneralInSigns, 8},
        {ContentTable::BodyInSign, 108},
        {ContentTable::BodyGeneralInHouses, 10},
        {ContentTable::BodyInHouse, 120},
        {ContentTable::PairTexts, 132},
        {ContentTable::Guide, 33},
        {ContentTable::Symbolism, 23},
        {ContentTable::Evolution, 55},
        {ContentTable::Heredity, 31},
        {ContentTable::Personality, personality.size()},
        {ContentTable::Destiny, 25},
        {ContentTable::Tarot, tarot.size()},
    };
    // Shared across every table, so a passage repeated in two different tables is caught as well.
    std::map<std::string, std::string> seen; // passage -> where
    for (const ContentTable table : kContentTables) {
        const std::string name(ContentTableName(table));
        std::vector<std::string> faults;
        // Parses the embedded source directly rather than through Content so that its faults can
        // be collected and required to be none.
        const TextTable parsed = TextTable::Parse(EmbeddedTable(name), &faults);
        EXPECT_EQ(faults, std::vector<std::string>{}) << name;
        EXPECT_EQ(keysOf(parsed), expected.at(table)) << name;
        EXPECT_EQ(parsed.entries().size(), counts.at(table)) << name;
        for (const TextEntry &entry : parsed.entries()) {
            const std::string where = name + " " + entry.key;
            EXPECT_FALSE(entry.text.empty()) << where;
            // A passage must not open with a break, and it must not hold a line starting "## ",
            // which would be a heading swallowed into the text before it.
            EXPECT_FALSE(startsWith(entry.text, kBreak)) << where;
            EXPECT_EQ(entry.text.find('\n' + std::string("## ")), std::string::npos) << where;
            // No line of a passage may end in a blank.
            for (const std::string &line : SplitCrLf(entry.text))
                EXPECT_TRUE(line.empty() || line.back() != ' ')
                    << where << ": a blank ends « " << line << " »";
            // emplace leaves the first entry in place for a repeated text, and at->second then
            // names where it was first seen.
            const auto [at, fresh] = seen.emplace(entry.text, where);
            EXPECT_TRUE(fresh) << where << " repeats " << at->second;
        }
    }
}

// The prose is set as French is printed: a narrow no-break space before
// ; ! ?, a no-break space before : and inside « », never two blanks in a
// row, never two colons in a sentence. The fixed forms the windows rely on
// keep their own spacing: the portraits' section words ("SYMBOLIQUE:"), the
// case studies' line and the blanks that open a line.
TEST(ContentTables, ProseFollowsFrenchTypography)
{
    // narrow is U+202F, the narrow no-break space, and noBreak is U+00A0; the case-studies opening
    // keeps its own spacing and is skipped.
    const std::string narrow = "\u202f", noBreak = "\u00a0", caseStudies = "   Cas d'études   :   ";
    const auto endsWith = [](const std::string &text, const std::string &end) {
        return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
    };
    for (const ContentTable table : kContentTables) {
        const std::string name(ContentTableName(table));
        const TextTable parsed = TextTable::Parse(EmbeddedTable(name));
        for (const TextEntry &entry : parsed.entries()) {
            for (std::string line : SplitCrLf(entry.text)) {
                const std::string where = name + " " + entry.key + ": « " + line + " »";
                // Strips the fixed forms before checking: the case-studies opening, the blanks
                // that open a line, then a portrait section word with its unspaced colon.
                if (startsWith(line, caseStudies)) line.erase(0, caseStudies.size());
                line.erase(0, line.find_first_not_of(' ') == std::string::npos ? line.size()
                                                                               : line.find_first_not_of(' '));
                for (const char *heading : {"SYMBOLIQUE:", "PSYCHOLOGIE:", "DIALECTIQUE:", "DESTINEE:"})
                    if (startsWith(line, heading)) line.erase(0, std::string(heading).size());
                // All nine pairings of plain, no-break and narrow blanks are refused.
                for (const std::string &first : {std::string(" "), noBreak, narrow})
                    for (const std::string &second : {std::string(" "), noBreak, narrow})
                        EXPECT_EQ(line.find(first + second), std::string::npos) << where << ": two blanks";
                int colons = 0;
                for (std::size_t i = 0; i < line.size(); ++i) {
                    const std::string before = line.substr(0, i);
                    const char c = line[i];
                    // Before ; ! or ? there must be a narrow space, or another ! or ?, so "?!" and
                    // "!!" pass.
                    if (c == ';' || c == '!' || c == '?') {
                        EXPECT_TRUE(endsWith(before, narrow) || endsWith(before, "!") ||
                                    endsWith(before, "?"))
                            << where << ": « " << c << " » wants a narrow no-break space before it";
                    }
                    // Each colon needs a no-break space before it, and a second colon before the
                    // sentence ends fails; a sentence ends at . ! or ?, which resets the count.
                    if (c == ':') {
                        EXPECT_TRUE(endsWith(before, noBreak)) << where << ": « : » wants a no-break space";
                        EXPECT_LT(++colons, 2) << where << ": two colons in one sentence";
                    }
                    if (c == '.' || c == '!' || c == '?') colons = 0;
                }
                // « takes two bytes in UTF-8, so the no-break space must begin two bytes past its
                // start.
                for (auto at = line.find("«"); at != std::string::npos; at = line.find("«", at + 1))
                    EXPECT_EQ(line.compare(at + 2, noBreak.size(), noBreak), 0) << where << ": after «";
                // The text before each » must end with a no-break space.
                for (auto at = line.find("»"); at != std::string::npos; at = line.find("»", at + 1))
                    EXPECT_TRUE(endsWith(line.substr(0, at), noBreak)) << where << ": before »";
            }
        }
    }
}

// No card is ever laid reversed, and the cards speak to the reader in one
// voice: "vous", never "le consultant".
TEST(ContentTables, TarotSpeaksToTheReaderOfCardsLaidUpright)
{
    // Any trace of a reversed card in any tarot passage, descriptions included, fails.
    const std::vector<std::string> reversal = {"l'endroit", "l'envers", "renvers", "Renvers", "Droite, "};
    for (const TextEntry &entry : Content(ContentTable::Tarot).entries()) {
        for (const std::string &word : reversal)
            EXPECT_EQ(entry.text.find(word), std::string::npos)
                << "Tarot " << entry.key << ": « " << word << " »";
        // Descriptions are exempt from the voice check; predictions and positions must never say
        // "consultant" and must hold some form of "vous".
        if (entry.key.find("description") != std::string::npos) continue;
        for (const char *third : {"consultant", "Consultant"})
            EXPECT_EQ(entry.text.find(third), std::string::npos) << "Tarot " << entry.key;
        EXPECT_TRUE(
            entry.text.find("vous") != std::string::npos || entry.text.find("vôtre") != std::string::npos ||
            entry.text.find("Vous") != std::string::npos || entry.text.find("votre") != std::string::npos ||
            entry.text.find("Votre") != std::string::npos || entry.text.find("vos ") != std::string::npos ||
            entry.text.find("Vos ") != std::string::npos)
            << "Tarot " << entry.key << " does not speak to the reader";
    }
}

TEST(ContentTables, PassagesHaveTheirDesignedShapes)
{
    // Portraits: the title, the four sections in order, the two types of
    // the signs that have them, the case studies last.
    const std::array<const char *, 12> titles = {
        " LE BELIER", " LE TAUREAU", " LES GEMEAUX",  "LE CANCER",     "LE LION",    "LA VIERGE",
        "LA BALANCE", "LE SCORPION", "LE SAGITTAIRE", "LE CAPRICORNE", "LE VERSEAU", "LES POISSONS"};
    const std::set<std::string> twoTypes = {"Gémeaux",    "Lion",       "Scorpion",
                                            "Sagittaire", "Capricorne", "Poissons"};
    for (std::size_t s = 0; s < 12; ++s) {
        const std::string sign = kSignNames[s];
        const std::vector<std::string> lines = SplitCrLf(Content(ContentTable::SignPortraits)[sign]);
        ASSERT_GE(lines.size(), 6u) << sign;
        EXPECT_EQ(lines.front(), titles[s]) << sign;
        std::size_t at = 0;
        // Each section word is searched from the line where the previous one was found, so the
        // four must appear in this order.
        for (const char *heading : {"SYMBOLIQUE:", "PSYCHOLOGIE:", "DIALECTIQUE:", "DESTINEE:"}) {
            const auto found = std::find_if(lines.begin() + static_cast<long>(at), lines.end(),
                                            [&](const std::string &l) { return startsWith(l, heading); });
            ASSERT_NE(found, lines.end()) << sign << " lacks " << heading << " after line " << at;
            at = static_cast<std::size_t>(found - lines.begin());
        }
        // Lion marks its types with "a> " and "b> ", the other signs with "a) " and "b) ".
        const std::string a = sign == "Lion" ? "a> " : "a) ", b = sign == "Lion" ? "b> " : "b) ";
        const int typeLines =
            static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const std::string &l) {
                return startsWith(l, a) || startsWith(l, b);
            }));
        // Exactly two type lines for the six signs in twoTypes, none for the rest.
        EXPECT_EQ(typeLines, twoTypes.count(sign) ? 2 : 0) << sign;
        EXPECT_TRUE(startsWith(lines.back(), "   Cas d'études   :   ")) << sign;
        // The closing case-studies line must carry more than ten bytes after its opening.
        EXPECT_GT(lines.back().size(), std::string("   Cas d'études   :   ").size() + 10) << sign;
    }

    // Pairs: the favourable passage begins with "H", the unfavourable with "D".
    for (const TextEntry &entry : Content(ContentTable::PairTexts).entries()) {
        const char reading = entry.key.back();
        // A "G" passage is compared with its own first character, so only the F and D readings are
        // constrained.
        const char expected = reading == 'F' ? 'H' : reading == 'D' ? 'D' : entry.text.front();
        EXPECT_EQ(entry.text.front(), expected) << entry.key;
    }

    // Guide: two introduction passages, worked examples of four lines.
    const TextTable &guide = Content(ContentTable::Guide);
    EXPECT_EQ(SplitCrLf(guide["Introduction"]).size(), 2u);
    for (int n = 1; n <= 12; ++n) {
        const std::vector<std::string> example = SplitCrLf(guide["Exemple " + std::to_string(n)]);
        ASSERT_EQ(example.size(), 4u) << "Exemple " << n;
        // The second line of an example opens with "Dominantes", a no-break space and a colon.
        EXPECT_TRUE(startsWith(example[1], "Dominantes\u00a0: ")) << example[1];
        EXPECT_TRUE(startsWith(example[2], "Né le ") || startsWith(example[2], "Née le ")) << example[2];
        for (const std::string &line : example)
            EXPECT_FALSE(line.empty()) << "Exemple " << n;
    }

    // Symbolism: the Sun's seventeen labels in order, the others a subset in
    // the same order (the outer planets with "Psychologie" after the
    // psychological functions), twelve house lines naming their domain.
    const std::vector<std::string> labels = {"Analogies astronomiques",
                                             "Elément",
                                             "Age de la vie",
                                             "Principe général",
                                             "Tempérament",
                                             "Fonctions physiologiques",
                                             "Physiopathologie",
                                             "Caractérologie",
                                             "Fonctions psychologiques",
                                             "Psychologie",
                                             "Psychopathologie",
                                             "Morphologie",
                                             "Professions",
                                             "Arts",
                                             "Destinée",
                                             "Personnages",
                                             "Social",
                                             "Cas historiques"};
    // Each line must be "label", a no-break space and ": "; the labels' indexes must rise
    // strictly, which rules out both misordering and repeats.
    const TextTable &symbolism = Content(ContentTable::Symbolism);
    for (const char *body : {"SOLEIL", "LUNE", "MERCURE", "VENUS", "MARS", "JUPITER", "SATURNE", "URANUS",
                             "NEPTUNE", "PLUTON"}) {
        std::vector<std::size_t> order;
        for (const std::string &line : SplitCrLf(symbolism[body])) {
            const auto colon = line.find("\u00a0: ");
            ASSERT_NE(colon, std::string::npos) << body << ": " << line;
            const auto label = std::find(labels.begin(), labels.end(), line.substr(0, colon));
            ASSERT_NE(label, labels.end()) << body << ": unknown label in " << line;
            order.push_back(static_cast<std::size_t>(label - labels.begin()));
        }
        EXPECT_TRUE(std::is_sorted(order.begin(), order.end()) &&
                    std::adjacent_find(order.begin(), order.end()) == order.end())
            << body << ": labels out of order or given twice";
        const bool outer =
            std::string(body) == "URANUS" || body == std::string("NEPTUNE") || body == std::string("PLUTON");
        // Index 9 is "Psychologie": exactly once for URANUS, NEPTUNE and PLUTON, never for the
        // others.
        EXPECT_EQ(std::count(order.begin(), order.end(), 9u), outer ? 1 : 0) << body << ": Psychologie";
        // The Sun needs at least seventeen labelled lines and the other bodies at least ten.
        EXPECT_GE(order.size(), std::string(body) == "SOLEIL" ? 17u : 10u) << body;
    }
    EXPECT_EQ(SplitCrLf(symbolism["Maisons explication"]).size(), 2u);
    // One domain per house, in numeral order.
    const std::array<const char *, 12> domains = {"le monde du Moi",
                                                  "le monde de l'avoir",
                                                  "le monde des contacts immédiats",
                                                  "le monde familial",
                                                  "le monde créatif",
                                                  "le monde domestique",
                                                  "le monde du complémentaire ou de l'opposé",
                                                  "le monde des crises",
                                                  "le monde du lointain",
                                                  "le monde social",
                                                  "le monde des affinités",
                                                  "le monde de l'épreuve"};
    for (std::size_t h = 0; h < 12; ++h) {
        const std::string line = symbolism[std::string("Maison ") + kHouseNumerals[h]];
        EXPECT_TRUE(startsWith(line, std::string("Maison ") + kHouseNumerals[h] + "\u00a0: " + domains[h]))
            << line;
        // Each house passage is a single line.
        EXPECT_EQ(SplitCrLf(line).size(), 1u) << line;
    }
}

TEST(ThemeText, PortraitThenEveryBodyInItsSign)
{
    // With kKnownChart the Sun at 75° falls in Gémeaux and the Moon at 100° in Cancer.
    const ChartState chart = chartAt(kKnownChart, kKnownHouses);
    ASSERT_EQ(chart.SunSign, "Gémeaux");
    ASSERT_EQ(chart.points[9].sign, "Cancer");
    const std::string text = ThemeText(chart);

    const std::string &portrait = Content(ContentTable::SignPortraits)["Gémeaux"];
    // The Sun and the ascendant have no general passage: each name is followed directly by its
    // sign line; the double blank in "Dans  Les Gémeaux" is part of the expected heading.
    EXPECT_TRUE(startsWith(text, portrait + kBreak + kBreak + " LES PLANETES DANS LES SIGNES " + kBreak +
                                     kBreak + "SOLEIL" + kBreak + "Dans  Les Gémeaux" + kBreak + kBreak +
                                     "ASCENDANT" + kBreak + "Dans  Les Gémeaux" + kBreak + kBreak +
                                     "MERCURE" + kBreak));
    EXPECT_TRUE(startsWith(portrait, " LES GEMEAUX"));
    // The Moon's general passage after two breaks, then its sign and passage.
    const std::string moon = kBreak + kBreak + "LUNE" + kBreak + kBreak +
                             Content(ContentTable::BodyGeneralInSigns)["LUNE"] + kBreak + "Dans Le Cancer" +
                             kBreak + Content(ContentTable::BodyInSign)["LUNE Cancer"];
    // The text must end with the Moon's section, so the Moon comes after every other body.
    EXPECT_TRUE(text.size() >= moon.size() &&
                text.compare(text.size() - moon.size(), moon.size(), moon) == 0);
    // Neptune has no general passage: its sign heading follows its name.
    EXPECT_NE(text.find(kBreak + kBreak + "NEPTUNE" + kBreak + " Dans le  Bélier" + kBreak +
                        Content(ContentTable::BodyInSign)["NEPTUNE Bélier"]),
              std::string::npos);
    // Mars with its general passage, its heading and its passage.
    EXPECT_NE(text.find(kBreak + kBreak + "MARS" + kBreak +
                        Content(ContentTable::BodyGeneralInSigns)["MARS"] + kBreak + "Dans La Balance" +
                        kBreak + Content(ContentTable::BodyInSign)["MARS Balance"]),
              std::string::npos);
    // Pressing "THEME" again replaces the text: the same text once more.
    EXPECT_EQ(ThemeText(chart, text), text);
}

TEST(ThemeText, AfterASkyOfTheDayThePortraitStaysTheStudys)
{
    // The sky's Sun in the Capricorne, the study's own in the Gémeaux.
    std::array<double, 12> sky = kKnownChart;
    // Moving the sky's Sun to 280° puts it in Capricorne, while the study's Sun sign stays
    // Gémeaux; the portrait follows SunSign, and the Sun's sign line follows its longitude.
    sky[0] = 280;
    const ChartState chart = chartAt(sky, kKnownHouses, "Gémeaux");
    const std::string text = ThemeText(chart);
    EXPECT_TRUE(startsWith(text, Content(ContentTable::SignPortraits)["Gémeaux"]));
    EXPECT_NE(text.find("SOLEIL" + kBreak + "Dans Le Capricorne" + kBreak + kBreak + "ASCENDANT"),
              std::string::npos);

    // A Sun sign without a portrait keeps the text the box held.
    ChartState odd = chart;
    // An empty Sun sign matches no portrait, so the text given as the box's content opens the
    // result, ahead of the planets' heading.
    odd.SunSign = "";
    EXPECT_TRUE(startsWith(ThemeText(odd, "avant"), "avant" + kBreak + kBreak + " LES PLANETES"));
}

TEST(HousesAndAspectsText, BodiesInHousesThenAspectsWithTheirPassages)
{
    const ChartState chart = chartAt(kKnownChart, kKnownHouses);
    const std::string text = HousesAndAspectsText(chart);
    const TextTable &general = Content(ContentTable::BodyGeneralInHouses);
    const TextTable &inHouse = Content(ContentTable::BodyInHouse);
    const TextTable &pairs = Content(ContentTable::PairTexts);

    // The Sun gets its general passage and its house passage, while the ascendant only gets a
    // heading with its own spacing.
    EXPECT_TRUE(startsWith(text, " Les PLANETES dans les MAISONS " + kBreak + kBreak + "SOLEIL" + kBreak +
                                     general["SOLEIL"] + kBreak + "Dans La Maison XII" + kBreak +
                                     inHouse["SOLEIL XII"] + kBreak + kBreak + "Ascendant" + kBreak +
                                     " Dans la Maison I" + kBreak + kBreak + "MERCURE" + kBreak));
    EXPECT_NE(
        text.find(kBreak + kBreak + "LUNE" + kBreak + general["LUNE"] + kBreak + " Dans la Maison I" +
                  kBreak + inHouse["LUNE I"] + kBreak + kBreak + " ***    LES   ASPECTS    ***" + kBreak +
                  kBreak +
                  "Les aspects des planètes avec l'ASCENDANT et le MILIEU-DU-CIEL mettent exclusivement "
                  "l'accent sur la note de l'astre aspecté qui contribue plus ou moins à la dominante de la "
                  "personnalité ." +
                  kBreak + kBreak + "Trigone : SOLEIL-MARS     Aspect Favorable"),
        std::string::npos);

    // The square of Mars and Saturn: its line, the general and the
    // unfavourable passage, never the favourable one.
    EXPECT_NE(text.find(kBreak + "Carré : MARS-SATURNE    Aspect Défavorable" + kBreak +
                        pairs["MARS-SATURNE G"] + kBreak + pairs["MARS-SATURNE D"]),
              std::string::npos);
    // A square is unfavourable, so the pair's favourable passage must not appear anywhere.
    EXPECT_EQ(text.find(pairs["MARS-SATURNE F"]), std::string::npos);
    // The Sun on the ascendant: its line and nothing else.
    EXPECT_NE(
        text.find(kBreak + "Conjonction : SOLEIL-Ascendant    Aspect Favorable" + kBreak + "Carré : SOLEIL-"),
        std::string::npos);

    // Every pair's passages stand in the text as often as the pair is in
    // aspect: once or never. A pair without aspect repeats nothing of the
    // pair before it.
    const AspectPoints points = AspectPointsOf(chart);
    // Counts the pairs in aspect, so the per-pair checks below are not passing only because
    // nothing is in aspect.
    int aspects = 0;
    for (int i = 0; i < 10; ++i)
        for (int j = i + 1; j < 10; ++j) {
            // An empty result means no aspect; otherwise quality is "F" or "D" and picks which
            // reading is printed after the general passage.
            const auto aspect = AspectOfPair(points, i, j);
            const std::string key = std::string(kPointNames[static_cast<std::size_t>(i)]) + "-" +
                                    kPointNames[static_cast<std::size_t>(j)];
            aspects += aspect ? 1 : 0;
            EXPECT_EQ(occurrences(text, pairs[key + " G"]), aspect ? 1 : 0) << key;
            EXPECT_EQ(occurrences(text, pairs[key + " F"]), aspect && aspect->quality == "F" ? 1 : 0) << key;
            // Only pairs that have an unfavourable passage are checked; the three pairs listed
            // above have none.
            if (pairs.find(key + " D")) {
                EXPECT_EQ(occurrences(text, pairs[key + " D"]), aspect && aspect->quality == "D" ? 1 : 0)
                    << key;
            }
        }
    EXPECT_GE(aspects, 4) << "the chart is meant to have several aspects between bodies";
    // A second call gives the same text, so nothing carries over between calls.
    EXPECT_EQ(HousesAndAspectsText(chart), text);
}

TEST(GuideTexts, PagesInTheirOrderWithTheirHeadings)
{
    const TextTable &guide = Content(ContentTable::Guide);
    // The first page holds the title, the four opening sections with their headings and examples 1
    // to 5, ends with the prompt line and holds no part of example 6.
    const std::string page = GuidePage();
    EXPECT_TRUE(startsWith(
        page, "                  * * *  I N T E R P R E T A T I O N   * * *" + kBreak + kBreak +
                  guide["Introduction"] + kBreak + kBreak + "                               LA DOMINANTE" +
                  kBreak + kBreak + guide["Dominante"] + kBreak + kBreak + "   Le principe de la recherche." +
                  kBreak + kBreak + guide["Recherche"] + kBreak + kBreak + "     LES SYSTEMES CONSTELLES." +
                  kBreak + kBreak + guide["Systemes"] + kBreak + kBreak +
                  "                    E X E M P L E S" + kBreak + kBreak + guide["Exemple 1"] + kBreak +
                  kBreak + guide["Exemple 2"]));
    const std::string end = guide["Exemple 5"] + kBreak + kBreak + " CLIC  DROIT  POUR  SUITE  EXEMPLES";
    EXPECT_EQ(page.substr(page.size() - end.size()), end);
    EXPECT_EQ(page.find(guide["Exemple 6"]), std::string::npos);

    // The second page runs from example 6 through example 12.
    const std::string more = MoreExamplesPage();
    EXPECT_TRUE(startsWith(more, guide["Exemple 6"] + kBreak + kBreak + guide["Exemple 7"]));
    EXPECT_EQ(more.substr(more.size() - guide["Exemple 12"].size()), guide["Exemple 12"]);

    // The essay: each heading once, in order.
    const std::string essay = SynthesisEssay();
    EXPECT_TRUE(startsWith(essay, "Essai de Synthèse " + kBreak + kBreak + guide["Essai"]));
    std::size_t at = 0;
    for (const char *heading :
         {"LA  DETERMINATION", "    Une seule planète dans un secteur.", "    EN MAISON HEUREUSE :",
          "    EN MAISON MALHEUREUSE:", "      Plusieurs Planètes dans le même Maison .",
          "      LA MAITRISE.", "     LES ASPECTS", "     SYNTHÈSE DE L'INTERPRÉTATION", "    la Santé:"}) {
        // Each heading must stand on a line of its own, between breaks, and is searched after the
        // previous match, which fixes their order.
        const auto found = essay.find(kBreak + heading + kBreak, at);
        ASSERT_NE(found, std::string::npos) << heading;
        at = found + 1;
    }
    // The essay closes with the health passage.
    EXPECT_EQ(essay.substr(essay.size() - guide["Synthese Sante"].size()), guide["Synthese Sante"]);

    // The exact text: three headings, each followed by its passage, with a blank line between the
    // blocks.
    EXPECT_EQ(FortuneNotes(), "    La Fortune:" + kBreak + guide["Fortune"] + kBreak + kBreak +
                                  "     La Réussite:" + kBreak + guide["Reussite"] + kBreak + kBreak +
                                  "    L ' Amour:" + kBreak + guide["Amour"]);
}

TEST(SymbolismTexts, PlanetsAndHousesInTheirOrder)
{
    const TextTable &symbolism = Content(ContentTable::Symbolism);
    // The planets' text opens with a break, then its title, then each body's name and passage with
    // a blank line between bodies, ending with PLUTON.
    const std::string planets = PlanetsSymbolismText();
    EXPECT_TRUE(startsWith(planets, kBreak + "Les Planètes" + kBreak + kBreak + "SOLEIL" + kBreak +
                                        symbolism["SOLEIL"] + kBreak + kBreak + "LUNE" + kBreak +
                                        symbolism["LUNE"]));
    const std::string pluto = kBreak + kBreak + "PLUTON" + kBreak + symbolism["PLUTON"];
    EXPECT_EQ(planets.substr(planets.size() - pluto.size()), pluto);

    const std::vector<std::string> explanation = SplitCrLf(symbolism["Maisons explication"]);
    // Relies on the explanation having the two lines checked earlier; the twelve house lines then
    // follow, each after a single break.
    std::string houses = kBreak + " LES  MAISONS" + kBreak + kBreak + "   " + kBreak + kBreak +
                         explanation[0] + kBreak + explanation[1] + kBreak + kBreak +
                         " Voici la liste des attributions des douze Maisons";
    for (const char *numeral : kHouseNumerals)
        houses += kBreak + symbolism[std::string("Maison ") + numeral];
    // The houses' text must match this construction exactly, character for character.
    EXPECT_EQ(HousesMeaningText(), houses);
}
