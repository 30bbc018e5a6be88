// "augurelle --atlas NOM": the places of the atlas that a name finds, with
// their coordinates as the person fields take them and their time zone.
#pragma once

#include "atlas/atlas.h"

#include <ostream>
#include <string>
#include <vector>

namespace augurelle {

// `arguments` are those after "--atlas", joined with one blank into the
// name searched ("New York"). Prints up to 20 places in the search's
// order, one a line: NOM, PAYS, LATITUDE, LONGITUDE, FUSEAU separated by
// tabs (UTF-8, LF), the coordinates in degrees,minutes as "--liste" shows
// them (south and east negative). `atlas` is the atlas to search, or
// nullptr when it could not be read (`atlasError` says why). Returns 0; 1
// when no place matches or the atlas cannot be read (the reason on `err`);
// 2 without a name, or for an option it does not know.
int RunAtlasCommand(const std::vector<std::string> &arguments, std::ostream &out, std::ostream &err,
                    const Atlas *atlas, const std::string &atlasError);

std::string AtlasCommandHelp();

} // namespace augurelle
