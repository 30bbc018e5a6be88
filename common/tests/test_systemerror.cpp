// System errors said in French: the reasons users meet by name, and no
// number of the system's left to its own words, which follow its language.
#include "text/systemerror.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>

TEST(SystemError, ReasonsAreFrench)
{
    const std::pair<int, const char *> named[] = {
        {ENOENT, "fichier ou dossier introuvable"},
        {EACCES, "accès refusé"},
        {ENOTDIR, "un élément du chemin n'est pas un dossier"},
        {EISDIR, "c'est un dossier"},
        {ENOSPC, "plus de place sur le disque"},
        {EEXIST, "un fichier ou un dossier porte déjà ce nom"},
        {EIO, "erreur d'entrée-sortie"},
        {EDQUOT, "quota de disque dépassé"},
    };
    for (const auto &[code, reason] : named)
        EXPECT_EQ(text::frenchReason({code, std::generic_category()}), reason) << code;
    errno = 0;
    EXPECT_EQ(text::frenchReasonOfErrno(), "erreur d'entrée-sortie");

    // Every number the system has: a reason of ours, never the system's
    // English one, and an unknown number said as such.
    for (int code = 1; code < 134; ++code) {
        const std::string reason = text::frenchReason({code, std::generic_category()});
        const std::string english = std::strerror(code);
        EXPECT_FALSE(reason.empty()) << code;
        EXPECT_EQ(reason.find(english), std::string::npos) << code << ": " << reason;
    }
    EXPECT_EQ(text::frenchReason({4000, std::generic_category()}), "erreur du système (code 4000)");
}
