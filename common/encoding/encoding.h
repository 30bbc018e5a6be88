// Text encodings the programs meet in their files: UTF-8, and the
// Windows-1252 code page of files written on Windows. The programs work in
// UTF-8 throughout.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace encoding {

inline constexpr std::string_view utf8Bom = "\xEF\xBB\xBF";

// What nextCodepoint returns for a byte that starts no well-formed sequence.
inline constexpr char32_t invalidCodepoint = 0xFFFFFFFF;

// Decodes the well-formed UTF-8 sequence at `pos` and moves past it. A broken
// sequence (overlong form, surrogate, value past U+10FFFF, missing or stray
// continuation byte) gives invalidCodepoint and moves past one byte only, so
// that the next byte gets its own chance. `pos` must be inside the text.
char32_t nextCodepoint(std::string_view bytes, std::size_t &pos);

// The UTF-8 form of a code point (up to U+10FFFF) added to `out`.
void appendUtf8(std::string &out, char32_t c);

// True when the bytes are well-formed UTF-8 (no overlong forms, no
// surrogates, nothing above U+10FFFF). Empty text is valid.
bool isValidUtf8(std::string_view bytes);

// The bytes as valid UTF-8: each byte that does not belong to a well-formed
// sequence becomes U+FFFD, so later steps never see broken sequences.
std::string repairUtf8(std::string_view bytes);

// Windows-1252 bytes to UTF-8. The five bytes the code page leaves undefined
// (0x81, 0x8D, 0x8F, 0x90, 0x9D) become the C1 control of the same value,
// so that no byte is ever lost.
std::string cp1252ToUtf8(std::string_view bytes);

struct Cp1252Text {
    std::string bytes;
    // False when some character had no place in the code page (it became
    // "?") or the input was not valid UTF-8.
    bool exact = true;
};

// UTF-8 to Windows-1252; the reverse of cp1252ToUtf8 for every character the
// code page holds, including the five C1 controls. A byte that is not part
// of well-formed UTF-8 counts as one unknown character.
Cp1252Text utf8ToCp1252(std::string_view utf8);

bool startsWithUtf8Bom(std::string_view bytes);

// The text without its leading UTF-8 byte order mark, if it has one.
std::string_view withoutUtf8Bom(std::string_view bytes);

// Every code point of the text; a byte that belongs to no well-formed
// sequence counts as one U+FFFD.
std::u32string toCodepoints(std::string_view utf8);

// The UTF-8 form of code points.
std::string fromCodepoints(std::u32string_view codepoints);

// How many code points the text holds (a stray byte counts as one).
std::size_t codepointCount(std::string_view utf8);

enum class Utf16Order { None, LittleEndian, BigEndian };

// The byte order announced by a UTF-16 byte order mark (FF FE or FE FF) at
// the start of the bytes; None when there is no such mark.
Utf16Order utf16ByteOrder(std::string_view bytes);

// UTF-16 bytes in the given order (without their mark) to UTF-8. An unpaired
// surrogate, and a last odd byte, become U+FFFD.
std::string utf16ToUtf8(std::string_view bytes, Utf16Order order);

} // namespace encoding
