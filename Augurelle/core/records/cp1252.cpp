#include "records/cp1252.h"

namespace augurelle {

std::string utf8ToCp1252(std::string_view utf8)
{
    return encoding::utf8ToCp1252(utf8).bytes;
}

std::string fixedField(std::string_view utf8, std::size_t width)
{
    std::string field = utf8ToCp1252(utf8);
    field.resize(width, ' ');
    return field;
}

std::string fieldText(std::string_view bytes)
{
    std::size_t end = bytes.size();
    while (end > 0 && (bytes[end - 1] == ' ' || bytes[end - 1] == '\0'))
        --end;
    return cp1252ToUtf8(bytes.substr(0, end));
}

} // namespace augurelle
