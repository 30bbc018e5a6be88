// augurelle-atlas cities1000.txt SORTIE: makes the atlas built into the
// program (resources/atlas/cities1000.atlas) from GeoNames' list of places
// of 1 000 inhabitants or more (tab-separated UTF-8, 19 columns: geonameid,
// name, asciiname, alternatenames, latitude, longitude, feature class and
// code, country code, cc2, admin1 to admin4, population, elevation, dem,
// timezone, modification date).
//
// Kept for each place: the name, the ASCII name (stored only when it
// differs from the name), the French alternate names, the country code,
// the latitude and longitude as GeoNames gives them (to 1e-5 degree), the
// time zone (through a table of the zone names) and the population. The
// places are written by population, largest first, then by GeoNames id:
// that order is the search's, so the id itself is not kept. Dropped: the
// other columns.
//
// GeoNames gives the alternate names without their language. Kept are
// those a French reader can type: written only with the letters of French
// (a–z, àâäçéèêëîïôöùûüÿœæ, either case), blanks, hyphens, apostrophes (' or
// ’) and periods; holding at least one capital letter (the all-lower-case
// ones there are machine romanisations: "lun dun", "ba li"); not an
// all-capital code of four letters or fewer (airport codes: "LON", "PAR");
// and whose folded form (FoldPlaceName) differs from those of the name, the
// ASCII name and the alternates already kept. So "Londres" (London),
// "Bruxelles" (Brussels), "Anvers", "Munich", "Vienne" (Vienna) are kept.
//
// The file's layout is described in core/atlas/atlasfile.cpp; it is
// written whole through a temporary file, so a failed run leaves the old
// atlas in place.
#include "atlas/atlas.h"
#include "atlas/placename.h"
#include "encoding/encoding.h"
#include "files/atomicfile.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <iostream>
#include <set>
#include <string>
#include <string_view>
#include <vector>

using namespace augurelle;

namespace {

constexpr std::size_t kColumns = 19;

struct Entry {
    long long geonameId = 0;
    AtlasRecord record;
};

std::vector<std::string_view> split(std::string_view line, char separator)
{
    std::vector<std::string_view> fields;
    std::size_t from = 0;
    for (std::size_t at; (at = line.find(separator, from)) != std::string_view::npos; from = at + 1)
        fields.push_back(line.substr(from, at - from));
    fields.push_back(line.substr(from));
    return fields;
}

std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    return text;
}

bool wholeNumber(std::string_view text, long long &value)
{
    const auto [end, status] = std::from_chars(text.data(), text.data() + text.size(), value);
    return status == std::errc() && end == text.data() + text.size();
}

// Degrees with at most five decimals, as hundred-thousandths.
bool coordinate(std::string_view text, double limit, std::int32_t &value)
{
    double degrees = 0;
    const auto [end, status] = std::from_chars(text.data(), text.data() + text.size(), degrees);
    if (status != std::errc() || end != text.data() + text.size() || std::fabs(degrees) > limit) return false;
    value = static_cast<std::int32_t>(std::llround(degrees * 1e5));
    return true;
}

bool usableText(std::string_view text)
{
    return !text.empty() && encoding::isValidUtf8(text) && std::none_of(text.begin(), text.end(), [](char c) {
        return static_cast<unsigned char>(c) < 0x20;
    });
}

// The place of one line; an empty string, or the reason it cannot be read.
std::string readPlace(std::string_view line, Entry &entry)
{
    const std::vector<std::string_view> fields = split(line, '\t');
    if (fields.size() != kColumns)
        return std::to_string(fields.size()) + " colonnes au lieu de " + std::to_string(kColumns);
    AtlasRecord &place = entry.record;
    if (!wholeNumber(fields[0], entry.geonameId)) return "identifiant illisible";
    // One place has no ASCII name: it then takes its name's place.
    if (!usableText(fields[1]) || (!fields[2].empty() && !usableText(fields[2]))) return "nom illisible";
    place.name = fields[1];
    place.asciiName = fields[2] == fields[1] ? std::string() : std::string(fields[2]);
    if (!coordinate(fields[4], 90, place.latitude) || !coordinate(fields[5], 180, place.longitude))
        return "coordonnées illisibles";
    if (fields[8].size() != 2 ||
        !std::all_of(fields[8].begin(), fields[8].end(), [](char c) { return c >= 'A' && c <= 'Z'; }))
        return "code de pays illisible";
    place.countryCode = fields[8];
    if (!wholeNumber(fields[14], place.population) || place.population < 0) return "population illisible";
    if (!usableText(fields[17])) return "fuseau horaire illisible";
    place.timeZone = fields[17];

    std::set<std::string> folded{FoldPlaceName(place.name), FoldPlaceName(fields[2])};
    if (fields[3].empty()) return {};
    for (const std::string_view alternate : split(fields[3], ',')) {
        const std::string_view name = trimmed(alternate);
        if (!IsFrenchAlternateName(name)) continue;
        if (folded.insert(FoldPlaceName(name)).second) place.alternateNames.emplace_back(name);
    }
    return {};
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::cerr << "Utilisation : augurelle-atlas cities1000.txt SORTIE\n";
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::cerr << "augurelle-atlas : « " << argv[1] << " » ne s'ouvre pas\n";
        return 1;
    }
    std::vector<Entry> entries;
    std::size_t number = 0, alternates = 0, alternateBytes = 0;
    for (std::string line; std::getline(in, line);) {
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) continue;
        Entry entry;
        if (const std::string why = readPlace(line, entry); !why.empty()) {
            std::cerr << "augurelle-atlas : " << argv[1] << ", ligne " << number << " : " << why << '\n';
            return 1;
        }
        alternates += entry.record.alternateNames.size();
        for (const std::string &name : entry.record.alternateNames)
            alternateBytes += name.size();
        entries.push_back(std::move(entry));
    }
    if (in.bad() || entries.empty()) {
        std::cerr << "augurelle-atlas : « " << argv[1] << " » ne se lit pas ou ne tient aucun lieu\n";
        return 1;
    }

    std::sort(entries.begin(), entries.end(), [](const Entry &a, const Entry &b) {
        if (a.record.population != b.record.population) return a.record.population > b.record.population;
        return a.geonameId < b.geonameId;
    });
    std::vector<AtlasRecord> places;
    places.reserve(entries.size());
    for (Entry &entry : entries)
        places.push_back(std::move(entry.record));
    const std::string bytes = EncodeAtlas(places);
    if (bytes.empty()) {
        std::cerr << "augurelle-atlas : la compression a échoué\n";
        return 1;
    }
    // The atlas must read back as the program will read it.
    std::string error;
    const auto atlas = Atlas::FromBytes(bytes, error);
    if (!atlas || atlas->size() != places.size()) {
        std::cerr << "augurelle-atlas : l'atlas écrit ne se relit pas : " << error << '\n';
        return 1;
    }
    if (const auto why = files::writeFileAtomically(argv[2], bytes)) {
        std::cerr << "augurelle-atlas : « " << argv[2] << " » : " << *why << '\n';
        return 1;
    }
    std::cerr << "augurelle-atlas : " << places.size() << " lieux, " << alternates << " noms français ("
              << alternateBytes << " octets), " << bytes.size() << " octets écrits dans " << argv[2] << '\n';
    return 0;
}
