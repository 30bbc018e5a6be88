// augurelle --tarot: a card's text at a position, the card pictures as
// files, or a draw of one of the four spreads.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace augurelle {

// Writes the picture of `card` to `file` as PNG; the French reason when it cannot.
using CardImageWriter = std::function<std::optional<std::string>(int card, const std::filesystem::path &file)>;

// Whether these arguments (those after "--tarot") ask for the pictures.
bool TarotCommandWantsImages(const std::vector<std::string> &arguments);

// Returns the exit status: 0 done, 1 refused (message on `err`), 2 usage.
int RunTarotCommand(const std::vector<std::string> &arguments, std::ostream &out, std::ostream &err,
                    const CardImageWriter &writeImage = {});

std::string TarotCommandHelp();

} // namespace augurelle
