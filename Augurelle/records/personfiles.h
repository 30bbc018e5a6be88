// The person files: "Augurel.don" holds one 132-byte PersonRecord per slot,
// "Augurel.ret" one 12-byte IndexRecord per slot (the list label) plus, in
// its first record, the number of slots in use. Slot k is record k + 1 of
// both files; records are numbered from 1.
#pragma once

#include "recordstore.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace augurelle {

constexpr std::size_t kPersonRecordSize = 132;
constexpr std::size_t kIndexRecordSize = 12;
constexpr std::size_t kLabelWidth = 8;

inline constexpr const char *kPersonFileName = "Augurel.don";
inline constexpr const char *kIndexFileName = "Augurel.ret";
inline constexpr const char *kSunFileName = "Soleil.pdb";
inline constexpr const char *kPlanetFileName = "Planet.pdb";
constexpr std::size_t kSunRecordSize = 73;
constexpr std::size_t kPlanetRecordSize = 81;

// Texts are UTF-8 here and Windows-1252 in the file; numbers are stored as
// typed (degrees.minutes, hours.minutes) in single-precision floats.
struct PersonRecord {
    std::string lastName;         // 21 bytes at 0
    std::string firstName;        // 12 at 21
    std::string motherMaidenName; // 21 at 33
    std::string spouseLastName;   // 21 at 54
    std::string spouseFirstName;  // 12 at 75
    float day = 0;                // at 87
    float month = 0;              // at 91
    float year = 0;               // at 95
    std::string birthPlace;       // 21 at 99
    float longitudeDegMin = 0;    // at 120, negative = east
    float latitudeDegMin = 0;     // at 124, negative = south
    float birthTime = 0;          // at 128, hours.minutes

    bool operator==(const PersonRecord &) const = default;
};

struct IndexRecord {
    float count = 0;   // meaningful in record 1 only
    std::string label; // records 2 and up: 8 characters, trailing blanks kept
};

std::string encodePersonRecord(const PersonRecord &person);
// Fields are read with their trailing blanks removed; a short record reads
// as if padded with zeros.
PersonRecord decodePersonRecord(std::string_view bytes);
std::string encodeIndexRecord(float count, std::string_view label);
IndexRecord decodeIndexRecord(std::string_view bytes);

// A deleted person: blanks in every text, 0 in every number.
bool isBlankPerson(const PersonRecord &person);

// One line of the person list and the record it shows.
struct PersonListEntry {
    std::string label;
    int recordNumber = 0;
};

class PersonFiles {
  public:
    PersonFiles(std::unique_ptr<RecordStore> persons, std::unique_ptr<RecordStore> index);

    // The stored persons in slot order. Deleted slots (blank label and
    // blank record) are left out, so every line maps to a live record.
    std::vector<PersonListEntry> LoadPersonList();
    PersonRecord ReadPerson(int recordNumber);
    // Stores a new person in the slot after the last one and returns its
    // record number; nothing when a write failed. The person is written
    // first, its label second and the count last, so that a program that
    // dies half-way never lists a person without data.
    std::optional<int> AppendPerson(const PersonRecord &person, std::string_view label);
    bool RewritePerson(int recordNumber, const PersonRecord &person);
    // Blanks the record and its label in place; later records keep their numbers.
    bool BlankPerson(int recordNumber);
    // Number of slots in use, as the count record says (bounded by the
    // records really present, for a damaged file).
    int count();
    void close();
    bool isOpen() const { return m_persons != nullptr; }

  private:
    bool writeCount(int count);
    std::unique_ptr<RecordStore> m_persons;
    std::unique_ptr<RecordStore> m_index;
};

// Every file the program keeps open for its run: the person files (read and
// write, created when absent) and the ephemeris files (read only; absent
// ones stay unopened).
struct OpenFiles {
    std::unique_ptr<PersonFiles> persons;
    std::unique_ptr<FileStore> sun;
    std::unique_ptr<FileStore> planets;
    std::string error; // why the person files could not be opened, in French
};

// Opens the person files in `folder`; each ephemeris file is taken from
// the first of `ephemerisFolders` that holds it.
OpenFiles OpenPersonFiles(const std::filesystem::path &folder,
                          const std::vector<std::filesystem::path> &ephemerisFolders);
void CloseAllFiles(OpenFiles &files);

} // namespace augurelle
