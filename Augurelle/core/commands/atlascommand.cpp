/*
 * Runs the --atlas command: it looks for help first, then turns the other arguments into one place
 * name, refusing any "--" option. It then searches the atlas and prints each match as one
 * tab-separated line. Exit status 2 is reserved for argument mistakes, which are detected before
 * the atlas is touched; 1 covers an unreadable atlas and an empty search.
 */
#include "commands/atlascommand.h"

#include "study/numbertext.h"

namespace augurelle {

std::string AtlasCommandHelp()
{
    return "Utilisation : augurelle --atlas NOM\n"
           "\n"
           "Cherche NOM dans l'atlas des lieux (les lieux de mille habitants ou plus) et\n"
           "affiche jusqu'à 20 lieux, un par ligne : NOM, PAYS, LATITUDE, LONGITUDE et\n"
           "FUSEAU séparés par des tabulations (UTF-8) ; le nom du lieu, le code de son\n"
           "pays (ISO 3166, deux lettres), la latitude et la longitude en degrés,minutes\n"
           "comme les fiches les gardent (48,51 est 48° 51′ ; le sud et l'est sont\n"
           "négatifs), puis son fuseau horaire (Europe/Paris).\n"
           "\n"
           "La recherche ne tient compte ni des accents ni des majuscules ; blancs,\n"
           "tirets, apostrophes et points y comptent pour un seul blanc, et « St » et\n"
           "« Ste » s'y lisent « Saint » et « Sainte ». Elle porte sur le nom du lieu,\n"
           "son nom en lettres simples et ses noms français (« Londres », « Anvers »).\n"
           "Viennent d'abord les lieux dont un nom est celui cherché, puis ceux dont un\n"
           "nom commence ainsi, chaque groupe du lieu le plus peuplé au moins peuplé.\n"
           "Le code d'un pays après une virgule ne garde que ce pays : « Paris, FR ».\n"
           "Plusieurs mots forment un seul nom : augurelle --atlas New York.\n"
           "\n"
           "Sort avec 0, avec 1 quand aucun lieu ne correspond, avec 2 sans NOM.\n"
           "\n"
           "Atlas des lieux : GeoNames (www.geonames.org), licence CC BY 3.0.\n";
}

int RunAtlasCommand(const std::vector<std::string> &arguments, std::ostream &out, std::ostream &err,
                    const Atlas *atlas, const std::string &atlasError)
{
    std::string name;
    // Help gets its own pass before anything else, so "-h" anywhere, even after an unknown option
    // or with no name, prints the help and returns 0.
    for (const std::string &argument : arguments) {
        if (argument == "--help" || argument == "-h") {
            out << AtlasCommandHelp();
            return 0;
        }
    }
    for (const std::string &argument : arguments) {
        // Only arguments starting with "--" are refused here; a single-dash word such as "-x"
        // becomes part of the name.
        if (argument.starts_with("--")) {
            err << "augurelle : option inconnue « " << argument << " »\n" << AtlasCommandHelp();
            return 2;
        }
        // Words are joined with one blank and no leading blank: {"New", "York"} gives "New York".
        name += (name.empty() ? "" : " ") + argument;
    }
    // The folded name is tested, not the raw one, so a name that folds to nothing counts as
    // missing and returns 2.
    if (FoldPlaceName(name).empty()) {
        err << "augurelle : --atlas attend le nom d'un lieu\n" << AtlasCommandHelp();
        return 2;
    }
    // The name is checked before the atlas, so a missing name still returns 2 when the atlas could
    // not be read.
    if (!atlas) {
        err << "augurelle : " << atlasError << '\n';
        return 1;
    }
    const std::vector<PlaceMatch> matches = atlas->Search(name);
    if (matches.empty()) {
        err << "augurelle : aucun lieu de l'atlas ne correspond à « " << name << " »\n";
        return 1;
    }
    for (const PlaceMatch &match : matches) {
        const Place &place = *match.place;
        // BirthFieldsOfOptions builds --lieu-atlas coordinates with these same calls, so a printed
        // latitude or longitude reads back as the person fields would hold it.
        out << place.name << '\t' << place.countryCode << '\t' << shortestText(LatitudeDegMin(place), ",")
            << '\t' << shortestText(LongitudeDegMin(place), ",") << '\t' << place.timeZone << '\n';
    }
    return 0;
}

} // namespace augurelle
