// Feeds arbitrary bytes to the person files as a pair (the first bytes say
// where the index file ends), lists and reads every person, prepares each
// for a study and appends, rewrites and blanks one.
#include "personfiles.h"
#include "studyinput.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 2) return 0;
    const std::size_t split = (static_cast<std::size_t>(data[0]) << 8 | data[1]) % (size - 1);
    const std::string bytes(reinterpret_cast<const char *>(data) + 2, size - 2);
    augurelle::PersonFiles files(std::make_unique<augurelle::MemoryStore>(bytes.substr(split)),
                                 std::make_unique<augurelle::MemoryStore>(bytes.substr(0, split)));
    const auto list = files.LoadPersonList();
    for (const auto &entry : list) {
        augurelle::StudyInput input;
        augurelle::LoadRecord(input, files.ReadPerson(entry.recordNumber));
        augurelle::Affichage(input);
        const augurelle::PersonFields shown = augurelle::FieldsOf(input);
        augurelle::StudyInput again;
        (void)augurelle::ReadFields(shown, again);
    }
    augurelle::PersonRecord person;
    person.lastName = bytes.substr(0, 30);
    const auto record = files.AppendPerson(person, bytes.substr(0, 9));
    if (!record || files.ReadPerson(*record).lastName.size() > 21 * 3) __builtin_trap();
    if (!list.empty()) {
        files.RewritePerson(list.front().recordNumber, person);
        files.BlankPerson(list.back().recordNumber);
    }
    return 0;
}
