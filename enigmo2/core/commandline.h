// What the arguments of "enigmo2" ask for, read without Qt: the quiz
// window, the help, the version, a check of questionnaire files, or a usage
// error. The program prints and exits as the choice says.
#pragma once

#include <string>
#include <vector>

namespace enigmo {

struct CommandLineChoice {
    enum class Action {
        Play,             // open the quiz window
        Help,             // print the usage on stdout, exit 0
        Version,          // print "enigmo2 VERSION", exit 0
        Check,            // check `files`, exit 0 when all are playable, else 1
        UnknownOption,    // "option inconnue « unknownOption »" and the usage on stderr, exit 2
        CheckWithoutFile, // "--check attend au moins un fichier à vérifier" on stderr, exit 2
    };
    Action action = Action::Play;
    std::vector<std::string> files; // Check: every argument after "--check", as given
    std::string unknownOption;      // UnknownOption: the argument as given
};

// The arguments after the program's name, once "--dossier-personnel" is
// taken out. Read in order: the first "--help", "-h" or "--version" wins
// and ends the reading; after "--check" every argument is a file; before
// it, any other argument starting with "--" is unknown, and anything else
// is left to Qt (for example -platform).
CommandLineChoice ReadCommandLine(const std::vector<std::string> &arguments);

} // namespace enigmo
