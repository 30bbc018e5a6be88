/*
 * Checks that two TempFolder objects with the same prefix get different existing directories, that
 * a file written into nested subfolders (even one holding a NUL byte) reads back byte for byte,
 * that names lists the top-level entries, that a missing file reads as empty, and that the whole
 * folder is gone once the object leaves scope.
 */
#include "testing/tempfolder.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;

TEST(TempFolder, OwnFolderRemovedWithWhatItHolds)
{
    fs::path kept;
    {
        TempFolder a("common-test"), b("common-test");
        ASSERT_NE(a.path(), b.path());
        EXPECT_TRUE(fs::is_directory(a.path()));
        EXPECT_EQ(a.count(), 0u);
        const fs::path file = a.write("sous/dossier/f.txt", std::string("x\0y", 3));
        EXPECT_EQ(file, a / "sous/dossier/f.txt");
        EXPECT_EQ(a.read("sous/dossier/f.txt"), std::string("x\0y", 3));
        a.write("b.txt", "");
        EXPECT_EQ(a.names(), (std::vector<std::string>{"b.txt", "sous"}));
        EXPECT_EQ(a.read("absent"), "");
        // The path is copied out before the block ends, because the folder object no longer exists
        // when the removal is checked.
        kept = a.path();
    }
    EXPECT_FALSE(fs::exists(kept));
}
