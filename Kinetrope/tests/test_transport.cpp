// The player's rules without windows: time display, position indicator,
// command line, end of a file, tray text.
#include "encoding/encoding.h"
#include "testing/tempfolder.h"
#include "transport/transport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>

using namespace kinetrope;

// TimeLabel is checked against a table of positions and durations in seconds. Each label reads
// "MM:SS / MM:SS", the minutes have no upper bound (6000 s gives 100:00), and NaN or infinite
// values show as 00:00. Worked: a position of 83.4 rounds to 83, which is 1 min 23 s, so "01:23";
// a duration of 245 is 4 min 5 s, so "04:05".
TEST(Transport, TimeLabel)
{
    struct Case {
        double position, duration;
        const char *label;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The rows expect each value to be rounded once before it is split into minutes and seconds,
    // so 59.5 becomes 60 and reads 01:00. Halves differ by side: the position rounds them to even
    // (30.5 to 30, 31.5 to 32, 0.5 to 0), while the duration rounds them away from zero (30.5 to
    // 31, 0.5 to 1).
    const Case cases[] = {
        {83.4, 245.0, "01:23 / 04:05"},
        {59.6, 0, "01:00 / 00:00"}, // minutes from the rounded position, seconds 0
        {-1, 10, "00:00 / 00:10"},  // a position of -1 shows as 0
        {0, 3600, "00:00 / 60:00"},
        {0, 6000, "00:00 / 100:00"},
        {0, 0, "00:00 / 00:00"},
        {30.5, 30.5, "00:30 / 00:31"}, // halves: to even for the position, away from zero for the duration
        {31.5, 59.7, "00:32 / 01:00"},
        {6000.4, 6000.4, "100:00 / 100:00"},
        {nan, nan, "00:00 / 00:00"},
        {12, std::numeric_limits<double>::infinity(), "00:12 / 00:00"},
        // n + 0.5 seconds: rounded once, then split (never "01:-01").
        {59.5, 59.5, "01:00 / 01:00"},
        {89.5, 89.5, "01:30 / 01:30"},
        {119.5, 119.5, "02:00 / 02:00"},
        {0.5, 0.5, "00:00 / 00:01"},
        {3599.5, 3599.5, "60:00 / 60:00"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(TimeLabel(c.position, c.duration), c.label) << c.position << " / " << c.duration;
}

TEST(Transport, SliderTravelsFromStartToEnd)
{
    struct Case {
        double position, duration;
        int current, left;
    };
    const Case cases[] = {
        {0, 100, 2000, 1320},
        {100, 100, 2000, 3950},
        {50, 100, 1320, 2635},
        {33.3, 100, 1320, 2195},
        {5, 0, 1777, 1777}, // no duration: stays where it was
        {std::numeric_limits<double>::quiet_NaN(), 10, 1500, 1500},
    };
    for (const Case &c : cases)
        EXPECT_EQ(SliderLeft(c.position, c.duration, c.current), c.left) << c.position << " / " << c.duration;
}

TEST(Transport, CommandLine)
{
    struct Case {
        const char *line;
        const char *path; // nullptr: nothing to open
        bool list;
    };
    const Case cases[] = {
        {"", nullptr, false},
        {"   ", nullptr, false},
        {"/music/song.mp3", "/music/song.mp3", false},
        {"\"/my music/a song.ogg\"", "/my music/a song.ogg", false},
        {"song.mp3", "/home/me/song.mp3", false},
        {"sub/clip.mkv", "/home/me/sub/clip.mkv", false},
        {"radio.M3U", "/home/me/radio.M3U", true},
        {"radio.m3u", "/home/me/radio.m3u", true},
        {"\"/lists/best of.m3u8\"", "/lists/best of.m3u8", true},
        {"stations.PLS", "/home/me/stations.PLS", true},
        {"file:///music/caf%C3%A9.flac", "/music/café.flac", false},
        {"https://example.org/stream.mp3", "https://example.org/stream.mp3", false},
        {"mix.m3u.mp3", "/home/me/mix.m3u.mp3", false},
    };
    for (const Case &c : cases) {
        const auto parsed = ParseCommandLine(c.line, "/home/me");
        if (!c.path) {
            EXPECT_FALSE(parsed) << c.line;
            continue;
        }
        ASSERT_TRUE(parsed) << c.line;
        EXPECT_EQ(parsed->path, c.path) << c.line;
        EXPECT_EQ(parsed->isPlayList, c.list) << c.line;
    }
}

// CommandLinePaths gets the arguments already split at blanks, so the outcome depends on which
// names exist on disk. The test therefore builds a real folder with three files, a play list and a
// subfolder.
TEST(Transport, SeveralFilesOnTheCommandLine)
{
    const TempFolder folder("kinetrope-arguments");
    folder.write("a.mp3", "");
    folder.write("b.mkv", "");
    folder.write("liste.m3u", "a.mp3\n");
    folder.write("my song.ogg", "");
    std::filesystem::create_directory(folder / "albums");
    const std::string here = folder.path().string();
    const std::string at = here + "/";

    struct Case {
        std::vector<std::string> arguments;
        std::vector<std::string> paths; // in order
        std::vector<bool> lists;
    };
    // Per these rows, words that together name an existing file with blanks are joined into one
    // path. Names that do not exist are dropped, while folders and URLs are kept, in argument
    // order. When no argument names anything, all of them are joined with single blanks into one
    // path.
    const Case cases[] = {
        {{}, {}, {}},
        {{"a.mp3"}, {at + "a.mp3"}, {false}},
        // The one path with blanks, unquoted, comes first.
        {{"my", "song.ogg"}, {at + "my song.ogg"}, {false}},
        {{"a.mp3", "b.mkv", "liste.m3u"},
         {at + "a.mp3", at + "b.mkv", at + "liste.m3u"},
         {false, false, true}},
        // Arguments that name nothing are left out; folders and streams stay.
        {{"a.mp3", "missing.mp3", "albums", "https://example.org/live"},
         {at + "a.mp3", at + "albums", "https://example.org/live"},
         {false, false, false}},
        {{"file://" + at + "b.mkv", "\"" + at + "a.mp3\""}, {at + "b.mkv", at + "a.mp3"}, {false, false}},
        // Nothing named: the joined text, said missing when played.
        {{"no", "such.mp3"}, {at + "no such.mp3"}, {false}},
    };
    for (const Case &c : cases) {
        const auto paths = CommandLinePaths(c.arguments, here);
        ASSERT_EQ(paths.size(), c.paths.size()) << ::testing::PrintToString(c.arguments);
        for (std::size_t i = 0; i < paths.size(); ++i) {
            EXPECT_EQ(paths[i].path, c.paths[i]);
            EXPECT_EQ(paths[i].isPlayList, c.lists[i]) << paths[i].path;
        }
    }
}

// NextEntry and PreviousEntry return a ListStep: an index, with -1 where the expected step goes
// nowhere, and a restart flag. Restart is expected only for "previous" on the first entry without
// looping. Looping wraps both ways, so with one entry it selects that entry again.
TEST(Transport, NextAndPreviousInListOrder)
{
    struct Case {
        int selected, count;
        bool loop;
        ListStep next, previous;
    };
    const Case cases[] = {
        {-1, 0, true, {}, {}},                  // an empty list: nothing
        {-1, 3, false, {0, false}, {0, false}}, // nothing selected: the first
        {0, 3, false, {1, false}, {0, true}},   // previous at the first restarts
        {0, 3, true, {1, false}, {2, false}},   // ... or goes to the last when looping
        {1, 3, false, {2, false}, {0, false}},
        {2, 3, false, {-1, false}, {1, false}}, // next at the last does nothing
        {2, 3, true, {0, false}, {1, false}},   // ... or goes to the first when looping
        {0, 1, true, {0, false}, {0, false}},   // one entry, looping: itself again
        {0, 1, false, {-1, false}, {0, true}},
    };
    for (const Case &c : cases) {
        const ListStep next = NextEntry(c.selected, c.count, c.loop);
        const ListStep previous = PreviousEntry(c.selected, c.count, c.loop);
        EXPECT_EQ(next.index, c.next.index) << c.selected << " of " << c.count << (c.loop ? " looping" : "");
        EXPECT_EQ(next.restart, c.next.restart) << c.selected << " of " << c.count;
        EXPECT_EQ(previous.index, c.previous.index)
            << c.selected << " of " << c.count << (c.loop ? " looping" : "");
        EXPECT_EQ(previous.restart, c.previous.restart) << c.selected << " of " << c.count;
    }
}

// EndOfFile chooses what follows the end of an entry; per the row names, a nonzero result is a
// failure. Quitting needs quitAtEnd, a play count of 1 and success, and it wins even with entries
// left. Looping needs the last entry, loopList, a play count of 1 and success. Otherwise the
// decision is to advance, including after a failure, or to do nothing at the list's end.
TEST(Transport, EndOfFileRules)
{
    struct Case {
        const char *what;
        int playCount, quitAtEnd, loopList;
        int selected, count, result;
        EndAction action;
        int next;
    };
    const Case cases[] = {
        {"quit after a single play, even with entries left", 1, 1, 0, 0, 3, 0, EndAction::Quit, -1},
        {"no quit when repeating without end", 0, 1, 0, 0, 3, 0, EndAction::Advance, 1},
        {"no quit after a failure", 1, 1, 0, 0, 3, 5, EndAction::Advance, 1},
        {"loop the list after its last entry", 1, 0, 1, 2, 3, 0, EndAction::Loop, 0},
        {"no loop when off: playback stays ended", 1, 0, 0, 2, 3, 0, EndAction::Nothing, -1},
        {"no loop after a failure", 1, 0, 1, 2, 3, 1, EndAction::Nothing, -1},
        {"no loop when playing twice", 2, 0, 1, 2, 3, 0, EndAction::Nothing, -1},
        {"advance to the next entry", 1, 0, 0, 0, 3, 0, EndAction::Advance, 1},
        {"a failure still advances", 1, 0, 0, 1, 3, 2, EndAction::Advance, 2},
        {"nothing selected: entry 0", 1, 0, 0, -1, 2, 0, EndAction::Advance, 0},
        {"empty list", 1, 0, 1, -1, 0, 0, EndAction::Nothing, -1},
    };
    for (const Case &c : cases) {
        // Starting from defaultOptions means only the three fields under test differ from normal
        // settings. The table's ints are narrowed to 16 bits to match.
        PlayerOptions options = defaultOptions();
        options.playCount = static_cast<std::int16_t>(c.playCount);
        options.quitAtEnd = static_cast<std::int16_t>(c.quitAtEnd);
        options.loopList = static_cast<std::int16_t>(c.loopList);
        const EndOfFileDecision d = EndOfFile(options, c.selected, c.count, c.result);
        EXPECT_EQ(d.action, c.action) << c.what;
        EXPECT_EQ(d.nextIndex, c.next) << c.what;
    }
}

// rfind with position 0 only matches at the start, so it tests a prefix. The length of 64 is
// counted in code points by codepointCount, not in bytes.
TEST(Transport, TrayTipIsSixtyFourCharacters)
{
    const std::string tip = TrayTip();
    EXPECT_EQ(tip.rfind("  -  Kinetrope v1.0 - ", 0), 0u);
    EXPECT_EQ(encoding::codepointCount(tip), 64u);
    EXPECT_NE(tip.find(" -   "), std::string::npos);
}
