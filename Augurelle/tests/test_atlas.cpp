// The place atlas: the towns it finds in the built-in atlas, with the
// coordinates the person fields take; the order of its answers on small
// atlases made for each case; the folding of names; the country filter;
// odd queries; damaged atlas files; "--atlas" run in-process on an atlas
// that could not be read.
#include "atlas/atlas.h"
#include "atlas/atlasfile.h"
#include "atlas/placename.h"
#include "commands/atlascommand.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

using namespace augurelle;

namespace {

// Throws the reason when the built-in atlas cannot be read, so a test that needs it stops with
// that message instead of touching a null pointer.
const Atlas &builtIn()
{
    std::string error;
    const Atlas *atlas = BuiltInAtlas(error);
    if (!atlas) throw std::runtime_error(error);
    return *atlas;
}

// A place with only name, country, zone, population and alternates set; its coordinates are left
// as AtlasRecord has them.
AtlasRecord record(std::string name, long long population, std::vector<std::string> alternates = {},
                   std::string country = "FR")
{
    AtlasRecord place;
    place.name = std::move(name);
    place.countryCode = std::move(country);
    place.timeZone = "Europe/Paris";
    place.population = population;
    place.alternateNames = std::move(alternates);
    return place;
}

// A small atlas of these places, in this order (the search's).
std::unique_ptr<Atlas> smallAtlas(const std::vector<AtlasRecord> &places)
{
    // A failed read is a non-fatal failure returning null, so callers ASSERT on the result before
    // using it.
    std::string error;
    auto atlas = Atlas::FromBytes(EncodeAtlas(places), error);
    EXPECT_TRUE(atlas) << error;
    return atlas;
}

// The place names of the matches, in order, not the names that matched.
std::vector<std::string> names(const std::vector<PlaceMatch> &matches)
{
    std::vector<std::string> result;
    for (const PlaceMatch &match : matches)
        result.emplace_back(match.place->name);
    return result;
}

} // namespace

TEST(Atlas, FindsTownsWithTheirCoordinatesAndZones)
{
    // Expected: GeoNames' rows (cities1000, 2013), rounded by hand to the
    // nearest minute, south and east negative. Paris 48.85341, 2.3488 is
    // 48° 51.2′ N, 2° 20.9′ E.
    struct Case {
        const char *query, *name, *country, *zone;
        float latitude, longitude;
    };
    // Coordinates are compared with EXPECT_EQ as floats, the type the person fields take, so a
    // minute rounded the other way would fail.
    const Case cases[] = {
        {"Paris", "Paris", "FR", "Europe/Paris", 48.51f, -2.21f},
        {"Paris, FR", "Paris", "FR", "Europe/Paris", 48.51f, -2.21f},
        {"saint etienne", "Saint-Étienne", "FR", "Europe/Paris", 45.26f, -4.24f}, // 45.43333, 4.4
        {"St-Etienne", "Saint-Étienne", "FR", "Europe/Paris", 45.26f, -4.24f},
        {"Saint-Étienne", "Saint-Étienne", "FR", "Europe/Paris", 45.26f, -4.24f},
        {"Ajaccio", "Ajaccio", "FR", "Europe/Paris", 41.56f, -8.44f},                     // 41.92723, 8.73462
        {"Pointe-à-Pitre", "Pointe-à-Pitre", "GP", "America/Guadeloupe", 16.15f, 61.32f}, // 16.2422, -61.5343
        {"Londres", "London", "GB", "Europe/London", 51.31f, 0.08f},            // 51.50853, -0.12574
        {"Salzburg", "Salzburg", "AT", "Europe/Vienna", 47.48f, -13.03f},       // 47.79941, 13.04399
        {"New York", "New York City", "US", "America/New_York", 40.43f, 74.0f}, // 40.71427, -74.00597
        {"Sydney", "Sydney", "AU", "Australia/Sydney", -33.52f, -151.12f},      // -33.86785, 151.20732
        {"Bruxelles", "Brussels", "BE", "Europe/Brussels", 50.51f, -4.21f},     // 50.85045, 4.34878
        {"Genève", "Genève", "CH", "Europe/Zurich", 46.12f, -6.09f},            // 46.20222, 6.14569
        {"geneve", "Genève", "CH", "Europe/Zurich", 46.12f, -6.09f},
    };
    const Atlas &atlas = builtIn();
    for (const Case &c : cases) {
        const auto matches = atlas.Search(c.query);
        ASSERT_FALSE(matches.empty()) << c.query;
        const PlaceMatch &first = matches.front();
        // The first answer must be an exact match, not a prefix of a longer name.
        EXPECT_TRUE(first.exact) << c.query;
        EXPECT_EQ(first.place->name, c.name) << c.query;
        EXPECT_EQ(first.place->countryCode, c.country) << c.query;
        EXPECT_EQ(first.place->timeZone, c.zone) << c.query;
        EXPECT_EQ(LatitudeDegMin(*first.place), c.latitude) << c.query;
        EXPECT_EQ(LongitudeDegMin(*first.place), c.longitude) << c.query;
    }
    // The French name found is the one said to match.
    EXPECT_EQ(atlas.Search("Londres").front().matchedName, "Londres");
    // Exact matches are ordered by population: London, GB, before the village in Argentina.
    EXPECT_EQ(atlas.Search("Londres")[1].place->countryCode, "AR")
        << "the village Londres comes after London";
    EXPECT_EQ(atlas.Search("Londres")[1].matchedName, "Londres");
    EXPECT_EQ(atlas.Search("saint etienne").front().matchedName, "Saint-Étienne");
    // "Saint Louis" finds the town GeoNames writes "St. Louis".
    EXPECT_EQ(atlas.Search("Saint Louis").front().place->name, "St. Louis");
    // The number of places in the built-in atlas, held exactly.
    EXPECT_EQ(atlas.size(), 138398u);
}

TEST(Atlas, KeepsTheFrenchNamesOfGeoNamesAlternates)
{
    // The alternates a French reader types are kept with their place.
    const Atlas &atlas = builtIn();
    struct Case {
        const char *french, *name, *country;
    };
    for (const Case &c : {Case{"Anvers", "Antwerpen", "BE"}, Case{"Munich", "München", "DE"},
                          Case{"Vienne", "Vienna", "AT"}, Case{"Bruxelles", "Brussels", "BE"}}) {
        const auto matches = atlas.Search(c.french);
        ASSERT_FALSE(matches.empty()) << c.french;
        EXPECT_EQ(matches.front().place->name, c.name) << c.french;
        EXPECT_EQ(matches.front().place->countryCode, c.country) << c.french;
        const auto &alternates = matches.front().place->alternateNames;
        // The French name typed is kept among the place's own alternates, not only used to find
        // it.
        EXPECT_NE(std::find(alternates.begin(), alternates.end(), c.french), alternates.end()) << c.french;
    }
    // Airport codes and machine romanisations are not kept.
    const Place &london = *atlas.Search("London, GB").front().place;
    // Every alternate London keeps passes the French filter, and the three-letter code LON is not
    // among them.
    for (const std::string_view alternate : london.alternateNames) {
        EXPECT_TRUE(IsFrenchAlternateName(alternate)) << alternate;
        EXPECT_NE(alternate, "LON");
    }
}

TEST(Atlas, ExactNamesFirstThenPrefixesEachByPopulation)
{
    // Listed out of population order, so the search's own sort is what the checks see: prefixes
    // Parisot and Pariseau, exact Paris in FR and US, and alternates for London, Lyon and Paris.
    const auto atlas = smallAtlas({
        record("Parisot", 900000),
        record("London", 800000, {"Londres", "Londra"}, "GB"),
        record("Lyon", 500000, {"Lyons"}),
        record("Londonderry", 80000, {}, "GB"),
        record("Paris", 20000, {"Lutèce"}),
        record("Londres", 2000, {}, "AR"),
        record("Paris", 1000, {}, "US"),
        record("Pariseau", 1000),
    });
    ASSERT_TRUE(atlas);
    // An exact name of a small place before a longer name of a large one;
    // places of equal population in the atlas's order.
    EXPECT_EQ(names(atlas->Search("paris")),
              (std::vector<std::string>{"Paris", "Paris", "Parisot", "Pariseau"}));
    // For "paris": the two exact Paris, FR with 20000 before US with 1000, then the prefixes
    // Parisot with 900000 and Pariseau with 1000.
    const auto paris = atlas->Search("paris");
    EXPECT_EQ(paris[0].place->countryCode, "FR");
    EXPECT_TRUE(paris[0].exact && paris[1].exact && !paris[2].exact && !paris[3].exact);
    EXPECT_EQ(paris[2].matchedName, "Parisot");
    // A French alternate matches as the name does.
    const auto londres = atlas->Search("LONDRES");
    ASSERT_EQ(londres.size(), 2u);
    EXPECT_EQ(londres[0].place->name, "London");
    EXPECT_EQ(londres[0].matchedName, "Londres");
    EXPECT_EQ(londres[1].place->countryCode, "AR");
    // A place comes once, in its best group: Lyon is exact by its name,
    // not again as a prefix of "Lyons"; London once though two names begin
    // with "lond".
    EXPECT_EQ(names(atlas->Search("Lyon")), (std::vector<std::string>{"Lyon"}));
    EXPECT_TRUE(atlas->Search("Lyon").front().exact);
    // Three prefix matches by population: London 800000, Londonderry 80000, Londres 2000; London's
    // matched name is its own name rather than Londra.
    EXPECT_EQ(names(atlas->Search("lond")), (std::vector<std::string>{"London", "Londonderry", "Londres"}));
    EXPECT_EQ(atlas->Search("lond").front().matchedName, "London");
    // The limit keeps the first of that order.
    EXPECT_EQ(names(atlas->Search("Pari", 2)), (std::vector<std::string>{"Parisot", "Paris"}));
    // Above, "Pari" has no exact match, so the prefixes by population give Parisot, 900000, then
    // Paris, 20000, and a limit of 2 keeps those; here a limit of 1 keeps the first exact Paris.
    EXPECT_EQ(names(atlas->Search("paris", 1)), (std::vector<std::string>{"Paris"}));
    EXPECT_TRUE(atlas->Search("paris", 0).empty());
    EXPECT_EQ(names(atlas->Search("Lutece")), (std::vector<std::string>{"Paris"}));
}

TEST(Atlas, FoldsNamesAsTheSearchComparesThem)
{
    struct Case {
        std::string text, folded;
    };
    const Case cases[] = {
        {"Saint-Étienne", "saint etienne"},
        {"ST ETIENNE", "saint etienne"},
        {"St-Etienne", "saint etienne"},
        {"St. Louis", "saint louis"},
        {"Ste-Foy-lès-Lyon", "sainte foy les lyon"},
        {"East St Louis", "east saint louis"},
        {"Stuttgart", "stuttgart"}, // "st" only as a whole word
        {"Este", "este"},
        {"  L’Haÿ--les . Roses' ", "l hay les roses"},
        {"Œuvre Æ Straße", "oeuvre ae strasse"},
        {"Ærøskøbing", "aeroskobing"},
        {"Łódź", "lodz"},
        {"Đakovo", "dakovo"},
        {"İstanbul", "istanbul"},
        {"Hà Nội", "ha noi"},
        {"E\xCC\x81tienne", "etienne"}, // É written as E and a combining accent
        {"MOSKVA Москва МОСКВА", "moskva москва москва"},
        {"Paris\t15e\n", "paris 15e"},
        {"Saint\xFF\xFE"
         "Etienne",
         "saint etienne"}, // bytes that are not UTF-8 separate words
        {"Arnedo, La Rioja", "arnedo la rioja"},
        {"", ""},
        {" -'.’ ", ""},
    };
    // Folding lowercases, drops accents, spells out ligatures and letters such as Ł and Đ, turns
    // punctuation, tabs and runs of spaces into single spaces, trims, and writes St and Ste as
    // whole words in full; Cyrillic is lowercased but kept.
    for (const Case &c : cases)
        EXPECT_EQ(FoldPlaceName(c.text), c.folded) << c.text;
}

TEST(Atlas, FrenchAlternateNamesAreThoseAFrenchReaderTypes)
{
    struct Case {
        const char *name;
        bool kept;
    };
    const Case cases[] = {
        {"Londres", true},
        {"Bruxelles", true},
        {"L'Haÿ-les-Roses", true},
        {"Saint-Pétersbourg", true},
        {"Washington D.C.", true},
        {"Ra’s al Khaymah", true},
        {"Köln", true},
        {"PARIS", true},
        {"lun dun", false},
        {"ba li", false},
        {"LON", false},
        {"PAR", false},
        {"NYCA", false},
        {"Łódź", false},
        {"Москва", false},
        {"Genève 2", false},
        {"", false},
        {"Saint\xFF", false},
    };
    // Kept: Latin letters with their accents, apostrophes, hyphens, spaces and dots, in mixed case
    // or full capitals. Refused: lowercase syllables such as "lun dun", three- and four-letter
    // capital codes, letters such as Ł or Cyrillic, digits, empty text and broken UTF-8.
    for (const Case &c : cases)
        EXPECT_EQ(IsFrenchAlternateName(c.name), c.kept) << c.name;
}

TEST(Atlas, CountryCodeAfterACommaKeepsThatCountry)
{
    const Atlas &atlas = builtIn();
    // The filter ignores case and the spaces around the comma; every answer, not only the first,
    // must be in France.
    for (const char *query : {"Paris, FR", "paris,fr", "Paris ,  Fr "}) {
        const auto matches = atlas.Search(query);
        ASSERT_GT(matches.size(), 1u) << query;
        for (const PlaceMatch &match : matches)
            EXPECT_EQ(match.place->countryCode, "FR") << query << ": " << match.place->name;
    }
    // With US after the comma, the American Paris comes first, as an exact match.
    const auto american = atlas.Search("Paris, us");
    ASSERT_FALSE(american.empty());
    EXPECT_EQ(american.front().place->countryCode, "US");
    EXPECT_TRUE(american.front().exact);
    // Without a filter the larger Paris, in France, comes first.
    EXPECT_EQ(atlas.Search("Paris").front().place->countryCode, "FR");
    // Two letters that are no country of the atlas, or other words, are
    // searched as typed: names GeoNames writes with a comma are found so.
    EXPECT_EQ(atlas.Search("Earth, TX").front().place->name, "Earth, TX");
    // TX is no country of the atlas, so "Earth, TX" is searched whole and finds the place of that
    // name; the same holds for a comma followed by words.
    EXPECT_EQ(atlas.Search("Arnedo, La Rioja").front().place->name, "Arnedo, La Rioja");
    // "France" is more than two letters, so the whole text is searched and no place bears it; a
    // comma with no name before it finds nothing either.
    EXPECT_TRUE(atlas.Search("Paris, France").empty());
    EXPECT_TRUE(atlas.Search(", FR").empty());
}

TEST(Atlas, OddQueriesFindNothingAndNeverCrash)
{
    const Atlas &atlas = builtIn();
    // Empty, blank and punctuation-only queries fold to nothing and find nothing; control bytes
    // and a word in no name find nothing too.
    for (const std::string &query :
         {std::string(), std::string("   "), std::string(" - ' . "), std::string(","),
          std::string("\x01\x02\x7F"), std::string("zzzzzzzzzz")})
        EXPECT_TRUE(atlas.Search(query).empty()) << query;
    // Long, broken or strange texts: an answer of at most the limit.
    std::string bytes;
    for (int i = 0; i < 10000; ++i)
        bytes += static_cast<char>((i * 131 + 7) % 256);
    // Also a query with a NUL inside, a lone UTF-8 lead byte and a three-byte letter cut after
    // two.
    for (const std::string &query : {std::string(10000, 'a'), bytes, std::string("Paris\0FR", 8),
                                     std::string("\xC3"), std::string("\xE2\x80")}) {
        // Without a limit no answer exceeds 20; with a limit of 3, none exceeds 3.
        EXPECT_LE(atlas.Search(query).size(), 20u);
        EXPECT_LE(atlas.Search(query, 3).size(), 3u);
    }
    // A query cut inside its last letter still finds the place.
    EXPECT_EQ(atlas.Search("Genèv\xC3").front().place->name, "Genève");
}

TEST(Atlas, DegreesMinutesRoundToTheNearestMinute)
{
    struct Case {
        double latitude, longitude;
        float latitudeDegMin, longitudeDegMin;
        const char *what;
    };
    const Case cases[] = {
        {48.85341, 2.3488, 48.51f, -2.21f, "Paris: north and east"},
        {-33.86785, 151.20732, -33.52f, -151.12f, "Sydney: south and east"},
        {40.71427, -74.00597, 40.43f, 74.0f, "New York: north and west"},
        {45.991667, -1.991667, 46.0f, 2.0f, "59.5 minutes carry to the next degree"},
        {45.99, -0.99, 45.59f, 0.59f, "59.4 minutes stay"},
        {0.004, -0.004, 0.0f, 0.0f, "under half a minute: zero"},
        {-0.0084, 0.0084, -0.01f, -0.01f, "half a minute and more: one"},
        {32.175, -33.925, 32.11f, 33.56f, "exactly half a minute (Kfar Saba, Phrenaros): up"},
        {90.0, 180.0, 90.0f, -180.0f, "the ends of the ranges"},
    };
    // Minutes round half up: 45.991667 is 59.5 minutes past 45 and becomes 46.00; -33.925 west is
    // 55.5 minutes and becomes 33.56; -0.0084 is 0.504 minutes, so one minute south, -0.01.
    for (const Case &c : cases) {
        Place place;
        place.latitude = c.latitude;
        place.longitude = c.longitude;
        EXPECT_EQ(LatitudeDegMin(place), c.latitudeDegMin) << c.what;
        EXPECT_EQ(LongitudeDegMin(place), c.longitudeDegMin) << c.what;
        // EXPECT_EQ counts -0 equal to 0, so the sign bit is checked apart: a value that rounds to
        // zero must not keep a negative sign.
        EXPECT_FALSE(std::signbit(LatitudeDegMin(place)) && LatitudeDegMin(place) == 0)
            << c.what << ": no -0";
        EXPECT_FALSE(std::signbit(LongitudeDegMin(place)) && LongitudeDegMin(place) == 0)
            << c.what << ": no -0";
    }
}

TEST(Atlas, FileKeepsEveryFieldOfItsPlaces)
{
    AtlasRecord sainte = record("Sainte-Marie", 0, {"Sainte Marie des Anges"}, "MQ");
    sainte.asciiName = "Sainte-Marie";
    // Coordinates are stored in hundred-thousandths of a degree: 1478000 reads back as 14.78,
    // -9000000 as -90 and 18000000 as 180.
    sainte.latitude = 1478000;
    sainte.longitude = -6099000;
    sainte.timeZone = "America/Martinique";
    AtlasRecord big = record("Ōsaka", 14608512, {}, "JP");
    big.asciiName = "Osaka";
    big.latitude = -9000000;
    big.longitude = 18000000;
    big.timeZone = "Asia/Tokyo";
    // Populations 14608512, 0, 14608512: the file keeps places in the order given, even when a
    // population rises again after 0.
    const auto atlas = smallAtlas({big, sainte, record("Sainte-Marie", 14608512)});
    ASSERT_TRUE(atlas);
    ASSERT_EQ(atlas->size(), 3u);
    const Place &osaka = atlas->place(0);
    EXPECT_EQ(osaka.name, "Ōsaka");
    EXPECT_EQ(osaka.asciiName, "Osaka");
    EXPECT_EQ(osaka.countryCode, "JP");
    EXPECT_EQ(osaka.timeZone, "Asia/Tokyo");
    EXPECT_EQ(osaka.latitude, -90.0);
    EXPECT_EQ(osaka.longitude, 180.0);
    EXPECT_EQ(osaka.population, 14608512);
    EXPECT_TRUE(osaka.alternateNames.empty());
    const Place &martinique = atlas->place(1);
    EXPECT_EQ(martinique.asciiName, martinique.name) << "an ASCII name equal to the name";
    EXPECT_DOUBLE_EQ(martinique.latitude, 14.78);
    EXPECT_DOUBLE_EQ(martinique.longitude, -60.99);
    EXPECT_EQ(martinique.population, 0);
    ASSERT_EQ(martinique.alternateNames.size(), 1u);
    EXPECT_EQ(martinique.alternateNames[0], "Sainte Marie des Anges");
    EXPECT_EQ(martinique.timeZone, "America/Martinique");
    EXPECT_EQ(atlas->place(2).population, 14608512) << "a population that grows again";
    EXPECT_EQ(atlas->Search("Osaka").front().matchedName, "Ōsaka") << "the first name that folds so";
}

TEST(Atlas, DamagedFilesAreRefusedWithTheirReason)
{
    const std::string sound = EncodeAtlas({record("Paris", 2138551, {"Lutèce"}), record("Lyon", 472317)});
    std::string error;
    ASSERT_TRUE(Atlas::FromBytes(sound, error)) << error;

    struct Case {
        std::string bytes, message;
    };
    // Byte 8 is read as the version, so setting it to 2 gives the version message naming 2; byte
    // 12 raised by one and one bit flipped mid-file are refused as damage.
    std::string wrongVersion = sound;
    wrongVersion[8] = 2;
    std::string biggerSize = sound;
    ++biggerSize[12];
    std::string flipped = sound;
    flipped[sound.size() / 2] ^= 0x10;
    // A changed start is no atlas file at all; a file cut short is reported as cut, while a byte
    // added at the end is reported only as damaged.
    const Case cases[] = {
        {"", "le fichier de l'atlas des lieux est vide"},
        {"AUGATL", "ce n'est pas un fichier d'atlas des lieux"},
        {"PK\x03\x04" + sound.substr(4), "ce n'est pas un fichier d'atlas des lieux"},
        {wrongVersion, "d'une version que ce programme ne lit pas (2)"},
        {biggerSize, "l'atlas des lieux est abîmé"},
        {flipped, "l'atlas des lieux est abîmé"},
        {sound.substr(0, sound.size() - 5), "l'atlas des lieux est abîmé : le fichier est coupé"},
        {sound + "x", "l'atlas des lieux est abîmé"},
        {sound.substr(0, 16), "l'atlas des lieux est abîmé : le fichier est coupé"},
    };
    for (const Case &c : cases) {
        EXPECT_FALSE(Atlas::FromBytes(c.bytes, error)) << c.message;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
    // Every byte changed, and every cut, is seen (the stream is checked by
    // its Adler-32 sum): never a crash, never half an atlas.
    for (std::size_t i = 0; i < sound.size(); ++i) {
        // Each byte flipped in its lowest bit, and each prefix, the empty one included, must be
        // refused, the flipped ones with a reason.
        std::string damaged = sound;
        damaged[i] = static_cast<char>(damaged[i] ^ 0x01);
        error.clear();
        EXPECT_FALSE(Atlas::FromBytes(damaged, error)) << "byte " << i;
        EXPECT_FALSE(error.empty()) << "byte " << i;
        EXPECT_FALSE(Atlas::FromBytes(sound.substr(0, i), error)) << "cut at " << i;
    }
    // The built-in atlas, cut or with one byte changed.
    const std::string_view shipped = BuiltInAtlasBytes();
    // The same on the real atlas: half of it, or one bit changed a third of the way in.
    EXPECT_FALSE(Atlas::FromBytes(shipped.substr(0, shipped.size() / 2), error));
    EXPECT_NE(error.find("abîmé"), std::string::npos) << error;
    std::string changed(shipped);
    changed[changed.size() / 3] ^= 0x40;
    EXPECT_FALSE(Atlas::FromBytes(changed, error));
    EXPECT_NE(error.find("abîmé"), std::string::npos) << error;
}

TEST(Atlas, FilesWhosePlacesAreUnsoundAreRefused)
{
    // Sound as a stream, but a place the program could not show or use.
    struct Case {
        AtlasRecord place;
        const char *message;
    };
    // Each bad place comes second, after Lyon, so the messages name place no. 2; "f1" is refused
    // as a country code.
    AtlasRecord country = record("Paris", 1, {}, "f1");
    AtlasRecord latitude = record("Paris", 1);
    // 9000001 is 90.00001 degrees, just past the pole; the longitude -18000001 is just past -180.
    latitude.latitude = 9000001;
    AtlasRecord longitude = record("Paris", 1);
    longitude.longitude = -18000001;
    AtlasRecord tab = record("Par\tis", 1);
    AtlasRecord broken = record("Par\xC3", 1);
    AtlasRecord empty = record("", 1);
    AtlasRecord zone = record("Paris", 1);
    zone.timeZone.clear();
    // An empty alternate name is refused, as is a cleared time zone, with messages that name no
    // place.
    AtlasRecord alternate = record("Paris", 1, {""});
    const Case cases[] = {
        {country, "le lieu n° 2 n'a pas de code de pays"},
        {latitude, "le lieu n° 2 a des coordonnées impossibles"},
        {longitude, "le lieu n° 2 a des coordonnées impossibles"},
        {tab, "le lieu n° 2 n'a pas de nom lisible"},
        {broken, "le lieu n° 2 n'a pas de nom lisible"},
        {empty, "le lieu n° 2 n'a pas de nom lisible"},
        {zone, "un fuseau horaire est illisible"},
        {alternate, "un nom de lieu est illisible"},
    };
    for (const Case &c : cases) {
        std::string error;
        EXPECT_FALSE(Atlas::FromBytes(EncodeAtlas({record("Lyon", 2), c.place}), error)) << c.message;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

TEST(Atlas, BuiltInAtlasIsReadOnceForEveryThread)
{
    // Four threads call BuiltInAtlas together; each must get the one atlas a later call returns.
    std::vector<const Atlas *> seen(4);
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < seen.size(); ++i)
        threads.emplace_back([&seen, i] {
            std::string error;
            seen[i] = BuiltInAtlas(error);
        });
    for (std::thread &thread : threads)
        thread.join();
    // error starts non-empty, so the check shows that a successful call clears it.
    std::string error = "x";
    const Atlas *atlas = BuiltInAtlas(error);
    ASSERT_NE(atlas, nullptr);
    EXPECT_EQ(error, "");
    for (const Atlas *other : seen)
        EXPECT_EQ(other, atlas);
}

TEST(AtlasCommand, PrintsThePlacesOrSaysWhyNot)
{
    const Atlas &atlas = builtIn();
    std::ostringstream out, err;
    // One line per place: name, country, latitude and longitude in degrees and minutes with a
    // comma, and zone, separated by tabs; exit status 0.
    EXPECT_EQ(RunAtlasCommand({"New", "York"}, out, err, &atlas, ""), 0);
    EXPECT_EQ(out.str().substr(0, out.str().find('\n') + 1),
              "New York City\tUS\t40,43\t74\tAmerica/New_York\n");
    EXPECT_EQ(err.str(), "");

    // An atlas that could not be read: its reason, exit 1.
    std::ostringstream none, why;
    // With no atlas, the reason passed in is printed after the program name, nothing goes to the
    // output, and the status is 1.
    EXPECT_EQ(
        RunAtlasCommand({"Paris"}, none, why, nullptr, "l'atlas des lieux est abîmé : le fichier est coupé"),
        1);
    EXPECT_EQ(none.str(), "");
    EXPECT_EQ(why.str(), "augurelle : l'atlas des lieux est abîmé : le fichier est coupé\n");

    // A name with no letter is no name; an unknown option is refused.
    for (const std::vector<std::string> &arguments :
         {std::vector<std::string>{}, std::vector<std::string>{" - "},
          std::vector<std::string>{"--pays", "FR"}}) {
        std::ostringstream printed, refused;
        // No arguments, a name of punctuation only, or an unknown option: usage text on the error
        // stream, nothing on the output, status 2.
        EXPECT_EQ(RunAtlasCommand(arguments, printed, refused, &atlas, ""), 2);
        EXPECT_EQ(printed.str(), "");
        EXPECT_NE(refused.str().find("Utilisation : augurelle --atlas NOM"), std::string::npos)
            << refused.str();
    }
}
