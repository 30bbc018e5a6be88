// Feeds arbitrary bytes to the person files and their companion (the first
// four bytes say where the index file and the person file end; the rest is
// the companion "Augurel.nom"), lists and reads every person, checks and
// prepares each for a study, appends one with texts longer than their
// fields (which must leave every stored byte as it was, the companion only
// added to, and read back whole, also by the next opening), rebuilds the
// labels, rewrites and blanks one. Every person read must agree with its
// record: the texts the companion gives are never another person's.
#include "encoding/encoding.h"
#include "records/personfiles.h"
#include "study/studyinput.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace {

using augurelle::PersonRecord;

// The person read is the record's, its texts whole or as the record holds them.
void checkAgainstItsRecord(augurelle::PersonFiles &files, const augurelle::MemoryStore &persons, int record)
{
    const PersonRecord shown = files.ReadPerson(record);
    const std::size_t offset = (static_cast<std::size_t>(record) - 1) * augurelle::kPersonRecordSize;
    const PersonRecord stored = augurelle::decodePersonRecord(
        offset < persons.bytes().size() ? persons.bytes().substr(offset, augurelle::kPersonRecordSize) : "");
    // The numbers, bit for bit (a NaN is one too), then the texts.
    const std::string a = augurelle::encodePersonRecord(shown), b = augurelle::encodePersonRecord(stored);
    if (a.compare(87, 12, b, 87, 12) != 0 || a.compare(120, 12, b, 120, 12) != 0) __builtin_trap();
    if (!augurelle::AgreesWith(augurelle::WholeTextsOf(shown), stored)) __builtin_trap();
}

// The same person: its texts, and its numbers bit for bit (a NaN is one).
bool same(const PersonRecord &a, const PersonRecord &b)
{
    return augurelle::WholeTextsOf(a) == augurelle::WholeTextsOf(b) &&
           augurelle::encodePersonRecord(a) == augurelle::encodePersonRecord(b);
}

std::unique_ptr<augurelle::PersonFiles> opened(const std::string &persons, const std::string &index,
                                               const std::string &names)
{
    return std::make_unique<augurelle::PersonFiles>(std::make_unique<augurelle::MemoryStore>(persons),
                                                    std::make_unique<augurelle::MemoryStore>(index),
                                                    std::make_unique<augurelle::MemoryStore>(names));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 4) return 0;
    const std::string bytes(reinterpret_cast<const char *>(data) + 4, size - 4);
    const std::size_t indexEnd = (static_cast<std::size_t>(data[0]) << 8 | data[1]) % (bytes.size() + 1);
    const std::size_t personsEnd =
        indexEnd + (static_cast<std::size_t>(data[2]) << 8 | data[3]) % (bytes.size() - indexEnd + 1);
    auto personStore =
        std::make_unique<augurelle::MemoryStore>(bytes.substr(indexEnd, personsEnd - indexEnd));
    auto nameStore = std::make_unique<augurelle::MemoryStore>(bytes.substr(personsEnd));
    const augurelle::MemoryStore &persons = *personStore;
    const augurelle::MemoryStore &names = *nameStore;
    augurelle::PersonFiles files(std::move(personStore),
                                 std::make_unique<augurelle::MemoryStore>(bytes.substr(0, indexEnd)),
                                 std::move(nameStore));
    (void)files.Survey().disagreement();
    const auto list = files.LoadPersonList();
    for (const auto &entry : list) {
        checkAgainstItsRecord(files, persons, entry.recordNumber);
        augurelle::StudyInput input;
        const PersonRecord stored = files.ReadPerson(entry.recordNumber);
        (void)augurelle::CheckStoredPerson(stored);
        augurelle::LoadRecord(input, stored);
        augurelle::Affichage(input);
        const augurelle::PersonFields shown = augurelle::FieldsOf(input);
        augurelle::StudyInput again;
        (void)augurelle::ReadFields(shown, again);
    }
    // Texts from the input, longer than their fields, made UTF-8 as typed
    // texts are.
    PersonRecord person;
    person.lastName = encoding::repairUtf8(bytes.substr(0, 30));
    person.firstName = encoding::repairUtf8(bytes.substr(bytes.size() / 2, 20));
    person.birthPlace = "Saint-Rémy-de-Provence, Ωmega";
    person.timeZone = encoding::repairUtf8(bytes.substr(0, 12));
    const std::string before = persons.bytes();
    const std::string namesBefore = names.bytes();
    const auto record = files.AppendPerson(person, bytes.substr(0, 9));
    if (!record) __builtin_trap();
    if (persons.bytes().compare(0, before.size(), before) != 0)
        __builtin_trap(); // a stored person overwritten
    if (names.bytes().compare(0, namesBefore.size(), namesBefore) != 0) __builtin_trap(); // whole texts lost
    if (files.ReadPerson(*record) != person) __builtin_trap();
    if (!files.Survey().agree()) __builtin_trap();
    // The next opening reads the same persons.
    auto again = opened(persons.bytes(), bytes.substr(0, indexEnd), names.bytes());
    if (again->ReadPerson(*record) != person) __builtin_trap();
    for (const auto &entry : list)
        if (!same(again->ReadPerson(entry.recordNumber), files.ReadPerson(entry.recordNumber)))
            __builtin_trap();
    if (!files.RebuildLabels() || !files.Survey().agree()) __builtin_trap();
    if (!list.empty()) {
        files.RewritePerson(list.front().recordNumber, person);
        checkAgainstItsRecord(files, persons, list.front().recordNumber);
        files.BlankPerson(list.back().recordNumber);
        checkAgainstItsRecord(files, persons, list.back().recordNumber);
    }
    return 0;
}
