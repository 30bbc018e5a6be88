// kinetrope --lire-liste LISTE: what opening a list would play, printed.
#pragma once

#include "playlist/fetch.h"

#include <ostream>
#include <string>
#include <vector>

namespace kinetrope {

// The help of kinetrope --lire-liste.
std::string ReadListCommandHelp();

// kinetrope --lire-liste LISTE: the entries that opening LISTE (a file or an
// address) would play, one a line "TITRE\tEMPLACEMENT\n". Returns 0, 1 or 2.
//
// `arguments` are the words after --lire-liste. LISTE is a file (relative to
// `currentFolder`) or an http(s) address, fetched through `fetch` (an empty
// one fails every address). The entries are those LireListe gives, list
// addresses among them fetched and expanded too, each checked with
// checkPlayEntry: an accepted one is printed with the verdict's target, a
// refused one (when read, or when played) only said on `err`. 0 when at
// least one entry is printed; 1 when the list cannot be read or none is left;
// 2 for a wrong use (no LISTE, two of them, an unknown option); --help prints
// the help and gives 0.
int RunReadListCommand(const std::vector<std::string> &arguments, std::ostream &out, std::ostream &err,
                       const std::string &currentFolder, const FetchAddress &fetch);

} // namespace kinetrope
