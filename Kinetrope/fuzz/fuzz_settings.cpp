// Feeds arbitrary settings to the player's read-back code. The first byte
// chooses: modulo 4, 1 makes the other bytes the values of the keys the
// player keeps, split on NUL (X, Y, VX, VY, reprise/active, reprise/liste
// with its entries split on LF, reprise/entree, reprise/position,
// reprise/titres and reprise/durees split on LF), stored
// as the player stores them; anything else makes them the settings file
// itself (INI). Writing through the settings store costs ten times a
// reading, hence its smaller share.
//
// Checks: every value read back is within its range (a video window of at
// least one pixel and at most the largest side, a selected entry within
// the list, a position finite and not negative), and, when the first
// byte's bits 0x30 are both set, what the player saves from those values
// reads back the same.
#include "platform/savedsettings.h"

#include "testing/tempfolder.h"

#include <QSettings>
#include <QString>
#include <QStringList>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace {

const TempFolder &folder()
{
    static const TempFolder files("kinetrope-fuzz-settings");
    return files;
}

// A file name of its own for each input: the settings store keeps what it
// read of a file while its time and size look unchanged.
QString freshFile()
{
    static unsigned long long count = 0;
    return QString::fromStdString((folder() / ("Kinetrope-" + std::to_string(++count) + ".conf")).string());
}

struct ReadBack {
    SavedPlaces places;
    bool resume = false;
    SavedSession session;
};

ReadBack readBack(const QString &file)
{
    const QSettings settings(file, QSettings::IniFormat);
    return {readSavedPlaces(settings), readResumeAtStart(settings), readSavedSession(settings)};
}

void checkRanges(const ReadBack &read)
{
    for (const auto &side : {read.places.videoWidth, read.places.videoHeight})
        if (side && (*side / 15 < 1 || *side / 15 > kLargestWindowSide)) __builtin_trap();
    const SavedSession &session = read.session;
    if (session.selected < 0 || (session.selected > 0 && session.selected >= session.entries.size()))
        __builtin_trap();
    if (!std::isfinite(session.position) || session.position < 0) __builtin_trap();
    // A title and a length for each entry, never one on another's.
    if (session.titles.size() != session.entries.size() || session.lengths.size() != session.entries.size())
        __builtin_trap();
}

} // namespace

// The settings store keeps every file it has read in a cache of its own:
// each input would look like a leak and start a leak scan, which slows a
// run a hundredfold. The sanitizers still check every access.
extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    static std::vector<char *> arguments(*argv, *argv + *argc);
    static char noLeakScan[] = "-detect_leaks=0";
    arguments.insert(arguments.begin() + 1, noLeakScan);
    *argc = static_cast<int>(arguments.size());
    arguments.push_back(nullptr);
    *argv = arguments.data();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 1) return 0;
    const std::string_view bytes(reinterpret_cast<const char *>(data) + 1, size - 1);
    const QString file = freshFile();
    if (data[0] % 4 != 1) {
        folder().write(file.toStdString(), std::string(bytes));
    } else {
        std::vector<QString> values;
        for (std::string_view rest = bytes; !rest.empty() && values.size() < 10;) {
            const std::size_t end = std::min(rest.find('\0'), rest.size());
            values.push_back(QString::fromUtf8(rest.substr(0, end)));
            rest.remove_prefix(std::min(end + 1, rest.size()));
        }
        values.resize(10);
        QSettings settings(file, QSettings::IniFormat);
        settings.setValue(QStringLiteral("config/X"), values[0]);
        settings.setValue(QStringLiteral("config/Y"), values[1]);
        settings.setValue(QStringLiteral("config2/VX"), values[2]);
        settings.setValue(QStringLiteral("config2/VY"), values[3]);
        settings.setValue(QStringLiteral("reprise/active"), values[4]);
        settings.setValue(QStringLiteral("reprise/liste"), values[5].split(QLatin1Char('\n')));
        settings.setValue(QStringLiteral("reprise/entree"), values[6]);
        settings.setValue(QStringLiteral("reprise/position"), values[7]);
        settings.setValue(QStringLiteral("reprise/titres"), values[8].split(QLatin1Char('\n')));
        settings.setValue(QStringLiteral("reprise/durees"), values[9].split(QLatin1Char('\n')));
        settings.sync();
    }
    const ReadBack read = readBack(file);
    checkRanges(read);
    std::error_code ignored;
    std::filesystem::remove(file.toStdString(), ignored);
    if ((data[0] & 0x30) != 0x30) return 0;

    // Saved as the player saves them, the values read back the same.
    const QString again = freshFile();
    {
        QSettings settings(again, QSettings::IniFormat);
        const auto number = [](std::optional<int> value) {
            return value ? QString::number(*value) : QString();
        };
        settings.setValue(QStringLiteral("config/X"), number(read.places.x));
        settings.setValue(QStringLiteral("config/Y"), number(read.places.y));
        settings.setValue(QStringLiteral("config2/VX"), number(read.places.videoWidth));
        settings.setValue(QStringLiteral("config2/VY"), number(read.places.videoHeight));
        settings.setValue(QStringLiteral("reprise/active"), read.resume);
        writeSavedSession(settings, read.session);
        settings.sync();
    }
    const ReadBack reread = readBack(again);
    if (reread.places.x != read.places.x || reread.places.y != read.places.y ||
        reread.places.videoWidth != read.places.videoWidth ||
        reread.places.videoHeight != read.places.videoHeight || reread.resume != read.resume ||
        reread.session.entries != read.session.entries || reread.session.titles != read.session.titles ||
        reread.session.lengths != read.session.lengths || reread.session.selected != read.session.selected ||
        reread.session.position != read.session.position)
        __builtin_trap();
    std::filesystem::remove(again.toStdString(), ignored);
    return 0;
}
