// Feeds arbitrary bytes to the help reader as the file "enigmoaide.txt" of
// a folder of the fuzzer's own (the folder before it has none).
//
// Checks: the text shown is UTF-8, each line of the file ends in one LF
// and no CR is left, a file in UTF-8 keeps its characters, and only a file
// of blanks is said to be empty.
#include "core/questionnaire.h"
#include "encoding/encoding.h"
#include "text/lines.h"

#include "testing/tempfolder.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static const TempFolder empty("enigmo2-fuzz-none");
    static const TempFolder folder("enigmo2-fuzz-help");
    const std::string bytes(reinterpret_cast<const char *>(data), size);
    folder.write(enigmo::kHelpFileName, bytes);
    const std::string text = enigmo::afficheaide({empty.path(), folder.path()});

    if (!encoding::isValidUtf8(text)) __builtin_trap();
    // A file with nothing to show is said so (it holds only blanks and line ends).
    if (text == std::string("Le fichier d'aide « ") + enigmo::kHelpFileName + " » est vide.") {
        std::string_view file = bytes;
        if (file.starts_with("\xEF\xBB\xBF")) file.remove_prefix(3);
        if (encoding::isValidUtf8(bytes) && file.find_first_not_of(" \t\r\n") != std::string_view::npos)
            __builtin_trap();
        return 0;
    }
    if (text.find('\r') != std::string::npos) __builtin_trap();
    if (!text.empty() && text.back() != '\n') __builtin_trap();
    if (static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) != text::splitLines(text).size())
        __builtin_trap();
    // A UTF-8 file without CR and ending in LF comes back as it is (a byte-order mark aside).
    std::string_view plain = bytes;
    if (plain.starts_with("\xEF\xBB\xBF")) plain.remove_prefix(3);
    if (encoding::isValidUtf8(bytes) && plain.find('\r') == std::string_view::npos && plain.ends_with('\n') &&
        text != plain)
        __builtin_trap();
    return 0;
}
