// The player's saves, one per run, for the fault-injection tests
// (tests/faultshim): the options file, a play list, the settings store.
// Each writes version N of its content and prints on standard error what
// the player tells the user when the save fails. "read" prints the version
// found, or "?" when the content is none of them.
//
//   kinetrope_fault_saves options FILE N|read
//   kinetrope_fault_saves playlist FILE N|read
//   kinetrope_fault_saves settings CONFIG_FOLDER N|read
#include "options/apppaths.h"
#include "options/playeroptions.h"
#include "playlist/playlistfile.h"
#include "settingssave.h"

#include <QCoreApplication>
#include <QSettings>
#include <QTemporaryDir>
#include <QStringList>

#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

namespace {

kinetrope::PlayerOptions optionsVersion(int n)
{
    kinetrope::PlayerOptions options;
    options.volume = static_cast<std::int16_t>(-100 * n);
    options.borderSize = static_cast<std::int16_t>(n);
    options.playCount = static_cast<std::int16_t>(n % 7);
    return options;
}

std::vector<kinetrope::PlayListEntry> playlistVersion(int n)
{
    std::vector<kinetrope::PlayListEntry> entries;
    // Long enough that the file takes more than one write of some sizes.
    for (int i = 0; i < 40 + n; ++i)
        entries.push_back(
            {"/musique/album " + std::to_string(n) + "/morceau " + std::to_string(i) + ".ogg", {}, {}});
    return entries;
}

// The keys and values the player keeps for the list taken up at the next start.
void putSessionVersion(QSettings &settings, int n)
{
    QStringList entries;
    for (int i = 0; i < 20 + n; ++i)
        entries << QStringLiteral("/videos/film %1-%2.mkv").arg(n).arg(i);
    settings.beginGroup(QStringLiteral("reprise"));
    settings.setValue(QStringLiteral("active"), true);
    settings.setValue(QStringLiteral("liste"), entries);
    settings.setValue(QStringLiteral("entree"), n);
    settings.setValue(QStringLiteral("position"), 12.5 * n);
    settings.endGroup();
}

int readVersion(const std::string &what, const std::string &where)
{
    for (int n = 1; n <= 9; ++n) {
        bool same = false;
        if (what == "options") {
            const auto bytes = kinetrope::readFileBytes(where, 1 << 20);
            same = bytes.ok && bytes.bytes == kinetrope::formatOptions(optionsVersion(n));
        } else if (what == "playlist") {
            const auto bytes = kinetrope::readFileBytes(where, 1 << 20);
            same = bytes.ok && bytes.bytes == kinetrope::m3uBytes(playlistVersion(n), where);
        } else {
            QSettings settings;
            // The expected keys in a file of their own: settings given
            // /dev/null would be saved over it, and as root that replaces
            // the device with a plain file.
            const QTemporaryDir scratch;
            QSettings expected(scratch.filePath(QStringLiteral("attendu.ini")), QSettings::IniFormat);
            putSessionVersion(expected, n);
            same = settings.status() == QSettings::NoError;
            for (const QString &key : expected.allKeys())
                same = same && settings.value(key) == expected.value(key);
            same = same && settings.allKeys() == expected.allKeys();
        }
        if (same) {
            std::cout << n << '\n';
            return 0;
        }
    }
    std::cout << "?\n";
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 4) {
        std::cerr << "Utilisation : kinetrope_fault_saves options|playlist|settings CHEMIN N|read\n";
        return 2;
    }
    const std::string what = argv[1];
    const std::string where = argv[2];
    std::unique_ptr<QCoreApplication> app;
    if (what == "settings") {
        // Where the player's own settings go, under this folder.
        ::setenv("XDG_CONFIG_HOME", where.c_str(), 1);
        QCoreApplication::setOrganizationName(QStringLiteral("Kinetrope"));
        QCoreApplication::setApplicationName(QStringLiteral("Kinetrope"));
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    if (std::string(argv[3]) == "read") return readVersion(what, where);
    const int n = std::atoi(argv[3]);
    std::optional<std::string> error;
    if (what == "options") {
        error = kinetrope::saveOptions(where, optionsVersion(n));
    } else if (what == "playlist") {
        error = kinetrope::writeM3u(where, playlistVersion(n));
    } else if (what == "settings") {
        QSettings settings;
        putSessionVersion(settings, n);
        if (const auto message = saveSettings(settings)) error = message->toStdString();
    } else {
        std::cerr << "kinetrope_fault_saves : sauvegarde inconnue « " << what << " »\n";
        return 2;
    }
    if (error) {
        std::cerr << "kinetrope : " << *error << '\n';
        return 1;
    }
    return 0;
}
