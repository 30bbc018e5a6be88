// Feeds arbitrary bytes to the help viewer's page decoding.
//
// Checks: the text is well-formed UTF-16; a page that declares nothing
// (no byte-order mark, no charset) is read as UTF-8 when it is UTF-8, and
// else as Windows-1252, one character for each byte.
#include "platform/helppage.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const QString text = decodeHelpPage(bytes);
    if (!text.isValidUtf16()) __builtin_trap();

    const bool declares = bytes.startsWith("\xEF\xBB\xBF") || bytes.startsWith("\xFE\xFF") ||
                          bytes.startsWith("\xFF\xFE") || bytes.startsWith(QByteArray("\0\0\xFE\xFF", 4)) ||
                          bytes.toLower().contains("charset");
    if (declares) return 0;
    if (QString::fromUtf8(bytes).toUtf8() == bytes) {
        if (text != QString::fromUtf8(bytes)) __builtin_trap();
    } else if (text.size() != bytes.size()) {
        __builtin_trap();
    }
    return 0;
}
