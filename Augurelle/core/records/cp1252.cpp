/*
 * Converts UTF-8 text to blank-padded fixed-width Windows-1252 record fields, and back, dropping
 * trailing blanks and NULs when reading.
 */
#include "records/cp1252.h"

#include "encoding/encoding.h"

namespace augurelle {

std::string fixedField(std::string_view utf8, std::size_t width)
{
    std::string field = encoding::utf8ToCp1252(utf8).bytes;
    field.resize(width, ' ');
    return field;
}

std::string fieldText(std::string_view bytes)
{
    std::size_t end = bytes.size();
    while (end > 0 && (bytes[end - 1] == ' ' || bytes[end - 1] == '\0'))
        --end;
    return encoding::cp1252ToUtf8(bytes.substr(0, end));
}

} // namespace augurelle
