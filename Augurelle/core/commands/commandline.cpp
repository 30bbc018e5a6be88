#include "commands/commandline.h"

#include "records/personfiles.h"

#include <algorithm>

namespace augurelle {

std::optional<CommandLine> ParseCommandLine(const std::vector<std::string> &arguments,
                                            const std::vector<std::string> &valued,
                                            const std::vector<std::string> &flags, std::ostream &err,
                                            const std::string &help)
{
    const auto known = [](const std::vector<std::string> &list, const std::string &name) {
        return std::find(list.begin(), list.end(), name) != list.end();
    };
    CommandLine line;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string &arg = arguments[i];
        if (arg == "--help" || arg == "-h") {
            line.help = true;
        } else if (known(flags, arg)) {
            line.flags.insert(arg);
        } else if (known(valued, arg)) {
            if (i + 1 >= arguments.size()) {
                err << "augurelle : l'option « " << arg << " » attend une valeur\n";
                return std::nullopt;
            }
            line.values[arg] = arguments[++i];
        } else {
            err << "augurelle : option inconnue « " << arg << " »\n" << help;
            return std::nullopt;
        }
    }
    return line;
}

std::vector<std::string> PersonOptionsAnd(const std::vector<std::string> &own)
{
    std::vector<std::string> options = kPersonOptions;
    options.insert(options.end(), own.begin(), own.end());
    return options;
}

std::optional<std::string> FirstMissing(const CommandLine &line, const std::vector<std::string> &required)
{
    for (const std::string &option : required)
        if (!line.has(option)) return option;
    return std::nullopt;
}

PersonFields TypedPersonFields(const CommandLine &line)
{
    return {line.value("--nom"),       line.value("--prenom"), line.value("--lieu"), line.value("--latitude"),
            line.value("--longitude"), line.value("--date"),   line.value("--heure")};
}

// A stored person by the label the list shows; nothing (after a message)
// when there is none or its record cannot be studied.
std::optional<StudyInput> FindStoredPerson(const std::filesystem::path &folder, const std::string &label,
                                       std::ostream &err)
{
    std::string error;
    const auto persons = OpenPersonFilesReadOnly(folder, error);
    if (!persons) {
        err << "augurelle : " << error << '\n';
        return std::nullopt;
    }
    const std::string wanted = trimBlanks(label);
    for (const PersonListEntry &entry : persons->LoadPersonList()) {
        if (trimBlanks(entry.label) != wanted) continue;
        const PersonRecord record = persons->ReadPerson(entry.recordNumber);
        if (const auto damaged = CheckStoredPerson(record)) {
            err << "augurelle : " << DamagedPersonText(entry.label, record, *damaged) << '\n';
            return std::nullopt;
        }
        StudyInput input;
        LoadRecord(input, record);
        input.recordNumber = entry.recordNumber;
        input.fromFile = true;
        return input;
    }
    err << "augurelle : aucune personne enregistrée sous le nom « " << wanted << " » dans « "
        << (folder / kIndexFileName).string() << " »\n";
    return std::nullopt;
}

std::optional<StudyInput> PersonOfOptions(const CommandLine &line, const std::filesystem::path &folder,
                                          const std::vector<std::string> &required, std::ostream &err,
                                          int &status)
{
    StudyInput input;
    if (line.has("--personne")) {
        auto stored = FindStoredPerson(folder, line.value("--personne"), err);
        if (!stored) {
            status = 1;
            return std::nullopt;
        }
        input = std::move(*stored);
    } else {
        if (const auto missing = FirstMissing(line, required)) {
            err << "augurelle : il manque " << *missing << " (ou --personne)\n";
            status = 2;
            return std::nullopt;
        }
        if (const auto error = ReadFields(TypedPersonFields(line), input)) {
            err << "augurelle : " << error->message << '\n';
            status = 1;
            return std::nullopt;
        }
    }
    Affichage(input);
    return input;
}

} // namespace augurelle
