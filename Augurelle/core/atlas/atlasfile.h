// The atlas file: written by the atlas tool (EncodeAtlas), read once when
// the program first searches (DecodeAtlasFile). The layout is described in
// atlasfile.cpp and in resources/atlas/README.md.
#pragma once

#include "atlas/atlas.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace augurelle {

inline constexpr std::string_view kAtlasMagic = "AUGATLAS";
inline constexpr std::uint32_t kAtlasFormatVersion = 1;

// The places of an atlas file, their texts pointing into `payload`.
struct DecodedAtlas {
    std::unique_ptr<char[]> payload; // the uncompressed columns
    std::vector<Place> places;       // in the file's order; alternateNames point into `alternates`
    std::vector<std::string_view> alternates;
};

// Nothing, and a French `error`, when the bytes are not a whole atlas file
// of this version whose every place is sound (names in UTF-8 without
// control characters, a two-letter country code, coordinates within their
// range, a known time zone).
std::optional<DecodedAtlas> DecodeAtlasFile(std::string_view bytes, std::string &error);

} // namespace augurelle
