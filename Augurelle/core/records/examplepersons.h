// A few persons for a newcomer to pick at once, written by the program's
// own record code into a new data folder.
#pragma once

#include "records/personfiles.h"

#include <filesystem>
#include <string>
#include <vector>

namespace augurelle {

struct ExamplePerson {
    PersonRecord person;
    std::string label;
};

const std::vector<ExamplePerson> &ExamplePersons();

// Writes "Augurel.don" and "Augurel.ret" with the example persons into
// `folder`, replacing files of those names. Returns an error text, empty
// on success.
std::string WriteExamplePersons(const std::filesystem::path &folder);

} // namespace augurelle
