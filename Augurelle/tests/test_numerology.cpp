// The numerology numbers against values worked out by hand from the 1-to-9
// letter table (A J S = 1 ... I R = 9, vowels A E I O U Y), the texts of the
// results box and of "Détails", and the names asked for and kept.
#include "astro/calendar.h"
#include "interpretation/content.h"
#include "numerology/numerology.h"
#include "numerology/numerologystudy.h"
#include "records/personfiles.h"
#include "records/recordstore.h"

#include <gtest/gtest.h>

#include <deque>

using namespace augurelle;

namespace {

// Every multi-line text from the numerology study is compared with "\r\n" between its lines, so
// expected strings must be built with this constant, not "\n".
const std::string kBreak = "\r\n";

// Builds an expected text from its lines. The break goes between lines only, so there is no
// trailing break, and an empty list gives an empty string.
std::string joined(const std::vector<std::string> &lines)
{
    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i)
        text += (i ? kBreak : "") + lines[i];
    return text;
}

} // namespace

TEST(Numerology, ReduceAndLetterValues)
{
    // Reduce keeps summing digits until one is left: 19 gives 10, then 1, and 99 gives 18, then 9.
    // Zero stays 0 and a negative input gives 0.
    const std::pair<int, int> reductions[] = {{0, 0},  {9, 9},  {10, 1},  {19, 1},
                                              {47, 2}, {99, 9}, {126, 9}, {-3, 0}};
    for (const auto &[x, reduced] : reductions)
        EXPECT_EQ(Reduce(x), reduced) << x;
    // Each group lists the letters in the column for its value, so A, J and S all score 1.
    const std::pair<const char *, int> letters[] = {{"AJS", 1}, {"BKT", 2}, {"CLU", 3},
                                                    {"DMV", 4}, {"ENW", 5}, {"FOX", 6},
                                                    {"GPY", 7}, {"HQZ", 8}, {"IR", 9}};
    for (const auto &[group, value] : letters)
        for (const char *c = group; *c; ++c)
            EXPECT_EQ(LetterValue(*c), value) << *c;
    EXPECT_EQ(LetterValue('a'), 0) << "only capitals have a value; names are compared in capitals";
    EXPECT_EQ(LetterValue('-'), 0);
}

TEST(Numerology, NameNumbers)
{
    // NameCount is compared whole, in the order {number, vowels, consonants}. JEAN gives vowels E
    // 5 + A 1 = 6 and consonants J 1 + N 5 = 6, so its number is 6 + 6 = 12, reduced to 3.
    struct Case {
        const char *name;
        NameCount count;
    };
    // MARTIN: consonants M 4, R 9 -> 13 -> 4, T 2 -> 6, N 5 -> 11 -> 2;
    // vowels A 1, I 9 -> 10 -> 1; 2 + 1 = 3.
    const Case cases[] = {
        {"MARTIN", {3, 1, 2}}, {"martin", {3, 1, 2}}, {"Martin", {3, 1, 2}},
        {"JEAN", {3, 6, 6}},   {"DUPONT", {9, 9, 9}}, // U 3, O 6 -> 9; D 4, P 7 -> 2, N 5 -> 7, T 2 -> 9
        {"A", {1, 1, 0}},      {"Z", {8, 0, 8}},      {"", {0, 0, 0}},
        {" - ", {0, 0, 0}},    {"Y", {7, 7, 0}}, // Y is a vowel
    };
    // The lower-case and mixed-case spellings must give MARTIN's count, so NameNumber brings
    // letters to capitals before LetterValue scores them.
    for (const Case &c : cases)
        EXPECT_EQ(NameNumber(c.name), c.count) << c.name;

    // The same letters give the same number, whatever else the name holds.
    const std::pair<const char *, const char *> same[] = {
        {"JEAN-PIERRE", "JEANPIERRE"},
        {"Jean Pierre", "JEANPIERRE"},
        {"ÉLODIE", "ELODIE"},
        {"élodie", "ELODIE"},
        {"François", "FRANCOIS"},
        {"Œdipe", "OEDIPE"},
        {"Lætitia", "LAETITIA"},
        {"D'Arc", "DARC"},
        {"Louis XIV 2", "LOUISXIV"},
        {"Müller", "MULLER"},
        {"Ÿves", "YVES"},
        {"Strauß", "STRAUSS"},
    };
    // Accents are stripped, ligatures and ß expand to two letters, and hyphens, spaces,
    // apostrophes and digits count for nothing, as "Louis XIV 2" shows.
    for (const auto &[name, plain] : same)
        EXPECT_EQ(NameNumber(name), NameNumber(plain)) << name;

    // Whatever the bytes, every result stays a key of the tables.
    for (const char *odd : {"\xff\xfe", "\xc3", "123", "日本", "\xe2\x82", "ÀÉÎÕÜ-ÿ", "@@@"}) {
        // Invalid or truncated UTF-8, scripts without Latin letters, and pure punctuation must
        // still land in 0..9, because the number selects table entries.
        const NameCount count = NameNumber(odd);
        EXPECT_TRUE(count.number >= 0 && count.number <= 9) << odd;
    }
}

TEST(Numerology, DestinyNumbersAndFavourableDays)
{
    struct Case {
        int day, month, year, destiny;
    };
    // The day, the month and the year's last two digits are each reduced, the century is added as
    // it stands, and the sum is reduced. For 31/10/1999 that is 31 → 4, 10 → 1, 99 → 9, plus 19,
    // giving 33 → 6.
    const Case cases[] = {
        {12, 3, 1950, 3},  // 3 + 3 + 19 + 5 = 30 -> 3
        {29, 12, 2005, 3}, // 2 + 3 + 20 + 5 = 30 -> 3
        {1, 1, 2000, 4},   // 1 + 1 + 20 + 0 = 22 -> 4
        {31, 10, 1999, 6}, // 4 + 1 + 19 + 9 = 33 -> 6
        {7, 7, 1968, 2},   // 7 + 7 + 19 + 5 = 38 -> 11 -> 2
    };
    for (const Case &c : cases)
        EXPECT_EQ(DestinyNumber(c.day, c.month, c.year), c.destiny)
            << c.day << "/" << c.month << "/" << c.year;

    // Indexed by super chance number. The weekdays cycle, so 0 and 6 both give Samedi, and 1 and 8
    // both give Lundi.
    const char *days[] = {"Samedi",   "Lundi",  "Mardi",    "Mercredi", "Jeudi",
                          "Vendredi", "Samedi", "Dimanche", "Lundi",    "Mardi"};
    // FavourableDayIndex only gives an index. WeekdayName turns it into the name, so a mismatch
    // between the two shows up here.
    for (int x = 0; x <= 9; ++x)
        EXPECT_EQ(WeekdayName(FavourableDayIndex(x)), std::string(days[x])) << x;
}

TEST(Numerology, AllNumbersOfAStudy)
{
    // Martin Jean, mother Dupont, born 12/03/1950; married: Durand Marie.
    // DURAND: vowels U 3, A 1 -> 4; consonants D 4, R 9 -> 4, N 5 -> 9, D 4 -> 4; 8.
    // MARIE: vowels A 1, I 9 -> 1, E 5 -> 6; consonants M 4, R 9 -> 4; 1.
    const std::vector<std::string> names = {"Martin", "Jean", "Dupont", "Durand", "Marie"};
    NumerologyResult single;
    // The slots follow the names vector: last name, first name, mother's name, spouse's last and
    // first names.
    single.nameNumber = {3, 3, 9, 0, 0};
    single.personalityNumber = 6;
    single.destinyNumber = 3;
    single.luckyNumber1 = 7; // vowels 1 + 6
    single.luckyNumber2 = 8; // consonants 2 + 6
    single.superChanceNumber = 9;
    single.favourableDayIndex = 3;
    // The spouse's names are passed, but with married false their slots stay 0. Only the flag
    // separates this call from the next.
    EXPECT_EQ(NumerologyNumbers(names, false, 12, 3, 1950), single);

    NumerologyResult married = single;
    married.married = true;
    // With married true, Durand fills slot 3 with 8 and Marie fills slot 4 with 1. The rest of the
    // result is unchanged apart from the spouse's personality.
    married.nameNumber = {3, 3, 9, 8, 1};
    married.spousePersonalityNumber = 9;
    EXPECT_EQ(NumerologyNumbers(names, true, 12, 3, 1950), married);

    // The lines are compared byte for byte, including their uneven spacing and accents. For a
    // married person, the spouse's line is the only line added, right after the person's own
    // personality.
    const std::string results = ResultsText(single);
    EXPECT_EQ(results,
              joined({"    Tableau des Résultats", "", " Evolution = 3", "Heredité Paternelle = 3",
                      "Heredite Maternelle = 9", "Personnalite single = 6", "Destinée =3",
                      "Vos N° de Chance = 7  et  8", "   et combinaisons : 7 8    8 7", "   Super Chance = 9",
                      "Jour favorable = Mardi", "Entente avec Personnalités :", "Bonne avec 5 , 7",
                      "Moyenne avec 4 , 8", "Mauvaise avec  7"}));
    EXPECT_EQ(ResultsText(married),
              joined({"    Tableau des Résultats", "", " Evolution = 3", "Heredité Paternelle = 3",
                      "Heredite Maternelle = 9", "Personnalite single = 6", "    Personnalité Conjoint = 9",
                      "Destinée =3", "Vos N° de Chance = 7  et  8", "   et combinaisons : 7 8    8 7",
                      "   Super Chance = 9", "Jour favorable = Mardi", "Entente avec Personnalités :",
                      "Bonne avec 5 , 7", "Moyenne avec 4 , 8", "Mauvaise avec  7"}));

    // Only the number 1 has four compatibility lines; 0 has none.
    for (int n = 1; n <= 9; ++n)
        EXPECT_EQ(CompatibilityLines(n).size(), n == 1 ? 4u : n == 3 ? 2u : 3u) << n;
    // The loop above also expects exactly two lines for 3 and three for every other number from 2
    // to 9.
    EXPECT_TRUE(CompatibilityLines(0).empty());
}

TEST(Numerology, DetailsGiveEachNumbersPassages)
{
    NumerologyResult r;
    // The Details sections show that evolution takes slot 1 (7), paternal heredity slot 0 (8) and
    // maternal heredity slot 2 (0).
    r.nameNumber = {8, 7, 0, 0, 0};
    r.personalityNumber = 7;
    r.destinyNumber = 9;
    // A zero maternal number selects an empty passage, which leaves three breaks in a row. The
    // headings differ in spacing, such as "= 7" against "=8", and must be kept exactly.
    std::string expected =
        "   E V O L U T I O N      Votre NOMBRE = 7" + kBreak + EvolutionEntry(7) + kBreak + kBreak +
        " H E R E D I T E  P A T E R N E L L E   Votre NOMBRE =8" + kBreak + HeredityEntry(8) + kBreak +
        kBreak + "  H E R E D I T E   M A T E R N E L L E   Votre NOMBRE =0" + kBreak + kBreak + kBreak +
        "  P E R S O N N A L I T E   Votre NOMBRE = 7" + kBreak + PersonalityEntry(7) + kBreak + kBreak +
        " D E S T I N E E   Votre NOMBRE = 9" + kBreak + DestinyEntry(9);
    EXPECT_EQ(DetailsText(r), expected) << "an unmarried person: no spouse's section; a 0 selects no passage";

    r.married = true;
    r.spousePersonalityNumber = 2;
    // The spouse's section is only searched for, placed between the personality passage and the
    // destiny heading.
    const std::string spouse = kBreak + kBreak + " Personnalité Conjoint(e)   Son NOMBRE = 2" + kBreak +
                               PersonalityEntry(2) + kBreak + kBreak + " D E S T I N E E";
    EXPECT_NE(DetailsText(r).find(spouse), std::string::npos);

    // Entries: the passages in order, joined as they stand.
    const TextTable &evolution = Content(ContentTable::Evolution);
    std::string seven;
    for (int rank = 1; rank <= 5; ++rank)
        seven += evolution["7 " + std::to_string(rank)];
    EXPECT_EQ(EvolutionEntry(7), seven);
    // Numbers outside the table, 0 or 10, give an empty entry rather than failing.
    EXPECT_EQ(EvolutionEntry(0), "");
    EXPECT_EQ(HeredityEntry(10), "");

    // Personality: five headings, blanks as designed; from 7 on the
    // character's passage follows its heading on the same line.
    const TextTable &personality = Content(ContentTable::Personality);
    const auto section = [&](int n, const char *name) {
        std::string text;
        // Ranks are read until find returns null, so a missing rank ends the section and any later
        // ranks are ignored.
        for (int rank = 1;; ++rank) {
            const std::string *passage =
                personality.find(std::to_string(n) + " " + name + " " + std::to_string(rank));
            if (!passage) return text;
            text += *passage;
        }
    };
    // For 2, each heading sits on its own line before its passage.
    EXPECT_EQ(PersonalityEntry(2), "   CARACTERE" + kBreak + section(2, "CARACTERE") + kBreak +
                                       "  TEMPERAMENT " + kBreak + section(2, "TEMPERAMENT") + kBreak +
                                       "   SENTIMENTS" + kBreak + section(2, "SENTIMENTS") + kBreak +
                                       "   TRAVAIL" + kBreak + section(2, "TRAVAIL") + kBreak + "  ARGENT " +
                                       kBreak + section(2, "ARGENT"));
    // For 8, the CARACTERE passage follows its heading with no break, while the other headings
    // keep theirs.
    EXPECT_EQ(PersonalityEntry(8), "  CARACTERE" + section(8, "CARACTERE") + kBreak + "  TEMPERAMENT" +
                                       kBreak + section(8, "TEMPERAMENT") + kBreak + "SENTIMENTS" + kBreak +
                                       section(8, "SENTIMENTS") + kBreak + "TRAVAIL" + kBreak +
                                       section(8, "TRAVAIL") + kBreak + "ARGENT" + kBreak +
                                       section(8, "ARGENT"));
    // Spot checks for the other numbers, whose headings each carry their own spacing.
    const std::pair<int, const char *> headings[] = {{1, "   TEMPERAMENT"}, {3, " TEMPERAMENT"},
                                                     {4, "  SENTIMENTS"},   {5, "  CARACTERE"},
                                                     {6, "  ARGENT"},       {7, "  CARACTERE "}};
    for (const auto &[n, heading] : headings)
        EXPECT_NE(PersonalityEntry(n).find(heading), std::string::npos) << n << heading;
    EXPECT_EQ(PersonalityEntry(0), "");
}

TEST(Numerology, PassagesReadOnFromOneAnother)
{
    // Joined with nothing between them, each passage brings its own blank;
    // a passage is one paragraph, and the first of each entry names its
    // number.
    for (const ContentTable table :
         {ContentTable::Evolution, ContentTable::Heredity, ContentTable::Personality, ContentTable::Destiny})
        for (const TextEntry &entry : Content(table).entries()) {
            const std::string where = std::string(ContentTableName(table)) + " " + entry.key;
            ASSERT_GE(entry.text.size(), 2u) << where;
            // Exactly one leading space and no carriage return: the "\r\n" breaks must come only
            // from the code that joins the passages.
            EXPECT_EQ(entry.text[0], ' ') << where;
            EXPECT_NE(entry.text[1], ' ') << where;
            EXPECT_EQ(entry.text.find('\r'), std::string::npos) << where;
            // The key's number is the text before its first space, so "7 CARACTERE 1" gives "7".
            const std::string number = entry.key.substr(0, entry.key.find(' '));
            // A first passage is rank 1, and in the personality table only that of the CARACTERE
            // heading. The size check keeps substr in range.
            const bool first =
                entry.key.size() > 2 && entry.key.substr(entry.key.size() - 2) == " 1" &&
                (table != ContentTable::Personality || entry.key.find("CARACTERE") != std::string::npos);
            if (first) {
                EXPECT_NE(entry.text.find(number), std::string::npos) << where << " names its number";
            }
        }
}

namespace {

// Two person files in memory with the example's three kinds of person.
struct MemoryFiles {
    // These raw pointers are taken before ownership moves into PersonFiles. They stay valid only
    // while files holds the stores, and they let the tests read the bytes written.
    MemoryStore *persons = nullptr;
    MemoryStore *index = nullptr;
    std::unique_ptr<PersonFiles> files;

    MemoryFiles()
    {
        auto p = std::make_unique<MemoryStore>();
        auto i = std::make_unique<MemoryStore>();
        persons = p.get();
        index = i.get();
        files = std::make_unique<PersonFiles>(std::move(p), std::move(i));
        // The tests read these two persons back as records 2 and 3. Dupont has no mother's or
        // spouse's names stored, while Lefevre has all of them.
        files->AppendPerson({"Dupont", "Marie", "", "", "", 12, 3, 1950, "Paris", -2.2f, 48.52f, 14.3f},
                            "Marie");
        files->AppendPerson({"Lefevre", "Helene", "Berthier", "Garnier", "Paul", 23, 10, 1982, "Bordeaux",
                             0.34f, 44.5f, 21.45f},
                            "Helene");
    }
};

struct Answers {
    std::deque<std::optional<std::string>> answers;
    std::vector<std::string> asked;
    AskAnswer ask()
    {
        // The callback captures this, so the Answers object must outlive the call it is passed to.
        // Once the queued answers run out, every question gets nullopt.
        return [this](const std::string &question) -> std::optional<std::string> {
            asked.push_back(question);
            if (answers.empty()) return std::nullopt;
            auto answer = answers.front();
            answers.pop_front();
            return answer;
        };
    }
};

// Setting fromFile and recordNumber is what lets AskNumerologyNames look at the stored names and
// write answers back to that record.
StudyInput stored(PersonFiles &files, int record)
{
    StudyInput input;
    LoadRecord(input, files.ReadPerson(record));
    input.recordNumber = record;
    input.fromFile = true;
    return input;
}

} // namespace

TEST(NumerologyNames, TypedPersonIsAskedEverythingAndNothingIsWritten)
{
    MemoryFiles m;
    const std::string persons = m.persons->bytes(), index = m.index->bytes();
    struct Case {
        std::deque<std::optional<std::string>> answers;
        bool married;
        std::vector<std::string> asked;
    };
    const std::vector<std::string> all = {kAskMotherMaidenName, kAskMarried, kAskSpouseLastName,
                                          kAskSpouseFirstName};
    // Answers are trimmed and case-folded: "o" and " O " mean married, but "oui" does not.
    // Cancelled spouse names still leave the person married, with empty names.
    const Case cases[] = {
        {{"Berthier", "o", "Durand", "Marie"}, true, all},
        {{"Berthier", " O ", std::nullopt, std::nullopt}, true, all},
        {{"Berthier", "N"}, false, {kAskMotherMaidenName, kAskMarried}},
        {{"Berthier", "oui"}, false, {kAskMotherMaidenName, kAskMarried}},
        {{std::nullopt, std::nullopt}, false, {kAskMotherMaidenName, kAskMarried}},
    };
    for (const Case &c : cases) {
        StudyInput input;
        input.lastName = "Martin";
        Answers a{c.answers, {}};
        const NumerologyNames names = AskNumerologyNames(input, m.files.get(), a.ask());
        EXPECT_EQ(names.married, c.married);
        EXPECT_EQ(a.asked, c.asked);
        // A cancelled answer leaves an empty mother's name in the input.
        EXPECT_EQ(input.motherMaidenName, c.answers[0].value_or(""));
        if (c.married) {
            EXPECT_EQ(input.spouseLastName, c.answers[2].value_or(""));
        }
    }
    // A typed person has no record, so neither store may change, whatever was answered.
    EXPECT_EQ(m.persons->bytes(), persons);
    EXPECT_EQ(m.index->bytes(), index);
}

TEST(NumerologyNames, StoredPersonIsAskedOnlyWhatItsRecordLacksAndKeepsIt)
{
    MemoryFiles m;
    // Both names stored: no question, married.
    {
        StudyInput helene = stored(*m.files, 3);
        Answers a;
        const std::string before = m.persons->bytes();
        EXPECT_TRUE(AskNumerologyNames(helene, m.files.get(), a.ask()).married);
        EXPECT_TRUE(a.asked.empty());
        EXPECT_EQ(m.persons->bytes(), before);
        EXPECT_EQ(helene.spouseFirstName, "Paul");
    }
    // "N": the mother's name is kept, the marriage asked again next time.
    {
        // The blocks share one MemoryFiles, so this block's stored "Berthier" is why the later
        // blocks on record 2 are no longer asked the mother's name.
        StudyInput marie = stored(*m.files, 2);
        Answers a{{"Berthier", "n"}, {}};
        EXPECT_FALSE(AskNumerologyNames(marie, m.files.get(), a.ask()).married);
        EXPECT_EQ(a.asked, (std::vector<std::string>{kAskMotherMaidenName, kAskMarried}));
        const PersonRecord record = m.files->ReadPerson(2);
        EXPECT_EQ(record.motherMaidenName, "Berthier");
        EXPECT_EQ(record.spouseLastName, "");
        EXPECT_EQ(record.lastName, "Dupont") << "the rest of the record is kept";
        // Exact float equality holds because the untouched field must come back bit for bit.
        EXPECT_EQ(record.birthTime, 14.3f);

        StudyInput again = stored(*m.files, 2);
        Answers b{{"N"}, {}};
        EXPECT_FALSE(AskNumerologyNames(again, m.files.get(), b.ask()).married);
        EXPECT_EQ(b.asked, (std::vector<std::string>{kAskMarried}));
        EXPECT_EQ(again.motherMaidenName, "Berthier");
    }
    // An answer other than O or N writes the spouse's fields back as they
    // were and leaves the person unmarried.
    {
        StudyInput marie = stored(*m.files, 2);
        // One queued answer suffices here, since the mother's name is already stored and only the
        // marriage question remains.
        Answers a{{"peut-être"}, {}};
        EXPECT_FALSE(AskNumerologyNames(marie, m.files.get(), a.ask()).married);
        EXPECT_EQ(m.files->ReadPerson(2).spouseLastName, "");
    }
    // "O": the spouse's names are kept whole (the fixed record cuts them, its
    // companion file keeps them), and the next study asks nothing.
    {
        StudyInput marie = stored(*m.files, 2);
        // The spouse's names are longer than the fixed record holds, yet ReadPerson returns them
        // whole.
        Answers a{{"o", "Vandenberghe-Lemaire-Duval", "Jean-Christophe"}, {}};
        EXPECT_TRUE(AskNumerologyNames(marie, m.files.get(), a.ask()).married);
        EXPECT_EQ(a.asked, (std::vector<std::string>{kAskMarried, kAskSpouseLastName, kAskSpouseFirstName}));
        const PersonRecord record = m.files->ReadPerson(2);
        EXPECT_EQ(record.spouseLastName, "Vandenberghe-Lemaire-Duval");
        EXPECT_EQ(record.spouseFirstName, "Jean-Christophe");
        EXPECT_EQ(marie.spouseLastName, record.spouseLastName) << "the study counts what the record keeps";

        StudyInput again = stored(*m.files, 2);
        Answers b;
        EXPECT_TRUE(AskNumerologyNames(again, m.files.get(), b.ask()).married);
        EXPECT_TRUE(b.asked.empty());
        // Record 3 follows record 2 in the persons store, so a write that spills past record 2
        // would change it.
        EXPECT_EQ(m.files->ReadPerson(3).lastName, "Lefevre") << "the next person untouched";
    }
}

TEST(NumerologyNames, RecordThatCannotBeWrittenIsSaidAndTheStudyGoesOn)
{
    MemoryFiles m;
    const std::string before = m.persons->bytes();
    // Writes to the persons store fail from the first one. The answers must still reach the study
    // input, and writeError carries the message for the user.
    m.persons->failAfterWrites(0);
    StudyInput marie = stored(*m.files, 2);
    Answers a{{"Berthier", "O", "Durand", "Marie"}, {}};
    const NumerologyNames names = AskNumerologyNames(marie, m.files.get(), a.ask());
    EXPECT_TRUE(names.married);
    EXPECT_NE(names.writeError.find("n'ont pas pu être enregistrés"), std::string::npos);
    EXPECT_EQ(marie.motherMaidenName, "Berthier");
    EXPECT_EQ(marie.spouseLastName, "Durand");
    EXPECT_EQ(m.persons->bytes(), before);
}
