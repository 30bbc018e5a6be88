/*
 * Maps each ContentTable to the name of its embedded table file and parses every table once into a
 * static array. The array is indexed by the enumerator's value, so kContentTables must list the
 * enumerators in declaration order: slot i parses the table named after kContentTables[i].
 */
#include "interpretation/content.h"

#include "interpretation/embeddedtables.h"

namespace augurelle {

// The same name is the embedded file's name and the TABLE word of the "--textes" listing. A value
// outside the enumeration gives an empty name.
std::string_view ContentTableName(ContentTable table)
{
    switch (table) {
    case ContentTable::SignPortraits:
        return "SignPortraits";
    case ContentTable::BodyGeneralInSigns:
        return "BodyGeneralInSigns";
    case ContentTable::BodyInSign:
        return "BodyInSign";
    case ContentTable::BodyGeneralInHouses:
        return "BodyGeneralInHouses";
    case ContentTable::BodyInHouse:
        return "BodyInHouse";
    case ContentTable::PairTexts:
        return "PairTexts";
    case ContentTable::Guide:
        return "Guide";
    case ContentTable::Symbolism:
        return "Symbolism";
    case ContentTable::Evolution:
        return "Evolution";
    case ContentTable::Heredity:
        return "Heredity";
    case ContentTable::Personality:
        return "Personality";
    case ContentTable::Destiny:
        return "Destiny";
    case ContentTable::Tarot:
        return "Tarot";
    }
    return {};
}

const TextTable &Content(ContentTable table)
{
    // Parsed on first use; the tables never change during a run.
    static const std::array<TextTable, kContentTables.size()> tables = [] {
        std::array<TextTable, kContentTables.size()> parsed;
        for (std::size_t i = 0; i < kContentTables.size(); ++i)
            parsed[i] = TextTable::Parse(EmbeddedTable(ContentTableName(kContentTables[i])));
        return parsed;
    }();
    return tables[static_cast<std::size_t>(table)];
}

} // namespace augurelle
