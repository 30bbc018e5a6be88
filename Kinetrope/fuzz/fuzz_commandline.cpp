// Feeds arbitrary command lines to the player: the bytes split on NUL are
// the arguments, taken as the player takes them (the arguments joined by
// the record separator, then split again without the empty ones) from a
// folder of the fuzzer's own that holds media, a list, a folder and a name
// with blanks. The whole line joined by blanks is also read as one path,
// and, when the first argument is an absolute folder, the others are read
// as a later start hands them over from that folder.
//
// Checks: every path the player gets is absolute (or a stream address),
// holds no control character, is a list exactly when its name says so; a
// relative name is taken from the current folder; with several arguments
// only those that name something are kept, in order, unless none does;
// no arguments give nothing to play.
#include "playlist/playlistfile.h"
#include "transport/transport.h"

#include "testing/tempfolder.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

using namespace kinetrope;
namespace fs = std::filesystem;

namespace {

struct Fixture : TempFolder {
    Fixture() : TempFolder("kinetrope-fuzz-cmd")
    {
        write("a.mp3", "x");
        write("nom avec blancs.ogg", "x");
        write("liste.m3u", "a.mp3\n");
        write("radio.PLS", "[playlist]\nFile1=http://radio.example/flux\n");
        write("dossier/b.ogg", "x");
    }
};

const std::string &folder()
{
    static const Fixture fixture;
    static const std::string path = fixture.path().string();
    return path;
}

bool hasControlChar(std::string_view text)
{
    return std::any_of(text.begin(), text.end(), [](char c) {
        const auto b = static_cast<unsigned char>(c);
        return b < 0x20 || b == 0x7F;
    });
}

bool hasScheme(std::string_view path)
{
    const std::size_t colon = path.find(':');
    return colon != std::string_view::npos && colon > 0;
}

// `folder`: the current folder the path may have been joined to, which
// may hold any character a folder's name can.
void checkPath(const CommandLinePath &path, std::string_view folder)
{
    // A control character may only come from the folder: the name given
    // with one is refused. (The folder's "." and ".." are tidied away with
    // the path's, so it is not always a prefix of it.)
    for (const char c : path.path)
        if (hasControlChar(std::string_view(&c, 1)) && folder.find(c) == std::string_view::npos)
            __builtin_trap();
    if (path.path.empty()) __builtin_trap();
    if (!path.path.starts_with('/') && !hasScheme(path.path)) __builtin_trap();
    if (path.isPlayList != (playListFormat(path.path) != PlayListFormat::None)) __builtin_trap();
}

// A ".." among the parts of a name ("/" or "\\" between them, blanks and
// quotes around them).
bool climbsUp(std::string_view name)
{
    std::size_t start = 0;
    while (start <= name.size()) {
        const std::size_t end = std::min(name.find_first_of("/\\", start), name.size());
        std::string_view part = name.substr(start, end - start);
        // The command line's blanks, line ends and quotes around a name do not count.
        while (!part.empty() && std::string_view(" \t\r\n\"").find(part.front()) != std::string_view::npos)
            part.remove_prefix(1);
        while (!part.empty() && std::string_view(" \t\r\n\"").find(part.back()) != std::string_view::npos)
            part.remove_suffix(1);
        if (part == "..") return true;
        start = end + 1;
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char *>(data), size);
    std::vector<std::string> given;
    for (std::string_view rest = bytes; !rest.empty() && given.size() < 32;) {
        const std::size_t end = std::min(rest.find('\0'), rest.size());
        given.emplace_back(rest.substr(0, end));
        rest.remove_prefix(std::min(end + 1, rest.size()));
    }

    // As the player gets them: joined by the record separator, split again.
    std::string line;
    for (std::size_t i = 0; i < given.size(); ++i) {
        if (i > 0) line += '\x1E';
        line += given[i];
    }
    std::vector<std::string> arguments;
    for (std::size_t start = 0; start <= line.size();) {
        std::size_t end = line.find('\x1E', start);
        if (end == std::string::npos) end = line.size();
        if (end > start) arguments.push_back(line.substr(start, end - start));
        start = end + 1;
    }

    const auto paths = CommandLinePaths(arguments, folder());
    if (arguments.empty() && !paths.empty()) __builtin_trap();
    if (paths.size() > std::max<std::size_t>(arguments.size(), 1)) __builtin_trap();
    for (const CommandLinePath &path : paths) {
        checkPath(path, folder());
        if (paths.size() > 1) {
            std::error_code ec;
            if (!fs::exists(path.path, ec) && path.path.find("://") == std::string::npos) __builtin_trap();
        }
    }

    // One argument as a whole line: a relative name is taken from the folder.
    for (const std::string &argument : arguments) {
        const auto one = ParseCommandLine(argument, folder());
        if (!one) continue;
        checkPath(*one, folder());
        const bool relative = !argument.starts_with('/') && !argument.starts_with('"') &&
                              !argument.starts_with(' ') && !argument.starts_with('\t') &&
                              !hasScheme(argument) && !argument.starts_with('\\');
        // ".." climbs out of the folder, as the path tidied says.
        if (relative && !climbsUp(argument) && !one->path.starts_with(folder() + "/")) __builtin_trap();
    }
    if (const auto whole = ParseCommandLine(bytes, folder())) checkPath(*whole, folder());

    // A later start hands its own current folder over with its arguments:
    // any absolute folder, existing or not.
    if (arguments.size() >= 2 && arguments.front().starts_with('/')) {
        const std::vector<std::string> rest(arguments.begin() + 1, arguments.end());
        for (const CommandLinePath &path : CommandLinePaths(rest, arguments.front()))
            checkPath(path, arguments.front());
    }
    return 0;
}
