/*
 * Turns raw file bytes into UTF-8 and puts UTF-8 text into the upper-case form that answers are
 * compared in. Text is decoded to code points, each one goes through upperCodepoint, and the
 * result is encoded back. toUpper, normalise and answerIsBlank take the UTF-8 that decodeText
 * yields; frenchMonthAndYear stands apart.
 */
#include "core/text.h"

#include "encoding/encoding.h"

namespace enigmo {

std::string decodeText(std::string_view bytes)
{
    // The UTF-16 mark is tried first, and its two bytes are cut off before conversion; a UTF-8
    // mark is stripped only when no UTF-16 mark was found.
    if (const auto order = encoding::utf16ByteOrder(bytes); order != encoding::Utf16Order::None)
        return encoding::utf16ToUtf8(bytes.substr(2), order);
    bytes = encoding::withoutUtf8Bom(bytes);
    // Valid UTF-8 is returned byte for byte. Only bytes that fail this test are read as
    // Windows-1252, so a file holding 0xE9 for é still decodes.
    if (encoding::isValidUtf8(bytes)) return std::string(bytes);
    return encoding::cp1252ToUtf8(bytes);
}

// Tests ranges from the lowest up, so each branch may assume c lies above the ranges already
// handled. For example é (0xE9) passes the first two tests and becomes 0xC9, É.
char32_t upperCodepoint(char32_t c)
{
    if (c >= U'a' && c <= U'z') return c - 0x20;
    if (c < 0xE0) return c; // includes µ and ß, which have no single-letter capital in the code page
    if (c <= 0xFE) return c == 0xF7 ? c : c - 0x20; // à..þ, but not ÷
    if (c == 0xFF) return 0x178;                    // ÿ -> Ÿ
    if (c >= 0x100 && c <= 0x17F) {
        if (c == 0x131) return U'I';
        if (c == 0x17F) return U'S';
        // In Ā..ķ and Ŋ..ŷ the lower-case letter has the odd code, so ā 0x101 becomes Ā 0x100; in
        // the other pairs ĺ 0x13A becomes Ĺ 0x139.
        const bool oddLower = (c <= 0x137) || (c >= 0x14A && c <= 0x177);
        if (c == 0x138 || c == 0x149 || c == 0x178) return c; // ĸ and ŉ have no capital; Ÿ is one
        if (oddLower) return (c & 1) ? c - 1 : c;
        return (c & 1) ? c : c - 1; // Ĺ..ň and Ź..ž have the capital on the odd code
    }
    if (c == 0x192) return 0x191;
    if (c >= 0x3B1 && c <= 0x3C9) return c == 0x3C2 ? 0x3A3 : c - 0x20;
    if (c == 0x3AC) return 0x386;
    if (c >= 0x3AD && c <= 0x3AF) return c - 0x25;
    if (c == 0x3CC) return 0x38C;
    if (c == 0x3CD || c == 0x3CE) return c - 0x3F;
    if (c >= 0x430 && c <= 0x44F) return c - 0x20;
    if (c >= 0x450 && c <= 0x45F) return c - 0x50;
    if ((c >= 0x1E00 && c <= 0x1E95) || (c >= 0x1EA0 && c <= 0x1EFF)) return (c & 1) ? c - 1 : c;
    if (c >= 0xFF41 && c <= 0xFF5A) return c - 0x20;
    return c;
}

std::string toUpper(std::string_view utf8)
{
    std::u32string cps = encoding::toCodepoints(utf8);
    for (char32_t &c : cps)
        c = upperCodepoint(c);
    return encoding::fromCodepoints(cps);
}

std::string normalise(std::string_view text)
{
    // Only U+0020 is dropped; a tab survives, so "  paris " matches "PARIS" but "\tparis" does
    // not.
    std::u32string out;
    for (char32_t c : encoding::toCodepoints(text))
        if (c != U' ') out += upperCodepoint(c);
    return encoding::fromCodepoints(out);
}

bool answerIsBlank(std::string_view answer)
{
    // Empty input loops zero times and counts as blank.
    for (const char32_t c : encoding::toCodepoints(answer)) {
        const bool blank = c == U' ' || c == U'\t' || c == U'\n' || c == U'\v' || c == U'\f' || c == U'\r' ||
                           c == 0x85 || c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200B) ||
                           c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000 ||
                           c == 0xFEFF;
        if (!blank) return false;
    }
    return true;
}

std::string frenchMonthAndYear(std::string_view isoDate)
{
    static constexpr const char *months[] = {"janvier",   "février", "mars",     "avril",
                                             "mai",       "juin",    "juillet",  "août",
                                             "septembre", "octobre", "novembre", "décembre"};
    const auto digits = [&](std::size_t from, std::size_t count) {
        for (std::size_t i = from; i < from + count; ++i)
            if (isoDate[i] < '0' || isoDate[i] > '9') return false;
        return true;
    };
    // The length test runs first, so the digit checks never index past the end; the day is only
    // checked to be two digits.
    if (isoDate.size() != 10 || isoDate[4] != '-' || isoDate[7] != '-' || !digits(0, 4) || !digits(5, 2) ||
        !digits(8, 2))
        return {};
    // For "2026-12-12" the month is 1*10+2 = 12, giving months[11], "décembre".
    const int month = (isoDate[5] - '0') * 10 + (isoDate[6] - '0');
    if (month < 1 || month > 12) return {};
    return std::string(months[month - 1]) + ' ' + std::string(isoDate.substr(0, 4));
}

} // namespace enigmo
