/*
 * Tests the score file through the functions that write, read, append and rank its lines.
 * scoreLine turns an entry into one tab-separated line: date and time to the minute, questionnaire
 * name, score with three decimals, question count. readScores turns bytes back into entries and
 * skips any line that breaks the format. readScoresFile applies the same rules to a file, reading
 * at most kMaxScoresBytes from its end. appendScore adds whole lines and returns an error text, or
 * nullopt when it succeeds. bestScore and bestScoreText pick a questionnaire's best entry and word
 * it.
 */
#include "core/scores.h"

#include "testing/tempfolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

using namespace enigmo;
namespace fs = std::filesystem;

namespace {

std::string fileBytes(const fs::path &file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

} // namespace

TEST(Scores, LineOfAnEntry)
{
    // 107/6 is 17.8333... and prints 17.833, while 2.0005 prints 2.001. Tabs, line feeds and
    // carriage returns in a name become spaces, so the line keeps its four fields on one line.
    struct Case {
        ScoreEntry entry;
        const char *line;
    } const cases[] = {
        {{"2026-12-12T09:05", "histoire.enq", 107.0 / 6.0, 19},
         "2026-12-12T09:05\thistoire.enq\t17.833\t19\n"},
        {{"2027-01-01T00:00", "vide.enq", 0, 0}, "2027-01-01T00:00\tvide.enq\t0.000\t0\n"},
        {{"2026-03-04T23:59", "Géo.enq", 2.0005, 3}, "2026-03-04T23:59\tGéo.enq\t2.001\t3\n"},
        {{"2026-03-04T23:59", "a\tb\nc\r.enq", 1, 1}, "2026-03-04T23:59\ta b c .enq\t1.000\t1\n"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(scoreLine(c.entry), c.line);
}

TEST(Scores, ReadsSoundLinesAndSkipsTheOthers)
{
    // The cases spell out the format. The date must be a real day, so 29 February is accepted only
    // in a leap year; hours run 0 to 23, minutes 0 to 59, with a "T" and no seconds. The name must
    // not be empty. There must be exactly four fields. The score takes a point and at most three
    // decimals, and is neither negative nor above the count. The count is plain digits no higher
    // than 32767. A trailing carriage return is allowed.
    struct Case {
        std::string line;
        bool sound;
    } const cases[] = {
        {"2026-12-12T09:05\thistoire.enq\t17.833\t19", true},
        {"2026-12-12T09:05\thistoire.enq\t17.8\t19", true},
        {"2026-12-12T09:05\thistoire.enq\t17\t19", true},
        {"2024-02-29T00:00\tx.enq\t0.000\t0", true},
        {"2026-12-12T09:05\tnom avec espaces.enq\t1.000\t1\r", true},
        {"2025-02-29T10:00\tx.enq\t1.000\t2", false},
        {"2026-13-01T10:00\tx.enq\t1.000\t2", false},
        {"2026-12-00T10:00\tx.enq\t1.000\t2", false},
        {"2026-12-12T24:00\tx.enq\t1.000\t2", false},
        {"2026-12-12T10:60\tx.enq\t1.000\t2", false},
        {"2026-12-12 10:00\tx.enq\t1.000\t2", false},
        {"2026-12-12T10:00:00\tx.enq\t1.000\t2", false},
        {"2026-12-12T10:00\t\t1.000\t2", false},
        {"2026-12-12T10:00\tx.enq\t1.000", false},
        {"2026-12-12T10:00\tx.enq\t1.000\t2\t", false},
        {"2026-12-12T10:00\tx.enq\t1,000\t2", false},
        {"2026-12-12T10:00\tx.enq\t1.0005\t2", false},
        {"2026-12-12T10:00\tx.enq\t1.\t2", false},
        {"2026-12-12T10:00\tx.enq\t-1.000\t2", false},
        {"2026-12-12T10:00\tx.enq\t3.000\t2", false},
        {"2026-12-12T10:00\tx.enq\tnan\t2", false},
        {"2026-12-12T10:00\tx.enq\t1e2\t200", false},
        {"2026-12-12T10:00\tx.enq\t1.000\t40000", false},
        {"2026-12-12T10:00\tx.enq\t1.000\t+2", false},
        {"2026-12-12T10:00\tx.enq\t1.000\t2 ", false},
        {"", false},
    };
    for (const Case &c : cases) {
        // Each line sits between two sound lines, so a refused line must drop only itself; the
        // last line has no line break.
        const std::vector<ScoreEntry> entries = readScores(
            "2026-01-01T08:00\tavant.enq\t1.000\t1\n" + c.line + "\n2026-01-01T08:00\taprès.enq\t2.000\t2");
        ASSERT_EQ(entries.size(), c.sound ? 3u : 2u) << c.line;
        EXPECT_EQ(entries.front().questionnaire, "avant.enq");
        EXPECT_EQ(entries.back().questionnaire, "après.enq") << "a last line without its line break";
    }
    // A UTF-8 byte-order mark before the first line and a CRLF ending are both accepted.
    const std::vector<ScoreEntry> withMark = readScores("\xEF\xBB\xBF"
                                                        "2026-12-12T09:05\th.enq\t17.833\t19\r\n");
    ASSERT_EQ(withMark.size(), 1u);
    EXPECT_EQ(withMark[0], (ScoreEntry{"2026-12-12T09:05", "h.enq", 17.833, 19}));
    // Binary bytes give no entries.
    EXPECT_TRUE(readScores("\x89PNG\r\n\x1A\n\0\0\0"
                           "binaire")
                    .empty());
}

TEST(Scores, LinesWrittenAreReadBackTheSame)
{
    // 32767 is the largest count accepted, and each score is written and read back exactly with
    // three decimals.
    const ScoreEntry entries[] = {{"2026-12-12T09:05", "histoire.enq", 17.833, 19},
                                  {"2000-02-29T12:30", "Musique & cinéma.enq", 0.25, 32767},
                                  {"9999-12-31T23:59", "x.enq", 32767, 32767}};
    std::string bytes;
    for (const ScoreEntry &entry : entries)
        bytes += scoreLine(entry);
    EXPECT_EQ(readScores(bytes), std::vector<ScoreEntry>(std::begin(entries), std::end(entries)));
}

TEST(Scores, AHugeFileIsReadFromItsLastBytes)
{
    const std::string line = "2026-12-12T09:05\tancien.enq\t1.000\t2\n";
    std::string bytes;
    // The bytes grow just past kMaxScoresBytes, so only their end is read. The line the limit cuts
    // into is dropped, which leaves as many entries as whole lines fit in the limit.
    while (bytes.size() <= kMaxScoresBytes)
        bytes += line;
    bytes += "2026-12-13T09:05\trécent.enq\t2.000\t2\n";
    const std::vector<ScoreEntry> entries = readScores(bytes);
    EXPECT_EQ(entries.size(), kMaxScoresBytes / line.size()) << "the line the limit cuts is left out";
    EXPECT_EQ(entries.back().questionnaire, "récent.enq");

    TempFolder dir;
    const fs::path file = dir.write("scores.tsv", bytes);
    EXPECT_EQ(readScoresFile(file), entries);
    // The last kMaxScoresBytes starting just after a line break: their
    // first line is whole, and read.
    std::string tail;
    // tail is built to exactly kMaxScoresBytes, starting with a line whose name is padded with 'n'
    // to reach the exact size. The line written before it then lies wholly outside the limit.
    while (tail.size() + line.size() <= kMaxScoresBytes - 64)
        tail += line;
    const std::string head = "2026-12-12T09:05\t";
    const std::string tailEnd = ".enq\t1.000\t2\n";
    tail = head + std::string(kMaxScoresBytes - tail.size() - head.size() - tailEnd.size(), 'n') + tailEnd +
           tail;
    ASSERT_EQ(tail.size(), kMaxScoresBytes);
    dir.write("juste.tsv", "2026-12-12T09:05\tavant.enq\t1.000\t2\n" + tail);
    const std::vector<ScoreEntry> fromTail = readScoresFile(dir / "juste.tsv");
    ASSERT_FALSE(fromTail.empty());
    // A limit that falls right after a line break keeps the first line, which is whole, rather
    // than dropping it as cut.
    EXPECT_EQ(fromTail.front().questionnaire.front(), 'n');
    EXPECT_EQ(fromTail, readScores(tail));
    // A missing file and a folder both read as no entries.
    EXPECT_TRUE(readScoresFile(dir / "absent.tsv").empty());
    EXPECT_TRUE(readScoresFile(dir.path()).empty());
}

TEST(Scores, AppendsWholeLines)
{
    TempFolder dir;
    const fs::path file = dir / kScoresFileName;
    const ScoreEntry first{"2026-12-12T09:05", "histoire.enq", 17.833, 19};
    const ScoreEntry second{"2026-12-12T09:30", "sciences.enq", 3.5, 20};
    // nullopt means the line was appended; the file is created on the first call.
    EXPECT_EQ(appendScore(file, first), std::nullopt);
    EXPECT_EQ(appendScore(file, second), std::nullopt);
    EXPECT_EQ(fileBytes(file), scoreLine(first) + scoreLine(second));

    // A file whose last line was cut by hand gets its line break first.
    const fs::path cut = dir.write("coupe.tsv", "2026-12-12T08:00\tgeo.enq\t1.000\t1");
    EXPECT_EQ(appendScore(cut, second), std::nullopt);
    EXPECT_EQ(readScores(fileBytes(cut)).size(), 2u);

    // Failures come back as French messages, one for a missing folder and one for a path that is a
    // folder.
    EXPECT_EQ(appendScore(dir / "absent/scores.tsv", first), "fichier ou dossier introuvable");
    fs::create_directory(dir / "dossier.tsv");
    EXPECT_EQ(appendScore(dir / "dossier.tsv", first), "c'est un dossier");
}

TEST(Scores, TwoWindowsAppendingAtOnceLoseNoLine)
{
    TempFolder dir;
    const fs::path file = dir / kScoresFileName;
    constexpr int kLines = 400;
    // Two threads append 400 lines each to the same file. Reading back 800 sound lines shows that
    // no line was lost or mixed with another.
    auto play = [&](const char *name) {
        for (int i = 0; i < kLines; ++i)
            ASSERT_EQ(appendScore(file, {"2026-12-12T09:05", name, i % 20 + 0.125, 20}), std::nullopt);
    };
    std::thread one(play, "un.enq"), two(play, "deux.enq");
    one.join();
    two.join();
    EXPECT_EQ(readScores(fileBytes(file)).size(), 2u * kLines);
}

TEST(Scores, BestScoreIsTheHighestAndTheEarliestOnATie)
{
    // histoire.enq has 17.833 three times, with the earliest of them at index 3; Histoire.enq
    // differs only in case.
    const std::vector<ScoreEntry> entries = {
        {"2026-12-12T09:05", "histoire.enq", 12.5, 19},   {"2026-12-14T10:00", "histoire.enq", 17.833, 19},
        {"2026-12-10T10:00", "sciences.enq", 19, 19},     {"2026-12-13T08:00", "histoire.enq", 17.833, 19},
        {"2026-12-20T08:00", "histoire.enq", 17.833, 19}, {"2026-12-11T08:00", "Histoire.enq", 18, 19},
    };
    struct Case {
        const char *questionnaire;
        std::optional<ScoreEntry> best;
    } const cases[] = {
        {"histoire.enq", entries[3]},
        {"sciences.enq", entries[2]},
        {"Histoire.enq", entries[5]},
        {"geographie.enq", std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(bestScore(entries, c.questionnaire), c.best) << c.questionnaire;
    EXPECT_EQ(bestScore({}, "histoire.enq"), std::nullopt);
}

TEST(Scores, BestScoreText)
{
    // The score gets one decimal and the given separator, followed by the count and the date as
    // day/month/year. 17.833 gives 17,8 and 0.25 gives 0.3.
    struct Case {
        ScoreEntry entry;
        const char *separator;
        const char *text;
    } const cases[] = {
        {{"2026-12-12T09:05", "h.enq", 17.833, 19}, ",", "Meilleur score : 17,8 / 19, le 12/12/2026"},
        {{"2027-01-05T23:59", "h.enq", 3.45, 4}, ",", "Meilleur score : 3,5 / 4, le 05/01/2027"},
        {{"2027-01-05T23:59", "h.enq", 0.25, 1}, ".", "Meilleur score : 0.3 / 1, le 05/01/2027"},
        {{"2027-01-05T23:59", "h.enq", 0, 20}, ",", "Meilleur score : 0,0 / 20, le 05/01/2027"},
        {{"2027-01-05T23:59", "h.enq", 120, 120}, ",", "Meilleur score : 120,0 / 120, le 05/01/2027"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(bestScoreText(c.entry, c.separator), c.text);
}
