// The options of the command-line modes: "--name value" pairs and flags.
#pragma once

#include "study/studyinput.h"

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace augurelle {

class Atlas;
class ZoneRules;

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

// The options of a person typed as in the main window's seven fields, then
// those of a birth as people know it: a place of the atlas (in place of the
// latitude and longitude) and the local hour (in place of --heure).
inline const std::vector<std::string> kPersonOptions = {
    "--nom",   "--prenom",     "--lieu",         "--latitude", "--longitude", "--date",
    "--heure", "--lieu-atlas", "--heure-locale", "--fuseau",   "--heure-ete"};

// Where a typed birth's place and local time are looked up: the atlas (read
// when first needed; nothing, with a French reason, when it cannot be) and
// the zone database (none where the program has none).
struct BirthSources {
    std::function<const Atlas *(std::string &error)> atlas;
    const ZoneRules *zones = nullptr;
};

// The options' help on the place of the atlas and the local time, for the
// modes that take a typed person.
std::string BirthOptionsHelp();

// The person options, then a mode's own valued options.
std::vector<std::string> PersonOptionsAnd(const std::vector<std::string> &own);

// The first of `required` that was not given; nothing when all were.
// --lieu-atlas stands for --latitude and --longitude, --heure-locale for
// --heure: the missing one is then named with it ("--heure (ou --heure-locale)").
std::optional<std::string> FirstMissing(const CommandLine &line, const std::vector<std::string> &required);

// The seven fields as the person options give them (empty when not given).
PersonFields TypedPersonFields(const CommandLine &line);

// The seven fields as the person options give them, with a place of the
// atlas and a local time turned into what --lieu, --latitude, --longitude,
// --date and --heure would have said: the first place the search gives
// (its name becomes --lieu unless given), and the Universal hour and date
// of the local ones at the zone of that place or of --fuseau. `timeZone`
// is that zone ("" when none). Nothing after a French message on `err`:
// `status` 2 for options that do not go together or lack what they need,
// 1 for a place the atlas lacks, a zone the database does not know, or a
// local time that is none, that the clocks skipped, or that they showed
// twice without --heure-ete to say which.
std::optional<PersonFields> BirthFieldsOfOptions(const CommandLine &line, const BirthSources &sources,
                                                 std::string &timeZone, std::ostream &err, int &status);

// A stored person of the files in `folder`, by the label the list shows
// (blanks around it ignored), read and checked as a list click does;
// nothing (after a French message on `err`) when there is none or its
// record cannot be studied.
std::optional<StudyInput> FindStoredPerson(const std::filesystem::path &folder, const std::string &label,
                                           std::ostream &err);

// The study input of the person the options name, prepared: a stored one
// by --personne, else the person typed with the options, which must give
// `required` (and, among the number fields, what `fields` requires). Nothing
// after a French message on `err`; `status` is then 1 (no such person, a
// field that cannot be used) or 2 (an option missing).
std::optional<StudyInput> PersonOfOptions(const CommandLine &line, const std::filesystem::path &folder,
                                          const std::vector<std::string> &required,
                                          const BirthSources &sources, FieldRequirements fields,
                                          std::ostream &err, int &status);

} // namespace augurelle
