// Feeds arbitrary bytes to the play-list reader as an M3U, PLS or M3U8 list
// (the first byte chooses: its value modulo 3 gives 0, 1 or 2), checks what
// every list read must be, then saves the entries as M3U in memory and reads
// them back.
//
// The same bytes are then read as a list of a folder of the fuzzer's own,
// written once, which holds media, a folder and lists naming lists (a list
// naming itself, two naming each other, four levels); the lists and folders
// the entries name are opened, and every entry and every line gets a
// verdict. Entries leading out of that folder are not opened, so that a run
// never lists the folders of the system.
#include "encoding/encoding.h"
#include "playlist/entries.h"
#include "playlist/playlistfile.h"

#include "testing/tempfolder.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

using namespace kinetrope;
namespace fs = std::filesystem;

namespace {

bool hasControlChar(std::string_view text)
{
    for (const char c : text) {
        const auto b = static_cast<std::uint8_t>(c);
        if (b < 0x20 || b == 0x7F) return true;
    }
    return false;
}

bool startsWithNoCase(std::string_view text, std::string_view start)
{
    if (text.size() < start.size()) return false;
    for (std::size_t i = 0; i < start.size(); ++i) {
        const char c = text[i] >= 'A' && text[i] <= 'Z' ? static_cast<char>(text[i] - 'A' + 'a') : text[i];
        if (c != start[i]) return false;
    }
    return true;
}

// The fuzzer's folder with its media and lists, made at the first input;
// it goes, with all it holds, when the run ends.
struct Fixture : TempFolder {
    Fixture() : TempFolder("kinetrope-fuzz")
    {
        write("a.mp3", "x");
        write("dossier/b.ogg", "x");
        write("dossier/c.txt", "x");
        write("dossier/d.m3u", "a.mp3\n");
        write("soi.m3u", "soi.m3u\n./soi.m3u\na.mp3\n");
        write("x.m3u", "#EXTM3U\r\ny.pls\r\nhttp://radio.example/flux\r\n");
        write("y.pls", "[playlist]\nFile1=x.m3u\nFile2=av://lavfi:sine\nFile3=dossier\n");
        write("1.m3u", "2.m3u\n");
        write("2.m3u", "3.m3u\n");
        write("3.m3u", "4.M3U8\n");
        write("4.M3U8", "a.mp3\n");
        write("haut.m3u", "soi.m3u\nx.m3u\n1.m3u\nliste.m3u\n");
    }
};

const fs::path &makeFixture()
{
    static const Fixture folder;
    return folder.path();
}

// A verdict is one or the other, and what the engine gets is a path or an
// http(s) URL.
void checkVerdict(std::string_view entry)
{
    const PlayEntryVerdict verdict = checkPlayEntry(entry);
    if (verdict.accepted) {
        if (!verdict.reason.empty() || verdict.target.empty()) __builtin_trap();
        const bool local = verdict.target.starts_with('/');
        const bool web = startsWithNoCase(entry, "http://") || startsWithNoCase(entry, "https://");
        if (!local && !(web && verdict.target == entry)) __builtin_trap();
        if (local && playListFormat(verdict.target) != PlayListFormat::None) __builtin_trap();
    } else {
        if (verdict.reason.empty() || !verdict.target.empty()) __builtin_trap();
        if (!encoding::isValidUtf8(verdict.reason)) __builtin_trap();
    }
}

// After expansion no local list or folder is left, and every local entry
// may be played; only a path given to entriesFor may come back as it is.
void checkExpanded(const std::vector<PlayListEntry> &entries, std::string_view given = {})
{
    if (entries.size() > maxPlayListEntries) __builtin_trap();
    for (const PlayListEntry &item : entries) {
        const std::string &entry = item.location;
        checkVerdict(entry);
        if (entry.starts_with('/') && entry != given && !checkPlayEntry(entry).accepted) __builtin_trap();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 1) return 0;
    static const char *const names[] = {"liste.m3u", "liste.pls", "liste.m3u8"};
    const std::string name = names[data[0] % 3];
    const std::string_view bytes(reinterpret_cast<const char *>(data) + 1, size - 1);

    // The folder's name holds a control character, which no entry of the
    // file can hold: an entry that begins with it was made by joining.
    const std::string folder = "/listes\x01";
    const PlayListRead read = readPlayListBytes(bytes, folder + "/" + name);
    if (!read.opened || !read.error.empty()) __builtin_trap();
    if (read.entries.size() > maxPlayListEntries) __builtin_trap();
    for (const PlayListEntry &item : read.entries) {
        const std::string &entry = item.location;
        std::string_view rest = entry;
        if (rest.starts_with(folder + "/")) {
            rest.remove_prefix(folder.size() + 1);
            if (rest.empty() || rest.starts_with('/')) __builtin_trap(); // joined with more than one "/"
        }
        if (hasControlChar(rest) || !encoding::isValidUtf8(entry)) __builtin_trap();
    }

    // With an ordinary folder every entry is absolute, a drive or a URL: saved
    // as M3U in either encoding and read from another folder, it stays the same.
    const PlayListRead first = readPlayListBytes(bytes, "/listes/" + name);
    if (first.entries.size() != read.entries.size()) __builtin_trap();
    for (const char *copy : {"/ailleurs/copie.m3u", "/ailleurs/copie.m3u8"}) {
        if (readPlayListBytes(m3uBytes(first.entries, copy), copy).entries != first.entries) __builtin_trap();
    }

    // The list in the fuzzer's folder, after the lists of the folder itself.
    const fs::path &own = makeFixture();
    const fs::path listPath = own / name;
    PlayListRead nested = readPlayListBytes(bytes, listPath);
    std::vector<PlayListEntry> inside = {{(own / "haut.m3u").string(), {}, {}}};
    const std::string prefix = own.string() + "/";
    for (const PlayListEntry &item : nested.entries) {
        const std::string &entry = item.location;
        const bool local = entry.starts_with('/');
        if (!local || (entry.starts_with(prefix) && entry.find("..") == std::string::npos))
            inside.push_back(item);
    }
    nested.entries = inside;
    expandNestedEntries(nested, listPath);
    checkExpanded(nested.entries);
    if (nested.entries.empty() || nested.entries.front().location != (own / "a.mp3").string())
        __builtin_trap();

    // Every line on its own, as a drop or a command line would give it.
    std::size_t lines = 0;
    for (std::size_t start = 0; start <= bytes.size() && lines < 64; ++lines) {
        std::size_t end = bytes.find('\n', start);
        if (end == std::string_view::npos) end = bytes.size();
        const std::string_view line = bytes.substr(start, end - start);
        checkVerdict(line);
        if (lines == 0 && line.find("..") == std::string_view::npos) {
            const std::string given = prefix + std::string(line);
            checkExpanded(entriesFor(given), given);
        }
        start = end + 1;
    }
    return 0;
}
