// Play lists: text decoding, which files are read, what their lines give,
// the bound on their length, the M3U files written, the playable files of a
// folder, the lists and folders they name, and which entries may be played.
#include "encoding/encoding.h"
#include "playlist/entries.h"
#include "playlist/playlistfile.h"
#include "playlist/readlistcommand.h"

#include "testing/tempfolder.h"
#include "testing/utf16bytes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <sys/stat.h>
#include <sys/wait.h>

using namespace kinetrope;
using namespace std::string_literals;
namespace fs = std::filesystem;

using Entries = std::vector<std::string>;

namespace kinetrope {
// How a failing check shows an entry.
void PrintTo(const PlayListEntry &entry, std::ostream *out)
{
    *out << "{\"" << entry.location << "\", \"" << entry.title << "\", \"" << entry.length << "\"}";
}
} // namespace kinetrope

namespace {

// The locations of read entries, and entries without titles for locations.
Entries locations(const std::vector<PlayListEntry> &entries)
{
    // Keeps only each entry's location, in the order read, so a case can compare plain strings and
    // ignore titles and lengths.
    Entries result;
    for (const PlayListEntry &entry : entries)
        result.push_back(entry.location);
    return result;
}

// Wraps bare locations as entries with an empty title and length; as TitlesSavedWithExtinf
// expects, such entries are written as their bare line, with no #EXTINF line and no #EXTM3U
// header.
std::vector<PlayListEntry> untitled(const Entries &locations)
{
    std::vector<PlayListEntry> result;
    for (const std::string &location : locations)
        result.push_back({location, {}, {}});
    return result;
}

// Entries as the list window and --lire-liste show them: "title<tab>location".
Entries shown(const std::vector<PlayListEntry> &entries)
{
    // Joins title and location with a tab, so an entry without a title shows as a leading tab,
    // e.g. "\t/m/a.mp3"; the command cases compare their standard output against lines of this
    // shape.
    Entries result;
    for (const PlayListEntry &entry : entries)
        result.push_back(entry.title + "\t" + entry.location);
    return result;
}

// True when any byte is below 0x20 or is 0x7F; a tab counts too, which matches the reader skipping
// a line such as "/m/a\tb.mp3".
bool hasControlChar(const std::string &text)
{
    for (const char c : text) {
        // The cast to an unsigned byte keeps bytes of 0x80 and above out of the check; where char
        // is signed they would be negative, and so below 0x20.
        const auto b = static_cast<std::uint8_t>(c);
        if (b < 0x20 || b == 0x7F) return true;
    }
    return false;
}

// Bytes of every value, with line ends and NULs, from a fixed sequence.
std::string garbage(std::size_t lines)
{
    // Starts from a fixed seed, so every run builds the same bytes and a failing entry can be
    // found again.
    std::string bytes;
    std::uint32_t state = 12345;
    for (std::size_t line = 0; line < lines; ++line) {
        // One linear congruential step per line; its top four bits give the line's length, 0 to 15
        // bytes, so with its ending a line is at most 17 bytes.
        state = state * 1664525u + 1013904223u;
        const std::size_t length = state >> 28;
        for (std::size_t i = 0; i < length; ++i) {
            state = state * 1664525u + 1013904223u;
            // Each byte is the top byte of a fresh step and may take any of the 256 values, so the
            // reader also meets NULs, control bytes and stray CR or LF inside a line.
            bytes += static_cast<char>(state >> 24);
        }
        // The lowest bit picks CR LF or LF, so both endings are mixed in one file.
        bytes += (state & 1) ? "\r\n" : "\n";
    }
    return bytes;
}

// A path used only as text: readPlayListBytes joins relative entries to its folder without looking
// at the disk, as the ". and .." case shows, so nothing under it has to exist.
const fs::path listFolder = "/home/u/Listes";

} // namespace

// ---------------------------------------------------------------- reading

TEST(PlayListReading, ReaderChosenByEndingInAnyCase)
{
    // Only the last ending counts, in any case: "liste.m3u.bak" is no list, and a trailing slash
    // ("liste.pls/") or a bare "m3u" leaves no ending at all.
    const struct {
        const char *name;
        PlayListFormat format;
    } cases[] = {
        {"liste.m3u", PlayListFormat::M3u},  {"LISTE.M3U", PlayListFormat::M3u},
        {"liste.M3u8", PlayListFormat::M3u}, {"/a/b/liste.m3u8", PlayListFormat::M3u},
        {"liste.pls", PlayListFormat::Pls},  {"Radio.PLS", PlayListFormat::Pls},
        {"liste.txt", PlayListFormat::None}, {"liste.m3u.bak", PlayListFormat::None},
        {"m3u", PlayListFormat::None},       {"liste.pls/", PlayListFormat::None},
        {"", PlayListFormat::None},          {"liste.xspf", PlayListFormat::None},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(playListFormat(c.name), c.format) << c.name;
    }
    // No known ending: nothing is read, and it is no error.
    const PlayListRead read = readPlayListBytes("/m/a.mp3\r\n", listFolder / "notes.txt");
    // An unknown ending is no error: opened stays true and no entries come back, even though the
    // bytes hold a valid path line.
    EXPECT_TRUE(read.opened);
    EXPECT_TRUE(read.entries.empty());
    EXPECT_TRUE(read.error.empty());
}

// The default list path is an .m3u in listFolder, so a case gets the M3U rules with the
// Windows-1252 fallback unless it names a .m3u8 or .pls file.
struct ReadCase {
    const char *name;
    std::string bytes;
    Entries entries;
    fs::path listPath = listFolder / "liste.m3u";
};

// Every case must open and must not be truncated; only locations are compared, and SCOPED_TRACE
// tags any failure with the case's name.
void checkReadCases(const std::vector<ReadCase> &cases)
{
    for (const ReadCase &c : cases) {
        SCOPED_TRACE(c.name);
        const PlayListRead read = readPlayListBytes(c.bytes, c.listPath);
        EXPECT_TRUE(read.opened);
        EXPECT_FALSE(read.truncated);
        EXPECT_EQ(locations(read.entries), c.entries);
    }
}

TEST(PlayListReading, M3uLines)
{
    // The decoding choice is made for the whole file: UTF-8 unless one byte breaks it, then
    // Windows-1252 for every line, so a valid "été" becomes "Ã©tÃ©" beside a lone single-byte
    // accent. The last literal carries the s suffix so its embedded NUL stays inside the
    // std::string instead of ending it.
    checkReadCases({
        {"directives and blank lines are no entries",
         "#EXTM3U\r\n#EXTINF:215,Artiste - Titre\r\n/m/a.mp3\r\n\r\n   \r\n  #commentaire\r\n/m/b.mp3\r\n",
         {"/m/a.mp3", "/m/b.mp3"}},
        {"blanks and tabs around an entry do not count",
         "   /m/a.mp3  \n\t/m/b.mp3\t\r\n \t /m/c d.mp3 \t\n",
         {"/m/a.mp3", "/m/b.mp3", "/m/c d.mp3"}},
        {"CR LF, LF and lone CR", "/m/a\r\n/m/b\n/m/c\r/m/d", {"/m/a", "/m/b", "/m/c", "/m/d"}},
        {"byte order mark dropped", "\xEF\xBB\xBF#EXTM3U\r\n/m/\xC3\xA9t\xC3\xA9.mp3\r\n", {"/m/été.mp3"}},
        {"byte order mark before an entry", "\xEF\xBB\xBF/m/a.mp3", {"/m/a.mp3"}},
        {"UTF-8 accents",
         "/m/Chanson d'été.mp3\n/m/Œuvre €.mp3\n",
         {"/m/Chanson d'été.mp3", "/m/Œuvre €.mp3"}},
        {"Windows-1252 accents",
         "/m/Chanson d'\xE9t\xE9.mp3\r\n/m/\x80uro \x9C.mp3\r\n",
         {"/m/Chanson d'été.mp3", "/m/€uro œ.mp3"}},
        {"one byte that is not UTF-8 makes the whole file Windows-1252",
         "/m/été.mp3\n/m/\xE9.mp3\n",
         {"/m/Ã©tÃ©.mp3", "/m/é.mp3"}},
        {"a .m3u8 name means UTF-8; broken bytes become U+FFFD",
         "/m/\xE9t\xE9.mp3\n",
         {"/m/\xEF\xBF\xBDt\xEF\xBF\xBD.mp3"},
         listFolder / "liste.m3u8"},
        {"byte order mark means UTF-8", "\xEF\xBB\xBF/m/\xE9.mp3", {"/m/\xEF\xBF\xBD.mp3"}},
        {"control characters skip the line",
         "/m/a\tb.mp3\n/m/\x01.mp3\n/m/\x7F.mp3\n/m/a\0b.mp3\n/m/ok.mp3\n"s,
         {"/m/ok.mp3"}},
    });
}

// Each case compares whole entries: location, title, and the length as text, kept as written
// ("12.5", "-1") or left empty when it is no number.
TEST(PlayListReading, TitlesAndLengths)
{
    // In the PLS cases a Title or Length pairs only with the File of the same number, so Title3
    // without a File3 is dropped, and "01" and "00" count as 1 and 0, which puts File0 first.
    const struct {
        const char *name;
        std::string bytes;
        std::vector<PlayListEntry> entries;
        // The list name picks the reader: an .m3u by default, "radio.pls" for the PLS cases.
        const char *list = "liste.m3u";
    } cases[] = {
        {"length and title",
         "#EXTINF:245,Artiste - Titre\n/m/a.mp3\n",
         {{"/m/a.mp3", "Artiste - Titre", "245"}}},
        {"commas inside quoted attributes are not the title's",
         "#EXTINF:-1 tvg-id=\"a.fr\" tvg-name=\"Une, deux\" tvg-logo=\"http://l.example/a,b.png\" "
         "group-title=\"Infos, Radio\",Info en continu\n/m/a.mp3\n",
         {{"/m/a.mp3", "Info en continu", "-1"}}},
        {"commas and quotes in the title stay",
         "#EXTINF:7,Titre, avec \"guillemets\", et virgules\n/m/a.mp3\n",
         {{"/m/a.mp3", "Titre, avec \"guillemets\", et virgules", "7"}}},
        {"a quote left open: the first comma",
         "#EXTINF:-1 tvg-name=\"sans fin,Le titre\n/m/a.mp3\n",
         {{"/m/a.mp3", "Le titre", "-1"}}},
        {"blanks around, tabs inside become blanks",
         "  #extinf: 12.5 ,\t Un\ttitre  \t\n/m/a.mp3\n",
         {{"/m/a.mp3", "Un titre", "12.5"}}},
        {"a length that is no number gives none",
         "#EXTINF:abc,Titre\n/m/a.mp3\n",
         {{"/m/a.mp3", "Titre", ""}}},
        {"no comma: a length alone", "#EXTINF:42\n/m/a.mp3\n", {{"/m/a.mp3", "", "42"}}},
        {"only the next entry gets it, the last #EXTINF counts",
         "#EXTINF:1,Oublié\n#EXTINF:2,Retenu\n#EXTVLCOPT:network-caching=1000\n\n/m/a.mp3\n/m/b.mp3\n",
         {{"/m/a.mp3", "Retenu", "2"}, {"/m/b.mp3", "", ""}}},
        {"a skipped line takes its title with it",
         "#EXTINF:1,Perdu\n/m/a\x01.mp3\n/m/b.mp3\n",
         {{"/m/b.mp3", "", ""}}},
        {"an #EXTINF with no entry after it gives nothing",
         "/m/a.mp3\n#EXTINF:3,Seul\n",
         {{"/m/a.mp3", "", ""}}},
        {"PLS: TitleN and LengthN of the same N",
         "[playlist]\nTitle2=Deux\nFile1=/m/a.mp3\nFile2=/m/b.mp3\nLength2=-1\nTitle3=Sans "
         "fichier\nLength1=x\n"
         "Title1= Un \n",
         {{"/m/a.mp3", "Un", ""}, {"/m/b.mp3", "Deux", "-1"}},
         "radio.pls"},
        {"PLS: a number's leading zeros do not count",
         "[playlist]\nFile01=/m/a.mp3\nTitle1=Un\nFile0=/m/z.mp3\nTitle00=Zéro\n",
         {{"/m/z.mp3", "Zéro", ""}, {"/m/a.mp3", "Un", ""}},
         "radio.pls"},
    };
    for (const auto &c : cases) {
        const PlayListRead read = readPlayListBytes(c.bytes, listFolder / c.list);
        EXPECT_EQ(read.entries, c.entries) << c.name;
    }

    // A title of megabytes is cut at a whole character within maxTitleBytes.
    const std::string huge = "#EXTINF:-1," + std::string(maxTitleBytes - 1, 'a') + "é" +
                             std::string(1 << 20, 'b') + "\n/m/a.mp3\n";
    // The 'a's fill maxTitleBytes - 1 bytes and "é" needs two more, so keeping it would reach
    // maxTitleBytes + 1; the cut falls just before it, and the megabyte of 'b's after it goes too.
    const PlayListRead read = readPlayListBytes(huge, listFolder / "liste.m3u");
    ASSERT_EQ(read.entries.size(), 1u);
    EXPECT_EQ(read.entries[0].title, std::string(maxTitleBytes - 1, 'a'));
}

TEST(PlayListReading, EntriesResolved)
{
    // Relative entries join listFolder as text: ".." never climbs above "/" ("/../../h.mp3" gives
    // "/h.mp3"), names such as "..a" or "b.." are no dot segments, URLs keep their backslashes,
    // and the last three cases override listPath to show the join with a doubled slash, at the
    // root and with no folder.
    checkReadCases({
        {"relative entry joins the list's folder",
         "a.mp3\nSous dossier/b.mp3\n",
         {"/home/u/Listes/a.mp3", "/home/u/Listes/Sous dossier/b.mp3"}},
        {". and .. resolved without looking at the disk",
         "../c.mp3\n./d.mp3\n..\\..\\e.mp3\n/media/pl/../f.mp3\n/m/./x/../g.mp3\n/../../h.mp3\n../../../../"
         "../i.mp3\n"
         "/m/..a/b../.c.mp3\n",
         {"/home/u/c.mp3", "/home/u/Listes/d.mp3", "/home/e.mp3", "/media/f.mp3", "/m/g.mp3", "/h.mp3",
          "/i.mp3", "/m/..a/b../.c.mp3"}},
        {"backslashes become slashes",
         "Disque 1\\a.mp3\n\\\\serveur\\partage\\b.mp3\n\\m\\c.mp3\n",
         {"/home/u/Listes/Disque 1/a.mp3", "//serveur/partage/b.mp3", "/m/c.mp3"}},
        {"absolute paths stay", "/m/a.mp3\n//m//b.mp3\n", {"/m/a.mp3", "//m//b.mp3"}},
        {"drive letters stay, with slashes",
         "C:\\Musique\\a.mp3\nd:b.mp3\n",
         {"C:/Musique/a.mp3", "d:b.mp3"}},
        {"URLs stay unchanged",
         "http://radio.example/flux?a=1\\2\nhttps://x.example/a b.ogg\nrtsp://c/d\nmms://e\n",
         {"http://radio.example/flux?a=1\\2", "https://x.example/a b.ogg", "rtsp://c/d", "mms://e"}},
        {"no scheme without letters then ://",
         "ab:/x.mp3\n1a://x.mp3\n",
         {"/home/u/Listes/ab:/x.mp3", "/home/u/Listes/1a://x.mp3"}},
        {"file URLs of every form become paths",
         "file:///home/a/b%20c.mp3\nFILE://localhost/m/x.mp3\nfile:///m/%C3%A9t%C3%A9.mp3\n"
         "file:///m/100%25%2.mp3\nfile:/m/court.mp3\nFile:/m/un%20blanc.mp3\nfile:///m/pl/../y.mp3\n",
         {"/home/a/b c.mp3", "/m/x.mp3", "/m/été.mp3", "/m/100%%2.mp3", "/m/court.mp3", "/m/un blanc.mp3",
          "/m/y.mp3"}},
        {"file URLs of Windows",
         "file:///C:/Musique/a%20b.mp3\nfile://D:\\b.mp3\nfile:///m/%E9t%E9.mp3\n",
         {"C:/Musique/a b.mp3", "D:/b.mp3", "/m/été.mp3"}},
        {"file URLs without a local path",
         "file://\nfile://localhost\nfile:///m/a%0Ab.mp3\nfile://serveur/p/a.mp3\n",
         {"file://serveur/p/a.mp3"}},
        {"file: without a slash is a name", "file:a.mp3\n", {"/home/u/Listes/file:a.mp3"}},
        {"a folder ending with / joins with one /",
         "a.mp3\n",
         {"/home/u/Listes/a.mp3"},
         "/home/u/Listes//liste.m3u"},
        {"a list at the root", "a.mp3\n", {"/a.mp3"}, "/liste.m3u"},
        {"a list without a folder keeps relative entries", "a.mp3\n", {"a.mp3"}, "liste.m3u"},
    });
}

TEST(PlayListReading, EmptyCutAndUtf16FilesOfEachFormat)
{
    // Each format gets the same five checks; the cut PLS fixture has no "[playlist]" line and is
    // still read, so that section line is not required.
    for (const char *name : {"liste.m3u", "liste.m3u8", "radio.pls"}) {
        SCOPED_TRACE(name);
        const bool pls = std::string_view(name).ends_with(".pls");
        const std::u16string lines = pls ? u"[playlist]\r\nFile1=/m/été.mp3\r\nFile2=Œuvre.ogg\r\n"
                                         : u"#EXTM3U\r\n/m/été.mp3\r\nŒuvre.ogg\r\n";
        // Both UTF-16 byte orders must yield these, so UTF-16 text also gets the relative join of
        // "Œuvre.ogg" to listFolder.
        const Entries both = {"/m/été.mp3", "/home/u/Listes/Œuvre.ogg"};
        // The cut case ends without a line end: its partial last entry is still read, and
        // checkReadCases requires truncated to stay false, so a missing final line end is not
        // reported as a cut.
        checkReadCases({
            {"empty", "", {}, listFolder / name},
            {"only a byte order mark", "\xEF\xBB\xBF", {}, listFolder / name},
            {"UTF-16 little-endian", utf16(lines, false), both, listFolder / name},
            {"UTF-16 big-endian", utf16(lines, true), both, listFolder / name},
            {"cut inside its last entry",
             pls ? "File1=/m/a.mp3\nFile2=/m/b.m" : "/m/a.mp3\n/m/b.m",
             {"/m/a.mp3", "/m/b.m"},
             listFolder / name},
        });
    }
}

TEST(PlayListReading, RelativeEntryJoinsWithOneSlash)
{
    const struct {
        const char *folder;
        const char *entry;
        const char *path;
    } cases[] = {
        {"/home/u/Listes", "a.mp3", "/home/u/Listes/a.mp3"},
        {"/home/u/Listes/", "a.mp3", "/home/u/Listes/a.mp3"},
        {"/home/u/Listes//", "Disque\\a.mp3", "/home/u/Listes/Disque/a.mp3"},
        {"/", "a.mp3", "/a.mp3"},
        {"", "a.mp3", "a.mp3"},
        {"/home/u/Listes/", "/m/a.mp3", "/m/a.mp3"},
    };
    // resolveEntry(entry, folder) joins with exactly one slash however many the folder ends with,
    // turns backslashes into slashes, keeps an absolute entry as it is and leaves a relative one
    // relative when the folder is empty.
    for (const auto &c : cases) {
        EXPECT_EQ(resolveEntry(c.entry, c.folder), c.path) << c.folder << " + " << c.entry;
    }
    // An empty entry names nothing, so no value comes back rather than the folder itself.
    EXPECT_EQ(resolveEntry("", "/home/u/Listes"), std::nullopt);
}

TEST(PlayListReading, PlsLines)
{
    const fs::path pls = listFolder / "radio.pls";
    // PLS order: when every File key has a number, entries sort by its value ("09" is 9, before
    // 10) and equal numbers keep line order (b.mp3 then b2.mp3); one File without a number puts
    // every entry in line order. Keys match in any case, blanks around "=" and the value are
    // trimmed, and the value is all that follows the first "=".
    checkReadCases({
        {"File lines only",
         "[playlist]\r\nFile1=/m/a.mp3\r\nTitle1=A\r\nLength1=215\r\nFile2=http://radio.example/flux\r\n"
         "NumberOfEntries=2\r\nVersion=2\r\n",
         {"/m/a.mp3", "http://radio.example/flux"},
         pls},
        {"by number when every File has one, in the order of the lines otherwise",
         "File2=/m/b.mp3\nFile10=/m/j.mp3\nFile1=/m/a.mp3\nFile09=/m/i.mp3\nFile2=/m/b2.mp3\n",
         {"/m/a.mp3", "/m/b.mp3", "/m/b2.mp3", "/m/i.mp3", "/m/j.mp3"},
         pls},
        {"a File without a number: the order of the lines",
         "File2=/m/b.mp3\nFile1=/m/a.mp3\nFile=/m/d.mp3\n",
         {"/m/b.mp3", "/m/a.mp3", "/m/d.mp3"},
         pls},
        {"keys in any case",
         "file1=/m/a.mp3\nFILE2=/m/b.mp3\n  File3=/m/c.mp3\nfIlE4=/m/d.mp3\n",
         {"/m/a.mp3", "/m/b.mp3", "/m/c.mp3", "/m/d.mp3"},
         pls},
        {"blanks around = and the entry do not count, the rest after the first = does",
         "File1= a.mp3\nFile2=/m/a=b.mp3\nFile3 = /m/c.mp3 \n\tFile4\t=\t/m/d.mp3\t\n",
         {"/home/u/Listes/a.mp3", "/m/a=b.mp3", "/m/c.mp3", "/m/d.mp3"},
         pls},
        {"other keys give nothing",
         "Files=/m/a.mp3\nFile 1=/m/b.mp3\nFile1x=/m/c.mp3\nMyFile1=/m/d.mp3\n",
         {},
         pls},
        {"no = or nothing after it", "File1 /m/a.mp3\nFile2=\nFile3=/m/c.mp3\n", {"/m/c.mp3"}, pls},
        {"made on Windows",
         "[playlist]\r\nFile1=Musique\\Chanson d'\xE9t\xE9.mp3\r\nFile2=C:\\b.mp3\r\n",
         {"/home/u/Listes/Musique/Chanson d'été.mp3", "C:/b.mp3"},
         pls},
        {"M3U lines give nothing", "#EXTM3U\n/m/a.mp3\n", {}, pls},
    });
}

TEST(PlayListReading, AtMost32766Entries)
{
    // truncated says only that more entries existed than were kept: exactly maxPlayListEntries
    // fits, one more sets it.
    const struct {
        std::size_t entries;
        bool truncated;
    } cases[] = {{32766, false}, {32767, true}, {40000, true}};
    for (const auto &c : cases) {
        // Directives between entries must not count.
        std::string bytes = "#EXTM3U\r\n";
        for (std::size_t i = 1; i <= c.entries; ++i) {
            // Each entry follows its own #EXTINF line, so a file of N entries has 2N + 1 lines;
            // the bound must count entries, not lines, or 32766 entries would already be cut.
            bytes += "#EXTINF:1,x\r\n/m/" + std::to_string(i) + ".mp3\r\n";
        }
        const PlayListRead read = readPlayListBytes(bytes, listFolder / "liste.m3u");
        // Every size reads to the same count; with the first location "/m/1.mp3" and the last
        // "/m/32766.mp3", this shows that maxPlayListEntries is 32766 and that the earliest
        // entries are the ones kept.
        ASSERT_EQ(read.entries.size(), maxPlayListEntries) << c.entries;
        EXPECT_EQ(read.entries.front().location, "/m/1.mp3");
        EXPECT_EQ(read.entries.back().location, "/m/32766.mp3");
        EXPECT_EQ(read.truncated, c.truncated) << c.entries;
    }
}

// 100000 lines of garbage, read as each format, must still open, stay within the entry bound and
// give only entries free of control bytes and valid as UTF-8, whatever bytes came in.
TEST(PlayListReading, GarbageLoadsWhatItCan)
{
    const std::string bytes = garbage(100000);
    for (const char *name : {"liste.m3u", "liste.m3u8", "liste.pls"}) {
        SCOPED_TRACE(name);
        const PlayListRead read = readPlayListBytes(bytes, listFolder / name);
        EXPECT_TRUE(read.opened);
        EXPECT_LE(read.entries.size(), maxPlayListEntries);
        for (const std::string &entry : locations(read.entries)) {
            // ASSERT stops the loop at the first bad entry, so one wrong decoding does not print
            // thousands of failures.
            ASSERT_FALSE(hasControlChar(entry)) << entry;
            ASSERT_TRUE(encoding::isValidUtf8(entry)) << entry;
        }
    }
    // At least the .m3u reading must find something, so the checks above cannot pass only because
    // every line was dropped.
    EXPECT_FALSE(readPlayListBytes(bytes, listFolder / "liste.m3u").entries.empty());
}

// Read from disk through LireListe: the upper-case ".M3U" still picks the M3U reader, the relative
// entry joins the folder the file sits in, and the single-byte accents decode as Windows-1252
// because the bytes are not UTF-8.
TEST(PlayListReading, FileMadeOnWindows)
{
    TempFolder folder;
    const fs::path list = folder.write("Ma liste.M3U", "#EXTM3U\r\n#EXTINF:215,Artiste - Titre\r\n"
                                                       "Musique\\Chanson d'\xE9t\xE9.mp3\r\n"
                                                       "C:\\Musique\\b.mp3\r\n"
                                                       "http://radio.example/flux\r\n");
    const PlayListRead read = LireListe(list);
    ASSERT_TRUE(read.opened) << read.error;
    const Entries expected = {(folder.path() / "Musique/Chanson d'été.mp3").string(), "C:/Musique/b.mp3",
                              "http://radio.example/flux"};
    EXPECT_EQ(locations(read.entries), expected);
}

TEST(PlayListReading, HugeFileReadUpToItsLastWholeLine)
{
    // The bound falls inside the "é" of the last line: cut there, the file
    // would no longer be valid UTF-8 and its first entry would be misread.
    const std::string first = "/m/été.mp3\n";
    // The first line plus this comment line come to M - 4 bytes (M being maxPlayListBytes), so the
    // next line's "/m/" sits at offsets M - 4 to M - 2 and its "é" at M - 1 and M: one byte inside
    // the bound, one past it.
    std::string bytes = first + "#" + std::string(maxPlayListBytes - 4 - first.size() - 2, 'x') + "\n";
    bytes += "/m/é.mp3\n";
    ASSERT_EQ(bytes.substr(maxPlayListBytes - 1, 2), "é");

    TempFolder folder;
    // LireListe keeps only the lines that end within the bound, so just the first entry survives
    // and truncated is set.
    const PlayListRead read = LireListe(folder.write("grande.m3u", bytes));
    ASSERT_TRUE(read.opened) << read.error;
    EXPECT_EQ(locations(read.entries), Entries{"/m/été.mp3"});
    EXPECT_TRUE(read.truncated);
}

TEST(PlayListReading, UnopenableListKeepsTheCallersList)
{
    TempFolder folder;
    // A folder named like a list must fail to open just as a missing file does, with its own
    // message.
    fs::create_directory(folder.path() / "dossier.pls");
    const struct {
        const char *name;
        const char *error; // start of the message
    } cases[] = {
        {"absente.m3u", "Impossible d'ouvrir la liste « absente.m3u » : "},
        {"dossier.pls", "Impossible d'ouvrir la liste « dossier.pls » : "},
    };
    for (const auto &c : cases) {
        const PlayListRead read = LireListe(folder.path() / c.name);
        EXPECT_FALSE(read.opened) << c.name;
        EXPECT_TRUE(read.entries.empty());
        EXPECT_TRUE(read.error.starts_with(c.error)) << read.error;
        // The message must go on past its start, so a reason always follows the colon.
        EXPECT_GT(read.error.size(), std::string_view(c.error).size() + 1) << "a reason follows";
    }
    // An unknown ending reads nothing, even when the file is missing.
    const PlayListRead other = LireListe(folder.path() / "absente.txt");
    EXPECT_TRUE(other.opened);
    EXPECT_TRUE(other.entries.empty());
}

// ---------------------------------------------------------------- writing

TEST(PlayListWriting, BytesOfTheFile)
{
    // The encoding is chosen per file: Windows-1252 when every character fits and its bytes would
    // not read back as UTF-8, UTF-8 otherwise and for an .m3u8 name in any case; every line ends
    // in CR LF, the last one too, and a name without an ending gets Windows-1252.
    const struct {
        const char *name;
        const char *file;
        Entries entries;
        std::string bytes;
    } cases[] = {
        {"Windows-1252 when every character fits",
         "liste.m3u",
         {"/m/Chanson d'été.mp3", "/m/5 €.mp3"},
         "/m/Chanson d'\xE9t\xE9.mp3\r\n/m/5 \x80.mp3\r\n"},
        {"plain ASCII",
         "liste.m3u",
         {"/m/a.mp3", "http://radio.example/flux"},
         "/m/a.mp3\r\nhttp://radio.example/flux\r\n"},
        {"UTF-8 when one character does not fit",
         "liste.m3u",
         {"/m/été.mp3", "/m/Ωμέγα.mp3"},
         "/m/\xC3\xA9t\xC3\xA9.mp3\r\n/m/\xCE\xA9\xCE\xBC\xCE\xAD\xCE\xB3\xCE\xB1.mp3\r\n"},
        {"UTF-8 for a .m3u8 name", "liste.M3U8", {"/m/été.mp3"}, "/m/\xC3\xA9t\xC3\xA9.mp3\r\n"},
        {"UTF-8 when Windows-1252 would read as UTF-8",
         "liste.m3u",
         {"/m/Ã©.mp3"},
         "/m/\xC3\x83\xC2\xA9.mp3\r\n"},
        {"the name as given, nothing added", "liste", {"/m/é.mp3"}, "/m/\xE9.mp3\r\n"},
        {"empty list, empty file", "vide.m3u", {}, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        const fs::path path = folder.path() / c.file;
        // writeM3u gives no value on success and a message otherwise; ASSERT_FALSE prints that
        // message when it fails.
        const auto error = writeM3u(path, untitled(c.entries));
        ASSERT_FALSE(error) << *error;
        EXPECT_EQ(TempFolder::readFile(path), c.bytes);
        // Only the list itself may remain in the folder, so any file used while writing must be
        // gone.
        EXPECT_EQ(folder.names(), std::vector<std::string>{c.file}) << "no temporary file left";
    }
}

TEST(PlayListWriting, TitlesSavedWithExtinf)
{
    // One of each: a title with a length, a length alone, a title alone, and a stream whose title
    // holds a comma.
    const std::vector<PlayListEntry> mixed = {
        {"/m/a.mp3", "Artiste - Titre", "245"},
        {"/m/b.mp3", "", "12"},
        {"/m/été.mp3", "Chanson d'été", ""},
        {"http://radio.example/flux", "Radio, en direct", "-1"},
    };
    // The header and #EXTINF lines appear only for entries with a title; a title without a usable
    // length (none, or "4:05") gets -1, a length without a title writes nothing, and line ends or
    // tabs in a title become blanks so it stays on one line.
    const struct {
        const char *name;
        const char *file;
        std::vector<PlayListEntry> entries;
        std::string bytes;
    } cases[] = {
        {"Windows-1252 when every character fits, -1 for a length not known", "liste.m3u", mixed,
         "#EXTM3U\r\n#EXTINF:245,Artiste - Titre\r\n/m/a.mp3\r\n/m/b.mp3\r\n#EXTINF:-1,Chanson "
         "d'\xE9t\xE9\r\n"
         "/m/\xE9t\xE9.mp3\r\n#EXTINF:-1,Radio, en direct\r\nhttp://radio.example/flux\r\n"},
        {"UTF-8 for a .m3u8 name",
         "liste.m3u8",
         {mixed[2]},
         "#EXTM3U\r\n#EXTINF:-1,Chanson d'\xC3\xA9t\xC3\xA9\r\n/m/\xC3\xA9t\xC3\xA9.mp3\r\n"},
        {"UTF-8 when a title does not fit Windows-1252",
         "liste.m3u",
         {{"/m/été.mp3", "Ωμέγα", "3"}},
         "#EXTM3U\r\n#EXTINF:3,\xCE\xA9\xCE\xBC\xCE\xAD\xCE\xB3\xCE\xB1\r\n/m/\xC3\xA9t\xC3\xA9.mp3\r\n"},
        {"a length without a title: saved as before", "liste.m3u", {{"/m/a.mp3", "", "245"}}, "/m/a.mp3\r\n"},
        {"a title is one line, a length a number",
         "liste.m3u",
         {{"/m/a.mp3", "Deux\nlignes\t", "4:05"}},
         "#EXTM3U\r\n#EXTINF:-1,Deux lignes\r\n/m/a.mp3\r\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        const fs::path path = folder.path() / c.file;
        const auto error = writeM3u(path, c.entries);
        ASSERT_FALSE(error) << *error;
        EXPECT_EQ(TempFolder::readFile(path), c.bytes);
    }
    // Read back: the same titles and locations, -1 where no length was known.
    const PlayListRead read = readPlayListBytes(m3uBytes(mixed, "liste.m3u"), listFolder / "liste.m3u");
    EXPECT_EQ(read.entries,
              (std::vector<PlayListEntry>{
                  mixed[0], {"/m/b.mp3", "", ""}, {"/m/été.mp3", "Chanson d'été", "-1"}, mixed[3]}));
}

TEST(PlayListWriting, AwkwardEntriesReadBack)
{
    // The U+FEFF entry is split into two literals so the hex escape stops at "\xBF": written as
    // one, "a" would be taken as one more hex digit of that escape.
    const Entries cases[] = {
        {"/m/Ã©.mp3", "/m/é.mp3"}, // Windows-1252 bytes that would be valid UTF-8
        {"ï»¿/m/é.mp3"},           // Windows-1252 bytes that would look like a byte order mark
        {"\xEF\xBB\xBF"
         "a.mp3"},                   // an entry that begins with U+FEFF
        {"/m/\xC2\x81\xC2\x9D.mp3"}, // C1 controls Windows-1252 keeps
        {"/m/\xC2\x80.mp3"},         // a C1 control it does not
    };
    // Each awkward location is written under both endings and read back from the bytes, and must
    // come back unchanged; the bare name has no folder, so the relative "a.mp3" entry stays
    // relative.
    for (const Entries &entries : cases) {
        for (const char *name : {"liste.m3u", "liste.m3u8"}) {
            const PlayListRead read = readPlayListBytes(m3uBytes(untitled(entries), name), name);
            EXPECT_EQ(locations(read.entries), entries) << name << " " << entries.front();
        }
    }
}

TEST(PlayListWriting, PlsSavedAsM3uReadsTheSame)
{
    TempFolder folder;
    const fs::path pls = folder.write("radio.pls", "[playlist]\r\n"
                                                   "File1=Musique\\Chanson d'\xE9t\xE9.mp3\r\nTitle1=x\r\n"
                                                   "File2=/m/a b.mp3\r\n"
                                                   "File3=file:///m/%C5%93uvre.ogg\r\n"
                                                   "File4=http://radio.example/flux\r\n"
                                                   "File5=C:\\Musique\\c.mp3\r\n"
                                                   "NumberOfEntries=5\r\n");
    // The PLS is read first and its relative and Windows entries come out resolved, so the M3U
    // written in another folder holds the same text and reads back to the same titles and
    // locations.
    const PlayListRead first = LireListe(pls);
    ASSERT_EQ(first.entries.size(), 5u);
    EXPECT_EQ(first.entries.front().title, "x");

    fs::create_directory(folder.path() / "ailleurs");
    const fs::path m3u = folder.path() / "ailleurs" / "copie.m3u";
    ASSERT_FALSE(writeM3u(m3u, first.entries));
    // shown compares titles too, so Title1 "x" must survive the trip as an #EXTINF line.
    EXPECT_EQ(shown(LireListe(m3u).entries), shown(first.entries));
}

TEST(PlayListWriting, ReplacesAnExistingFile)
{
    TempFolder folder;
    const fs::path path = folder.write("liste.m3u", "/m/ancien.mp3\r\n/m/autre.mp3\r\n");
    // Writing over a list replaces its content whole: both old lines are gone and no second file
    // stays beside it.
    ASSERT_FALSE(writeM3u(path, untitled({"/m/nouveau.mp3"})));
    EXPECT_EQ(TempFolder::readFile(path), "/m/nouveau.mp3\r\n");
    EXPECT_EQ(folder.names(), std::vector<std::string>{"liste.m3u"});
}

TEST(PlayListWriting, FailureLeavesEverythingAsItWas)
{
    TempFolder folder;
    // No such folder.
    const auto missing = writeM3u(folder.path() / "absent" / "liste.m3u", untitled({"/m/a.mp3"}));
    ASSERT_TRUE(missing);
    // The message names the file by its last part only, not by its folder.
    EXPECT_TRUE(missing->starts_with("Impossible d'enregistrer la liste « liste.m3u » : ")) << *missing;
    EXPECT_TRUE(folder.names().empty());

    // A folder stands where the file should go: it keeps what it holds.
    fs::create_directory(folder.path() / "liste.m3u");
    folder.write("liste.m3u/dedans.mp3", "x");
    // Writing onto a folder fails, and the folder and what it holds must be left untouched.
    const auto blocked = writeM3u(folder.path() / "liste.m3u", untitled({"/m/a.mp3"}));
    ASSERT_TRUE(blocked);
    EXPECT_TRUE(fs::is_directory(folder.path() / "liste.m3u"));
    EXPECT_EQ(TempFolder::readFile(folder.path() / "liste.m3u" / "dedans.mp3"), "x");
    EXPECT_EQ(folder.names(), std::vector<std::string>{"liste.m3u"}) << "no temporary file left";
}

// ---------------------------------------------------------------- entries

namespace {

// What checkPlayEntry says of an entry: the text the engine gets, or why
// the entry is refused.
struct Verdict {
    // accepted tells which of target or reason text holds; the defaulted comparison lets EXPECT_EQ
    // compare whole verdicts.
    bool accepted;
    std::string text;
    bool operator==(const Verdict &) const = default;
};

Verdict plays(std::string target)
{
    return {true, std::move(target)};
}

Verdict refused(std::string reason)
{
    return {false, std::move(reason)};
}

Verdict verdictOf(std::string_view entry)
{
    const PlayEntryVerdict verdict = checkPlayEntry(entry);
    // Takes the target when accepted and the reason otherwise, so one field holds what the case
    // compares.
    return {verdict.accepted, verdict.accepted ? verdict.target : verdict.reason};
}

// Lets gtest print a verdict as "lu : …" or "refusé : …" when a comparison fails.
std::ostream &operator<<(std::ostream &out, const Verdict &verdict)
{
    return out << (verdict.accepted ? "lu : " : "refusé : ") << verdict.text;
}

// The refusal for a scheme outside the listed ones; the scheme appears in lower case, as the later
// "AV" and "Hex" cases show.
std::string unsupported(const char *scheme)
{
    return "protocole « "s + scheme +
           " » non pris en charge : seuls les fichiers et les adresses http, https, rtsp, rtmp, rtmps, mms, "
           "mmsh, "
           "udp, rtp et srt sont lus";
}

const std::string windowsDrive = "un chemin de lecteur Windows ne peut pas être lu ici";
const std::string relative = "chemin relatif : le chemin complet du fichier est attendu";
const std::string listRefused = "c'est une liste de lecture : ouvrez-la pour en lire les entrées";
const std::string folderRefused = "c'est un dossier : ajoutez-le pour en lire les fichiers";

// "@" in a fixture text stands for the test's folder.
std::string at(const TempFolder &folder, std::string text)
{
    // Replaces each "@" with the folder path; i then moves to the last inserted character, so the
    // next search starts after the insertion and an "@" inside the path is not replaced again.
    // With an 8-character path and "@" at 0, i becomes 7 and the search resumes at 8.
    for (std::size_t i = text.find('@'); i != std::string::npos; i = text.find('@', i + 1)) {
        text.replace(i, 1, folder.path().string());
        i += folder.path().string().size() - 1;
    }
    return text;
}

// Media, a folder, and lists naming lists, for the readings below.
void writeNestedFixture(const TempFolder &folder)
{
    // Every album file, whatever its ending, holds list text naming "/m/jamais.mp3", which no
    // expectation contains, so a file wrongly read as a list shows up as an extra entry.
    folder.write("media/a.mp3", "x");
    for (const char *name : {"02 Fin.flac", "01 Début.mp3", "Pochette.jpg", "notes.txt", "autre.m3u"})
        folder.write("album/"s + name, "#EXTM3U\n/m/jamais.mp3\n");
    // A folder whose name ends in ".mp3" must stay out of the album's playable files.
    fs::create_directory(folder.path() / "album" / "sous.mp3");
    folder.write("listes/imbriquee.m3u8", "#EXTM3U\r\n../media/a.mp3\r\nc.mp3\r\n");
    folder.write("listes/radio.PLS", "[playlist]\nFile1=http://radio.example/flux\nFile2=av://lavfi:sine\n");
    // a.m3u and b.m3u name each other, so their reading ends only if a list already read is not
    // read again.
    folder.write("boucles/a.m3u", "a.mp3\nb.m3u\n");
    folder.write("boucles/b.m3u", "b.mp3\na.m3u\n");
    // A chain of four lists, each naming the next, for the bound on nesting.
    folder.write("profond/1.m3u", "1.mp3\n2.m3u\n");
    folder.write("profond/2.m3u", "2.mp3\n3.m3u\n");
    folder.write("profond/3.m3u", "3.mp3\n4.m3u\n");
    folder.write("profond/4.m3u", "4.mp3\n");
    fs::create_directory(folder.path() / "dossier.pls");
    // A FIFO with no writer: opening it for reading waits for one, so the case naming it also
    // checks that the reading returns. An ASSERT here leaves only this helper, which is why
    // callers wrap it in ASSERT_NO_FATAL_FAILURE.
    ASSERT_EQ(::mkfifo((folder.path() / "tube.m3u").c_str(), 0600), 0) << "a list nobody writes to";
}

} // namespace

TEST(Transport, PlayableFilesOfAFolderSortedByName)
{
    TempFolder folder;
    for (const char *name : {"b.MP3", "A.ogg", "c.txt", "notes.m3u", "clip.mkv", "Zed.flac"})
        std::ofstream(folder.path() / name) << "x";
    std::filesystem::create_directory(folder.path() / "sub.mp3");
    std::vector<std::string> names;
    for (const auto &path : playableFilesIn(folder.path()))
        names.push_back(path.filename().string());
    // Sorted by name without regard to case ("b.MP3" before "clip.mkv", "Zed.flac" last), endings
    // matched in any case, and the "sub.mp3" folder, "c.txt" and "notes.m3u" left out.
    EXPECT_EQ(names, (std::vector<std::string>{"A.ogg", "b.MP3", "clip.mkv", "Zed.flac"}));
    // A missing folder gives an empty result rather than an error.
    EXPECT_TRUE(playableFilesIn(folder.path() / "absent").empty());
}

TEST(PlayEntries, ListEntriesExpandedAndChecked)
{
    TempFolder folder;
    ASSERT_NO_FATAL_FAILURE(writeNestedFixture(folder));
    // What every reading of media/a.mp3 must give: accepted, with the absolute path as target.
    const Verdict plainFile = plays(at(folder, "@/media/a.mp3"));
    // Lists nest at most three below the one read: from liste.m3u, the lists 1.m3u, 2.m3u and
    // 3.m3u are read, while 4.m3u, a fourth level down, gives nothing.
    const struct {
        const char *name;
        std::string lines; // of the list "@/liste.m3u"
        // Pairs of an expected location, with "@" still in it, and the verdict checkPlayEntry must
        // give for it.
        std::vector<std::pair<std::string, Verdict>> gives;
    } cases[] = {
        {"a local file", "media/a.mp3", {{"@/media/a.mp3", plainFile}}},
        {"a file URL", "file://@/media/a.mp3", {{"@/media/a.mp3", plainFile}}},
        {"an http URL",
         "http://radio.example/flux?a=1",
         {{"http://radio.example/flux?a=1", plays("http://radio.example/flux?a=1")}}},
        {"an https URL in capitals",
         "HTTPS://Radio.Example/Flux.ogg",
         {{"HTTPS://Radio.Example/Flux.ogg", plays("HTTPS://Radio.Example/Flux.ogg")}}},
        {"a device of the engine", "av://lavfi:sine", {{"av://lavfi:sine", refused(unsupported("av"))}}},
        {"a network stream",
         "rtsp://camera.example/live",
         {{"rtsp://camera.example/live", plays("rtsp://camera.example/live")}}},
        // Without "//" no scheme is read in a list: a relative name, which
        // may hold a ":", joins the list's folder. The engine then gets a
        // path, never the prefix (alone, the prefix is refused: see below).
        {"an engine prefix without slashes is a name beside the list",
         "lavfi:anullsrc",
         {{"@/lavfi:anullsrc", plays(at(folder, "@/lavfi:anullsrc"))}}},
        {"a Windows drive", "C:\\Musique\\a.mp3", {{"C:/Musique/a.mp3", refused(windowsDrive)}}},
        {"nested lists give their entries in place, relative ones from their own folder",
         "listes/imbriquee.m3u8\nlistes/radio.PLS",
         {{"@/media/a.mp3", plainFile},
          {"@/listes/c.mp3", plays(at(folder, "@/listes/c.mp3"))},
          {"http://radio.example/flux", plays("http://radio.example/flux")},
          {"av://lavfi:sine", refused(unsupported("av"))}}},
        {"the list itself, however spelt, gives nothing", "liste.m3u\n./liste.m3u\n@//liste.m3u", {}},
        {"two lists naming each other: each read once",
         "boucles/a.m3u",
         {{"@/boucles/a.mp3", plays(at(folder, "@/boucles/a.mp3"))},
          {"@/boucles/b.mp3", plays(at(folder, "@/boucles/b.mp3"))}}},
        {"four lists deep: the fourth is not read and gives nothing, nor stays",
         "profond/1.m3u",
         {{"@/profond/1.mp3", plays(at(folder, "@/profond/1.mp3"))},
          {"@/profond/2.mp3", plays(at(folder, "@/profond/2.mp3"))},
          {"@/profond/3.mp3", plays(at(folder, "@/profond/3.mp3"))}}},
        {"a folder gives its playable files by name",
         "album",
         {{"@/album/01 Début.mp3", plays(at(folder, "@/album/01 Début.mp3"))},
          {"@/album/02 Fin.flac", plays(at(folder, "@/album/02 Fin.flac"))},
          {"@/album/Pochette.jpg", plays(at(folder, "@/album/Pochette.jpg"))}}},
        {"lists that cannot be read give nothing: missing, a pipe, a folder",
         "absente.m3u\ntube.m3u\ndossier.pls",
         {}},
    };

    std::string allLines;
    Entries allEntries;
    // Each case rewrites liste.m3u in the same folder, so only the fixture and the current list
    // are there.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // "@" becomes the folder path before writing, and a final line end is added.
        const fs::path list = folder.write("liste.m3u", at(folder, c.lines) + "\n");
        const PlayListRead read = LireListe(list);
        ASSERT_TRUE(read.opened) << read.error;
        EXPECT_TRUE(read.error.empty());
        EXPECT_FALSE(read.truncated);
        Entries expected;
        for (const auto &[entry, verdict] : c.gives)
            expected.push_back(at(folder, entry));
        ASSERT_EQ(locations(read.entries), expected);
        for (std::size_t i = 0; i < expected.size(); ++i)
            EXPECT_EQ(verdictOf(expected[i]), c.gives[i].second) << expected[i];
        // Collects every case's lines and expected entries for the single combined list read
        // below.
        allLines += at(folder, c.lines) + "\n";
        allEntries.insert(allEntries.end(), expected.begin(), expected.end());
    }
    // All in one list: each gives the same, in place.
    EXPECT_EQ(locations(LireListe(folder.write("liste.m3u", allLines)).entries), allEntries);
}

TEST(PlayEntries, Verdicts)
{
    TempFolder folder;
    // An M3U with "#EXT-X-" lines is a stream's own list; without, a list.
    const fs::path hls = folder.write("direct.m3u8", "#EXTM3U\n#EXT-X-VERSION:3\n#EXTINF:6.0,\nseg1.ts\n");
    // "# EXT-X-" has a blank after its "#", so it is no #EXT-X- line and simple.m3u8 stays a plain
    // list; radio.pls has such a line but is a PLS, and is still refused as a list.
    const fs::path plain =
        folder.write("simple.m3u8", "#EXTM3U\n#EXTINF:6.0,\nseg1.ts\n# EXT-X- plus loin\n");
    folder.write("radio.pls", "[playlist]\n#EXT-X-VERSION:3\nFile1=http://radio.example/flux\n");
    // The accepted cases show what is not checked: a missing file still plays, file URLs become
    // their paths, and a scheme keeps its letters' case in the target.
    const struct {
        std::string entry;
        Verdict verdict;
    } cases[] = {
        {"/m/a.mp3", plays("/m/a.mp3")},
        {"/m/Chanson d'été (1).ogg", plays("/m/Chanson d'été (1).ogg")},
        {"//serveur/partage/a.mp3", plays("//serveur/partage/a.mp3")},
        {"/m/absent.mp3", plays("/m/absent.mp3")},
        {"file:///m/a%20b.mp3", plays("/m/a b.mp3")},
        {"FILE://localhost/m/x.mp3", plays("/m/x.mp3")},
        {"http://radio.example/flux?a=1&b=2", plays("http://radio.example/flux?a=1&b=2")},
        {"HtTpS://x.example/a b.ogg", plays("HtTpS://x.example/a b.ogg")},
        {"file:/m/a.mp3", plays("/m/a.mp3")},
        // The network streams the engine is given unchanged.
        {"rtsp://camera.example:554/live", plays("rtsp://camera.example:554/live")},
        {"RTMP://tv.example/app/flux", plays("RTMP://tv.example/app/flux")},
        {"rtmps://tv.example/app", plays("rtmps://tv.example/app")},
        {"mms://radio.example/flux", plays("mms://radio.example/flux")},
        {"mmsh://radio.example/flux", plays("mmsh://radio.example/flux")},
        {"udp://239.0.0.1:1234", plays("udp://239.0.0.1:1234")},
        {"rtp://@239.0.0.1:5004", plays("rtp://@239.0.0.1:5004")},
        {"srt://relais.example:9000?mode=caller", plays("srt://relais.example:9000?mode=caller")},
        {"http://radio.example/liste.m3u", plays("http://radio.example/liste.m3u")},
        // A stream's own list: the engine plays it whole.
        {hls.string(), plays(hls.string())},
        {"file://" + hls.string(), plays(hls.string())},

        {"", refused("entrée vide")},
        {"/m/a.mp3\0av://lavfi:sine"s, refused("caractère nul dans le nom")},
        {"a.mp3", refused(relative)},
        {"../a.mp3", refused(relative)},
        {"~/a.mp3", refused(relative)},
        {"-", refused(relative)},
        {" /m/a.mp3", refused(relative)},
        {"C:\\Musique\\a.mp3", refused(windowsDrive)},
        {"c:/Musique/a.mp3", refused(windowsDrive)},
        {"d:b.mp3", refused(windowsDrive)},
        {"file:///C:/Musique/a.mp3", refused(windowsDrive)},
        {"file://serveur/p/a.mp3", refused("adresse « file » sans chemin de cet ordinateur")},
        {"file://", refused("adresse « file » incomplète")},
        {"file:m/a.mp3", refused("adresse « file » incomplète")},
        {"http://", refused("adresse « http » incomplète")},
        {"https:radio.example", refused("adresse « https » incomplète")},
        {"rtsp:/camera.example", refused("adresse « rtsp » incomplète")},
        {"SRT://", refused("adresse « srt » incomplète")},
        {"/m/liste.m3u", refused(listRefused)},
        {plain.string(), refused(listRefused)},
        {(folder / "radio.pls").string(), refused(listRefused)},
        {"file:///m/Radio.PLS", refused(listRefused)},
        {folder.path().string(), refused(folderRefused)},
        {"file://" + folder.path().string() + "/", refused(folderRefused)},
    };
    // Nothing is trimmed: a leading blank makes " /m/a.mp3" relative, as are "~/" and "-"; a
    // scheme with nothing after it, or without "//" (except "file:/"), is incomplete; and a local
    // name with a list's ending is refused even when no such file exists.
    for (const auto &c : cases) {
        EXPECT_EQ(verdictOf(c.entry), c.verdict) << c.entry;
    }

    // Every other scheme or prefix of the engine, named in lower case.
    const struct {
        // The refusal names the scheme in lower case, whether written with "://" or a lone ":"
        // ("av:lavfi:sine"), and names close to allowed ones ("rtspu", "mmst", "udp+x", "http+x")
        // are refused too.
        const char *entry;
        const char *scheme;
    } others[] = {
        {"av://lavfi:sine", "av"},
        {"AV://lavfi:sine", "av"},
        {"av:lavfi:sine", "av"},
        {"lavfi://sine", "lavfi"},
        {"lavfi:anullsrc", "lavfi"},
        {"dvd://1", "dvd"},
        {"bd://", "bd"},
        {"cdda://", "cdda"},
        {"smb://serveur/a.mp3", "smb"},
        {"ytdl://x", "ytdl"},
        {"udp+x://1.2.3.4:5", "udp+x"},
        {"rtspu://c/d", "rtspu"},
        {"mmst://e", "mmst"},
        {"ftp://f/a.mp3", "ftp"},
        {"memory://abc", "memory"},
        {"fd://0", "fd"},
        {"edl:///m/a.mp3", "edl"},
        {"null://", "null"},
        {"mf://*.png", "mf"},
        {"Hex://41", "hex"},
        {"http+x://a", "http+x"},
    };
    for (const auto &c : others) {
        EXPECT_EQ(verdictOf(c.entry), refused(unsupported(c.scheme))) << c.entry;
    }
}

TEST(PlayEntries, WhatOnePathAdds)
{
    // entriesFor adds what one path stands for without judging it: a missing file or refused
    // scheme is kept for checkPlayEntry at play time, a URL is never fetched, and a relative path
    // stays as written.
    TempFolder folder;
    ASSERT_NO_FATAL_FAILURE(writeNestedFixture(folder));
    const struct {
        const char *name;
        std::string path;
        // The NUL case keeps the whole name, NUL included: taking it as the folder "@/album"
        // before the NUL would have added the album's files.
        Entries entries;
    } cases[] = {
        {"a file", "@/media/a.mp3", {"@/media/a.mp3"}},
        {"a file not there: itself", "@/media/absent.mp3", {"@/media/absent.mp3"}},
        {"a file URL: its path", "file://@/media/a.mp3", {"@/media/a.mp3"}},
        {"a list: its entries, nested ones expanded",
         "@/profond/2.m3u",
         {"@/profond/2.mp3", "@/profond/3.mp3", "@/profond/4.mp3"}},
        {"a list as a file URL", "file://@/boucles/a.m3u", {"@/boucles/a.mp3", "@/boucles/b.mp3"}},
        {"a folder: its playable files",
         "@/album/",
         {"@/album/01 Début.mp3", "@/album/02 Fin.flac", "@/album/Pochette.jpg"}},
        {"a list that cannot be read: nothing", "@/absente.m3u", {}},
        {"a URL: itself, never fetched",
         "http://radio.example/liste.m3u",
         {"http://radio.example/liste.m3u"}},
        {"refused, but added: checked when played", "av://lavfi:sine", {"av://lavfi:sine"}},
        {"a relative path: itself", "album", {"album"}},
        {"a name cut by a NUL is not the folder before it", "@/album\0/x.mp3"s, {"@/album\0/x.mp3"s}},
        {"nothing", "", {}},
    };
    for (const auto &c : cases) {
        Entries expected;
        for (const std::string &entry : c.entries)
            expected.push_back(at(folder, entry));
        // "@" is replaced in the path and in the expected entries alike, so the comparison is on
        // real folder paths.
        EXPECT_EQ(locations(entriesFor(at(folder, c.path))), expected) << c.name;
    }
}

TEST(PlayEntries, NestedListsStayWithinTheBounds)
{
    TempFolder folder;
    std::string big;
    // grande.m3u holds exactly maxPlayListEntries entries; with "/m/avant.mp3" first, the shared
    // bound leaves room for only 32765 of them, so the last kept is "/m/32765.mp3" and
    // "/m/apres.mp3" is dropped.
    for (std::size_t i = 1; i <= maxPlayListEntries; ++i)
        big += "/m/" + std::to_string(i) + ".mp3\n";
    folder.write("grande.m3u", big);
    const PlayListRead full =
        LireListe(folder.write("liste.m3u", "/m/avant.mp3\ngrande.m3u\n/m/apres.mp3\n"));
    ASSERT_EQ(full.entries.size(), maxPlayListEntries);
    EXPECT_EQ(full.entries.front().location, "/m/avant.mp3");
    EXPECT_EQ(full.entries.back().location, "/m/32765.mp3");
    EXPECT_TRUE(full.truncated);

    // Ten thousand small lists named: each counts 4 KiB, so the first
    // maxPlayListBytes / 4 KiB are read; the entries after them stay.
    folder.write("petite.m3u", "/m/p.mp3\n");
    std::string many;
    for (int i = 0; i < 10000; ++i)
        many += "petite.m3u\n";
    const PlayListRead bounded = LireListe(folder.write("liste.m3u", many + "/m/fin.mp3\n"));
    // One "/m/p.mp3" for each small list read, maxPlayListBytes / 4096 of them, then the entry
    // that follows all the named lists; the unread petite.m3u lines add nothing.
    Entries expected(maxPlayListBytes / 4096, "/m/p.mp3");
    expected.push_back("/m/fin.mp3");
    EXPECT_EQ(locations(bounded.entries), expected);
    EXPECT_TRUE(bounded.truncated);
}

// ---------------------------------------------------------------- lists from the network

namespace {

// Fetches from a table of answers, as a server would give them, and keeps
// the addresses asked. An address it does not know does not answer.
struct Answers {
    // Address, then answer; the first match wins.
    std::vector<std::pair<std::string, FetchedAddress>> answers;
    // Every call in order, known address or not, so a case can check which lists were fetched and
    // how often.
    std::vector<std::string> asked;

    FetchAddress fetcher()
    {
        // Captures this, so the Answers must outlive every fetcher it gave out.
        return [this](const std::string &url) {
            asked.push_back(url);
            for (const auto &[address, answer] : answers)
                if (address == url) return answer;
            // An unknown address fails with the message the command prints for an address that
            // does not answer.
            return FetchedAddress{FetchedAddress::Kind::Failed,
                                  url,
                                  {},
                                  PlayListFormat::None,
                                  "l'adresse « " + url + " » ne répond pas"};
        };
    }
};

// The answer for a list: url is the final address, which may differ from the one asked, as after a
// redirect, and relative entries join against it.
FetchedAddress list(std::string url, std::string bytes, PlayListFormat format = PlayListFormat::M3u)
{
    return {FetchedAddress::Kind::List, std::move(url), std::move(bytes), format, {}};
}

// An address that turned out to be a stream: no bytes and no format.
FetchedAddress stream(std::string url)
{
    return {FetchedAddress::Kind::Stream, std::move(url), {}, PlayListFormat::None, {}};
}

// The refusal for an entry of a fetched list that is not a network stream.
std::string notAStream(const std::string &entry)
{
    return "l'entrée « " + entry + " » d'une liste téléchargée n'est pas un flux du réseau";
}

} // namespace

TEST(FetchedLists, OnlyNetworkStreamsRelativeOnesJoined)
{
    // The list's address carries a query and a fragment, which the relative joins below drop; an
    // entry of only "?d=2" keeps the path and takes its own query.
    const std::string url = "http://radio.example/listes/radios.m3u?jeton=1#haut";
    const struct {
        const char *name;
        std::string bytes;
        PlayListFormat format;
        Entries entries;  // shown: title, tab, location
        Entries refusals; // the entries refused, as written
        // Set when the fetched text is a stream's own list; the read then gives the list's address
        // as its single entry and ignores the lines in it.
        bool streamList = false;
    } cases[] = {
        {"network streams as they are, titles kept",
         "#EXTM3U\n#EXTINF:-1,Radio\nhttp://radio.example:8000/flux\nRTSP://cam.example/live\nmms://"
         "a.example/b\n"
         "srt://relais.example:9000\n",
         PlayListFormat::M3u,
         {"Radio\thttp://radio.example:8000/flux", "\tRTSP://cam.example/live", "\tmms://a.example/b",
          "\tsrt://relais.example:9000"},
         {}},
        {"relative entries joined as a browser joins them",
         "a.mp3\n../b.mp3\n./sous/../c.aac?x=1\nsous dossier/é.mp3\n?d=2\n\\\\serveur\\x.mp3\nautre.pls\n",
         PlayListFormat::M3u,
         {"\thttp://radio.example/listes/a.mp3", "\thttp://radio.example/b.mp3",
          "\thttp://radio.example/listes/c.aac?x=1",
          "\thttp://radio.example/listes/sous%20dossier/%C3%A9.mp3",
          "\thttp://radio.example/listes/radios.m3u?d=2", "\thttp://radio.example/listes/autre.pls"},
         {"\\\\serveur\\x.mp3"}},
        {"local paths and every other scheme refused",
         "/etc/passwd\nfile:///etc/passwd\nfile:/etc/passwd\nC:\\Musique\\a.mp3\nav://"
         "lavfi:sine\nlavfi:anullsrc\n"
         "smb://serveur/a.mp3\n//serveur/b.mp3\nftp://f.example/a.mp3\nhttp://radio.example/ok.mp3\n",
         PlayListFormat::M3u,
         {"\thttp://radio.example/ok.mp3"},
         {"/etc/passwd", "file:///etc/passwd", "file:/etc/passwd", "C:\\Musique\\a.mp3", "av://lavfi:sine",
          "lavfi:anullsrc", "smb://serveur/a.mp3", "//serveur/b.mp3", "ftp://f.example/a.mp3"}},
        {"a PLS, its titles by number",
         "[playlist]\nnumberofentries=9\nFile2=deux.ogg\nTitle2=Deux\nFile1 = https://radio.example/un\n"
         "Title1=Un\nFile3=/home/u/a.mp3\n",
         PlayListFormat::Pls,
         {"Un\thttps://radio.example/un", "Deux\thttp://radio.example/listes/deux.ogg"},
         {"/home/u/a.mp3"}},
        {"told no format: a PLS by its section, an M3U otherwise",
         "\r\n[Playlist]\r\nFile1=un.mp3\r\n",
         PlayListFormat::None,
         {"\thttp://radio.example/listes/un.mp3"},
         {}},
        {"a stream's own list is the address itself",
         "#EXTM3U\n#EXT-X-TARGETDURATION:6\n#EXTINF:6,\nseg1.ts\n/etc/passwd\n",
         PlayListFormat::M3u,
         {"\t" + url},
         {},
         true},
    };
    // readFetchedList only parses: relative names join the address, and lists named inside, such
    // as autre.pls, are kept as entries without being fetched.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const PlayListRead read = readFetchedList(c.bytes, url, c.format);
        EXPECT_TRUE(read.opened);
        EXPECT_EQ(shown(read.entries), c.entries);
        Entries refusals;
        for (const std::string &entry : c.refusals)
            refusals.push_back(notAStream(entry));
        // Refusals come in line order, each with the entry as written, so "\\\\serveur\\x.mp3" is
        // reported with its backslashes.
        EXPECT_EQ(read.refusals, refusals);
        EXPECT_EQ(read.streamList, c.streamList);
    }
    // An address without a server gives nothing to join to.
    const PlayListRead lost =
        readFetchedList("a.mp3\nhttp://radio.example/b.mp3\n", "http://", PlayListFormat::M3u);
    // With no server in the address a relative entry has nothing to join to and is refused, while
    // an absolute stream address still passes.
    EXPECT_EQ(locations(lost.entries), Entries{"http://radio.example/b.mp3"});
    EXPECT_EQ(lost.refusals, Entries{notAStream("a.mp3")});
}

TEST(FetchedLists, NetworkStreamsAndListAddresses)
{
    // isListAddress needs an http or https stream whose path, not its query, its host or an inner
    // segment, ends in .m3u, .m3u8 or .pls in any case; the rtsp case shows other stream schemes
    // never count.
    const struct {
        const char *text;
        bool stream;
        bool listAddress;
    } cases[] = {
        {"http://radio.example/flux", true, false},
        {"HTTPS://radio.example/Liste.M3U8", true, true},
        {"http://radio.example/radio.pls?session=1#x", true, true},
        {"http://radio.example/radio.m3u/flux.mp3", true, false},
        {"http://radio.example/flux?format=.m3u", true, false},
        {"http://radio.example.m3u", true, false},
        {"rtsp://cam.example/live.m3u", true, false},
        {"rtmp://a", true, false},
        {"mmsh://a/b", true, false},
        {"udp://@:1234", true, false},
        {"http://", false, false},
        {"http:/radio.example/a.m3u", false, false},
        {"file:///m/a.m3u", false, false},
        {"/m/a.m3u", false, false},
        {"ftp://f.example/a.m3u", false, false},
        {"rtspu://a", false, false},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(isNetworkStream(c.text), c.stream) << c.text;
        EXPECT_EQ(isListAddress(c.text), c.listAddress) << c.text;
    }
    // isStreamList wants an #EXT-X- line among the lines, past a byte order mark, with a lone CR
    // taken as a line end; a leading blank, a tag in mid-line or a lower-case tag does not count.
    EXPECT_TRUE(isStreamList("\xEF\xBB\xBF#EXTM3U\r\n#EXT-X-VERSION:3\r\n"));
    EXPECT_TRUE(isStreamList("#EXTM3U\r#EXT-X-ENDLIST"));
    EXPECT_FALSE(isStreamList("#EXTM3U\n #EXT-X-VERSION:3\n/m/a.mp3 #EXT-X-\n#ext-x-version:3\n"));
}

// ---------------------------------------------------------------- kinetrope --lire-liste

namespace {

struct CommandRun {
    // Stays -1 when the command could not be started or did not exit normally.
    int status = -1;
    std::string out;
    Entries messages; // the lines of standard error that the command wrote
};

// Splits on LF; a last piece without its LF is kept, while a final LF adds no empty line, so
// "a\nb" and "a\nb\n" both give {"a", "b"} and "" gives none.
Entries linesOf(const std::string &text)
{
    Entries lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    if (start < text.size()) lines.push_back(text.substr(start));
    return lines;
}

// Keeps only the lines starting with the 12-byte "kinetrope : " prefix, without it, so other
// output on standard error is ignored.
Entries commandMessages(const std::string &err)
{
    Entries messages;
    for (const std::string &line : linesOf(err))
        if (line.starts_with("kinetrope : ")) messages.push_back(line.substr(12));
    return messages;
}

// Runs `kinetrope --lire-liste ARGUMENTS` in `folder` as a user runs it,
// with a home, configuration, data, runtime and temporary folder of its own,
// which `home` names; without the program (a build without windows), the
// same command in this process.
CommandRun readListCommand(const fs::path &folder, const Entries &arguments, const fs::path &home)
{
    CommandRun run;
#ifdef KINETROPE_EXECUTABLE
    // Each folder variable set below points inside home, so the command writes nothing in the real
    // user's folders and the final check sees anything it wrote.
    for (const char *sub : {"config", "data", "cache", "runtime", "tmp"})
        fs::create_directories(home / sub);
    // The runtime folder gets owner-only access, which the XDG base directory rules ask of
    // XDG_RUNTIME_DIR.
    fs::permissions(home / "runtime", fs::perms::owner_all, fs::perm_options::replace);
    // Single quotes make the shell take each text literally; a quote inside would end the quoting
    // early, so such a text fails the case instead.
    const auto quoted = [](const std::string &text) {
        EXPECT_EQ(text.find('\''), std::string::npos) << text;
        return "'" + text + "'";
    };
    std::string command = "cd " + quoted(folder.string()) + " && HOME=" + quoted(home.string()) +
                          " XDG_CONFIG_HOME=" + quoted((home / "config").string()) +
                          " XDG_DATA_HOME=" + quoted((home / "data").string()) +
                          " XDG_CACHE_HOME=" + quoted((home / "cache").string()) +
                          " XDG_RUNTIME_DIR=" + quoted((home / "runtime").string()) +
                          " TMPDIR=" + quoted((home / "tmp").string()) + " " + quoted(KINETROPE_EXECUTABLE) +
                          " --lire-liste";
    for (const std::string &argument : arguments)
        command += " " + quoted(argument);
    // Standard error goes to a file beside home rather than inside it, so the check that home
    // holds only folders is not tripped by this file.
    const fs::path errors = home.parent_path() / (home.filename().string() + ".err");
    command += " 2>" + quoted(errors.string());
    // popen reads only standard output, which is why standard error was sent to a file.
    FILE *pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        run.out.append(buffer, n);
    const int status = pclose(pipe);
    // WEXITSTATUS means something only after WIFEXITED; a command ended by a signal is reported as
    // -1.
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    // The error file is read, then removed, so the next run starts without it.
    run.messages = commandMessages(TempFolder::readFile(errors));
    fs::remove(errors);
#else
    (void)home;
    std::ostringstream out, err;
    // The fetcher is empty, so an address cannot be fetched here; folder is passed where the
    // program would use its working folder.
    run.status = RunReadListCommand(arguments, out, err, folder.string(), {});
    run.out = out.str();
    run.messages = commandMessages(err.str());
#endif
    return run;
}

// What the player would play of the list, read by the core: accepted
// entries shown as "title<tab>target", refused ones as their message.
void readByTheCore(const fs::path &list, Entries &printed, Entries &messages)
{
    // The read's own refusals come first, then one message for each entry checkPlayEntry refuses,
    // in entry order.
    const PlayListRead read = LireListe(list);
    ASSERT_TRUE(read.opened) << read.error;
    EXPECT_FALSE(read.truncated);
    messages = read.refusals;
    for (const PlayListEntry &entry : read.entries) {
        const PlayEntryVerdict verdict = checkPlayEntry(entry.location);
        // Accepted entries show the verdict's target, e.g. a file URL as its path, not the
        // location as read.
        if (verdict.accepted)
            printed.push_back(entry.title + "\t" + verdict.target);
        else
            messages.push_back("entrée refusée « " + entry.location + " » : " + verdict.reason);
    }
}

// at over a list of texts, for expected lines and messages.
std::vector<std::string> at(const TempFolder &folder, const Entries &texts)
{
    std::vector<std::string> result;
    for (const std::string &text : texts)
        result.push_back(at(folder, text));
    return result;
}

} // namespace

TEST(PlayListShapes, ReadByTheCoreAndByLireListe)
{
    // "@" stands for the folder of the list's fixture.
    const struct {
        const char *name;
        const char *list;
        std::string bytes;
        Entries printed;
        // Defaults let most cases give only a name, a list, its bytes and the printed lines.
        Entries messages = {};
        std::vector<std::pair<const char *, std::string>> beside = {}; // other files of the fixture
    } cases[] = {
        {"EXTM3U with attributes and #EXTVLCOPT",
         "iptv.m3u",
         "#EXTM3U x-tvg-url=\"http://guide.example/epg.xml.gz\"\n"
         "#EXTINF:-1 tvg-id=\"info.fr\" tvg-name=\"Info, en continu\" "
         "tvg-logo=\"http://logos.example/i.png\" "
         "group-title=\"Infos, France\",Info en continu\n"
         "#EXTVLCOPT:http-user-agent=Mozilla/5.0\n#EXTVLCOPT:http-referrer=http://tv.example/\n"
         "http://tv.example/info/direct.ts?jeton=a,b\n"
         "#EXTINF:-1 tvg-name=\"Sport\" group-title=\"Sport\",Sport 24\n#KODIPROP:inputstream=adaptive\n"
         "rtmp://tv.example/live/sport\n"
         "#EXTINF:0,Radio sans attributs\nrtsp://radio.example:554/flux\n",
         {"Info en continu\thttp://tv.example/info/direct.ts?jeton=a,b",
          "Sport 24\trtmp://tv.example/live/sport", "Radio sans attributs\trtsp://radio.example:554/flux"}},
        {"no header",
         "simple.m3u",
         "a.mp3\nsous/b.ogg\n/m/c.flac\n",
         {"\t@/a.mp3", "\t@/sous/b.ogg", "\t/m/c.flac"}},
        {"relative and ../ paths",
         "listes/relatifs.m3u",
         "../media/a.mp3\n./b.mp3\nsous/../c.mp3\n/m/./x/../d.mp3\n",
         {"\t@/media/a.mp3", "\t@/listes/b.mp3", "\t@/listes/c.mp3", "\t/m/d.mp3"}},
        {"file: forms",
         "fichiers.m3u",
         "file://@/media/a%20b.mp3\nfile://localhost@/media/c.mp3\nfile:@/media/d.mp3\n"
         "FILE://@/media/%C3%A9t%C3%A9.mp3\nfile://@/media/%E9t%E9%202.mp3\nfile://serveur/partage/e.mp3\n",
         {"\t@/media/a b.mp3", "\t@/media/c.mp3", "\t@/media/d.mp3", "\t@/media/été.mp3",
          "\t@/media/été 2.mp3"},
         {"entrée refusée « file://serveur/partage/e.mp3 » : adresse « file » sans chemin de cet "
          "ordinateur"}},
        {"Windows paths, Windows-1252, CR LF",
         "Windows.M3U",
         "#EXTM3U\r\n#EXTINF:215,Artiste - Chanson d'\xE9t\xE9\r\nMusique\\Chanson d'\xE9t\xE9.mp3\r\n"
         "C:\\Musique\\b.mp3\r\n\\\\serveur\\partage\\c.mp3\r\n",
         {"Artiste - Chanson d'été\t@/Musique/Chanson d'été.mp3", "\t//serveur/partage/c.mp3"},
         {"entrée refusée « C:/Musique/b.mp3 » : un chemin de lecteur Windows ne peut pas être lu ici"}},
        {"LF, lone CR and no final line end",
         "fins.m3u",
         "a.mp3\nb.mp3\rc.mp3\r\nd.mp3",
         {"\t@/a.mp3", "\t@/b.mp3", "\t@/c.mp3", "\t@/d.mp3"}},
        {"UTF-8 with a mark",
         "marque.m3u",
         "\xEF\xBB\xBF#EXTM3U\n#EXTINF:61,Œuvre – été\nŒuvre.mp3\n",
         {"Œuvre – été\t@/Œuvre.mp3"}},
        {"UTF-8 without a mark", "sans marque.m3u", "#EXTINF:5,Été\n/m/été.mp3\n", {"Été\t/m/été.mp3"}},
        {"Windows-1252", "ancien.m3u", "#EXTINF:5,\x80 et \x9C\r\n\xE9t\xE9.mp3\r\n", {"€ et œ\t@/été.mp3"}},
        {"UTF-16 little-endian",
         "unicode.m3u",
         utf16(u"#EXTM3U\r\n#EXTINF:3,Été\r\nété.mp3\r\n", false),
         {"Été\t@/été.mp3"}},
        {"UTF-16 big-endian PLS",
         "unicode.pls",
         utf16(u"[playlist]\r\nFile1=été.mp3\r\nTitle1=Été\r\n", true),
         {"Été\t@/été.mp3"}},
        {"PLS with a wrong NumberOfEntries and Length=-1",
         "radio.pls",
         "[playlist]\nNumberOfEntries=5\nFile1=http://radio.example:8000/flux\nTitle1=Radio Exemple (128 "
         "kb/s)\n"
         "Length1=-1\nFile2=b.mp3\nLength2=-1\nFile3=c.mp3\nNumberOfEntries=1\nVersion=2\n",
         {"Radio Exemple (128 kb/s)\thttp://radio.example:8000/flux", "\t@/b.mp3", "\t@/c.mp3"}},
        {"PLS with lower-case keys",
         "minuscules.pls",
         "[playlist]\nnumberofentries=2\nfile1=a.mp3\ntitle1=Un\nfile2=b.mp3\ntitle2=Deux\nversion=2\n",
         {"Un\t@/a.mp3", "Deux\t@/b.mp3"}},
        {"PLS with blanks around \"=\"",
         "blancs.pls",
         "[playlist]\r\nFile1 = a.mp3 \r\nTitle1 =\tPremier\t\r\nFile2\t=\tb.mp3\r\n",
         {"Premier\t@/a.mp3", "\t@/b.mp3"}},
        {"PLS numbered out of order",
         "desordre.pls",
         "[playlist]\nFile2=b.mp3\nTitle2=Deux\nFile1=a.mp3\nTitle1=Un\n",
         {"Un\t@/a.mp3", "Deux\t@/b.mp3"}},
        {"blank lines and comments",
         "commentaires.m3u",
         "\n#EXTM3U\n\n# une note\n   \n#EXTINF:10,Après des lignes vides\n\n\ta.mp3\n\n#EXTVLCOPT:x\n",
         {"Après des lignes vides\t@/a.mp3"}},
        {"blank lines and comments in a PLS",
         "commentaires.pls",
         "; écrit à la main\n\n[playlist]\n\n# note\nFile1=a.mp3\n;File2=b.mp3\n",
         {"\t@/a.mp3"}},
        {"a list naming itself",
         "moi.m3u",
         "#EXTINF:1,Avant\na.mp3\nmoi.m3u\n./moi.m3u\n@/moi.m3u\nb.mp3\n",
         {"Avant\t@/a.mp3", "\t@/b.mp3"}},
        {"nested lists and a folder",
         "parent.m3u",
         "#EXTINF:-1,Une liste n'est pas lue\nlistes/enfant.m3u8\nalbum\nc.mp3\n",
         {"Enfant\t@/media/a.mp3", "\t@/listes/b.mp3", "\t@/album/01 Début.mp3", "\t@/c.mp3"},
         {},
         {{"listes/enfant.m3u8", "#EXTM3U\n#EXTINF:12,Enfant\n../media/a.mp3\nb.mp3\n"},
          {"album/01 Début.mp3", "x"},
          {"album/notes.txt", "x"}}},
        {"an HLS media list opened",
         "direct.m3u8",
         "#EXTM3U\n#EXT-X-VERSION:3\n#EXT-X-TARGETDURATION:6\n#EXTINF:6.0,\nseg0.ts\n#EXTINF:6.0,\nseg1.ts\n"
         "#EXT-X-ENDLIST\n",
         {"\t@/direct.m3u8"}},
        {"an HLS list named by a list",
         "chaines.m3u",
         "#EXTINF:-1,Direct\nhls/maitre.m3u8\n#EXTINF:-1,Radio\nhttp://radio.example/flux\n",
         {"Direct\t@/hls/maitre.m3u8", "Radio\thttp://radio.example/flux"},
         {},
         {{"hls/maitre.m3u8", "#EXTM3U\n#EXT-X-STREAM-INF:BANDWIDTH=128000\nbas/index.m3u8\n"}}},
        {"no usable entry",
         "vide.m3u",
         "#EXTM3U\n#EXTINF:-1,Un titre sans entrée\n",
         {},
         {"la liste « vide.m3u » ne contient aucune entrée lisible"}},
        {"only refused entries",
         "refus.m3u",
         "C:\\a.mp3\nav://lavfi:sine\n",
         {},
         {"entrée refusée « C:/a.mp3 » : un chemin de lecteur Windows ne peut pas être lu ici",
          "entrée refusée « av://lavfi:sine » : " + unsupported("av"),
          "la liste « refus.m3u » ne contient aucune entrée lisible"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        // A separate home for each case, so what one run writes cannot carry over to the next.
        const TempFolder home("kinetrope-maison");
        for (const auto &[name, bytes] : c.beside)
            folder.write(name, bytes);
        // "@" becomes the folder path in the list's bytes, so absolute entries point into the
        // fixture.
        const fs::path list = folder.write(c.list, at(folder, c.bytes));
        const Entries printed = at(folder, c.printed);
        const Entries messages = at(folder, c.messages);

        // The core, as the list window reads it.
        Entries corePrinted, coreMessages;
        ASSERT_NO_FATAL_FAILURE(readByTheCore(list, corePrinted, coreMessages));
        EXPECT_EQ(corePrinted, printed);
        // readByTheCore gives no message for a list with nothing usable while the command does, so
        // it is added here to compare both with the same list.
        if (printed.empty())
            coreMessages.push_back("la liste « " + list.filename().string() +
                                   " » ne contient aucune entrée lisible");
        EXPECT_EQ(coreMessages, messages);

        // The command, run from the list's folder with its relative name.
        const CommandRun run = readListCommand(list.parent_path(), {list.filename().string()}, home.path());
        // Exit status 1 when nothing was printed, 0 otherwise.
        EXPECT_EQ(run.status, printed.empty() ? 1 : 0);
        EXPECT_EQ(linesOf(run.out), printed);
        // Output that is not empty must end with a line end, which linesOf would not reveal by
        // itself.
        EXPECT_TRUE(run.out.empty() || run.out.ends_with('\n'));
        EXPECT_EQ(run.messages, messages);
        // Nothing written beside the list, nor in the home, nor a lock taken.
        EXPECT_TRUE(fs::exists(list));
        // Only folders may remain under home, whether made by readListCommand or by the command;
        // any file fails the case.
        for (const auto &item : fs::recursive_directory_iterator(home.path()))
            EXPECT_TRUE(item.is_directory()) << "written: " << item.path();
    }
}

TEST(ReadListCommand, WrongUseAndListsThatCannotBeRead)
{
    TempFolder folder;
    const TempFolder home("kinetrope-maison");
    folder.write("liste.m3u", "/m/a.mp3\n");
    folder.write("notes.txt", "/m/a.mp3\n");
    fs::create_directory(folder.path() / "dossier.pls");
    const struct {
        Entries arguments;
        int status;
        // The status is 2 for a wrong use, 1 for a list that cannot be read or is no list, 0 on
        // success; exactly one message must come, checked by its start.
        const char *message; // its start
    } cases[] = {
        {{}, 2, "il manque la liste à lire"},
        {{"--inconnue", "liste.m3u"}, 2, "option inconnue « --inconnue »"},
        {{"liste.m3u", "autre.m3u"}, 2, "une seule liste à la fois"},
        {{"absente.m3u"}, 1, "impossible d'ouvrir la liste « absente.m3u » : "},
        {{"dossier.pls"}, 1, "impossible d'ouvrir la liste « dossier.pls » : "},
        {{"notes.txt"}, 1, "« notes.txt » n'est pas une liste de lecture (.m3u, .m3u8 ou .pls)"},
        {{"--", "-liste.m3u"}, 1, "impossible d'ouvrir la liste « -liste.m3u » : "},
        {{"--", "liste.m3u"}, 0, nullptr},
    };
    for (const auto &c : cases) {
        // Names the trace by the first argument, or "(rien)" when there is none.
        SCOPED_TRACE(c.arguments.empty() ? "(rien)" : c.arguments.front());
        const CommandRun run = readListCommand(folder.path(), c.arguments, home.path());
        EXPECT_EQ(run.status, c.status);
        // The success case comes after "--": the entry prints exactly, untitled, with no message,
        // just as "-liste.m3u" after "--" is taken as a name to open. Unlike LireListe, which
        // reads nothing from a .txt without error, the command refuses notes.txt.
        if (!c.message) {
            EXPECT_EQ(run.out, "\t/m/a.mp3\n");
            EXPECT_TRUE(run.messages.empty());
            continue;
        }
        EXPECT_TRUE(run.out.empty()) << run.out;
        ASSERT_EQ(run.messages.size(), 1u);
        EXPECT_TRUE(run.messages.front().starts_with(c.message)) << run.messages.front();
    }
    // --help exits 0 and prints exactly ReadListCommandHelp.
    const CommandRun help = readListCommand(folder.path(), {"--help"}, home.path());
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.out, ReadListCommandHelp());
    EXPECT_TRUE(help.out.starts_with("Utilisation : kinetrope --lire-liste LISTE\n"));
}

TEST(ReadListCommand, ListAddressesFetchedAndExpanded)
{
    Answers server;
    // The radios list is served from cdn.example after a redirect, so its relative entries join
    // that address; it also names itself under both its addresses, a stream under a .pls name and
    // an HLS list.
    server.answers = {
        // Redirected to another address, against which relative entries join.
        {"http://radio.example/radios.m3u",
         list("https://cdn.example/r/radios.m3u",
              "#EXTM3U\n#EXTINF:-1,Une\nhttp://radio.example/une.mp3\nautre.pls\n/etc/passwd\nabsente.m3u\n"
              "http://radio.example/flux.pls\nhttp://radio.example/radios.m3u\nhttps://cdn.example/r/"
              "radios.m3u\n"
              "#EXTINF:-1,En direct\ndirect.m3u8\n")},
        {"https://cdn.example/r/autre.pls",
         list("https://cdn.example/r/autre.pls", "[playlist]\nFile1=deux.aac\nTitle1=Deux\n",
              PlayListFormat::Pls)},
        {"http://radio.example/flux.pls", stream("http://radio.example/flux.pls")},
        {"https://cdn.example/r/direct.m3u8",
         list("https://cdn.example/r/direct.m3u8", "#EXTM3U\n#EXT-X-VERSION:3\nseg.ts\n")},
        {"http://radio.example/flux.mp3", stream("http://radio.example/flux.mp3")},
        {"http://p.example/1.m3u", list("http://p.example/1.m3u", "http://p.example/a.mp3\n2.m3u\n")},
        {"http://p.example/2.m3u", list("http://p.example/2.m3u", "3.m3u\n")},
        {"http://p.example/3.m3u", list("http://p.example/3.m3u", "4.m3u\n")},
        {"http://p.example/4.m3u", list("http://p.example/4.m3u", "http://p.example/d.mp3\n5.m3u\n")},
        {"http://p.example/5.m3u", list("http://p.example/5.m3u", "http://p.example/e.mp3\n")},
    };
    // The stream at flux.pls is kept as an entry once asked, the fetched PLS gives its titled
    // entry in place, and direct.m3u8 stays itself as a stream's own list.
    const Entries radios = {"Une\thttp://radio.example/une.mp3", "Deux\thttps://cdn.example/r/deux.aac",
                            "\thttp://radio.example/flux.pls",
                            "En direct\thttps://cdn.example/r/direct.m3u8"};
    // "/etc/passwd" is refused as no stream; absente.m3u is asked and does not answer.
    const Entries radioMessages = {notAStream("/etc/passwd"),
                                   "l'adresse « https://cdn.example/r/absente.m3u » ne répond pas"};
    TempFolder folder;
    folder.write("locale.m3u", "/m/a.mp3\nhttp://radio.example/radios.m3u\n/m/b.mp3\n");
    const struct {
        const char *given;
        // Status 1 when the address given is itself a stream or does not answer; an address inside
        // a list that fails adds only a message.
        int status;
        // In the p.example case 1.m3u is read and 2.m3u, 3.m3u and 4.m3u lie one to three below
        // it, so d.mp3 from 4.m3u prints while 5.m3u, four below, is never asked.
        Entries printed;
        Entries messages;
        // The addresses fetched, in order; radios.m3u is asked once though it names itself under
        // both its addresses.
        Entries asked;
    } cases[] = {
        {"http://radio.example/radios.m3u",
         0,
         radios,
         radioMessages,
         {"http://radio.example/radios.m3u", "https://cdn.example/r/autre.pls",
          "https://cdn.example/r/absente.m3u", "http://radio.example/flux.pls",
          "https://cdn.example/r/direct.m3u8"}},
        {"locale.m3u",
         0,
         [&] {
             // A local list gives its own entries with the fetched list's output in place between
             // them.
             Entries all = {"\t/m/a.mp3"};
             all.insert(all.end(), radios.begin(), radios.end());
             all.push_back("\t/m/b.mp3");
             return all;
         }(),
         radioMessages,
         {"http://radio.example/radios.m3u", "https://cdn.example/r/autre.pls",
          "https://cdn.example/r/absente.m3u", "http://radio.example/flux.pls",
          "https://cdn.example/r/direct.m3u8"}},
        {"http://p.example/1.m3u",
         0,
         {"\thttp://p.example/a.mp3", "\thttp://p.example/d.mp3"},
         {},
         {"http://p.example/1.m3u", "http://p.example/2.m3u", "http://p.example/3.m3u",
          "http://p.example/4.m3u"}},
        {"https://cdn.example/r/direct.m3u8",
         0,
         {"\thttps://cdn.example/r/direct.m3u8"},
         {},
         {"https://cdn.example/r/direct.m3u8"}},
        {"http://radio.example/flux.mp3",
         1,
         {},
         {"l'adresse « http://radio.example/flux.mp3 » est un flux, pas une liste de lecture"},
         {"http://radio.example/flux.mp3"}},
        {"HTTP://absente.example/a.m3u",
         1,
         {},
         {"l'adresse « HTTP://absente.example/a.m3u » ne répond pas"},
         {"HTTP://absente.example/a.m3u"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.given);
        // Cleared so each case sees only its own fetches.
        server.asked.clear();
        std::ostringstream out, err;
        // The fetcher stands in for the network; folder is where relative names such as locale.m3u
        // are looked up.
        const int status = RunReadListCommand({c.given}, out, err, folder.path().string(), server.fetcher());
        EXPECT_EQ(status, c.status);
        EXPECT_EQ(linesOf(out.str()), c.printed);
        EXPECT_EQ(commandMessages(err.str()), c.messages);
        EXPECT_EQ(server.asked, c.asked) << "each list asked once, none deeper than three below";
    }
    // The same radio named thousands of times is asked once; hundreds of dead
    // addresses, no more than maxFetchedAddresses of them.
    {
        std::string many;
        for (int i = 0; i < 5000; ++i)
            many += "http://radio.example/flux.pls\n";
        for (int i = 0; i < 40; ++i)
            many += "http://morte.example/" + std::to_string(i) + ".m3u\n";
        folder.write("beaucoup.m3u", many);
        server.asked.clear();
        std::ostringstream out, err;
        EXPECT_EQ(RunReadListCommand({"beaucoup.m3u"}, out, err, folder.path().string(), server.fetcher()),
                  0);
        // The radio is asked the first time only and counts toward maxFetchedAddresses like each
        // dead address asked after it; the rest are not asked, and the message below reports that.
        EXPECT_EQ(server.asked.size(), maxFetchedAddresses);
        EXPECT_EQ(std::count(server.asked.begin(), server.asked.end(), "http://radio.example/flux.pls"), 1);
        // Every flux.pls line prints, being a stream, while the dead lists print nothing; the
        // status stays 0.
        EXPECT_EQ(linesOf(out.str()).size(), 5000u);
        EXPECT_NE(err.str().find("plus de 16 adresses de listes : les suivantes ne sont pas lues"),
                  std::string::npos);
    }
    // Without a fetcher, an address is not read, and none is asked.
    std::ostringstream out, err;
    // With no fetcher any address given is refused, with exit status 1 and this single line.
    EXPECT_EQ(RunReadListCommand({"http://radio.example/radios.m3u"}, out, err, folder.path().string(), {}),
              1);
    EXPECT_EQ(err.str(), "kinetrope : les adresses ne peuvent pas être lues ici\n");
    // LireListe never fetches: the address in the local list stays an entry as written.
    const PlayListRead local = LireListe(folder.path() / "locale.m3u");
    EXPECT_EQ(locations(local.entries), (Entries{"/m/a.mp3", "http://radio.example/radios.m3u", "/m/b.mp3"}));
}
