// What the chart tests share: the shipped ephemeris files opened
// read-only, a person typed as in the main window and prepared, and the
// example persons' fields.
#pragma once

#include "astro/ephemeris.h"
#include "records/recordstore.h"
#include "study/studyinput.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

struct ShippedFiles {
    std::unique_ptr<augurelle::FileStore> sun, planets;
    augurelle::Ephemeris ephemeris() const { return {sun.get(), planets.get()}; }
};

inline ShippedFiles shippedFiles()
{
    const std::filesystem::path resources = AUGURELLE_RESOURCES;
    std::string error;
    ShippedFiles files{
        augurelle::FileStore::open(resources / "Soleil.pdb", augurelle::FileStore::Mode::ReadOnly, error),
        augurelle::FileStore::open(resources / "Planet.pdb", augurelle::FileStore::Mode::ReadOnly, error)};
    EXPECT_TRUE(files.sun && files.planets) << error;
    return files;
}

inline augurelle::StudyInput person(const augurelle::PersonFields &fields)
{
    augurelle::StudyInput input;
    EXPECT_FALSE(augurelle::ReadFields(fields, input));
    augurelle::Affichage(input);
    return input;
}

inline const augurelle::PersonFields kMarie{"Dupont", "Marie", "Paris", "48,52", "-2,20", "12/03/1950", "14,30"};
inline const augurelle::PersonFields kSouth{"Silva", "Ana", "Rio", "-22,54", "43,12", "05/11/1988", "23,05"};
