// "augurelle --theme": a chart computed from the command line, printed as
// the data panel shows it or, with --json, as every computed value.
#pragma once

#include <filesystem>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace augurelle {

// `arguments` are those after "--theme". Person files and ephemeris are
// looked for in `folder` (then the ephemeris in `ephemerisFolders`).
// Returns the exit status: 0 done, 1 no chart (message on `err`), 2 usage.
int RunThemeCommand(const std::vector<std::string> &arguments, std::ostream &out, std::ostream &err,
                    const std::filesystem::path &folder,
                    const std::vector<std::filesystem::path> &ephemerisFolders, std::string_view decimalSeparator);

// The help text of the command.
std::string ThemeCommandHelp();

} // namespace augurelle
