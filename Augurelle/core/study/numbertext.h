// Number texts of the program: the shortest decimal form, the signed form
// with its leading blank, the decimal-comma form shown in the fields, and
// the lenient reading of what is typed in a field.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace augurelle {

// Shortest text that reads back as the same value ("48.52" for the single
// 48.52f), with the given decimal separator. Zero is "0", never "-0".
std::string shortestText(double value, std::string_view separator = ".");
std::string shortestText(float value, std::string_view separator = ".");

// One leading blank when not negative: 48.52 -> " 48.52", -2.2 -> "-2.2".
std::string signedText(float value);

struct TypedNumber {
    double value = 0;
    bool found = false;  // the text began with a number
    std::size_t end = 0; // where the reading stopped
};

// Optional blanks, an optional sign, digits, optionally a decimal mark
// ("," or ".") and more digits; reading stops at the first other character.
// Text that does not begin with a number reads as 0.
TypedNumber readTypedNumber(std::string_view text);
inline double typedNumber(std::string_view text)
{
    return readTypedNumber(text).value;
}

// An hour as people write it ("14h30", "14 h 30", "14:30", "14h") in the
// form the hour field takes ("14,30"); other texts come back as they are.
std::string hourAsTyped(std::string_view text);

// A number typed as the fields want it, and nothing else: blanks and tabs
// around it, an optional minus sign, digits, and optionally a comma (or a
// point) followed by more digits ("48,52", "-2.2", "0"). Nothing for "Paris",
// "", "+3", "48,", ",5", "48,52 N" or "1e5".
std::optional<double> readStrictNumber(std::string_view text);

} // namespace augurelle
