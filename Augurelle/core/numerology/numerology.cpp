/*
 * Turns names and a date of birth into one-digit numerology numbers. A name is read as UTF-8 code
 * points, each code point becomes zero or more capital letters, and each letter's value is added
 * to a vowel or consonant sum that is reduced after every letter. The date gives the destiny
 * number from its reduced parts plus the two century digits. NumerologyNumbers combines these
 * per-name counts and the destiny number into every number of the study.
 */
#include "numerology/numerology.h"

namespace augurelle {

namespace {

// The next code point of a UTF-8 text; a byte that starts no valid
// sequence reads as U+FFFD and is passed over alone.
char32_t nextCodePoint(std::string_view text, std::size_t &i)
{
    // `i` must lie before the end of `text`; on return it points past what was read, and after an
    // invalid byte it points just one byte further, so any following bytes are read again on their
    // own.
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    int length = 0;
    char32_t code = 0;
    if (lead < 0x80) {
        ++i;
        return lead;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2;
        code = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        code = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        code = lead & 0x07;
    } else {
        ++i;
        return 0xFFFD;
    }
    // A sequence cut short by the end of the text reads as U+FFFD.
    if (i + length > text.size()) {
        ++i;
        return 0xFFFD;
    }
    for (int k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) {
            ++i;
            return 0xFFFD;
        }
        // Six bits from each continuation byte: "é" is C3 A9, lead 0xC3 & 0x1F = 3, then (3 << 6)
        // | 0x29 = 0xE9.
        code = (code << 6) | (byte(i + k) & 0x3F);
    }
    i += length;
    return code;
}

// The base letters of U+00C0..U+00FF, capital and small alike ("" for the
// two signs of the block, × and ÷).
constexpr const char *kLatin1Letters[64] = {
    "A", "A", "A", "A", "A", "A", "AE", "C", "E", "E", "E", "E", "I", "I", "I", "I",  // À..Ï
    "D", "N", "O", "O", "O", "O", "O",  "",  "O", "U", "U", "U", "U", "Y", "TH", "SS", // Ð..ß
    "A", "A", "A", "A", "A", "A", "AE", "C", "E", "E", "E", "E", "I", "I", "I", "I",  // à..ï
    "D", "N", "O", "O", "O", "O", "O",  "",  "O", "U", "U", "U", "U", "Y", "TH", "Y",  // ð..ÿ
};

} // namespace

int Reduce(int x)
{
    if (x < 0) return 0;
    while (x > 9) {
        int sum = 0;
        // One round replaces x by its digit sum: 99 gives 18, and the outer loop runs again to
        // give 9.
        for (; x > 0; x /= 10)
            sum += x % 10;
        x = sum;
    }
    return x;
}

int LetterValue(char c)
{
    if (c < 'A' || c > 'Z') return 0;
    return Reduce(c - 'A' + 1);
}

bool IsVowel(char letter)
{
    switch (letter) {
    case 'A':
    case 'E':
    case 'I':
    case 'O':
    case 'U':
    case 'Y':
        return true;
    default:
        return false;
    }
}

std::string CountedLetters(char32_t code)
{
    if (code >= 'A' && code <= 'Z') return std::string(1, static_cast<char>(code));
    if (code >= 'a' && code <= 'z') return std::string(1, static_cast<char>(code - 'a' + 'A'));
    // The table is indexed from U+00C0: "É" is 0xC9, index 9, and counts as "E".
    if (code >= 0xC0 && code <= 0xFF) return kLatin1Letters[code - 0xC0];
    switch (code) {
    case 0x152: // Œ
    case 0x153: // œ
        return "OE";
    case 0x160: // Š
    case 0x161: // š
        return "S";
    case 0x17D: // Ž
    case 0x17E: // ž
        return "Z";
    case 0x178: // Ÿ
        return "Y";
    default:
        return {};
    }
}

NameCount NameNumber(std::string_view utf8)
{
    NameCount count;
    // nextCodePoint moves `i` forward, so the loop needs no step of its own. "Léa": L = 3 goes to
    // the consonants, É = 5 and A = 1 go to the vowels (6), and the number is Reduce(3 + 6) = 9.
    for (std::size_t i = 0; i < utf8.size();)
        for (const char letter : CountedLetters(nextCodePoint(utf8, i))) {
            const int value = LetterValue(letter);
            if (IsVowel(letter))
                count.vowelSum = Reduce(count.vowelSum + value);
            else
                count.consonantSum = Reduce(count.consonantSum + value);
        }
    count.number = Reduce(count.consonantSum + count.vowelSum);
    return count;
}

int DestinyNumber(int day, int month, int year)
{
    // The year written with a blank before it, " 1950": its second and
    // third characters are the century's digits, added as they are, and its
    // last two the year within the century.
    const std::string written = " " + std::to_string(year < 0 ? 0 : year);
    const auto numberOf = [](std::string_view digits) {
        int n = 0;
        for (const char c : digits)
            if (c >= '0' && c <= '9') n = n * 10 + (c - '0');
        return n;
    };
    const int century = numberOf(std::string_view(written).substr(1, 2));
    const int yearOfCentury = numberOf(std::string_view(written).substr(written.size() - 2));
    return Reduce(Reduce(day) + Reduce(month) + century + Reduce(yearOfCentury));
}

int FavourableDayIndex(int x)
{
    if (x >= 1 && x <= 5) return x + 1;
    if (x >= 6 && x <= 9) return x - 6;
    return 0;
}

NumerologyResult NumerologyNumbers(const std::vector<std::string> &names, bool married, int day, int month,
                                   int year)
{
    NumerologyResult r;
    r.married = married;
    int vowelTotal = 0, consonantTotal = 0;
    // For a single person names 3 and 4 are not counted, so their numbers stay 0.
    const std::size_t counted = married ? 5 : 3;
    for (std::size_t i = 0; i < counted; ++i) {
        const NameCount count = NameNumber(i < names.size() ? names[i] : std::string());
        r.nameNumber[i] = count.number;
        // Only the surname and first name feed the lucky numbers; each name's sums are already
        // reduced, and the totals are reduced again below.
        if (i < 2) {
            vowelTotal += count.vowelSum;
            consonantTotal += count.consonantSum;
        }
    }
    r.destinyNumber = DestinyNumber(day, month, year);
    r.personalityNumber = Reduce(r.nameNumber[0] + r.nameNumber[1]);
    if (married) r.spousePersonalityNumber = Reduce(r.nameNumber[3] + r.nameNumber[4]);
    r.luckyNumber1 = Reduce(vowelTotal);
    r.luckyNumber2 = Reduce(consonantTotal);
    // The super chance number also picks the favourable weekday.
    r.superChanceNumber = Reduce(r.destinyNumber + r.personalityNumber);
    r.favourableDayIndex = FavourableDayIndex(r.superChanceNumber);
    return r;
}

} // namespace augurelle
