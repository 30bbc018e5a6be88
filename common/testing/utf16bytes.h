// Test fixtures: a text as the bytes of a UTF-16 file.
#pragma once

#include <string>
#include <string_view>

// The UTF-16 bytes of a text, with the byte order mark of their order.
inline std::string utf16(std::u16string_view text, bool bigEndian)
{
    std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (const char16_t unit : text) {
        const char high = static_cast<char>(unit >> 8), low = static_cast<char>(unit & 0xFF);
        bytes += bigEndian ? high : low;
        bytes += bigEndian ? low : high;
    }
    return bytes;
}
