// What the player reads back from its settings store and from a help page,
// whatever a hand or a damaged file left there.
#include "platform/helppage.h"
#include "platform/savedsettings.h"

#include "testing/tempfolder.h"

#include <QSettings>

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

struct SettingsFile {
    TempFolder folder{"kinetrope-settings"};
    QString path;
    explicit SettingsFile(const std::string &ini)
        : path(QString::fromStdString(folder.write("Kinetrope.conf", ini).string()))
    {
    }
};

} // namespace

TEST(SavedSettings, UnusableValuesCountAsMissing)
{
    struct Case {
        const char *ini;
        std::optional<int> x, videoWidth, videoHeight;
        int selected;
        double position;
    };
    const Case cases[] = {
        {"[config]\nX= 1500 \n[config2]\nVX=4800\nVY=3600\n[reprise]\nliste=a, b, "
         "c\nentree=1\nposition=83.5\n",
         1500, 4800, 3600, 1, 83.5},
        // A position that is no number of seconds starts the entry from its beginning.
        {"[reprise]\nliste=a, b\nentree=7\nposition=nan\n", std::nullopt, std::nullopt, std::nullopt, 1, 0},
        {"[reprise]\nliste=a\nentree=-3\nposition=inf\n", std::nullopt, std::nullopt, std::nullopt, 0, 0},
        {"[reprise]\nposition=-12\n", std::nullopt, std::nullopt, std::nullopt, 0, 0},
        // A video window under one pixel, or wider than a desktop holds, keeps its own size.
        {"[config]\nX=abc\n[config2]\nVX=14\nVY=491520\n", std::nullopt, std::nullopt, std::nullopt, 0, 0},
        {"[config2]\nVX=15\nVY=491519\n", std::nullopt, 15, 491519, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.ini);
        const SettingsFile file(c.ini);
        const QSettings settings(file.path, QSettings::IniFormat);
        const SavedPlaces places = readSavedPlaces(settings);
        EXPECT_EQ(places.x, c.x);
        EXPECT_EQ(places.videoWidth, c.videoWidth);
        EXPECT_EQ(places.videoHeight, c.videoHeight);
        const SavedSession session = readSavedSession(settings);
        EXPECT_EQ(session.selected, c.selected);
        EXPECT_EQ(session.position, c.position);
    }
}

TEST(HelpPage, DamagedOrCutPagesKeepEveryCharacter)
{
    struct Case {
        QByteArray bytes;
        QString text;
    };
    const Case cases[] = {
        // A Windows-1252 page ending in an accented letter keeps it.
        {QByteArray("<p>Caf\xE9"), QStringLiteral("<p>Caf\u00E9")},
        {QByteArray("<p>\xC4"), QStringLiteral("<p>\u00C4")},
        // A UTF-8 page cut inside its last character: the page was not UTF-8.
        {QByteArray("<p>d\xC3\xA9j\xC3"), QStringLiteral("<p>d\u00C3\u00A9j\u00C3")},
        // Half of a UTF-16 character pair shows as the replacement character.
        {QByteArray("\xFF\xFE<\0p\0\x91\xDF", 8), QStringLiteral("<p\uFFFD")},
        {QByteArray("<meta charset=\"utf-8\"><p>\xC3\xA9t\xC3\xA9"),
         QStringLiteral("<meta charset=\"utf-8\"><p>\u00E9t\u00E9")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.bytes.toHex().toStdString());
        EXPECT_EQ(decodeHelpPage(c.bytes), c.text);
    }
    // A charset the system knows, but without a name to open it again by,
    // once stopped the viewer.
    EXPECT_TRUE(decodeHelpPage(QByteArray("metA charset=\x01lmbcs6\x9f\"")).isValidUtf16());
}
