// enigmo2: a quiz over questionnaire files. Without arguments it opens the
// quiz window in the working folder; "--check" serves authors of
// questionnaires from the command line.
#include "core/commandline.h"
#include "core/random.h"
#include "desktop/personalfolder.h"
#include "ui/checkcommand.h"
#include "ui/form1.h"
#include "ui/quizpresenter.h"
#include "widgets/prompts.h"
#include "widgets/translations.h"

#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QLocale>
#include <QScreen>
#include <QStandardPaths>
#include <QTextStream>

#include <cstring>
#include <iostream>
#include <string>
#include <vector>

namespace {

constexpr const char *kVersion = PROGRAM_VERSION;

void printUsage(QTextStream &out)
{
    out << "Utilisation : enigmo2 [--dossier-personnel] [--check FICHIER...] [--help] [--version]\n"
           "\n"
           "Sans argument, ouvre le jeu de questions dans le dossier courant : les\n"
           "questionnaires proposés sont les fichiers « *.enq » de ce dossier.\n"
           "\n"
           "  --dossier-personnel travaille dans le dossier de données personnel,\n"
           "                      ~/.local/share/enigmo2 (ou $XDG_DATA_HOME/enigmo2),\n"
           "                      créé au premier lancement avec les questionnaires,\n"
           "                      leurs images et l'aide livrés avec le jeu\n"
           "  --check FICHIER...  lit chaque questionnaire comme le jeu le lirait et\n"
           "                      affiche « FICHIER: N questions » (et combien sont à\n"
           "                      choix multiples) ou chaque problème qui l'empêche\n"
           "                      d'être joué, avec son numéro de ligne ;\n"
           "                      une image illisible est signalée comme avertissement.\n"
           "                      Code de sortie : 0 si tous les fichiers sont jouables,\n"
           "                      1 sinon.\n"
           "  --help              affiche cette aide\n"
           "  --version           affiche la version\n";
}

// Where the help file is looked for: the working folder, then beside the
// program, then the installed data folders.
QStringList helpFolders()
{
    QStringList folders{QDir::currentPath(), QCoreApplication::applicationDirPath(),
                        QCoreApplication::applicationDirPath() + QStringLiteral("/enigmo2-data"),
                        QCoreApplication::applicationDirPath() + QStringLiteral("/../share/enigmo2")};
    for (const QString &data : QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation))
        folders << data + QStringLiteral("/enigmo2");
    return folders;
}

} // namespace

int main(int argc, char **argv)
{
    // Started from the desktop: work in the user's own data folder, made on
    // the first start. Options that only print need no folder.
    if (desktop::takeOption(argc, argv, "--dossier-personnel") &&
        !desktop::hasOption(argc, argv, {"--help", "-h", "--version"}) &&
        !desktop::enterPersonalFolder("enigmo2", std::cerr))
        return 1;

    const enigmo::CommandLineChoice choice =
        enigmo::ReadCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    switch (choice.action) {
    case enigmo::CommandLineChoice::Action::Help: {
        QTextStream out(stdout);
        printUsage(out);
        return 0;
    }
    case enigmo::CommandLineChoice::Action::Version:
        QTextStream(stdout) << "enigmo2 " << kVersion << '\n';
        return 0;
    case enigmo::CommandLineChoice::Action::UnknownOption: {
        QTextStream err(stderr);
        err << "enigmo2 : option inconnue « " << QString::fromLocal8Bit(choice.unknownOption) << " »\n";
        printUsage(err);
        return 2;
    }
    case enigmo::CommandLineChoice::Action::CheckWithoutFile:
        QTextStream(stderr) << "enigmo2 : --check attend au moins un fichier à vérifier\n";
        return 2;
    case enigmo::CommandLineChoice::Action::Check: {
        QStringList checked;
        for (const std::string &file : choice.files)
            checked << QString::fromLocal8Bit(file);
        // Pictures are decoded without any display.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        QGuiApplication app(argc, argv);
        QTextStream out(stdout);
        return runCheck(checked, out);
    }
    case enigmo::CommandLineChoice::Action::Play:
        break;
    }

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("enigmo2"));
    // The desktop matches the windows with the desktop entry (icon, name).
    QGuiApplication::setDesktopFileName(QStringLiteral("enigmo2"));
    QApplication::setApplicationVersion(QLatin1String(kVersion));
    installFrenchQtTranslations(app);

    enigmo::ClockRandom random;
    enigmo::QuizPresenter presenter(random, QLocale().decimalPoint().toStdString());
    QtPrompts prompts;
    Form1 window(presenter, prompts, QDir::currentPath(), helpFolders());
    prompts.setParent(&window);
    window.start();
    // Without a window manager "maximised" is only a wish: give the size too.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        window.setGeometry(screen->availableGeometry());
    window.showMaximized();
    return app.exec();
}
