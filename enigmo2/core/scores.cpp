/*
 * Reads and writes the scores file with these steps. scoreLine formats an entry, and appendScore
 * appends that line with POSIX calls in a single write, first adding a line break if the file's
 * last byte is not one. readScoresFile reads at most the last kMaxScoresBytes (plus one byte) and
 * trims them to whole lines. readScores parses each line with parseLine and quietly skips any line
 * that fails a check. bestScore picks the best entry for a questionnaire and bestScoreText formats
 * it. fieldText is applied to names both when writing and when comparing, so a name with tabs or
 * line breaks still matches its stored line.
 */
#include "core/scores.h"

#include "core/numbers.h"
#include "core/questionnaire.h"
#include "text/systemerror.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <fstream>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace enigmo {

namespace fs = std::filesystem;

namespace {

// A name as it stands in a line: tabs and line ends become spaces.
std::string fieldText(std::string_view name)
{
    std::string text(name);
    // A tab or line end left in the name would split the line or add a field, and readScores would
    // then skip it.
    std::replace_if(
        text.begin(), text.end(), [](char c) { return c == '\t' || c == '\r' || c == '\n'; }, ' ');
    return text;
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

int digitsValue(std::string_view digits)
{
    int value = 0;
    // Only called on digit strings of at most five characters, so the value stays within 99999.
    for (const char c : digits)
        value = value * 10 + (c - '0');
    return value;
}

// "AAAA-MM-JJTHH:MM", a date that exists.
bool isSoundTime(std::string_view when)
{
    // A '9' in the pattern stands for any digit; every other character must match exactly.
    static constexpr std::string_view pattern = "9999-99-99T99:99";
    if (when.size() != pattern.size()) return false;
    for (std::size_t i = 0; i < pattern.size(); ++i)
        if (pattern[i] == '9' ? !isDigit(when[i]) : when[i] != pattern[i]) return false;
    const int year = digitsValue(when.substr(0, 4));
    const int month = digitsValue(when.substr(5, 2));
    const int day = digitsValue(when.substr(8, 2));
    const int hour = digitsValue(when.substr(11, 2));
    const int minute = digitsValue(when.substr(14, 2));
    if (month < 1 || month > 12 || day < 1 || hour > 23 || minute > 59) return false;
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Gregorian rule: 2024 and 2000 are leap years, 1900 is not, so "1900-02-29T10:00" is refused.
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return day <= days[month - 1] + (month == 2 && leap ? 1 : 0);
}

// Digits, then a point and one to three decimals if any: "17", "17.8", "17.833".
std::optional<double> parseScore(std::string_view text)
{
    const std::size_t point = text.find('.');
    const std::string_view whole = text.substr(0, point);
    const std::string_view decimals =
        point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
    if (whole.empty() || whole.size() > 5 || !std::all_of(whole.begin(), whole.end(), isDigit))
        return std::nullopt;
    if (point != std::string_view::npos &&
        (decimals.empty() || decimals.size() > 3 || !std::all_of(decimals.begin(), decimals.end(), isDigit)))
        return std::nullopt;
    double value = 0;
    // The text has already been checked, so from_chars reads it whole: "17.833" gives 17.833. The
    // end check refuses anything it would stop short of.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::optional<ScoreEntry> parseLine(std::string_view line)
{
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    std::string_view fields[4];
    // Fields 0 to 2 must each end with a tab and field 3 must have none: "a\tb\tc" fails at i = 2,
    // and a fifth field fails at i = 3.
    for (int i = 0; i < 4; ++i) {
        const std::size_t tab = line.find('\t');
        if ((tab == std::string_view::npos) != (i == 3)) return std::nullopt;
        fields[i] = line.substr(0, tab);
        if (i < 3) line.remove_prefix(tab + 1);
    }
    if (!isSoundTime(fields[0]) || fields[1].empty() || fields[1].find('\r') != std::string_view::npos)
        return std::nullopt;
    const std::string_view count = fields[3];
    if (count.empty() || count.size() > 5 || !std::all_of(count.begin(), count.end(), isDigit))
        return std::nullopt;
    const int questions = digitsValue(count);
    const auto score = parseScore(fields[2]);
    // The score can't be negative, since only digits and a point are accepted, so this bounds it
    // to 0 ... questions.
    if (questions > kMaxQuestions || !score || *score > questions) return std::nullopt;
    return ScoreEntry{std::string(fields[0]), std::string(fields[1]), *score, questions};
}

} // namespace

std::string scoreLine(const ScoreEntry &entry)
{
    char score[64];
    // Fixed with three decimals: 17.8333 is written "17.833", which parseScore accepts back.
    const auto end = std::to_chars(score, score + sizeof score, entry.score, std::chars_format::fixed, 3).ptr;
    return entry.when + '\t' + fieldText(entry.questionnaire) + '\t' + std::string(score, end) + '\t' +
           std::to_string(entry.questions) + '\n';
}

std::optional<std::string> appendScore(const fs::path &file, const ScoreEntry &entry)
{
    std::string bytes = scoreLine(entry);
    // Read access only to see whether the last line was ended; a file we may
    // only write to is appended to as it is.
    int fd = ::open(file.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0 && errno == EACCES) fd = ::open(file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) return text::frenchReasonOfErrno();
    struct stat status {};
    // pread reads the last byte without moving the append offset. If the read fails, last stays
    // '\n' and no break is added.
    if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && status.st_size > 0) {
        char last = '\n';
        if (::pread(fd, &last, 1, status.st_size - 1) == 1 && last != '\n') bytes.insert(0, 1, '\n');
    }
    std::optional<std::string> failure;
    // The line, and any break put before it, go out in one write call.
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0)
        failure = text::frenchReasonOfErrno();
    else if (static_cast<std::size_t>(written) != bytes.size())
        // Only a full disk or a quota writes part of a line.
        failure = text::frenchReason(std::make_error_code(std::errc::no_space_on_device));
    // A close error is reported only when the write itself succeeded.
    if (::close(fd) != 0 && !failure) failure = text::frenchReasonOfErrno();
    return failure;
}

std::vector<ScoreEntry> readScores(std::string_view bytes)
{
    if (bytes.size() > kMaxScoresBytes) {
        const std::size_t cut = bytes.size() - kMaxScoresBytes;
        // bytes[cut - 1] is the byte just before the kept tail. If it is '\n', the tail starts a
        // line; otherwise the partial first line is dropped. With 10 bytes over the limit,
        // bytes[9] decides.
        const bool onLineStart = bytes[cut - 1] == '\n';
        bytes.remove_prefix(cut);
        if (!onLineStart) {
            const std::size_t end = bytes.find('\n');
            bytes.remove_prefix(end == std::string_view::npos ? bytes.size() : end + 1);
        }
    } else if (bytes.substr(0, 3) == "\xEF\xBB\xBF") {
        bytes.remove_prefix(3);
    }
    std::vector<ScoreEntry> entries;
    while (!bytes.empty()) {
        const std::size_t end = bytes.find('\n');
        // substr(0, npos) takes a last line that has no LF.
        if (auto entry = parseLine(bytes.substr(0, end))) entries.push_back(std::move(*entry));
        bytes.remove_prefix(end == std::string_view::npos ? bytes.size() : end + 1);
    }
    return entries;
}

std::vector<ScoreEntry> readScoresFile(const fs::path &file)
{
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) return {};
    const std::uintmax_t size = fs::file_size(file, ec);
    if (ec) return {};
    std::ifstream in(file, std::ios::binary);
    if (!in) return {};
    // One byte before the last kMaxScoresBytes, to see whether they start a line.
    const std::uintmax_t start = size > kMaxScoresBytes ? size - kMaxScoresBytes - 1 : 0;
    std::string bytes;
    try {
        in.seekg(static_cast<std::streamoff>(start));
        bytes.resize(static_cast<std::size_t>(size - start));
        in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // gcount keeps only what was read, in case the file got shorter since file_size.
        bytes.resize(static_cast<std::size_t>(in.gcount()));
    } catch (const std::exception &) {
        return {};
    }
    if (start > 0) {
        // The bytes skipped held the beginning of the file: its first line
        // is whole only when the byte before it ends a line.
        const std::size_t end = bytes.empty() || bytes.front() == '\n' ? 0 : bytes.find('\n');
        bytes.erase(0, end == std::string::npos ? bytes.size() : end + 1);
    }
    return readScores(bytes);
}

std::optional<ScoreEntry> bestScore(const std::vector<ScoreEntry> &entries, std::string_view questionnaire)
{
    const std::string name = fieldText(questionnaire);
    const ScoreEntry *best = nullptr;
    for (const ScoreEntry &entry : entries) {
        if (fieldText(entry.questionnaire) != name) continue;
        // The time strings are fixed-width, so comparing them as strings puts earlier times first,
        // and the earlier of two equal scores wins.
        if (!best || entry.score > best->score || (entry.score == best->score && entry.when < best->when))
            best = &entry;
    }
    if (!best) return std::nullopt;
    return *best;
}

std::string bestScoreText(const ScoreEntry &entry, const std::string &decimalSeparator)
{
    std::string score = formatTwoDigitsOneDecimal(entry.score, decimalSeparator);
    // Only a leading zero followed by a digit is dropped, so "03,5" becomes "3,5" and "0,5" is
    // kept.
    if (score.size() > 1 && score[0] == '0' && isDigit(score[1])) score.erase(0, 1); // "03,5" -> "3,5"
    std::string date;
    // "2026-12-12T09:30" gives "12/12/2026"; a when shorter than 10 characters gives an empty
    // date.
    if (entry.when.size() >= 10)
        date = entry.when.substr(8, 2) + '/' + entry.when.substr(5, 2) + '/' + entry.when.substr(0, 4);
    return "Meilleur score : " + score + " / " + std::to_string(entry.questions) + ", le " + date;
}

} // namespace enigmo
