// The person files: byte layout, listing, appending, rewriting, deleting,
// the whole texts kept in their companion, and what damaged or foreign
// files give.
#include "records/cp1252.h"
#include "records/examplepersons.h"
#include "records/personfiles.h"
#include "records/wholenames.h"
#include "testing/tempfolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>

using namespace augurelle;
using namespace std::string_view_literals;

namespace {

// Little-endian bytes of a float, laid out by hand as another program would.
std::string le(float value)
{
    // The float's bits are copied into an integer with memcpy and emitted lowest byte first, so
    // the result is little-endian on any host: 1.0f has the bits 0x3F800000 and gives the bytes 00
    // 00 80 3F, the count expected in the new label file further down.
    std::uint32_t bits;
    std::memcpy(&bits, &value, 4);
    return {static_cast<char>(bits & 0xFF), static_cast<char>((bits >> 8) & 0xFF),
            static_cast<char>((bits >> 16) & 0xFF), static_cast<char>(bits >> 24)};
}

// resize both pads and cuts: "Paris" at width 21 gains 16 blanks, while a 25-byte text keeps its
// first 21 bytes. It counts bytes, so texts given here must already be single-byte encoded for the
// widths to match the record.
std::string padded(std::string bytes, std::size_t width)
{
    bytes.resize(width, ' ');
    return bytes;
}

// A 132-byte person record, field by field.
std::string personBytes(const std::string &last, const std::string &first, const std::string &mother,
                        const std::string &spouseLast, const std::string &spouseFirst, float day, float month,
                        float year, const std::string &place, float lon, float lat, float hour)
{
    // Offsets follow from the widths. The five names take bytes 0 to 86, and day, month and year
    // sit at 87, 91 and 95. The place is at 99, then longitude at 120, latitude at 124 and hour at
    // 128, for 132 bytes in all. Longitude comes before latitude.
    std::string r = padded(last, 21) + padded(first, 12) + padded(mother, 21) + padded(spouseLast, 21) +
                    padded(spouseFirst, 12) + le(day) + le(month) + le(year) + padded(place, 21) + le(lon) +
                    le(lat) + le(hour);
    return r;
}

// Keeps raw pointers to the three stores next to the PersonFiles that owns them, so a test can
// still read their bytes and arm faults after ownership has been handed over.
struct Pair {
    MemoryStore *persons;
    MemoryStore *index;
    MemoryStore *names; // the companion
    PersonFiles files;
};

// Builds PersonFiles over three in-memory stores seeded with the given bytes; an empty string
// stands for a file that is missing or empty. The Pair lives on the heap behind a unique_ptr.
std::unique_ptr<Pair> memoryPair(std::string persons = {}, std::string index = {}, std::string names = {})
{
    auto p = std::make_unique<MemoryStore>(std::move(persons));
    auto i = std::make_unique<MemoryStore>(std::move(index));
    auto n = std::make_unique<MemoryStore>(std::move(names));
    // The pointers are read before the unique_ptrs are moved into PersonFiles, after which those
    // unique_ptrs no longer hold them.
    MemoryStore *pp = p.get();
    MemoryStore *ip = i.get();
    MemoryStore *np = n.get();
    return std::unique_ptr<Pair>(new Pair{pp, ip, np, PersonFiles(std::move(p), std::move(i), std::move(n))});
}

// The same three files opened again, as by the next run.
std::unique_ptr<Pair> reopened(const Pair &pair)
{
    // Fresh stores get copies of the current bytes, so a read through the new PersonFiles shows
    // only what reached the files and nothing the first object kept in memory.
    return memoryPair(pair.persons->bytes(), pair.index->bytes(), pair.names->bytes());
}

PersonRecord marie()
{
    // Arguments follow the order personBytes takes them, and no time zone is given. The first test
    // checks that a record built by hand from the same values reads back equal to this person.
    return {"Dupont", "Marie", "", "", "", 12, 3, 1950, "Paris", -2.20f, 48.52f, 14.30f};
}

} // namespace

// A record file and a label file built byte by byte, as another program would leave them, are
// listed and decoded exactly.
TEST(PersonFiles, FilePairMadeByHandListsAndReadsExactly)
{
    // Record 1 of the person file holds whatever was on disk: never read.
    std::string don(132, '\x5A');
    // Record 2 holds Marie, and record 3 holds a person whose Windows-1252 names carry accented
    // letters and fill every text field.
    don += personBytes("Dupont", "Marie", "", "", "", 12, 3, 1950, "Paris", -2.20f, 48.52f, 14.30f);
    don += personBytes("Lef\xE8vre", "H\xE9l\xE8ne", "Roux", "Garnier", "Paul", 23, 10, 1982, "Bordeaux",
                       0.34f, 44.50f, 21.45f);
    // The label file has a float count of 2 and 8 further bytes, then one 12-byte entry per record
    // from 2 on: a 4-byte number field and an 8-byte label. The number field is 0 in both entries
    // yet the records come out as 2 and 3, so labels match records by position.
    const std::string ret =
        le(2) + "\x01\x02\x03\x04\x05\x06\x07\x08" + le(0) + "MARIE   " + le(0) + "H\xE9l\xE8ne  ";

    auto pair = memoryPair(don, ret);
    const auto list = pair->files.LoadPersonList();
    ASSERT_EQ(list.size(), 2u);
    // Labels come back with their blank padding, and the second one is turned from Windows-1252
    // into UTF-8.
    EXPECT_EQ(list[0].label, "MARIE   ");
    EXPECT_EQ(list[0].recordNumber, 2);
    EXPECT_EQ(list[1].label, "Hélène  ");
    EXPECT_EQ(list[1].recordNumber, 3);

    // Texts are decoded from Windows-1252 and lose their trailing blanks. The floats can be
    // compared exactly because they are stored as their raw four bytes.
    const PersonRecord p = pair->files.ReadPerson(3);
    EXPECT_EQ(p.lastName, "Lefèvre");
    EXPECT_EQ(p.firstName, "Hélène");
    EXPECT_EQ(p.motherMaidenName, "Roux");
    EXPECT_EQ(p.spouseLastName, "Garnier");
    EXPECT_EQ(p.spouseFirstName, "Paul");
    EXPECT_EQ(p.day, 23.0f);
    EXPECT_EQ(p.month, 10.0f);
    EXPECT_EQ(p.year, 1982.0f);
    EXPECT_EQ(p.birthPlace, "Bordeaux");
    EXPECT_EQ(p.longitudeDegMin, 0.34f);
    EXPECT_EQ(p.latitudeDegMin, 44.50f);
    EXPECT_EQ(p.birthTime, 21.45f);
    EXPECT_EQ(pair->files.ReadPerson(2), marie());
}

// In an empty folder, opening creates both person files. The first append lands in record 2, since
// record 1 is never a person.
TEST(PersonFiles, FirstPersonInNewFolderIsRecordTwoLaidOutFieldByField)
{
    TempFolder folder;
    OpenFiles files = OpenPersonFiles(folder.path(), {});
    ASSERT_TRUE(files.persons) << files.error;
    EXPECT_TRUE(std::filesystem::exists(folder.path() / "Augurel.don"));
    EXPECT_TRUE(std::filesystem::exists(folder.path() / "Augurel.ret"));
    EXPECT_TRUE(files.persons->LoadPersonList().empty());

    PersonRecord p = marie();
    p.latitudeDegMin = -33.55f; // stored exactly as typed, not converted
    p.longitudeDegMin = 70.40f;
    ASSERT_EQ(files.persons->AppendPerson(p, "Marie"), 2);
    // Closed before the files are read from disk, so the bytes checked are the ones the files
    // received.
    CloseAllFiles(files);

    const std::string don = folder.read("Augurel.don");
    // 264 bytes are two records of 132: record 1 is written too, though its contents are not
    // checked here.
    ASSERT_EQ(don.size(), 264u);
    const std::string_view r = std::string_view(don).substr(132);
    EXPECT_EQ(r.substr(0, 21), padded("Dupont", 21));
    EXPECT_EQ(r.substr(21, 12), padded("Marie", 12));
    // The mother's maiden name and the spouse's last and first names are empty, so 21 + 12 + 21 =
    // 54 blanks follow from offset 33.
    EXPECT_EQ(r.substr(33, 54), std::string(54, ' '));
    EXPECT_EQ(r.substr(87, 4), le(12));
    EXPECT_EQ(r.substr(91, 4), le(3));
    EXPECT_EQ(r.substr(95, 4), le(1950));
    EXPECT_EQ(r.substr(99, 21), padded("Paris", 21));
    EXPECT_EQ(r.substr(120, 4), le(70.40f));
    EXPECT_EQ(r.substr(124, 4), le(-33.55f));
    EXPECT_EQ(r.substr(128, 4), le(14.30f));
    EXPECT_EQ(r.substr(87, 4), std::string("\x00\x00\x40\x41", 4)); // 12.0f, little-endian

    const std::string ret = folder.read("Augurel.ret");
    // 24 bytes: the 4-byte count, 8 more bytes, then Marie's 12-byte entry, whose label starts at
    // 16.
    ASSERT_EQ(ret.size(), 24u);
    EXPECT_EQ(ret.substr(0, 4), std::string("\x00\x00\x80\x3F", 4)); // count 1.0f
    EXPECT_EQ(ret.substr(16, 8), "Marie   ");

    // Opened again: the same person is listed and read back.
    OpenFiles again = OpenPersonFiles(folder.path(), {});
    // A second opening of the same folder lists the person and reads the exact latitude, so
    // nothing here depends on the first object's memory.
    const auto list = again.persons->LoadPersonList();
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].recordNumber, 2);
    EXPECT_EQ(again.persons->ReadPerson(2).latitudeDegMin, -33.55f);
}

// fixedField gives the Windows-1252 bytes of a text, cut or blank-padded to a width, and fieldText
// turns such bytes back into UTF-8 without the padding. A letter outside the code page becomes one
// ?, so in "Zoë 漢字" the two ideographs give two ? and two blanks fill the width of 8.
TEST(PersonFiles, FieldsAndLabelsAreCutPaddedAndEncoded)
{
    struct Case {
        std::string typed;
        std::size_t width;
        std::string stored; // Windows-1252 bytes
        std::string readBack;
        const char *why;
    } cases[] = {
        {"Abcdefghijklmnopqrstuvwxy", 21, "Abcdefghijklmnopqrstu", "Abcdefghijklmnopqrstu",
         "25 letters keep 21"},
        {"Anne-Marie-Clé", 8, "Anne-Mar", "Anne-Mar", "a long label keeps 8"},
        {"", 8, "        ", "", "an empty label is 8 blanks"},
        {"Zoë 漢字", 8, "Zo\xEB ??  ", "Zoë ??", "outside the code page: ?"},
        {"€ Œuvre", 12, "\x80 \x8Cuvre     ", "€ Œuvre", "the 0x80-0x9F letters"},
        {"Ééééééééé", 8, "\xC9\xE9\xE9\xE9\xE9\xE9\xE9\xE9", "Éééééééé", "one byte per accented letter"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(fixedField(c.typed, c.width), c.stored) << c.why;
        EXPECT_EQ(fieldText(c.stored), c.readBack) << c.why;
    }

    auto pair = memoryPair();
    PersonRecord p = marie();
    p.lastName = "Abcdefghijklmnopqrstuvwxy";
    // A last name of 25 letters and a label of 15 characters are both longer than their fields.
    ASSERT_EQ(pair->files.AppendPerson(p, "Marie-Christine"), 2);
    // The record holds the first 21 bytes of the last name, while ReadPerson returns all 25
    // letters from the companion.
    EXPECT_EQ(pair->persons->bytes().substr(132, 21), "Abcdefghijklmnopqrstu");
    EXPECT_EQ(decodePersonRecord(pair->persons->bytes().substr(132)).lastName, "Abcdefghijklmnopqrstu");
    EXPECT_EQ(pair->files.ReadPerson(2).lastName, "Abcdefghijklmnopqrstuvwxy")
        << "kept whole in the companion";
    // The list shows the label cut to 8 characters.
    EXPECT_EQ(pair->files.LoadPersonList().at(0).label, "Marie-Ch");
}

// Deleting blanks a record in place: the slots after it keep their numbers, and later appends do
// not reuse it.
TEST(PersonFiles, DeletedPersonKeepsItsSlotAndIsNoLongerListed)
{
    auto pair = memoryPair();
    PersonRecord a = marie(), b = marie(), c = marie();
    b.firstName = "Bruno";
    c.firstName = "Chloé";
    ASSERT_EQ(pair->files.AppendPerson(a, "A"), 2);
    ASSERT_EQ(pair->files.AppendPerson(b, "B"), 3);
    ASSERT_EQ(pair->files.AppendPerson(c, "C"), 4);
    const std::string retBefore = pair->index->bytes();

    // Blanking record 3 rewrites its 132 bytes: blanks in the five names, zero bytes for day,
    // month and year, blanks in the place and zero bytes for the last three floats. The file keeps
    // its four records.
    ASSERT_TRUE(pair->files.BlankPerson(3));
    const std::string &don = pair->persons->bytes();
    ASSERT_EQ(don.size(), 4 * 132u);
    EXPECT_EQ(don.substr(2 * 132, 132),
              std::string(87, ' ') + std::string(12, '\0') + std::string(21, ' ') + std::string(12, '\0'));
    // Record 3's label entry starts at 24. Its number field at 24 to 27 is kept and its label at
    // 28 to 35 becomes blanks. The count stays 3, so it tallies slots, not persons.
    EXPECT_EQ(pair->index->bytes().substr(24, 4), retBefore.substr(24, 4)); // number field kept
    EXPECT_EQ(pair->index->bytes().substr(28, 8), "        ");
    EXPECT_EQ(pair->files.count(), 3);

    // Only records 2 and 4 are listed. A person appended with an empty label is still listed
    // further down, so record 3 is left out because its record is blank, not because its label is.
    const auto list = pair->files.LoadPersonList();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].recordNumber, 2);
    EXPECT_EQ(list[1].recordNumber, 4);
    EXPECT_EQ(pair->files.ReadPerson(list[1].recordNumber).firstName, "Chloé");

    // A later append goes after the last slot and overwrites nobody.
    PersonRecord d = marie();
    d.firstName = "Denis";
    // The new person takes record 5, not the freed record 3, and record 4 is untouched.
    ASSERT_EQ(pair->files.AppendPerson(d, "D"), 5);
    EXPECT_EQ(pair->files.ReadPerson(4).firstName, "Chloé");
    // RewritePerson replaces record 4 in place. The list then holds records 2, 4 and 5.
    ASSERT_TRUE(pair->files.RewritePerson(4, d));
    EXPECT_EQ(pair->files.ReadPerson(4).firstName, "Denis");
    EXPECT_EQ(pair->files.ReadPerson(2), a);
    EXPECT_EQ(pair->files.LoadPersonList().size(), 3u);

    // A person stored with an empty label is still a person.
    ASSERT_EQ(pair->files.AppendPerson(c, ""), 6);
    // The person with an empty label is listed last, as record 6.
    EXPECT_EQ(pair->files.LoadPersonList().back().recordNumber, 6);
}

// ListedLabel gives the text the list will show: cut to 8 characters, with ? for letters outside
// Windows-1252 and no trailing blanks. In every case here LabelRefusal gives a French reason
// exactly when that shown text differs from what was typed, trailing blanks aside.
TEST(PersonFiles, LabelsTheListCannotShowAsGivenAndLabelsAlreadyListed)
{
    const struct {
        std::string_view label;
        std::string_view listed;
        std::string_view refusal; // part of the reason; empty when the list shows it as given
    } labels[] = {
        {"Marie", "Marie", ""},
        {"Huit-car", "Huit-car", ""},
        {"Théodore   ", "Théodore", ""}, // blanks after it are the padding anyway
        {"", "", ""},
        {"TrèsLongNom", "TrèsLong",
         "« TrèsLongNom » est trop long : la liste garde 8 caractères au plus, "
         "soit « TrèsLong »"},
        {" Marie-Luce", " Marie-L", "soit «  Marie-L »"}, // its blank kept
        {"Łukasz", "?ukasz", "ne peut pas écrire « Ł » ; elle montrerait « ?ukasz »"},
        {"Zoé 🙂", "Zoé ?", "ne peut pas écrire « 🙂 »"},
    };
    for (const auto &c : labels) {
        EXPECT_EQ(ListedLabel(c.label), c.listed) << c.label;
        const auto refusal = LabelRefusal(c.label);
        // An empty expected reason means no refusal at all; otherwise the reason only has to
        // contain the quoted part.
        if (c.refusal.empty())
            EXPECT_FALSE(refusal) << c.label << ": " << refusal.value_or("");
        else
            EXPECT_NE(refusal.value_or("").find(c.refusal), std::string::npos) << refusal.value_or("(none)");
    }

    // As a reader tells list lines apart: blanks and case aside, accents not.
    const struct {
        std::string_view a, b;
        bool same;
    } pairs[] = {
        {"Marie", "Marie   ", true},       {"Marie", " MARIE ", true},  {"HÉLÈNE", "hélène", true},
        {"ŒDIPE", "œdipe", true},          {"Helene", "Hélène", false}, {"Marie", "Marie-Lu", false},
        {"TrèsLongNom", "TrèsLong", true}, // the list keeps 8 characters of both
        {"", "        ", false},           {"Marie", "", false},
    };
    // SameLabel compares labels as the list would show them: cut to 8, blanks at both ends and
    // letter case ignored, accented capitals included, while accents still tell labels apart. An
    // empty label matches nothing here, not even 8 blanks.
    for (const auto &c : pairs)
        EXPECT_EQ(SameLabel(c.a, c.b), c.same) << c.a << " / " << c.b;
    // FindSameLabel gives an entry accepted by SameLabel, or nothing. "lucien" finds record 4; ""
    // does not match the blank label of record 3; "Luc" is no match, since only whole labels are
    // compared.
    const std::vector<PersonListEntry> list = {{"Marie   ", 2}, {"        ", 3}, {"Lucien  ", 4}};
    EXPECT_EQ(FindSameLabel(list, "lucien").value_or(PersonListEntry{}).recordNumber, 4);
    EXPECT_FALSE(FindSameLabel(list, ""));
    EXPECT_FALSE(FindSameLabel(list, "Luc"));
}

TEST(PersonFiles, AppendInterruptedHalfWayNeverListsAPersonWithoutData)
{
    PersonRecord b = marie();
    b.firstName = "Bruno";
    PersonRecord c = marie();
    c.firstName = "Chloé";
    // Three passes, each limiting how many writes the stores accept: none on either, then one on
    // the person file with none on the label file, then one on each. Setting -1 afterwards lifts
    // the limit so the checks below can write.
    for (int writesBeforeDeath = 0; writesBeforeDeath < 3; ++writesBeforeDeath) {
        auto pair = memoryPair();
        ASSERT_EQ(pair->files.AppendPerson(marie(), "Marie"), 2);
        pair->persons->failAfterWrites(writesBeforeDeath == 0 ? 0 : 1);
        pair->index->failAfterWrites(writesBeforeDeath == 0 ? 0 : writesBeforeDeath - 1);
        EXPECT_FALSE(pair->files.AppendPerson(b, "Bruno")) << writesBeforeDeath;
        pair->persons->failAfterWrites(-1);
        pair->index->failAfterWrites(-1);

        // Whatever is listed is a whole person.
        for (const PersonListEntry &entry : pair->files.LoadPersonList()) {
            // Whatever the list holds must read as Marie or as the whole Bruno record, never as a
            // partly written one.
            const PersonRecord listed = pair->files.ReadPerson(entry.recordNumber);
            EXPECT_TRUE(listed == marie() || listed == b) << writesBeforeDeath;
        }
        EXPECT_EQ(pair->files.ReadPerson(2), marie());
        // The next person goes after everything written, the unfinished one included.
        const std::string before = pair->persons->bytes();
        // Once the person file has taken Bruno's record, Chloé goes to record 4 and Bruno is
        // listed too, giving three entries. With no write taken, Chloé gets record 3. Either way
        // the earlier bytes stay as they were.
        const auto next = pair->files.AppendPerson(c, "Chloé");
        ASSERT_TRUE(next);
        EXPECT_EQ(*next, writesBeforeDeath == 0 ? 3 : 4) << writesBeforeDeath;
        EXPECT_EQ(pair->persons->bytes().substr(0, before.size()), before);
        const auto list = pair->files.LoadPersonList();
        EXPECT_EQ(list.size(), writesBeforeDeath == 0 ? 2u : 3u) << "nothing stored is lost";
        EXPECT_EQ(list.back().recordNumber, *next);
    }
}

// Each change met by a full disk at each of its writes in turn (nothing of
// that write done, or half of it), in each of the three files, then by a
// flush that fails: the change is undone, the three files come back byte for
// byte, the person reads as before, and the reason is told in French, naming
// the file. Once no write fails, the files are those of a run without fault.
// The fixture has a label file cut inside its last record and a slot with
// no label, so that an append also completes and adds labels, and a
// companion whose last line was torn, so that an append starts a new line.
TEST(PersonFiles, FailedChangeLeavesEveryFileAsItWas)
{
    // Records 2 to 4 hold Paul, Anna and Paul again; Anna's last name is cut to 21 bytes in her
    // record.
    const std::string paul = personBytes("Martin", "Paul", "", "", "", 1, 2, 1960, "Lyon", 1, 45, 8);
    const std::string anna =
        personBytes("Roux-Combaluzier-Dela", "Anna", "", "", "", 3, 4, 1970, "Nice", -7, 43, 9);
    // The first record is all zero bytes.
    const std::string don = std::string(132, '\0') + paul + anna + paul;
    // The count says 2, Anna's label stops after 3 of its 8 bytes, and record 4 has no entry at
    // all.
    const std::string ret = le(2) + "        " + le(0) + "PAUL    " + le(0) + "ANN";
    // The texts come in the order the companion line writes them: last name, first name, mother's
    // name, spouse's last and first names, place, time zone.
    WholeTexts annaWhole{"Roux-Combaluzier-Delachaux", "Anna", "", "", "", "Nice", "Europe/Paris"};
    // The companion holds the whole texts of record 3, then a torn line for record 4 with no
    // newline.
    const std::string nom = std::string(kCompanionHeader) + CompanionLine(3, annaWhole) + "4\tMart";
    // The new person's first name is longer than 12 characters and the last name has a letter
    // outside Windows-1252, so the change has to write the companion too.
    PersonRecord nouvelle = marie();
    nouvelle.firstName = "Jean-Christophe";
    nouvelle.lastName = "Ωmega";
    struct Operation {
        const char *name;
        std::function<bool(PersonFiles &)> run;
    } const operations[] = {
        {"append", [&](PersonFiles &f) { return f.AppendPerson(nouvelle, "Nouvelle").has_value(); }},
        {"rewrite", [&](PersonFiles &f) { return f.RewritePerson(3, nouvelle); }},
        {"blank", [](PersonFiles &f) { return f.BlankPerson(3); }},
        {"rebuild labels", [](PersonFiles &f) { return f.RebuildLabels(); }},
    };
    // The fixture's state: all three files byte for byte, and Anna's whole last name still read
    // through the companion.
    const auto sameAsBefore = [&](Pair &pair, const std::string &where) {
        EXPECT_EQ(pair.persons->bytes(), don) << where;
        EXPECT_EQ(pair.index->bytes(), ret) << where;
        EXPECT_EQ(pair.names->bytes(), nom) << where;
        EXPECT_EQ(pair.files.ReadPerson(3).lastName, "Roux-Combaluzier-Delachaux") << where;
    };
    struct Store {
        const char *name;
        // A pointer to a member of Pair, so one loop can arm the fault in each of the three stores
        // in turn.
        MemoryStore *Pair::*store;
    } const stores[] = {
        {"Augurel.don", &Pair::persons}, {"Augurel.ret", &Pair::index}, {"Augurel.nom", &Pair::names}};
    for (const Operation &operation : operations) {
        // A run with no fault gives the bytes that any faulted run which still succeeds must
        // match.
        auto clean = memoryPair(don, ret, nom);
        ASSERT_TRUE(operation.run(clean->files)) << operation.name;
        // The failing write stores either none of its bytes or its first 5.
        for (const std::size_t written : {std::size_t{0}, std::size_t{5}}) {
            bool failed = true;
            // n is the number of the write that fails. The loop ends at the first n for which the
            // change succeeds with the fault armed in each store in turn; 40 bounds it.
            for (int n = 1; failed; ++n) {
                ASSERT_LT(n, 40) << operation.name;
                failed = false;
                for (const Store &store : stores) {
                    // Each store in turn gets a fresh pair from the same fixture, with its nth
                    // write set to fail after storing written bytes.
                    auto pair = memoryPair(don, ret, nom);
                    ((*pair).*store.store)->failWriteNumber(n, written);
                    const std::string where = std::string(operation.name) + ", write " + std::to_string(n) +
                                              " of " + store.name + ", " + std::to_string(written) +
                                              " bytes written";
                    // A change that still succeeds must leave exactly the files of the faultless
                    // run.
                    if (operation.run(pair->files)) {
                        EXPECT_EQ(pair->persons->bytes(), clean->persons->bytes()) << where;
                        EXPECT_EQ(pair->index->bytes(), clean->index->bytes()) << where;
                        EXPECT_EQ(pair->names->bytes(), clean->names->bytes()) << where;
                        continue;
                    }
                    failed = true;
                    sameAsBefore(*pair, where);
                    // The reason names the file whose write failed and says everything was left as
                    // before.
                    EXPECT_EQ(pair->files.lastError(), std::string("l'écriture dans « ") + store.name +
                                                           " » a échoué : plus de place sur le disque ; les "
                                                           "fiches sont restées comme avant")
                        << where;
                }
            }
        }
        for (const Store &store : stores) {
            // Each store in turn now refuses every flush, while writes go through.
            auto pair = memoryPair(don, ret, nom);
            ((*pair).*store.store)->failSyncs(true);
            const bool ran = operation.run(pair->files);
            // A file the change does not touch is not flushed.
            if (ran) {
                EXPECT_EQ(pair->persons->bytes(), clean->persons->bytes()) << operation.name;
                EXPECT_EQ(pair->index->bytes(), clean->index->bytes()) << operation.name;
                EXPECT_EQ(pair->names->bytes(), clean->names->bytes()) << operation.name;
                continue;
            }
            // The bytes are put back, but a store that never flushes cannot show them to be on
            // disk. So the reason starts with the failed flush of that file and ends by pointing
            // to the listing command instead of promising the old bytes.
            sameAsBefore(*pair, operation.name);
            EXPECT_TRUE(pair->files.lastError().starts_with(
                std::string("l'enregistrement sur le disque de « ") + store.name))
                << pair->files.lastError();
            EXPECT_TRUE(
                pair->files.lastError().ends_with("n'ont pas pu être remises comme avant : « augurelle "
                                                  "--liste » dit ce qu'elles contiennent"))
                << "a store that can never flush cannot promise the old bytes: " << pair->files.lastError();
        }
    }
}

// A program that dies for good during a change (every later write refused)
// cannot undo it: it says so, and no stored person is touched.
TEST(PersonFiles, ChangeThatCannotBeUndoneSaysSo)
{
    auto pair = memoryPair();
    ASSERT_EQ(pair->files.AppendPerson(marie(), "Marie"), 2);
    const std::string stored = pair->persons->bytes();
    // The label file refuses every write from its first, and the limit is never lifted. The append
    // therefore cannot be undone either, and the reason says so.
    pair->index->failAfterWrites(0);
    PersonRecord b = marie();
    b.firstName = "Bruno";
    EXPECT_FALSE(pair->files.AppendPerson(b, "Bruno"));
    EXPECT_EQ(pair->files.lastError(),
              "l'écriture dans « Augurel.ret » a échoué : plus de place sur le disque ; "
              "les fiches n'ont pas pu être remises comme avant : « augurelle --liste » "
              "dit ce qu'elles contiennent");
    // The stored record is still the leading part of the person file; what follows it is not
    // checked.
    EXPECT_EQ(pair->persons->bytes().substr(0, stored.size()), stored);
}

// Two persons stored in "Augurel.don", and every way "Augurel.ret" can
// disagree with it: an append never writes over a stored person, and the
// list shows every person the files hold once it is done.
TEST(PersonFiles, DamagedPairsNeverLoseAStoredPerson)
{
    // Record 1 is filler, records 2 and 3 hold Paul and Anna, and labels holds their two 12-byte
    // entries.
    const std::string record1(132, 'Z');
    const std::string paul = personBytes("Martin", "Paul", "", "", "", 1, 2, 1960, "Lyon", 1, 45, 8);
    const std::string anna = personBytes("Roux", "Anna", "", "", "", 3, 4, 1970, "Nice", -7, 43, 9);
    const std::string don = record1 + paul + anna;
    const std::string labels = le(0) + "PAUL    " + le(0) + "ANNA    ";
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        std::string ret;
        std::string don;
        std::size_t listedBefore; // when the offer to rebuild is declined
        // The record number the append must return. It is 4 after the two persons, or 5 when the
        // label file claims a third person or the person file ends in a cut third record, so
        // neither of those slots is written over.
        int appendedAt;
        const char *why;
    } const cases[] = {
        {le(2) + "        " + labels, don, 2, 4, "files that agree"},
        {"", don, 0, 4, "label file missing or empty"},
        {"\x02\x00", don, 0, 4, "count record cut short"},
        {le(2) + "        " + le(0) + "PAUL", don, 1, 4, "last label cut short"},
        {le(-3) + "        " + labels, don, 2, 4, "negative count"},
        {le(nan) + "        " + labels, don, 2, 4, "count not a number"},
        {le(0) + "        " + labels, don, 2, 4, "count 0"},
        {le(1) + "        " + labels, don, 2, 4, "count too small"},
        {le(1.5f) + "        " + labels, don, 2, 4, "count not whole"},
        {le(1e30f) + "        " + labels, don, 2, 4, "count far too large"},
        {le(40) + "        " + labels, don, 2, 4, "count beyond every record"},
        {le(3) + "        " + labels + le(0) + "GHOST   ", don, 2, 5,
         "label file longer than the record file"},
        {le(2) + "        " + labels + le(0) + "GHOST   ", don, 2, 4, "an extra label after agreeing files"},
        {le(2) + "        " + labels, don + anna.substr(0, 50), 2, 5,
         "record file cut inside a third person"},
    };
    // For each damaged pair the test counts the list, appends, then checks three things: every old
    // byte is kept, the new person reads back, and Survey finds the files in agreement.
    for (const Case &c : cases) {
        auto pair = memoryPair(c.don, c.ret);
        EXPECT_EQ(pair->files.LoadPersonList().size(), c.listedBefore) << c.why;
        const std::string before = pair->persons->bytes();
        PersonRecord added = marie();
        added.firstName = "Nouvelle";
        EXPECT_EQ(pair->files.AppendPerson(added, "New"), c.appendedAt) << c.why;
        EXPECT_EQ(pair->persons->bytes().substr(0, before.size()), before)
            << "every stored byte kept: " << c.why;
        EXPECT_EQ(pair->files.ReadPerson(c.appendedAt), added) << c.why;
        EXPECT_TRUE(pair->files.Survey().agree()) << c.why;
        std::vector<std::string> firstNames;
        for (const PersonListEntry &entry : pair->files.LoadPersonList())
            firstNames.push_back(pair->files.ReadPerson(entry.recordNumber).firstName);
        // Paul, Anna and the new person must at least be listed, in record order; a ghost slot or
        // a cut record may add entries between them.
        ASSERT_GE(firstNames.size(), 3u) << c.why;
        EXPECT_EQ(firstNames[0], "Paul") << c.why;
        EXPECT_EQ(firstNames[1], "Anna") << c.why;
        EXPECT_EQ(firstNames.back(), "Nouvelle") << c.why;
    }
}

TEST(PersonFiles, RebuildGivesUnlabelledPersonsTheirFirstName)
{
    // A deleted slot as personBytes writes it: blank texts and zero floats.
    const std::string deleted = personBytes("", "", "", "", "", 0, 0, 0, "", 0, 0, 0);
    const std::string don =
        std::string(132, 0) + personBytes("Martin", "Paul", "", "", "", 1, 2, 1960, "Lyon", 1, 45, 8) +
        deleted + personBytes("Lef\xE8vre", "H\xE9l\xE8ne-Marie", "", "", "", 3, 4, 1970, "Nice", -7, 43, 9);
    // The label file counts one person, labelled Paulo, while the person file holds three slots
    // after record 1.
    auto pair = memoryPair(don, le(1) + "        " + le(0) + "Paulo   ");
    // Survey reports the count from the label file, the slots in the person file and the entries
    // in the label file; disagreement() puts them into a French sentence.
    PersonFilesSurvey survey = pair->files.Survey();
    EXPECT_FALSE(survey.agree());
    EXPECT_EQ(survey.count, 1);
    EXPECT_EQ(survey.personSlots, 3);
    EXPECT_EQ(survey.labelSlots, 1);
    EXPECT_EQ(
        survey.disagreement(),
        "« Augurel.ret » compte 1 personne, « Augurel.don » en contient 3, dont une seule a un nom dans la "
        "liste.");
    const std::string before = pair->persons->bytes();
    // RebuildLabels writes only the label file. It keeps Paulo, gives the deleted slot 8 blanks,
    // and gives record 4 its first name cut to 8 and encoded in Windows-1252.
    ASSERT_TRUE(pair->files.RebuildLabels());
    EXPECT_EQ(pair->persons->bytes(), before) << "the persons are only read";
    EXPECT_TRUE(pair->files.Survey().agree());
    // The label already there is kept; the deleted slot gets a blank one.
    EXPECT_EQ(pair->index->bytes(),
              le(3) + "        " + le(0) + "Paulo   " + le(0) + "        " + le(0) + "H\xE9l\xE8ne-M");
    const auto list = pair->files.LoadPersonList();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[1].label, "Hélène-M");
    EXPECT_EQ(list[1].recordNumber, 4);

    // One byte is less than record 1, so there is no slot at all, and with an empty label file the
    // two agree.
    auto nothing = memoryPair("\x01", "");
    EXPECT_EQ(nothing->files.Survey().personSlots, 0) << "record 1 alone holds nobody";
    EXPECT_TRUE(nothing->files.Survey().agree());
}

TEST(PersonFiles, OpeningFindsEphemerisFilesAndReportsUnusableFolders)
{
    TempFolder folder;
    const auto data = folder.path() / "data";
    std::filesystem::create_directories(data);
    std::ofstream(data / "Soleil.pdb") << "sun";
    std::ofstream(folder.path() / "Planet.pdb") << "planets";

    // Besides the person files, the ephemeris files are looked for in the person folder and in
    // each given folder. The missing folder is passed over, Soleil.pdb is found in data, and
    // Planet.pdb is found in the person folder itself.
    OpenFiles files = OpenPersonFiles(folder.path(), {folder.path() / "missing", data});
    ASSERT_TRUE(files.persons);
    ASSERT_TRUE(files.sun);
    EXPECT_EQ(files.sun->path(), data / "Soleil.pdb");
    ASSERT_TRUE(files.planets);
    EXPECT_EQ(files.planets->path(), folder.path() / "Planet.pdb");
    // The ephemeris files are opened read-only, so a write is refused.
    EXPECT_FALSE(files.sun->write(0, "x")); // read only
    CloseAllFiles(files);
    // CloseAllFiles leaves the persons pointer empty.
    EXPECT_FALSE(files.persons);

    // A directory named Augurel.don keeps the person files from opening, and the error names that
    // file.
    std::filesystem::create_directories(folder.path() / "blocked" / "Augurel.don");
    OpenFiles blocked = OpenPersonFiles(folder.path() / "blocked", {});
    EXPECT_FALSE(blocked.persons);
    EXPECT_NE(blocked.error.find("Augurel.don"), std::string::npos);
}

TEST(PersonFiles, ExamplePersonsAreWrittenByTheRecordCode)
{
    TempFolder folder;
    // WriteExamplePersons returns an empty string when it succeeds. The examples are then listed
    // in order from record 2 and read back equal to ExamplePersons.
    ASSERT_EQ(WriteExamplePersons(folder.path()), "");
    OpenFiles files = OpenPersonFiles(folder.path(), {});
    const auto list = files.persons->LoadPersonList();
    ASSERT_EQ(list.size(), ExamplePersons().size());
    for (std::size_t i = 0; i < list.size(); ++i) {
        EXPECT_EQ(list[i].recordNumber, static_cast<int>(i) + 2);
        EXPECT_EQ(files.persons->ReadPerson(list[i].recordNumber), ExamplePersons()[i].person);
    }
}

// The companion "Augurel.nom": every text kept whole, beside records that
// stay byte for byte what they were.

TEST(PersonFiles, Crc32GivesTheCheckValueOfItsCatalogue)
{
    // The check value of CRC-32 (the zip and PNG one) over "123456789", as
    // the catalogue of parametrised CRC algorithms gives it.
    EXPECT_EQ(Crc32("123456789"), 0xCBF43926u);
    // CRC-32 starts from all ones and inverts its result, so over no bytes the two cancel and give
    // 0.
    EXPECT_EQ(Crc32(""), 0u);
}

// In each case the record holds exactly what encodePersonRecord makes of the person, with texts
// cut to fit. ReadPerson returns the texts whole, both now and after a reopening, and a rewrite
// behaves the same.
TEST(PersonFiles, WholeTextsComeBackAsTypedAndTheRecordsStayAsBefore)
{
    struct Case {
        PersonRecord person;
        const char *why;
    };
    // with applies a change to a copy of marie(), so each case differs from the reference person
    // only where it says.
    const auto with = [](auto set) {
        PersonRecord p = marie();
        set(p);
        return p;
    };
    const Case cases[] = {
        {with([](PersonRecord &p) {
             p.firstName = "Jean-Christophe";
             p.lastName = "Lefèbvre";
         }),
         "a first name of 15 characters in a field of 12"},
        {with([](PersonRecord &p) { p.lastName = "Ωmega"; }), "a letter outside Windows-1252"},
        {with([](PersonRecord &p) {
             p.lastName = "de La Rochefoucauld-Montbel";
             p.motherMaidenName = "Saint-Exupéry-d'Agay de Fonscolombe";
             p.spouseLastName = "Łukasiewicz-Ñúñez 漢字";
             p.spouseFirstName = "Marie-Bernadette";
             p.birthPlace = "Saint-Rémy-de-Provence (Bouches-du-Rhône)";
         }),
         "every text longer than its field"},
        {with([](PersonRecord &p) {
             // Tabs, line ends and backslashes have to come through the companion's tab-separated
             // lines unchanged.
             p.firstName = "Anne\tMarie";
             p.lastName = "Du\\pont\r\nBis";
             p.birthPlace = "\\t";
         }),
         "tabs, line ends and backslashes inside the texts"},
        {with([](PersonRecord &p) { p.timeZone = "America/Argentina/Buenos_Aires"; }), "the time zone"},
        {with([](PersonRecord &p) {
             // Trailing blanks would be lost as padding in the record, so only the companion keeps
             // "Zoé  ".
             p.firstName = "Zoé  ";
             p.lastName = "";
         }),
         "trailing blanks and an empty name"},
    };
    for (const Case &c : cases) {
        auto pair = memoryPair();
        ASSERT_EQ(pair->files.AppendPerson(c.person, "Étiquette"), 2) << c.why;
        EXPECT_EQ(pair->persons->bytes().substr(132), encodePersonRecord(c.person)) << c.why;
        // The label entry holds the label as fixedField cuts and encodes it.
        EXPECT_EQ(pair->index->bytes().substr(16), fixedField("Étiquette", 8)) << c.why;
        EXPECT_EQ(pair->files.ReadPerson(2), c.person) << c.why;
        EXPECT_EQ(reopened(*pair)->files.ReadPerson(2), c.person) << "read again: " << c.why;

        PersonRecord changed = c.person;
        // The rewrite lengthens the first name and sets a time zone, so the companion needs a new
        // entry for record 2.
        changed.firstName += " Marguerite";
        changed.timeZone = "Europe/Paris";
        ASSERT_TRUE(pair->files.RewritePerson(2, changed)) << c.why;
        EXPECT_EQ(pair->files.ReadPerson(2), changed) << c.why;
        EXPECT_EQ(reopened(*pair)->files.ReadPerson(2), changed) << "read again: " << c.why;
        EXPECT_EQ(pair->persons->bytes().substr(132), encodePersonRecord(changed)) << c.why;
    }
}

TEST(PersonFiles, CompanionIsWrittenOneEscapedLinePerChange)
{
    auto pair = memoryPair();
    PersonRecord p = marie();
    p.firstName = "Anne\tMarie\\";
    p.birthPlace = "Évry\n";
    p.timeZone = "Europe/Paris";
    ASSERT_EQ(pair->files.AppendPerson(p, "Anne"), 2);
    const std::string line = "2\tDupont\tAnne\\tMarie\\\\\t\t\t\tÉvry\\n\tEurope/Paris\t";
    // Nine bytes: eight hex digits and the NUL that snprintf adds.
    char crc[9];
    std::snprintf(crc, sizeof crc, "%08x", Crc32(line));
    // The header line comes once, before the first entry.
    const std::string first =
        "# Augurelle : noms entiers des personnes de « Augurel.don » (UTF-8)\n" + line + crc + "\n";
    EXPECT_EQ(pair->names->bytes(), first);
    ASSERT_TRUE(pair->files.RewritePerson(2, p));
    EXPECT_EQ(pair->names->bytes(), first) << "a rewrite that changes no text adds nothing";
    ASSERT_TRUE(pair->files.BlankPerson(2));
    // A deleted slot gets a line with its number and seven empty texts.
    const std::string blank = "2\t\t\t\t\t\t\t\t";
    std::snprintf(crc, sizeof crc, "%08x", Crc32(blank));
    EXPECT_EQ(pair->names->bytes(), first + blank + crc + "\n") << "a deleted person: empty texts";
    ASSERT_TRUE(pair->files.RebuildLabels());
    EXPECT_EQ(pair->names->bytes(), first + blank + crc + "\n") << "labels never touch the companion";
}

// Entries that no longer describe their record: an older copy of the
// program (which knows nothing of the companion) rewrote the record, a slot
// was deleted and written again, the companion comes from another folder.
// The record is read as it is; never are another person's names shown.
TEST(PersonFiles, StaleCompanionEntriesAreNeverShown)
{
    PersonRecord jean = marie();
    jean.firstName = "Jean-Christophe";
    jean.lastName = "Lefèbvre-Desmarais-Dutilleul";
    jean.timeZone = "Europe/Paris";
    PersonRecord paul = marie();
    paul.firstName = "Paul";
    paul.lastName = "Martin";
    // Jean's names are longer than their fields, so jeanCut, his record decoded alone, differs
    // from jean.
    PersonRecord jeanCut = decodePersonRecord(encodePersonRecord(jean));
    PersonRecord jeanOtherDay = jeanCut;
    jeanOtherDay.day = 13;
    // Expected when only the day changed: the whole names and zone from the companion, with the
    // record's new day.
    PersonRecord jeanWithOtherZone = jean;
    jeanWithOtherZone.day = 13;

    struct Case {
        std::function<void(Pair &)> change; // after Jean is stored in record 2
        PersonRecord expected;
        const char *why;
    } const cases[] = {
        {[&](Pair &p) { p.persons->write(132, encodePersonRecord(paul)); }, paul,
         "an older program wrote another person over record 2"},
        {[&](Pair &p) { p.persons->write(132, encodePersonRecord(jeanOtherDay)); }, jeanWithOtherZone,
         "an older program changed only the day: the names still agree"},
        {[&](Pair &p) {
             ASSERT_TRUE(p.files.BlankPerson(2));
             p.persons->write(132, encodePersonRecord(jean));
         },
         jeanCut, "deleted, then the same names written in the slot by an older program"},
        {[&](Pair &p) {
             ASSERT_TRUE(p.files.RewritePerson(2, paul));
             p.persons->write(132, encodePersonRecord(jean));
         },
         jeanCut, "changed to Paul, then back to Jean by an older program"},
        {[&](Pair &p) { p.persons->write(132, encodePersonRecord({})); }, PersonRecord{},
         "deleted by an older program: a blank record agrees with empty texts only"},
        {[&](Pair &p) {
             p.persons->truncate(132);
             p.persons->write(132, encodePersonRecord(paul));
         },
         paul,
         "Jean's record gone (an append killed after its whole texts, person files replaced by others), "
         "another person stored in the slot"},
    };
    // Each case stores Jean in record 2, changes the files, then reads them through a fresh
    // opening. The companion's texts are used only while they agree with what the record holds.
    for (const Case &c : cases) {
        auto pair = memoryPair();
        ASSERT_EQ(pair->files.AppendPerson(jean, "Jean"), 2) << c.why;
        c.change(*pair);
        auto again = reopened(*pair);
        EXPECT_EQ(again->files.ReadPerson(2), c.expected) << c.why;
        const auto list = again->files.LoadPersonList();
        // A slot that reads as a blank person is not listed.
        EXPECT_EQ(list.size(), isBlankPerson(c.expected) ? 0u : 1u) << c.why;
    }

    // A companion entry of blanks never makes a deleted slot a person.
    const std::string blanks =
        std::string(kCompanionHeader) + CompanionLine(2, {" ", "  ", "", "", "", " ", ""});
    // Texts of blanks, cut to the record's widths, look like a deleted record, yet ReadPerson
    // still returns an empty person and the list stays empty.
    auto deleted = memoryPair(std::string(132, '\0') + encodePersonRecord({}),
                              le(1) + "        " + le(0) + "        ", blanks);
    EXPECT_EQ(deleted->files.ReadPerson(2), PersonRecord{});
    EXPECT_TRUE(deleted->files.LoadPersonList().empty());
}

// What a killed program, an editor or another program can leave in the
// companion: each line that is whole and checks counts, the others are
// passed over, and nothing stops the persons from being read.
TEST(PersonFiles, DamagedCompanionKeepsItsValidLines)
{
    // Marie's 24-character first name keeps 12 in her record, so her whole texts show only through
    // the companion. Anna's texts fit her fields, so only the time zone tells whether her line was
    // read.
    PersonRecord marieLong = marie();
    marieLong.firstName = "Marie-Thérèse-Antoinette";
    PersonRecord anna = marie();
    anna.firstName = "Anna";
    anna.lastName = "Roux";
    anna.birthPlace = "Nice";
    const std::string don = std::string(132, '\0') + encodePersonRecord(marieLong) + encodePersonRecord(anna);
    const std::string ret = le(2) + "        " + le(0) + "Marie   " + le(0) + "Anna    ";
    const WholeTexts marieWhole{"Dupont", "Marie-Thérèse-Antoinette", "", "", "", "Paris", "Europe/Paris"};
    const WholeTexts annaWhole{"Roux", "Anna", "", "", "", "Nice", "Europe/Paris"};
    const std::string good = CompanionLine(2, marieWhole);
    const std::string header(kCompanionHeader);
    const std::string line3 = CompanionLine(3, annaWhole);
    // The texts agree with the record: only the CRC tells the line was damaged.
    std::string badCrc = good;
    // The character before the newline is the last hex digit of the CRC; flipping it between 0 and
    // 1 breaks only the check.
    badCrc[badCrc.size() - 2] = badCrc[badCrc.size() - 2] == '0' ? '1' : '0';
    // Gives a body its CRC and newline as a valid line would have them, so each case below fails
    // for its own reason and not for its checksum.
    const auto withCrc = [](std::string body) {
        char crc[9];
        std::snprintf(crc, sizeof crc, "%08x", Crc32(body));
        return body + crc + "\n";
    };
    // 70000 bytes of A make this line longer than 64 KB.
    const std::string longLine = "2\t" + std::string(70000, 'A') + "\tMarie\t\t\t\tParis\t\t";

    // Each case is a whole companion; the flags say which of the two persons must show what that
    // companion holds.
    struct Case {
        std::string nom;
        bool marieWhole; // record 2 shows its whole texts
        bool annaWhole;  // record 3 shows its zone
        const char *why;
    } const cases[] = {
        {"", false, false, "no companion: an older folder, files from Windows"},
        {header + good + line3, true, true, "two valid lines"},
        {header + good + line3.substr(0, 20), true, false, "a torn last line"},
        {header + good + line3.substr(0, line3.size() - 1), true, true,
         "a last line torn just before its end"},
        {header + badCrc + line3, false, true, "a line whose CRC fails"},
        {header + good.substr(0, 30) + line3, false, false,
         "a line cut in the middle of the file joins the next"},
        {header + good.substr(0, 30) + "\n" + line3, false, true, "a line cut in the middle of the file"},
        {good + line3, true, true, "no header"},
        {header + good + CompanionLine(2, annaWhole), false, false,
         "the last line of a record wins, stale or not"},
        {header + CompanionLine(2, annaWhole) + good, true, false, "the last line of a record wins"},
        {withCrc("2\tDupont\tMarie-Thérèse-Antoinette\t\t\tParis\tEurope/Paris\t"), false, false,
         "a field missing"},
        {withCrc("2\tDupont\tMarie-Thérèse-Antoinette\t\t\t\tParis\tEurope/Paris\tplus tard\t") + line3, true,
         true, "a field added by a later version"},
        {withCrc("2\tDupont\tMarie\\x\t\t\t\tParis\t\t"), false, false, "an unknown escape"},
        {withCrc("2\tDupont\tMarie\xE9\t\t\t\tParis\t\t"), false, false, "a text that is not UTF-8"},
        {withCrc("02\tDupont\tMarie-Thérèse-Antoinette\t\t\t\tParis\tEurope/Paris\t"), true, false,
         "a record number with a leading zero"},
        {withCrc("-2\tDupont\tMarie\t\t\t\tParis\t\t") + withCrc("1\t\t\t\t\t\t\t\t") +
             withCrc("99999999999\tDupont\tMarie\t\t\t\tParis\t\t") +
             withCrc("x\tDupont\tMarie\t\t\t\tParis\t\t"),
         false, false, "record numbers that are none"},
        {withCrc(longLine) + line3, false, true, "a line over 64 KB is passed over, the next one counts"},
        {header + "\r\n" + good.substr(0, good.size() - 1) + "\r\n" + line3, true, true, "CR LF line ends"},
        {std::string("\xFF\xFE\x00\x01\x02\n\n\n\x80\x81\t\t\t\t\t\t\t\t\t\t"sv) + "\n" + good, true, false,
         "binary bytes before a valid line"},
        {std::string(3000, '\0') + line3, false, false, "NUL bytes joined to the next line"},
        {std::string(3000, '\0') + "\n" + line3, false, true, "a line of NUL bytes"},
    };
    // Both persons are listed whatever the companion holds; only their whole texts depend on it.
    for (const Case &c : cases) {
        auto pair = memoryPair(don, ret, c.nom);
        const auto list = pair->files.LoadPersonList();
        ASSERT_EQ(list.size(), 2u) << c.why;
        const PersonRecord shown2 = pair->files.ReadPerson(2);
        const PersonRecord shown3 = pair->files.ReadPerson(3);
        // Without its line, record 2 shows its first name cut to 12 characters and no zone.
        EXPECT_EQ(shown2.firstName, c.marieWhole ? "Marie-Thérèse-Antoinette" : "Marie-Thérès") << c.why;
        EXPECT_EQ(shown2.timeZone, c.marieWhole ? "Europe/Paris" : "") << c.why;
        EXPECT_EQ(shown3.timeZone, c.annaWhole ? "Europe/Paris" : "") << c.why;
        EXPECT_EQ(shown3.firstName, "Anna") << c.why;

        // A change appends after whatever is there, on a line of its own,
        // and is read back by the next run; every byte there stays.
        PersonRecord jean = marie();
        // After any damage the append takes record 4 and leaves every earlier companion byte in
        // place. A fresh opening reads the new person back whole and shows records 2 and 3 as
        // before.
        jean.firstName = "Jean-Christophe";
        ASSERT_EQ(pair->files.AppendPerson(jean, "Jean"), 4) << c.why;
        EXPECT_EQ(pair->names->bytes().substr(0, c.nom.size()), c.nom) << c.why;
        auto again = reopened(*pair);
        EXPECT_EQ(again->files.ReadPerson(4), jean) << c.why;
        EXPECT_EQ(again->files.ReadPerson(2).firstName, shown2.firstName) << c.why;
        EXPECT_EQ(again->files.ReadPerson(3).timeZone, shown3.timeZone) << c.why;
    }
}

// Record numbers never move: a deletion gives the slot empty texts, and a
// rebuild of the labels takes a missing label from the whole first name
// without writing to the companion.
TEST(PersonFiles, CompanionFollowsDeletionAndRebuild)
{
    // The names fit neither their fields nor Windows-1252.
    PersonRecord omega = marie();
    omega.firstName = "Ωmega-Zoé-Anastasia";
    omega.lastName = "Øster";
    auto pair = memoryPair();
    ASSERT_EQ(pair->files.AppendPerson(marie(), "Marie"), 2);
    ASSERT_EQ(pair->files.AppendPerson(omega, "Omega"), 3);
    // Blanking record 2 makes it read as an empty person, while record 3 keeps its whole texts.
    ASSERT_TRUE(pair->files.BlankPerson(2));
    EXPECT_EQ(pair->files.ReadPerson(2), PersonRecord{});
    EXPECT_EQ(pair->files.ReadPerson(3), omega) << "a deletion touches no other slot";

    // Labels lost: the rebuild writes them, the companion stays as it was.
    auto lost = memoryPair(pair->persons->bytes(), "", pair->names->bytes());
    const std::string names = lost->names->bytes();
    ASSERT_TRUE(lost->files.RebuildLabels());
    EXPECT_EQ(lost->names->bytes(), names);
    // Rebuilt from nothing, the label file holds the count 2, then 8 NUL bytes, a blank label for
    // the deleted record 2, and for record 3 the whole first name cut to 8 by fixedField.
    EXPECT_EQ(lost->index->bytes(), le(2) + std::string(8, '\0') + le(0) + "        " + le(0) +
                                        fixedField("Ωmega-Zoé-Anastasia", 8));
    const auto list = lost->files.LoadPersonList();
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].recordNumber, 3);
    EXPECT_EQ(lost->files.ReadPerson(3), omega);
}

// On disk: nothing is made before the first change; the command line's
// read-only opening reads the companion and writes nothing; a companion that
// cannot be written refuses the change, naming it.
TEST(PersonFiles, CompanionOnDiskIsMadeAtTheFirstChangeOnly)
{
    TempFolder folder;
    PersonRecord jean = marie();
    jean.firstName = "Jean-Christophe";
    {
        // The enclosing block ends this OpenFiles before the read-only openings below.
        OpenFiles files = OpenPersonFiles(folder.path(), {});
        ASSERT_TRUE(files.persons) << files.error;
        // Opening creates the record and label files, but no companion.
        EXPECT_FALSE(std::filesystem::exists(folder / "Augurel.nom")) << "opening creates no companion";
        ASSERT_EQ(files.persons->AppendPerson(jean, "Jean"), 2);
        EXPECT_TRUE(folder.read("Augurel.nom").starts_with(kCompanionHeader));
    }
    const std::string names = folder.read("Augurel.nom");
    std::string error;
    // The read-only opening reports failure through error and returns an owning pointer. It reads
    // the companion but refuses a rewrite, and the companion keeps its bytes.
    auto readOnly = OpenPersonFilesReadOnly(folder.path(), error);
    ASSERT_TRUE(readOnly) << error;
    EXPECT_EQ(readOnly->ReadPerson(2), jean);
    EXPECT_FALSE(readOnly->RewritePerson(2, marie()));
    readOnly.reset();
    EXPECT_EQ(folder.read("Augurel.nom"), names);

    // Without a companion the read-only opening reads the records as they are.
    std::filesystem::remove(folder / "Augurel.nom");
    // Without a companion the first name reads as cut to 12 characters in the record, and the file
    // is not created.
    readOnly = OpenPersonFilesReadOnly(folder.path(), error);
    ASSERT_TRUE(readOnly) << error;
    EXPECT_EQ(readOnly->ReadPerson(2).firstName, "Jean-Christo");
    readOnly.reset();
    EXPECT_FALSE(std::filesystem::exists(folder / "Augurel.nom"));

    // A folder in its place: the persons are read; a change is refused and
    // leaves the person files as they were.
    std::filesystem::create_directory(folder / "Augurel.nom");
    // With a directory named Augurel.nom in place, both openings still read the persons.
    const std::string don = folder.read("Augurel.don"), ret = folder.read("Augurel.ret");
    readOnly = OpenPersonFilesReadOnly(folder.path(), error);
    ASSERT_TRUE(readOnly) << error;
    EXPECT_EQ(readOnly->LoadPersonList().size(), 1u);
    readOnly.reset();
    OpenFiles files = OpenPersonFiles(folder.path(), {});
    ASSERT_TRUE(files.persons) << files.error;
    EXPECT_EQ(files.persons->ReadPerson(2).firstName, "Jean-Christo");
    // The append is refused with a reason naming the companion as a folder, and both person files
    // keep their bytes.
    EXPECT_FALSE(files.persons->AppendPerson(jean, "Jean"));
    EXPECT_EQ(files.persons->lastError(),
              "l'écriture dans « Augurel.nom » a échoué : c'est un dossier ; les fiches "
              "sont restées comme avant");
    EXPECT_EQ(folder.read("Augurel.don"), don);
    EXPECT_EQ(folder.read("Augurel.ret"), ret);
}

// A first change undone takes away the companion it made: the folder is
// left as it was.
TEST(PersonFiles, FileMadeByAnUndoneChangeIsTakenAway)
{
    TempFolder folder;
    FileStoreOnDemand store(folder / "Augurel.nom", FileStore::Mode::ReadWriteCreate);
    // FileStoreOnDemand reports size 0 and makes no file until its first write.
    EXPECT_EQ(store.size(), 0u);
    EXPECT_TRUE(folder.names().empty());
    ASSERT_TRUE(store.write(0, "ligne\n"));
    EXPECT_EQ(folder.read("Augurel.nom"), "ligne\n");
    // Cutting to zero a file this store created removes it and leaves the folder empty; a later
    // write creates it again.
    ASSERT_TRUE(store.truncate(0));
    EXPECT_TRUE(folder.names().empty());
    ASSERT_TRUE(store.write(0, "encore\n"));
    ASSERT_TRUE(store.sync());
    EXPECT_EQ(store.read(0, 100), "encore\n");

    // A file that was there before is only cut.
    FileStoreOnDemand existing(folder / "Augurel.nom", FileStore::Mode::ReadWriteCreate);
    // Over a file that existed when the store was made, truncate(0) only empties it and the file
    // stays.
    EXPECT_EQ(existing.read(0, 100), "encore\n");
    ASSERT_TRUE(existing.truncate(0));
    EXPECT_EQ(folder.names(), std::vector<std::string>{"Augurel.nom"});

    // In read-only mode a write is refused and lastError gives a reason.
    FileStoreOnDemand readOnly(folder / "Augurel.nom", FileStore::Mode::ReadOnly);
    EXPECT_FALSE(readOnly.write(0, "x"));
    EXPECT_FALSE(readOnly.lastError().empty());
}
