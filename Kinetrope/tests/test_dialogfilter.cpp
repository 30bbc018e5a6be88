/*
 * Table-driven checks of the dialog filter text, in which '|' separates description and pattern
 * fields and ';' separates patterns. parseDialogFilter must turn that text into DialogFilter
 * pairs, and qtNameFilters must turn it into the strings Qt's file dialog shows. Each case carries
 * a note streamed onto its failure message, and Google Test finds PrintTo in the filter's
 * namespace so that mismatched pairs print readably.
 */
#include "transport/dialogfilter.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace kinetrope {
// Readable failures.
void PrintTo(const DialogFilter &filter, std::ostream *out)
{
    *out << '"' << filter.description << "\" [";
    // Each pattern is in quotes, so blanks inside it show.
    for (const std::string &pattern : filter.patterns)
        *out << " \"" << pattern << '"';
    *out << " ]";
}
} // namespace kinetrope

using namespace kinetrope;

namespace {

// Three pairs, as in the player's own filter: video, audio and every file.
const char *const kPlayerFilter = "Video (MPEG-AVI-MOV)|*.mpg;*.mpeg;*.avi;*.mov|Audio (MP3-WAV)|*.mp3;*.wav|"
                                  "Tous (*.*)|*.*";

} // namespace

// Fields are split on '|' and paired by position, and a pair with both halves empty is dropped. So
// "Audio|*.mp3|||Video|*.avi" has one empty pair between the real ones, while a fourth '|' leaves
// ("", "Video") and then a lone "*.avi" with no patterns.
TEST(DialogFilter, ReadsPairsOfDescriptionAndPatterns)
{
    struct Case {
        const char *text;
        std::vector<DialogFilter> expected;
        const char *what;
    } const cases[] = {
        {kPlayerFilter,
         {{"Video (MPEG-AVI-MOV)", {"*.mpg", "*.mpeg", "*.avi", "*.mov"}},
          {"Audio (MP3-WAV)", {"*.mp3", "*.wav"}},
          {"Tous (*.*)", {"*.*"}}},
         "the player's own filter"},
        {"Listes|*.m3u", {{"Listes", {"*.m3u"}}}, "a single pair"},
        {" Listes \t| *.m3u ; *.pls |", {{"Listes", {"*.m3u", "*.pls"}}}, "blanks around fields are dropped"},
        {"Audio|*.mp3;;*.wav;", {{"Audio", {"*.mp3", "*.wav"}}}, "empty patterns are dropped"},
        {"Audio|*.mp3|", {{"Audio", {"*.mp3"}}}, "trailing separator"},
        {"Audio|*.mp3|||Video|*.avi",
         {{"Audio", {"*.mp3"}}, {"Video", {"*.avi"}}},
         "an empty pair is skipped"},
        {"Audio|*.mp3||||Video|*.avi",
         {{"Audio", {"*.mp3"}}, {"", {"Video"}}, {"*.avi", {}}},
         "fields pair by position, even shifted by an odd count"},
        {"Audio|*.mp3|Tous", {{"Audio", {"*.mp3"}}, {"Tous", {}}}, "a lone description at the end"},
        {"Tous||Audio|*.mp3", {{"Tous", {}}, {"Audio", {"*.mp3"}}}, "a description with no pattern"},
        {"Tous|;; ;", {{"Tous", {}}}, "only separators as patterns"},
        {"|*.mp3|Video|*.avi", {{"", {"*.mp3"}}, {"Video", {"*.avi"}}}, "an empty description"},
        {"Audio (*.mp3;*.wav)", {{"Audio (*.mp3;*.wav)", {}}}, "no separator at all"},
        {"", {}, "empty text"},
        {"|", {}, "a lone separator"},
        {" | \r\n| ", {}, "only blanks and separators"},
        {"Vid\xC3\xA9o|*.avi", {{"Vid\xC3\xA9o", {"*.avi"}}}, "UTF-8 kept as written"},
    };
    // EXPECT rather than ASSERT, so every case runs and each failure names its case.
    for (const Case &c : cases)
        EXPECT_EQ(parseDialogFilter(c.text), c.expected) << c.what;
}

// The expected strings set the rules. "*.*" becomes "*", a description with no pattern gets "(*)",
// and an empty description gives the bare patterns. Each blank, parenthesis, quote, backslash or
// control character becomes one "?". A description that already ends in its patterns is not given
// them twice.
TEST(DialogFilter, ConvertsToQtNameFilters)
{
    struct Case {
        const char *text;
        std::vector<std::string> expected;
        const char *what;
    } const cases[] = {
        {kPlayerFilter,
         {"Video (MPEG-AVI-MOV) (*.mpg *.mpeg *.avi *.mov)", "Audio (MP3-WAV) (*.mp3 *.wav)", "Tous (*)"},
         "every file is \"*\" so that names without a dot show"},
        {"Audio|*.MP3;*.*", {"Audio (*.MP3 *)"}, "case as written, \"*.*\" among others"},
        {"Tous", {"Tous (*)"}, "no pattern shows every file"},
        {"|*.mpg;*.avi", {"*.mpg *.avi"}, "no description gives the bare patterns"},
        {"Notes|*.t?t;[ab]*.txt;*.txt~", {"Notes (*.t?t [ab]*.txt *.txt~)"}, "wildcards pass through"},
        {"Films|Mes films*.avi", {"Films (Mes?films*.avi)"}, "a blank would split the pattern"},
        {"Films|*(1).avi;\"*.mov\";a\\b", {"Films (*?1?.avi ?*.mov? a?b)"}, "parentheses, quotes, backslash"},
        {"Films|*.vid\xC3\xA9o;*.\xE2\x82\xAC;\x01*.avi",
         {"Films (*.vid?o *.? ?*.avi)"},
         "one \"?\" per character, whatever its length in bytes"},
        {"Films|*.\xE9t\xE9", {"Films (*.?t?)"}, "bytes that are not UTF-8 count one each"},
        {"Vid\xC3\xA9o (AVI)|*.avi", {"Vid\xC3\xA9o (AVI) (*.avi)"}, "accents of the description kept"},
        {"Liste de pistes MP3  (*.M3U)|*.M3U",
         {"Liste de pistes MP3  (*.M3U)"},
         "patterns the description already shows are not repeated"},
        {"Listes (*.m3u;*.pls)|*.m3u;*.pls", {"Listes (*.m3u *.pls)"}, "shown once, in the dialog's form"},
        {"", {}, "empty text"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(qtNameFilters(c.text), c.expected) << c.what;
}

TEST(DialogFilter, DescriptionStaysOnOneLine)
{
    // The newline, the tab and 0x7F each become one blank, hence three blanks before "(*.wav)".
    EXPECT_EQ(qtNameFilter({"Audio\nWAV\t\x7F", {"*.wav"}}), "Audio WAV   (*.wav)");
}
