// The numbers of a numerology study: one per name, the personality, the
// destiny, the lucky numbers, the super chance and the favourable weekday,
// all from 0 to 9 (0 when nothing was counted).
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace augurelle {

// Replaces a number by the sum of its digits until one digit is left:
// 10 -> 1, 47 -> 11 -> 2, 99 -> 18 -> 9. 0 to 9 come back unchanged;
// a negative number gives 0.
int Reduce(int x);

// The value of a capital letter A..Z on the 1-to-9 table (A J S = 1,
// B K T = 2, ..., I R = 9); 0 for any other character.
int LetterValue(char c);

// The capital letters A..Z a character counts as: a small letter as its
// capital, an accented letter as its base letter ("É" as E, "Ç" as C), the
// joined letters as their two ("Œ" as OE, "Æ" as AE, "ß" as SS); nothing
// for digits, blanks, hyphens, apostrophes and every other sign. `code` is
// a Unicode code point.
std::string CountedLetters(char32_t code);

// A, E, I, O, U and Y.
bool IsVowel(char letter);

struct NameCount {
    int number = 0;        // Reduce(consonants + vowels)
    int vowelSum = 0;      // running sum of the vowels, reduced after each
    int consonantSum = 0;  // running sum of the consonants, reduced after each
    bool operator==(const NameCount &) const = default;
};

// The number of a name given in UTF-8: each letter once, in order, its
// value added to the running sum of the vowels or of the consonants, each
// sum reduced after every letter. An empty name gives 0, 0, 0.
NameCount NameNumber(std::string_view utf8);

// The number of a date of birth: Reduce(day) + Reduce(month) + the century
// digits of the year (19 for 1950, not reduced) + Reduce(its last two
// digits), the whole reduced. 12/03/1950 gives 3 + 3 + 19 + 5 = 30 -> 3.
int DestinyNumber(int day, int month, int year);

// The weekday of a super chance number, as an index for WeekdayName
// (0 Saturday): 1..5 give x + 1 (Monday..Friday), 6..9 give x - 6
// (Saturday, Sunday, Monday, Tuesday), 0 stays 0.
int FavourableDayIndex(int x);

struct NumerologyResult {
    // 0 surname, 1 first name, 2 mother's maiden name, 3 spouse's surname,
    // 4 spouse's first name (3 and 4 for a married person only, else 0).
    std::array<int, 5> nameNumber{};
    int personalityNumber = 0;
    int spousePersonalityNumber = 0; // married persons only
    int destinyNumber = 0;
    int luckyNumber1 = 0; // from the vowels of the surname and first name
    int luckyNumber2 = 0; // from their consonants
    int superChanceNumber = 0;
    int favourableDayIndex = 0;
    bool married = false;
    bool operator==(const NumerologyResult &) const = default;
};

// The five names in the order above (missing ones count as empty);
// names 3 and 4 count for a married person only.
NumerologyResult NumerologyNumbers(const std::vector<std::string> &names, bool married, int day, int month,
                                   int year);

} // namespace augurelle
