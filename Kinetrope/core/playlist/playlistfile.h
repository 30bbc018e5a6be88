// Play-list files: M3U and PLS are read, the list is saved as M3U.
//
// Reading gives the entries as UTF-8 paths: "file:" URLs become paths,
// "\" separators become "/", a relative entry joins its list's folder, "."
// and ".." names are resolved, other URLs (http://, ...) stay as they are.
// Blanks and tabs around an entry do not count. Each entry may carry the
// title and length its list gives it (M3U "#EXTINF", PLS "TitleN"). The
// lists and folders a list names are opened by LireListe
// (playlist/entries.h); whether an entry may be played is asked when it
// comes to be played (checkPlayEntry).
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kinetrope {

// One reading adds at most this many entries; later ones are ignored.
inline constexpr std::size_t maxPlayListEntries = 32766;

// Files larger than this are read only up to their last line end within it:
// maxPlayListEntries paths of 500 bytes fit, and decoding stays within
// memory however damaged the file.
inline constexpr std::size_t maxPlayListBytes = 16u * 1024 * 1024;

// A title (#EXTINF, TitleN) keeps at most this many bytes, cut at a whole
// character: far more than any line of the list window shows.
inline constexpr std::size_t maxTitleBytes = 1024;

enum class PlayListFormat { None, M3u, Pls };

// The reader for a name, by its ending in any letter case: ".m3u" and
// ".m3u8" are M3U, ".pls" is PLS, anything else None.
PlayListFormat playListFormat(const std::filesystem::path &path);

// One entry of a list: what plays (`location`: an absolute path or an
// address), and what the list window shows for it.
struct PlayListEntry {
    std::string location;
    std::string title;  // from #EXTINF or PLS TitleN; empty when none (tabs and line breaks made blanks)
    std::string length; // #EXTINF's length as written ("245", "-1"); empty when none
    bool operator==(const PlayListEntry &) const = default;
};

struct PlayListRead {
    // False only when the file could not be read; the caller then keeps its
    // list as it is and shows `error`. Both are about the file opened, never
    // about a list it names.
    bool opened = false;
    std::vector<PlayListEntry> entries;
    // True when the file, with the lists it names, held more entries than
    // the list takes (the first maxPlayListEntries are in `entries`), or when
    // not all of it could be read within the bounds.
    bool truncated = false;
    std::string error;
    // Entries refused while reading, in order, each a French sentence without
    // final stop (a fetched list naming a local path or another scheme).
    std::vector<std::string> refusals;
    // The list is a stream's own list (HLS: an M3U with "#EXT-X-" lines). Its
    // one entry is then the list itself (its path, or the address it was
    // fetched from), handed whole to the engine, never split into segments.
    bool streamList = false;
};

// Reads a list held in memory; `listPath` gives the reader (its ending) and
// the folder that relative entries join. A relative `listPath` without a
// folder leaves relative entries as they are. A name of no known format
// gives an empty, opened result. A list that gives no entry is opened with
// `entries` empty: the caller says so and keeps its own list.
//
// M3U: one entry a line, "#" lines are directives; "#EXTINF:length
// attributes,title" gives the next entry its title (after the first comma
// outside quoted attribute values) and length, and nothing when no entry
// follows. An M3U with "#EXT-X-" lines is a stream's own list: its one entry
// is `listPath`, and `streamList` is set.
//
// PLS: "FileN=entry" with "TitleN" and "LengthN" of the same N, keys in any
// letter case, blanks around "=" ignored, "NumberOfEntries" not trusted.
// Entries go by N when every "File" key has a number, by the order of their
// lines otherwise (a "File=" line), lines of the same N in their order.
//
// Titles: tabs and other control characters become blanks. Lengths are kept
// as written when they are a number ("245", "-1"), otherwise left empty.
//
// Encoding: UTF-8 for a ".m3u8" name, a byte order mark (dropped) or bytes
// that are valid UTF-8, Windows-1252 otherwise. In UTF-8, a byte outside any
// well-formed sequence becomes U+FFFD, so entries are always valid
// UTF-8.
PlayListRead readPlayListBytes(std::string_view bytes, const std::filesystem::path &listPath);

// Reads one list file as it is written, lists and folders among its entries
// left as they are, at most `maxBytes` of it (then only up to its last line
// end within them, and `truncated`). Relative entries join the folder of the
// absolute form of `path`. An unknown ending reads nothing and does not touch
// the file.
PlayListRead readPlayListFile(const std::filesystem::path &path, std::size_t maxBytes = maxPlayListBytes);

// A list fetched from the network, as read: the same reader and rules, but its
// entries may only be network streams (isNetworkStream); relative entries
// resolve against `url` (as a browser does); a local path or any other scheme
// is refused (into `refusals`, not into `entries`). `format` M3u or Pls.
//
// Decoded as a file would be (a ".m3u8" ending of the address's path means
// UTF-8); told no format, it is a PLS when it begins with "[playlist]", an
// M3U otherwise. A relative entry is joined as a browser joins a link
// ("../a.mp3", "?b", blanks and non-ASCII characters %-escaped); an entry
// beginning with "/" or "\\" is a local path. A stream's own list gives `url`
// as its one entry.
PlayListRead readFetchedList(std::string_view bytes, std::string_view url, PlayListFormat format);

// "#EXT-X-" at the start of a line: a stream's own list (HLS).
bool isStreamList(std::string_view bytes);

// What one raw entry gives, relative entries joining `folder` (empty: kept
// relative), "." and ".." resolved in a local path without looking at the
// disk ("/media/pl/../a.mp3" is "/media/a.mp3"); "file:///x",
// "file://localhost/x" and "file:/x" give their path, %-escapes decoded
// (as UTF-8, or as Windows-1252 when that is not valid UTF-8); nullopt for
// an entry to skip (empty, control characters, a "file:" URL without a path).
std::optional<std::string> resolveEntry(std::string_view entry, std::string_view folder);

// The bytes of an M3U file for these entries: each entry followed by CR LF.
// A list without titles has no header; with titles, "#EXTM3U" comes first
// and "#EXTINF:<length, -1 when none>,<title>" before each entry that has
// one. A ".m3u8" name gets UTF-8. Any other name gets Windows-1252
// when every character fits, otherwise UTF-8 (never a "?" in place of a
// character); also UTF-8 when the Windows-1252 bytes would read back as
// UTF-8 and so change meaning ("Ã©" is the UTF-8 form of "é"). Should the
// UTF-8 form itself begin with a byte order mark, one more is put before it
// so that reading gives the first entry back whole.
std::string m3uBytes(const std::vector<PlayListEntry> &entries, const std::filesystem::path &listPath);

// Saves the entries as an M3U file at exactly `path`, through a temporary
// file beside it (writeFileAtomically); the folder must exist, since the
// user chose it. Returns a French error text on failure; an existing file
// is then left as it was.
std::optional<std::string> writeM3u(const std::filesystem::path &path,
                                    const std::vector<PlayListEntry> &entries);

} // namespace kinetrope
