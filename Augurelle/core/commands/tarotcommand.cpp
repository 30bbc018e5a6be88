/*
 * Runs "--tarot" in one of three modes chosen by its options: one card's text, a draw of a spread,
 * or every card image written to a folder. RunTarotCommand parses the arguments and requires
 * exactly one of --carte, --tirage and --images. It refuses options that belong to another mode,
 * then hands off to runCard, runDraw or runImages. Numbers are read by wholeNumber, which accepts
 * only an optional sign and digits. A draw with --graine uses a seeded generator, so the same seed
 * repeats the draw; without it the clock decides.
 */
#include "commands/tarotcommand.h"

#include "commands/commandline.h"
#include "tarot/tarot.h"
#include "text/systemerror.h"

#include <algorithm>
#include <charconv>
#include <system_error>

namespace augurelle {

namespace {

// A whole number written alone (an optional sign and digits).
template <typename Number> std::optional<Number> wholeNumber(const std::string &text)
{
    // A leading '+' is skipped here because from_chars does not take one. "+7" gives 7, while "",
    // "+", "++7", " 7" or "12a" give nothing. A value out of range also gives nothing, and for an
    // unsigned type so does "-3".
    Number value{};
    const char *first = text.data();
    const char *last = text.data() + text.size();
    if (first != last && *first == '+') ++first;
    const auto [end, error] = std::from_chars(first, last, value);
    if (first == last || error != std::errc() || end != last) return std::nullopt;
    return value;
}

// The words --tirage accepts, matched exactly: case counts and "bohemiens" has no accent.
struct SpreadWord {
    const char *word;
    Spread spread;
};
constexpr SpreadWord kSpreadWords[] = {{"croix", Spread::Cross},
                                       {"arbre", Spread::TreeOfLife},
                                       {"bohemiens", Spread::Bohemians},
                                       {"celtique", Spread::CelticCross}};

// One tab-separated line per card laid: number, name, place, as the help describes.
void printLaid(std::ostream &out, int card, const std::string &place)
{
    out << card << '\t' << CardName(card) << '\t' << place << '\n';
}

// An unreadable --carte or --position is a usage error (2), while a well-formed number that is no
// card fails with 1.
int runCard(const CommandLine &line, std::ostream &out, std::ostream &err)
{
    const auto card = wholeNumber<int>(line.value("--carte"));
    if (!card) {
        err << "augurelle : --carte attend un numéro de carte, pas « " << line.value("--carte") << " »\n";
        return 2;
    }
    int position = 0;
    if (line.has("--position")) {
        const auto given = wholeNumber<int>(line.value("--position"));
        if (!given) {
            err << "augurelle : --position attend un nombre, pas « " << line.value("--position") << " »\n";
            return 2;
        }
        position = *given;
    }
    // Position stays 0 without --position; as the help says, a position outside 1 to 10 only
    // leaves out that passage.
    const auto text = CardText(*card, position);
    if (!text) {
        err << "augurelle : il n'y a pas de carte numéro " << *card
            << " : les arcanes majeurs vont de 1 à 22, les mineurs de 51 à 106\n";
        return 1;
    }
    out << *text << "\r\n";
    return 0;
}

int runImages(const CommandLine &line, std::ostream &err, const CardImageWriter &writeImage)
{
    // An empty value exits with 2 before anything is created.
    const std::filesystem::path folder = line.value("--images");
    if (folder.empty()) {
        err << "augurelle : --images attend un dossier\n";
        return 2;
    }
    std::error_code error;
    // The error_code form gives a not-found status for a missing path instead of throwing, so
    // creation is then tried.
    const auto status = std::filesystem::status(folder, error);
    std::string why;
    // An existing file of that name is refused rather than passed to create_directories.
    if (std::filesystem::exists(status) && !std::filesystem::is_directory(status)) {
        why = "un fichier porte déjà ce nom";
    } else {
        // Success is judged by whether a directory exists afterwards, so an existing folder is
        // fine. When the check fails without an error code, "not a directory" is reported.
        std::filesystem::create_directories(folder, error);
        if (!std::filesystem::is_directory(folder))
            why = text::frenchReason(error ? error : std::make_error_code(std::errc::not_a_directory));
    }
    if (!why.empty()) {
        err << "augurelle : le dossier « " << folder.string() << " » n'a pas pu être créé : " << why << "\n";
        return 1;
    }
    // Checked after the folder is made, so the folder can be created even when no image can be
    // drawn here.
    if (!writeImage) {
        err << "augurelle : les images ne peuvent pas être dessinées ici\n";
        return 1;
    }
    // Numbers that are no card are skipped, e.g. 23 to 50 per the help. The first failure stops
    // the loop with 1, and images already written stay.
    for (int card = 1; card <= kLastCard; ++card) {
        if (!IsCard(card)) continue;
        const auto failed = writeImage(card, folder / ("carte-" + std::to_string(card) + ".png"));
        if (failed) {
            err << "augurelle : " << *failed << "\n";
            return 1;
        }
    }
    return 0;
}

// Validation happens before drawing: a wrong word, --mineurs off the cross, or a bad seed exits
// with 2 and draws nothing.
int runDraw(const CommandLine &line, std::ostream &out, std::ostream &err)
{
    const std::string word = line.value("--tirage");
    const auto found = std::find_if(std::begin(kSpreadWords), std::end(kSpreadWords),
                                    [&](const SpreadWord &w) { return word == w.word; });
    if (found == std::end(kSpreadWords)) {
        err << "augurelle : --tirage attend croix, arbre, bohemiens ou celtique, pas « " << word << " »\n";
        return 2;
    }
    // Only the cross takes --mineurs; the other spreads pick their own cards.
    const bool minors = line.flags.count("--mineurs") != 0;
    if (minors && found->spread != Spread::Cross) {
        err << "augurelle : --mineurs ne va qu'avec --tirage croix (les autres tirages ont leurs propres "
               "cartes)\n";
        return 2;
    }
    std::optional<std::uint64_t> seed;
    if (line.has("--graine")) {
        // Signs and text are refused by the unsigned parse; "0" is a valid seed.
        seed = wholeNumber<std::uint64_t>(line.value("--graine"));
        if (!seed) {
            err << "augurelle : --graine attend un nombre entier positif, pas « " << line.value("--graine")
                << " »\n";
            return 2;
        }
    }
    // Both generators exist, and the draw keeps a reference to the one chosen. Without --graine
    // the seeded one is built with 0 but never used.
    ClockRandom clock;
    SeededRandom seeded(seed.value_or(0));
    TarotDraw draw(seed ? static_cast<TarotRandom &>(seeded) : static_cast<TarotRandom &>(clock));
    if (found->spread == Spread::Bohemians) {
        draw.DrawBohemians();
        // In the order the cards are laid: the minors column by column, then the majors.
        for (int column = 0; column < kGridColumns; ++column)
            for (int row = 0; row < kTableRows; ++row) {
                // The place printed is the grid row, not the table row index, so PLACE matches the
                // grid the help describes.
                const int gridRow = kGridRowOfTableRow[static_cast<std::size_t>(row)];
                printLaid(out, draw.gridCard(gridRow, column),
                          "rangée " + std::to_string(gridRow) + " colonne " + std::to_string(column));
            }
        return 0;
    }
    // The ten-card spreads number their places from 1, as "position 1" to "position 10".
    draw.DrawTen(minors);
    for (int index = 0; index < 10; ++index)
        printLaid(out, draw.tenCard(index), "position " + std::to_string(index + 1));
    return 0;
}

} // namespace

// Scans the raw arguments without parsing, so "--images" is found even where it is the value of
// another option.
bool TarotCommandWantsImages(const std::vector<std::string> &arguments)
{
    return std::find(arguments.begin(), arguments.end(), "--images") != arguments.end();
}

// Printed for --help, shown by ParseCommandLine after an unknown option, and after a missing or
// doubled mode.
std::string TarotCommandHelp()
{
    return "Utilisation : augurelle --tarot --carte N [--position P]\n"
           "       augurelle --tarot --tirage croix|arbre|bohemiens|celtique [--mineurs] [--graine S]\n"
           "       augurelle --tarot --images DOSSIER\n"
           "\n"
           "  --carte N      affiche le texte de la carte N à la position P (1 à 10), tel que\n"
           "                 la fenêtre de cartomancie le montre (fins de ligne CR LF) ; sans\n"
           "                 --position, ou hors de 1 à 10, le passage de la position est omis.\n"
           "                 Cartes : 1 à 22 les arcanes majeurs (1 le Fou … 22 le Monde),\n"
           "                 51 à 64 les Épées, 65 à 78 les Coupes, 79 à 92 les Deniers,\n"
           "                 93 à 106 les Bâtons (de l'As au Roi dans chaque couleur).\n"
           "  --tirage T     tire les cartes d'une méthode et affiche une ligne par carte\n"
           "                 posée : NUMÉRO, NOM et PLACE séparés par des tabulations.\n"
           "                 croix, arbre, celtique : dix cartes, PLACE « position 1 » à\n"
           "                 « position 10 » ; croix tire les arcanes majeurs, croix --mineurs\n"
           "                 les mineurs. bohemiens : 21 mineurs et 7 majeurs, PLACE\n"
           "                 « rangée R colonne C » de la grille (rangées 0 à 9, les rangées\n"
           "                 2, 5 et 7 restent vides ; colonnes 0 à 2 les mineurs, 3 les majeurs).\n"
           "  --graine S     tire avec la graine S (un entier positif) : la même graine donne\n"
           "                 le même tirage ; sans elle, le tirage suit l'horloge.\n"
           "  --images D     écrit les 78 images des cartes dans le dossier D (créé au besoin),\n"
           "                 sous les noms carte-N.png, en 85 × 159 pixels.\n"
           "\n"
           "Code de sortie : 0 si c'est fait, 1 pour un numéro sans carte ou une image qui\n"
           "n'a pas pu être écrite (le message dit pourquoi), 2 pour une option inconnue,\n"
           "incomplète ou mal écrite.\n";
}

int RunTarotCommand(const std::vector<std::string> &arguments, std::ostream &out, std::ostream &err,
                    const CardImageWriter &writeImage)
{
    const auto line =
        ParseCommandLine(arguments, {"--carte", "--position", "--tirage", "--graine", "--images"},
                         {"--mineurs"}, err, TarotCommandHelp());
    if (!line) return 2;
    if (line->help) {
        out << TarotCommandHelp();
        return 0;
    }
    // Zero modes or more than one exits with 2 and the help; e.g. --carte 3 --tirage croix names
    // both as exclusive.
    const int modes = static_cast<int>(line->has("--carte")) + static_cast<int>(line->has("--tirage")) +
                      static_cast<int>(line->has("--images"));
    if (modes != 1) {
        err << "augurelle : " << (modes == 0 ? "choisissez l'une" : "ne donnez qu'une")
            << " des options --carte, --tirage ou --images\n"
            << TarotCommandHelp();
        return 2;
    }
    const char *mode = line->has("--carte") ? "--carte" : line->has("--tirage") ? "--tirage" : "--images";
    // The options that belong to another mode.
    const auto stray = [&](std::initializer_list<const char *> options) -> const char * {
        for (const char *option : options)
            if (line->has(option) || line->flags.count(option)) return option;
        return nullptr;
    };
    // --carte refuses --graine and --mineurs, --tirage refuses --position, and --images refuses
    // all three; e.g. "--tirage croix --position 3" exits with 2.
    const char *extra = mode == std::string_view("--carte") ? stray({"--graine", "--mineurs"})
                        : mode == std::string_view("--tirage")
                            ? stray({"--position"})
                            : stray({"--position", "--graine", "--mineurs"});
    if (extra) {
        err << "augurelle : l'option « " << extra << " » ne va pas avec " << mode << "\n";
        return 2;
    }
    // Exactly one mode is present here, so the order of these tests does not change which one
    // runs.
    if (line->has("--carte")) return runCard(*line, out, err);
    if (line->has("--images")) return runImages(*line, err, writeImage);
    return runDraw(*line, out, err);
}

} // namespace augurelle
