// The person files from the command line: "augurelle --liste" prints the
// stored persons, "augurelle --ajouter" stores one as the main window does.
#pragma once

#include "commands/commandline.h"
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace augurelle {

// One line per stored person, in list order: LABEL, NOM, PRENOM, LIEU,
// JJ/MM/AAAA, HEURE, LATITUDE, LONGITUDE separated by tabs (UTF-8, LF), the
// label without its padding blanks, the numbers as the fields show them.
// Nothing is written to the files. Returns 0, 1 when the files cannot be
// read (the reason on `err`), 2 for a usage error.
int RunListCommand(const std::vector<std::string> &arguments, std::ostream &out, std::ostream &err,
                   const std::filesystem::path &folder);

// Stores the person given by --nom, --prenom, --lieu, --latitude,
// --longitude, --date, --heure [--etiquette] exactly as "O.K." then "O"
// would (same checks, same bytes; the label defaults to the first name).
// When the files disagree, the labels are rebuilt first, as the window
// offers, and that is said on `err`. Prints nothing when the person is
// stored. The caller holds the lock of the person files, and answers
// --help and -h itself (with AddCommandHelp) before taking it. Returns 0,
// 1 with the French reason on `err`, 2 for a usage error.
int RunAddCommand(const std::vector<std::string> &arguments, std::ostream &err,
                  const std::filesystem::path &folder, const BirthSources &sources = {});

std::string ListCommandHelp();
std::string AddCommandHelp();

} // namespace augurelle
