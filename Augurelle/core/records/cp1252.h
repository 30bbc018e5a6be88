// Fixed-width text fields of the person files are single-byte Windows-1252;
// the program works in UTF-8.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace augurelle {

// A field of exactly `width` bytes: the text in Windows-1252 (a character
// the code page cannot hold becomes "?", as does each byte that is not
// UTF-8), cut at the width or padded with blanks.
std::string fixedField(std::string_view utf8, std::size_t width);

// A field as read: trailing blanks (and NULs) removed, decoded to UTF-8 (the
// five bytes the code page leaves undefined become the C1 control of the
// same value).
std::string fieldText(std::string_view bytes);

} // namespace augurelle
