#include "playlist/entries.h"

#include "options/apppaths.h"
#include "playlist/asciitext.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <system_error>
#include <utility>

namespace kinetrope {

namespace fs = std::filesystem;

namespace {

// Nested lists and folders of one reading take at most this many bytes
// together, each counting at least minimumReadCost: a list naming thousands
// of lists or folders is still read in a moment.
constexpr std::size_t nestedReadBudget = maxPlayListBytes;
constexpr std::size_t minimumReadCost = 4096;

constexpr std::string_view windowsDrive = "un chemin de lecteur Windows ne peut pas être lu ici";

// The schemes of network streams the engine is given unchanged.
constexpr std::array<std::string_view, 10> networkSchemes = {
    "http", "https", "rtsp", "rtmp", "rtmps", "mms", "mmsh", "udp", "rtp", "srt",
};

bool isNetworkScheme(std::string_view lowerScheme)
{
    return std::find(networkSchemes.begin(), networkSchemes.end(), lowerScheme) != networkSchemes.end();
}

// Length of a scheme or engine prefix followed by ":" ("http", "lavfi"), or
// 0. One letter is a Windows drive, not a scheme.
std::size_t prefixLength(std::string_view text)
{
    const std::size_t length = schemeNameLength(text);
    return length != 0 && length < text.size() && text[length] == ':' ? length : 0;
}

bool isLocalPath(std::string_view entry)
{
    return entry.starts_with('/');
}

// A NUL would end the name the system sees: another file or folder.
bool isLookedUp(std::string_view entry)
{
    return isLocalPath(entry) && entry.find('\0') == std::string_view::npos;
}

// What a "file:" URL ("file:///x", "file://localhost/x", "file:/x", the
// scheme in any letter case) names: a path of this computer, or a Windows
// drive path; nullopt for any other text, an address of another computer,
// or one without a path.
std::optional<std::string> pathOfFileUrl(std::string_view text)
{
    if (!startsWithNoCase(text, "file:/")) return std::nullopt;
    auto path = resolveEntry(text, {});
    if (path && (isLocalPath(*path) || startsWithDrive(*path))) return path;
    return std::nullopt;
}

bool isFolder(const fs::path &path)
{
    std::error_code error;
    return fs::is_directory(path, error);
}

std::string networkSchemeNames()
{
    std::string names;
    for (const std::string_view scheme : networkSchemes) {
        if (!names.empty()) names += scheme == networkSchemes.back() ? " et " : ", ";
        names += scheme;
    }
    return names;
}

PlayEntryVerdict accepted(std::string target)
{
    return {true, std::move(target), {}};
}

PlayEntryVerdict refused(std::string reason)
{
    return {false, {}, std::move(reason)};
}

// A local M3U holding "#EXT-X-" lines: the engine plays it as one stream.
bool isStreamListFile(const fs::path &path)
{
    const FileBytes file = readFileBytes(path, maxPlayListBytes);
    return file.ok && isStreamList(file.bytes);
}

PlayEntryVerdict checkLocalPath(std::string path)
{
    if (const PlayListFormat format = playListFormat(path); format != PlayListFormat::None) {
        if (format == PlayListFormat::M3u && isStreamListFile(path)) return accepted(std::move(path));
        return refused("c'est une liste de lecture : ouvrez-la pour en lire les entrées");
    }
    if (isFolder(path)) return refused("c'est un dossier : ajoutez-le pour en lire les fichiers");
    return accepted(std::move(path));
}

// What a list may be identified by when looking for cycles: the same file
// reached through links or "..", or by another spelling, is the same list.
// A list fetched from an address is known by its address, which never
// begins with "/".
std::string listIdentity(const fs::path &path)
{
    std::error_code error;
    fs::path canonical = fs::canonical(path, error);
    if (!error) return canonical.string();
    fs::path absolute = fs::absolute(path, error);
    return (error ? path : absolute).lexically_normal().string();
}

struct Expansion {
    std::vector<PlayListEntry> entries;
    // Lists being read, outermost first (listIdentity; an address as it
    // was asked and, after redirects, as it answered).
    std::vector<std::vector<std::string>> reading;
    std::size_t budget = nestedReadBudget;
    bool truncated = false;
    const FetchAddress *fetch = nullptr; // list addresses are fetched only with one
    std::vector<std::string> refusals;
    // Each address is asked once in a reading, and at most maxFetchedAddresses
    // of them: a list naming the same radio ten times, or hundreds of dead
    // addresses, is read in a bounded time.
    std::map<std::string, FetchedAddress> answers;
    bool fetchesSpent = false;
};

bool isBeingRead(const Expansion &x, std::string_view identity)
{
    return std::any_of(x.reading.begin(), x.reading.end(), [&](const std::vector<std::string> &names) {
        return std::find(names.begin(), names.end(), identity) != names.end();
    });
}

// False once the list is full.
bool add(Expansion &x, PlayListEntry entry)
{
    if (x.entries.size() == maxPlayListEntries) {
        x.truncated = true;
        return false;
    }
    x.entries.push_back(std::move(entry));
    return true;
}

// Takes `cost` from the budget; false (and nothing taken) when it is spent.
bool charge(Expansion &x, std::size_t cost)
{
    cost = std::max(cost, minimumReadCost);
    if (cost > x.budget) {
        x.truncated = true;
        return false;
    }
    x.budget -= cost;
    return true;
}

bool addFolder(Expansion &x, const fs::path &folder)
{
    for (const fs::path &file : playableFilesIn(folder))
        if (!add(x, {file.string(), {}, {}})) return false;
    return true;
}

bool expandAll(Expansion &x, const std::vector<PlayListEntry> &entries);
bool expandAddress(Expansion &x, const PlayListEntry &entry);

// False once the list is full.
bool expandEntry(Expansion &x, const PlayListEntry &entry)
{
    if (x.fetch && *x.fetch && isListAddress(entry.location)) return expandAddress(x, entry);
    if (!isLookedUp(entry.location)) return add(x, entry);
    const fs::path path(entry.location);
    if (isFolder(path)) {
        if (!charge(x, minimumReadCost)) return true; // gives nothing, the rest may still fit
        return addFolder(x, path);
    }
    if (playListFormat(path) == PlayListFormat::None) return add(x, entry);

    // A list too deep, or one already being read, gives nothing: left in
    // the list, the engine would open it itself.
    if (x.reading.size() > maxNestedListDepth) return true;
    std::string identity = listIdentity(path);
    if (isBeingRead(x, identity)) return true;
    // The list may take what is left of the budget, and costs what it takes.
    const std::size_t readable = x.budget;
    std::error_code error;
    const std::uintmax_t size = fs::file_size(path, error);
    if (!charge(x, error ? 0 : static_cast<std::size_t>(std::min<std::uintmax_t>(size, readable))))
        return true;
    const PlayListRead nested = readPlayListFile(path, readable);
    if (!nested.opened) return true;
    x.truncated = x.truncated || nested.truncated;
    if (nested.streamList) {
        // The list itself, played whole, under the title this list gives it.
        PlayListEntry whole = nested.entries.front();
        if (whole.title.empty()) {
            whole.title = entry.title;
            whole.length = entry.length;
        }
        return add(x, std::move(whole));
    }
    x.reading.push_back({std::move(identity)});
    const bool room = expandAll(x, nested.entries);
    x.reading.pop_back();
    return room;
}

// A list named by its address, fetched and expanded as a local one is; a
// failure gives nothing but its message, a stream stays as it is.
bool expandAddress(Expansion &x, const PlayListEntry &entry)
{
    if (x.reading.size() > maxNestedListDepth || isBeingRead(x, entry.location)) return true;
    // Each address asked costs, whether it answers or not: a list naming
    // thousands of addresses is still read within bounds.
    auto known = x.answers.find(entry.location);
    if (known == x.answers.end()) {
        if (!charge(x, minimumReadCost)) return true;
        if (x.answers.size() >= maxFetchedAddresses) {
            if (!std::exchange(x.fetchesSpent, true))
                x.refusals.push_back("plus de " + std::to_string(maxFetchedAddresses) +
                                     " adresses de listes : les suivantes ne sont pas lues");
            x.truncated = true;
            return true;
        }
        known = x.answers.emplace(entry.location, (*x.fetch)(entry.location)).first;
    }
    const FetchedAddress &fetched = known->second;
    if (fetched.kind == FetchedAddress::Kind::Failed) {
        x.refusals.push_back(fetched.error);
        return true;
    }
    if (fetched.kind == FetchedAddress::Kind::Stream) return add(x, entry);
    if (isBeingRead(x, fetched.url)) return true;
    if (fetched.bytes.size() > minimumReadCost && !charge(x, fetched.bytes.size() - minimumReadCost))
        return true;
    PlayListRead nested = readFetchedList(fetched.bytes, fetched.url, fetched.format);
    x.truncated = x.truncated || nested.truncated;
    x.refusals.insert(x.refusals.end(), nested.refusals.begin(), nested.refusals.end());
    if (nested.streamList) {
        PlayListEntry whole = nested.entries.front();
        whole.title = entry.title;
        whole.length = entry.length;
        return add(x, std::move(whole));
    }
    x.reading.push_back({entry.location, fetched.url});
    const bool room = expandAll(x, nested.entries);
    x.reading.pop_back();
    return room;
}

bool expandAll(Expansion &x, const std::vector<PlayListEntry> &entries)
{
    return std::all_of(entries.begin(), entries.end(),
                       [&](const PlayListEntry &entry) { return expandEntry(x, entry); });
}

} // namespace

bool isNetworkStream(std::string_view entry)
{
    const std::size_t length = schemeNameLength(entry);
    if (length == 0 || !entry.substr(length).starts_with("://") || entry.size() == length + 3) return false;
    return isNetworkScheme(lowerAscii(entry.substr(0, length)));
}

bool isListAddress(std::string_view url)
{
    if (!startsWithNoCase(url, "http://") && !startsWithNoCase(url, "https://")) return false;
    if (!isNetworkStream(url)) return false;
    std::string_view path = url.substr(url.find("://") + 3);
    path = path.substr(0, path.find_first_of("?#"));
    const std::size_t slash = path.find('/');
    if (slash == std::string_view::npos) return false; // a server alone
    path.remove_prefix(slash);
    return playListFormat(std::string(path)) != PlayListFormat::None;
}

bool isPlayableName(std::string_view name)
{
    static constexpr std::array<std::string_view, 58> endings = {
        ".mp3",  ".mp2", ".mpa", ".ogg", ".oga", ".opus", ".flac", ".wav",  ".aif", ".aiff",
        ".aifc", ".au",  ".snd", ".m4a", ".aac", ".wma",  ".mid",  ".midi", ".rmi", ".mka",
        ".ape",  ".wv",  ".ac3", ".dts", ".ra",  ".mpg",  ".mpeg", ".mpe",  ".m1v", ".m2v",
        ".mp4",  ".m4v", ".mov", ".qt",  ".avi", ".wmv",  ".asf",  ".asx",  ".wvx", ".mkv",
        ".webm", ".flv", ".ogv", ".3gp", ".ts",  ".m2ts", ".mts",  ".vob",  ".y4m", ".divx",
        ".dat",  ".cda", ".bmp", ".gif", ".jpg", ".jpeg", ".png",  ".jif",
    };
    return std::any_of(endings.begin(), endings.end(),
                       [&](std::string_view end) { return endsWithNoCase(name, end); });
}

std::vector<fs::path> playableFilesIn(const fs::path &folder)
{
    std::vector<fs::path> files;
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        std::error_code kind;
        if (!it->is_regular_file(kind)) continue;
        if (isPlayableName(it->path().filename().string())) files.push_back(it->path());
    }
    std::sort(files.begin(), files.end(), [](const auto &a, const auto &b) {
        const std::string la = lowerAscii(a.filename().string()), lb = lowerAscii(b.filename().string());
        return la != lb ? la < lb : a.filename() < b.filename();
    });
    return files;
}

PlayEntryVerdict checkPlayEntry(std::string_view entry)
{
    if (entry.empty()) return refused("entrée vide");
    // The engine would stop reading at the NUL: another file.
    if (entry.find('\0') != std::string_view::npos) return refused("caractère nul dans le nom");
    if (isLocalPath(entry)) return checkLocalPath(std::string(entry));
    if (startsWithDrive(entry)) return refused(std::string(windowsDrive));
    const std::size_t prefix = prefixLength(entry);
    if (prefix == 0) return refused("chemin relatif : le chemin complet du fichier est attendu");

    const std::string scheme = lowerAscii(entry.substr(0, prefix));
    const std::string_view rest = entry.substr(prefix + 1);
    if (isNetworkScheme(scheme)) {
        if (!isNetworkStream(entry)) return refused("adresse « " + scheme + " » incomplète");
        return accepted(std::string(entry));
    }
    if (scheme == "file") {
        if (!rest.starts_with('/') || rest == "//") return refused("adresse « file » incomplète");
        const auto path = pathOfFileUrl(entry);
        if (!path) return refused("adresse « file » sans chemin de cet ordinateur");
        if (startsWithDrive(*path)) return refused(std::string(windowsDrive));
        return checkLocalPath(*path);
    }
    return refused("protocole « " + scheme + " » non pris en charge : seuls les fichiers et les adresses " +
                   networkSchemeNames() + " sont lus");
}

namespace {

void expandFrom(PlayListRead &read, std::vector<std::string> identity, const FetchAddress &fetch)
{
    if (!read.opened || read.streamList) return;
    Expansion x;
    x.reading.push_back(std::move(identity));
    x.fetch = &fetch;
    expandAll(x, read.entries);
    read.entries = std::move(x.entries);
    read.truncated = read.truncated || x.truncated;
    read.refusals.insert(read.refusals.end(), x.refusals.begin(), x.refusals.end());
}

} // namespace

bool hasPlayableEntry(const std::vector<PlayListEntry> &entries)
{
    return std::any_of(entries.begin(), entries.end(),
                       [](const PlayListEntry &entry) { return checkPlayEntry(entry.location).accepted; });
}

void expandNestedEntries(PlayListRead &read, const fs::path &listPath, const FetchAddress &fetch)
{
    expandFrom(read, {listIdentity(listPath)}, fetch);
}

void expandFetchedEntries(PlayListRead &read, const std::vector<std::string> &addresses,
                          const FetchAddress &fetch)
{
    expandFrom(read, addresses, fetch);
}

PlayListRead LireListe(const fs::path &path, const FetchAddress &fetch)
{
    PlayListRead result = readPlayListFile(path);
    if (!result.entries.empty()) expandNestedEntries(result, path, fetch);
    return result;
}

std::vector<PlayListEntry> entriesFor(std::string_view pathOrUrl)
{
    if (pathOrUrl.empty()) return {};
    std::string entry(pathOrUrl);
    if (auto path = pathOfFileUrl(entry); path && isLocalPath(*path)) entry = std::move(*path);
    if (!isLookedUp(entry)) return {{entry, {}, {}}};
    const fs::path path(entry);
    if (isFolder(path)) {
        Expansion x;
        addFolder(x, path);
        return std::move(x.entries);
    }
    if (playListFormat(path) != PlayListFormat::None) return LireListe(path).entries;
    return {{entry, {}, {}}};
}

} // namespace kinetrope
