#include "atlas/atlas.h"

#include "atlas/atlasfile.h"
#include "atlas/placename.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <string>

namespace augurelle {

namespace {

// The country filter of a query: "Paris, FR" keeps France; the text before
// the comma is then the name searched.
struct Query {
    std::string_view text;
    std::string country; // empty: every country
};

bool isAsciiLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

std::string_view trimmedBlanks(std::string_view text)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

// Degrees,minutes of an angle, its sign given by `negative`.
float degreesMinutes(double degrees, bool negative)
{
    // The atlas keeps hundred-thousandths of a degree: rounded on them, in
    // whole numbers, so that a half minute (32.175° is 32° 10.5′) goes up
    // whatever the binary fraction of the degrees.
    const long long units = std::llround(std::fabs(degrees) * 1e5);
    const long long minutes = (units * 60 + 50000) / 100000;
    if (minutes == 0) return 0.0f;
    // "48.51" read as a float gives the float nearest to 48.51, as the
    // fields' own reading of the text does.
    const std::string text = (negative ? "-" : "") + std::to_string(minutes / 60) + "." +
                             (minutes % 60 < 10 ? "0" : "") + std::to_string(minutes % 60);
    float value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

} // namespace

Atlas::~Atlas() = default;

std::unique_ptr<Atlas> Atlas::FromBytes(std::string_view bytes, std::string &error)
{
    auto decoded = DecodeAtlasFile(bytes, error);
    if (!decoded) return nullptr;
    std::unique_ptr<Atlas> atlas(new Atlas);
    atlas->m_payload = std::move(decoded->payload);
    atlas->m_places = std::move(decoded->places);
    atlas->m_alternates = std::move(decoded->alternates);
    atlas->prepareSearch();
    error.clear();
    return atlas;
}

void Atlas::prepareSearch()
{
    m_names.reserve(m_places.size() + m_alternates.size());
    m_firstName.reserve(m_places.size() + 1);
    m_countryUsed.assign(26 * 26, false);
    for (const Place &place : m_places) {
        m_firstName.push_back(static_cast<std::uint32_t>(m_names.size()));
        m_countryUsed[(place.countryCode[0] - 'A') * 26 + (place.countryCode[1] - 'A')] = true;
        const auto add = [&](std::string_view written) {
            const std::size_t start = m_folded.size();
            AppendFoldedPlaceName(m_folded, written);
            const std::string_view folded(m_folded.data() + start, m_folded.size() - start);
            // A name that folds as one before it adds nothing to the search.
            bool repeated = folded.empty();
            for (std::size_t k = m_firstName.back(); k < m_names.size() && !repeated; ++k)
                repeated = std::string_view(m_folded.data() + m_names[k].foldedStart,
                                            m_names[k].foldedLength) == folded;
            if (repeated) {
                m_folded.resize(start);
                return;
            }
            m_names.push_back(
                {static_cast<std::uint32_t>(start), static_cast<std::uint32_t>(folded.size()), written});
        };
        add(place.name);
        add(place.asciiName);
        for (const std::string_view alternate : place.alternateNames)
            add(alternate);
    }
    m_firstName.push_back(static_cast<std::uint32_t>(m_names.size()));
}

std::vector<PlaceMatch> Atlas::Search(std::string_view query, std::size_t limit) const
{
    Query wanted{query, {}};
    if (const std::size_t comma = query.rfind(','); comma != std::string_view::npos) {
        const std::string_view after = trimmedBlanks(query.substr(comma + 1));
        if (after.size() == 2 && isAsciiLetter(after[0]) && isAsciiLetter(after[1])) {
            const char first = static_cast<char>(after[0] & ~0x20),
                       second = static_cast<char>(after[1] & ~0x20);
            if (m_countryUsed[(first - 'A') * 26 + (second - 'A')])
                wanted = {query.substr(0, comma), {first, second}};
        }
    }
    const std::string folded = FoldPlaceName(wanted.text);
    if (folded.empty() || limit == 0) return {};

    // Places come in the search's order: the first `limit` exact matches
    // and the first `limit` others are all the answer can need.
    std::vector<PlaceMatch> exact, prefix;
    for (std::size_t i = 0; i < m_places.size() && exact.size() < limit; ++i) {
        const Place &place = m_places[i];
        if (!wanted.country.empty() && place.countryCode != wanted.country) continue;
        const SearchName *begins = nullptr;
        const SearchName *equals = nullptr;
        for (std::uint32_t k = m_firstName[i]; k < m_firstName[i + 1]; ++k) {
            const SearchName &name = m_names[k];
            if (name.foldedLength < folded.size() ||
                std::memcmp(m_folded.data() + name.foldedStart, folded.data(), folded.size()) != 0)
                continue;
            if (name.foldedLength == folded.size()) {
                equals = &name;
                break;
            }
            if (!begins) begins = &name;
        }
        if (equals)
            exact.push_back({&place, true, equals->written});
        else if (begins && prefix.size() < limit)
            prefix.push_back({&place, false, begins->written});
    }
    exact.insert(exact.end(), prefix.begin(), prefix.end());
    if (exact.size() > limit) exact.resize(limit);
    return exact;
}

const Atlas *BuiltInAtlas(std::string &error)
{
    struct Loaded {
        std::unique_ptr<Atlas> atlas;
        std::string error;
    };
    // Read once, by the first caller; the others wait for it.
    static const Loaded loaded = [] {
        Loaded result;
        result.atlas = Atlas::FromBytes(BuiltInAtlasBytes(), result.error);
        if (!result.atlas) result.error = "l'atlas des lieux du programme ne se lit pas : " + result.error;
        return result;
    }();
    error = loaded.error;
    return loaded.atlas.get();
}

float LatitudeDegMin(const Place &place)
{
    return degreesMinutes(place.latitude, place.latitude < 0);
}

float LongitudeDegMin(const Place &place)
{
    // The person fields count east as negative.
    return degreesMinutes(place.longitude, place.longitude > 0);
}

} // namespace augurelle
