#include "options/apppaths.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <memory>

namespace kinetrope {

namespace {

constexpr std::string_view configName = "Kinetrope.cfg";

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
    if (userConfigFolder.empty() || (!programFolder.empty() && FileExists(portable))) return portable;
    return WithBackslash(userConfigFolder.string()) + std::string(configName);
}

std::string frenchReason(std::error_code error)
{
    using std::errc;
    if (error == errc::no_such_file_or_directory) return "fichier ou dossier introuvable";
    if (error == errc::permission_denied || error == errc::operation_not_permitted) return "accès refusé";
    if (error == errc::is_a_directory) return "c'est un dossier";
    if (error == errc::not_a_directory) return "un élément du chemin n'est pas un dossier";
    if (error == errc::no_space_on_device) return "plus de place sur le disque";
    if (error == errc::read_only_file_system) return "le support est en lecture seule";
    if (error == errc::filename_too_long) return "nom trop long";
    if (error == errc::file_too_large) return "fichier trop grand";
    if (error == errc::too_many_files_open || error == errc::too_many_files_open_in_system)
        return "trop de fichiers ouverts";
    if (error == errc::cross_device_link) return "déplacement impossible entre deux supports";
    char code[16];
    const auto end = std::to_chars(code, code + sizeof code, error.value()).ptr;
    return "erreur d'entrée-sortie (code " + std::string(code, end) + ")";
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
    errno = 0;
    const std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
    if (!file) {
        result.reason = frenchReason(lastError());
        return result;
    }
    char buffer[65536];
    while (result.bytes.size() <= maxBytes) {
        const std::size_t wanted = std::min(sizeof buffer, maxBytes + 1 - result.bytes.size());
        const std::size_t got = std::fread(buffer, 1, wanted, file.get());
        result.bytes.append(buffer, got);
        if (got < wanted) break;
    }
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

std::optional<std::string> writeFileAtomically(const std::filesystem::path &path, std::string_view bytes)
{
    if (!path.has_filename()) return "nom de fichier manquant";
    std::filesystem::path temporary;
    std::FILE *file = nullptr;
    for (int attempt = 0; attempt < 100 && !file; ++attempt) {
        temporary = temporaryBeside(path);
        errno = 0;
        // "x": never reuse a file that is already there.
        file = std::fopen(temporary.c_str(), "wbx");
        if (!file && errno != EEXIST) return frenchReason(lastError());
    }
    if (!file) return frenchReason(std::make_error_code(std::errc::file_exists));

    errno = 0;
    bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    std::error_code error = written ? std::error_code{} : lastError();
    errno = 0;
    if (std::fclose(file) != 0 && written) {
        written = false;
        error = lastError();
    }
    if (written) std::filesystem::rename(temporary, path, error);
    if (!written || error) {
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
        return frenchReason(error);
    }
    return std::nullopt;
}

} // namespace kinetrope
