/*
 * Reads the arguments once, in order. Help, version or an unknown "--" option returns at once,
 * while "--check" turns every later argument into a file. The final action then depends on whether
 * any file was given.
 */
#include "core/commandline.h"

namespace enigmo {

CommandLineChoice ReadCommandLine(const std::vector<std::string> &arguments)
{
    CommandLineChoice choice;
    bool check = false;
    for (const std::string &arg : arguments) {
        // After "--check", even "--help" or "--version" is taken as a file name.
        if (check) {
            choice.files.push_back(arg);
        } else if (arg == "--help" || arg == "-h") {
            return {CommandLineChoice::Action::Help, {}, {}};
        } else if (arg == "--version") {
            return {CommandLineChoice::Action::Version, {}, {}};
        } else if (arg == "--check") {
            check = true;
        } else if (arg.starts_with("--")) {
            // Only arguments starting with "--" are refused; "-platform" and its value pass
            // through untouched.
            return {CommandLineChoice::Action::UnknownOption, {}, arg};
        }
    }
    if (check)
        choice.action = choice.files.empty() ? CommandLineChoice::Action::CheckWithoutFile
                                             : CommandLineChoice::Action::Check;
    return choice;
}

} // namespace enigmo
