// The system-information tool the about box starts: the first of a few
// well-known programs found on the PATH.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace augurelle {

struct SystemInfoTool {
    std::filesystem::path program; // full path of the executable
    std::vector<std::string> arguments;
};

// `pathVariable` is the PATH (folders separated by ":"); an empty folder
// is skipped rather than read as the current one.
std::optional<SystemInfoTool> FindSystemInfoTool(std::string_view pathVariable);

} // namespace augurelle
