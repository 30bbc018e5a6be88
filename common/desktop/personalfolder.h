// The per-user data folder a program works in when started from the desktop
// ("--dossier-personnel"): ~/.local/share/PROGRAM, made on the first start
// and filled with the sample files that come with the program. No Qt: it is
// ready before the application object exists.
#pragma once

#include <filesystem>
#include <initializer_list>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace desktop {

// $XDG_DATA_HOME/PROGRAM, or $HOME/.local/share/PROGRAM when XDG_DATA_HOME is
// unset, empty or not an absolute path (as the XDG base directories say).
// Empty when neither variable names an absolute folder.
std::filesystem::path personalDataFolder(std::string_view program, const char *xdgDataHome, const char *home);

// The folder of the running executable; empty when the system does not say.
std::filesystem::path executableFolder();

// Where a program's sample files are, in the order they are looked for: the
// build's "PROGRAM-data" beside the executable, then the installed
// "../share/PROGRAM".
std::vector<std::filesystem::path> sampleFolders(std::string_view program,
                                                 const std::filesystem::path &executableFolder);

struct PreparedFolder {
    bool created = false; // made by this call (and filled, when samples were found)
    std::string error;    // why the folder cannot be used, in French; empty when it can
};

// Makes FOLDER ready. When it does not exist, it is created with its parents
// and filled with a copy of the first of SAMPLES that exists (none: it stays
// empty). The copy is made in a temporary folder beside it, then renamed into
// place, so a copy that fails half-way leaves nothing that a later start
// would take for a filled folder. An existing folder is left as it is, even
// when empty.
PreparedFolder preparePersonalFolder(const std::filesystem::path &folder,
                                     const std::vector<std::filesystem::path> &samples);

// Prepares FOLDER and makes it the working folder. Says on ERR
// "PROGRAM : dossier de données créé : FOLDER" when it was made, or why it
// cannot be used; false in that case.
bool enterPersonalFolder(std::string_view program, const std::filesystem::path &folder,
                         const std::vector<std::filesystem::path> &samples, std::ostream &err);

// The same for the program's own folder and samples, from the environment
// and the executable's place.
bool enterPersonalFolder(std::string_view program, std::ostream &err);

// Removes every OPTION from the command line (argv[argc] stays null); true
// when there was one.
bool takeOption(int &argc, char **argv, std::string_view option);

// True when one of the arguments is one of OPTIONS.
bool hasOption(int argc, char **argv, std::initializer_list<std::string_view> options);

} // namespace desktop
