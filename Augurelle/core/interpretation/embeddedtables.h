// The text tables of resources/texts, compiled into the program.
#pragma once

#include <string_view>

namespace augurelle {

// The bytes of the table file of that name (without its ending), as
// written: UTF-8, LF; empty for a name that has no table.
std::string_view EmbeddedTable(std::string_view name);

} // namespace augurelle
