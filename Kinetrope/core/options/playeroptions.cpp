/*
 * Converts the player options between their struct, an array of nineteen values in file order, and
 * the three-line text of the file. Reading goes text, items, rounded integers, clamped values,
 * then PlayerOptions; writing goes PlayerOptions, values, then formatted lines. One ranges table
 * serves both parseOptions and optionsFromValues, so a value out of range is clamped on either
 * path. Loading gives the defaults for a missing or unreadable file, and saving goes through
 * writeFileAtomically.
 */
#include "options/playeroptions.h"

#include "options/apppaths.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <system_error>

namespace kinetrope {

namespace {

constexpr std::size_t maxOptionsBytes = 64 * 1024;

constexpr OptionRange checkBox{0, 1};

// In file order.
constexpr std::array<OptionRange, optionFieldCount> ranges = {{
    {0, 4},        // displaySize
    checkBox,      // showControls
    checkBox,      // showVolume
    checkBox,      // showTracker
    checkBox,      // showTitles
    checkBox,      // showStatusBar
    checkBox,      // fullScreenControls
    checkBox,      // showToolbar
    checkBox,      // fitToScreen
    checkBox,      // autoRewind
    checkBox,      // autoStart
    checkBox,      // muteAtStart
    {0, 32767},    // playCount
    {0, 0xFFFFFF}, // borderColour
    {0, 300},      // borderSize
    checkBox,      // quitAtEnd
    {-2000, 0},    // volume
    {-9500, 9500}, // balance
    checkBox,      // loopList
}};

// Where each line of the file ends, as a count of fields.
constexpr std::array<std::size_t, 3> lineEnds = {8, 15, 19};

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

bool isLineEnd(char c)
{
    return c == '\r' || c == '\n';
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// True when the item is [+|-]digits[.digits][e|E[+|-]digits], with at least
// one digit before the exponent; "inf", "nan" and hexadecimal forms, which
// std::from_chars would take, are not numbers here.
bool isDecimalNumber(std::string_view item)
{
    std::size_t i = 0;
    if (i < item.size() && (item[i] == '+' || item[i] == '-')) ++i;
    std::size_t digits = 0;
    while (i < item.size() && isDigit(item[i]))
        ++i, ++digits;
    if (i < item.size() && item[i] == '.') {
        ++i;
        while (i < item.size() && isDigit(item[i]))
            ++i, ++digits;
    }
    // Digits on both sides of the point are counted together, so ".5" and "5." pass while ".", "+"
    // or "-" alone fail.
    if (digits == 0) return false;
    if (i < item.size() && (item[i] == 'e' || item[i] == 'E')) {
        ++i;
        if (i < item.size() && (item[i] == '+' || item[i] == '-')) ++i;
        std::size_t exponentDigits = 0;
        while (i < item.size() && isDigit(item[i]))
            ++i, ++exponentDigits;
        if (exponentDigits == 0) return false;
    }
    return i == item.size();
}

// The value of one item, rounded half to even; 0 for anything that is not a
// number (see parseOptions).
std::int64_t itemValue(std::string_view item)
{
    if (!isDecimalNumber(item)) return 0;
    if (item.starts_with('+')) item.remove_prefix(1); // from_chars takes only "-"
    double value = 0;
    const auto [end, error] = std::from_chars(item.data(), item.data() + item.size(), value);
    // from_chars still fails on an exponent too large for a double, such as "1e999"
    // (result_out_of_range), and any such failure reads as 0.
    if (error != std::errc() || end != item.data() + item.size() || !std::isfinite(value)) return 0;
    // Far beyond every range; keeps the conversion below defined.
    value = std::clamp(value, -1e9, 1e9);
    // Rounds half to even by hand. "-2.5" has floor -3 and fraction 0.5; -3 is odd, so the result
    // becomes -2. "3.5" has floor 3, which is odd, so it gives 4.
    const double floor = std::floor(value);
    const double fraction = value - floor;
    auto rounded = static_cast<std::int64_t>(floor);
    if (fraction > 0.5 || (fraction == 0.5 && rounded % 2 != 0)) ++rounded;
    return rounded;
}

void appendValue(std::string &out, std::int32_t value)
{
    // A blank stands where a minus sign would go, and a blank always follows. So 1 is written " 1
    // " and -100 is written "-100 ".
    if (value >= 0) out += ' ';
    char digits[16];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out.append(digits, end);
    out += ' ';
}

} // namespace

OptionRange optionRange(std::size_t field)
{
    // at() throws std::out_of_range for a field of 19 or more.
    return ranges.at(field);
}

OptionValues optionValues(const PlayerOptions &o)
{
    return {o.displaySize,
            o.showControls,
            o.showVolume,
            o.showTracker,
            o.showTitles,
            o.showStatusBar,
            o.fullScreenControls,
            o.showToolbar,
            o.fitToScreen,
            o.autoRewind,
            o.autoStart,
            o.muteAtStart,
            o.playCount,
            o.borderColour,
            o.borderSize,
            o.quitAtEnd,
            o.volume,
            o.balance,
            o.loopList};
}

PlayerOptions optionsFromValues(const OptionValues &values)
{
    OptionValues v;
    for (std::size_t i = 0; i < optionFieldCount; ++i) {
        // Clamped here as well, so values from any caller, not only parseOptions, are in range
        // before the 16-bit narrowing below.
        v[i] = std::clamp(values[i], ranges[i].minimum, ranges[i].maximum);
    }
    // Every range fits 16 bits except the colour's.
    const auto s = [&](std::size_t i) { return static_cast<std::int16_t>(v[i]); };
    PlayerOptions o;
    o.displaySize = s(0);
    o.showControls = s(1);
    o.showVolume = s(2);
    o.showTracker = s(3);
    o.showTitles = s(4);
    o.showStatusBar = s(5);
    o.fullScreenControls = s(6);
    o.showToolbar = s(7);
    o.fitToScreen = s(8);
    o.autoRewind = s(9);
    o.autoStart = s(10);
    o.muteAtStart = s(11);
    o.playCount = s(12);
    // The colour alone keeps 32 bits, since its maximum 0xFFFFFF does not fit an int16.
    o.borderColour = v[13];
    o.borderSize = s(14);
    o.quitAtEnd = s(15);
    o.volume = s(16);
    o.balance = s(17);
    o.loopList = s(18);
    return o;
}

PlayerOptions defaultOptions()
{
    return PlayerOptions{};
}

PlayerOptions parseOptions(std::string_view text)
{
    OptionValues values{};
    std::size_t pos = 0;
    for (std::size_t field = 0; field < optionFieldCount; ++field) {
        while (pos < text.size() && (isBlank(text[pos]) || isLineEnd(text[pos])))
            ++pos;
        if (pos == text.size()) break; // the remaining fields stay 0
        if (text[pos] == ',') {        // an empty item
            ++pos;
            continue;
        }
        const std::size_t start = pos;
        while (pos < text.size() && !isBlank(text[pos]) && !isLineEnd(text[pos]) && text[pos] != ',')
            ++pos;
        const std::int64_t value = itemValue(text.substr(start, pos - start));
        // Clamped in 64 bits before narrowing to 32. For example, a playCount item "40000" becomes
        // 32767, and optionsFromValues then clamps it again without change.
        values[field] = static_cast<std::int32_t>(
            std::clamp<std::int64_t>(value, ranges[field].minimum, ranges[field].maximum));
        while (pos < text.size() && isBlank(text[pos]))
            ++pos;
        // Only one comma is taken here, so in "1,,2" the second comma marks an empty item for the
        // next field.
        if (pos < text.size() && text[pos] == ',') ++pos;
    }
    return optionsFromValues(values);
}

std::string formatOptions(const PlayerOptions &options)
{
    const OptionValues values = optionValues(options);
    std::string out;
    std::size_t field = 0;
    // lineEnds {8, 15, 19} puts 8, 7 and 4 fields on the three lines, and each line ends with CR
    // LF.
    for (const std::size_t lineEnd : lineEnds) {
        for (; field < lineEnd; ++field)
            appendValue(out, values[field]);
        out += "\r\n";
    }
    return out;
}

PlayerOptions loadOptions(const std::filesystem::path &path)
{
    if (!FileExists(path)) return defaultOptions();
    const FileBytes file = readFileBytes(path, maxOptionsBytes);
    // An unreadable file also gives the defaults rather than the all-zero options that
    // parseOptions would return for an empty text.
    if (!file.ok) return defaultOptions();
    return parseOptions(file.bytes);
}

std::optional<std::string> saveOptions(const std::filesystem::path &path, const PlayerOptions &options)
{
    if (auto reason = writeFileAtomically(path, formatOptions(options), MissingFolders::Create)) {
        // A path with no file name, such as one ending in "/", is shown whole in the message.
        const std::string name = path.has_filename() ? path.filename().string() : path.string();
        return "Impossible d'enregistrer les options dans « " + name + " » : " + *reason + ".";
    }
    return std::nullopt;
}

} // namespace kinetrope
