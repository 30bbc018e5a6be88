// What the entries of the play list may be, and what a path adds to it.
//
// Paths reach the list from list files, drops, the command line and a second
// start. Lists named inside lists, and folders, are opened here and never by
// the engine, so that every entry they hold is in the list and is checked
// before it is played.
#pragma once

#include "playlist/playlistfile.h"

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace kinetrope {

// Whether a file name looks like something the player can play (audio,
// video, or a picture).
bool isPlayableName(std::string_view name);

// The playable files directly inside a folder, sorted by name without
// regard to letter case; empty when the folder cannot be read.
std::vector<std::filesystem::path> playableFilesIn(const std::filesystem::path &folder);

// http, https, rtsp, rtmp, rtmps, mms, mmsh, udp, rtp, srt (any letter
// case), with "://" and something after it.
bool isNetworkStream(std::string_view entry);

// An http(s) address whose path (before ? and #) ends in .m3u, .m3u8 or
// .pls, any case.
bool isListAddress(std::string_view url);

struct PlayEntryVerdict {
    bool accepted = false;
    std::string target; // when accepted: exactly what the engine is given
    std::string reason; // when refused: a short French phrase, without a final full stop
};

// Whether the engine may open an entry, asked when the entry comes to be
// played.
//
// Accepted: an absolute local path, given as it is; a "file://" URL of this
// computer, given as its local path; an "http://" or "https://" URL with a
// server (the scheme in any letter case), given unchanged.
//
// Refused, with the reason: an empty entry; any other scheme or engine prefix,
// with or without "//" ("av://lavfi:sine", "lavfi:anullsrc", "dvd://",
// "smb://", ...), named in lower case in « protocole « av » non pris en
// charge : ... »; a Windows drive path ("C:\Musique\a.mp3"); a relative path;
// a "file://" URL of another computer; a name holding a NUL. Also a local
// play list (by its ending) or folder: the engine would open what it holds
// without these checks, while reading the list, or entriesFor, puts what it
// holds in its place.
PlayEntryVerdict checkPlayEntry(std::string_view entry);

// How deep lists named inside a list are opened: a list named by the list
// opened is at depth 1.
inline constexpr std::size_t maxNestedListDepth = 3;

// Puts in place of each entry of `read` that is a local folder its playable
// files (playableFilesIn), and in place of each entry that is a local list
// (".m3u", ".m3u8", ".pls" in any letter case) the entries of that list,
// themselves expanded the same way, in order; `listPath` is the list `read`
// came from.
//
// A list deeper than maxNestedListDepth gives nothing, and so does a list
// that is being read higher up (the list itself, or lists naming each other:
// each is read once), one that cannot be read, or one beyond the bound of
// what all nested lists and folders of one reading may take (their bytes
// together within maxPlayListBytes, each counting at least 4 KiB; then
// `truncated` is set). The list stops at maxPlayListEntries entries, setting
// `truncated`. URLs are never fetched, and every other entry, refused by
// checkPlayEntry or not, stays as it is.
void expandNestedEntries(PlayListRead &read, const std::filesystem::path &listPath);

// Reads a list file (readPlayListFile) and puts in place of the lists and
// folders it names what they hold (expandNestedEntries): lists up to three
// deep, each cycle broken, local entries only, every entry kept whether or
// not it may be played.
PlayListRead LireListe(const std::filesystem::path &path);

// The entries one path dropped, given on the command line or handed over by
// a second start adds to the list: the expanded entries of a play list
// (nothing when it cannot be read: LireListe gives the reason), the playable
// files of a folder, otherwise the path itself, checked only when played. A
// "file://" URL of this computer counts as its path. Only absolute paths are
// looked at on the disk; an empty text adds nothing.
std::vector<PlayListEntry> entriesFor(std::string_view pathOrUrl);

} // namespace kinetrope
