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

#include "files/atomicfile.h"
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

// Saves through a temporary file renamed over the file (shared with the
// other programs).
using files::MissingFolders;
using files::writeFileAtomically;

} // namespace kinetrope
