/*
 * Tests the personal data folder helpers, each in its own TempFolder. personalDataFolder picks the
 * path from given XDG_DATA_HOME and HOME values, and sampleFolders lists the places where shipped
 * samples may be. preparePersonalFolder makes a missing folder and fills it from the first
 * existing sample folder, leaving any existing folder alone. enterPersonalFolder prepares the
 * folder, moves the process into it and reports to a stream, while takeOption and hasOption read
 * argv. Errors are compared as exact French messages.
 */
#include "desktop/personalfolder.h"
#include "testing/tempfolder.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <sstream>

namespace fs = std::filesystem;
using desktop::preparePersonalFolder;

namespace {

// Sample files as a program ships them: files and a folder of pictures.
void writeSamples(const TempFolder &tmp, const fs::path &folder, const std::string &mark)
{
    // The mark shows which of several sample sets was the one copied.
    tmp.write(folder / "geographie.enq", "Géographie " + mark + "\r\n");
    tmp.write(folder / "images/carte.svg", "<svg/>");
}

} // namespace

// The data home is used only when it is absolute, with a trailing slash dropped. Otherwise
// HOME/.local/share is used, and a HOME that is unset or relative gives an empty path. A nullptr
// stands for an unset variable.
TEST(PersonalFolder, FolderNamedByTheEnvironment)
{
    struct Case {
        const char *xdgDataHome;
        const char *home;
        const char *expected;
    };
    const Case cases[] = {
        {"/srv/donnees", "/home/marie", "/srv/donnees/augurelle"},
        {"/srv/donnees/", "/home/marie", "/srv/donnees/augurelle"},
        {nullptr, "/home/marie", "/home/marie/.local/share/augurelle"},
        {"", "/home/marie", "/home/marie/.local/share/augurelle"},
        {"donnees", "/home/marie", "/home/marie/.local/share/augurelle"}, // relative: ignored
        {nullptr, nullptr, ""},
        {"", "marie", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(desktop::personalDataFolder("augurelle", c.xdgDataHome, c.home), fs::path(c.expected))
            << (c.xdgDataHome ? c.xdgDataHome : "(unset)") << " / " << (c.home ? c.home : "(unset)");
}

TEST(PersonalFolder, NewFolderFilledFromTheFirstSamplesFound)
{
    TempFolder tmp("personal-folder");
    // An installed program: bin/ and share/enigmo2, no build data beside it.
    writeSamples(tmp, "share/enigmo2", "installé");
    // sampleFolders is given tmp/bin, and the samples in share/enigmo2 beside bin are the ones
    // found.
    const auto samples = desktop::sampleFolders("enigmo2", tmp / "bin");
    const fs::path folder = tmp / "maison/.local/share/enigmo2";

    const auto prepared = preparePersonalFolder(folder, samples);
    EXPECT_TRUE(prepared.created);
    EXPECT_EQ(prepared.error, "");
    EXPECT_EQ(TempFolder::readFile(folder / "geographie.enq"), "Géographie installé\r\n");
    EXPECT_EQ(TempFolder::readFile(folder / "images/carte.svg"), "<svg/>");
    // Nothing else is left beside it (no temporary copy).
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.parent_path()), fs::directory_iterator()), 1);

    // A build's data beside the executable comes first.
    writeSamples(tmp, "bin/enigmo2-data", "construit");
    // The samples list was computed before bin/enigmo2-data existed, yet it is used here. So the
    // list holds candidate paths, bin/enigmo2-data comes before share/enigmo2, and existence is
    // checked only when preparing.
    const fs::path other = tmp / "autre/enigmo2";
    EXPECT_TRUE(preparePersonalFolder(other, samples).created);
    EXPECT_EQ(TempFolder::readFile(other / "geographie.enq"), "Géographie construit\r\n");

    // No samples at all: the folder is made, empty.
    const fs::path bare = tmp / "nu/enigmo2";
    // A sample folder that does not exist is no error: the new folder is simply left empty.
    EXPECT_TRUE(preparePersonalFolder(bare, {tmp / "absent"}).created);
    EXPECT_TRUE(fs::is_empty(bare));
}

TEST(PersonalFolder, ExistingFolderLeftAsItIs)
{
    TempFolder tmp("personal-folder");
    writeSamples(tmp, "exemples", "livré");
    tmp.write("personnel/geographie.enq", "modifié par l'utilisateur");
    fs::create_directory(tmp / "vide");

    // A folder that already exists, even an empty one, gives created false and no error. Nothing
    // from the samples is copied into it.
    for (const char *name : {"personnel", "vide"}) {
        const auto prepared = preparePersonalFolder(tmp / name, {tmp / "exemples"});
        EXPECT_FALSE(prepared.created) << name;
        EXPECT_EQ(prepared.error, "") << name;
    }
    EXPECT_EQ(tmp.read("personnel/geographie.enq"), "modifié par l'utilisateur");
    EXPECT_FALSE(fs::exists(tmp / "personnel/images"));
    EXPECT_TRUE(fs::is_empty(tmp / "vide"));
}

TEST(PersonalFolder, FolderThatCannotBeMadeIsReported)
{
    TempFolder tmp("personal-folder");
    writeSamples(tmp, "exemples", "livré");
    tmp.write("fichier", "pas un dossier");
    fs::create_directory(tmp / "lecture-seule");
    // With only read and exec for the owner, the folder can be listed but nothing can be created
    // inside it.
    fs::permissions(tmp / "lecture-seule", fs::perms::owner_read | fs::perms::owner_exec);
    // The superuser writes anywhere: a read-only parent only stops others.
    const bool root = ::geteuid() == 0;

    struct Case {
        fs::path folder;
        const char *reason;
    };
    // The three failures are a path part that is a file, the name itself being a file, and a
    // parent that cannot be written to.
    const Case cases[] = {
        {tmp / "fichier/augurelle", "un élément du chemin n'est pas un dossier"},
        {tmp / "fichier", "un fichier porte déjà ce nom"},
        {tmp / "lecture-seule/augurelle", "permission refusée"},
    };
    for (const Case &c : cases) {
        // For root the read-only case would succeed, so it is skipped.
        if (root && c.folder.parent_path().filename() == "lecture-seule") continue;
        const auto prepared = preparePersonalFolder(c.folder, {tmp / "exemples"});
        EXPECT_FALSE(prepared.created) << c.folder;
        EXPECT_EQ(prepared.error,
                  "impossible de créer le dossier de données « " + c.folder.string() + " » : " + c.reason);
    }
    // Failed attempts leave the existing file and the read-only folder untouched.
    EXPECT_EQ(tmp.read("fichier"), "pas un dossier");
    EXPECT_TRUE(fs::is_empty(tmp / "lecture-seule"));
    // The owner's full permissions are restored before TempFolder's destructor removes the tree.
    fs::permissions(tmp / "lecture-seule", fs::perms::owner_all);
}

// On success it returns true and changes the current folder, reporting creation only the first
// time. On failure it returns false and prints the error prefixed by the program name. The current
// folder is then left as it was.
TEST(PersonalFolder, EnteringSaysWhenTheFolderIsMadeAndWorksThere)
{
    TempFolder tmp("personal-folder");
    writeSamples(tmp, "exemples", "livré");
    const fs::path before = fs::current_path();
    const fs::path folder = tmp / "donnees/augurelle";

    std::ostringstream first, second, failed;
    EXPECT_TRUE(desktop::enterPersonalFolder("augurelle", folder, {tmp / "exemples"}, first));
    // Compared with the canonical path, since the current folder is reported with links resolved.
    EXPECT_EQ(fs::current_path(), fs::canonical(folder));
    EXPECT_EQ(first.str(), "augurelle : dossier de données créé : " + folder.string() + "\n");
    // The current folder is shared by the whole process, so it is restored after each successful
    // entry.
    fs::current_path(before);

    EXPECT_TRUE(desktop::enterPersonalFolder("augurelle", folder, {tmp / "exemples"}, second));
    EXPECT_EQ(second.str(), "");
    fs::current_path(before);

    tmp.write("fichier", "");
    EXPECT_FALSE(desktop::enterPersonalFolder("augurelle", tmp / "fichier", {}, failed));
    EXPECT_EQ(failed.str(), "augurelle : impossible de créer le dossier de données « " +
                                (tmp / "fichier").string() + " » : un fichier porte déjà ce nom\n");
    EXPECT_EQ(fs::current_path(), before);
}

TEST(PersonalFolder, OptionTakenFromTheCommandLine)
{
    std::string words[] = {"augurelle", "--dossier-personnel", "--liste", "--dossier-personnel", "x"};
    char *argv[] = {words[0].data(), words[1].data(), words[2].data(),
                    words[3].data(), words[4].data(), nullptr};
    int argc = 5;
    // Both occurrences are removed (argc drops from 5 to 3). The remaining words move down in
    // order, argv[argc] stays null, and true reports that the option was found.
    EXPECT_TRUE(desktop::takeOption(argc, argv, "--dossier-personnel"));
    ASSERT_EQ(argc, 3);
    EXPECT_STREQ(argv[1], "--liste");
    EXPECT_STREQ(argv[2], "x");
    EXPECT_EQ(argv[3], nullptr);

    EXPECT_FALSE(desktop::takeOption(argc, argv, "--dossier-personnel"));
    EXPECT_EQ(argc, 3);
    EXPECT_TRUE(desktop::hasOption(argc, argv, {"--help", "--liste"}));
    // Only argv[1] up to argc is searched, so the program's name at argv[0] never matches.
    EXPECT_FALSE(desktop::hasOption(argc, argv, {"--help", "augurelle"})); // the program's name is no option
}
