// Lines of a text file. Files come from Windows as well as from Linux, so a
// line ends with CR LF, LF or a lone CR.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

namespace text {

// Walks the lines of a text one at a time, without their ends, so that a
// huge text of empty lines costs no memory. A last line without an end still
// counts; an end at the very end starts no further line; an empty text has
// no lines. The views point into the text.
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

// A blank inside a line: a space or a tab.
bool isBlank(char c);

// The text without the blanks and tabs around it; a view into it.
std::string_view trimBlanks(std::string_view text);

} // namespace text
