// "augurelle --theme": a chart computed from the command line, printed as
// the data panel shows it or, with --json, as every computed value.
#pragma once

#include "chart/canvas.h"
#include "commands/commandline.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace augurelle {

// Writes the chart's drawing to a file in a format ("png", "svg", "pdf");
// the French reason when it cannot.
using ChartImageWriter = std::function<std::optional<std::string>(
    const std::vector<DrawOp> &drawing, const std::filesystem::path &file, const std::string &format,
    const DrawingTitle &title)>;

// `arguments` are those after "--theme". Person files and ephemeris are
// looked for in `folder` (then the ephemeris in `ephemerisFolders`).
// Returns the exit status: 0 done, 1 no chart (message on `err`), 2 usage.
int RunThemeCommand(const std::vector<std::string> &arguments, std::ostream &out, std::ostream &err,
                    const std::filesystem::path &folder,
                    const std::vector<std::filesystem::path> &ephemerisFolders,
                    std::string_view decimalSeparator, const ChartImageWriter &writeImage = {},
                    const BirthSources &sources = {});

// Whether these arguments ask for a chart image (--png, --svg, --pdf).
bool ThemeCommandWantsImages(const std::vector<std::string> &arguments);

// The help text of the command.
std::string ThemeCommandHelp();

} // namespace augurelle
