/*
 * Formats and reads the quiz's numbers without the C locale. to_chars gives a dot-separated form
 * with up to 15 significant digits, and its dot is then swapped for the requested separator; the
 * signed and plain forms build on that. The score form rounds to tenths as an integer before
 * assembling its digits. parseTypedNumber rebuilds typed text into a form that from_chars accepts,
 * and toInt16HalfEven clamps and then rounds half to even.
 */
#include "core/numbers.h"

#include <charconv>
#include <cmath>

namespace enigmo {

namespace {

std::string withSeparator(std::string text, std::string_view decimalSeparator)
{
    const auto dot = text.find('.');
    // Only the first dot is replaced; the general format writes at most one, and an exponent such
    // as "1e+20" is left as it is.
    if (dot != std::string::npos) text.replace(dot, 1, decimalSeparator);
    return text;
}

} // namespace

std::string shortestDecimal(double value, std::string_view decimalSeparator)
{
    // -0.0 compares equal to 0.0, so the assignment stores positive zero and the text is "0".
    if (value == 0.0) value = 0.0; // no "-0"
    // Independent of the C locale, which may say "," under a French desktop.
    char buffer[64];
    // General format with precision 15 drops trailing zeros, so 0.1 + 0.2 prints as "0.3".
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15);
    return withSeparator(std::string(buffer, result.ptr), decimalSeparator);
}

std::string signedForm(double value, std::string_view decimalSeparator)
{
    const std::string digits = shortestDecimal(value, decimalSeparator);
    // The formatted text is never empty, so reading its first character is valid.
    return digits.front() == '-' ? digits : " " + digits;
}

std::string plainForm(double value, std::string_view decimalSeparator)
{
    return shortestDecimal(value, decimalSeparator);
}

std::string formatTwoDigitsOneDecimal(double value, std::string_view decimalSeparator)
{
    // llround rounds half away from zero: 0.25 gives 2.5 tenths, which rounds to 3, so "00.3";
    // −3.5 gives −35, so "-03.5".
    const long long tenths = std::llround(value * 10.0);
    const long long magnitude = tenths < 0 ? -tenths : tenths;
    std::string whole = std::to_string(magnitude / 10);
    // Pads to two integer digits; 123.4 keeps its "123".
    if (whole.size() < 2) whole.insert(0, 2 - whole.size(), '0');
    std::string text = tenths < 0 ? "-" : "";
    text += whole;
    text += decimalSeparator;
    text += static_cast<char>('0' + magnitude % 10);
    return text;
}

std::optional<double> parseTypedNumber(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    std::string normalised;
    std::size_t i = 0;
    // Only one sign is taken; in "--1" the second minus ends the reading with nothing.
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) normalised += text[i++];
    bool digits = false;
    bool separator = false;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            normalised += c;
            digits = true;
        } else if ((c == ',' || c == '.') && !separator) {
            normalised += '.';
            separator = true;
        } else {
            return std::nullopt;
        }
    }
    if (!digits) return std::nullopt;
    // from_chars does not accept a leading '+', so it is removed; a leading '-' is kept.
    if (normalised.front() == '+') normalised.erase(0, 1);
    double value = 0.0;
    std::from_chars(normalised.data(), normalised.data() + normalised.size(), value);
    return value;
}

int toInt16HalfEven(double value)
{
    if (std::isnan(value)) return 0;
    // Clamping comes before rounding: 40000 gives 32767, and −40000 gives −32768.
    if (value >= 32767.0) return 32767;
    if (value <= -32768.0) return -32768;
    double whole = std::floor(value);
    const double fraction = value - whole;
    // 2.5 stays 2 because its floor is even; 3.5 becomes 4; for −2.5 the floor is −3, which is
    // odd, so the result is −2.
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod(whole, 2.0) != 0.0)) whole += 1.0;
    return static_cast<int>(whole);
}

} // namespace enigmo
