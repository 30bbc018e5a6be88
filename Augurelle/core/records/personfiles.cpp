/*
 * Keeps the person file, the label file and the companion of whole texts in step, and turns their
 * fixed-size records to and from PersonRecord and IndexRecord. Every change runs through
 * allOrNothing. It wraps each store in an UndoStore, runs a step lambda, flushes the three files,
 * and on any failure writes the saved bytes back and cuts each file to its old size. Companion
 * entries appended during a step wait in m_appended and reach m_companion only when the whole step
 * succeeded. Survey reads the count in record 1 of the label file and the sizes of both files;
 * count, LoadPersonList and AppendPerson all work from it.
 */
#include "records/personfiles.h"

#include "encoding/encoding.h"
#include "records/cp1252.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <utility>

namespace augurelle {

namespace {

// The byte layout depends on a 4-byte IEEE-754 float, so that bit_cast yields exactly the stored
// bits.
static_assert(sizeof(float) == 4 && std::numeric_limits<float>::is_iec559);

// Appends the four bytes least significant first, whatever the host byte order: 1.0f, bits
// 0x3F800000, becomes 00 00 80 3F.
void putFloat(std::string &out, float value)
{
    const auto bits = std::bit_cast<std::uint32_t>(value);
    for (int k = 0; k < 4; ++k)
        out += static_cast<char>((bits >> (8 * k)) & 0xFF);
}

// The reverse of putFloat. The caller must supply four bytes from offset; both decoders pad their
// input before calling it.
float getFloat(std::string_view bytes, std::size_t offset)
{
    std::uint32_t bits = 0;
    for (int k = 0; k < 4; ++k)
        bits |= std::uint32_t{static_cast<unsigned char>(bytes[offset + k])} << (8 * k);
    return std::bit_cast<float>(bits);
}

// Records are numbered from 1, so record 1 starts at 0 and record 2 of the person file at 132.
// Callers pass 1 or more.
std::uint64_t recordOffset(int recordNumber, std::size_t length)
{
    return static_cast<std::uint64_t>(recordNumber - 1) * length;
}

// Records a file holds, a cut last one counted.
int recordsIn(RecordStore &store, std::size_t length)
{
    // Rounds up: a 300-byte person file holds (300 + 131) / 132 = 3 records, the third cut short;
    // an empty file holds 0.
    const std::uint64_t records = (store.size() + length - 1) / length;
    // The cap leaves room for callers that add a small number to the result, such as
    // AppendPerson's +1 and +2, without overflowing int.
    return static_cast<int>(std::min<std::uint64_t>(records, std::numeric_limits<int>::max() / 2));
}

// The French phrase for a number of persons, with its own wording for 0 and 1.
std::string slotsText(int n)
{
    return n == 0 ? "aucune personne" : n == 1 ? "1 personne" : std::to_string(n) + " personnes";
}

} // namespace

// Writes through to a store and keeps the bytes each write replaces, so
// that a step that fails half-way can be undone: the replaced bytes are
// written back, newest first, and the store is cut to its old size. A flush
// with nothing written since the last one is not repeated.
class PersonFiles::UndoStore final : public RecordStore {
  public:
    // m_size is the size before the step; undo cuts the store back to it.
    UndoStore(RecordStore &store, const char *name) : m_store(store), m_name(name), m_size(store.size()) {}
    std::string read(std::uint64_t offset, std::size_t length) override
    {
        return m_store.read(offset, length);
    }
    std::uint64_t size() override { return m_store.size(); }
    // Only bytes below the old size are saved, since anything beyond it goes with the final
    // truncate. A 132-byte write at 200 into a 264-byte file saves 64 bytes at 200.
    bool write(std::uint64_t offset, std::string_view bytes) override
    {
        if (offset < m_size) {
            const auto kept =
                static_cast<std::size_t>(std::min<std::uint64_t>(bytes.size(), m_size - offset));
            // Read before the write replaces them.
            m_saved.push_back({offset, m_store.read(offset, kept)});
        }
        // Set even when the write then fails, because a partial write may already have changed
        // bytes and undo must still run.
        m_changed = m_unsynced = true;
        return check(m_store.write(offset, bytes), "l'écriture dans");
    }
    bool truncate(std::uint64_t length) override
    {
        m_changed = m_unsynced = true;
        return check(m_store.truncate(length), "l'écriture dans");
    }
    bool sync() override
    {
        // Cleared before flushing, so a step's own sync followed by allOrNothing's sync flushes
        // once.
        if (!m_unsynced) return true;
        m_unsynced = false;
        return check(m_store.sync(), "l'enregistrement sur le disque de");
    }
    // Puts the store back as it was. False when that failed too.
    bool undo()
    {
        // A store the step never touched is left alone; a companion that was never opened stays
        // absent.
        if (!m_changed) return true;
        bool ok = true;
        // Newest first, so that where saved ranges overlap, the last bytes written back are the
        // oldest, that is the original ones. Two writes at one offset save the original and then
        // the first write's bytes; replaying in reverse ends on the original.
        for (auto saved = m_saved.rbegin(); saved != m_saved.rend(); ++saved)
            ok = m_store.write(saved->first, saved->second) && ok;
        // Cutting to the old size drops everything appended. A companion that was empty before the
        // step is cut to 0, which its on-demand store may turn into removing the file.
        ok = m_store.truncate(m_size) && ok;
        return m_store.sync() && ok;
    }

  private:
    // Keeps only the first failure, as a French sentence that names the file, falling back to a
    // generic reason when the store gives none.
    bool check(bool ok, const char *what)
    {
        if (!ok && m_error.empty())
            m_error = std::string(what) + " « " + m_name + " » a échoué : " +
                      (m_store.lastError().empty() ? "erreur d'entrée-sortie" : m_store.lastError());
        return ok;
    }
    RecordStore &m_store;
    const char *m_name;
    std::uint64_t m_size;
    // Offset and old bytes of each write, in write order.
    std::vector<std::pair<std::uint64_t, std::string>> m_saved;
    // Set by any write or truncate; without it undo does nothing.
    bool m_changed = false;
    // Set by any write or truncate since the last flush.
    bool m_unsynced = false;
};

template <class Step> bool PersonFiles::allOrNothing(Step step)
{
    // The error and pending entries of an earlier call must not leak into this one.
    m_error.clear();
    m_appended.clear();
    // The wrappers live only for this call, so their saved bytes are dropped afterwards.
    UndoStore persons(*m_persons, kPersonFileName);
    UndoStore index(*m_index, kIndexFileName);
    UndoStore names(*m_names, kCompanionFileName);
    // The flushes run only when the step succeeded, the label file last, so the count it holds
    // reaches the disk after the persons it counts.
    if (step(persons, index, names) && persons.sync() && names.sync() && index.sync()) {
        // Memory learns the new entries only now, so a failed change leaves m_companion as it was.
        for (auto &[record, texts] : m_appended)
            m_companion.remember(record, std::move(texts));
        m_appended.clear();
        return true;
    }
    m_appended.clear();
    // The first store error found wins, checked in the order persons, labels, companion.
    for (const UndoStore *store : {&persons, &index, &names})
        if (m_error.empty()) m_error = store->lastError();
    if (m_error.empty()) m_error = "l'écriture dans les fiches a échoué";
    // The count comes back before the persons it counts go. The whole
    // texts and the records need no order: an entry without its record, or
    // a record without its entry, is read as the record holds it.
    const bool indexBack = index.undo();
    const bool namesBack = names.undo();
    if (persons.undo() && indexBack && namesBack)
        m_error += " ; les fiches sont restées comme avant";
    else
        m_error += " ; les fiches n'ont pas pu être remises comme avant : « augurelle --liste » dit ce "
                   "qu'elles contiennent";
    return false;
}

// The offsets match decodePersonRecord: five texts reach 87, three floats 99, the place 120, three
// floats 132.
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
    // A short input is padded with zero bytes and a longer one is cut, so every substr and
    // getFloat below stays in bounds.
    std::string full(bytes.substr(0, kPersonRecordSize));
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

// Four count bytes followed by the label cut or padded to kLabelWidth: 12 bytes.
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
    // Zero bytes from padding or a short record become blanks before conversion, so a missing
    // label reads as blanks.
    std::string label = full.substr(4, kLabelWidth);
    for (char &c : label)
        if (c == '\0') c = ' ';
    return {getFloat(full, 0), encoding::cp1252ToUtf8(label)};
}

// Floats are compared with ==, so -0.0 counts as 0 too.
bool isBlankPerson(const PersonRecord &p)
{
    return p.lastName.empty() && p.firstName.empty() && p.motherMaidenName.empty() &&
           p.spouseLastName.empty() && p.spouseFirstName.empty() && p.birthPlace.empty() && p.day == 0 &&
           p.month == 0 && p.year == 0 && p.longitudeDegMin == 0 && p.latitudeDegMin == 0 && p.birthTime == 0;
}

// Round-trips the label through the stored form, so the caller sees what the list would show after
// writing.
std::string ListedLabel(std::string_view label)
{
    return fieldText(fixedField(label, kLabelWidth));
}

std::optional<std::string> LabelRefusal(std::string_view label)
{
    // Trailing blanks are ignored in both checks.
    std::string_view given = label;
    while (!given.empty() && given.back() == ' ')
        given.remove_suffix(1);
    // Each code point is converted alone, so the message can name the first one Windows-1252
    // cannot hold exactly. That reason is given before any length reason.
    for (const char32_t c : encoding::toCodepoints(given)) {
        const std::string character = encoding::fromCodepoints(std::u32string(1, c));
        if (!encoding::utf8ToCp1252(character).exact)
            return "« " + std::string(label) + " » : la liste ne peut pas écrire « " + character +
                   " » ; elle montrerait « " + ListedLabel(label) + " »";
    }
    // Counted in code points after trimming: "Jean-Luc" (8) passes, a 9-letter label is refused.
    if (encoding::codepointCount(given) <= kLabelWidth) return std::nullopt;
    return "« " + std::string(label) + " » est trop long : la liste garde " + std::to_string(kLabelWidth) +
           " caractères au plus, soit « " + ListedLabel(label) + " »";
}

namespace {

// A label as the list keeps it, blanks trimmed, its letters in lower case
// (Windows-1252, where the capitals and the small letters are 32 apart but
// for four of them).
std::string labelKey(std::string_view label)
{
    // Built from the stored Windows-1252 bytes, so two labels cut to the same 8 bytes share one
    // key.
    std::string bytes = fixedField(label, kLabelWidth);
    const auto first = bytes.find_first_not_of(' ');
    // An all-blank label has an empty key, which SameLabel never matches.
    if (first == std::string::npos) return {};
    bytes = bytes.substr(first, bytes.find_last_not_of(' ') - first + 1);
    for (char &c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        // 0xD7, inside that range, is left as it is. The capitals at 0x8A, 0x8C and 0x8E have
        // their small letters 0x10 higher, and 0x9F maps to 0xFF.
        if ((b >= 'A' && b <= 'Z') || (b >= 0xC0 && b <= 0xDE && b != 0xD7))
            c = static_cast<char>(b + 0x20);
        else if (b == 0x8A || b == 0x8C || b == 0x8E)
            c = static_cast<char>(b + 0x10);
        else if (b == 0x9F)
            c = static_cast<char>(0xFF);
    }
    return bytes;
}

} // namespace

bool SameLabel(std::string_view a, std::string_view b)
{
    const std::string key = labelKey(a);
    // A blank key matches nothing, not even another blank label.
    return !key.empty() && key == labelKey(b);
}

std::optional<PersonListEntry> FindSameLabel(const std::vector<PersonListEntry> &list, std::string_view label)
{
    // Linear search; the first match in list order is returned.
    for (const PersonListEntry &entry : list)
        if (SameLabel(entry.label, label)) return entry;
    return std::nullopt;
}

PersonFiles::PersonFiles(std::unique_ptr<RecordStore> persons, std::unique_ptr<RecordStore> index,
                         std::unique_ptr<RecordStore> names)
    : m_persons(std::move(persons)), m_index(std::move(index)), m_names(std::move(names))
{
    // m_names is never null afterwards, so allOrNothing can always wrap it.
    if (!m_names) m_names = std::make_unique<MemoryStore>();
    // The companion is given the number of person records, a cut last one counted.
    if (m_persons) m_companion.load(*m_names, recordsIn(*m_persons, kPersonRecordSize));
}

std::string PersonFilesSurvey::disagreement() const
{
    // Example: count 5, 4 person slots, 2 labels gives "« Augurel.ret » compte 5 personnes, «
    // Augurel.don » en contient 4, dont 2 seulement ont un nom dans la liste."
    std::string text = count ? "« Augurel.ret » compte " + slotsText(*count)
                             : std::string("le compte de « Augurel.ret » est illisible");
    // When every person slot has its label, only the two numbers are compared.
    if (labelSlots >= personSlots)
        return text + ", « Augurel.don » en contient " + slotsText(personSlots) + ".";
    text += ", « Augurel.don » en contient " + std::to_string(personSlots);
    if (labelSlots == 0) return text + ", dont aucune n'a de nom dans la liste.";
    if (labelSlots == 1) return text + ", dont une seule a un nom dans la liste.";
    return text + ", dont " + std::to_string(labelSlots) + " seulement ont un nom dans la liste.";
}

PersonFilesSurvey PersonFiles::Survey()
{
    PersonFilesSurvey survey;
    // Without both files the survey has no count, so agree() is false.
    if (!m_persons || !m_index) return survey;
    // Record 1 is not a slot: a 396-byte person file holds 3 records, so 2 slots. An empty file
    // gives 0, not -1.
    survey.personSlots = std::max(recordsIn(*m_persons, kPersonRecordSize) - 1, 0);
    survey.labelSlots = std::max(recordsIn(*m_index, kIndexRecordSize) - 1, 0);
    const std::string first = m_index->read(0, kIndexRecordSize);
    // Fewer than 4 bytes cannot hold a count; such a file reads as holding nobody.
    if (first.size() < 4) {
        survey.count = 0; // an empty file: nobody yet
        return survey;
    }
    const float stored = decodeIndexRecord(first).count;
    // NaN, -1, 2.5 or a count of a billion or more leave count empty, marking the file as damaged.
    if (std::isfinite(stored) && stored >= 0 && stored == std::floor(stored) && stored < 1e9f)
        survey.count = static_cast<int>(stored);
    return survey;
}

int PersonFiles::count()
{
    const PersonFilesSurvey survey = Survey();
    if (survey.agree()) return *survey.count;
    // Example: a damaged count with 4 person slots and 3 label slots gives 3.
    return std::min(survey.labelSlots, survey.personSlots);
}

std::vector<PersonListEntry> PersonFiles::LoadPersonList()
{
    std::vector<PersonListEntry> list;
    const int n = count();
    list.reserve(static_cast<std::size_t>(n));
    // Slot k is record k + 1 of both files.
    for (int slot = 1; slot <= n; ++slot) {
        const int record = slot + 1;
        const std::string raw = m_index->read(recordOffset(record, kIndexRecordSize), kIndexRecordSize);
        // A deleted person keeps its slot but is no longer offered; nor is
        // a label whose person was never written.
        if (isBlankPerson(ReadPerson(record))) continue;
        list.push_back({decodeIndexRecord(raw).label, record});
    }
    return list;
}

PersonRecord PersonFiles::ReadPerson(int recordNumber)
{
    // Record 1 holds no person; a default record is returned for it and for a missing store.
    if (!m_persons || recordNumber < 2) return {};
    PersonRecord stored =
        decodePersonRecord(m_persons->read(recordOffset(recordNumber, kPersonRecordSize), kPersonRecordSize));
    // The companion's whole texts are used only when its entry agrees with the stored record.
    if (const WholeTexts *whole = m_companion.find(recordNumber); whole && AgreesWith(*whole, stored))
        return WithWholeTexts(std::move(stored), *whole);
    return stored;
}

bool PersonFiles::writeWholeTexts(RecordStore &names, int record, const PersonRecord &person)
{
    WholeTexts texts = WholeTextsOf(person);
    // Already the last entry of the record (a rewrite that changes no
    // text): the file stays as it is.
    if (const WholeTexts *known = m_companion.find(record); known && *known == texts) return true;
    // Full returns true without recording anything, so later reads fall back to the record's cut
    // texts.
    switch (CompanionNames::append(names, record, texts)) {
    case CompanionNames::Appended::Failed:
        return false;
    case CompanionNames::Appended::Full:
        return true;
    case CompanionNames::Appended::Written:
        break;
    }
    // Held until allOrNothing commits or drops the change.
    m_appended.emplace_back(record, std::move(texts));
    return true;
}

bool PersonFiles::writeCount(RecordStore &index, int n)
{
    // Bytes 4 to 11 of record 1 are kept and padded with blanks when the file is short or empty,
    // so record 1 is always written whole: an empty file gets 4 count bytes and 8 blanks.
    std::string first = index.read(0, kIndexRecordSize);
    std::string rest = first.size() > 4 ? first.substr(4) : std::string();
    rest.resize(kIndexRecordSize - 4, ' ');
    std::string record;
    putFloat(record, static_cast<float>(n));
    return index.write(0, record + rest);
}

bool PersonFiles::fillMissingLabels(RecordStore &index, int lastRecord)
{
    // Counts a cut last label record too.
    const int labelled = recordsIn(index, kIndexRecordSize);
    // A cut last label record is completed first, its label kept.
    if (labelled >= 2 && labelled <= lastRecord &&
        index.size() < static_cast<std::uint64_t>(labelled) * kIndexRecordSize) {
        std::string raw = index.read(recordOffset(labelled, kIndexRecordSize), kIndexRecordSize);
        raw.resize(kIndexRecordSize, ' ');
        if (!index.write(recordOffset(labelled, kIndexRecordSize), raw)) return false;
    }
    // Record 1 holds the count, not a label.
    for (int record = std::max(labelled + 1, 2); record <= lastRecord; ++record) {
        const PersonRecord person = ReadPerson(record);
        const std::string label = isBlankPerson(person) ? std::string() : person.firstName;
        if (!index.write(recordOffset(record, kIndexRecordSize), encodeIndexRecord(0, label))) return false;
    }
    return true;
}

std::optional<int> PersonFiles::AppendPerson(const PersonRecord &person, std::string_view label)
{
    if (!m_persons || !m_index) return std::nullopt;
    const PersonFilesSurvey survey = Survey();
    // A count beyond every record present is not followed into a gap of
    // empty records (a damaged count of a billion would make a huge file).
    const int counted = std::min(survey.count.value_or(0), std::max(survey.personSlots, survey.labelSlots));
    // Never below the record after the last person record, so no stored person is overwritten.
    // With counted 3 and a 4-record person file, record 5.
    const int record = std::max(counted + 2, recordsIn(*m_persons, kPersonRecordSize) + 1);
    const bool stored = allOrNothing([&](RecordStore &persons, RecordStore &index, RecordStore &names) {
        // The whole texts are on the disk before the person, and both before
        // the count that lists it: killed in between, the program leaves an
        // entry without its record (which the next person stored in that
        // slot replaces), never a person whose whole texts are lost.
        return writeWholeTexts(names, record, person) && names.sync() &&
               persons.write(recordOffset(record, kPersonRecordSize), encodePersonRecord(person)) &&
               persons.sync() && fillMissingLabels(index, record - 1) &&
               index.write(recordOffset(record, kIndexRecordSize), encodeIndexRecord(0, label)) &&
               writeCount(index, record - 1);
    });
    if (!stored) return std::nullopt;
    return record;
}

bool PersonFiles::RebuildLabels()
{
    if (!m_persons || !m_index) return false;
    const int personRecords = recordsIn(*m_persons, kPersonRecordSize);
    return allOrNothing([&](RecordStore &, RecordStore &index, RecordStore &) {
        // Only the label wrapper is written, so undo leaves the other two files untouched. An
        // empty person file gives a count of 0.
        return fillMissingLabels(index, personRecords) && writeCount(index, std::max(personRecords - 1, 0));
    });
}

bool PersonFiles::RewritePerson(int recordNumber, const PersonRecord &person)
{
    if (!m_persons || !m_index || recordNumber < 2) return false;
    // The record first: killed before its whole texts, the program leaves
    // the new record beside the old entry, still read whole when the names
    // did not change, read as the record holds them otherwise.
    return allOrNothing([&](RecordStore &persons, RecordStore &, RecordStore &names) {
        // The label record is not touched; the list keeps its label.
        return persons.write(recordOffset(recordNumber, kPersonRecordSize), encodePersonRecord(person)) &&
               persons.sync() && writeWholeTexts(names, recordNumber, person);
    });
}

bool PersonFiles::BlankPerson(int recordNumber)
{
    if (!m_persons || !m_index || recordNumber < 2) return false;
    // The record first: killed before the empty texts are appended, the
    // program leaves a blank record, with which the old entry disagrees.
    return allOrNothing([&](RecordStore &persons, RecordStore &index, RecordStore &names) {
        if (!persons.write(recordOffset(recordNumber, kPersonRecordSize), encodePersonRecord({})) ||
            !persons.sync() || !writeWholeTexts(names, recordNumber, {}))
            return false;
        // The number field of the label record is written back as it was.
        const std::uint64_t offset = recordOffset(recordNumber, kIndexRecordSize);
        // Four zero bytes stand in for the count field when the label record is short or absent;
        // the label becomes kLabelWidth blanks.
        std::string number = index.read(offset, 4);
        number.resize(4, '\0');
        return index.write(offset, number + std::string(kLabelWidth, ' '));
    });
}

void PersonFiles::close()
{
    // After this isOpen() is false; m_companion keeps what it loaded.
    m_persons.reset();
    m_index.reset();
    m_names.reset();
}

OpenFiles OpenPersonFiles(const std::filesystem::path &folder,
                          const std::vector<std::filesystem::path> &ephemerisFolders)
{
    OpenFiles files;
    std::string error;
    auto persons = FileStore::open(folder / kPersonFileName, FileStore::Mode::ReadWriteCreate, error);
    // The label file is opened only after the person file, so error names the first failure.
    auto index =
        persons ? FileStore::open(folder / kIndexFileName, FileStore::Mode::ReadWriteCreate, error) : nullptr;
    if (persons && index)
        files.persons =
            std::make_unique<PersonFiles>(std::move(persons), std::move(index),
                                          std::make_unique<FileStoreOnDemand>(
                                              folder / kCompanionFileName, FileStore::Mode::ReadWriteCreate));
    else
        files.error = error;
    // Tried even when the person files failed.
    OpenEphemerisFiles(files, folder, ephemerisFolders);
    return files;
}

std::unique_ptr<PersonFiles> OpenPersonFilesReadOnly(const std::filesystem::path &folder, std::string &error)
{
    std::unique_ptr<FileStore> stores[2];
    const char *names[2] = {kPersonFileName, kIndexFileName};
    for (int i = 0; i < 2; ++i) {
        const std::filesystem::path path = folder / names[i];
        std::error_code ec;
        // A missing file gets its own sentence; a read-only open never creates one.
        if (!std::filesystem::exists(path, ec)) {
            error =
                "« " + path.string() + " » n'existe pas : aucune personne n'est enregistrée dans ce dossier.";
            return nullptr;
        }
        std::string why;
        // The companion below is read-only as well; a missing companion reads as empty.
        stores[i] = FileStore::open(path, FileStore::Mode::ReadOnly, why);
        if (!stores[i]) {
            error = "« " + path.string() + " » ne peut pas être lu : " + why;
            return nullptr;
        }
    }
    return std::make_unique<PersonFiles>(
        std::move(stores[0]), std::move(stores[1]),
        std::make_unique<FileStoreOnDemand>(folder / kCompanionFileName, FileStore::Mode::ReadOnly));
}

void OpenEphemerisFiles(OpenFiles &files, const std::filesystem::path &folder,
                        const std::vector<std::filesystem::path> &ephemerisFolders)
{
    auto openEphemeris = [&](const char *name) -> std::unique_ptr<FileStore> {
        // Searched in `folder` first, then in each of `ephemerisFolders` in order.
        std::vector<std::filesystem::path> folders{folder};
        folders.insert(folders.end(), ephemerisFolders.begin(), ephemerisFolders.end());
        for (const auto &where : folders) {
            std::error_code ec;
            // Anything that is not a regular file is skipped.
            if (!std::filesystem::is_regular_file(where / name, ec)) continue;
            std::string ignored;
            // Open errors are ignored and the next folder tried; the member stays null when none
            // works.
            if (auto file = FileStore::open(where / name, FileStore::Mode::ReadOnly, ignored)) return file;
        }
        return nullptr;
    };
    files.sun = openEphemeris(kSunFileName);
    files.planets = openEphemeris(kPlanetFileName);
}

void CloseAllFiles(OpenFiles &files)
{
    // close() releases the stores before the object itself goes.
    if (files.persons) files.persons->close();
    files.persons.reset();
    files.sun.reset();
    files.planets.reset();
}

} // namespace augurelle
