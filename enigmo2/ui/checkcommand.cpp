/*
 * Checks questionnaire files from the command line and writes its findings to out, one line per
 * finding, each led by the file's name. A file that fails to load gets its problems reported and
 * sets the returned status to 1; checking then goes on with the next file. A file that loads is
 * scanned question by question. It gets a warning for each picture that cannot be loaded at the
 * quiz's picture size and for each answer that is blank. A summary line follows with its number of
 * questions and of multiple-choice ones. Warnings alone leave the status at 0.
 */
#include "ui/checkcommand.h"

#include "core/questionnaire.h"
#include "core/text.h"
#include "platform/pictureloader.h"
#include "ui/picturearea.h"
#include "widgets/windowfont.h"

#include <filesystem>
#include <string>
#include <vector>

namespace {

// The picture area of the quiz window, where pictures are shown.
const QSize kPictureArea = twipsRect(0, 0, PictureArea::kWidthTwips, PictureArea::kHeightTwips).size();

QString q(const std::string &utf8)
{
    return QString::fromStdString(utf8);
}

} // namespace

int runCheck(const QStringList &files, QTextStream &out)
{
    int status = 0;
    for (const QString &file : files) {
        const std::filesystem::path path = file.toStdString();
        const enigmo::QuestionnaireLoad load = enigmo::chargefichier(path);
        if (!load.ok()) {
            // Every faulty multiple-choice line is said, each with its line.
            const std::vector<std::string> problems =
                load.choiceProblems.empty() ? std::vector<std::string>{load.message} : load.choiceProblems;
            for (const std::string &problem : problems)
                out << file << ": " << q(problem) << '\n';
            status = 1;
            continue;
        }
        const enigmo::Questionnaire &questionnaire = load.questionnaire;
        // Relative picture names are taken from the questionnaire's folder,
        // the folder the quiz lists and plays it from.
        const std::filesystem::path folder = std::filesystem::absolute(path).parent_path();
        for (int k = 1; k <= questionnaire.nq; ++k) {
            const std::string &line = questionnaire.pictureOf(k);
            if (!line.empty()) {
                QString why;
                const auto picture = enigmo::resolvePicture(line, folder);
                if (loadPictureFile(q(picture.string()), kPictureArea, &why).isNull())
                    out << file << ": ligne " << 3 * k - 1 << " : avertissement : l'image « " << q(line)
                        << " » de la question " << k << " ne peut pas être chargée (" << why
                        << ") ; la question sera posée sans image\n";
            }
            // A blank answer is only warned about and leaves the status unchanged.
            if (enigmo::answerIsBlank(questionnaire.answerOf(k)))
                out << file << ": ligne " << 3 * k + 1 << " : avertissement : la réponse de la question " << k
                    << " est vide ou faite de blancs : personne ne pourra la taper\n";
        }
        // French uses the singular for 0 and for 1.
        out << file << ": " << questionnaire.nq << (questionnaire.nq < 2 ? " question" : " questions");
        if (const int choices = enigmo::countChoiceQuestions(questionnaire); choices > 0)
            out << " (dont " << choices << " à choix multiples)";
        out << '\n';
    }
    out.flush();
    return status;
}
