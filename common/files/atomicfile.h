// Saving a file whole: the bytes go to a new file beside it, flushed to
// the disk, which is then renamed over it. No Qt.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace files {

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

} // namespace files
