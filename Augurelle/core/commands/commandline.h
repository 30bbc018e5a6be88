// The options of the command-line modes: "--name value" pairs and flags.
#pragma once

#include "study/studyinput.h"

#include <filesystem>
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

// The options of a person typed as in the main window's seven fields.
inline const std::vector<std::string> kPersonOptions = {"--nom",       "--prenom", "--lieu", "--latitude",
                                                        "--longitude", "--date",   "--heure"};

// The person options, then a mode's own valued options.
std::vector<std::string> PersonOptionsAnd(const std::vector<std::string> &own);

// The first of `required` that was not given; nothing when all were.
std::optional<std::string> FirstMissing(const CommandLine &line, const std::vector<std::string> &required);

// The seven fields as the person options give them (empty when not given).
PersonFields TypedPersonFields(const CommandLine &line);

// A stored person of the files in `folder`, by the label the list shows
// (blanks around it ignored), read and checked as a list click does;
// nothing (after a French message on `err`) when there is none or its
// record cannot be studied.
std::optional<StudyInput> FindStoredPerson(const std::filesystem::path &folder, const std::string &label,
                                           std::ostream &err);

// The study input of the person the options name, prepared: a stored one
// by --personne, else the person typed with the options, which must give
// `required`. Nothing after a French message on `err`; `status` is then 1
// (no such person, a field that cannot be used) or 2 (an option missing).
std::optional<StudyInput> PersonOfOptions(const CommandLine &line, const std::filesystem::path &folder,
                                          const std::vector<std::string> &required, std::ostream &err,
                                          int &status);

} // namespace augurelle
