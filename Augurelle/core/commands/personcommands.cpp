/*
 * Serves "--liste" and "--ajouter" over the person files of a folder. Listing opens the files
 * read-only and only warns when they disagree. It prints each list entry's record turned back into
 * the text fields the window shows. Adding first settles everything that needs no file: the
 * options, the atlas place and local time, the window's field checks and the label. Only then does
 * it open the files for writing, refuse a label already used, rebuild the labels when the files
 * disagree, and append the record.
 */
#include "commands/personcommands.h"

#include "commands/commandline.h"
#include "records/personfiles.h"
#include "study/studyinput.h"

#include <system_error>

namespace augurelle {

namespace {

// A value of the list: tabs and line ends inside it would break the line
// into fields, so they become blanks.
std::string cell(std::string text)
{
    for (char &c : text)
        if (c == '\t' || c == '\n' || c == '\r') c = ' ';
    return text;
}

// Only spaces at the end go: a padded label "ANNE    " prints as "ANNE", while leading blanks
// stay.
std::string withoutTrailingBlanks(std::string text)
{
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text;
}

} // namespace

// The help's column list and number forms describe what RunListCommand prints.
std::string ListCommandHelp()
{
    return "Utilisation : augurelle --liste\n"
           "\n"
           "Affiche les personnes enregistrées dans les fiches du dossier courant\n"
           "(« Augurel.don » et « Augurel.ret », avec leurs noms entiers de « Augurel.nom »),\n"
           "une par ligne, dans l'ordre de la liste :\n"
           "NOM DANS LA LISTE, NOM, PRÉNOM, LIEU, JJ/MM/AAAA, HEURE, LATITUDE, LONGITUDE,\n"
           "séparés par des tabulations. Les nombres s'écrivent comme dans les champs\n"
           "(14,3 pour 14 h 30 ; -2,2 pour 2° 20′ E). Les fiches ne sont pas modifiées.\n"
           "\n"
           "Code de sortie : 0, ou 1 si les fiches ne peuvent pas être lues.\n";
}

std::string AddCommandHelp()
{
    return std::string("Utilisation : augurelle --ajouter --nom NOM [--prenom PRÉNOM] [--lieu LIEU]\n"
                       "                         (--latitude DD,mm --longitude DD,mm | --lieu-atlas NOM)\n"
                       "                         --date JJ/MM/AAAA (--heure HH,mm | --heure-locale HH,mm)\n"
                       "                         [--fuseau ZONE] [--heure-ete O|N] [--etiquette NOM]\n"
                       "\n"
                       "Enregistre une personne dans les fiches du dossier courant, comme « O.K. »\n"
                       "puis « O » dans la fenêtre principale : mêmes vérifications, mêmes fiches.\n"
                       "  --latitude DD,mm     degrés,minutes ; négative au sud\n"
                       "  --longitude DD,mm    degrés,minutes ; négative à l'est\n"
                       "  --heure HH,mm        heure de naissance, en temps universel (TU)\n") +
           BirthOptionsHelp() +
           "  --etiquette NOM      le nom montré dans la liste : 8 caractères au plus, qu'aucune\n"
           "                       autre personne n'y porte déjà (majuscules ou non) ; par\n"
           "                       défaut le prénom, coupé à 8 caractères\n"
           "\n"
           "N'affiche rien en cas de succès. Code de sortie : 0 si la personne est\n"
           "enregistrée, 1 sinon (le message dit pourquoi), 2 pour une option inconnue,\n"
           "incomplète ou manquante.\n";
}

// Exits 0 with no output when no person file is there yet, 1 when the existing files cannot be
// opened.
int RunListCommand(const std::vector<std::string> &arguments, std::ostream &out, std::ostream &err,
                   const std::filesystem::path &folder)
{
    // No valued options and no flags: any argument other than help is unknown and exits with 2.
    const auto line = ParseCommandLine(arguments, {}, {}, err, ListCommandHelp());
    if (!line) return 2;
    if (line->help) {
        out << ListCommandHelp();
        return 0;
    }
    std::error_code ec;
    // With the error_code form, a path that cannot be examined counts as absent, so a folder
    // without either file prints nothing and succeeds.
    if (!std::filesystem::exists(folder / kPersonFileName, ec) &&
        !std::filesystem::exists(folder / kIndexFileName, ec))
        return 0; // nobody stored here yet
    std::string error;
    const auto persons = OpenPersonFilesReadOnly(folder, error);
    if (!persons) {
        err << "augurelle : " << error << '\n';
        return 1;
    }
    // A disagreement is only a warning: listing goes on with the persons that have a list entry
    // and still exits 0.
    if (const PersonFilesSurvey survey = persons->Survey(); !survey.agree())
        err << "augurelle : les fiches ne s'accordent pas : " << survey.disagreement()
            << " Seules les personnes qui ont un nom dans la liste sont affichées ; la fenêtre principale, "
               "ou "
               "« augurelle --ajouter », reconstruit la liste.\n";
    // Each entry's record number fetches its record; LoadRecord and FieldsOf turn it into the same
    // text the fields show, e.g. 14,3 for 14 h 30.
    for (const PersonListEntry &entry : persons->LoadPersonList()) {
        StudyInput person;
        LoadRecord(person, persons->ReadPerson(entry.recordNumber));
        const PersonFields fields = FieldsOf(person);
        // The label is trimmed before tabs and line ends are blanked, so each line keeps exactly
        // eight fields.
        out << cell(withoutTrailingBlanks(entry.label)) << '\t' << cell(fields.lastName) << '\t'
            << cell(fields.firstName) << '\t' << cell(fields.birthPlace) << '\t' << cell(fields.date) << '\t'
            << cell(fields.hour) << '\t' << cell(fields.latitude) << '\t' << cell(fields.longitude) << '\n';
    }
    return 0;
}

int RunAddCommand(const std::vector<std::string> &arguments, std::ostream &err,
                  const std::filesystem::path &folder, const BirthSources &sources)
{
    const auto line =
        ParseCommandLine(arguments, PersonOptionsAnd({"--etiquette"}), {}, err, AddCommandHelp());
    if (!line) return 2;
    // FirstMissing accepts --lieu-atlas for the coordinates and --heure-locale for --heure, and
    // names the pair in the message; the help follows.
    if (const auto missing =
            FirstMissing(*line, {"--nom", "--latitude", "--longitude", "--date", "--heure"})) {
        err << "augurelle : il manque " << *missing << "\n" << AddCommandHelp();
        return 2;
    }
    StudyInput input;
    int status = 0;
    std::string zone;
    // Resolves the atlas place and the local time into plain fields; `zone` gets the zone used, or
    // "" when none.
    const auto fields = BirthFieldsOfOptions(*line, sources, zone, err, status);
    if (!fields) return status;
    // The window's own checks; a refused field exits with 1 and its message.
    if (const auto error = ReadFields(*fields, input)) {
        err << "augurelle : " << error->message << '\n';
        return 1;
    }
    input.timeZone = zone;
    // A label given is stored as given or not at all: cut or changed, it
    // would not find the person again (--personne). The first name taken
    // by default is cut as the window's proposal is.
    const bool labelGiven = line->has("--etiquette");
    // A default first name skips LabelRefusal; only a given label is checked, since it must be
    // stored unchanged to be found again.
    const std::string label = labelGiven ? line->value("--etiquette") : input.firstName;
    if (const auto refusal = labelGiven ? LabelRefusal(label) : std::nullopt) {
        err << "augurelle : --etiquette " << *refusal << ".\n";
        return 1;
    }

    // Files are opened only after every check that needs no file, so a person refused for a field
    // or label never touches them.
    OpenFiles files = OpenPersonFiles(folder, {});
    if (!files.persons) {
        err << "augurelle : les fiches des personnes (Augurel.don, Augurel.ret, Augurel.nom) ne peuvent pas "
               "être ouvertes "
               "dans « "
            << folder.string() << " » : " << files.error << '\n';
        return 1;
    }
    // Two lines of the same name: --personne would only ever find the first.
    if (const auto same = FindSameLabel(files.persons->LoadPersonList(), label)) {
        // The record already holding the label is read so the message can name that person.
        const PersonRecord other = files.persons->ReadPerson(same->recordNumber);
        err << "augurelle : « " << trimBlanks(ListedLabel(label)) << " » est déjà le nom de "
            << trimBlanks(other.firstName + " " + other.lastName)
            << " dans la liste ; donnez à cette personne un autre nom avec --etiquette.\n";
        return 1;
    }
    // A disagreement is repaired before appending, and only after the duplicate check; if the
    // rebuild fails, nothing is appended.
    if (const PersonFilesSurvey survey = files.persons->Survey(); !survey.agree()) {
        if (!files.persons->RebuildLabels()) {
            err << "augurelle : les fiches ne s'accordent pas (" << survey.disagreement()
                << ") et la liste n'a pas pu être reconstruite : " << files.persons->lastError() << ".\n";
            return 1;
        }
        err << "augurelle : les fiches ne s'accordaient pas : " << survey.disagreement()
            << " La liste des personnes a été reconstruite (celles qui n'y avaient pas de nom y prennent "
               "leur "
               "prénom) ; aucune personne n'a été écrasée.\n";
    }
    // RecordOf gives the record as the window would store it; a failure exits with 1 and the
    // files' last error.
    if (!files.persons->AppendPerson(RecordOf(input), label)) {
        err << "augurelle : la personne n'a pas pu être enregistrée : " << files.persons->lastError()
            << ".\n";
        return 1;
    }
    return 0;
}

} // namespace augurelle
