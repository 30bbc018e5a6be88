/*
 * Writes numbers in their shortest round-trip form and reads typed text back into numbers.
 * readTypedNumber reads leniently and stops at the first character that fits no number.
 * readStrictNumber takes a text only when the whole of it is a number. hourAsTyped rewrites common
 * hour spellings so that the strict reader can take them.
 */
#include "study/numbertext.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <system_error>

namespace augurelle {

namespace {

// Any zero, negative zero included, compares equal to 0 and so prints as "0". Otherwise to_chars
// without a format gives the shortest text that reads back to the same value, and only its first
// point is swapped for the separator.
template <typename T> std::string shortest(T value, std::string_view separator)
{
    if (value == 0) return "0";
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    std::string text(buffer, result.ptr);
    if (const auto dot = text.find('.'); dot != std::string::npos) text.replace(dot, 1, separator);
    return text;
}

} // namespace

std::string shortestText(double value, std::string_view separator)
{
    return shortest(value, separator);
}

std::string shortestText(float value, std::string_view separator)
{
    return shortest(value, separator);
}

std::string signedText(float value)
{
    const std::string text = shortestText(value);
    return value < 0 ? text : " " + text;
}

TypedNumber readTypedNumber(std::string_view text)
{
    // Worked example: "  -12,5 kg" skips two blanks, takes the sign, reads "12", then ",5", and
    // returns -12.5 with end 7, at the blank before "kg". With no digit at all, found is false and
    // end is 0, even when blanks or a sign were skipped.
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    std::string digits;
    bool any = false;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        digits += text[i];
        any = true;
    }
    if (i < text.size() && (text[i] == ',' || text[i] == '.')) {
        std::size_t j = i + 1;
        std::string fraction;
        for (; j < text.size() && text[j] >= '0' && text[j] <= '9'; ++j)
            fraction += text[j];
        // A mark is taken only when digits stand on one side of it. ",5" reads as 0.5, and "48,"
        // as 48 with the comma consumed, but a lone "," finds no number.
        if (!fraction.empty() || any) {
            digits += '.';
            digits += fraction;
            any = true;
            i = j;
        }
    }
    if (!any) return {};
    double value = 0;
    // A value too large for a double comes back as 0: from_chars leaves value untouched on a range
    // error, and a non-finite result is reset.
    std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (!std::isfinite(value)) value = 0;
    return {negative ? -value : value, true, i};
}

std::string hourAsTyped(std::string_view text)
{
    std::string hour;
    // Only texts holding an h, H or colon are rewritten: their blanks go, each such letter becomes
    // a comma, and a trailing comma is dropped. So "14 h 30" gives "14,30" and "14h" gives "14",
    // while "14 30" keeps its blank.
    const bool written = text.find_first_of("hH:") != std::string_view::npos;
    for (const char c : text) {
        if (written && (c == ' ' || c == '\t')) continue;
        hour += c == ':' || c == 'h' || c == 'H' ? ',' : c;
    }
    if (!hour.empty() && hour.back() == ',' && written) hour.pop_back();
    return hour;
}

std::optional<double> readStrictNumber(std::string_view text)
{
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return std::nullopt;
    const auto last = text.find_last_not_of(" \t");
    const std::string_view number = text.substr(first, last - first + 1);
    std::size_t i = number.front() == '-' ? 1 : 0;
    const auto digitsFrom = [&](std::size_t from) {
        std::size_t j = from;
        while (j < number.size() && number[j] >= '0' && number[j] <= '9')
            ++j;
        return j;
    };
    // Example: "-2.20" takes the minus and "2", then ".20" up to the end. "48," fails for lack of
    // fraction digits, and "48,52 N" fails for the text after them.
    std::size_t end = digitsFrom(i);
    if (end == i) return std::nullopt;
    if (end < number.size()) {
        if (number[end] != ',' && number[end] != '.') return std::nullopt;
        const std::size_t fraction = end + 1;
        end = digitsFrom(fraction);
        if (end == fraction || end != number.size()) return std::nullopt;
    }
    std::string digits(number);
    std::replace(digits.begin(), digits.end(), ',', '.');
    double value = 0;
    const auto result = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // Hundreds of digits are no degree nor hour: refused, not read as 0.
    if (result.ec != std::errc() || !std::isfinite(value)) return std::nullopt;
    return value;
}

} // namespace augurelle
