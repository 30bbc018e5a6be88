/*
 * Runs the --lire-liste command: reads the words after the option, opens the named list from disk
 * or through the fetch callback, and prints the entries the player would accept.
 * RunReadListCommand parses the arguments, then openList picks the branch: an http or https
 * address is fetched, read with readFetchedList and expanded, while anything else must resolve to
 * an absolute local path of a known list format and is read by LireListe. Open errors, refusals
 * made while reading and entries refused by checkPlayEntry all go to err after "kinetrope : ".
 * Accepted entries go to out as title, tab, target.
 */
#include "playlist/readlistcommand.h"

#include "playlist/asciitext.h"
#include "playlist/entries.h"

#include <filesystem>
#include <optional>

namespace kinetrope {

namespace {

// The name a message gives the list: a file by its name, an address whole.
std::string listName(const std::string &given)
{
    // A name with a file name part gives only that part ("/media/l.m3u" gives "l.m3u"). A name
    // ending in "/" has none, so it is shown whole, and so is every "file:" name.
    const std::filesystem::path path(given);
    return path.has_filename() && !given.starts_with("file:") ? path.filename().string() : given;
}

bool isWebAddress(std::string_view text)
{
    // Only these two prefixes count as addresses; any other scheme falls through to the local
    // branch, which refuses it unless it resolves to an absolute path.
    return startsWithNoCase(text, "http://") || startsWithNoCase(text, "https://");
}

// What opening `given` reads: a file of this computer, or a list fetched
// from its address. Its error says why it cannot be read.
PlayListRead openList(const std::string &given, const std::string &currentFolder, const FetchAddress &fetch)
{
    PlayListRead failed;
    if (isWebAddress(given)) {
        // An empty fetch means no network here, so every address fails before any request is made.
        if (!fetch) {
            failed.error = "les adresses ne peuvent pas être lues ici";
            return failed;
        }
        const FetchedAddress fetched = fetch(given);
        if (fetched.kind == FetchedAddress::Kind::Failed) {
            failed.error = fetched.error;
            return failed;
        }
        // The address answered with something that is not a list; it is refused rather than
        // printed as a one-entry list.
        if (fetched.kind == FetchedAddress::Kind::Stream) {
            failed.error = "l'adresse « " + given + " » est un flux, pas une liste de lecture";
            return failed;
        }
        PlayListRead read = readFetchedList(fetched.bytes, fetched.url, fetched.format);
        // Both the address as given and the one fetched.url reports are passed on for expanding
        // the lists it names.
        expandFetchedEntries(read, {given, fetched.url}, fetch);
        return read;
    }
    const auto path = resolveEntry(given, currentFolder);
    // Requiring a leading "/" refuses whatever resolveEntry leaves relative or as another URL, and
    // nullopt covers entries it skips.
    if (!path || !path->starts_with('/')) {
        failed.error = "« " + given + " » n'est ni un fichier de cet ordinateur ni une adresse http ou https";
        return failed;
    }
    // Checked before reading because an unknown ending would give an empty but opened result, and
    // the user would not be told why.
    if (playListFormat(*path) == PlayListFormat::None) {
        failed.error = "« " + given + " » n'est pas une liste de lecture (.m3u, .m3u8 ou .pls)";
        return failed;
    }
    PlayListRead read = LireListe(*path, fetch);
    // The reader's own sentence, as the window shows it, follows
    // "kinetrope : " here: no capital, no full stop.
    if (!read.opened && read.error.starts_with("Impossible")) read.error[0] = 'i';
    // Together with the line above, "Impossible de lire x." becomes "impossible de lire x".
    if (!read.opened && read.error.ends_with('.')) read.error.pop_back();
    return read;
}

} // namespace

std::string ReadListCommandHelp()
{
    return "Utilisation : kinetrope --lire-liste LISTE\n"
           "\n"
           "Affiche, dans l'ordre, les entrées que Kinetrope lirait en ouvrant LISTE, une par\n"
           "ligne : le titre que la liste leur donne (vide sans titre), une tabulation, puis\n"
           "le chemin ou l'adresse confiés au moteur de lecture (UTF-8, fins de ligne LF).\n"
           "LISTE est un fichier .m3u, .m3u8 ou .pls (par rapport au dossier courant) ou\n"
           "l'adresse http ou https d'une liste. Les listes et dossiers qu'elle nomme sont\n"
           "ouverts à leur place, et les listes nommées par une adresse téléchargées (le\n"
           "lecteur ne le fait qu'au moment de les lire ; chaque adresse est demandée une fois,\n"
           "et 16 au plus). Une adresse qui n'est pas une liste par sa fin est affichée\n"
           "telle quelle : le lecteur ne questionne son serveur qu'en la lisant. Une entrée\n"
           "refusée n'est pas affichée : la raison va sur la sortie d'erreur.\n"
           "Aucune fenêtre n'est ouverte, rien n'est confié au lecteur déjà ouvert et rien\n"
           "n'est écrit.\n"
           "\n"
           "Code de sortie : 0 si au moins une entrée est affichée, 1 si la liste ne peut pas\n"
           "être lue ou qu'il n'y reste aucune entrée (le message dit pourquoi), 2 pour une\n"
           "option inconnue, une liste manquante ou deux listes.\n";
}

int RunReadListCommand(const std::vector<std::string> &arguments, std::ostream &out, std::ostream &err,
                       const std::string &currentFolder, const FetchAddress &fetch)
{
    std::optional<std::string> given;
    bool optionsEnd = false;
    // Arguments are taken in order, so "--help --x" prints the help while "--x --help" fails with
    // 2. After "--", words starting with "-" are list names, and a lone "-" always is.
    for (const std::string &argument : arguments) {
        if (!optionsEnd && (argument == "--help" || argument == "-h")) {
            out << ReadListCommandHelp();
            return 0;
        }
        if (!optionsEnd && argument == "--") {
            optionsEnd = true;
        } else if (!optionsEnd && argument.size() > 1 && argument.starts_with('-')) {
            err << "kinetrope : option inconnue « " << argument
                << " » (voir kinetrope --lire-liste --help)\n";
            return 2;
        } else if (given) {
            err << "kinetrope : une seule liste à la fois (« " << *given << " », puis « " << argument
                << " »)\n";
            return 2;
        } else {
            given = argument;
        }
    }
    // An empty word counts as no list at all.
    if (!given || given->empty()) {
        err << "kinetrope : il manque la liste à lire (kinetrope --lire-liste LISTE)\n";
        return 2;
    }

    const PlayListRead read = openList(*given, currentFolder, fetch);
    if (!read.opened) {
        err << "kinetrope : " << read.error << '\n';
        return 1;
    }
    // Refusals made while reading come before any entry is printed.
    for (const std::string &refusal : read.refusals)
        err << "kinetrope : " << refusal << '\n';
    std::size_t printed = 0;
    for (const PlayListEntry &entry : read.entries) {
        // Each entry is checked again as if it were about to play, and the printed location is the
        // verdict's target, not the raw entry.
        const PlayEntryVerdict verdict = checkPlayEntry(entry.location);
        if (!verdict.accepted) {
            err << "kinetrope : entrée refusée « " << entry.location << " » : " << verdict.reason << '\n';
            continue;
        }
        out << entry.title << '\t' << verdict.target << '\n';
        ++printed;
    }
    // The warning follows the entries and does not change the exit code.
    if (read.truncated) {
        err << "kinetrope : la liste « " << listName(*given)
            << " » est trop longue : seules ses premières entrées ont été lues\n";
    }
    // printed counts only accepted entries, so a list whose entries were all refused also exits
    // with 1.
    if (printed == 0) {
        err << "kinetrope : la liste « " << listName(*given) << " » ne contient aucune entrée lisible\n";
        return 1;
    }
    return 0;
}

} // namespace kinetrope
