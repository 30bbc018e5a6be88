// Text of play-list files: lists come from Windows as well as from Linux, so
// they may be Windows-1252 or UTF-8, with or without a byte order mark, and
// end their lines with CR LF, LF or a lone CR. The program works in UTF-8.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kinetrope {

inline constexpr std::string_view utf8Bom = "\xEF\xBB\xBF";

// True when the bytes are well-formed UTF-8 (no overlong forms, no
// surrogates, nothing above U+10FFFF). Empty text is valid.
bool isValidUtf8(std::string_view bytes);

// The bytes as valid UTF-8: each byte that does not belong to a well-formed
// sequence becomes U+FFFD, so later steps never see broken sequences.
std::string repairUtf8(std::string_view bytes);

// Windows-1252 bytes to UTF-8. The five bytes the code page leaves undefined
// (0x81, 0x8D, 0x8F, 0x90, 0x9D) become the C1 control of the same value.
std::string cp1252ToUtf8(std::string_view bytes);

struct Cp1252Text {
    std::string bytes;
    // False when some character had no place in the code page (it became
    // "?") or the input was not valid UTF-8.
    bool exact = true;
};

// UTF-8 to Windows-1252; the reverse of cp1252ToUtf8 for every character the
// code page holds, including the five C1 controls.
Cp1252Text utf8ToCp1252(std::string_view utf8);

bool startsWithUtf8Bom(std::string_view bytes);

// The text without its leading UTF-8 byte order mark, if it has one.
std::string_view withoutUtf8Bom(std::string_view bytes);

// Walks the lines of a text one at a time, without their ends, so that a
// huge text of empty lines costs no memory. A line ends with CR LF, LF or a
// lone CR; a last line without an end still counts, an empty text has no
// lines. The views point into the text.
class LineReader {
  public:
    explicit LineReader(std::string_view text) : m_text(text) {}

    // The next line, or nullopt after the last one.
    std::optional<std::string_view> next();

  private:
    std::string_view m_text;
    std::size_t m_pos = 0;
};

// Every line of a text, as LineReader gives them.
std::vector<std::string_view> splitLines(std::string_view text);

} // namespace kinetrope
