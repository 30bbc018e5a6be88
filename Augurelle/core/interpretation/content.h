// The content tables of the astrology texts, read once from the tables
// compiled into the program.
#pragma once

#include "interpretation/texttable.h"

#include <array>
#include <string>
#include <string_view>

namespace augurelle {

// The tables by name, in the order `--textes` lists them.
enum class ContentTable {
    SignPortraits,
    BodyGeneralInSigns,
    BodyInSign,
    BodyGeneralInHouses,
    BodyInHouse,
    PairTexts,
    Guide,
    Symbolism,
};
inline constexpr std::array<ContentTable, 8> kContentTables = {
    ContentTable::SignPortraits, ContentTable::BodyGeneralInSigns,
    ContentTable::BodyInSign,    ContentTable::BodyGeneralInHouses,
    ContentTable::BodyInHouse,   ContentTable::PairTexts,
    ContentTable::Guide,         ContentTable::Symbolism,
};

// "SignPortraits", ... as the table files are named.
std::string_view ContentTableName(ContentTable table);
const TextTable &Content(ContentTable table);

} // namespace augurelle
