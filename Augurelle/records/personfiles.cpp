/*
 * Converts person and label records between their structs and fixed byte layouts, and keeps the
 * two person files in step through PersonFiles. Texts go through fixedField and fieldText, and
 * numbers through the four little-endian bytes of an IEEE float. Both files are addressed by
 * record number r at byte (r - 1) times the record size, and record 1 of the index file carries
 * the slot count. count() therefore decides which records LoadPersonList walks and where
 * AppendPerson writes. OpenPersonFiles opens the two person files for writing and looks up each
 * ephemeris file read-only.
 */
#include "personfiles.h"

#include "cp1252.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace augurelle {

namespace {

static_assert(sizeof(float) == 4 && std::numeric_limits<float>::is_iec559);

// Bytes go out least significant first whatever the host order, since the shifts act on the value:
// 1.0f, bits 0x3F800000, appends 00 00 80 3F.
void putFloat(std::string &out, float value)
{
    const auto bits = std::bit_cast<std::uint32_t>(value);
    for (int k = 0; k < 4; ++k)
        out += static_cast<char>((bits >> (8 * k)) & 0xFF);
}

float getFloat(std::string_view bytes, std::size_t offset)
{
    std::uint32_t bits = 0;
    for (int k = 0; k < 4; ++k)
        bits |= std::uint32_t{static_cast<unsigned char>(bytes[offset + k])} << (8 * k);
    return std::bit_cast<float>(bits);
}

bool isBlankText(std::string_view bytes)
{
    for (const char c : bytes)
        if (c != ' ' && c != '\0') return false;
    return true;
}

std::uint64_t recordOffset(int recordNumber, std::size_t length)
{
    // The product is widened so large record numbers cannot overflow int: record 1 sits at 0, and
    // record 3 of the 12-byte index at 24.
    return static_cast<std::uint64_t>(recordNumber - 1) * length;
}

} // namespace

std::string encodePersonRecord(const PersonRecord &p)
{
    std::string out;
    out.reserve(kPersonRecordSize);
    out += fixedField(p.lastName, 21);
    out += fixedField(p.firstName, 12);
    out += fixedField(p.motherMaidenName, 21);
    out += fixedField(p.spouseLastName, 21);
    out += fixedField(p.spouseFirstName, 12);
    putFloat(out, p.day);
    putFloat(out, p.month);
    putFloat(out, p.year);
    out += fixedField(p.birthPlace, 21);
    putFloat(out, p.longitudeDegMin);
    putFloat(out, p.latitudeDegMin);
    putFloat(out, p.birthTime);
    return out;
}

PersonRecord decodePersonRecord(std::string_view bytes)
{
    std::string full(bytes.substr(0, kPersonRecordSize));
    // Padding with NUL to 132 keeps every substr and getFloat below in range for a short or empty
    // input; bytes past 132 are dropped.
    full.resize(kPersonRecordSize, '\0');
    const std::string_view b(full);
    PersonRecord p;
    p.lastName = fieldText(b.substr(0, 21));
    p.firstName = fieldText(b.substr(21, 12));
    p.motherMaidenName = fieldText(b.substr(33, 21));
    p.spouseLastName = fieldText(b.substr(54, 21));
    p.spouseFirstName = fieldText(b.substr(75, 12));
    p.day = getFloat(b, 87);
    p.month = getFloat(b, 91);
    p.year = getFloat(b, 95);
    p.birthPlace = fieldText(b.substr(99, 21));
    p.longitudeDegMin = getFloat(b, 120);
    p.latitudeDegMin = getFloat(b, 124);
    p.birthTime = getFloat(b, 128);
    return p;
}

std::string encodeIndexRecord(float count, std::string_view label)
{
    std::string out;
    out.reserve(kIndexRecordSize);
    putFloat(out, count);
    out += fixedField(label, kLabelWidth);
    return out;
}

IndexRecord decodeIndexRecord(std::string_view bytes)
{
    std::string full(bytes.substr(0, kIndexRecordSize));
    full.resize(kIndexRecordSize, '\0');
    std::string label = full.substr(4, kLabelWidth);
    // NULs become spaces so a zero-filled label reads like a blank one; trailing blanks are kept
    // here, unlike with fieldText.
    for (char &c : label)
        if (c == '\0') c = ' ';
    return {getFloat(full, 0), cp1252ToUtf8(label)};
}

bool isBlankPerson(const PersonRecord &p)
{
    // The values compared are decoded ones, so texts written as blanks match empty only through
    // the trailing-blank removal on reading; a stored -0 also equals 0.
    return p.lastName.empty() && p.firstName.empty() && p.motherMaidenName.empty() &&
           p.spouseLastName.empty() && p.spouseFirstName.empty() && p.birthPlace.empty() && p.day == 0 &&
           p.month == 0 && p.year == 0 && p.longitudeDegMin == 0 && p.latitudeDegMin == 0 && p.birthTime == 0;
}

PersonFiles::PersonFiles(std::unique_ptr<RecordStore> persons, std::unique_ptr<RecordStore> index)
    : m_persons(std::move(persons)), m_index(std::move(index))
{
}

int PersonFiles::count()
{
    if (!m_index) return 0;
    const std::string first = m_index->read(0, kIndexRecordSize);
    if (first.size() < 4) return 0; // an empty file: nobody yet
    const float stored = decodeIndexRecord(first).count;
    // A NaN, infinite, zero or negative count means no slots.
    if (!std::isfinite(stored) || stored < 1) return 0;
    // A damaged count never reaches past the labels really present.
    const auto present = static_cast<double>(m_index->size() / kIndexRecordSize) - 1;
    // Fractions are dropped and the file length caps the result: a stored 5.0 with a 48-byte index
    // (four records, three labels) gives 3, and a stored 2.7 gives 2; a trailing partial record is
    // not counted.
    return static_cast<int>(std::min(std::floor(static_cast<double>(stored)), std::max(present, 0.0)));
}

std::vector<PersonListEntry> PersonFiles::LoadPersonList()
{
    std::vector<PersonListEntry> list;
    const int n = count();
    list.reserve(static_cast<std::size_t>(n));
    for (int slot = 1; slot <= n; ++slot) {
        const int record = slot + 1;
        const std::string raw = m_index->read(recordOffset(record, kIndexRecordSize), kIndexRecordSize);
        const IndexRecord index = decodeIndexRecord(raw);
        // A slot is skipped only when both its label bytes after the count field and its decoded
        // person are blank; a blank label over a filled record, or the reverse, is still listed.
        if (isBlankText(raw.size() > 4 ? std::string_view(raw).substr(4) : std::string_view()) &&
            isBlankPerson(ReadPerson(record)))
            continue; // a deleted person keeps its slot but is no longer offered
        list.push_back({index.label, record});
    }
    return list;
}

PersonRecord PersonFiles::ReadPerson(int recordNumber)
{
    if (!m_persons || recordNumber < 2) return {};
    return decodePersonRecord(m_persons->read(recordOffset(recordNumber, kPersonRecordSize), kPersonRecordSize));
}

bool PersonFiles::writeCount(int n)
{
    // Only the first four bytes change: bytes 4 to 11 of record 1 are read and written back,
    // padded with spaces when the file is shorter.
    std::string first = m_index->read(0, kIndexRecordSize);
    std::string rest = first.size() > 4 ? first.substr(4) : std::string();
    rest.resize(kIndexRecordSize - 4, ' ');
    std::string record;
    putFloat(record, static_cast<float>(n));
    return m_index->write(0, record + rest);
}

std::optional<int> PersonFiles::AppendPerson(const PersonRecord &person, std::string_view label)
{
    if (!m_persons) return std::nullopt;
    // Example: with three slots counted, newCount is 4 and the record is 5, written at byte 528 of
    // the person file and byte 48 of the index. Until writeCount succeeds the old count stands, so
    // a failure part-way leaves this slot to the next append.
    const int newCount = count() + 1;
    const int record = newCount + 1;
    if (!m_persons->write(recordOffset(record, kPersonRecordSize), encodePersonRecord(person))) return std::nullopt;
    if (!m_index->write(recordOffset(record, kIndexRecordSize), encodeIndexRecord(0, label))) return std::nullopt;
    if (!writeCount(newCount)) return std::nullopt;
    return record;
}

bool PersonFiles::RewritePerson(int recordNumber, const PersonRecord &person)
{
    if (!m_persons || recordNumber < 2) return false;
    return m_persons->write(recordOffset(recordNumber, kPersonRecordSize), encodePersonRecord(person));
}

bool PersonFiles::BlankPerson(int recordNumber)
{
    if (!m_persons || recordNumber < 2) return false;
    if (!m_persons->write(recordOffset(recordNumber, kPersonRecordSize), encodePersonRecord({}))) return false;
    // The number field of the label record is written back as it was.
    const std::uint64_t offset = recordOffset(recordNumber, kIndexRecordSize);
    std::string number = m_index->read(offset, 4);
    number.resize(4, '\0');
    // The count in record 1 is left alone, so LoadPersonList still walks this slot and skips it
    // once both parts are blank.
    return m_index->write(offset, number + std::string(kLabelWidth, ' '));
}

void PersonFiles::close()
{
    m_persons.reset();
    m_index.reset();
}

OpenFiles OpenPersonFiles(const std::filesystem::path &folder,
                          const std::vector<std::filesystem::path> &ephemerisFolders)
{
    OpenFiles files;
    std::string error;
    auto persons = FileStore::open(folder / kPersonFileName, FileStore::Mode::ReadWriteCreate, error);
    // The index is tried only when the person file opened, so error holds the message of whichever
    // open failed.
    auto index = persons ? FileStore::open(folder / kIndexFileName, FileStore::Mode::ReadWriteCreate, error)
                         : nullptr;
    if (!persons || !index) {
        files.error = error;
        return files;
    }
    files.persons = std::make_unique<PersonFiles>(std::move(persons), std::move(index));

    auto openEphemeris = [&](const char *name) -> std::unique_ptr<FileStore> {
        // Each ephemeris file is searched for in folder first, then in ephemerisFolders in their
        // order; a failed check or open moves on, and none found leaves the member null with no
        // error set.
        std::vector<std::filesystem::path> folders{folder};
        folders.insert(folders.end(), ephemerisFolders.begin(), ephemerisFolders.end());
        for (const auto &where : folders) {
            std::error_code ec;
            if (!std::filesystem::is_regular_file(where / name, ec)) continue;
            std::string ignored;
            if (auto file = FileStore::open(where / name, FileStore::Mode::ReadOnly, ignored)) return file;
        }
        return nullptr;
    };
    files.sun = openEphemeris(kSunFileName);
    files.planets = openEphemeris(kPlanetFileName);
    return files;
}

void CloseAllFiles(OpenFiles &files)
{
    if (files.persons) files.persons->close();
    files.persons.reset();
    files.sun.reset();
    files.planets.reset();
}

} // namespace augurelle
