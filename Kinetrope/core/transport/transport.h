// The player's rules that need no window: the time display, the position
// indicator, the command line, what happens when a file ends, the tray
// icon's text. Which files of a folder can be played (isPlayableName,
// playableFilesIn) is told by playlist/entries.h.
#pragma once

#include "options/playeroptions.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kinetrope {

// "01:23 / 04:05" for a position of 83.4 s in a file of 245 s. Each time
// is rounded once to whole seconds (the position half to even, the
// duration half away from zero), then split into minutes and seconds, so
// 59.5 s shows 01:00. Numbers have at least two digits; 100 minutes or
// more keep all their digits. A time that is negative or not a number
// counts as 0.
std::string TimeLabel(double position, double duration);

// Left edge of the position indicator, in twips: 1320 at the start of a
// file, 3950 at its end. With no duration (0, or not a number) the
// indicator stays at `current`.
int SliderLeft(double position, double duration, int current);
inline constexpr int sliderStart = 1320;
inline constexpr int sliderTravel = 2630;

struct CommandLinePath {
    std::string path; // absolute, or a stream address
    bool isPlayList = false;
};

// The one path of the command line (the arguments joined by blanks, as one
// text): quotes around it are dropped, a relative path is taken from
// `currentFolder`, a "file://" address becomes its path. A name ending in
// ".m3u", ".m3u8" or ".pls" in any letter case is a play list. Nothing for
// an empty command line.
std::optional<CommandLinePath> ParseCommandLine(std::string_view commandLine, std::string_view currentFolder);

// The files of a command line of several arguments. When the arguments
// joined by blanks name an existing file or folder, that one path (a name
// with blanks given unquoted); otherwise each argument that names an
// existing file, folder or list, or a stream address, in order; otherwise
// the joined text as one path (a missing file, said when played). Nothing
// for no arguments.
std::vector<CommandLinePath> CommandLinePaths(const std::vector<std::string> &arguments,
                                              std::string_view currentFolder);

// "Suivant" and "Précédent" in the play list's order, with `selected` the
// current entry (-1 for none) of `count` entries. Next after the last entry
// goes to the first when the list loops, else nowhere; previous before the
// first goes to the last when the list loops, else restarts the current
// file.
struct ListStep {
    int index = -1;       // the entry to select and play; -1: nothing to do
    bool restart = false; // play the current file again from its start
};
ListStep NextEntry(int selected, int count, bool loopList);
ListStep PreviousEntry(int selected, int count, bool loopList);

enum class EndAction {
    Quit,    // close the play list and the main window: the program ends
    Loop,    // select entry 0 again, hide the windows and play it
    Advance, // select the next entry and play it
    Nothing, // playback stays ended
};

struct EndOfFileDecision {
    EndAction action = EndAction::Nothing;
    int nextIndex = -1; // the entry to select for Loop and Advance
};

// What to do when a file has played to its end (`result` 0) or could not be
// played (non-zero), with `selected` the current entry (-1 for none) of a
// list of `count` entries.
EndOfFileDecision EndOfFile(const PlayerOptions &options, int selected, int count, int result);

// The tray icon's tooltip: "  -  Kinetrope v1.0 - " and a credit line, then
// " -   ", padded with blanks to 64 characters.
std::string TrayTip();

} // namespace kinetrope
