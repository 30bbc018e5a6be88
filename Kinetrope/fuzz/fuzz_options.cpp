// Feeds arbitrary bytes to the options reader: every field must come out
// within its range, and the file form of the result must read back the same.
#include "options/playeroptions.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

using namespace kinetrope;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char *>(data), size);
    const PlayerOptions options = parseOptions(text);
    const OptionValues values = optionValues(options);
    for (std::size_t field = 0; field < optionFieldCount; ++field) {
        const OptionRange range = optionRange(field);
        if (values[field] < range.minimum || values[field] > range.maximum) __builtin_trap();
    }
    if (optionsFromValues(values) != options) __builtin_trap();

    const std::string file = formatOptions(options);
    if (parseOptions(file) != options) __builtin_trap();
    std::size_t lineEnds = 0;
    for (std::size_t i = 0; i + 1 < file.size(); ++i)
        lineEnds += file[i] == '\r' && file[i + 1] == '\n';
    if (lineEnds != 3 || !file.ends_with("\r\n")) __builtin_trap();
    return 0;
}
