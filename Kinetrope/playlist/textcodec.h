// Text of play-list files: lists come from Windows as well as from Linux, so
// they may be Windows-1252 or UTF-8, with or without a byte order mark, and
// end their lines with CR LF, LF or a lone CR. The program works in UTF-8.
#pragma once

#include "encoding.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kinetrope {

// The encodings themselves are shared by every program.
using encoding::Cp1252Text;
using encoding::cp1252ToUtf8;
using encoding::isValidUtf8;
using encoding::repairUtf8;
using encoding::startsWithUtf8Bom;
using encoding::utf8Bom;
using encoding::utf8ToCp1252;
using encoding::withoutUtf8Bom;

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
