// kinetrope --lire-liste LISTE: what opening a list would play, printed.
#pragma once

#include "playlist/fetch.h"

#include <ostream>
#include <string>
#include <vector>

namespace kinetrope {

// kinetrope --lire-liste LISTE: the entries that opening LISTE (a file or an
// address) would play, one a line "TITRE\tEMPLACEMENT\n". Returns 0, 1 or 2.
int RunReadListCommand(const std::vector<std::string> &arguments, std::ostream &out, std::ostream &err,
                       const std::string &currentFolder, const FetchAddress &fetch);

} // namespace kinetrope
