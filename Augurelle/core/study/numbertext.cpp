#include "study/numbertext.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace augurelle {

namespace {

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
        if (!fraction.empty() || any) {
            digits += '.';
            digits += fraction;
            any = true;
            i = j;
        }
    }
    if (!any) return {};
    double value = 0;
    std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (!std::isfinite(value)) value = 0;
    return {negative ? -value : value, true, i};
}

} // namespace augurelle
