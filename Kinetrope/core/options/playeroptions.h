// The player's options and their file, "Kinetrope.cfg".
//
// The file holds nineteen numbers on three lines ended by CR LF: fields 1–8,
// 9–15 and 16–19 in the order of PlayerOptions. Each number is written with
// a blank or "-" before its digits and a blank after them, so the defaults
// read " 0  1  1  1  1  1  1  1 \r\n 0  1  1  0  0  0  0 \r\n 0 -100  0  0 \r\n".
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace kinetrope {

// Check-box fields hold 0 (off) or 1 (on).
struct PlayerOptions {
    std::int16_t displaySize = 0; // 0 = 100 %, 1 = 50 %, 2 = 200 %, 3 = full screen, 4 = fitted
    std::int16_t showControls = 1;
    std::int16_t showVolume = 1;
    std::int16_t showTracker = 1;
    std::int16_t showTitles = 1;
    std::int16_t showStatusBar = 1;
    std::int16_t fullScreenControls = 1;
    std::int16_t showToolbar = 1;
    std::int16_t fitToScreen = 0;
    std::int16_t autoRewind = 1;
    std::int16_t autoStart = 1;
    std::int16_t muteAtStart = 0;
    std::int16_t playCount = 0;    // 0 = repeat without end
    std::int32_t borderColour = 0; // red + 256 × green + 65536 × blue
    std::int16_t borderSize = 0;   // pixels
    std::int16_t quitAtEnd = 0;
    std::int16_t volume = -100; // hundredths of a decibel, 0 loudest
    std::int16_t balance = 0;
    std::int16_t loopList = 0;

    bool operator==(const PlayerOptions &) const = default;
};

inline constexpr std::size_t optionFieldCount = 19;

using OptionValues = std::array<std::int32_t, optionFieldCount>;

struct OptionRange {
    std::int32_t minimum;
    std::int32_t maximum;
};

// The values a field may take; `field` counts from 0 in file order.
OptionRange optionRange(std::size_t field);

// The fields in file order.
OptionValues optionValues(const PlayerOptions &options);

// Options from values in file order, each brought into its range.
PlayerOptions optionsFromValues(const OptionValues &values);

PlayerOptions defaultOptions();

// Reads the nineteen values in field order as list items. An item ends at a
// blank, a comma or a line end; blanks and line ends before an item are
// skipped, and one comma after an item's trailing blanks belongs to it, so
// "1 , 2" is two items and "1,,2" three (the middle one empty). Line breaks
// are not checked.
//
// - Fields no item reaches stay 0 (not their defaults): an empty text gives
//   all zeros.
// - An item that is not a whole number of the form [+|-]digits[.digits]
//   [e[+|-]digits] (letters, "12abc", an empty item) reads as 0 for its field
//   only; the next item goes to the next field.
// - Decimals round to the nearest integer, halves to the even one
//   ("2.5" → 2, "3.5" → 4).
// - Each value is then brought into its field's range (clamped), check boxes
//   included: -1 → 0, 7 → 1.
PlayerOptions parseOptions(std::string_view text);

// The three-line file form of the options, values as they are.
std::string formatOptions(const PlayerOptions &options);

// Reads the options file. No file gives the defaults; so does a file that
// exists but cannot be read (a folder of that name, no permission), since
// nothing of it is known. Only the first 64 KiB of a file are read.
PlayerOptions loadOptions(const std::filesystem::path &path);

// Writes the options file through a temporary file beside it, making its
// folder when it is missing (a new account has none yet); a link is saved
// through, as writeFileAtomically says. Returns a French error text on
// failure; an existing file is then left as it was.
std::optional<std::string> saveOptions(const std::filesystem::path &path, const PlayerOptions &options);

} // namespace kinetrope
