// The companion of the person files, "Augurel.nom": every text of a person
// kept whole (the fixed records cut them and store as "?" what
// Windows-1252 cannot hold), with the time zone of the birth place. A UTF-8
// text file, only ever appended to, one line per change:
//
//   RECORD⇥LASTNAME⇥FIRSTNAME⇥MOTHER⇥SPOUSELAST⇥SPOUSEFIRST⇥PLACE⇥ZONE⇥CRC
//
// the texts escaped (\\ \t \n \r), CRC the CRC-32 of the bytes of the line
// before it (its tab included) in eight lower-case hex digits. Lines that
// start with "#" are comments (the first one names the file). The last valid
// line of a record wins; a line that does not parse or whose CRC fails (torn
// by a program killed while writing it, edited, foreign) is passed over.
#pragma once

#include "records/recordstore.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace augurelle {

struct PersonRecord;

inline constexpr const char *kCompanionFileName = "Augurel.nom";
inline constexpr std::string_view kCompanionHeader =
    "# Augurelle : noms entiers des personnes de « Augurel.don » (UTF-8)\n";
// Not read past: the file's first 64 MB (some 300 000 changes) and each
// line's first 64 KB. The file is not written past its limit either, so
// that what a change writes is always read back.
constexpr std::uint64_t kCompanionMaxBytes = 64ull << 20;
constexpr std::size_t kCompanionMaxLine = 64u << 10;
// Each text is kept to its first 4 KB (far more than any name), so that a
// line always fits within its limit, escaped.
constexpr std::size_t kWholeTextMaxBytes = 4096;

// The texts of one person as the companion keeps them, in UTF-8.
struct WholeTexts {
    std::string lastName;
    std::string firstName;
    std::string motherMaidenName;
    std::string spouseLastName;
    std::string spouseFirstName;
    std::string birthPlace;
    std::string timeZone;

    bool operator==(const WholeTexts &) const = default;
};

// The texts of a person to be kept: made valid UTF-8 (a stray byte becomes
// U+FFFD, which the record stores as "?" too) and kept to their limit.
WholeTexts WholeTextsOf(const PersonRecord &person);
// True when the texts, written into a record as the record writer writes
// them (Windows-1252, "?", cut at the width) and read back, give the texts
// `stored` holds: the entry may describe that record. A deleted (blank)
// record agrees only with texts that are all empty.
bool AgreesWith(const WholeTexts &texts, const PersonRecord &stored);
// `stored` with its texts and time zone taken from `texts`.
PersonRecord WithWholeTexts(PersonRecord stored, const WholeTexts &texts);

// CRC-32 (the polynomial of zip and PNG).
std::uint32_t Crc32(std::string_view bytes);
// The line for `record`, its "\n" included.
std::string CompanionLine(int record, const WholeTexts &texts);
// A line without its "\n" (a CR before it is allowed); nothing when it is a
// comment, does not parse or fails its CRC.
std::optional<std::pair<int, WholeTexts>> ParseCompanionLine(std::string_view line);
// Every valid line of `bytes`, in order, within the limits above.
std::vector<std::pair<int, WholeTexts>> ParseCompanion(std::string_view bytes);

// The last valid entry of each record, read once from the companion, then
// kept in step with what the changes append.
class CompanionNames {
  public:
    // Reads the store (only its first kCompanionMaxBytes). Entries of records
    // beyond `lastRecord` are left out: no record is there for them to
    // describe, and a record later stored there comes with its own entry.
    void load(RecordStore &store, int lastRecord);
    const WholeTexts *find(int record) const;
    void remember(int record, WholeTexts texts);

    enum class Appended { Written, Full, Failed };
    // Appends the line of `record` to the store: the header first when the
    // store is empty, a "\n" first when its last line was cut. Full: the
    // line would take the file past kCompanionMaxBytes, so nothing is
    // written. Failed: the write failed (the store says why).
    static Appended append(RecordStore &store, int record, const WholeTexts &texts);

  private:
    std::unordered_map<int, WholeTexts> m_entries;
};

} // namespace augurelle
