// One change of a stored person, as the main window makes it (the person
// files and their companion "Augurel.nom"), for the fault-injection tests
// (tests/faultshim). On failure, prints on standard error the message the
// window shows, and returns 1.
//
//   augurelle_fault_person FOLDER rewrite|blank RECORD
#include "records/personfiles.h"

#include <cstdlib>
#include <iostream>
#include <string>

using namespace augurelle;

int main(int argc, char **argv)
{
    if (argc != 4) {
        std::cerr << "Utilisation : augurelle_fault_person DOSSIER rewrite|blank FICHE\n";
        return 2;
    }
    OpenFiles files = OpenPersonFiles(argv[1], {});
    if (!files.persons) {
        std::cerr << files.error << '\n';
        return 1;
    }
    const std::string change = argv[2];
    const int record = std::atoi(argv[3]);
    bool done = false;
    const char *what = "";
    if (change == "rewrite") {
        // Texts longer than their fields and outside Windows-1252: the
        // companion is written too.
        PersonRecord person = files.persons->ReadPerson(record);
        person.lastName = "Réécrit-Ωmega de La Tour d'Auvergne";
        person.firstName = "Marie-Bernadette";
        person.birthPlace = "Ailleurs";
        person.timeZone = "Europe/Paris";
        person.year += 1;
        done = files.persons->RewritePerson(record, person);
        what = "La fiche n'a pas pu être réécrite";
    } else if (change == "blank") {
        done = files.persons->BlankPerson(record);
        what = "La fiche n'a pas pu être effacée";
    } else {
        std::cerr << "changement inconnu « " << change << " »\n";
        return 2;
    }
    if (!done) {
        std::cerr << what << " : " << files.persons->lastError() << ".\n";
        return 1;
    }
    return 0;
}
