// The person files: byte layout, listing, appending, rewriting, deleting,
// and what damaged or foreign files give.
#include "records/cp1252.h"
#include "records/examplepersons.h"
#include "records/personfiles.h"
#include "testing/tempfolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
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
    PersonRecord b = marie();
    b.firstName = "Bruno";
    PersonRecord c = marie();
    c.firstName = "Chloé";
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
            const PersonRecord listed = pair->files.ReadPerson(entry.recordNumber);
            EXPECT_TRUE(listed == marie() || listed == b) << writesBeforeDeath;
        }
        EXPECT_EQ(pair->files.ReadPerson(2), marie());
        // The next person goes after everything written, the unfinished one included.
        const std::string before = pair->persons->bytes();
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
// that write done, or half of it), then by a flush that fails: the change is
// undone, both files come back byte for byte, and the reason is told in
// French. Once no write fails, the files are those of a run without fault.
// The fixture has a label file cut inside its last record and a slot with
// no label, so that an append also completes and adds labels.
TEST(PersonFiles, FailedChangeLeavesBothFilesAsTheyWere)
{
    const std::string paul = personBytes("Martin", "Paul", "", "", "", 1, 2, 1960, "Lyon", 1, 45, 8);
    const std::string anna = personBytes("Roux", "Anna", "", "", "", 3, 4, 1970, "Nice", -7, 43, 9);
    const std::string don = std::string(132, '\0') + paul + anna + paul;
    const std::string ret = le(2) + "        " + le(0) + "PAUL    " + le(0) + "ANN";
    PersonRecord nouvelle = marie();
    nouvelle.firstName = "Nouvelle";
    struct Operation {
        const char *name;
        std::function<bool(PersonFiles &)> run;
    } const operations[] = {
        {"append", [&](PersonFiles &f) { return f.AppendPerson(nouvelle, "Nouvelle").has_value(); }},
        {"rewrite", [&](PersonFiles &f) { return f.RewritePerson(3, nouvelle); }},
        {"blank", [](PersonFiles &f) { return f.BlankPerson(2); }},
        {"rebuild labels", [](PersonFiles &f) { return f.RebuildLabels(); }},
    };
    for (const Operation &operation : operations) {
        auto clean = memoryPair(don, ret);
        ASSERT_TRUE(operation.run(clean->files)) << operation.name;
        for (const std::size_t written : {std::size_t{0}, std::size_t{5}}) {
            bool failed = true;
            for (int n = 1; failed; ++n) {
                ASSERT_LT(n, 40) << operation.name;
                failed = false;
                for (const bool inPersons : {true, false}) {
                    auto pair = memoryPair(don, ret);
                    (inPersons ? pair->persons : pair->index)->failWriteNumber(n, written);
                    const std::string where = std::string(operation.name) + ", write " + std::to_string(n) +
                                              (inPersons ? " of Augurel.don" : " of Augurel.ret") + ", " +
                                              std::to_string(written) + " bytes written";
                    if (operation.run(pair->files)) {
                        EXPECT_EQ(pair->persons->bytes(), clean->persons->bytes()) << where;
                        EXPECT_EQ(pair->index->bytes(), clean->index->bytes()) << where;
                        continue;
                    }
                    failed = true;
                    EXPECT_EQ(pair->persons->bytes(), don) << where;
                    EXPECT_EQ(pair->index->bytes(), ret) << where;
                    EXPECT_TRUE(pair->files.lastError().starts_with("l'écriture dans « Augurel."))
                        << where << ": " << pair->files.lastError();
                    EXPECT_TRUE(pair->files.lastError().ends_with("plus de place sur le disque ; les fiches sont "
                                                                  "restées comme avant"))
                        << where << ": " << pair->files.lastError();
                }
            }
        }
        for (const bool inPersons : {true, false}) {
            auto pair = memoryPair(don, ret);
            (inPersons ? pair->persons : pair->index)->failSyncs(true);
            const bool ran = operation.run(pair->files);
            // A file the change does not touch is not flushed.
            if (ran) {
                EXPECT_EQ(pair->persons->bytes(), clean->persons->bytes()) << operation.name;
                EXPECT_EQ(pair->index->bytes(), clean->index->bytes()) << operation.name;
                continue;
            }
            EXPECT_EQ(pair->persons->bytes(), don) << operation.name;
            EXPECT_EQ(pair->index->bytes(), ret) << operation.name;
            EXPECT_TRUE(pair->files.lastError().starts_with("l'enregistrement sur le disque de « Augurel."))
                << pair->files.lastError();
            EXPECT_TRUE(pair->files.lastError().ends_with("n'ont pas pu être remises comme avant : « augurelle "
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
    pair->index->failAfterWrites(0);
    PersonRecord b = marie();
    b.firstName = "Bruno";
    EXPECT_FALSE(pair->files.AppendPerson(b, "Bruno"));
    EXPECT_EQ(pair->files.lastError(), "l'écriture dans « Augurel.ret » a échoué : plus de place sur le disque ; "
                                       "les fiches n'ont pas pu être remises comme avant : « augurelle --liste » "
                                       "dit ce qu'elles contiennent");
    EXPECT_EQ(pair->persons->bytes().substr(0, stored.size()), stored);
}

// Two persons stored in "Augurel.don", and every way "Augurel.ret" can
// disagree with it: an append never writes over a stored person, and the
// list shows every person the files hold once it is done.
TEST(PersonFiles, DamagedPairsNeverLoseAStoredPerson)
{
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
        {le(3) + "        " + labels + le(0) + "GHOST   ", don, 2, 5, "label file longer than the record file"},
        {le(2) + "        " + labels + le(0) + "GHOST   ", don, 2, 4, "an extra label after agreeing files"},
        {le(2) + "        " + labels, don + anna.substr(0, 50), 2, 5, "record file cut inside a third person"},
    };
    for (const Case &c : cases) {
        auto pair = memoryPair(c.don, c.ret);
        EXPECT_EQ(pair->files.LoadPersonList().size(), c.listedBefore) << c.why;
        const std::string before = pair->persons->bytes();
        PersonRecord added = marie();
        added.firstName = "Nouvelle";
        EXPECT_EQ(pair->files.AppendPerson(added, "New"), c.appendedAt) << c.why;
        EXPECT_EQ(pair->persons->bytes().substr(0, before.size()), before) << "every stored byte kept: " << c.why;
        EXPECT_EQ(pair->files.ReadPerson(c.appendedAt), added) << c.why;
        EXPECT_TRUE(pair->files.Survey().agree()) << c.why;
        std::vector<std::string> firstNames;
        for (const PersonListEntry &entry : pair->files.LoadPersonList())
            firstNames.push_back(pair->files.ReadPerson(entry.recordNumber).firstName);
        ASSERT_GE(firstNames.size(), 3u) << c.why;
        EXPECT_EQ(firstNames[0], "Paul") << c.why;
        EXPECT_EQ(firstNames[1], "Anna") << c.why;
        EXPECT_EQ(firstNames.back(), "Nouvelle") << c.why;
    }
}

TEST(PersonFiles, RebuildGivesUnlabelledPersonsTheirFirstName)
{
    const std::string deleted = personBytes("", "", "", "", "", 0, 0, 0, "", 0, 0, 0);
    const std::string don = std::string(132, 0) + personBytes("Martin", "Paul", "", "", "", 1, 2, 1960, "Lyon", 1, 45, 8) +
                            deleted + personBytes("Lef\xE8vre", "H\xE9l\xE8ne-Marie", "", "", "", 3, 4, 1970, "Nice", -7, 43, 9);
    auto pair = memoryPair(don, le(1) + "        " + le(0) + "Paulo   ");
    PersonFilesSurvey survey = pair->files.Survey();
    EXPECT_FALSE(survey.agree());
    EXPECT_EQ(survey.count, 1);
    EXPECT_EQ(survey.personSlots, 3);
    EXPECT_EQ(survey.labelSlots, 1);
    EXPECT_EQ(survey.disagreement(),
              "« Augurel.ret » compte 1 personne, « Augurel.don » en contient 3, dont une seule a un nom dans la "
              "liste.");
    const std::string before = pair->persons->bytes();
    ASSERT_TRUE(pair->files.RebuildLabels());
    EXPECT_EQ(pair->persons->bytes(), before) << "the persons are only read";
    EXPECT_TRUE(pair->files.Survey().agree());
    // The label already there is kept; the deleted slot gets a blank one.
    EXPECT_EQ(pair->index->bytes(), le(3) + "        " + le(0) + "Paulo   " + le(0) + "        " + le(0) + "H\xE9l\xE8ne-M");
    const auto list = pair->files.LoadPersonList();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[1].label, "Hélène-M");
    EXPECT_EQ(list[1].recordNumber, 4);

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
