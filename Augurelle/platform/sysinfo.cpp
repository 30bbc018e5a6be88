/*
 * Finds a system-information program. The PATH is split on colons into its non-empty folders, and
 * each fixed candidate name is tried in every folder. The first regular, executable file found is
 * returned with that candidate's arguments; when none is found, nothing is returned.
 */
#include "platform/sysinfo.h"

#include <unistd.h>

namespace augurelle {

namespace {

struct Candidate {
    const char *name;
    std::vector<std::string> arguments;
};

// System-information programs of the usual desktops, most complete first.
const std::vector<Candidate> &candidates()
{
    static const std::vector<Candidate> list = {
        {"hardinfo2", {}},
        {"hardinfo", {}},
        {"kinfocenter", {}},
        {"gnome-control-center", {"info-overview"}},
        {"xfce4-about", {"--system"}},
        {"mate-system-monitor", {"--show-system-tab"}},
        {"gnome-system-monitor", {}},
        {"lshw-gtk", {}},
    };
    return list;
}

bool isExecutableFile(const std::filesystem::path &path)
{
    std::error_code ec;
    // The error_code form keeps is_regular_file from throwing, so a missing or unreadable path
    // just counts as not found.
    return std::filesystem::is_regular_file(path, ec) && ::access(path.c_str(), X_OK) == 0;
}

} // namespace

std::optional<SystemInfoTool> FindSystemInfoTool(std::string_view pathVariable)
{
    std::vector<std::filesystem::path> folders;
    while (!pathVariable.empty()) {
        const auto colon = pathVariable.find(':');
        const std::string_view folder = pathVariable.substr(0, colon);
        if (!folder.empty()) folders.emplace_back(folder);
        if (colon == std::string_view::npos) break;
        pathVariable.remove_prefix(colon + 1);
    }
    // Candidates form the outer loop, so a more complete tool in a later PATH folder wins over a
    // lesser one in an earlier folder.
    for (const Candidate &candidate : candidates())
        for (const auto &folder : folders)
            if (const auto program = folder / candidate.name; isExecutableFile(program))
                return SystemInfoTool{program, candidate.arguments};
    return std::nullopt;
}

} // namespace augurelle
