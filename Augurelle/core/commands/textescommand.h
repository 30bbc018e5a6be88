// "augurelle --textes": every content table of the program, one entry per
// passage, for scripts and for checking the texts.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace augurelle {

// The listing: for each passage a line "## TABLE KEY", then its lines;
// UTF-8 with LF line breaks.
std::string ContentListing();

// `arguments` are those after "--textes". Returns the exit status: 0, or 2
// for an option it does not know.
int RunTextesCommand(const std::vector<std::string> &arguments, std::ostream &out, std::ostream &err);

std::string TextesCommandHelp();

} // namespace augurelle
