/*
 * Finds, creates and enters the per-user data folder, and edits the command line.
 * personalDataFolder and sampleFolders compute the paths. preparePersonalFolder creates a missing
 * folder through a temporary copy named after the process, which is then renamed into place.
 * enterPersonalFolder chains these steps, writes the outcome in French on the given stream and
 * changes the working folder. The filesystem calls use their error_code overloads, and reason
 * turns those codes into French text.
 */
#include "desktop/personalfolder.h"

#include "text/systemerror.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <system_error>

namespace fs = std::filesystem;

namespace desktop {

namespace {

// The reasons a user can act on, in these words; the others as every
// program here says them.
std::string reason(const std::error_code &ec)
{
    // Comparing with std::errc goes through the generic category, so system codes from the
    // filesystem library and codes made with make_error_code both match.
    if (ec == std::errc::permission_denied || ec == std::errc::operation_not_permitted)
        return "permission refusée";
    if (ec == std::errc::read_only_file_system) return "système de fichiers en lecture seule";
    if (ec == std::errc::no_space_on_device) return "plus de place sur le disque";
    if (ec == std::errc::not_a_directory) return "un élément du chemin n'est pas un dossier";
    if (ec == std::errc::file_exists) return "un fichier porte déjà ce nom";
    if (ec == std::errc::filename_too_long) return "nom trop long";
    if (ec == std::errc::no_such_file_or_directory) return "chemin introuvable";
    if (ec == std::errc::too_many_symbolic_link_levels) return "trop de liens symboliques";
    if (ec == std::errc::io_error) return "erreur d'entrée-sortie";
    // EDQUOT has no std::errc name, so its raw value is compared.
    if (ec.value() == EDQUOT) return "quota de disque dépassé";
    return text::frenchReason(ec);
}

PreparedFolder cannotCreate(const fs::path &folder, const std::string &why)
{
    return {false, "impossible de créer le dossier de données « " + folder.string() + " » : " + why};
}

} // namespace

fs::path personalDataFolder(std::string_view program, const char *xdgDataHome, const char *home)
{
    // A relative or empty XDG_DATA_HOME is passed over and HOME is tried: XDG_DATA_HOME=data with
    // HOME=/home/u gives /home/u/.local/share/PROGRAM.
    if (xdgDataHome && fs::path(xdgDataHome).is_absolute())
        return (fs::path(xdgDataHome) / program).lexically_normal();
    if (home && fs::path(home).is_absolute())
        return (fs::path(home) / ".local/share" / program).lexically_normal();
    return {};
}

fs::path executableFolder()
{
    std::error_code ec;
    // /proc/self/exe is the Linux link to the running binary; when it cannot be read, the result
    // is empty and sampleFolders then looks nowhere.
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path() : exe.parent_path();
}

std::vector<fs::path> sampleFolders(std::string_view program, const fs::path &executableFolder)
{
    if (executableFolder.empty()) return {};
    const std::string name(program);
    // Example: an executable in /usr/bin for program prog gives /usr/bin/prog-data, then
    // /usr/bin/../share/prog normalised to /usr/share/prog.
    return {executableFolder / (name + "-data"),
            (executableFolder / ".." / "share" / name).lexically_normal()};
}

PreparedFolder preparePersonalFolder(const fs::path &folder, const std::vector<fs::path> &samples)
{
    std::error_code ec;
    const fs::file_status status = fs::status(folder, ec);
    // An existing folder is used as it is, with created false and no error.
    if (fs::is_directory(status)) return {};
    if (fs::exists(status)) return cannotCreate(folder, "un fichier porte déjà ce nom");
    // Any other status than not_found means the folder could not be examined, and ec holds why.
    if (status.type() != fs::file_type::not_found) return cannotCreate(folder, reason(ec));

    const fs::path parent = folder.parent_path();
    // create_directories changes nothing when the parent already exists.
    fs::create_directories(parent, ec);
    // Something on the way that exists and is no folder.
    if (ec == std::errc::file_exists)
        return cannotCreate(folder, reason(std::make_error_code(std::errc::not_a_directory)));
    if (ec) return cannotCreate(folder, reason(ec));
    // Named after this process: only a start that died with the same number
    // can have left one, and nobody else uses it.
    const fs::path partial =
        parent / ("." + folder.filename().string() + ".nouveau-" + std::to_string(::getpid()));
    // create_directory sets ec afresh, so only its own failure stops the preparation, not a failed
    // removal of a leftover.
    fs::remove_all(partial, ec);
    fs::create_directory(partial, ec);
    if (ec) return cannotCreate(folder, reason(ec));

    // The first candidate that is a directory is the source; a missing or unreadable candidate
    // just counts as absent.
    const auto source = std::find_if(samples.begin(), samples.end(), [](const fs::path &candidate) {
        std::error_code ignored;
        return fs::is_directory(candidate, ignored);
    });
    // With no sample found, ec is still clear from create_directory, and the empty temporary
    // folder is renamed into place.
    if (source != samples.end()) fs::copy(*source, partial, fs::copy_options::recursive, ec);
    // The rename comes only after a complete copy, so the folder appears under its final name all
    // at once.
    if (!ec) fs::rename(partial, folder, ec);
    if (ec) {
        std::error_code ignored;
        // The temporary folder is removed on any failure, and errors from that removal are
        // ignored.
        fs::remove_all(partial, ignored);
        // Another start of the program made it in the meantime: it is ready.
        if (fs::is_directory(folder, ignored)) return {};
        return cannotCreate(folder, reason(ec));
    }
    // This is the only path that reports created as true.
    return {true, {}};
}

bool enterPersonalFolder(std::string_view program, const fs::path &folder,
                         const std::vector<fs::path> &samples, std::ostream &err)
{
    const PreparedFolder prepared = preparePersonalFolder(folder, samples);
    if (!prepared.error.empty()) {
        err << program << " : " << prepared.error << '\n';
        return false;
    }
    if (prepared.created) err << program << " : dossier de données créé : " << folder.string() << '\n';
    std::error_code ec;
    // After this, relative paths opened by the process resolve inside the data folder.
    fs::current_path(folder, ec);
    if (ec) {
        err << program << " : impossible de travailler dans le dossier de données « " << folder.string()
            << " » : " << reason(ec) << '\n';
        return false;
    }
    return true;
}

bool enterPersonalFolder(std::string_view program, std::ostream &err)
{
    // getenv gives null for an unset variable, and personalDataFolder passes over a null value
    // just as it passes over a relative one.
    const fs::path folder = personalDataFolder(program, std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
    if (folder.empty()) {
        err << program
            << " : dossier de données inconnu : ni XDG_DATA_HOME ni HOME ne désignent un dossier\n";
        return false;
    }
    return enterPersonalFolder(program, folder, sampleFolders(program, executableFolder()), err);
}

bool takeOption(int &argc, char **argv, std::string_view option)
{
    // With only the program name there is nothing to remove, and argv stays untouched.
    if (argc < 2) return false;
    // remove_if keeps the other arguments in order and never touches argv[0]; const char* against
    // string_view compares the text. Example: prog -x --opt -y with option --opt leaves argc 3 and
    // argv prog, -x, -y, null.
    char **end = std::remove_if(argv + 1, argv + argc, [option](const char *arg) { return arg == option; });
    const bool found = end != argv + argc;
    argc = static_cast<int>(end - argv);
    argv[argc] = nullptr;
    return found;
}

bool hasOption(int argc, char **argv, std::initializer_list<std::string_view> options)
{
    // argv[0] is skipped, and a match needs the exact text, so --opt=1 does not match --opt.
    return std::any_of(argv + 1, argv + argc, [options](const char *arg) {
        return std::find(options.begin(), options.end(), arg) != options.end();
    });
}

} // namespace desktop
