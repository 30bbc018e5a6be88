/*
 * Splits text into lines without copying it. LineReader keeps an offset into the viewed text, and
 * each next() returns a view up to the next CR or LF, stepping over a CR LF pair as a single end.
 * splitLines collects those views, and trimBlanks narrows a view by its surrounding spaces and
 * tabs.
 */
#include "text/lines.h"

namespace text {

std::optional<std::string_view> LineReader::next()
{
    const char *const data = m_text.data();
    const std::size_t size = m_text.size();
    // An empty text, or one whose last end has already been passed, yields nothing.
    if (m_pos >= size) return std::nullopt;
    // A plain loop: find_first_of tests each byte against the set through a
    // call, several times slower on long lines.
    std::size_t end = m_pos;
    while (end < size && data[end] != '\n' && data[end] != '\r')
        ++end;
    const std::string_view line = m_text.substr(m_pos, end - m_pos);
    m_pos = end + 1;
    // For "a\r\nb", the first line ends at the CR, so the offset moves past the CR and then past
    // the LF, and the next line is "b". A trailing "\n" leaves the offset equal to the size, so no
    // empty line follows it.
    if (end < size && data[end] == '\r' && m_pos < size && data[m_pos] == '\n') ++m_pos;
    return line;
}

std::vector<std::string_view> splitLines(std::string_view text)
{
    std::vector<std::string_view> lines;
    LineReader reader(text);
    while (const auto line = reader.next())
        lines.push_back(*line);
    return lines;
}

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

std::string_view trimBlanks(std::string_view text)
{
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

} // namespace text
