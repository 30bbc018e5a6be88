// Where the program keeps its files, and the few file operations the play
// lists and the options share: reading with a size bound, writing through a
// temporary file so that a failed save never leaves half a file.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "text/systemerror.h"

namespace kinetrope {

// The folder with a trailing "/": the folder itself when it already ends
// with one, otherwise the folder followed by "/" (so "" gives "/").
std::string WithBackslash(std::string_view folder);

// True when a regular file of that name exists; a folder does not count.
// Never throws.
bool FileExists(const std::filesystem::path &path);

// The options file: "Kinetrope.cfg" beside the executable when one is there
// (portable use, e.g. from a USB key), otherwise in the user's configuration
// folder. An empty folder is no candidate: with an empty program folder only
// the user folder is used, with an empty user folder the program folder.
std::filesystem::path configPath(const std::filesystem::path &programFolder,
                                 const std::filesystem::path &userConfigFolder);

// A short French reason for a system error (shared with the other programs).
using text::frenchReason;

struct FileBytes {
    bool ok = false;
    std::string bytes;
    bool cut = false;   // the file was longer than the bound; only its start is in `bytes`
    std::string reason; // French, when !ok
};

// The bytes of a regular file, at most `maxBytes` of them. Folders, devices
// and pipes are refused so that reading can neither block nor run forever.
FileBytes readFileBytes(const std::filesystem::path &path, std::size_t maxBytes);

// What writeFileAtomically does when the folder of the file is missing.
enum class MissingFolders {
    Refuse, // fail: the user chose the folder, it should be there
    Create, // make it and the folders above it (the options of a new account)
};

// Writes the bytes to a new file beside the file, flushed to the disk, then
// renames it over the file, so that a crash leaves the old file or the new
// one, never half of one; the folder is then flushed too, as far as it can be.
//
// When `path` is a symbolic link, the file it leads to (through any chain of
// links, a relative one taken from its link's folder) is replaced and the
// links stay. An existing file keeps its permission bits; a new one gets the
// usual ones. Returns the French reason on failure; then the file is as it
// was, and neither the temporary file nor a folder made for it is left.
// After a save, the temporary files that earlier saves killed before their
// rename left beside the file are removed once ten minutes old.
std::optional<std::string> writeFileAtomically(const std::filesystem::path &path, std::string_view bytes,
                                               MissingFolders missingFolders = MissingFolders::Refuse);

} // namespace kinetrope
