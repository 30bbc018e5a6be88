// Text helpers of the quiz core: decoding questionnaire and help files, and
// upper-casing that keeps accents.
#pragma once

#include <string>
#include <string_view>

namespace enigmo {

// Bytes of a text file to UTF-8. A UTF-16 file (its byte order mark FF FE or
// FE FF) is decoded in that order; a UTF-8 byte order mark is dropped; valid
// UTF-8 is taken as it is; anything else is read as Windows-1252.
std::string decodeText(std::string_view bytes);

// Upper case of one code point (Latin, Greek, Cyrillic); accents are kept:
// 'é' becomes 'É'. Characters without a single upper-case form stay as they are.
char32_t upperCodepoint(char32_t c);
std::string toUpper(std::string_view utf8);

// Upper case without any space (U+0020): what answers are compared on.
std::string normalise(std::string_view text);

// True when nothing visible is left of an expected answer once normalised
// (it is empty, or only tabs, no-break spaces and the like): nobody can type it.
bool answerIsBlank(std::string_view answer);

// "2026-12-12" -> "décembre 2026"; anything but such a date gives "".
std::string frenchMonthAndYear(std::string_view isoDate);

} // namespace enigmo
