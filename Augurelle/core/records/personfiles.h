// The person files: "Augurel.don" holds one 132-byte PersonRecord per slot,
// "Augurel.ret" one 12-byte IndexRecord per slot (the list label) plus, in
// its first record, the number of slots in use. Slot k is record k + 1 of
// both files; records are numbered from 1. Their companion "Augurel.nom"
// keeps each person's texts whole, by record number (records/wholenames.h).
#pragma once

#include "records/recordstore.h"
#include "records/wholenames.h"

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

// Texts are UTF-8 here and Windows-1252 in the file, cut at their width;
// in memory they are whole when the companion has them. Numbers are stored
// as typed (degrees.minutes, hours.minutes) in single-precision floats.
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
    // The IANA name of the birth place's time zone ("Europe/Paris"), empty
    // when unknown. Not in the 132 bytes: the companion keeps it. (Given a
    // default, so that the records written out field by field may leave it.)
    std::string timeZone{};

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

// A deleted person: blanks in every text, 0 in every number (the time zone,
// which the record does not hold, does not count).
bool isBlankPerson(const PersonRecord &person);

// One line of the person list and the record it shows.
struct PersonListEntry {
    std::string label;
    int recordNumber = 0;
};

// The label a list line would show for `label`: cut at kLabelWidth
// characters in Windows-1252 ("?" for what it cannot hold), trailing blanks
// removed.
std::string ListedLabel(std::string_view label);
// Why the list cannot show `label` as it is given (trailing blanks aside),
// in French: it is longer than the list keeps (the reason gives the longest
// it keeps), or holds a character Windows-1252 cannot; nothing when it can.
std::optional<std::string> LabelRefusal(std::string_view label);
// Two labels name the same line for a reader when, as the list keeps them,
// they are equal once their blanks are trimmed and their letters compared
// without case ("Marie", " MARIE", "marie   "). A blank label names nobody.
bool SameLabel(std::string_view a, std::string_view b);
// The first listed person whose label is the same as `label`.
std::optional<PersonListEntry> FindSameLabel(const std::vector<PersonListEntry> &list,
                                             std::string_view label);

// What the two files hold, against what the count record says.
struct PersonFilesSurvey {
    // The count of record 1 of "Augurel.ret" when it is a whole number of 0
    // or more (an empty file reads as 0); nothing when it is damaged.
    std::optional<int> count;
    // Person slots present: the 132-byte records of "Augurel.don" (a cut
    // last one counted) less record 1.
    int personSlots = 0;
    // Label slots present: the 12-byte records of "Augurel.ret" (a cut last
    // one counted) less record 1.
    int labelSlots = 0;
    // The files agree: the count is whole, equals the person slots, and
    // every counted slot has its label.
    bool agree() const { return count && *count == personSlots && labelSlots >= *count; }
    // The French sentence that says how they disagree.
    std::string disagreement() const;
};

class PersonFiles {
  public:
    // The companion is read here, once (an empty one when none is given).
    PersonFiles(std::unique_ptr<RecordStore> persons, std::unique_ptr<RecordStore> index,
                std::unique_ptr<RecordStore> names = std::make_unique<MemoryStore>());

    PersonFilesSurvey Survey();
    // The stored persons in slot order. Deleted slots (blank label and
    // blank record) are left out, so every line maps to a live record.
    // When the files disagree, every slot that has both a label and a
    // person is listed, whatever the count says.
    std::vector<PersonListEntry> LoadPersonList();
    // The record's numbers and, when the companion's entry for it agrees
    // with the record (AgreesWith), the whole texts and the time zone;
    // otherwise the record as it is (cut texts, no time zone). An entry left
    // stale by an older copy of the program, an undone change or a reused
    // slot is thus never shown as another person's names.
    PersonRecord ReadPerson(int recordNumber);
    // Each change below happens whole or not at all, on the three files:
    // when a write or a flush to the disk fails, the bytes it had replaced
    // are written back, the files cut to their old sizes (a companion this
    // change created is removed), and lastError() says why. Each change of
    // a person appends its whole texts to the companion.
    //
    // Stores a new person after the last record that either file really
    // holds, whatever the count says (a damaged count never makes a new
    // person overwrite a stored one), and returns its record number;
    // nothing when a write failed. Its whole texts are written and flushed
    // to the disk first, then the person, then the labels of the slots
    // before it that have none (the whole first name of the person there),
    // then its label, and the count last, so that a program killed half-way
    // never lists a person without data.
    std::optional<int> AppendPerson(const PersonRecord &person, std::string_view label);
    // Makes the files agree again: every person slot of "Augurel.don" that
    // has no label gets its (whole) first name as label (a deleted one a
    // blank label), and the count becomes the number of person slots.
    // Labels already there are kept; the companion is left alone (record
    // numbers never move). False when a write failed.
    bool RebuildLabels();
    // Writes the record, flushes it, then appends its whole texts to the companion.
    bool RewritePerson(int recordNumber, const PersonRecord &person);
    // Blanks the record and its label in place, and gives it empty texts in
    // the companion; later records keep their numbers.
    bool BlankPerson(int recordNumber);
    // Number of slots listed: the count when the files agree, else the
    // slots that have both a label and a person.
    int count();
    void close();
    bool isOpen() const { return m_persons != nullptr; }
    // Why the last change failed, in French: « l'écriture dans « Augurel.don »
    // a échoué : plus de place sur le disque » (or « Augurel.ret »,
    // « Augurel.nom »).
    const std::string &lastError() const { return m_error; }

  private:
    class UndoStore;
    // Runs the writes of `step` on the three files, flushes them to the
    // disk, and undoes them all when one fails. The companion entries the
    // step appended are taken into memory only when it succeeded.
    template <class Step> bool allOrNothing(Step step);
    bool writeCount(RecordStore &index, int count);
    // Writes the label of each person slot up to `lastRecord` that has no label record.
    bool fillMissingLabels(RecordStore &index, int lastRecord);
    // Appends the whole texts of `person` as those of `record`, unless they
    // are already its last entry. True also when the companion is full
    // (then the record's texts are what is read).
    bool writeWholeTexts(RecordStore &names, int record, const PersonRecord &person);
    std::unique_ptr<RecordStore> m_persons;
    std::unique_ptr<RecordStore> m_index;
    std::unique_ptr<RecordStore> m_names;
    CompanionNames m_companion;
    std::vector<std::pair<int, WholeTexts>> m_appended; // by the step under way
    std::string m_error;
};

// Every file the program keeps open for its run: the person files (read and
// write, created when absent; the companion only at the first change) and
// the ephemeris files (read only; absent ones stay unopened).
struct OpenFiles {
    std::unique_ptr<PersonFiles> persons;
    std::unique_ptr<FileStore> sun;
    std::unique_ptr<FileStore> planets;
    std::string error; // why the person files could not be opened, in French
};

// Opens the person files in `folder` for reading and writing, creating them
// when absent; each ephemeris file is taken from `folder`, else from the
// first of `ephemerisFolders` that holds it (also when the person files
// cannot be opened).
OpenFiles OpenPersonFiles(const std::filesystem::path &folder,
                          const std::vector<std::filesystem::path> &ephemerisFolders);

// The person files of `folder` for reading only: nothing is created or
// written. Nothing when they cannot be opened; `error` then names the file
// at fault and why, in French. A companion that is missing or cannot be read
// is none: the records are read as they are.
std::unique_ptr<PersonFiles> OpenPersonFilesReadOnly(const std::filesystem::path &folder, std::string &error);

// The ephemeris files, looked for in `folder`, then in `ephemerisFolders`.
void OpenEphemerisFiles(OpenFiles &files, const std::filesystem::path &folder,
                        const std::vector<std::filesystem::path> &ephemerisFolders);
void CloseAllFiles(OpenFiles &files);

} // namespace augurelle
