// What the entries of the play list may be, and what a path adds to it.
//
// Paths reach the list from list files, drops, the command line and a second
// start. Lists named inside lists, and folders, are opened here and never by
// the engine, so that every entry they hold is in the list and is checked
// before it is played.
#pragma once

#include "playlist/fetch.h"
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
// Accepted: an absolute local path, given as it is; a "file:" URL of this
// computer, given as its local path; a network stream (isNetworkStream: the
// scheme in any letter case), given unchanged; a local M3U that is a
// stream's own list (isStreamList), which the engine plays as one stream.
//
// Refused, with the reason: an empty entry; any other scheme or engine prefix,
// with or without "//" ("av://lavfi:sine", "lavfi:anullsrc", "dvd://",
// "smb://", ...), named in lower case in « protocole « av » non pris en
// charge : ... »; a network scheme without "//" and a server; a Windows
// drive path ("C:\Musique\a.mp3"); a relative path; a "file://" URL of
// another computer; a name holding a NUL. Also a local play list (by its
// ending) or folder: the engine would open what it holds without these
// checks, while reading the list, or entriesFor, puts what it holds in its
// place.
PlayEntryVerdict checkPlayEntry(std::string_view entry);

// Whether any of these entries may be played (checkPlayEntry): a list of
// Windows paths alone, or of refused schemes, holds nothing usable.
bool hasPlayableEntry(const std::vector<PlayListEntry> &entries);

// How deep lists named inside a list are opened: a list named by the list
// opened is at depth 1.
inline constexpr std::size_t maxNestedListDepth = 3;

// How many list addresses one reading asks at most (each once): a reading
// of lists naming addresses stays within a bounded time.
inline constexpr std::size_t maxFetchedAddresses = 16;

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
// `truncated`. A stream's own list stays one entry (the list itself, with the
// title the naming list gives it).
//
// Without `fetch`, addresses are never fetched. With it, an entry that is a
// list address (isListAddress) is fetched and read (readFetchedList) and its
// entries put in its place the same way, within the same depth, cycle and
// byte bounds (an address is known as asked and as it answered after
// redirects); its refusals, and the message of a failed fetch, are added to
// `read.refusals`; an address that answers as a stream stays as it is.
// Every other entry, refused by checkPlayEntry or not, stays as it is.
void expandNestedEntries(PlayListRead &read, const std::filesystem::path &listPath,
                         const FetchAddress &fetch = {});

// The same for a list fetched from an address (readFetchedList): `addresses`
// are the list's own (as asked, and after redirects), read once.
void expandFetchedEntries(PlayListRead &read, const std::vector<std::string> &addresses,
                          const FetchAddress &fetch);

// Reads a list file (readPlayListFile) and puts in place of the lists and
// folders it names what they hold (expandNestedEntries): lists up to three
// deep, each cycle broken, local entries only, every entry kept whether or
// not it may be played. A stream's own list is its one entry, not expanded.
// List addresses among the entries are fetched only through `fetch`
// (expandNestedEntries).
PlayListRead LireListe(const std::filesystem::path &path, const FetchAddress &fetch = {});

// The entries one path dropped, given on the command line or handed over by
// a second start adds to the list: the expanded entries of a play list
// (nothing when it cannot be read: LireListe gives the reason), the playable
// files of a folder, otherwise the path itself, checked only when played. A
// "file:" URL of this computer counts as its path. Only absolute paths are
// looked at on the disk; an empty text adds nothing.
std::vector<PlayListEntry> entriesFor(std::string_view pathOrUrl);

} // namespace kinetrope
