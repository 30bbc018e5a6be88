// Filter texts of the open and save dialogs: "description|pattern" pairs
// separated by "|", the patterns of a pair separated by ";", as in
// "Video (MPEG-AVI-MOV)|*.mpg;*.mpeg;*.avi;*.mov|Tous (*.*)|*.*".
//
// Damaged texts are read as follows, never rejected:
// - blanks around descriptions and patterns are dropped, and so are empty
//   patterns ("*.mp3;;*.wav;" has two);
// - fields pair by position; a pair with neither description nor pattern
//   comes from extra separators and is skipped ("Audio|*.mp3|" and
//   "Audio|*.mp3|||Tous|*.*" read as if the extra ones were not there);
// - a description without patterns (a lone description at the end, or
//   "Tous|") keeps its place with no pattern: the dialog then shows every
//   file for it;
// - an empty description keeps its patterns; the dialog then names the pair
//   by its patterns alone.
// The filter index the callers use (1 for the first pair) counts the pairs
// this parser returns.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kinetrope {

struct DialogFilter {
    std::string description;
    std::vector<std::string> patterns;

    bool operator==(const DialogFilter &) const = default;
};

std::vector<DialogFilter> parseDialogFilter(std::string_view text);

// The name filter a Qt file dialog takes, "Video (MPEG-AVI) (*.mpg *.avi)":
// - "*.*" becomes "*", so that names without a dot are listed too;
// - a pair without patterns gets "*";
// - characters the Qt form cannot carry in a pattern (blanks, parentheses,
//   quotes, backslashes, control and non-ASCII characters) become "?", one per
//   character, so that the dialog still reads the filter;
// - an empty description gives the bare patterns, "*.mpg *.avi";
// - control characters of the description become blanks (the dialog reads a
//   name filter as one line).
// Letter case is left as written: the Qt dialog compares names without
// regard to case.
std::string qtNameFilter(const DialogFilter &filter);

// Every pair of a filter text, converted; empty for an empty text.
std::vector<std::string> qtNameFilters(std::string_view text);

} // namespace kinetrope
