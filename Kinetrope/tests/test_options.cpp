// The options file: its exact bytes, how loosely it is read, what values out
// of range become, how it is saved (missing folders, links, permissions) and
// where it is kept.
#include "options/apppaths.h"
#include "options/playeroptions.h"

#include "testing/tempfolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

using namespace kinetrope;
namespace fs = std::filesystem;

namespace {

// Lists a folder's entry names in sorted order, so a test can compare the whole contents of a
// folder and notice a leftover temporary file whatever order the directory iterator returns.
std::vector<std::string> namesIn(const fs::path &folder)
{
    std::vector<std::string> names;
    for (const auto &item : fs::directory_iterator(folder))
        names.push_back(item.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The exact bytes of the default options: nineteen values on lines of 8, 7 and 4, each line ending
// in CRLF. Each value is written as a sign place (a blank when the value is not negative), its
// digits, then a blank. So 0 becomes " 0 " and -100 becomes "-100 ", giving " 0 -100  0  0 ".
const std::string defaultFile = " 0  1  1  1  1  1  1  1 \r\n 0  1  1  0  0  0  0 \r\n 0 -100  0  0 \r\n";

// Options that differ from the defaults in every field, with the extremes
// of the signed fields.
PlayerOptions unusualOptions()
{
    // Values are given in file order. Index 13 is the border colour, index 16 the volume at its
    // lowest (-2000) and index 17 the other signed field at its lowest (-9500), as the assertions
    // and the ranges test show.
    return optionsFromValues(
        {4, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 1, 32767, 0x00FF8040, 300, 1, -2000, -9500, 1});
}

} // namespace

// ---------------------------------------------------------------- file form

TEST(OptionsFile, DefaultsByteForByte)
{
    // A default-constructed PlayerOptions must equal defaultOptions(), so both ways of getting the
    // defaults stay in step.
    EXPECT_EQ(defaultOptions(), PlayerOptions{});
    EXPECT_EQ(formatOptions(defaultOptions()), defaultFile);
    EXPECT_EQ(parseOptions(defaultFile), defaultOptions());

    TempFolder folder;
    const fs::path path = folder.path() / "Kinetrope.cfg";
    // saveOptions returns an optional error message; an empty result means success, which is why
    // success is asserted with ASSERT_FALSE.
    ASSERT_FALSE(saveOptions(path, defaultOptions()));
    EXPECT_EQ(TempFolder::readFile(path), defaultFile);
    // The save must leave exactly one entry in the folder, so any temporary file used for the
    // write has been renamed or removed.
    EXPECT_EQ(folder.count(), 1u) << "no temporary file left";
}

TEST(OptionsFile, OtherValuesRoundTrip)
{
    const PlayerOptions options = unusualOptions();
    ASSERT_EQ(options.borderColour, 0x00FF8040);
    ASSERT_EQ(options.volume, -2000);
    const std::string text = formatOptions(options);
    // The colour 0x00FF8040 is written in decimal as 16744512, and the widest values simply widen
    // their line: there are no fixed columns.
    EXPECT_EQ(text,
              " 4  0  0  0  0  0  0  0 \r\n 1  0  0  1  32767  16744512  300 \r\n 1 -2000 -9500  1 \r\n");
    EXPECT_EQ(parseOptions(text), options);

    PlayerOptions positive = options;
    // Checks the signed fields at their positive end too, so both a leading blank and a leading
    // minus round-trip.
    positive.balance = 9500;
    positive.volume = 0;
    EXPECT_EQ(parseOptions(formatOptions(positive)), positive);

    TempFolder folder;
    const fs::path path = folder.path() / "Kinetrope.cfg";
    ASSERT_FALSE(saveOptions(path, options));
    EXPECT_EQ(loadOptions(path), options);
}

TEST(OptionsFile, ReadAsListItems)
{
    // The expected values are compared as plain value lists through optionValues. Short lists mean
    // the remaining fields are 0.
    const OptionValues defaults = optionValues(defaultOptions());
    // Items may be split by blanks, tabs, CR, LF or commas. Blanks around a comma do not make an
    // extra item, but two commas in a row do.
    const struct {
        const char *name;
        std::string text;
        OptionValues values;
    } cases[] = {
        {"empty: every field 0, not its default", "", {}},
        {"only blanks and line ends", "  \r\n\r\n \t ", {}},
        {"short: the rest stays 0", " 2  0  1 \r\n", {2, 0, 1}},
        {"commas", "0,1,1,1,1,1,1,1,0,1,1,0,0,0,0,0,-100,0,0", defaults},
        {"one line", "0 1 1 1 1 1 1 1 0 1 1 0 0 0 0 0 -100 0 0", defaults},
        {"one value a line, LF", "0\n1\n1\n1\n1\n1\n1\n1\n0\n1\n1\n0\n0\n0\n0\n0\n-100\n0\n0\n", defaults},
        {"lone CR, tabs and runs of blanks", "0\t1   1\r1 1 1 1 1\r\r0 1 1 0 0 0 0\r 0 -100 0 0", defaults},
        {"blanks before a comma", "1 , 0 ,1", {1, 0, 1}},
        {"an empty item reads 0", "3,,1", {3, 0, 1}},
        {"a leading comma is an empty item", ",1", {0, 1}},
        {"values past the nineteenth are ignored", std::string(defaultFile) + " 1  1  1 \r\n", defaults},
        {"a bad item reads 0 and shifts nothing",
         "x 0 abc 0 1,5 1 12abc 1 inf nan 0x1 1 5e 1 -",
         {0, 0, 0, 0, 1, 1, 1, 0, 1, 0, 0, 0, 1, 0, 1, 0}},
        {"binary bytes", std::string("\0\xFF\x01 0 1", 7), {0, 0, 1}},
    };
    // SCOPED_TRACE labels each failure with the case's name, since every case runs through the
    // same assertion.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // In the bad-item case "1,5" is two items. The 5 lands in the sixth field and reads 1
        // there. Partial numbers such as "12abc", "5e" or "0x1" read 0 but still use up their
        // field.
        EXPECT_EQ(optionValues(parseOptions(c.text)), c.values);
    }
}

TEST(OptionsFile, ValuesRoundedAndBroughtIntoRange)
{
    // Each case puts one item into one field and 0 into all the others. It then checks only that
    // field: rounding is half to even (2.5 gives 2, -101.5 gives -102), then the value is clamped
    // to the field's range.
    const struct {
        std::size_t field; // from 0, in file order
        const char *item;
        std::int32_t value;
    } cases[] = {
        // Rounding, halves to the even integer.
        {0, "1.6", 2},
        {0, "2.5", 2},
        {0, "3.5", 4},
        {0, "0.49", 0},
        {0, "+3", 3},
        {0, "3.", 3},
        {0, ".5", 0},
        {0, "2e0", 2},
        {16, "-100.5", -100},
        {16, "-101.5", -102},
        {12, "1.5E2", 150},
        // Ranges.
        {0, "9", 4},
        {0, "-1", 0},
        {1, "7", 1},
        {1, "-1", 0},
        {11, "2", 1},
        {18, "32767", 1},
        {12, "-5", 0},
        {12, "99999", 32767},
        {13, "16777215", 0xFFFFFF},
        {13, "16777216", 0xFFFFFF},
        {13, "-1", 0},
        {14, "301", 300},
        {14, "-3", 0},
        {16, "5", 0},
        {16, "-3000", -2000},
        {16, "99999999999999999999", 0},
        {17, "9501", 9500},
        {17, "-99999999999999999999", -9500},
        {17, "1e999", 0}, // beyond any number: not read
    };
    for (const auto &c : cases) {
        std::string text;
        // Builds a one-line text of optionFieldCount items separated by blanks, with the item
        // under test at its field's place.
        for (std::size_t field = 0; field < optionFieldCount; ++field) {
            text += field == c.field ? std::string(c.item) : std::string("0");
            text += ' ';
        }
        // The field index and the item are streamed into the failure message, because this loop
        // has no SCOPED_TRACE.
        EXPECT_EQ(optionValues(parseOptions(text))[c.field], c.value) << c.field << " " << c.item;
    }
}

TEST(OptionsFile, Loading)
{
    TempFolder folder;
    // A missing file gives the defaults. An empty file instead gives all zeros, the same as
    // parsing an empty text.
    EXPECT_EQ(loadOptions(folder.path() / "Kinetrope.cfg"), defaultOptions()) << "no file";
    EXPECT_EQ(optionValues(loadOptions(folder.write("vide.cfg", ""))), OptionValues{}) << "empty file";
    EXPECT_EQ(optionValues(loadOptions(folder.write("court.cfg", " 2  0 \r\n"))), (OptionValues{2, 0}));
    // A huge file: its first 64 KiB are read, the rest never.
    EXPECT_EQ(optionValues(loadOptions(folder.write("enorme.cfg", " 2  1 \r\n" + std::string(4 << 20, '7')))),
              (OptionValues{2, 1}));
    fs::create_directory(folder.path() / "dossier.cfg");
    // A folder at the options path is treated like a missing file and gives the defaults.
    EXPECT_EQ(loadOptions(folder.path() / "dossier.cfg"), defaultOptions()) << "a folder is no file";
}

TEST(OptionsFile, SaveReplacesOrFailsCleanly)
{
    TempFolder folder;
    const fs::path path = folder.write("Kinetrope.cfg", "ancien contenu");
    const fs::perms ownerOnly = fs::perms::owner_read | fs::perms::owner_write;
    // The old file is made owner-only first, so the check below shows that replacing the file
    // keeps its permissions instead of using the usual ones for a new file.
    fs::permissions(path, ownerOnly);
    ASSERT_FALSE(saveOptions(path, defaultOptions()));
    EXPECT_EQ(TempFolder::readFile(path), defaultFile);
    EXPECT_EQ(fs::status(path).permissions(), ownerOnly) << "the options stay private";

    fs::create_directory(folder.path() / "dossier.cfg");
    folder.write("fichier", "x");
    const struct {
        const char *name;
        fs::path path;
    } failures[] = {
        {"a folder stands where the file goes", folder.path() / "dossier.cfg"},
        {"a file stands where the folder goes", folder.path() / "fichier" / "Kinetrope.cfg"},
        {"a file stands higher up", folder.path() / "fichier" / "sous" / "Kinetrope.cfg"},
    };
    for (const auto &c : failures) {
        SCOPED_TRACE(c.name);
        // Each failing path must return an error that starts with the French message naming only
        // the file name. It must also leave the things in the way untouched, as the checks after
        // the loop confirm.
        const auto error = saveOptions(c.path, defaultOptions());
        ASSERT_TRUE(error);
        EXPECT_TRUE(error->starts_with("Impossible d'enregistrer les options dans « " +
                                       c.path.filename().string() + " » : "))
            << *error;
    }
    // The failed saves wrote nothing into the folder standing in the way, left the file "fichier"
    // as it was, and left no temporary file beside them.
    EXPECT_TRUE(fs::is_empty(folder.path() / "dossier.cfg"));
    EXPECT_EQ(folder.read("fichier"), "x");
    EXPECT_EQ(folder.names(), (std::vector<std::string>{"Kinetrope.cfg", "dossier.cfg", "fichier"}))
        << "no temporary file left";
    EXPECT_EQ(TempFolder::readFile(path), defaultFile);
}

TEST(OptionsFile, SaveOnANewAccountMakesTheFolders)
{
    TempFolder folder;
    // Neither "config" nor "kinetrope" exists yet: saveOptions must create every missing folder on
    // the way.
    const fs::path path = folder.path() / "config" / "kinetrope" / "Kinetrope.cfg";
    const auto error = saveOptions(path, unusualOptions());
    ASSERT_FALSE(error) << *error;
    EXPECT_EQ(TempFolder::readFile(path), formatOptions(unusualOptions()));
    EXPECT_EQ(namesIn(path.parent_path()), std::vector<std::string>{"Kinetrope.cfg"})
        << "no temporary file left";
    // The new file's permissions are compared with those of a file the test writes itself, so the
    // check holds whatever the process's default file mode is.
    EXPECT_EQ(fs::status(path).permissions(), fs::status(folder.write("usuel", "x")).permissions())
        << "a new file gets the usual permissions";
}

TEST(OptionsFile, SaveRemovesWhatKilledSavesLeftBehind)
{
    TempFolder folder;
    const fs::path path = folder.write("Kinetrope.cfg", "ancien contenu");
    // Each name is written with the current time. The ones marked old are then dated an hour back,
    // so age is the only thing that differs between the first two cases.
    const auto anHourAgo = fs::file_time_type::clock::now() - std::chrono::hours(1);
    const struct {
        const char *name;
        bool old;
        bool stays;
    } cases[] = {
        {".Kinetrope.cfg.1f3a9c.tmp", true, false},   // left by a killed save
        {".Kinetrope.cfg.77b0e2d41.tmp", false, true}, // another save may be writing it
        {".Kinetrope.cfg.notanumber.tmp", true, true}, // not one of ours
        {".autre.cfg.1f3a9c.tmp", true, true},         // another file's
        {"Kinetrope.cfg.1f3a9c.tmp", true, true},      // no leading dot
    };
    for (const auto &c : cases) {
        folder.write(c.name, "reste");
        if (c.old) fs::last_write_time(folder.path() / c.name, anHourAgo);
    }
    ASSERT_FALSE(saveOptions(path, defaultOptions()));
    EXPECT_EQ(TempFolder::readFile(path), defaultFile);
    for (const auto &c : cases)
        EXPECT_EQ(fs::exists(folder.path() / c.name), c.stays) << c.name;
}

TEST(OptionsFile, SaveThroughALinkWritesWhatItLeadsTo)
{
    const struct {
        const char *name;
        std::vector<std::pair<fs::path, std::string>>
            links;       // the link and its text; "@" is the test's folder
        fs::path target; // the file the links lead to
        bool existing;   // there before, with mode 0640
    } cases[] = {
        {"a link to another folder",
         {{"conf/Kinetrope.cfg", "@/donnees/vrai.cfg"}},
         "donnees/vrai.cfg",
         true},
        {"relative links, each taken from its own folder",
         {{"conf/Kinetrope.cfg", "../liens/profond/relais"},
          {"liens/profond/relais", "../../donnees/vrai.cfg"}},
         "donnees/vrai.cfg",
         true},
        {"a link to a file of a folder not made yet",
         {{"conf/Kinetrope.cfg", "../nouveau/dossier/vrai.cfg"}},
         "nouveau/dossier/vrai.cfg",
         false},
    };
    // 0640 is the mode given to an existing target; a save through links must leave that mode on
    // it.
    const fs::perms kept = static_cast<fs::perms>(0640);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        fs::create_directories(folder.path() / "conf");
        fs::create_directories(folder.path() / "liens/profond");
        if (c.existing) {
            // folder.write returns the path it wrote, so the permissions are set on the target
            // file itself, not on a link.
            fs::permissions(folder.write(c.target, "ancien contenu"), kept);
        }
        std::vector<std::pair<fs::path, std::string>> links;
        for (const auto &[link, text] : c.links) {
            std::string resolved = text;
            // "@" in a case's link text stands for the test folder, making an absolute link whose
            // text is known only at run time.
            if (resolved.starts_with('@')) resolved.replace(0, 1, folder.path().string());
            // create_symlink stores the text as given. So relative texts are resolved from the
            // link's own folder, which is what the second case relies on.
            fs::create_symlink(resolved, folder.path() / link);
            links.emplace_back(folder.path() / link, resolved);
        }

        // Saving always goes through conf/Kinetrope.cfg, which is a link in every case.
        const auto error = saveOptions(folder.path() / "conf/Kinetrope.cfg", defaultOptions());
        ASSERT_FALSE(error) << *error;
        for (const auto &[link, text] : links) {
            EXPECT_TRUE(fs::is_symlink(link)) << link;
            EXPECT_EQ(fs::read_symlink(link).string(), text);
        }
        const fs::path target = folder.path() / c.target;
        EXPECT_EQ(TempFolder::readFile(target), defaultFile);
        // An existing target keeps 0640. A new one, made in folders created on the way, gets the
        // same mode as any file the test writes.
        EXPECT_EQ(fs::status(target).permissions(),
                  c.existing ? kept : fs::status(folder.write("usuel", "x")).permissions());
        // The temporary file is made in the target's folder and removed there. The link's folder
        // must still hold only the link.
        EXPECT_EQ(namesIn(target.parent_path()), std::vector<std::string>{target.filename().string()})
            << "no temporary file left";
        EXPECT_EQ(namesIn(folder.path() / "conf"), std::vector<std::string>{"Kinetrope.cfg"});
    }

    // Links that lead to each other lead to no file.
    TempFolder folder;
    // Two links pointing at each other: resolving a.cfg never reaches a file.
    fs::create_symlink("b.cfg", folder.path() / "a.cfg");
    fs::create_symlink("a.cfg", folder.path() / "b.cfg");
    const auto loop = saveOptions(folder.path() / "a.cfg", defaultOptions());
    ASSERT_TRUE(loop);
    // The loop must be reported with its own message, leave both links as they were, and add no
    // temporary file.
    EXPECT_EQ(*loop,
              "Impossible d'enregistrer les options dans « a.cfg » : trop de liens symboliques à suivre.");
    EXPECT_EQ(fs::read_symlink(folder.path() / "a.cfg"), "b.cfg");
    EXPECT_EQ(folder.names(), (std::vector<std::string>{"a.cfg", "b.cfg"}));
}

// ---------------------------------------------------------------- paths

TEST(AppPaths, WithBackslash)
{
    // Despite its name, the expected results end in a forward slash. An existing trailing slash is
    // not doubled, and an empty folder gives "/".
    const struct {
        const char *folder;
        const char *expected;
    } cases[] = {
        {"/opt/kinetrope", "/opt/kinetrope/"},
        {"/opt/kinetrope/", "/opt/kinetrope/"},
        {"/", "/"},
        {"", "/"},
        {"dossier", "dossier/"},
    };
    for (const auto &c : cases) {
        // The folder is streamed into the failure message to show which case failed.
        EXPECT_EQ(WithBackslash(c.folder), c.expected) << c.folder;
    }
}

TEST(AppPaths, FileExists)
{
    TempFolder folder;
    const fs::path file = folder.write("fichier", "x");
    fs::create_directory(folder.path() / "dossier");
    EXPECT_TRUE(FileExists(file));
    // An empty file still counts as existing: only whether it is a regular file matters, not its
    // size.
    EXPECT_TRUE(FileExists(folder.write("vide", "")));
    EXPECT_FALSE(FileExists(folder.path() / "dossier"));
    EXPECT_FALSE(FileExists(folder.path() / "absent"));
    // A path below a regular file cannot exist and must give false, not an error.
    EXPECT_FALSE(FileExists(file / "dessous")) << "a file used as a folder";
    // An empty path gives false.
    EXPECT_FALSE(FileExists(""));
}

TEST(AppPaths, ConfigPathPrefersTheFileBesideTheProgram)
{
    TempFolder folder;
    const fs::path program = folder.path() / "programme";
    const fs::path user = folder.path() / "utilisateur";
    fs::create_directories(program);
    const fs::path userFile = user / "Kinetrope.cfg";

    // With no usable file beside the program, the user folder's Kinetrope.cfg is returned even
    // though that file does not exist yet.
    EXPECT_EQ(configPath(program, user), userFile) << "no file beside the program";
    fs::create_directory(program / "Kinetrope.cfg");
    // A folder named Kinetrope.cfg beside the program is skipped, the same way FileExists skips
    // folders.
    EXPECT_EQ(configPath(program, user), userFile) << "a folder of that name does not count";
    fs::remove(program / "Kinetrope.cfg");

    folder.write("programme/Kinetrope.cfg", defaultFile);
    EXPECT_EQ(configPath(program, user), program / "Kinetrope.cfg");
    // A program folder given with a trailing slash yields a single slash before the file name.
    EXPECT_EQ(configPath(program.string() + "/", user).string(), program.string() + "/Kinetrope.cfg");
    EXPECT_EQ(configPath("", user), userFile) << "no program folder";
    // With no user folder, the path beside the program is returned even though no file is there.
    EXPECT_EQ(configPath(folder.path() / "ailleurs", ""), folder.path() / "ailleurs" / "Kinetrope.cfg")
        << "no user folder";
}
