// The options file: its exact bytes, how loosely it is read, what values out
// of range become, and where it is kept.
#include "options/apppaths.h"
#include "options/playeroptions.h"

#include "testing/tempfolder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

using namespace kinetrope;
namespace fs = std::filesystem;

namespace {

std::string fileBytes(const fs::path &path)
{
    return TempFolder::readFile(path);
}

const std::string defaultFile = " 0  1  1  1  1  1  1  1 \r\n 0  1  1  0  0  0  0 \r\n 0 -100  0  0 \r\n";

// Options that differ from the defaults in every field, with the extremes
// of the signed fields.
PlayerOptions unusualOptions()
{
    return optionsFromValues(
        {4, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 1, 32767, 0x00FF8040, 300, 1, -2000, -9500, 1});
}

} // namespace

// ---------------------------------------------------------------- file form

TEST(OptionsFile, DefaultsByteForByte)
{
    EXPECT_EQ(defaultOptions(), PlayerOptions{});
    EXPECT_EQ(formatOptions(defaultOptions()), defaultFile);
    EXPECT_EQ(parseOptions(defaultFile), defaultOptions());

    TempFolder folder;
    const fs::path path = folder.path() / "Kinetrope.cfg";
    ASSERT_FALSE(saveOptions(path, defaultOptions()));
    EXPECT_EQ(fileBytes(path), defaultFile);
    EXPECT_EQ(folder.count(), 1u) << "no temporary file left";
}

TEST(OptionsFile, OtherValuesRoundTrip)
{
    const PlayerOptions options = unusualOptions();
    ASSERT_EQ(options.borderColour, 0x00FF8040);
    ASSERT_EQ(options.volume, -2000);
    const std::string text = formatOptions(options);
    EXPECT_EQ(text,
              " 4  0  0  0  0  0  0  0 \r\n 1  0  0  1  32767  16744512  300 \r\n 1 -2000 -9500  1 \r\n");
    EXPECT_EQ(parseOptions(text), options);

    PlayerOptions positive = options;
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
    const OptionValues defaults = optionValues(defaultOptions());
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
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(optionValues(parseOptions(c.text)), c.values);
    }
}

TEST(OptionsFile, ValuesRoundedAndBroughtIntoRange)
{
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
        for (std::size_t field = 0; field < optionFieldCount; ++field) {
            text += field == c.field ? std::string(c.item) : std::string("0");
            text += ' ';
        }
        EXPECT_EQ(optionValues(parseOptions(text))[c.field], c.value) << c.field << " " << c.item;
    }
}

TEST(OptionsFile, Loading)
{
    TempFolder folder;
    EXPECT_EQ(loadOptions(folder.path() / "Kinetrope.cfg"), defaultOptions()) << "no file";
    EXPECT_EQ(optionValues(loadOptions(folder.write("vide.cfg", ""))), OptionValues{}) << "empty file";
    EXPECT_EQ(optionValues(loadOptions(folder.write("court.cfg", " 2  0 \r\n"))), (OptionValues{2, 0}));
    fs::create_directory(folder.path() / "dossier.cfg");
    EXPECT_EQ(loadOptions(folder.path() / "dossier.cfg"), defaultOptions()) << "a folder is no file";
}

TEST(OptionsFile, SaveReplacesOrFailsCleanly)
{
    TempFolder folder;
    const fs::path path = folder.write("Kinetrope.cfg", "ancien contenu");
    ASSERT_FALSE(saveOptions(path, defaultOptions()));
    EXPECT_EQ(fileBytes(path), defaultFile);

    const auto missing = saveOptions(folder.path() / "absent" / "Kinetrope.cfg", defaultOptions());
    ASSERT_TRUE(missing);
    EXPECT_TRUE(missing->starts_with("Impossible d'enregistrer les options dans « Kinetrope.cfg » : "))
        << *missing;

    fs::create_directory(folder.path() / "dossier.cfg");
    EXPECT_TRUE(saveOptions(folder.path() / "dossier.cfg", defaultOptions()));
    EXPECT_TRUE(fs::is_directory(folder.path() / "dossier.cfg"));
    EXPECT_EQ(folder.count(), 2u) << "no temporary file left";
    EXPECT_EQ(fileBytes(path), defaultFile);
}

// ---------------------------------------------------------------- paths

TEST(AppPaths, WithBackslash)
{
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
        EXPECT_EQ(WithBackslash(c.folder), c.expected) << c.folder;
    }
}

TEST(AppPaths, FileExists)
{
    TempFolder folder;
    const fs::path file = folder.write("fichier", "x");
    fs::create_directory(folder.path() / "dossier");
    EXPECT_TRUE(FileExists(file));
    EXPECT_TRUE(FileExists(folder.write("vide", "")));
    EXPECT_FALSE(FileExists(folder.path() / "dossier"));
    EXPECT_FALSE(FileExists(folder.path() / "absent"));
    EXPECT_FALSE(FileExists(file / "dessous")) << "a file used as a folder";
    EXPECT_FALSE(FileExists(""));
}

TEST(AppPaths, ConfigPathPrefersTheFileBesideTheProgram)
{
    TempFolder folder;
    const fs::path program = folder.path() / "programme";
    const fs::path user = folder.path() / "utilisateur";
    fs::create_directories(program);
    const fs::path userFile = user / "Kinetrope.cfg";

    EXPECT_EQ(configPath(program, user), userFile) << "no file beside the program";
    fs::create_directory(program / "Kinetrope.cfg");
    EXPECT_EQ(configPath(program, user), userFile) << "a folder of that name does not count";
    fs::remove(program / "Kinetrope.cfg");

    folder.write("programme/Kinetrope.cfg", defaultFile);
    EXPECT_EQ(configPath(program, user), program / "Kinetrope.cfg");
    EXPECT_EQ(configPath(program.string() + "/", user).string(), program.string() + "/Kinetrope.cfg");
    EXPECT_EQ(configPath("", user), userFile) << "no program folder";
    EXPECT_EQ(configPath(folder.path() / "ailleurs", ""), folder.path() / "ailleurs" / "Kinetrope.cfg")
        << "no user folder";
}
