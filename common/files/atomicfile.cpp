#include "files/atomicfile.h"

#include "text/systemerror.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace files {

namespace {

using text::frenchReason;

std::error_code lastError()
{
    return {errno != 0 ? errno : EIO, std::generic_category()};
}

// A name for the temporary file that no other save of this process uses;
// opening it in exclusive mode settles the rare clash with another process.
std::filesystem::path temporaryBeside(const std::filesystem::path &path)
{
    static std::atomic<unsigned> counter{0};
    const auto ticks =
        static_cast<unsigned long long>(std::chrono::steady_clock::now().time_since_epoch().count());
    const unsigned long long mixed = ticks * 1000003ULL + counter.fetch_add(1);
    char hex[20];
    const auto end = std::to_chars(hex, hex + sizeof hex, mixed, 16).ptr;
    std::string name = "." + path.filename().string() + "." + std::string(hex, end) + ".tmp";
    return path.parent_path() / name;
}

// A temporary file that a save killed before its rename left beside the
// file: the file's name between a dot and a hexadecimal number with ".tmp".
bool isTemporaryOf(const std::string &candidate, const std::string &fileName)
{
    const std::string head = "." + fileName + ".";
    if (candidate.size() <= head.size() + 4 || !candidate.starts_with(head) || !candidate.ends_with(".tmp"))
        return false;
    const std::string_view number(candidate.data() + head.size(), candidate.size() - head.size() - 4);
    return std::all_of(number.begin(), number.end(),
                       [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

// Removes the temporary files of earlier saves of this file that a killed
// program left behind. Only those untouched for ten minutes go: a save of
// another process may be writing a younger one right now.
void removeStaleTemporaries(const std::filesystem::path &target)
{
    const std::string fileName = target.filename().string();
    const std::filesystem::path folder = target.parent_path().empty() ? "." : target.parent_path();
    std::error_code error;
    std::filesystem::directory_iterator entries(folder, error);
    if (error) return;
    const auto oldest = std::filesystem::file_time_type::clock::now() - std::chrono::minutes(10);
    for (const auto &entry : entries) {
        const std::string name = entry.path().filename().string();
        if (!isTemporaryOf(name, fileName) || !entry.is_regular_file(error)) continue;
        const auto written = entry.last_write_time(error);
        if (!error && written < oldest) std::filesystem::remove(entry.path(), error);
    }
}

// Leads `path` through symbolic links to the name a save must replace: the
// links stay as they are. A name that is no link, or does not exist yet,
// ends the chain. The bound is the one the system itself uses.
std::error_code followLinks(std::filesystem::path &path)
{
    for (int hop = 0; hop < 40; ++hop) {
        struct stat info;
        if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return {};
        std::error_code error;
        const std::filesystem::path next = std::filesystem::read_symlink(path, error);
        if (error) return error;
        path = next.is_absolute() ? next : path.parent_path() / next;
    }
    return std::make_error_code(std::errc::too_many_symbolic_link_levels);
}

// The folders of `folder` and above it that do not exist, deepest first.
std::vector<std::filesystem::path> absentFolders(const std::filesystem::path &folder)
{
    std::vector<std::filesystem::path> absent;
    for (std::filesystem::path f = folder; !f.empty(); f = f.parent_path()) {
        struct stat info;
        if (::lstat(f.c_str(), &info) == 0 || errno != ENOENT) break;
        absent.push_back(f);
        if (f == f.parent_path()) break;
    }
    return absent;
}

// Removes the folders a failed save made, deepest first; one that now holds
// something (put there by someone else meanwhile) stays.
void removeFolders(const std::vector<std::filesystem::path> &made)
{
    for (const auto &folder : made)
        ::rmdir(folder.c_str());
}

bool writeAll(int descriptor, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t written = ::write(descriptor, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) {
            if (written == 0) errno = EIO;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// Makes a rename or a new folder last through a crash; some file systems
// cannot, and the save has happened anyway, so failures are ignored.
void syncFolder(const std::filesystem::path &folder)
{
    const int descriptor = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0) return;
    ::fsync(descriptor);
    ::close(descriptor);
}

// Writes, flushes to the disk and closes a new file of these permission
// bits (none: the usual ones). On failure the file is removed.
std::error_code writeNewFile(const std::filesystem::path &file, std::string_view bytes,
                             std::optional<mode_t> mode)
{
    errno = 0;
    const int descriptor = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (descriptor < 0) return lastError();
    std::error_code error;
    struct stat info;
    // The mask of the process narrows the bits given to open; set them
    // again. Only when they differ: some file systems refuse any change.
    if (mode && (::fstat(descriptor, &info) != 0 || (info.st_mode & 07777) != *mode) &&
        ::fchmod(descriptor, *mode) != 0)
        error = lastError();
    if (!error && !writeAll(descriptor, bytes)) error = lastError();
    // EINVAL: a file system that cannot flush; nothing better can be done.
    if (!error && ::fsync(descriptor) != 0 && errno != EINVAL) error = lastError();
    if (::close(descriptor) != 0 && !error && errno != EINTR) error = lastError();
    if (error) ::unlink(file.c_str());
    return error;
}

} // namespace

std::optional<std::string> writeFileAtomically(const std::filesystem::path &path, std::string_view bytes,
                                               MissingFolders missingFolders)
{
    if (!path.has_filename()) return "nom de fichier manquant";
    std::filesystem::path target = path;
    if (const std::error_code error = followLinks(target)) return frenchReason(error);
    // A link to "folder/" leads to a folder, never to a file.
    if (!target.has_filename()) return frenchReason(std::make_error_code(std::errc::is_a_directory));

    std::optional<mode_t> mode;
    struct stat info;
    if (::stat(target.c_str(), &info) == 0 && S_ISREG(info.st_mode)) mode = info.st_mode & 07777;

    const std::filesystem::path folder = target.parent_path();
    std::vector<std::filesystem::path> made; // deepest first
    if (missingFolders == MissingFolders::Create) {
        const std::vector<std::filesystem::path> absent = absentFolders(folder);
        for (auto it = absent.rbegin(); it != absent.rend(); ++it) {
            errno = 0;
            if (::mkdir(it->c_str(), 0777) == 0) {
                made.insert(made.begin(), *it);
            } else if (errno != EEXIST) { // EEXIST: made by someone else meanwhile
                const std::error_code error = lastError();
                removeFolders(made);
                return frenchReason(error);
            }
        }
    }

    std::filesystem::path temporary;
    std::error_code error;
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary = temporaryBeside(target);
        error = writeNewFile(temporary, bytes, mode);
        if (error != std::errc::file_exists) break;
    }
    errno = 0;
    if (!error && ::rename(temporary.c_str(), target.c_str()) != 0) {
        error = lastError();
        ::unlink(temporary.c_str());
    }
    if (error) {
        removeFolders(made);
        return frenchReason(error);
    }
    syncFolder(folder);
    removeStaleTemporaries(target);
    for (const auto &madeFolder : made)
        syncFolder(madeFolder.parent_path());
    return std::nullopt;
}

} // namespace files
