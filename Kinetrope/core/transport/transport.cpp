/*
 * Stateless helpers for the player window and its start-up. They build the time label and slider
 * position for a playing file, turn command-line words into paths, and choose the next list entry
 * or the action at a file's end. Non-finite numbers, empty lists and out-of-range indexes map to
 * fixed results instead of failing.
 */
#include "transport/transport.h"

#include "encoding/encoding.h"
#include "playlist/playlistfile.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <utility>

namespace kinetrope {

namespace {

double finiteOrZero(double value)
{
    return std::isfinite(value) ? value : 0.0;
}

// Rounds half to even, whatever the current rounding mode.
double roundHalfEven(double value)
{
    // 2.5 gives 2 and 3.5 gives 4; for -0.5, lower is -1 and fmod(-1, 2) is -1, so it gives 0.
    const double lower = std::floor(value);
    const double fraction = value - lower;
    if (fraction > 0.5) return lower + 1;
    if (fraction < 0.5) return lower;
    return std::fmod(lower, 2.0) == 0 ? lower : lower + 1;
}

// A whole number of minutes or seconds, with at least two digits. Only
// times far beyond any file (2^55 s and more, where a double no longer
// splits into minutes exactly) give a negative number of seconds.
std::string twoDigits(double whole)
{
    // The sign is taken off before the cast and put back after the padding: 7 gives "07", -5 gives
    // "-05", and 125 gives "125".
    std::string digits = std::to_string(static_cast<long long>(std::fabs(whole)));
    if (digits.size() < 2) digits.insert(digits.begin(), '0');
    if (whole < 0) digits.insert(digits.begin(), '-');
    return digits;
}

} // namespace

std::string TimeLabel(double position, double duration)
{
    // Each time is rounded once, to whole seconds, then split into minutes
    // and seconds: 59.5 s shows 01:00, never a minute and -1 second.
    const double p = std::max(roundHalfEven(finiteOrZero(position)), 0.0);
    // The duration rounds half away from zero while the position rounds half to even; negatives
    // clamp to 0. Position 65 with duration 200 gives "01:05 / 03:20".
    const double d = std::max(std::round(finiteOrZero(duration)), 0.0);
    const double pm = std::trunc(p / 60);
    const double dm = std::trunc(d / 60);
    std::string label = twoDigits(pm);
    label.push_back(':');
    label.append(twoDigits(p - 60 * pm));
    label.append(" / ");
    label.append(twoDigits(dm));
    label.push_back(':');
    label.append(twoDigits(d - 60 * dm));
    return label;
}

int SliderLeft(double position, double duration, int current)
{
    // A zero or non-finite duration or position leaves the slider where it is.
    if (!std::isfinite(duration) || !std::isfinite(position) || duration == 0) return current;
    const double offset = std::floor(position / duration * sliderTravel);
    // The offset is not clamped to the travel, so a position past the duration lands past the end;
    // the 1e6 bound keeps the int conversion in range.
    if (!std::isfinite(offset) || std::fabs(offset) > 1e6) return current;
    return sliderStart + static_cast<int>(offset);
}

std::optional<CommandLinePath> ParseCommandLine(std::string_view commandLine, std::string_view currentFolder)
{
    std::string_view text = commandLine;
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() &&
           (text.back() == ' ' || text.back() == '\t' || text.back() == '\n' || text.back() == '\r'))
        text.remove_suffix(1);
    // Only one pair of enclosing quotes is removed; leading CR or LF is not trimmed, unlike
    // trailing.
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"') text = text.substr(1, text.size() - 2);
    if (text.empty()) return std::nullopt;
    auto path = resolveEntry(text, currentFolder);
    if (!path || path->empty()) return std::nullopt;
    const bool isPlayList = playListFormat(*path) != PlayListFormat::None;
    return CommandLinePath{std::move(*path), isPlayList};
}

std::vector<CommandLinePath> CommandLinePaths(const std::vector<std::string> &arguments,
                                              std::string_view currentFolder)
{
    if (arguments.empty()) return {};
    std::string joined;
    for (const std::string &argument : arguments) {
        if (!joined.empty()) joined += ' ';
        joined += argument;
    }
    // The words are first joined with single blanks, since a path containing blanks may arrive
    // split into several words; an existing joined path wins alone.
    const auto whole = ParseCommandLine(joined, currentFolder);
    auto names = [](const std::string &path) {
        std::error_code ec;
        return std::filesystem::exists(path, ec) || path.find("://") != std::string::npos;
    };
    std::error_code ec;
    if (whole && std::filesystem::exists(whole->path, ec)) return {*whole};
    std::vector<CommandLinePath> paths;
    // Otherwise each word is tried alone and kept only when it exists or contains "://"; a single
    // word skips this and falls to the joined form.
    if (arguments.size() > 1)
        for (const std::string &argument : arguments)
            if (const auto one = ParseCommandLine(argument, currentFolder); one && names(one->path))
                paths.push_back(*one);
    // The joined form is the fallback even when nothing exists at that path.
    if (paths.empty() && whole) paths.push_back(*whole);
    return paths;
}

ListStep NextEntry(int selected, int count, bool loopList)
{
    if (count <= 0) return {};
    if (selected < 0) return {0, false};
    if (selected < count - 1) return {selected + 1, false};
    // From the last entry, only looping wraps to 0; otherwise the default step is returned, as for
    // an empty list.
    return loopList ? ListStep{0, false} : ListStep{};
}

ListStep PreviousEntry(int selected, int count, bool loopList)
{
    if (count <= 0) return {};
    if (selected < 0) return {0, false};
    if (selected > 0) return {selected - 1, false};
    // At the first entry without looping, the step stays on it with its flag set.
    return loopList ? ListStep{count - 1, false} : ListStep{selected, true};
}

EndOfFileDecision EndOfFile(const PlayerOptions &options, int selected, int count, int result)
{
    // Quitting and looping both require a single play that ended with result 0.
    const bool singlePlayEnded = options.playCount == 1 && result == 0;
    if (options.quitAtEnd == 1 && singlePlayEnded) return {EndAction::Quit, -1};
    if (selected == count - 1) {
        if (options.loopList == 1 && singlePlayEnded && count > 0) return {EndAction::Loop, 0};
        return {EndAction::Nothing, -1};
    }
    // Before the last entry the list advances whatever the result.
    return {EndAction::Advance, selected + 1};
}

std::string TrayTip()
{
    std::string tip = "  -  Kinetrope v1.0 - Lecteur audio et vidéo libre -   ";
    const std::size_t characters = encoding::codepointCount(tip);
    // Padding counts code points, so "é" counts once and the tip reaches 64 characters.
    if (characters < 64) tip.append(64 - characters, ' ');
    return tip;
}

} // namespace kinetrope
