// The place atlas: the towns of GeoNames' list of places of 1 000
// inhabitants or more (a 2013 snapshot, CC BY 3.0, www.geonames.org), each
// with its coordinates and its IANA time zone, built into the program and
// searched by name.
//
// Search rules: a name is compared through FoldPlaceName (no accents, no
// case, runs of blanks, hyphens, apostrophes and periods as one blank,
// "St"/"Ste" read as "Saint"/"Sainte"), on the place's name, its ASCII name
// and the French alternate names kept for it. Places whose folded name
// equals the folded query come first, then those with a name that begins
// with it; each group by population, largest first (ties in GeoNames'
// order). "Paris, FR": two letters after the last comma that are a country
// code of the atlas keep that country only; anything else after the comma
// is searched as typed (the comma counts as a blank: "Arnedo, La Rioja"
// finds the place of that name, "Paris, France" finds nothing).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace augurelle {

struct Place {
    std::string_view name;        // GeoNames name, UTF-8 ("Saint-Étienne")
    std::string_view asciiName;   // the ASCII name, equal to name when GeoNames gives the same
    std::string_view countryCode; // ISO 3166 two letters, "FR"
    double latitude = 0;          // decimal degrees, north positive
    double longitude = 0;         // decimal degrees, EAST positive (as GeoNames)
    std::string_view timeZone;    // IANA, "Europe/Paris"
    long long population = 0;
    // The French alternate names kept for the place ("Londres" for London),
    // in GeoNames' order.
    std::span<const std::string_view> alternateNames;
};

struct PlaceMatch {
    const Place *place = nullptr;
    bool exact = false;           // the query equals one of its names, folded
    std::string_view matchedName; // the name that matched, as written (name, ASCII name or alternate)
};

// One place as the atlas file keeps it: what the atlas tool writes, and
// what tests make small atlases of.
struct AtlasRecord {
    std::string name;
    std::string asciiName; // empty when it is the name
    std::string countryCode;
    std::int32_t latitude = 0;  // hundred-thousandths of a degree, north positive
    std::int32_t longitude = 0; // hundred-thousandths of a degree, east positive
    std::string timeZone;
    long long population = 0;
    std::vector<std::string> alternateNames;
};

// The atlas file's bytes for these places, in this order (the search's):
// a magic and a format version, then the places column by column,
// compressed with zlib (the layout is described in atlasfile.cpp and in
// resources/atlas/README.md). Empty when there is no memory to compress.
std::string EncodeAtlas(const std::vector<AtlasRecord> &places);

class Atlas {
  public:
    // The resource's bytes (as committed, compressed). Nothing, and a French `error`, when they are not an
    // atlas.
    static std::unique_ptr<Atlas> FromBytes(std::string_view bytes, std::string &error);

    Atlas(const Atlas &) = delete;
    Atlas &operator=(const Atlas &) = delete;
    ~Atlas();

    std::size_t size() const { return m_places.size(); }
    const Place &place(std::size_t index) const { return m_places[index]; } // in the search's order
    // At most `limit` places, in the order the search rules give (above).
    std::vector<PlaceMatch> Search(std::string_view query, std::size_t limit = 20) const;

  private:
    Atlas() = default;
    void prepareSearch();

    // A name the search compares: its folded form (in m_folded) and the name
    // as written. A place's names that fold alike are kept once.
    struct SearchName {
        std::uint32_t foldedStart = 0;
        std::uint32_t foldedLength = 0;
        std::string_view written;
    };

    std::unique_ptr<char[]> m_payload; // the uncompressed file; every view points into it
    std::vector<Place> m_places;
    std::vector<std::string_view> m_alternates;
    std::string m_folded;
    std::vector<SearchName> m_names;
    std::vector<std::uint32_t> m_firstName; // place i's names: [m_firstName[i], m_firstName[i + 1])
    std::vector<bool> m_countryUsed;        // "AA".."ZZ", 26 × 26: a code some place has
};

// The atlas built into the program: read on the first call, kept for the run
// (thread-safe); nullptr and a French `error` when it cannot be read.
const Atlas *BuiltInAtlas(std::string &error);

// The bytes of the atlas built into the program (as committed, compressed).
std::string_view BuiltInAtlasBytes();

// What the search compares: lower-case letters without their accents (œ as
// oe, æ as ae, ß as ss, ø as o, ł as l, đ as d... for every Latin letter),
// digits and the letters of other scripts as they are; every other
// character (blanks, hyphens, apostrophes, periods, commas, any
// punctuation or control character, bytes that are not UTF-8) separates
// words, and the words are joined by one blank, the whole words "st" and
// "ste" becoming "saint" and "sainte". "St-Étienne" and "SAINT  ETIENNE"
// both give "saint etienne".
std::string FoldPlaceName(std::string_view text);

// Degrees,minutes as the person fields keep them (48.51 is 48° 51′), rounded to
// the nearest minute (59.5′ carries to the next degree), south and EAST negative:
// Paris 48.85341 N, 2.3488 E → 48.51f and -2.21f.
float LatitudeDegMin(const Place &place);
float LongitudeDegMin(const Place &place);

} // namespace augurelle
