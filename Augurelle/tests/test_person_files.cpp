// The person files: byte layout, listing, appending, rewriting, deleting,
// and what damaged or foreign files give.
#include "cp1252.h"
#include "examplepersons.h"
#include "personfiles.h"
#include "testing/tempfolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>

using namespace augurelle;

namespace {

// Little-endian bytes of a float, laid out by hand as another program would.
std::string le(float value)
{
    std::uint32_t bits;
    std::memcpy(&bits, &value, 4);
    return {static_cast<char>(bits & 0xFF), static_cast<char>((bits >> 8) & 0xFF),
            static_cast<char>((bits >> 16) & 0xFF), static_cast<char>(bits >> 24)};
}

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
    std::string r = padded(last, 21) + padded(first, 12) + padded(mother, 21) + padded(spouseLast, 21) +
                    padded(spouseFirst, 12) + le(day) + le(month) + le(year) + padded(place, 21) + le(lon) +
                    le(lat) + le(hour);
    return r;
}

struct Pair {
    MemoryStore *persons;
    MemoryStore *index;
    PersonFiles files;
};

std::unique_ptr<Pair> memoryPair(std::string persons = {}, std::string index = {})
{
    auto p = std::make_unique<MemoryStore>(std::move(persons));
    auto i = std::make_unique<MemoryStore>(std::move(index));
    MemoryStore *pp = p.get();
    MemoryStore *ip = i.get();
    return std::unique_ptr<Pair>(new Pair{pp, ip, PersonFiles(std::move(p), std::move(i))});
}

PersonRecord marie()
{
    return {"Dupont", "Marie", "", "", "", 12, 3, 1950, "Paris", -2.20f, 48.52f, 14.30f};
}

} // namespace

TEST(PersonFiles, FilePairMadeByHandListsAndReadsExactly)
{
    // Record 1 of the person file holds whatever was on disk: never read.
    std::string don(132, '\x5A');
    don += personBytes("Dupont", "Marie", "", "", "", 12, 3, 1950, "Paris", -2.20f, 48.52f, 14.30f);
    don += personBytes("Lef\xE8vre", "H\xE9l\xE8ne", "Roux", "Garnier", "Paul", 23, 10, 1982, "Bordeaux", 0.34f,
                       44.50f, 21.45f);
    const std::string ret = le(2) + "\x01\x02\x03\x04\x05\x06\x07\x08" + le(0) + "MARIE   " + le(0) + "H\xE9l\xE8ne  ";

    auto pair = memoryPair(don, ret);
    const auto list = pair->files.LoadPersonList();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].label, "MARIE   ");
    EXPECT_EQ(list[0].recordNumber, 2);
    EXPECT_EQ(list[1].label, "Hélène  ");
    EXPECT_EQ(list[1].recordNumber, 3);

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
    CloseAllFiles(files);

    const std::string don = folder.read("Augurel.don");
    ASSERT_EQ(don.size(), 264u);
    const std::string_view r = std::string_view(don).substr(132);
    EXPECT_EQ(r.substr(0, 21), padded("Dupont", 21));
    EXPECT_EQ(r.substr(21, 12), padded("Marie", 12));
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
    ASSERT_EQ(ret.size(), 24u);
    EXPECT_EQ(ret.substr(0, 4), std::string("\x00\x00\x80\x3F", 4)); // count 1.0f
    EXPECT_EQ(ret.substr(16, 8), "Marie   ");

    // Opened again: the same person is listed and read back.
    OpenFiles again = OpenPersonFiles(folder.path(), {});
    const auto list = again.persons->LoadPersonList();
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].recordNumber, 2);
    EXPECT_EQ(again.persons->ReadPerson(2).latitudeDegMin, -33.55f);
}

TEST(PersonFiles, FieldsAndLabelsAreCutPaddedAndEncoded)
{
    struct Case {
        std::string typed;
        std::size_t width;
        std::string stored; // Windows-1252 bytes
        std::string readBack;
        const char *why;
    } cases[] = {
        {"Abcdefghijklmnopqrstuvwxy", 21, "Abcdefghijklmnopqrstu", "Abcdefghijklmnopqrstu", "25 letters keep 21"},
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
    ASSERT_EQ(pair->files.AppendPerson(p, "Marie-Christine"), 2);
    EXPECT_EQ(pair->files.ReadPerson(2).lastName, "Abcdefghijklmnopqrstu");
    EXPECT_EQ(pair->files.LoadPersonList().at(0).label, "Marie-Ch");
}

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

    ASSERT_TRUE(pair->files.BlankPerson(3));
    const std::string &don = pair->persons->bytes();
    ASSERT_EQ(don.size(), 4 * 132u);
    EXPECT_EQ(don.substr(2 * 132, 132), std::string(87, ' ') + std::string(12, '\0') + std::string(21, ' ') +
                                            std::string(12, '\0'));
    EXPECT_EQ(pair->index->bytes().substr(24, 4), retBefore.substr(24, 4)); // number field kept
    EXPECT_EQ(pair->index->bytes().substr(28, 8), "        ");
    EXPECT_EQ(pair->files.count(), 3);

    const auto list = pair->files.LoadPersonList();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].recordNumber, 2);
    EXPECT_EQ(list[1].recordNumber, 4);
    EXPECT_EQ(pair->files.ReadPerson(list[1].recordNumber).firstName, "Chloé");

    // A later append goes after the last slot and overwrites nobody.
    PersonRecord d = marie();
    d.firstName = "Denis";
    ASSERT_EQ(pair->files.AppendPerson(d, "D"), 5);
    EXPECT_EQ(pair->files.ReadPerson(4).firstName, "Chloé");
    ASSERT_TRUE(pair->files.RewritePerson(4, d));
    EXPECT_EQ(pair->files.ReadPerson(4).firstName, "Denis");
    EXPECT_EQ(pair->files.ReadPerson(2), a);
    EXPECT_EQ(pair->files.LoadPersonList().size(), 3u);

    // A person stored with an empty label is still a person.
    ASSERT_EQ(pair->files.AppendPerson(c, ""), 6);
    EXPECT_EQ(pair->files.LoadPersonList().back().recordNumber, 6);
}

TEST(PersonFiles, AppendInterruptedHalfWayNeverListsAPersonWithoutData)
{
    for (int writesBeforeDeath = 0; writesBeforeDeath < 3; ++writesBeforeDeath) {
        auto pair = memoryPair();
        ASSERT_EQ(pair->files.AppendPerson(marie(), "Marie"), 2);
        pair->persons->failAfterWrites(writesBeforeDeath);
        pair->index->failAfterWrites(writesBeforeDeath == 0 ? 0 : writesBeforeDeath - 1);
        PersonRecord b = marie();
        b.firstName = "Bruno";
        EXPECT_FALSE(pair->files.AppendPerson(b, "Bruno")) << writesBeforeDeath;
        pair->persons->failAfterWrites(-1);
        pair->index->failAfterWrites(-1);

        const auto list = pair->files.LoadPersonList();
        ASSERT_EQ(list.size(), 1u) << writesBeforeDeath;
        EXPECT_EQ(pair->files.ReadPerson(2), marie());
        // The next append takes the slot the dead one left unfinished.
        EXPECT_EQ(pair->files.AppendPerson(b, "Bruno"), 3);
        EXPECT_EQ(pair->files.LoadPersonList().size(), 2u);
    }
}

TEST(PersonFiles, DamagedOrForeignFilesListWhatIsReallyThere)
{
    const std::string one = personBytes("Dupont", "Marie", "", "", "", 12, 3, 1950, "Paris", 1, 2, 3);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        std::string ret;
        std::string don;
        std::size_t listed;
        int appendedAt;
        const char *why;
    } cases[] = {
        {"", "", 0, 2, "empty files"},
        {le(0) + "        ", "", 0, 2, "count 0"},
        {le(-3) + "        " + le(0) + "A       ", std::string(132, 0) + one, 0, 2, "negative count"},
        {le(nan) + "        " + le(0) + "A       ", std::string(132, 0) + one, 0, 2, "count not a number"},
        {le(1e30f) + "        " + le(0) + "A       ", std::string(132, 0) + one, 1, 3, "count beyond the labels"},
        {le(1.7f) + "        " + le(0) + "A       ", std::string(132, 0) + one, 1, 3, "count not whole"},
        {le(2) + "        " + le(0) + "A       " + le(0) + "B", std::string(132, 0) + one, 1, 3,
         "last label cut short"},
        {le(1) + "        " + le(0) + "A       ", "", 1, 3, "label without its person: listed, reads blank"},
        {"\x01\x02", "", 0, 2, "count record cut short"},
    };
    for (const Case &c : cases) {
        auto pair = memoryPair(c.don, c.ret);
        const auto list = pair->files.LoadPersonList();
        EXPECT_EQ(list.size(), c.listed) << c.why;
        for (const auto &entry : list)
            (void)pair->files.ReadPerson(entry.recordNumber);
        EXPECT_EQ(pair->files.AppendPerson(marie(), "New"), c.appendedAt) << c.why;
        EXPECT_EQ(pair->files.ReadPerson(c.appendedAt), marie()) << c.why;
        if (c.listed == 1 && !c.don.empty()) {
            EXPECT_EQ(pair->files.ReadPerson(2).lastName, "Dupont") << c.why;
        }
    }
}

TEST(PersonFiles, OpeningFindsEphemerisFilesAndReportsUnusableFolders)
{
    TempFolder folder;
    const auto data = folder.path() / "data";
    std::filesystem::create_directories(data);
    std::ofstream(data / "Soleil.pdb") << "sun";
    std::ofstream(folder.path() / "Planet.pdb") << "planets";

    OpenFiles files = OpenPersonFiles(folder.path(), {folder.path() / "missing", data});
    ASSERT_TRUE(files.persons);
    ASSERT_TRUE(files.sun);
    EXPECT_EQ(files.sun->path(), data / "Soleil.pdb");
    ASSERT_TRUE(files.planets);
    EXPECT_EQ(files.planets->path(), folder.path() / "Planet.pdb");
    EXPECT_FALSE(files.sun->write(0, "x")); // read only
    CloseAllFiles(files);
    EXPECT_FALSE(files.persons);

    std::filesystem::create_directories(folder.path() / "blocked" / "Augurel.don");
    OpenFiles blocked = OpenPersonFiles(folder.path() / "blocked", {});
    EXPECT_FALSE(blocked.persons);
    EXPECT_NE(blocked.error.find("Augurel.don"), std::string::npos);
}

TEST(PersonFiles, ExamplePersonsAreWrittenByTheRecordCode)
{
    TempFolder folder;
    ASSERT_EQ(WriteExamplePersons(folder.path()), "");
    OpenFiles files = OpenPersonFiles(folder.path(), {});
    const auto list = files.persons->LoadPersonList();
    ASSERT_EQ(list.size(), ExamplePersons().size());
    for (std::size_t i = 0; i < list.size(); ++i) {
        EXPECT_EQ(list[i].recordNumber, static_cast<int>(i) + 2);
        EXPECT_EQ(files.persons->ReadPerson(list[i].recordNumber), ExamplePersons()[i].person);
    }
}
