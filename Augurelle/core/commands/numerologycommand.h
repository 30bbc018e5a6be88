// "augurelle --numerologie" and "augurelle --biorythmes": the numerology
// study's texts and the biorhythm chart of a month, without a window.
#pragma once

#include "commands/themecommand.h"

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace augurelle {

// Prints the table of results, an empty line, then the passages of
// "Détails" (CR LF, as the window shows them). Nothing is asked and
// nothing is written. Returns 0 done, 1 no study (message on `err`),
// 2 usage.
int RunNumerologyCommand(const std::vector<std::string> &arguments, std::ostream &out, std::ostream &err,
                         const std::filesystem::path &folder, const BirthSources &sources = {});
std::string NumerologyCommandHelp();

// Writes the chart window's drawing of one month's biorhythms as PNG, SVG
// or PDF. The same exit statuses.
int RunBiorhythmCommand(const std::vector<std::string> &arguments, std::ostream &out, std::ostream &err,
                        const std::filesystem::path &folder, const ChartImageWriter &writeImage,
                        const BirthSources &sources = {});
std::string BiorhythmCommandHelp();

} // namespace augurelle
