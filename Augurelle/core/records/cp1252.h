// Fixed-width text fields of the person files are single-byte Windows-1252;
// the program works in UTF-8.
#pragma once

#include "encoding/encoding.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace augurelle {

// Windows-1252 bytes to UTF-8 (the five bytes the code page leaves undefined
// become the C1 control of the same value).
using encoding::cp1252ToUtf8;

// UTF-8 to Windows-1252: a character the code page cannot hold becomes "?";
// a byte sequence that is not UTF-8 counts as one unknown character per byte.
std::string utf8ToCp1252(std::string_view utf8);

// A field of exactly `width` bytes: the text in Windows-1252, cut at the
// width or padded with blanks.
std::string fixedField(std::string_view utf8, std::size_t width);

// A field as read: trailing blanks (and NULs) removed, decoded to UTF-8.
std::string fieldText(std::string_view bytes);

} // namespace augurelle
