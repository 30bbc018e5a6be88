// The options of the command-line modes: "--name value" pairs and flags.
#pragma once

#include <map>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace augurelle {

struct CommandLine {
    std::map<std::string, std::string> values; // "--nom" -> "Dupont"
    std::set<std::string> flags;               // "--json"
    bool help = false;                         // --help or -h was given

    bool has(const std::string &option) const { return values.count(option) != 0; }
    std::string value(const std::string &option) const
    {
        const auto found = values.find(option);
        return found == values.end() ? std::string() : found->second;
    }
};

// Reads the arguments against the options a mode knows. An unknown option,
// or one that lacks its value, is said on `err` (in French, with `help`
// after an unknown one): nothing is returned and the mode exits with 2.
std::optional<CommandLine> ParseCommandLine(const std::vector<std::string> &arguments,
                                            const std::vector<std::string> &valued,
                                            const std::vector<std::string> &flags, std::ostream &err,
                                            const std::string &help);

} // namespace augurelle
