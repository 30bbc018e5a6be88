/*
 * Assembles the chart window's interpretation texts, the guide pages and the symbolism texts from
 * the content tables. Each function builds one string with CR LF breaks, placing fixed headings in
 * front of passages looked up by key. ThemeText and HousesAndAspectsText read the chart's points
 * by index: 0 is the Sun, 1 to 9 are the other bodies ending with the Moon, and 10 is the
 * ascendant. kPointNames gives the name each body has in the tables.
 */
#include "interpretation/interpretation.h"

#include "astro/aspects.h"
#include "astro/bodies.h"
#include "astro/houses.h"
#include "interpretation/content.h"

#include <array>

namespace augurelle {

namespace {

constexpr std::string_view kBreak = "\r\n";
constexpr std::string_view kTwoBreaks = "\r\n\r\n";

// SignHeading picks an entry by the position of the sign's name in kSignNames, so the two arrays
// must keep the same order. kHouseHeadings pairs with kHouseNumerals in the same way.
const std::array<const char *, 12> kSignHeadings = {
    " Dans le  Bélier",   "Dans le Taureau",    "Dans  Les Gémeaux", "Dans Le Cancer",
    "Dans Le Lion",       "Dans La Vierge",     "Dans La Balance",   "Dans Le Scorpion",
    "Dans Le Sagittaire", "Dans Le Capricorne", "Dans Le Verseau",   "Dans Les Poissons"};
const std::array<const char *, 12> kHouseHeadings = {
    " Dans la Maison I", "Dans la Maison II", "Dans  la Maison III", "Dans la Maison IV",
    "Dans La Maison V",  "Dans La Maison VI", "Dans La Maison VII",  "Dans la Maison VIII",
    "Dans La Maison IX", "Dans La Maison X",  "Dans La Maison XI",   "Dans La Maison XII"};

// Builds two-part table keys with one space, for example joined("Maison", numeral) gives "Maison "
// followed by the numeral.
std::string joined(std::string_view a, std::string_view b)
{
    std::string key(a);
    key += ' ';
    key += b;
    return key;
}

const std::string &passage(ContentTable table, std::string_view key)
{
    return Content(table)[key];
}

const std::string &guide(std::string_view key)
{
    return passage(ContentTable::Guide, key);
}

} // namespace

// A linear search; a name not in kSignNames gives an empty heading.
std::string_view SignHeading(std::string_view sign)
{
    for (std::size_t i = 0; i < kSignNames.size(); ++i)
        if (sign == kSignNames[i]) return kSignHeadings[i];
    return {};
}

std::string_view HouseHeading(std::string_view numeral)
{
    for (std::size_t i = 0; i < kHouseNumerals.size(); ++i)
        if (numeral == kHouseNumerals[i]) return kHouseHeadings[i];
    return {};
}

std::string ThemeText(const ChartState &chart, std::string_view previous)
{
    // When the Sun sign has no portrait, find returns null and the caller's `previous` text takes
    // the portrait's place.
    const std::string *portrait = Content(ContentTable::SignPortraits).find(chart.SunSign);
    std::string text(portrait ? std::string_view(*portrait) : previous);
    text += kTwoBreaks;
    text += " LES PLANETES DANS LES SIGNES ";
    text += kTwoBreaks;
    text += "SOLEIL";
    text += kBreak;
    // The Sun and the ascendant get only their sign heading, with no passage after it.
    text += SignHeading(chart.points[0].sign);
    text += kTwoBreaks;
    text += "ASCENDANT";
    text += kBreak;
    text += SignHeading(chart.points[10].sign);
    // Mercury to Pluto, then the Moon: the chart's points 1 to 9.
    for (std::size_t i = 1; i <= 9; ++i) {
        const std::string_view body = kPointNames[i];
        const std::string_view sign = chart.points[i].sign;
        text += kTwoBreaks;
        text += body;
        // The general passage is optional. The Moon's stands two breaks below its name, every
        // other body's one break.
        if (const std::string *general = Content(ContentTable::BodyGeneralInSigns).find(body)) {
            text += body == "LUNE" ? kTwoBreaks : kBreak;
            text += *general;
        }
        text += kBreak;
        text += SignHeading(sign);
        text += kBreak;
        // The passage for the body in its sign is keyed "BODY SIGN".
        text += passage(ContentTable::BodyInSign, joined(body, sign));
    }
    return text;
}

std::string HousesAndAspectsText(const ChartState &chart)
{
    // Builds one body's section: two breaks, the name, its general house passage, the house
    // heading, then the passage keyed "BODY HOUSE".
    auto bodyInHouse = [&](std::size_t point) {
        const std::string_view body = kPointNames[point];
        const std::string_view house = chart.points[point].house;
        std::string part(kTwoBreaks);
        part += body;
        part += kBreak;
        part += passage(ContentTable::BodyGeneralInHouses, body);
        part += kBreak;
        part += HouseHeading(house);
        part += kBreak;
        part += passage(ContentTable::BodyInHouse, joined(body, house));
        return part;
    };
    std::string text = " Les PLANETES dans les MAISONS ";
    text += bodyInHouse(0);
    text += kTwoBreaks;
    text += "Ascendant";
    text += kBreak;
    // Like the Sun in ThemeText, the ascendant gets only its house heading.
    text += HouseHeading(chart.points[10].house);
    for (std::size_t i = 1; i <= 9; ++i)
        text += bodyInHouse(i);

    text += kTwoBreaks;
    text += " ***    LES   ASPECTS    ***";
    text += kTwoBreaks;
    text +=
        "Les aspects des planètes avec l'ASCENDANT et le MILIEU-DU-CIEL mettent exclusivement l'accent sur "
        "la note de l'astre aspecté qui contribue plus ou moins à la dominante de la personnalité .";
    text += kBreak;
    const TextTable &pairs = Content(ContentTable::PairTexts);
    const AspectPoints points = AspectPointsOf(chart);
    for (int i = 0; i < 12; ++i)
        for (int j = i + 1; j < 12; ++j) {
            // Each pair reads its own aspect only: nothing is carried over
            // from the pair before.
            const auto aspect = AspectOfPair(points, i, j);
            if (!aspect) continue;
            text += aspect->line;
            // Both passages are optional. For pair key "MARS-SATURNE", the lookups are
            // "MARS-SATURNE G" and then "MARS-SATURNE F" or "MARS-SATURNE D".
            if (const std::string *general = pairs.find(aspect->pairKey + " G")) {
                text += kBreak;
                text += *general;
            }
            // Only the quality "F" reads the " F" passage; any other quality reads " D".
            const char *reading = aspect->quality == "F" ? " F" : " D";
            if (const std::string *qualified = pairs.find(aspect->pairKey + reading)) {
                text += kBreak;
                text += *qualified;
            }
        }
    return text;
}

std::string GuidePage()
{
    std::string text = "                  * * *  I N T E R P R E T A T I O N   * * *";
    text += kTwoBreaks;
    text += guide("Introduction");
    const std::pair<const char *, const char *> sections[] = {
        {"                               LA DOMINANTE", "Dominante"},
        {"   Le principe de la recherche.", "Recherche"},
        {"     LES SYSTEMES CONSTELLES.", "Systemes"},
    };
    for (const auto &[heading, key] : sections) {
        text += kTwoBreaks;
        text += heading;
        text += kTwoBreaks;
        text += guide(key);
    }
    text += kTwoBreaks;
    text += "                    E X E M P L E S";
    // Examples 1 to 5 belong to this page; MoreExamplesPage carries 6 to 12.
    for (int n = 1; n <= 5; ++n) {
        text += kTwoBreaks;
        text += guide("Exemple " + std::to_string(n));
    }
    text += kTwoBreaks;
    text += " CLIC  DROIT  POUR  SUITE  EXEMPLES";
    return text;
}

std::string MoreExamplesPage()
{
    std::string text = guide("Exemple 6");
    for (int n = 7; n <= 12; ++n) {
        text += kTwoBreaks;
        text += guide("Exemple " + std::to_string(n));
    }
    return text;
}

std::string SynthesisEssay()
{
    // A section heading stands two breaks above its passage, a sub-section
    // heading one.
    struct Piece {
        const char *heading;
        const char *key;
        bool section;
    };
    const Piece pieces[] = {
        {"LA  DETERMINATION", "Determination", true},
        {"    Une seule planète dans un secteur.", "Determination seule", false},
        {"    EN MAISON HEUREUSE :", "Determination heureuse", false},
        {"    EN MAISON MALHEUREUSE:", "Determination malheureuse", false},
        {"      Plusieurs Planètes dans le même Maison .", "Determination plusieurs", false},
        {"      LA MAITRISE.", "Maitrise", true},
        {"     LES ASPECTS", "Aspects", true},
        {"     SYNTHÈSE DE L'INTERPRÉTATION", "Synthese", true},
        {"    le Caractère:", "Synthese Caractere", false},
        {"    l'Intelligence:", "Synthese Intelligence", false},
        {"    la Vie affective:", "Synthese Sentiments", false},
        {"    la Vocation:", "Synthese Vocation", false},
        {"    la Santé:", "Synthese Sante", false},
    };
    std::string text = "Essai de Synthèse ";
    text += kTwoBreaks;
    text += guide("Essai");
    for (const Piece &piece : pieces) {
        text += kTwoBreaks;
        text += piece.heading;
        // A section heading is followed by two breaks and a sub-section heading by one.
        text += piece.section ? kTwoBreaks : kBreak;
        text += guide(piece.key);
    }
    return text;
}

std::string FortuneNotes()
{
    const std::pair<const char *, const char *> notes[] = {
        {"    La Fortune:", "Fortune"},
        {"     La Réussite:", "Reussite"},
        {"    L ' Amour:", "Amour"},
    };
    std::string text;
    for (const auto &[heading, key] : notes) {
        // Breaks go between notes only, so the text starts directly with the first heading.
        if (!text.empty()) text += kTwoBreaks;
        text += heading;
        text += kBreak;
        text += guide(key);
    }
    return text;
}

std::string PlanetsSymbolismText()
{
    const TextTable &symbolism = Content(ContentTable::Symbolism);
    std::string text(kBreak);
    text += "Les Planètes";
    for (const char *body : {"SOLEIL", "LUNE", "MERCURE", "VENUS", "MARS", "JUPITER", "SATURNE", "URANUS",
                             "NEPTUNE", "PLUTON"}) {
        text += kTwoBreaks;
        text += body;
        // The passage is split at its CR LF breaks, and each line is added after a CR LF of its
        // own.
        for (const std::string &line : SplitCrLf(symbolism[body])) {
            text += kBreak;
            text += line;
        }
    }
    return text;
}

std::string HousesMeaningText()
{
    const TextTable &symbolism = Content(ContentTable::Symbolism);
    // Only the first two lines of this passage are used. A missing line becomes an empty string,
    // so a one-line explanation gives that line, a break, and nothing after it.
    const std::vector<std::string> explanation = SplitCrLf(symbolism["Maisons explication"]);
    std::string text(kBreak);
    text += " LES  MAISONS";
    text += kTwoBreaks;
    text += "   ";
    text += kTwoBreaks;
    text += explanation.empty() ? std::string() : explanation.front();
    text += kBreak;
    text += explanation.size() > 1 ? explanation[1] : std::string();
    text += kTwoBreaks;
    text += " Voici la liste des attributions des douze Maisons";
    // One attribution line per numeral, each keyed "Maison " followed by the numeral.
    for (const char *numeral : kHouseNumerals) {
        text += kBreak;
        text += symbolism[joined("Maison", numeral)];
    }
    return text;
}

} // namespace augurelle
