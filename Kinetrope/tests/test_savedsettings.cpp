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

TEST(SavedSettings, SessionKeepsTitlesBesideTheEntries)
{
    // Saved and read back: titles with commas, quotes, a leading "@" or
    // blanks, lengths missing, a list of one entry.
    struct Saved {
        QStringList entries, titles, lengths;
    };
    const Saved saved[] = {
        {{"/musique/a.mp3", "/musique/b.ogg", "https://radio.example/flux"},
         {"Artiste - Aube, version longue", "", "\"Radio\" @ Nuit"},
         {"245", "", "-1"}},
        {{"/musique/a.mp3"}, {"@Invalid()"}, {""}},
        {{"/musique/a.mp3", "/musique/b.ogg"}, {"", " Blancs autour "}, {"", ""}},
    };
    for (const Saved &c : saved) {
        SCOPED_TRACE(c.titles.join(QLatin1Char('|')).toStdString());
        const SettingsFile file("");
        {
            QSettings settings(file.path, QSettings::IniFormat);
            writeSavedSession(settings, {c.entries, c.titles, c.lengths, 0, 0});
        }
        const QSettings settings(file.path, QSettings::IniFormat);
        const SavedSession session = readSavedSession(settings);
        EXPECT_EQ(session.entries, c.entries);
        EXPECT_EQ(session.titles, c.titles);
        EXPECT_EQ(session.lengths, c.lengths);
    }

    // Stores written by hand, by an earlier version or damaged: the entries
    // are always taken up; titles that do not go one for one with them are
    // left out rather than put on the wrong entries.
    struct Stored {
        const char *ini;
        QStringList titles, lengths;
    };
    const Stored stored[] = {
        {"[reprise]\nliste=a, b, c\nentree=1\n", {"", "", ""}, {"", "", ""}},
        {"[reprise]\nliste=a, b, c\ntitres=A, , C\ndurees=12, , -1\n", {"A", "", "C"}, {"12", "", "-1"}},
        {"[reprise]\nliste=a, b, c\ntitres=A, C\ndurees=12, 7, -1, 9\n", {"", "", ""}, {"", "", ""}},
        {"[reprise]\nliste=a, b\ntitres=A, B\n", {"A", "B"}, {"", ""}},
        {"[reprise]\ntitres=A, B\ndurees=1, 2\n", {}, {}},
    };
    for (const Stored &c : stored) {
        SCOPED_TRACE(c.ini);
        const SettingsFile file(c.ini);
        const QSettings settings(file.path, QSettings::IniFormat);
        const SavedSession session = readSavedSession(settings);
        EXPECT_EQ(session.titles, c.titles);
        EXPECT_EQ(session.lengths, c.lengths);
    }

    // A list without titles is stored as before titles were kept: the keys
    // of an earlier list with titles go.
    const SettingsFile file("[reprise]\nactive=true\nliste=a\ntitres=A\ndurees=12\n");
    {
        QSettings settings(file.path, QSettings::IniFormat);
        writeSavedSession(settings, {{"/musique/x.mp3", "/musique/y.mp3"}, {"", ""}, {"", ""}, 1, 2.5});
    }
    const QSettings settings(file.path, QSettings::IniFormat);
    EXPECT_EQ(settings.allKeys(),
              QStringList({"reprise/active", "reprise/entree", "reprise/liste", "reprise/position"}));
    const SavedSession session = readSavedSession(settings);
    EXPECT_EQ(session.entries, QStringList({"/musique/x.mp3", "/musique/y.mp3"}));
    EXPECT_EQ(session.titles, QStringList({"", ""}));
    EXPECT_EQ(session.selected, 1);
    EXPECT_EQ(session.position, 2.5);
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
