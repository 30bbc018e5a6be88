// The atlas file, little-endian:
//
//   "AUGATLAS"            8 bytes, the magic
//   version               u32, 1
//   payload size          u32, the size of the columns once uncompressed
//   the columns, compressed as one zlib stream (RFC 1950, with its Adler-32
//   check) that ends where the file ends
//
// The columns, for N places in the search's order (population, largest
// first, then GeoNames' id) and Z time zones; a text is UTF-8 ended by a
// NUL byte:
//
//   N, Z                  u32 each
//   the Z zone names      texts ("Europe/Paris"), in byte order
//   country codes         N × 2 bytes ("FR")
//   zone numbers          N × u16, the N low bytes then the N high bytes
//   latitudes             N × i32, hundred-thousandths of a degree, north
//   longitudes            positive, east positive, each as four planes of
//                         N bytes (lowest byte first): the high bytes of
//                         nearby places are alike and compress well
//   populations           N varints (7 bits a byte, lowest first) of the
//                         zigzag form of (previous population − this one),
//                         the previous of the first being 0
//   alternate counts      N varints
//   names                 N texts
//   ASCII names           N texts, empty when the same as the name
//   alternate names       the texts of each place in turn
//
// Column by column, like values sit together: the whole compresses to
// about a third of its size.
#include "atlas/atlasfile.h"

#include "encoding/encoding.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <limits>
#include <map>

namespace augurelle {

namespace {

// The uncompressed columns are about 6 MB; a damaged size is refused
// before anything is allocated for it.
constexpr std::uint32_t kMaxPayload = 128u << 20;
constexpr std::size_t kHeaderSize = 16;
constexpr std::int32_t kMaxLatitude = 90'00000;
constexpr std::int32_t kMaxLongitude = 180'00000;
constexpr long long kMaxPopulation = 10'000'000'000LL;

void putU32(std::string &out, std::uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        out += static_cast<char>((value >> shift) & 0xFF);
}

void putVarint(std::string &out, std::uint64_t value)
{
    while (value >= 0x80) {
        out += static_cast<char>((value & 0x7F) | 0x80);
        value >>= 7;
    }
    out += static_cast<char>(value);
}

void putText(std::string &out, std::string_view text)
{
    out += text;
    out += '\0';
}

void putPlanes(std::string &out, const std::vector<std::uint32_t> &values, int bytes)
{
    for (int plane = 0; plane < bytes; ++plane)
        for (const std::uint32_t value : values)
            out += static_cast<char>((value >> (8 * plane)) & 0xFF);
}

std::uint64_t zigzag(long long value)
{
    return (static_cast<std::uint64_t>(value) << 1) ^ static_cast<std::uint64_t>(value >> 63);
}

long long unzigzag(std::uint64_t value)
{
    return static_cast<long long>(value >> 1) ^ -static_cast<long long>(value & 1);
}

// Reads the columns, never past their end.
class ColumnReader {
  public:
    explicit ColumnReader(std::string_view bytes) : m_bytes(bytes) {}

    bool u32(std::uint32_t &value)
    {
        if (m_bytes.size() - m_at < 4) return false;
        value = 0;
        for (int i = 0; i < 4; ++i)
            value |= std::uint32_t(static_cast<unsigned char>(m_bytes[m_at + i])) << (8 * i);
        m_at += 4;
        return true;
    }
    bool varint(std::uint64_t &value)
    {
        value = 0;
        for (int shift = 0; shift < 64; shift += 7) {
            if (m_at >= m_bytes.size()) return false;
            const auto byte = static_cast<unsigned char>(m_bytes[m_at++]);
            value |= std::uint64_t(byte & 0x7F) << shift;
            if (!(byte & 0x80)) return true;
        }
        return false;
    }
    // `count` values of `bytes` bytes each, stored as planes.
    bool planes(std::vector<std::uint32_t> &values, std::size_t count, int bytes)
    {
        if ((m_bytes.size() - m_at) / bytes < count) return false;
        values.assign(count, 0);
        for (int plane = 0; plane < bytes; ++plane)
            for (std::size_t i = 0; i < count; ++i)
                values[i] |= std::uint32_t(static_cast<unsigned char>(m_bytes[m_at++])) << (8 * plane);
        return true;
    }
    bool fixed(std::string_view &text, std::size_t size)
    {
        if (m_bytes.size() - m_at < size) return false;
        text = m_bytes.substr(m_at, size);
        m_at += size;
        return true;
    }
    // A text up to its NUL byte: valid UTF-8 without control characters.
    bool text(std::string_view &text)
    {
        const std::size_t end = m_bytes.find('\0', m_at);
        if (end == std::string_view::npos) return false;
        text = m_bytes.substr(m_at, end - m_at);
        m_at = end + 1;
        return encoding::isValidUtf8(text) && std::none_of(text.begin(), text.end(), [](char c) {
                   return static_cast<unsigned char>(c) < 0x20;
               });
    }
    std::size_t left() const { return m_bytes.size() - m_at; }

  private:
    std::string_view m_bytes;
    std::size_t m_at = 0;
};

std::optional<DecodedAtlas> damaged(std::string &error, const std::string &what)
{
    error = "l'atlas des lieux est abîmé : " + what;
    return std::nullopt;
}

std::string placeNumber(std::size_t index)
{
    return "le lieu n° " + std::to_string(index + 1);
}

} // namespace

std::string EncodeAtlas(const std::vector<AtlasRecord> &places)
{
    std::map<std::string, std::uint16_t> zones;
    for (const AtlasRecord &place : places)
        zones.emplace(place.timeZone, 0);
    std::uint16_t number = 0;
    for (auto &[name, zone] : zones)
        zone = number++;

    std::string columns;
    putU32(columns, static_cast<std::uint32_t>(places.size()));
    putU32(columns, static_cast<std::uint32_t>(zones.size()));
    for (const auto &[name, zone] : zones)
        putText(columns, name);
    for (const AtlasRecord &place : places)
        columns += place.countryCode.substr(0, 2);
    std::vector<std::uint32_t> values;
    for (const AtlasRecord &place : places)
        values.push_back(zones.at(place.timeZone));
    putPlanes(columns, values, 2);
    values.clear();
    for (const AtlasRecord &place : places)
        values.push_back(static_cast<std::uint32_t>(place.latitude));
    putPlanes(columns, values, 4);
    values.clear();
    for (const AtlasRecord &place : places)
        values.push_back(static_cast<std::uint32_t>(place.longitude));
    putPlanes(columns, values, 4);
    long long previous = 0;
    for (const AtlasRecord &place : places) {
        putVarint(columns, zigzag(previous - place.population));
        previous = place.population;
    }
    for (const AtlasRecord &place : places)
        putVarint(columns, place.alternateNames.size());
    for (const AtlasRecord &place : places)
        putText(columns, place.name);
    for (const AtlasRecord &place : places)
        putText(columns, place.asciiName == place.name ? std::string_view() : place.asciiName);
    for (const AtlasRecord &place : places)
        for (const std::string &alternate : place.alternateNames)
            putText(columns, alternate);

    uLongf compressedSize = compressBound(columns.size());
    std::string file(kHeaderSize + compressedSize, '\0');
    std::copy(kAtlasMagic.begin(), kAtlasMagic.end(), file.begin());
    std::string sizes;
    putU32(sizes, kAtlasFormatVersion);
    putU32(sizes, static_cast<std::uint32_t>(columns.size()));
    std::copy(sizes.begin(), sizes.end(), file.begin() + kAtlasMagic.size());
    if (compress2(reinterpret_cast<Bytef *>(file.data() + kHeaderSize), &compressedSize,
                  reinterpret_cast<const Bytef *>(columns.data()), columns.size(),
                  Z_BEST_COMPRESSION) != Z_OK)
        return {};
    file.resize(kHeaderSize + compressedSize);
    return file;
}

std::optional<DecodedAtlas> DecodeAtlasFile(std::string_view bytes, std::string &error)
{
    if (bytes.empty()) {
        error = "le fichier de l'atlas des lieux est vide";
        return std::nullopt;
    }
    if (bytes.size() < kHeaderSize || bytes.substr(0, kAtlasMagic.size()) != kAtlasMagic) {
        error = "ce n'est pas un fichier d'atlas des lieux";
        return std::nullopt;
    }
    std::uint32_t version = 0, payloadSize = 0;
    ColumnReader header(bytes.substr(kAtlasMagic.size(), 8));
    header.u32(version);
    header.u32(payloadSize);
    if (version != kAtlasFormatVersion) {
        error = "l'atlas des lieux est d'une version que ce programme ne lit pas (" +
                std::to_string(version) + ")";
        return std::nullopt;
    }
    if (payloadSize == 0 || payloadSize > kMaxPayload)
        return damaged(error, "sa taille annoncée est impossible");

    DecodedAtlas atlas;
    atlas.payload = std::make_unique<char[]>(payloadSize);
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK) return damaged(error, "la décompression n'a pas pu commencer");
    const std::string_view compressed = bytes.substr(kHeaderSize);
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(compressed.data()));
    stream.avail_in =
        static_cast<uInt>(std::min<std::size_t>(compressed.size(), std::numeric_limits<uInt>::max()));
    stream.next_out = reinterpret_cast<Bytef *>(atlas.payload.get());
    stream.avail_out = payloadSize;
    const int status = inflate(&stream, Z_FINISH);
    const std::size_t read = stream.total_in, written = stream.total_out;
    const bool inputLeft = stream.avail_in != 0;
    inflateEnd(&stream);
    if (status == Z_BUF_ERROR && !inputLeft) return damaged(error, "le fichier est coupé");
    if (status == Z_BUF_ERROR) return damaged(error, "ses données dépassent la taille qu'il annonce");
    if (status != Z_STREAM_END) return damaged(error, "ses données compressées ne se lisent pas");
    if (written != payloadSize) return damaged(error, "ses données n'ont pas la taille qu'il annonce");
    if (read != compressed.size()) return damaged(error, "des octets suivent la fin de ses données");

    ColumnReader in(std::string_view(atlas.payload.get(), payloadSize));
    std::uint32_t count = 0, zoneCount = 0;
    if (!in.u32(count) || !in.u32(zoneCount)) return damaged(error, "le nombre de lieux manque");
    // Each place takes at least 14 bytes, each zone 2: a count beyond that is damage.
    if (count > in.left() / 14 || zoneCount > in.left() / 2 || zoneCount > 0x10000)
        return damaged(error, "le nombre de lieux est impossible");
    std::vector<std::string_view> zones(zoneCount);
    for (std::string_view &zone : zones)
        if (!in.text(zone) || zone.empty()) return damaged(error, "un fuseau horaire est illisible");

    std::string_view countries;
    std::vector<std::uint32_t> zoneNumbers, latitudes, longitudes;
    if (!in.fixed(countries, 2 * std::size_t(count)) || !in.planes(zoneNumbers, count, 2) ||
        !in.planes(latitudes, count, 4) || !in.planes(longitudes, count, 4))
        return damaged(error, "il est coupé");

    atlas.places.resize(count);
    long long previous = 0;
    for (std::size_t i = 0; i < count; ++i) {
        Place &place = atlas.places[i];
        place.countryCode = countries.substr(2 * i, 2);
        if (!std::all_of(place.countryCode.begin(), place.countryCode.end(),
                         [](char c) { return c >= 'A' && c <= 'Z'; }))
            return damaged(error, placeNumber(i) + " n'a pas de code de pays");
        if (zoneNumbers[i] >= zoneCount) return damaged(error, placeNumber(i) + " n'a pas de fuseau horaire");
        place.timeZone = zones[zoneNumbers[i]];
        const auto latitude = static_cast<std::int32_t>(latitudes[i]);
        const auto longitude = static_cast<std::int32_t>(longitudes[i]);
        if (latitude < -kMaxLatitude || latitude > kMaxLatitude || longitude < -kMaxLongitude ||
            longitude > kMaxLongitude)
            return damaged(error, placeNumber(i) + " a des coordonnées impossibles");
        place.latitude = latitude / 1e5;
        place.longitude = longitude / 1e5;
        std::uint64_t step = 0;
        if (!in.varint(step)) return damaged(error, "il est coupé");
        const long long change = unzigzag(step);
        if (change > previous + kMaxPopulation || change < previous - kMaxPopulation)
            return damaged(error, placeNumber(i) + " a une population impossible");
        place.population = previous - change;
        if (place.population < 0 || place.population > kMaxPopulation)
            return damaged(error, placeNumber(i) + " a une population impossible");
        previous = place.population;
    }
    std::vector<std::size_t> alternateCounts(count);
    std::size_t alternateTotal = 0;
    for (std::size_t &alternates : alternateCounts) {
        std::uint64_t value = 0;
        if (!in.varint(value) || value > in.left()) return damaged(error, "il est coupé");
        alternates = static_cast<std::size_t>(value);
        alternateTotal += alternates;
        if (alternateTotal > in.left()) return damaged(error, "il est coupé");
    }
    for (std::size_t i = 0; i < count; ++i)
        if (!in.text(atlas.places[i].name) || atlas.places[i].name.empty())
            return damaged(error, placeNumber(i) + " n'a pas de nom lisible");
    for (std::size_t i = 0; i < count; ++i) {
        Place &place = atlas.places[i];
        if (!in.text(place.asciiName)) return damaged(error, placeNumber(i) + " n'a pas de nom lisible");
        if (place.asciiName.empty()) place.asciiName = place.name;
    }
    atlas.alternates.resize(alternateTotal);
    for (std::string_view &alternate : atlas.alternates)
        if (!in.text(alternate) || alternate.empty()) return damaged(error, "un nom de lieu est illisible");
    if (in.left() != 0) return damaged(error, "il a des octets de trop");

    const std::string_view *next = atlas.alternates.data();
    for (std::size_t i = 0; i < count; ++i) {
        atlas.places[i].alternateNames = std::span<const std::string_view>(next, alternateCounts[i]);
        next += alternateCounts[i];
    }
    return atlas;
}

} // namespace augurelle
