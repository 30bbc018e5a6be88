// Writes the example person files into the folder given on the command
// line; the build runs it for the data folder shipped beside the program.
#include "records/examplepersons.h"

#include <iostream>

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::cerr << "Utilisation : augurelle-exemples DOSSIER\n";
        return 2;
    }
    const std::string error = augurelle::WriteExamplePersons(argv[1]);
    if (!error.empty()) {
        std::cerr << "augurelle-exemples : " << error << '\n';
        return 1;
    }
    return 0;
}
