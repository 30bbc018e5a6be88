// Text helpers of the quiz core: decoding files (UTF-8 or Windows-1252),
// splitting lines, code point access and upper-casing that keeps accents.
#pragma once

#include "encoding.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace enigmo {

// True when the bytes are well-formed UTF-8 (no overlongs, no surrogates).
using encoding::isValidUtf8;

// Windows-1252 bytes to UTF-8. Bytes the code page leaves undefined map to
// the C1 control of the same value, as Windows does.
inline std::string windows1252ToUtf8(std::string_view bytes)
{
    return encoding::cp1252ToUtf8(bytes);
}

// Bytes of a text file to UTF-8: a UTF-8 byte-order mark is dropped; valid
// UTF-8 is taken as it is, anything else is read as Windows-1252.
std::string decodeText(std::string_view bytes);

// Splits on CR LF, LF or a lone CR. A terminator at the very end does not
// start another line; "" gives no line at all.
std::vector<std::string> splitLines(std::string_view text);

std::u32string toCodepoints(std::string_view utf8);
std::string toUtf8(std::u32string_view codepoints);
std::size_t codepointCount(std::string_view utf8);

// Upper case of one code point (Latin, Greek, Cyrillic); accents are kept:
// 'é' becomes 'É'. Characters without a single upper-case form stay as they are.
char32_t upperCodepoint(char32_t c);
std::string toUpper(std::string_view utf8);

} // namespace enigmo
