// The content tables of the astrology, numerology and tarot texts, read once from the tables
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
    // The numerology's passages, keyed by a number 1..9 and a rank.
    Evolution,
    Heredity,
    Personality,
    Destiny,
    // The tarot cards' texts, keyed "N description R", "N prediction",
    // "N position P".
    Tarot,
};
inline constexpr std::array<ContentTable, 13> kContentTables = {
    ContentTable::SignPortraits, ContentTable::BodyGeneralInSigns,
    ContentTable::BodyInSign,    ContentTable::BodyGeneralInHouses,
    ContentTable::BodyInHouse,   ContentTable::PairTexts,
    ContentTable::Guide,         ContentTable::Symbolism,
    ContentTable::Evolution,     ContentTable::Heredity,
    ContentTable::Personality,   ContentTable::Destiny,
    ContentTable::Tarot,
};

// "SignPortraits", ... as the table files are named.
std::string_view ContentTableName(ContentTable table);
const TextTable &Content(ContentTable table);

} // namespace augurelle
