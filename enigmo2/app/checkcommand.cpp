/*
 * Runs the --check command. Each file is loaded with chargefichier; a load failure prints its
 * message, sets the exit status to 1 and moves on to the next file. Otherwise every non-empty
 * picture line is tried, and each unloadable picture prints only a warning. Each file ends with
 * its count of questions.
 */
#include "checkcommand.h"

#include "picturearea.h"
#include "questionnaire.h"

#include <filesystem>

int runCheck(const QStringList &files, QTextStream &out)
{
    int status = 0;
    for (const QString &file : files) {
        const std::filesystem::path path = file.toStdString();
        const enigmo::QuestionnaireLoad load = enigmo::chargefichier(path);
        if (!load.ok()) {
            out << file << ": " << QString::fromStdString(load.message) << '\n';
            status = 1;
            continue;
        }
        const enigmo::Questionnaire &questionnaire = load.questionnaire;
        // Relative picture names are taken from the questionnaire's folder,
        // the folder the quiz lists and plays it from.
        const std::filesystem::path folder = std::filesystem::absolute(path).parent_path();
        // Questions are numbered from 1 through nq inclusive.
        for (int k = 1; k <= questionnaire.nq; ++k) {
            const std::string &line = questionnaire.pictureOf(k);
            if (line.empty()) continue;
            QString why;
            const auto picture = enigmo::resolvePicture(line, folder);
            if (loadPictureFile(QString::fromStdString(picture.string()), &why).isNull())
                out << file << ": ligne " << 3 * k - 1 << " : avertissement : l'image « "
                    << QString::fromStdString(line) << " » de la question " << k
                    << " ne peut pas être chargée (" << why << ") ; la question sera posée sans image\n";
        }
        out << file << ": " << questionnaire.nq << " questions\n";
    }
    // The output is flushed before the status goes back to the caller, which may exit at once.
    out.flush();
    return status;
}
