/*
 * Runs two windowless modes: the numerology study as text, and one month's biorhythm chart as
 * image files. Both modes share the help block on how to name a person. Each Run function parses
 * its arguments against its valued options and answers --help with exit 0. It then checks its own
 * options and only after that gets the prepared StudyInput from PersonOfOptions, whose status it
 * passes on. Numerology writes its text to `out`. Biorhythms record the drawing once and hand the
 * recorded operations to the image writer for each format asked for.
 */
#include "commands/numerologycommand.h"

#include "biorhythm/biorhythm.h"
#include "chart/wheel.h"
#include "commands/commandline.h"
#include "numerology/numerologystudy.h"

#include <cctype>

namespace augurelle {

namespace {

// The person part of both modes' help; BirthOptionsHelp sits between the typed fields and
// --personne, so the atlas and local-time options read as more ways of typing the person.
std::string personHelp()
{
    return "La personne, tapée comme dans la fenêtre principale :\n"
           "  --nom NOM  --prenom PRÉNOM  --lieu LIEU\n"
           "  --latitude DD,mm  --longitude DD,mm  (facultatives)\n"
           "  --date JJ/MM/AAAA    date de naissance\n"
           "  --heure HH,mm        heure de naissance en temps universel (0 h si elle manque)\n" +
           BirthOptionsHelp() +
           "ou une personne enregistrée dans les fiches du dossier courant :\n"
           "  --personne NOM       le nom sous lequel elle figure dans la liste\n";
}

} // namespace

// Printed for --help and also given to ParseCommandLine, which shows it after an unknown option.
std::string NumerologyCommandHelp()
{
    return std::string("Utilisation : augurelle --numerologie [PERSONNE] [--mere NOM] [--marie O|N]\n"
                       "                              [--conjoint NOM] [--conjoint-prenom PRÉNOM]\n"
                       "\n"
                       "Affiche le « Tableau des Résultats » de l'étude numérologique, une ligne vide,\n"
                       "puis les textes du bouton « Détails » (fins de ligne CR LF, comme la fenêtre).\n"
                       "Rien n'est demandé et rien n'est écrit dans les fiches.\n"
                       "\n") +
           personHelp() +
           "\n"
           "  --mere NOM              nom de jeune fille de la mère\n"
           "  --marie O|N             marié(e) ou non ; une personne tapée ne l'est pas\n"
           "                          sans --marie O, une personne enregistrée l'est quand\n"
           "                          sa fiche porte le nom du conjoint\n"
           "  --conjoint NOM          nom du conjoint\n"
           "  --conjoint-prenom PRÉNOM  prénom du conjoint\n"
           "Pour une personne enregistrée, ces options remplacent ce que dit sa fiche ;\n"
           "un nom qui n'est ni donné ni dans la fiche compte pour rien.\n"
           "\n"
           "Code de sortie : 0 si l'étude est faite, 1 sinon (le message dit pourquoi),\n"
           "2 pour une option inconnue ou incomplète.\n";
}

int RunNumerologyCommand(const std::vector<std::string> &arguments, std::ostream &out, std::ostream &err,
                         const std::filesystem::path &folder, const BirthSources &sources)
{
    // The mode has no flags: --personne, --mere, --marie and the spouse options all need a value,
    // like the person options.
    const auto line = ParseCommandLine(
        arguments, PersonOptionsAnd({"--personne", "--mere", "--marie", "--conjoint", "--conjoint-prenom"}),
        {}, err, NumerologyCommandHelp());
    // ParseCommandLine has already said why on `err`.
    if (!line) return 2;
    if (line->help) {
        out << NumerologyCommandHelp();
        return 0;
    }
    // Left empty when --marie is absent, so the default below can depend on whether the person is
    // stored.
    std::optional<bool> marriedAnswer;
    if (line->has("--marie")) {
        // Blanks are trimmed and letters uppercased, so " o " reads as "O"; anything else, an
        // empty value included, exits with 2 before any person is looked up.
        std::string answer = trimBlanks(line->value("--marie"));
        for (char &c : answer)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (answer != "O" && answer != "N") {
            err << "augurelle : --marie attend O (marié) ou N (non marié), pas « " << line->value("--marie")
                << " »\n";
            return 2;
        }
        marriedAnswer = answer == "O";
    }
    int status = 0;
    // Only --date is required of a typed person; a failure leaves `status` at 1 or 2 as
    // PersonOfOptions set it.
    auto input = PersonOfOptions(*line, folder, {"--date"}, sources, {false, false}, err, status);
    if (!input) return status;
    // Applied after the person is prepared, so for a stored person a given option overrides its
    // record, and an option not given keeps what the record says.
    if (line->has("--mere")) input->motherMaidenName = line->value("--mere");
    if (line->has("--conjoint")) input->spouseLastName = line->value("--conjoint");
    if (line->has("--conjoint-prenom")) input->spouseFirstName = line->value("--conjoint-prenom");
    // A stored person is married when its record (or the options) give a
    // spouse's surname; a typed one only when told so.
    const bool married =
        marriedAnswer.value_or(input->fromFile && !trimBlanks(input->spouseLastName).empty());
    // Only the names, the married state and the birth date feed the numbers; the place and hour
    // play no part here.
    const NumerologyResult result =
        NumerologyNumbers(NumerologyNamesOf(*input), married, static_cast<int>(input->day),
                          static_cast<int>(input->month), static_cast<int>(input->year));
    // Ends of line are CR LF as in the window: the results, CR LF twice (end of line and an empty
    // line), the details, then a final CR LF.
    out << ResultsText(result) << "\r\n\r\n" << DetailsText(result) << "\r\n";
    return 0;
}

// Printed for --help and shown by ParseCommandLine after an unknown option.
std::string BiorhythmCommandHelp()
{
    return std::string("Utilisation : augurelle --biorythmes [PERSONNE] --mois MM/AAAA --png FICHIER\n"
                       "                             [--svg FICHIER] [--pdf FICHIER]\n"
                       "\n"
                       "Écrit les biorythmes d'un mois tels que la fenêtre les trace (736 × 521\n"
                       "points) : les courbes de l'intellect (33 jours), de l'émotion (28 jours)\n"
                       "et du physique (23 jours), avec les jours « Critique ».\n"
                       "\n") +
           personHelp() +
           "\n"
           "  --mois MM/AAAA       le mois de l'étude (3/2025 se lit mars 2025)\n"
           "  --png FICHIER        l'image en PNG, en SVG ou en PDF ; il en faut au moins\n"
           "  --svg FICHIER        une, et plusieurs peuvent se suivre\n"
           "  --pdf FICHIER\n"
           "\n"
           "Code de sortie : 0 si l'image est écrite, 1 sinon (le message dit pourquoi),\n"
           "2 pour une option inconnue ou incomplète.\n";
}

// Usage errors are all caught before the person files are read, so a wrong command line never
// reaches PersonOfOptions.
int RunBiorhythmCommand(const std::vector<std::string> &arguments, std::ostream &out, std::ostream &err,
                        const std::filesystem::path &folder, const ChartImageWriter &writeImage,
                        const BirthSources &sources)
{
    const auto line =
        ParseCommandLine(arguments, PersonOptionsAnd({"--personne", "--mois", "--png", "--svg", "--pdf"}), {},
                         err, BiorhythmCommandHelp());
    if (!line) return 2;
    if (line->help) {
        out << BiorhythmCommandHelp();
        return 0;
    }
    // The month and at least one output file are required here, not by ParseCommandLine, which
    // only knows which options take a value.
    if (!line->has("--mois")) {
        err << "augurelle : il manque --mois MM/AAAA\n";
        return 2;
    }
    if (!line->has("--png") && !line->has("--svg") && !line->has("--pdf")) {
        err << "augurelle : il manque le fichier de l'image (--png, --svg ou --pdf)\n";
        return 2;
    }
    // A month that is given but cannot be read fails the study (1) instead of being a usage error;
    // StudyMonthRefusal gives the reason.
    const auto month = ReadStudyMonth(line->value("--mois"));
    if (!month) {
        err << "augurelle : " << StudyMonthRefusal(line->value("--mois")) << '\n';
        return 1;
    }
    int status = 0;
    const auto input = PersonOfOptions(*line, folder, {"--date"}, sources, {false, false}, err, status);
    if (!input) return status;

    // The chart is drawn once into a recording canvas; each format replays the same recorded
    // operations, so PNG, SVG and PDF show one drawing.
    RecordingCanvas drawing;
    ChartDrawing d(drawing);
    DrawBiorhythmHeading(d, *input);
    DrawBiorhythmMonth(d, *input, *month);
    // Formats are written in the fixed order png, svg, pdf; the first failure stops with 1, and
    // files already written stay.
    for (const char *format : {"png", "svg", "pdf"}) {
        const std::string option = std::string("--") + format;
        if (!line->has(option)) continue;
        // A missing writer is only noticed once a format is asked for, which the earlier check
        // ensures.
        if (!writeImage) {
            err << "augurelle : les images ne peuvent pas être écrites ici\n";
            return 1;
        }
        // The writer returns a message when it fails and nothing on success.
        if (const auto error =
                writeImage(drawing.ops(), line->value(option), format, BiorhythmImageTitle(*input, *month))) {
            err << "augurelle : " << *error << '\n';
            return 1;
        }
    }
    return 0;
}

} // namespace augurelle
