// Place names as the atlas compares and keeps them: the folding behind
// FoldPlaceName (atlas/atlas.h), and which of GeoNames' alternate names
// the atlas keeps.
#pragma once

#include <string>
#include <string_view>

namespace augurelle {

// FoldPlaceName(text) added to `out`, without a string of its own.
void AppendFoldedPlaceName(std::string &out, std::string_view text);

// GeoNames' list of places gives its alternate names without their
// language. The atlas keeps those a French reader can type: written only
// with the letters of French (a–z, àâäçéèêëîïôöùûüÿœæ, either case),
// blanks, hyphens, apostrophes (' or ’) and periods; holding at least one
// capital letter (the all-lower-case ones there are machine
// romanisations: "lun dun", "ba li"); and not an all-capital code of four
// letters or fewer (airport codes: "LON", "PAR"). "Londres", "Bruxelles",
// "Anvers" are kept. (The atlas tool also drops an alternate that folds as
// the name, the ASCII name or an alternate already kept.)
bool IsFrenchAlternateName(std::string_view text);

} // namespace augurelle
