// Lists named by an address: what fetching one gives, and the function that
// fetches. The core reads what was fetched; the fetching itself lives above
// it (Qt Network).
#pragma once

#include "playlist/playlistfile.h"

#include <functional>
#include <string>

namespace kinetrope {

// What fetching an address gave: a list (its bytes), a stream (not
// downloaded further), or a failure said in French.
struct FetchedAddress {
    enum class Kind { List, Stream, Failed };
    Kind kind = Kind::Failed;
    std::string url;                              // the address after redirects
    std::string bytes;                            // List: the list's bytes (at most 1 MB)
    PlayListFormat format = PlayListFormat::None; // List: by the path's ending, else by the content type
    std::string
        error; // Failed: « l'adresse « URL » ne répond pas », « … est introuvable (erreur 404) »,
               // « … est trop grande pour une liste (plus de 1 Mo) », « … n'est pas une liste de lecture »
};

// Fetches one address and waits for the answer (the command line's way).
using FetchAddress = std::function<FetchedAddress(const std::string &url)>;

} // namespace kinetrope
