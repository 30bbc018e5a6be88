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
//
// The bytes are also read as a list fetched from an address (no entry may be
// a local path or another scheme than a network stream's) and expanded with
// list addresses answered by the same bytes, and told whether they are a
// stream's own list.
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
        write("hls.m3u8", "#EXTM3U\n#EXT-X-VERSION:3\n#EXTINF:6,\nseg.ts\n");
        write("haut.m3u", "soi.m3u\nx.m3u\n1.m3u\nliste.m3u\nhls.m3u8\n");
    }
};

const fs::path &makeFixture()
{
    static const Fixture folder;
    return folder.path();
}

// A verdict is one or the other, and what the engine gets is a path or a
// network stream given as it is; a local list only when it is a stream's own.
void checkVerdict(std::string_view entry)
{
    const PlayEntryVerdict verdict = checkPlayEntry(entry);
    if (verdict.accepted) {
        if (!verdict.reason.empty() || verdict.target.empty()) __builtin_trap();
        const bool local = verdict.target.starts_with('/');
        if (!local && !(isNetworkStream(entry) && verdict.target == entry)) __builtin_trap();
        if (local && playListFormat(verdict.target) == PlayListFormat::Pls) __builtin_trap();
        if (local && playListFormat(verdict.target) == PlayListFormat::M3u &&
            !isStreamList(TempFolder::readFile(verdict.target)))
            __builtin_trap();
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

// A title is one line without blanks around it; a length a number or none.
void checkTitle(const PlayListEntry &entry)
{
    const std::string &title = entry.title;
    if (hasControlChar(title) || !encoding::isValidUtf8(title)) __builtin_trap();
    if (!title.empty() && (title.front() == ' ' || title.back() == ' ')) __builtin_trap();
    for (const char c : entry.length)
        if (!(c >= '0' && c <= '9') && c != '-' && c != '+' && c != '.') __builtin_trap();
}

// No "." or ".." name is left in a local path.
bool hasDotSegment(std::string_view path)
{
    for (std::size_t start = 0; start <= path.size();) {
        std::size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        const std::string_view name = path.substr(start, end - start);
        if (name == "." || name == "..") return true;
        start = end + 1;
    }
    return false;
}

// What a saved list reads back as: titles and locations the same, -1 for a
// titled entry's length not known, no length without a title.
std::vector<PlayListEntry> asSaved(std::vector<PlayListEntry> entries)
{
    for (PlayListEntry &entry : entries)
        entry.length = entry.title.empty() ? std::string() : entry.length.empty() ? "-1" : entry.length;
    return entries;
}

// The bytes read as a list fetched from the network: only network streams,
// never a path of this computer; then expanded, list addresses answered with
// the same bytes by a server that stops answering after a few.
void checkFetched(std::string_view bytes, std::uint8_t choice)
{
    static const char *const urls[] = {"http://radio.example/listes/radios.m3u?x=1#y",
                                       "HTTPS://cdn.example/a.pls", "http://h"};
    static const PlayListFormat formats[] = {PlayListFormat::M3u, PlayListFormat::Pls, PlayListFormat::None};
    const std::string url = urls[choice % 3];
    const PlayListFormat format = formats[(choice / 3) % 3];
    PlayListRead read = readFetchedList(bytes, url, format);
    if (!read.opened || !read.error.empty()) __builtin_trap();
    if (read.entries.size() > maxPlayListEntries || read.refusals.size() > maxPlayListEntries)
        __builtin_trap();
    if (read.streamList && (read.entries.size() != 1 || read.entries.front().location != url))
        __builtin_trap();
    if (format != PlayListFormat::None &&
        read.streamList != (format == PlayListFormat::M3u && isStreamList(bytes)))
        __builtin_trap();
    for (const PlayListEntry &entry : read.entries) {
        if (!isNetworkStream(entry.location) || hasControlChar(entry.location)) __builtin_trap();
        if (!encoding::isValidUtf8(entry.location) || !checkPlayEntry(entry.location).accepted)
            __builtin_trap();
        checkTitle(entry);
    }
    for (const std::string &refusal : read.refusals)
        if (!refusal.starts_with("l'entrée « ") || !encoding::isValidUtf8(refusal)) __builtin_trap();

    int answered = 0;
    const FetchAddress server = [&](const std::string &address) {
        if (++answered > 8)
            return FetchedAddress{FetchedAddress::Kind::Failed,
                                  address,
                                  {},
                                  PlayListFormat::None,
                                  "l'adresse « " + address + " » ne répond pas"};
        return FetchedAddress{
            FetchedAddress::Kind::List, address, std::string(bytes), PlayListFormat::M3u, {}};
    };
    expandFetchedEntries(read, {url}, server);
    if (read.entries.size() > maxPlayListEntries) __builtin_trap();
    for (const PlayListEntry &entry : read.entries)
        if (!isNetworkStream(entry.location)) __builtin_trap();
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
    if (read.streamList != (name != "liste.pls" && isStreamList(bytes))) __builtin_trap();
    for (const PlayListEntry &item : read.entries) {
        const std::string &entry = item.location;
        std::string_view rest = entry;
        if (rest.starts_with(folder + "/")) rest.remove_prefix(folder.size() + 1);
        if (hasControlChar(rest) || !encoding::isValidUtf8(entry)) __builtin_trap();
        if (entry.starts_with('/') && hasDotSegment(entry)) __builtin_trap();
        checkTitle(item);
    }

    // With an ordinary folder every entry is absolute, a drive or a URL: saved
    // as M3U in either encoding and read from another folder, it stays the same.
    const PlayListRead first = readPlayListBytes(bytes, "/listes/" + name);
    if (first.entries.size() != read.entries.size()) __builtin_trap();
    for (const char *copy : {"/ailleurs/copie.m3u", "/ailleurs/copie.m3u8"}) {
        if (readPlayListBytes(m3uBytes(first.entries, copy), copy).entries != asSaved(first.entries))
            __builtin_trap();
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
    nested.streamList = false; // its entries are now the ones above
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

    checkFetched(bytes, data[0]);
    return 0;
}
