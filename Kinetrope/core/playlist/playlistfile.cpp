#include "playlist/playlistfile.h"

#include "encoding/encoding.h"
#include "options/apppaths.h"
#include "playlist/asciitext.h"
#include "playlist/entries.h"
#include "text/lines.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <system_error>
#include <unordered_map>

namespace kinetrope {

using encoding::Cp1252Text;
using encoding::cp1252ToUtf8;
using encoding::isValidUtf8;
using encoding::repairUtf8;
using encoding::startsWithUtf8Bom;
using encoding::utf8Bom;
using encoding::utf8ToCp1252;
using encoding::withoutUtf8Bom;
using text::LineReader;
using text::trimBlanks; // blanks and tabs around a text do not count

namespace {

bool isUtf8Name(std::string_view name)
{
    return endsWithNoCase(name, ".m3u8");
}

bool isControlChar(char c)
{
    const auto b = static_cast<std::uint8_t>(c);
    return b < 0x20 || b == 0x7F;
}

bool hasControlChar(std::string_view text)
{
    return std::any_of(text.begin(), text.end(), isControlChar);
}

// Length of a URL scheme followed by "://", or 0. A scheme has at least two
// characters so that a drive such as "C://x" is never taken for one.
std::size_t schemeLength(std::string_view text)
{
    const std::size_t length = schemeNameLength(text);
    return length != 0 && text.substr(length).starts_with("://") ? length : 0;
}

int hexValue(char c)
{
    if (isAsciiDigit(c)) return c - '0';
    const char l = lowerAscii(c);
    if (l >= 'a' && l <= 'f') return l - 'a' + 10;
    return -1;
}

// Decodes %XX escapes; a "%" without two hex digits stays as it is. With
// `cp1252Escapes`, escaped bytes of 0x80 and above are Windows-1252
// characters (older Windows programs wrote URLs that way).
std::string percentDecode(std::string_view text, bool cp1252Escapes)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size() && hexValue(text[i + 1]) >= 0 &&
            hexValue(text[i + 2]) >= 0) {
            const char byte = static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2]));
            if (cp1252Escapes) {
                out += cp1252ToUtf8(std::string_view(&byte, 1));
            } else {
                out += byte;
            }
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

// "." and ".." names of a "/" path resolved without looking at the disk:
// "/media/pl/../a.mp3" is "/media/a.mp3"; ".." at the root stays at the
// root. Other separators are kept as they are; a path ending with "." or
// ".." names a folder and keeps a final "/".
std::string withoutDotSegments(std::string_view path)
{
    const auto isDots = [](std::string_view name) { return name == "." || name == ".."; };
    bool any = false;
    for (std::size_t start = 0; start <= path.size() && !any;) {
        std::size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        any = isDots(path.substr(start, end - start));
        start = end + 1;
    }
    if (!any) return std::string(path);

    // Each name with the separators before it.
    std::vector<std::string_view> kept;
    std::size_t pos = 0;
    bool endsWithDots = false;
    while (pos < path.size()) {
        const std::size_t nameStart = path.find_first_not_of('/', pos);
        if (nameStart == std::string_view::npos) break;
        std::size_t nameEnd = path.find('/', nameStart);
        if (nameEnd == std::string_view::npos) nameEnd = path.size();
        const std::string_view name = path.substr(nameStart, nameEnd - nameStart);
        endsWithDots = isDots(name) && nameEnd == path.size();
        if (name == "..") {
            if (!kept.empty()) kept.pop_back();
        } else if (name != ".") {
            kept.push_back(path.substr(pos, nameEnd - pos));
        }
        pos = nameEnd;
    }
    std::string out;
    for (const std::string_view part : kept)
        out += part;
    out += path.substr(pos); // separators after the last name
    if (out.empty() || (endsWithDots && !out.ends_with('/'))) out += '/';
    return out;
}

std::optional<std::string> fileUrlPath(std::string_view url)
{
    std::string_view rest = url.substr(7); // after "file://"
    if (startsWithNoCase(rest, "localhost/")) rest.remove_prefix(9);
    if (rest.empty() || (rest.size() == 9 && startsWithNoCase(rest, "localhost"))) return std::nullopt;
    // "file://C:/x" is wrong but common in lists made on Windows.
    if (!rest.starts_with('/') && !startsWithDrive(rest)) return std::string(url); // another host: a URL
    std::string path = percentDecode(rest, false);
    if (!isValidUtf8(path)) path = percentDecode(rest, true);
    if (hasControlChar(path)) return std::nullopt;
    std::replace(path.begin(), path.end(), '\\', '/');
    // "file:///C:/x" names the drive, not a folder "C:" at the root.
    if (path.starts_with('/') && startsWithDrive(std::string_view(path).substr(1))) path.erase(0, 1);
    if (path.empty()) return std::nullopt;
    return path;
}

// ---------------------------------------------------------------- decoding

// The text of a list as UTF-8: in place when the bytes are valid UTF-8 (a
// byte order mark dropped), decoded otherwise.
struct ListText {
    std::string decoded;
    std::string_view text;
};

void decode(ListText &list, std::string_view bytes, bool utf8Name)
{
    list.text = withoutUtf8Bom(bytes);
    // A list saved as UTF-16 (Windows' "Unicode") is known by its byte order mark.
    if (const auto order = encoding::utf16ByteOrder(bytes); order != encoding::Utf16Order::None) {
        list.decoded = encoding::utf16ToUtf8(bytes.substr(2), order);
        list.text = list.decoded;
    } else if (!isValidUtf8(bytes)) {
        list.decoded = utf8Name || startsWithUtf8Bom(bytes) ? repairUtf8(list.text) : cp1252ToUtf8(bytes);
        list.text = list.decoded;
    }
}

// ---------------------------------------------------------------- formats

// One entry as a list writes it, before it is resolved.
struct RawEntry {
    std::string_view text;
    std::string title;
    std::string length;
};

// Takes the entries of a list in play order; false once no more are wanted.
using EntrySink = std::function<bool(RawEntry &&)>;

// A title as the list window and the command line show it: tabs and other
// control characters (a line break, in a PLS made by hand) become blanks,
// and a title longer than any line of the window is cut (at a whole
// character) rather than held whole in the list and the session.
std::string titleText(std::string_view text)
{
    std::string title(trimBlanks(text));
    if (title.size() > maxTitleBytes) {
        std::size_t cut = maxTitleBytes;
        while (cut > 0 && (static_cast<unsigned char>(title[cut]) & 0xC0) == 0x80)
            --cut;
        title.resize(cut);
    }
    std::replace_if(title.begin(), title.end(), isControlChar, ' ');
    const std::size_t first = title.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return title.substr(first, title.find_last_not_of(' ') - first + 1);
}

// A length as written when it is a number of seconds ("245", "-1",
// "245.5"); anything else gives none.
std::string lengthText(std::string_view text)
{
    text = trimBlanks(text);
    std::string_view digits = text;
    if (digits.starts_with('-') || digits.starts_with('+')) digits.remove_prefix(1);
    const std::size_t point = digits.find('.');
    const std::string_view whole = digits.substr(0, point);
    const std::string_view fraction = point == std::string_view::npos ? "0" : digits.substr(point + 1);
    const auto allDigits = [](std::string_view part) {
        return !part.empty() && std::all_of(part.begin(), part.end(), isAsciiDigit);
    };
    return allDigits(whole) && allDigits(fraction) ? std::string(text) : std::string();
}

// "#EXTINF:length attributes,title": the title follows the first comma
// outside quoted attribute values (group-title="A, B"); should a quote be
// left open, the first comma.
void readExtinf(std::string_view info, RawEntry &next)
{
    info = trimBlanks(info);
    next.length = lengthText(info.substr(0, info.find_first_of(" \t,")));
    std::size_t comma = std::string_view::npos;
    bool quoted = false;
    for (std::size_t i = 0; i < info.size() && comma == std::string_view::npos; ++i) {
        if (info[i] == '"') quoted = !quoted;
        if (info[i] == ',' && !quoted) comma = i;
    }
    if (comma == std::string_view::npos) comma = info.find(',');
    next.title = comma == std::string_view::npos ? std::string() : titleText(info.substr(comma + 1));
}

// M3U: one entry a line; "#EXTINF" gives the next entry its title and
// length; other "#" lines ("#EXTM3U", "#EXTVLCOPT", comments) give nothing.
void readM3u(std::string_view text, const EntrySink &take)
{
    RawEntry next;
    LineReader lines(text);
    while (const auto line = lines.next()) {
        const std::string_view content = trimBlanks(*line);
        if (content.empty()) continue;
        if (content.starts_with('#')) {
            if (startsWithNoCase(content, "#extinf:")) readExtinf(content.substr(8), next);
            continue;
        }
        next.text = content;
        if (!take(std::move(next))) return;
        next = RawEntry();
    }
}

// A PLS key's number without its leading zeros ("File007" is entry 7);
// empty for a key without one.
std::string_view entryNumber(std::string_view digits)
{
    const std::size_t first = digits.find_first_not_of('0');
    return first == std::string_view::npos ? digits.substr(digits.empty() ? 0 : digits.size() - 1)
                                           : digits.substr(first);
}

// The number of a "FileN" key (`key` in lower case, `name` such as "file"),
// or nullopt for another key.
std::optional<std::string_view> keyNumber(std::string_view key, std::string_view lowerKey,
                                          std::string_view name)
{
    if (!lowerKey.starts_with(name)) return std::nullopt;
    const std::string_view digits = key.substr(name.size());
    if (!std::all_of(digits.begin(), digits.end(), isAsciiDigit)) return std::nullopt;
    return entryNumber(digits);
}

// PLS: "FileN=entry", with "TitleN" and "LengthN" of the same N. Keys in any
// letter case, blanks around "=" ignored, NumberOfEntries not trusted.
// Entries go by their number when every one has one, otherwise in the order
// of their lines; entries of the same number keep the order of their lines.
void readPls(std::string_view text, const EntrySink &take)
{
    struct File {
        std::string_view number;
        std::string_view value;
    };
    std::vector<File> files;
    std::unordered_map<std::string_view, std::string_view> titles, lengths;
    bool allNumbered = true;
    LineReader lines(text);
    while (const auto line = lines.next()) {
        const std::string_view content = trimBlanks(*line);
        const std::size_t equals = content.find('=');
        if (equals == std::string_view::npos) continue; // "[playlist]", blank, comment
        const std::string_view key = trimBlanks(content.substr(0, equals));
        const std::string_view value = trimBlanks(content.substr(equals + 1));
        if (key.size() > 64) continue;
        const std::string lowerKey = lowerAscii(key);
        if (const auto number = keyNumber(key, lowerKey, "file")) {
            files.push_back({*number, value});
            allNumbered = allNumbered && !number->empty();
        } else if (const auto title = keyNumber(key, lowerKey, "title")) {
            titles[*title] = value;
        } else if (const auto length = keyNumber(key, lowerKey, "length")) {
            lengths[*length] = value;
        }
    }
    if (allNumbered) {
        std::stable_sort(files.begin(), files.end(), [](const File &a, const File &b) {
            return a.number.size() != b.number.size() ? a.number.size() < b.number.size()
                                                      : a.number < b.number;
        });
    }
    for (const File &file : files) {
        RawEntry entry{file.value, {}, {}};
        if (const auto title = titles.find(file.number); title != titles.end())
            entry.title = titleText(title->second);
        if (const auto length = lengths.find(file.number); length != lengths.end())
            entry.length = lengthText(length->second);
        if (!take(std::move(entry))) return;
    }
}

// One reader per format, as the list's name or the server tells it.
struct FormatReader {
    PlayListFormat format;
    void (*read)(std::string_view text, const EntrySink &take);
};

constexpr FormatReader formatReaders[] = {
    {PlayListFormat::M3u, readM3u},
    {PlayListFormat::Pls, readPls},
};

// ---------------------------------------------------------------- resolving

// What one raw entry gives: an entry, nothing (a line to skip), or a refusal.
struct Resolved {
    std::optional<std::string> location;
    std::string refusal;
};

using Resolver = std::function<Resolved(std::string_view)>;

// Reads the entries of `text` in `format`, each resolved, into `result`.
void readEntries(std::string_view text, PlayListFormat format, const Resolver &resolve, PlayListRead &result)
{
    const auto reader = std::find_if(std::begin(formatReaders), std::end(formatReaders),
                                     [&](const FormatReader &r) { return r.format == format; });
    if (reader == std::end(formatReaders)) return;
    reader->read(text, [&](RawEntry &&raw) {
        Resolved resolved = resolve(raw.text);
        if (!resolved.refusal.empty()) {
            if (result.refusals.size() < maxPlayListEntries)
                result.refusals.push_back(std::move(resolved.refusal));
            return true;
        }
        if (!resolved.location) return true;
        if (result.entries.size() == maxPlayListEntries) {
            result.truncated = true;
            return false;
        }
        result.entries.push_back(
            {std::move(*resolved.location), std::move(raw.title), std::move(raw.length)});
        return true;
    });
}

// Characters a browser escapes in the path of an address it builds.
std::string escapedForAddress(std::string_view text)
{
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    for (const char c : text) {
        const auto b = static_cast<std::uint8_t>(c);
        if (b >= 0x80 || b == ' ' || c == '"' || c == '<' || c == '>' || c == '`' || c == '{' || c == '}' ||
            c == '|' || c == '^') {
            out += '%';
            out += hex[b >> 4];
            out += hex[b & 0xF];
        } else {
            out += c;
        }
    }
    return out;
}

// A relative entry of a fetched list joined to the address of the list, as
// a browser joins a link to its page; nullopt when the address has no
// "scheme://server" to join to.
std::optional<std::string> joinAddress(std::string_view url, std::string reference)
{
    const std::size_t scheme = schemeLength(url);
    if (scheme == 0) return std::nullopt;
    const std::size_t pathStart = url.find_first_of("/?#", scheme + 3);
    const std::string_view origin = url.substr(0, pathStart);
    if (origin.size() == scheme + 3) return std::nullopt; // no server
    std::string_view rest = pathStart == std::string_view::npos ? std::string_view() : url.substr(pathStart);
    const std::string_view path = rest.substr(0, rest.find_first_of("?#"));
    const std::string_view query = rest.substr(path.size(), rest.find('#') - path.size());

    std::replace(reference.begin(), reference.end(), '\\', '/');
    std::string joined(origin);
    if (reference.starts_with('#')) {
        joined += path;
        joined += query;
        joined += escapedForAddress(reference);
        return joined;
    }
    if (reference.starts_with('?')) {
        joined += path.empty() ? "/" : path;
        joined += escapedForAddress(reference);
        return joined;
    }
    const std::size_t suffixAt = reference.find_first_of("?#");
    const std::string_view referencePath = std::string_view(reference).substr(0, suffixAt);
    std::string merged(path.substr(0, path.rfind('/') == std::string_view::npos ? 0 : path.rfind('/') + 1));
    if (merged.empty()) merged = "/";
    merged += referencePath;
    joined += escapedForAddress(withoutDotSegments(merged));
    if (suffixAt != std::string::npos)
        joined += escapedForAddress(std::string_view(reference).substr(suffixAt));
    return joined;
}

// An entry of a list fetched from `url`: a network stream, or a relative
// address joined to the list's. A local path, a file URL or any other scheme
// is refused: a page on the web may not point into the user's files.
Resolved resolveFetchedEntry(std::string_view entry, std::string_view url)
{
    if (entry.empty() || hasControlChar(entry)) return {};
    const std::string refusal =
        "l'entrée « " + std::string(entry) + " » d'une liste téléchargée n'est pas un flux du réseau";
    if (isNetworkStream(entry)) return {std::string(entry), {}};
    const std::size_t name = schemeNameLength(entry);
    const bool hasScheme = name != 0 && name < entry.size() && entry[name] == ':';
    if (hasScheme || startsWithDrive(entry) || entry.starts_with('/') || entry.starts_with('\\'))
        return {std::nullopt, refusal};
    auto joined = joinAddress(url, std::string(entry));
    if (!joined || !isNetworkStream(*joined)) return {std::nullopt, refusal};
    return {std::move(joined), {}};
}

// The list itself as its one entry: a stream's own list (HLS) is played
// whole by the engine, never split into its segments.
void readAsStreamList(PlayListRead &result, std::string location)
{
    result.streamList = true;
    result.entries.push_back({std::move(location), {}, {}});
}

} // namespace

PlayListFormat playListFormat(const std::filesystem::path &path)
{
    const std::string name = path.filename().string();
    if (endsWithNoCase(name, ".m3u") || endsWithNoCase(name, ".m3u8")) return PlayListFormat::M3u;
    if (endsWithNoCase(name, ".pls")) return PlayListFormat::Pls;
    return PlayListFormat::None;
}

std::optional<std::string> resolveEntry(std::string_view entry, std::string_view folder)
{
    if (entry.empty() || hasControlChar(entry)) return std::nullopt;
    std::optional<std::string> path;
    if (const std::size_t scheme = schemeLength(entry)) {
        if (scheme != 4 || !startsWithNoCase(entry, "file"))
            return std::string(entry); // the engine streams it
        path = fileUrlPath(entry);
    } else if (startsWithNoCase(entry, "file:/")) {
        // "file:/m/a.mp3", the short form some programs write.
        path = fileUrlPath("file://" + std::string(entry.substr(5)));
    } else {
        std::string name(entry);
        std::replace(name.begin(), name.end(), '\\', '/');
        if (name.starts_with('/') || startsWithDrive(name) || folder.empty()) {
            path = std::move(name);
        } else {
            const std::size_t folderEnd = folder.find_last_not_of('/');
            std::string joined(folderEnd == std::string_view::npos ? std::string_view()
                                                                   : folder.substr(0, folderEnd + 1));
            joined += '/';
            joined += name;
            path = std::move(joined);
        }
    }
    if (path && path->starts_with('/')) return withoutDotSegments(*path);
    return path;
}

PlayListRead readPlayListBytes(std::string_view bytes, const std::filesystem::path &listPath)
{
    PlayListRead result;
    result.opened = true;
    const PlayListFormat format = playListFormat(listPath);
    if (format == PlayListFormat::None) return result;
    if (format == PlayListFormat::M3u && isStreamList(bytes)) {
        const std::string path = listPath.string();
        readAsStreamList(result, path.starts_with('/') ? withoutDotSegments(path) : path);
        return result;
    }

    ListText list;
    decode(list, bytes, isUtf8Name(listPath.filename().string()));
    const std::string folder = listPath.parent_path().string();
    readEntries(
        list.text, format,
        [&](std::string_view raw) {
            return Resolved{resolveEntry(raw, folder), {}};
        },
        result);
    return result;
}

PlayListRead readFetchedList(std::string_view bytes, std::string_view url, PlayListFormat format)
{
    PlayListRead result;
    result.opened = true;
    if (format == PlayListFormat::None) {
        // Told neither by the name nor by the server: a PLS begins with its section.
        LineReader lines(withoutUtf8Bom(bytes));
        std::optional<std::string_view> first;
        while ((first = lines.next()) && trimBlanks(*first).empty()) {
        }
        format = first && startsWithNoCase(trimBlanks(*first), "[playlist]") ? PlayListFormat::Pls
                                                                          : PlayListFormat::M3u;
    }
    if (format == PlayListFormat::M3u && isStreamList(bytes)) {
        readAsStreamList(result, std::string(url));
        return result;
    }
    ListText list;
    const std::string_view path = url.substr(0, url.find_first_of("?#"));
    decode(list, bytes, isUtf8Name(path));
    readEntries(
        list.text, format, [&](std::string_view raw) { return resolveFetchedEntry(raw, url); }, result);
    return result;
}

bool isStreamList(std::string_view bytes)
{
    LineReader lines(withoutUtf8Bom(bytes));
    while (const auto line = lines.next())
        if (line->starts_with("#EXT-X-")) return true;
    return false;
}

PlayListRead readPlayListFile(const std::filesystem::path &path, std::size_t maxBytes)
{
    if (playListFormat(path) == PlayListFormat::None) return readPlayListBytes({}, path);

    FileBytes file = readFileBytes(path, maxBytes);
    if (!file.ok) {
        PlayListRead failed;
        const std::string name = path.has_filename() ? path.filename().string() : path.string();
        failed.error = "Impossible d'ouvrir la liste « " + name + " » : " + file.reason + ".";
        return failed;
    }
    if (file.cut) {
        // Keep whole lines only: a cut line could be a wrong path, and a cut
        // UTF-8 sequence would make the text look like Windows-1252.
        const std::size_t lastEnd = file.bytes.find_last_of("\r\n");
        file.bytes.resize(lastEnd == std::string::npos ? 0 : lastEnd);
    }
    std::error_code error;
    std::filesystem::path absolute = std::filesystem::absolute(path, error);
    if (error) absolute = path;
    PlayListRead result = readPlayListBytes(file.bytes, absolute);
    result.truncated = result.truncated || file.cut;
    return result;
}

std::string m3uBytes(const std::vector<PlayListEntry> &entries, const std::filesystem::path &listPath)
{
    const bool titled =
        std::any_of(entries.begin(), entries.end(), [](const PlayListEntry &e) { return !e.title.empty(); });
    std::string utf8;
    if (titled) utf8 += "#EXTM3U\r\n";
    for (const PlayListEntry &entry : entries) {
        if (!entry.title.empty()) {
            // Read back whole: the length is a number, the title one line.
            const std::string length = lengthText(entry.length);
            utf8 += "#EXTINF:";
            utf8 += length.empty() ? "-1" : length;
            utf8 += ',';
            utf8 += titleText(entry.title);
            utf8 += "\r\n";
        }
        utf8 += entry.location;
        utf8 += "\r\n";
    }
    if (!isUtf8Name(listPath.filename().string())) {
        Cp1252Text single = utf8ToCp1252(utf8);
        // Windows-1252 only when it reads back as Windows-1252: bytes that
        // form valid UTF-8 (or begin with its byte order mark) would be taken
        // for UTF-8. Plain ASCII is the same either way.
        const bool readsBack =
            single.bytes == utf8 || (!isValidUtf8(single.bytes) && !startsWithUtf8Bom(single.bytes));
        if (single.exact && readsBack) return std::move(single.bytes);
    }
    if (startsWithUtf8Bom(utf8)) utf8.insert(0, utf8Bom);
    return utf8;
}

std::optional<std::string> writeM3u(const std::filesystem::path &path,
                                    const std::vector<PlayListEntry> &entries)
{
    if (auto reason = writeFileAtomically(path, m3uBytes(entries, path))) {
        const std::string name = path.has_filename() ? path.filename().string() : path.string();
        return "Impossible d'enregistrer la liste « " + name + " » : " + *reason + ".";
    }
    return std::nullopt;
}

} // namespace kinetrope
