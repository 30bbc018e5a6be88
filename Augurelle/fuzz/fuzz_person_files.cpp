// Feeds arbitrary bytes to the person files as a pair (the first bytes say
// where the index file ends), lists and reads every person, checks and
// prepares each for a study, appends one (which must leave every stored
// byte as it was), rebuilds the labels, rewrites and blanks one.
#include "records/personfiles.h"
#include "study/studyinput.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 2) return 0;
    const std::size_t split = (static_cast<std::size_t>(data[0]) << 8 | data[1]) % (size - 1);
    const std::string bytes(reinterpret_cast<const char *>(data) + 2, size - 2);
    auto personStore = std::make_unique<augurelle::MemoryStore>(bytes.substr(split));
    const augurelle::MemoryStore &persons = *personStore;
    augurelle::PersonFiles files(std::move(personStore),
                                 std::make_unique<augurelle::MemoryStore>(bytes.substr(0, split)));
    (void)files.Survey().disagreement();
    const auto list = files.LoadPersonList();
    for (const auto &entry : list) {
        augurelle::StudyInput input;
        const augurelle::PersonRecord stored = files.ReadPerson(entry.recordNumber);
        (void)augurelle::CheckStoredPerson(stored);
        augurelle::LoadRecord(input, stored);
        augurelle::Affichage(input);
        const augurelle::PersonFields shown = augurelle::FieldsOf(input);
        augurelle::StudyInput again;
        (void)augurelle::ReadFields(shown, again);
    }
    augurelle::PersonRecord person;
    person.lastName = bytes.substr(0, 30);
    const std::string before = persons.bytes();
    const auto record = files.AppendPerson(person, bytes.substr(0, 9));
    if (!record || files.ReadPerson(*record).lastName.size() > 21 * 3) __builtin_trap();
    if (persons.bytes().compare(0, before.size(), before) != 0) __builtin_trap(); // a stored person overwritten
    if (!files.Survey().agree()) __builtin_trap();
    if (!files.RebuildLabels() || !files.Survey().agree()) __builtin_trap();
    if (!list.empty()) {
        files.RewritePerson(list.front().recordNumber, person);
        files.BlankPerson(list.back().recordNumber);
    }
    return 0;
}
