// Feeds arbitrary bytes to the play-list reader as an M3U, PLS or M3U8 list
// (the first byte chooses: its value modulo 3 gives 0, 1 or 2), checks what
// every list read must be, then saves the entries as M3U in memory and reads
// them back. Nothing is written to disk.
#include "playlist/playlistfile.h"
#include "encoding/encoding.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

using namespace kinetrope;

namespace {

bool hasControlChar(std::string_view text)
{
    for (const char c : text) {
        const auto b = static_cast<std::uint8_t>(c);
        if (b < 0x20 || b == 0x7F) return true;
    }
    return false;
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
    for (const std::string &entry : read.entries) {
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
    return 0;
}
