/*
 * Builds the listing printed by "--textes". ContentListing walks the astrology tables in a fixed
 * order, then adds the guide and symbolism pages assembled by the interpretation functions, the
 * numerology tables, the compatibility lines for 1 to 9 and the tarot table. Every passage goes
 * through appendEntry, which writes the "## TABLE KEY" header and turns CR LF breaks into LF.
 * RunTextesCommand only parses the arguments, then prints either the help or the listing.
 */
#include "commands/textescommand.h"

#include "commands/commandline.h"
#include "interpretation/content.h"
#include "interpretation/interpretation.h"
#include "numerology/numerologystudy.h"

namespace augurelle {

namespace {

// Copies `text` with each CR LF pair reduced to one LF; a lone CR or LF is kept as it is. The
// final LF ends the passage's last line, so "a\r\nb" is written as "a\nb\n" under its header.
void appendEntry(std::string &listing, std::string_view table, std::string_view key, const std::string &text)
{
    listing += "## ";
    listing += table;
    listing += ' ';
    listing += key;
    listing += '\n';
    for (std::size_t i = 0; i < text.size(); ++i) {
        // At the last character compare sees a one-byte substring, which never equals "\r\n", so a
        // trailing CR is copied unchanged.
        if (text.compare(i, 2, "\r\n") == 0) {
            listing += '\n';
            // Together with the loop's own increment, this steps past both bytes of the pair.
            ++i;
        } else {
            listing += text[i];
        }
    }
    listing += '\n';
}

} // namespace

std::string ContentListing()
{
    std::string listing;
    // The Guide and Symbolism tables are not walked here; their passages reach the listing only
    // inside the assembled pages below.
    for (const ContentTable table :
         {ContentTable::SignPortraits, ContentTable::BodyGeneralInSigns, ContentTable::BodyInSign,
          ContentTable::BodyGeneralInHouses, ContentTable::BodyInHouse, ContentTable::PairTexts})
        for (const TextEntry &entry : Content(table).entries())
            appendEntry(listing, ContentTableName(table), entry.key, entry.text);
    // The guide and the symbolism texts as the windows show them.
    appendEntry(listing, "Guide", "1", GuidePage());
    appendEntry(listing, "Guide", "2", MoreExamplesPage());
    appendEntry(listing, "Guide", "3", SynthesisEssay());
    appendEntry(listing, "Guide", "4", FortuneNotes());
    appendEntry(listing, "Symbolism", "Planetes", PlanetsSymbolismText());
    appendEntry(listing, "Symbolism", "Maisons", HousesMeaningText());
    // The numerology's passages, then the compatibility lines.
    for (const ContentTable table :
         {ContentTable::Evolution, ContentTable::Heredity, ContentTable::Destiny, ContentTable::Personality})
        for (const TextEntry &entry : Content(table).entries())
            appendEntry(listing, ContentTableName(table), entry.key, entry.text);
    // Each number's lines are joined with CR LF, like the other passages, so appendEntry turns
    // them into LF lines. An empty list gives an entry with only its header and one LF.
    for (int number = 1; number <= 9; ++number) {
        std::string lines;
        for (const std::string &line : CompatibilityLines(number))
            lines += (lines.empty() ? "" : "\r\n") + line;
        appendEntry(listing, "Compatibility", std::to_string(number), lines);
    }
    // The tarot cards' passages.
    for (const TextEntry &entry : Content(ContentTable::Tarot).entries())
        appendEntry(listing, ContentTableName(ContentTable::Tarot), entry.key, entry.text);
    return listing;
}

std::string TextesCommandHelp()
{
    return "Utilisation : augurelle --textes\n"
           "\n"
           "Affiche tous les textes d'interprétation du programme, un passage par entrée :\n"
           "une ligne « ## TABLE CLÉ », puis les lignes du passage (UTF-8, fins de ligne LF).\n"
           "Tables, dans cet ordre : SignPortraits, BodyGeneralInSigns, BodyInSign,\n"
           "BodyGeneralInHouses, BodyInHouse, PairTexts (clé « MARS-SATURNE G », F ou D),\n"
           "Guide (pages 1 à 4), Symbolism (Planetes, Maisons), puis la numérologie :\n"
           "Evolution, Heredity et Destiny (clé « NOMBRE RANG »), Personality (clé\n"
           "« NOMBRE SECTION RANG », par exemple « 7 TRAVAIL 2 ») et Compatibility (NOMBRE),\n"
           "enfin le tarot : Tarot (clé « CARTE description RANG », « CARTE prediction » ou\n"
           "« CARTE position POSITION », par exemple « 57 position 4 »).\n";
}

int RunTextesCommand(const std::vector<std::string> &arguments, std::ostream &out, std::ostream &err)
{
    // No valued options and no flags are accepted. An empty result from the parse becomes the
    // usage status 2.
    const auto line = ParseCommandLine(arguments, {}, {}, err, TextesCommandHelp());
    if (!line) return 2;
    if (line->help) {
        out << TextesCommandHelp();
        return 0;
    }
    out << ContentListing();
    return 0;
}

} // namespace augurelle
