#include "records/examplepersons.h"

#include <fstream>

namespace augurelle {

const std::vector<ExamplePerson> &ExamplePersons()
{
    // Places with their real coordinates (degrees.minutes; longitude
    // negative east of Greenwich), births in the span of the ephemeris.
    static const std::vector<ExamplePerson> persons = {
        {{"Dupont", "Marie", "", "", "", 12, 3, 1950, "Paris", -2.20f, 48.52f, 14.30f}, "Marie"},
        {{"Martin", "Lucien", "Berthier", "", "", 7, 7, 1968, "Lyon", -4.50f, 45.46f, 6.15f}, "Lucien"},
        {{"Lefèvre", "Hélène", "", "Garnier", "Paul", 23, 10, 1982, "Bordeaux", 0.34f, 44.50f, 21.45f},
         "Hélène"},
        {{"Moreau", "Camille", "", "", "", 30, 5, 1975, "Marseille", -5.22f, 43.18f, 9.40f}, "Camille"},
        {{"Garnier", "Théo", "", "", "", 1, 1, 2000, "Strasbourg", -7.45f, 48.35f, 0.05f}, "Théo"},
        {{"Tremblay", "Élise", "", "", "", 15, 8, 1991, "Québec", 71.13f, 46.49f, 17.00f}, "Élise Q."},
    };
    return persons;
}

std::string WriteExamplePersons(const std::filesystem::path &folder)
{
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    for (const char *name : {kPersonFileName, kIndexFileName}) {
        std::ofstream truncate(folder / name, std::ios::binary | std::ios::trunc);
        if (!truncate) return "impossible d'écrire « " + (folder / name).string() + " »";
    }
    // The whole names of the persons written over go with them; the
    // examples' own are written as they are stored.
    std::filesystem::remove(folder / kCompanionFileName, ec);
    OpenFiles files = OpenPersonFiles(folder, {});
    if (!files.persons) return files.error;
    for (const ExamplePerson &example : ExamplePersons())
        if (!files.persons->AppendPerson(example.person, example.label))
            return "impossible d'écrire les personnes d'exemple dans « " + folder.string() + " »";
    CloseAllFiles(files);
    return {};
}

} // namespace augurelle
