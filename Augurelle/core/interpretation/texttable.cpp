/*
 * Reads a text written as "## KEY" headings, each followed by its passage, into entries kept in
 * file order, and can report what is wrong with it as French lines numbered by source line. Parse
 * gathers the lines under the current heading in a pending list, and its inner close step moves
 * them into the last entry whenever a new heading or the end of the source is reached. Lookup
 * scans the entries in order. SplitCrLf undoes the CR LF joining that Parse applies.
 */
#include "interpretation/texttable.h"

#include "text/lines.h"

#include <algorithm>

namespace augurelle {

namespace {

bool isBlank(std::string_view line)
{
    // An empty line counts as blank, since all_of holds on an empty range.
    return std::all_of(line.begin(), line.end(), [](char c) { return c == ' ' || c == '\t'; });
}

// One blank between words, none around.
std::string normaliseKey(std::string_view key)
{
    std::string out;
    std::size_t i = 0;
    // Each round skips a run of blanks, then copies the word that follows: " MARS \t Capricorne "
    // gives "MARS Capricorne".
    while (i < key.size()) {
        while (i < key.size() && (key[i] == ' ' || key[i] == '\t'))
            ++i;
        const std::size_t start = i;
        while (i < key.size() && key[i] != ' ' && key[i] != '\t')
            ++i;
        if (i > start) {
            if (!out.empty()) out += ' ';
            out.append(key.substr(start, i - start));
        }
    }
    return out;
}

} // namespace

TextTable TextTable::Parse(std::string_view source, std::vector<std::string> *faults)
{
    auto fault = [faults](int line, const std::string &what) {
        if (faults) faults->push_back("ligne " + std::to_string(line) + " : " + what);
    };
    TextTable table;
    std::vector<std::string_view> passage;
    bool skipping = false; // the lines of a key given twice
    // Drops the trailing blank lines (leading ones never enter the passage), then joins the rest
    // into the last entry; while a duplicate key is being skipped its lines are thrown away, so
    // they never join the entry read before it.
    auto close = [&] {
        while (!passage.empty() && isBlank(passage.back()))
            passage.pop_back();
        if (!skipping && !table.m_entries.empty()) {
            TextEntry &entry = table.m_entries.back();
            for (std::size_t i = 0; i < passage.size(); ++i) {
                if (i) entry.text += "\r\n";
                entry.text.append(passage[i]);
            }
            if (entry.text.empty()) fault(entry.line, "« " + entry.key + " » n'a pas de texte");
        }
        passage.clear();
    };
    int number = 0;
    for (std::string_view line : text::splitLines(source)) {
        ++number;
        // Only "## " with its blank starts an entry; a line such as "##MARS", or a "#" line after
        // the first entry, is passage text.
        if (line.substr(0, 3) == "## ") {
            close();
            std::string key = normaliseKey(line.substr(3));
            // The comparison uses the normalised key, so "MARS  Capricorne" repeats "MARS
            // Capricorne"; the first entry is kept.
            skipping = table.find(key) != nullptr;
            if (skipping)
                fault(number, "« " + key + " » est déjà donnée plus haut");
            else
                table.m_entries.push_back({std::move(key), {}, number});
            continue;
        }
        if (table.m_entries.empty() && !skipping) {
            // Lines starting with "#" before the first entry are comments and are skipped without
            // a fault.
            if (!isBlank(line) && line.substr(0, 1) != "#") fault(number, "texte avant la première entrée");
            continue;
        }
        // A blank line counts only once the passage has begun, so blank lines inside it are kept
        // as empty lines.
        if (passage.empty() && isBlank(line)) continue;
        passage.push_back(line);
    }
    // Flushes the passage of the last entry, which no later heading closes.
    close();
    return table;
}

const std::string *TextTable::find(std::string_view key) const
{
    for (const TextEntry &entry : m_entries)
        if (entry.key == key) return &entry.text;
    return nullptr;
}

const std::string &TextTable::operator[](std::string_view key) const
{
    // Static, so the reference returned for a missing key stays valid after the call.
    static const std::string none;
    const std::string *text = find(key);
    return text ? *text : none;
}

std::vector<std::string> SplitCrLf(const std::string &text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (true) {
        // "a\r\nb" gives "a" and "b"; "a\r\n" gives "a" and ""; an empty text gives one empty
        // line.
        const std::size_t end = text.find("\r\n", start);
        lines.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) break;
        start = end + 2;
    }
    return lines;
}

} // namespace augurelle
