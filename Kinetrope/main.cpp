// Kinetrope: the main window in compact mode, the tray icon, and the file or
// list given on the command line. A second start hands its command line to
// the player already running and ends.
#include "platform/listfetcher.h"
#include "platform/mpris.h"
#include "platform/singleinstance.h"
#include "player.h"
#include "playercontrols.h"
#include "playlist/readlistcommand.h"
#include "widgets/translations.h"

#include <QApplication>
#include <QDir>
#include <QSettings>
#include <QStandardPaths>
#include <QTextStream>

#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

namespace {

// Prints the French usage text; the caller returns 0 right after, before any application object
// exists.
void printUsage(QTextStream &out)
{
    out << "Utilisation : kinetrope [FICHIER...]\n"
           "\n"
           "Lecteur audio et vidéo. FICHIER est un fichier à lire (ajouté à la liste de lecture)\n"
           "ou une liste de lecture (.m3u, .m3u8, .pls) à charger. Avec plusieurs fichiers ou\n"
           "listes, tous sont ajoutés à la liste de lecture, dans l'ordre, et le premier est lu.\n"
           "Si Kinetrope est déjà ouvert, les fichiers lui sont confiés et ce second lancement\n"
           "s'arrête.\n"
           "\n"
           "Touches : Espace lecture ou pause, Gauche et Droite 5 s en arrière ou en avant\n"
           "(60 s avec Maj), Haut et Bas volume, M son coupé, F plein écran (Échap pour en\n"
           "sortir), N suivant, P précédent.\n"
           "\n"
           "  --lire-liste LISTE  affiche les entrées que la liste LISTE ferait lire, sans\n"
           "                      ouvrir de fenêtre (voir kinetrope --lire-liste --help)\n"
           "  --help              affiche cette aide\n"
           "  --version           affiche la version\n";
}

// kinetrope --lire-liste LISTE, the other words its arguments. Only Qt Core
// runs, for the fetching of addresses: no window, no lock, nothing handed
// to a running player.
int readList(int argc, char **argv, int option)
{
    // Keeps every word but the program name and the option itself: "kinetrope a.m3u --lire-liste
    // -v" gives option 2 and the arguments {"a.m3u", "-v"}.
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i)
        if (i != option) arguments.emplace_back(argv[i]);
    // Built after the arguments are copied, and alive until this function returns, so every fetch
    // made by the command runs with a Qt core application.
    QCoreApplication app(argc, argv);
    const kinetrope::FetchAddress fetch = [](const std::string &url) {
        return fetchAndWait(QString::fromStdString(url));
    };
    // The error_code form does not throw: when the current folder cannot be read, an empty folder
    // is passed on instead.
    std::error_code error;
    const std::filesystem::path here = std::filesystem::current_path(error);
    return kinetrope::RunReadListCommand(arguments, std::cout, std::cerr,
                                         error ? std::string() : here.string(), fetch);
}

} // namespace

int main(int argc, char **argv)
{
    // A first pass over all words, so "--help --lire-liste x" runs the list command, not the help.
    for (int i = 1; i < argc; ++i)
        if (!std::strcmp(argv[i], "--lire-liste")) return readList(argc, argv, i);

    QStringList words;
    for (int i = 1; i < argc; ++i) {
        // The first of --help, -h or --version found ends the program; words gathered before it
        // are dropped.
        if (!std::strcmp(argv[i], "--help") || !std::strcmp(argv[i], "-h")) {
            QTextStream out(stdout);
            printUsage(out);
            return 0;
        }
        if (!std::strcmp(argv[i], "--version")) {
            QTextStream(stdout) << "kinetrope " << PROGRAM_VERSION << '\n';
            return 0;
        }
        words << QString::fromLocal8Bit(argv[i]);
    }
    // The arguments as given: one path with blanks, or several files.
    const QString commandLine = words.join(Player::argumentSeparator);

    // Built only after the options above, so --help and --version print without any window system.
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Kinetrope"));
    QApplication::setApplicationName(QStringLiteral("Kinetrope"));
    QApplication::setApplicationVersion(QStringLiteral(PROGRAM_VERSION));
    QGuiApplication::setDesktopFileName(QStringLiteral("kinetrope"));
    // Closing or hiding the last window does not end the event loop.
    QApplication::setQuitOnLastWindowClosed(false);
    installFrenchQtTranslations(app);

    const QString here = QDir::currentPath();
    // The current folder goes with the command line, so that a receiving player can take relative
    // names from the folder of the start that gave them.
    const auto instance =
        SingleInstance::claim(SingleInstance::defaultName(), SingleInstance::encode(here, commandLine));
    if (!instance) return 0;

    const QString folder = QCoreApplication::applicationDirPath();
    Player::Folders folders;
    folders.appFolder = folder;
    folders.userConfigFolder =
        QStandardPaths::writableLocation(QStandardPaths::ConfigLocation) + QStringLiteral("/Kinetrope");
    // Built in this order: the program's folder, its ../share/kinetrope, then each generic data
    // location's kinetrope folder.
    folders.helpFolders = QStringList{folder, folder + QStringLiteral("/../share/kinetrope")};
    for (const QString &data : QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation))
        folders.helpFolders << data + QStringLiteral("/kinetrope");

    // Uses the organization and application names set above, so it must come after them.
    QSettings settings;
    Player player(folders, settings);
    // With the player as the context object, the connection ends when the player is destroyed.
    QObject::connect(instance.get(), &SingleInstance::messageReceived, &player,
                     [&player](const QString &message) {
                         const auto [currentFolder, line] = SingleInstance::decode(message);
                         player.handleHandOver(line, currentFolder);
                     });
    // The desktop's media keys and sound applets reach the player here.
    PlayerControls controls(player);
    // Destroyed in reverse order: this service first, then the controls, then the player they
    // refer to.
    MprisService mpris(controls);
    // Gets the same command line and folder pair that a later start hands over.
    player.start(commandLine, here);
    return app.exec();
}
