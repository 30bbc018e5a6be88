// Feeds arbitrary arguments to the reader of enigmo2's command line: the
// bytes split on NUL are the arguments.
//
// Checks: the choice follows the first decisive argument (help, version,
// an unknown "--" option, "--check"), the files to check are exactly the
// arguments after "--check", in order, and an unknown option is one of the
// arguments as given.
#include "core/commandline.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

using enigmo::CommandLineChoice;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    std::vector<std::string> arguments;
    for (std::string_view rest(reinterpret_cast<const char *>(data), size); !rest.empty();) {
        const std::size_t end = std::min(rest.find('\0'), rest.size());
        arguments.emplace_back(rest.substr(0, end));
        rest.remove_prefix(std::min(end + 1, rest.size()));
    }
    const CommandLineChoice choice = enigmo::ReadCommandLine(arguments);

    // The first argument that decides, before any "--check".
    std::size_t decisive = 0;
    while (decisive < arguments.size() && !arguments[decisive].starts_with("--") &&
           arguments[decisive] != "-h")
        ++decisive;
    using Action = CommandLineChoice::Action;
    if (decisive == arguments.size()) {
        if (choice.action != Action::Play || !choice.files.empty() || !choice.unknownOption.empty())
            __builtin_trap();
        return 0;
    }
    const std::string &first = arguments[decisive];
    if (first == "--help" || first == "-h") {
        if (choice.action != Action::Help) __builtin_trap();
    } else if (first == "--version") {
        if (choice.action != Action::Version) __builtin_trap();
    } else if (first == "--check") {
        const std::vector<std::string> files(arguments.begin() + static_cast<std::ptrdiff_t>(decisive) + 1,
                                             arguments.end());
        if (choice.files != files) __builtin_trap();
        if (choice.action != (files.empty() ? Action::CheckWithoutFile : Action::Check)) __builtin_trap();
    } else {
        if (choice.action != Action::UnknownOption || choice.unknownOption != first) __builtin_trap();
    }
    if (choice.action != Action::Check && !choice.files.empty()) __builtin_trap();
    return 0;
}
