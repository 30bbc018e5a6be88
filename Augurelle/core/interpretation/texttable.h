// A table of French passages keyed by words, as the writers edit it:
//
//   # comment lines, only before the first entry
//   ## MARS Capricorne
//   One line per paragraph; the lines of a passage are joined by CR LF.
//
// Blank lines around a passage are not part of it; a blank line inside it
// stays (an empty line in the text). A passage never begins or ends with a
// line break.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace augurelle {

struct TextEntry {
    std::string key;  // the words after "## ", separated by one blank
    std::string text; // lines joined by CR LF
    int line = 0;     // where "## KEY" stands in the file
};

class TextTable {
  public:
    // Reads a table; `faults` (when given) receives what is wrong with it
    // ("ligne 12 : ..."): text before the first entry, a key given twice (the
    // first is kept), an empty passage.
    static TextTable Parse(std::string_view source, std::vector<std::string> *faults = nullptr);

    // The passage of a key; nullptr when the table has none.
    const std::string *find(std::string_view key) const;
    // The passage of a key, or an empty text.
    const std::string &operator[](std::string_view key) const;
    const std::vector<TextEntry> &entries() const { return m_entries; }

  private:
    std::vector<TextEntry> m_entries;
};

// Splits a CR LF text into its lines.
std::vector<std::string> SplitCrLf(const std::string &text);

} // namespace augurelle
