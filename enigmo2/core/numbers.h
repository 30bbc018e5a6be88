// Number texts of the quiz: the signed form (" 7", "-7"), the plain form
// ("7"), the score pattern "00.0" with the user's decimal separator, and the
// lenient reading of a number typed in a box.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace enigmo {

// Shortest decimal form (up to 15 significant digits, as a single-line
// number text), with the given decimal separator.
std::string shortestDecimal(double value, std::string_view decimalSeparator = ".");

// One leading blank when not negative: 7 -> " 7", -7 -> "-7", 2.5 -> " 2.5".
std::string signedForm(double value, std::string_view decimalSeparator = ".");

// No leading blank: 7 -> "7".
std::string plainForm(double value, std::string_view decimalSeparator = ".");

// At least two integer digits and one decimal, rounded half away from zero:
// 3.5 -> "03.5", 0.25 -> "00.3", 12.333 -> "12.3".
std::string formatTwoDigitsOneDecimal(double value, std::string_view decimalSeparator);

// A number typed in a box: blanks around it are ignored, "," and "." both
// serve as decimal separator, an optional sign. Anything else: nothing.
std::optional<double> parseTypedNumber(std::string_view text);

// Conversion to a 16-bit integer rounding half to even; values beyond the
// range are clamped to it.
int toInt16HalfEven(double value);

} // namespace enigmo
