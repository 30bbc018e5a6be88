/*
 * Implements the shared file helpers: where the options file lives, whether a regular file exists,
 * and reading a regular file's bytes up to a bound. readFileBytes checks what kind of file the
 * path names before opening it, and turns each failure into a French reason.
 */
#include "options/apppaths.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <memory>

namespace kinetrope {

namespace {

constexpr std::string_view configName = "Kinetrope.cfg";

// Falls back to EIO when the failing call left errno at 0, so a failure is never reported with the
// "no error" code.
std::error_code lastError()
{
    return {errno != 0 ? errno : EIO, std::generic_category()};
}

struct FileCloser {
    void operator()(std::FILE *file) const { std::fclose(file); }
};

} // namespace

std::string WithBackslash(std::string_view folder)
{
    std::string result(folder);
    if (!result.ends_with('/')) result += '/';
    return result;
}

bool FileExists(const std::filesystem::path &path)
{
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

std::filesystem::path configPath(const std::filesystem::path &programFolder,
                                 const std::filesystem::path &userConfigFolder)
{
    const std::filesystem::path portable =
        programFolder.empty()
            ? std::filesystem::path(configName)
            : std::filesystem::path(WithBackslash(programFolder.string()) + std::string(configName));
    // The portable file is chosen only when it exists. For example, program folder "/opt/k" with
    // no Kinetrope.cfg and user folder "/home/u/.config" give "/home/u/.config/Kinetrope.cfg".
    if (userConfigFolder.empty() || (!programFolder.empty() && FileExists(portable))) return portable;
    return WithBackslash(userConfigFolder.string()) + std::string(configName);
}

FileBytes readFileBytes(const std::filesystem::path &path, std::size_t maxBytes)
{
    FileBytes result;
    std::error_code error;
    const auto status = std::filesystem::status(path, error);
    if (error) {
        result.reason = frenchReason(error);
        return result;
    }
    if (std::filesystem::is_directory(status)) {
        result.reason = frenchReason(std::make_error_code(std::errc::is_a_directory));
        return result;
    }
    if (!std::filesystem::is_regular_file(status)) {
        result.reason = "ce n'est pas un fichier ordinaire";
        return result;
    }
    // Cleared so that lastError sees only what fopen sets.
    errno = 0;
    const std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
    if (!file) {
        result.reason = frenchReason(lastError());
        return result;
    }
    char buffer[65536];
    // Reads up to maxBytes + 1 bytes, where the extra byte shows that the file is longer than the
    // bound. With maxBytes 100, a 150-byte file stops at 101 bytes, which is then cut to 100 and
    // marked cut.
    while (result.bytes.size() <= maxBytes) {
        const std::size_t wanted = std::min(sizeof buffer, maxBytes + 1 - result.bytes.size());
        const std::size_t got = std::fread(buffer, 1, wanted, file.get());
        result.bytes.append(buffer, got);
        if (got < wanted) break;
    }
    // A read error throws away whatever bytes were read before it.
    if (std::ferror(file.get())) {
        result.bytes.clear();
        result.reason = frenchReason(lastError());
        return result;
    }
    if (result.bytes.size() > maxBytes) {
        result.bytes.resize(maxBytes);
        result.cut = true;
    }
    result.ok = true;
    return result;
}

} // namespace kinetrope
