// Augurelle: opens the title window in the working folder, which holds the
// person files; a click on it opens the main window.
#include "appshell.h"
#include "atlas/atlas.h"
#include "commands/atlascommand.h"
#include "commands/numerologycommand.h"
#include "commands/personcommands.h"
#include "commands/tarotcommand.h"
#include "commands/textescommand.h"
#include "commands/themecommand.h"
#include "desktop/personalfolder.h"
#include "files/atomicfile.h"
#include "platform/cardpictures.h"
#include "platform/paintercanvas.h"
#include "platform/personfileslock.h"
#include "platform/zonerules.h"
#include "widgets/prompts.h"
#include "widgets/translations.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QGuiApplication>
#include <QLocale>
#include <QLockFile>
#include <QMessageBox>
#include <QStandardPaths>
#include <QTextStream>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

namespace {

// The version text comes from the PROGRAM_VERSION macro, which the build has to define; it is
// printed by --version and also given to QApplication as the application version.
constexpr const char *kVersion = PROGRAM_VERSION;

// Writes the same French usage text to whichever stream it is given: standard output for --help,
// standard error after an unknown option.
void printUsage(QTextStream &out)
{
    out << "Utilisation : augurelle [--dossier-personnel] [--help] [--version]\n"
           "       augurelle --theme [OPTIONS]     un thème astral (voir augurelle --theme --help)\n"
           "       augurelle --liste               les personnes enregistrées\n"
           "       augurelle --ajouter [OPTIONS]   enregistre une personne (voir augurelle --ajouter "
           "--help)\n"
           "       augurelle --numerologie [OPTIONS] une étude numérologique (voir augurelle "
           "--numerologie --help)\n"
           "       augurelle --biorythmes [OPTIONS]  les biorythmes d'un mois en image (voir augurelle "
           "--biorythmes --help)\n"
           "       augurelle --tarot [OPTIONS]     une carte, un tirage, les images (voir augurelle "
           "--tarot --help)\n"
           "       augurelle --textes              tous les textes d'interprétation (voir augurelle "
           "--textes --help)\n"
           "       augurelle --atlas NOM           un lieu : ses coordonnées, son fuseau (voir augurelle "
           "--atlas --help)\n"
           "\n"
           "Ouvre Augurelle dans le dossier courant, qui garde les fiches des personnes\n"
           "(« Augurel.don » et « Augurel.ret », créées au besoin, et « Augurel.nom », qui\n"
           "garde leurs noms entiers). Les éphémérides (« Soleil.pdb » et « Planet.pdb »)\n"
           "sont cherchées dans ce dossier, puis à côté du programme et dans ses dossiers\n"
           "de données.\n"
           "\n"
           "  --dossier-personnel  travaille dans le dossier de données personnel,\n"
           "                       ~/.local/share/augurelle (ou $XDG_DATA_HOME/augurelle),\n"
           "                       créé au premier lancement avec les personnes d'exemple\n"
           "                       et les éphémérides ; se combine avec les autres options\n"
           "  --help               affiche cette aide\n"
           "  --version            affiche la version\n"
           "\n"
           "Atlas des lieux : GeoNames (www.geonames.org), licence CC BY 3.0\n";
}

// Where the ephemeris files are looked for after the working folder:
// beside the program, its data folder, the installed data folders.
QStringList ephemerisFolders(const QString &here)
{
    // The order is the search order after the working folder: the program's own folder, its
    // augurelle-data subfolder, the share/augurelle folder beside an installed bin folder, then
    // every generic data location with augurelle appended.
    QStringList folders{here, here + QStringLiteral("/augurelle-data"),
                        here + QStringLiteral("/../share/augurelle")};
    for (const QString &data : QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation))
        folders << data + QStringLiteral("/augurelle");
    return folders;
}

// Images are drawn with Qt's painter and fonts, without a display.
std::unique_ptr<QGuiApplication> offscreenPainting(char **argv)
{
    // Qt picks its platform when the QGuiApplication is constructed, so the variable has to be set
    // before the construction below.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Only the command's own French messages on stderr, not Qt's notes
    // about the session it runs in.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &message) {
        // Debug, info and warning messages are dropped; critical and fatal ones get the same
        // augurelle prefix the commands use.
        if (type == QtCriticalMsg || type == QtFatalMsg)
            std::cerr << "augurelle : " << message.toStdString() << '\n';
    });
    // QGuiApplication keeps a reference to its argument count.
    static int noArguments = 1;
    // noArguments is static because the application keeps a reference to it after this function
    // returns; with a count of 1 only argv[0] is read, so the command's own options never reach
    // Qt.
    return std::make_unique<QGuiApplication>(noArguments, argv);
}

// A typed person's place is looked up in the built-in atlas, and a local
// hour converted with the system's time-zone database.
augurelle::BirthSources birthSources()
{
    // Built once and kept for the whole run, since the returned sources hold a pointer to it.
    static const QtZoneRules zones;
    // The atlas is loaded only when a command calls this function, which fills the error text
    // through its argument when loading fails.
    return {[](std::string &error) { return augurelle::BuiltInAtlas(error); }, &zones};
}

QString programFolder()
{
    // An empty path means the executable's folder was not found; the working folder is used
    // instead.
    const std::filesystem::path folder = desktop::executableFolder();
    return folder.empty() ? QDir::currentPath() : QString::fromStdString(folder.string());
}

} // namespace

// Only argv[1] selects a command, so a command word in a later place is not recognised; without
// one, the remaining options are checked and the window opens.
int main(int argc, char **argv)
{
    // Started from the desktop: work in the user's own data folder, made on
    // the first start. Options that only print need no folder.
    if (desktop::takeOption(argc, argv, "--dossier-personnel") &&
        !desktop::hasOption(argc, argv, {"--help", "-h", "--version"}) &&
        !desktop::enterPersonalFolder("augurelle", std::cerr))
        return 1;

    // Each command gets the words after its command word and writes to the streams it is given;
    // its return value becomes the exit status.
    if (argc > 1 && !std::strcmp(argv[1], "--liste")) {
        const std::vector<std::string> arguments(argv + 2, argv + argc);
        return augurelle::RunListCommand(arguments, std::cout, std::cerr, std::filesystem::current_path());
    }
    if (argc > 1 && !std::strcmp(argv[1], "--atlas")) {
        const std::vector<std::string> arguments(argv + 2, argv + argc);
        std::string error;
        // The atlas pointer may be null; the command gets both it and the error text and decides
        // what to report.
        const augurelle::Atlas *atlas = augurelle::BuiltInAtlas(error);
        return augurelle::RunAtlasCommand(arguments, std::cout, std::cerr, atlas, error);
    }
    if (argc > 1 && !std::strcmp(argv[1], "--textes")) {
        const std::vector<std::string> arguments(argv + 2, argv + argc);
        return augurelle::RunTextesCommand(arguments, std::cout, std::cerr);
    }
    if (argc > 1 && !std::strcmp(argv[1], "--ajouter")) {
        const std::vector<std::string> arguments(argv + 2, argv + argc);
        // Help is answered before the lock is taken, so it works even while a window holds the
        // folder.
        if (std::find(arguments.begin(), arguments.end(), "--help") != arguments.end() ||
            std::find(arguments.begin(), arguments.end(), "-h") != arguments.end()) {
            std::cout << augurelle::AddCommandHelp();
            return 0;
        }
        // The same lock as the window's: a window open on these files
        // would not see the new person, and could write over it.
        QLockFile lock(personFilesLockPath(QDir::currentPath()));
        // lockPersonFiles returns a reason only on failure; on success the lock stays held until
        // main returns, after RunAddCommand has written.
        if (const auto why = lockPersonFiles(lock)) {
            std::cerr << "augurelle : " << why->toStdString() << '\n';
            return 1;
        }
        return augurelle::RunAddCommand(arguments, std::cerr, std::filesystem::current_path(),
                                        birthSources());
    }
    if (argc > 1 && !std::strcmp(argv[1], "--tarot")) {
        const std::vector<std::string> arguments(argv + 2, argv + argc);
        // Declared outside the if so the offscreen application lives until RunTarotCommand
        // returns; when no image is asked for, painting stays null and writeImage empty.
        std::unique_ptr<QGuiApplication> painting;
        augurelle::CardImageWriter writeImage;
        if (augurelle::TarotCommandWantsImages(arguments)) {
            painting = offscreenPainting(argv);
            // The PNG is made in memory first and then handed to files::writeFileAtomically in one
            // call, so a failed drawing writes nothing; each failure returns a French message
            // naming the file, and nullopt means success.
            writeImage = [](int card, const std::filesystem::path &file) -> std::optional<std::string> {
                QByteArray bytes;
                QBuffer buffer(&bytes);
                buffer.open(QIODevice::WriteOnly);
                if (!CardPicture(card).save(&buffer, "PNG"))
                    return "l'image « " + file.string() + " » n'a pas pu être dessinée";
                if (const auto reason =
                        files::writeFileAtomically(file, std::string_view(bytes.constData(), bytes.size())))
                    return "l'image « " + file.string() + " » n'a pas pu être écrite : " + *reason;
                return std::nullopt;
            };
        }
        return augurelle::RunTarotCommand(arguments, std::cout, std::cerr, writeImage);
    }
    if (argc > 1 && !std::strcmp(argv[1], "--numerologie")) {
        const std::vector<std::string> arguments(argv + 2, argv + argc);
        return augurelle::RunNumerologyCommand(arguments, std::cout, std::cerr,
                                               std::filesystem::current_path(), birthSources());
    }
    if (argc > 1 && (!std::strcmp(argv[1], "--theme") || !std::strcmp(argv[1], "--biorythmes"))) {
        // --theme and --biorythmes share the image setup; only the theme also needs the ephemeris
        // folders and the locale's decimal separator.
        const bool theme = !std::strcmp(argv[1], "--theme");
        std::vector<std::string> arguments(argv + 2, argv + argc);
        std::unique_ptr<QGuiApplication> painting;
        augurelle::ChartImageWriter writeImage;
        if (augurelle::ThemeCommandWantsImages(arguments)) {
            painting = offscreenPainting(argv);
            writeImage = [](const std::vector<augurelle::DrawOp> &drawing, const std::filesystem::path &file,
                            const std::string &format,
                            const augurelle::DrawingTitle &title) -> std::optional<std::string> {
                const auto error = writeChartImage(
                    drawing, QSize(augurelle::kChartWindowWidth, augurelle::kChartWindowHeight),
                    toQColor(augurelle::kChartWindowBackground), QString::fromStdString(file.string()),
                    QString::fromStdString(format), title);
                if (error) return error->toStdString();
                return std::nullopt;
            };
        }
        if (!theme)
            return augurelle::RunBiorhythmCommand(
                arguments, std::cout, std::cerr, std::filesystem::current_path(), writeImage, birthSources());
        std::vector<std::filesystem::path> folders;
        for (const QString &folder : ephemerisFolders(programFolder()))
            folders.emplace_back(folder.toStdString());
        // decimalPoint gives a QString, so a separator outside ASCII reaches the command as UTF-8
        // bytes through toStdString.
        const QString separator = QLocale::system().decimalPoint();
        return augurelle::RunThemeCommand(arguments, std::cout, std::cerr, std::filesystem::current_path(),
                                          folders, separator.toStdString(), writeImage, birthSources());
    }
    // Arguments are checked left to right and the first match wins: "augurelle --x --help" stops
    // at --x with status 2, while "--help --x" prints the help. Words not starting with two dashes
    // are left to QApplication.
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--help") || !std::strcmp(argv[i], "-h")) {
            QTextStream out(stdout);
            printUsage(out);
            return 0;
        }
        if (!std::strcmp(argv[i], "--version")) {
            QTextStream(stdout) << "augurelle " << kVersion << '\n';
            return 0;
        }
        // For an empty argument argv[i][0] is the terminating zero, so the && stops before
        // argv[i][1] is read.
        if (argv[i][0] == '-' && argv[i][1] == '-') {
            QTextStream err(stderr);
            err << "augurelle : option inconnue « " << QString::fromLocal8Bit(argv[i]) << " »\n";
            printUsage(err);
            return 2;
        }
    }

    // Built only here, after every command and option has returned, so command runs never need a
    // display.
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("augurelle"));
    // The desktop matches the windows with the desktop entry (icon, name).
    QGuiApplication::setDesktopFileName(QStringLiteral("augurelle"));
    QApplication::setApplicationVersion(QLatin1String(kVersion));
    // Closing the last window does not by itself end app.exec(); the connection to failed below
    // ends it with status 1.
    QApplication::setQuitOnLastWindowClosed(false);
    installFrenchQtTranslations(app);

    // Two programs writing the same person files would corrupt them.
    const QString folder = QDir::currentPath();
    // The lock lives as long as main, so it is released only after the event loop has returned.
    QLockFile lock(personFilesLockPath(folder));
    if (const auto why = lockPersonFiles(lock)) {
        QTextStream(stderr) << "augurelle : " << *why << '\n';
        // A QApplication exists by now, so besides standard error the reason is also shown in a
        // message box.
        QMessageBox::warning(nullptr, QStringLiteral("Augurelle"), *why);
        return 1;
    }

    QtPrompts prompts;
    // The shell gets the working folder as the person-files folder and the same ephemeris folders
    // as --theme.
    AppShell shell(prompts, folder, ephemerisFolders(programFolder()));
    QObject::connect(&shell, &AppShell::failed, [] { QApplication::exit(1); });
    prompts.setParent(&shell.splash());
    shell.splash().show();
    // The exit status is the one app.exec() returns, 1 when the shell has signalled failed.
    return app.exec();
}
