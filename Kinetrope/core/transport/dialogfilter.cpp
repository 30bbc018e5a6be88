/*
 * Turns filter texts of "description|patterns" pairs into DialogFilter values and into name
 * filters for the Qt file dialog. parseDialogFilter splits on "|" and pairs the fields by
 * position. qtNameFilter rewrites each pattern with qtPattern and puts the patterns, joined by
 * blanks, after the description. qtNameFilters chains the two. split and trimmed return views into
 * their argument, so the text must outlive their results.
 */
#include "transport/dialogfilter.h"

#include "encoding/encoding.h"

namespace kinetrope {

namespace {

std::string_view trimmed(std::string_view text)
{
    constexpr std::string_view blanks = " \t\r\n";
    const auto first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos) return {};
    // The last non-blank is always found once the first is: "  ab " gives first 2 and last 3, so
    // the result is "ab".
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

std::vector<std::string_view> split(std::string_view text, char separator)
{
    std::vector<std::string_view> pieces;
    for (;;) {
        const auto end = text.find(separator);
        pieces.push_back(text.substr(0, end));
        // Empty pieces are kept: "a||b" gives "a", "", "b", an empty text gives one empty piece,
        // and a trailing separator gives a final empty one.
        if (end == std::string_view::npos) return pieces;
        text.remove_prefix(end + 1);
    }
}

std::vector<std::string> splitPatterns(std::string_view text)
{
    std::vector<std::string> patterns;
    for (const std::string_view piece : split(text, ';')) {
        const std::string_view pattern = trimmed(piece);
        if (!pattern.empty()) patterns.emplace_back(pattern);
    }
    return patterns;
}

// What the Qt dialog accepts between the parentheses of a name filter, less
// the blank that separates patterns there.
bool fitsQtPattern(char c)
{
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
    constexpr std::string_view others = "_.,*?#-[]@{}/!<>$%&=^~:";
    return others.find(c) != std::string_view::npos;
}

std::string qtPattern(std::string_view pattern)
{
    // Only the exact text "*.*" is changed; "*.*x" goes through the loop.
    if (pattern == "*.*") return "*";
    std::string converted;
    std::size_t pos = 0;
    while (pos < pattern.size()) {
        const char first = pattern[pos];
        // The first byte is kept only when the whole character is ASCII; a two-byte "é" advances
        // pos past both bytes and gives one "?".
        const char32_t c = encoding::nextCodepoint(pattern, pos);
        converted += c < 0x80 && fitsQtPattern(first) ? first : '?'; // one "?" per character, not per byte
    }
    return converted;
}

} // namespace

std::vector<DialogFilter> parseDialogFilter(std::string_view text)
{
    std::vector<DialogFilter> filters;
    const std::vector<std::string_view> fields = split(text, '|');
    // Field i is a description and field i+1 its patterns; an odd count leaves the last
    // description without patterns.
    for (std::size_t i = 0; i < fields.size(); i += 2) {
        DialogFilter filter{std::string(trimmed(fields[i])), {}};
        if (i + 1 < fields.size()) filter.patterns = splitPatterns(fields[i + 1]);
        if (filter.description.empty() && filter.patterns.empty()) continue;
        filters.push_back(std::move(filter));
    }
    return filters;
}

std::string qtNameFilter(const DialogFilter &filter)
{
    std::string patterns;
    for (const std::string &pattern : filter.patterns) {
        if (!patterns.empty()) patterns += ' ';
        patterns += qtPattern(pattern);
    }
    // With no patterns, "*" is used so that the dialog lists every file.
    if (patterns.empty()) patterns.push_back('*'); // (not = "*": GCC 12 warns wrongly at -O2)
    if (filter.description.empty()) return patterns;

    std::string description = filter.description;
    for (char &c : description)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = ' ';
    // A description that already ends with its patterns in parentheses
    // ("Listes (*.m3u)") gets them once, in the dialog's own form.
    const std::size_t open = description.rfind('(');
    // "Listes (*.m3u)" with pattern "*.m3u" gives "Listes (*.m3u)" and not the patterns twice.
    // "Tous (*.*)" with "*.*" converts both sides to "*", giving "Tous (*)". The blank before "("
    // is kept from the description.
    if (open != std::string::npos && !description.empty() && description.back() == ')') {
        std::string shown;
        for (const std::string_view pattern :
             split(std::string_view(description).substr(open + 1, description.size() - open - 2), ';'))
            for (const std::string_view word : split(pattern, ' '))
                if (!word.empty()) shown += (shown.empty() ? "" : " ") + qtPattern(word);
        if (shown == patterns) return description.substr(0, open) + "(" + patterns + ")";
    }
    // The trailing parentheses hold other patterns, or there are none, so the converted patterns
    // are added after them.
    return description + " (" + patterns + ")";
}

std::vector<std::string> qtNameFilters(std::string_view text)
{
    std::vector<std::string> nameFilters;
    for (const DialogFilter &filter : parseDialogFilter(text))
        nameFilters.push_back(qtNameFilter(filter));
    return nameFilters;
}

} // namespace kinetrope
