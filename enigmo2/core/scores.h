// The scores kept: one line per questionnaire played to its end, appended to
// "scores.tsv" in the working folder:
//   AAAA-MM-JJTHH:MM <tab> NOM.enq <tab> SCORE <tab> QUESTIONS <LF>
// UTF-8, no header, SCORE with a point and three decimals ("17.833").
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace enigmo {

inline constexpr const char *kScoresFileName = "scores.tsv";

// Only the last bytes of a larger scores file are read (some 200 000 lines):
// the file is never read whole into memory, however large it has grown.
inline constexpr std::size_t kMaxScoresBytes = 8u * 1024u * 1024u;

struct ScoreEntry {
    std::string when;          // "AAAA-MM-JJTHH:MM"
    std::string questionnaire; // "NOM.enq"
    double score = 0;
    int questions = 0;

    bool operator==(const ScoreEntry &) const = default;
};

// "AAAA-MM-JJTHH:MM\tNOM.enq\tSCORE\tQUESTIONS\n", SCORE with a point and
// three decimals. A tab, CR or LF in the name (possible in a file name)
// becomes a space, so that the line stays one line of four fields.
std::string scoreLine(const ScoreEntry &entry);

// Appends the entry's line to the file (made when missing) in one write in
// append mode, so that two windows on one folder lose no line; when the file
// does not end with a line break (cut by hand), one is written first, in
// the same write. Returns a French reason on failure, nothing on success.
std::optional<std::string> appendScore(const std::filesystem::path &file, const ScoreEntry &entry);

// The entries of a scores file, as far as it is sound: lines that are not
// four sound fields (a real date and time, a name, 0 <= SCORE <= QUESTIONS
// with at most three decimals, QUESTIONS from 0 to 32767) are skipped; CR LF
// and a UTF-8 byte order mark are taken. Of more than kMaxScoresBytes, only
// the last kMaxScoresBytes are read, from the first whole line in them.
// Never throws.
std::vector<ScoreEntry> readScores(std::string_view bytes);

// readScores on a file: its last kMaxScoresBytes at most. A missing or
// unreadable file gives no entry.
std::vector<ScoreEntry> readScoresFile(const std::filesystem::path &file);

// The highest score on that questionnaire, the earliest on a tie; nothing
// when it has none.
std::optional<ScoreEntry> bestScore(const std::vector<ScoreEntry> &entries, std::string_view questionnaire);

// "Meilleur score : 17,8 / 19, le 12/12/2026": the score with one decimal,
// rounded half away from zero as the score label rounds it, with the given
// decimal separator.
std::string bestScoreText(const ScoreEntry &entry, const std::string &decimalSeparator);

} // namespace enigmo
