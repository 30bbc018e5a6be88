#include "playlist/playlistfile.h"

#include "encoding/encoding.h"
#include "options/apppaths.h"
#include "playlist/asciitext.h"
#include "playlist/entries.h"
#include "text/lines.h"

#include <algorithm>
#include <cstdint>
#include <system_error>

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

namespace {

bool isUtf8Name(const std::filesystem::path &listPath)
{
    return endsWithNoCase(listPath.filename().string(), ".m3u8");
}

bool hasControlChar(std::string_view text)
{
    return std::any_of(text.begin(), text.end(), [](char c) {
        const auto b = static_cast<std::uint8_t>(c);
        return b < 0x20 || b == 0x7F;
    });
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

std::string_view withoutLeadingSpaces(std::string_view line)
{
    const std::size_t first = line.find_first_not_of(' ');
    return first == std::string_view::npos ? std::string_view() : line.substr(first);
}

// The raw entry of one line, or nullopt for a line that gives none.
std::optional<std::string_view> rawEntry(std::string_view line, PlayListFormat format)
{
    const std::string_view text = withoutLeadingSpaces(line);
    if (format == PlayListFormat::M3u) {
        if (text.empty() || text.starts_with('#')) return std::nullopt; // blank or directive
        return text;
    }
    // PLS: "FileN=entry"; the number is not read, entries keep the order of
    // their lines.
    if (!text.starts_with("File")) return std::nullopt;
    const std::size_t equals = text.find('=');
    if (equals == std::string_view::npos) return std::nullopt;
    return text.substr(equals + 1);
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
    if (const std::size_t scheme = schemeLength(entry)) {
        if (scheme == 4 && startsWithNoCase(entry, "file")) return fileUrlPath(entry);
        return std::string(entry); // the engine streams it
    }
    std::string path(entry);
    std::replace(path.begin(), path.end(), '\\', '/');
    if (path.starts_with('/') || startsWithDrive(path) || folder.empty()) return path;
    const std::size_t folderEnd = folder.find_last_not_of('/');
    std::string joined(folderEnd == std::string_view::npos ? std::string_view()
                                                           : folder.substr(0, folderEnd + 1));
    joined += '/';
    joined += path;
    return joined;
}

PlayListRead readPlayListBytes(std::string_view bytes, const std::filesystem::path &listPath)
{
    PlayListRead result;
    result.opened = true;
    const PlayListFormat format = playListFormat(listPath);
    if (format == PlayListFormat::None) return result;

    // Valid UTF-8, the usual case, is read in place. A list saved as
    // UTF-16 (Windows' "Unicode") is known by its byte order mark.
    std::string decoded;
    std::string_view text = withoutUtf8Bom(bytes);
    if (const auto order = encoding::utf16ByteOrder(bytes); order != encoding::Utf16Order::None) {
        decoded = encoding::utf16ToUtf8(bytes.substr(2), order);
        text = decoded;
    } else if (!isValidUtf8(bytes)) {
        const bool utf8 = isUtf8Name(listPath) || startsWithUtf8Bom(bytes);
        decoded = utf8 ? repairUtf8(text) : cp1252ToUtf8(bytes);
        text = decoded;
    }
    const std::string folder = listPath.parent_path().string();
    LineReader lines(text);
    while (const auto line = lines.next()) {
        const auto raw = rawEntry(*line, format);
        if (!raw) continue;
        auto entry = resolveEntry(*raw, folder);
        if (!entry) continue;
        if (result.entries.size() == maxPlayListEntries) {
            result.truncated = true;
            break;
        }
        result.entries.push_back({std::move(*entry), {}, {}});
    }
    return result;
}

PlayListRead readFetchedList(std::string_view bytes, std::string_view url, PlayListFormat format)
{
    PlayListRead read = readPlayListBytes(bytes, format == PlayListFormat::Pls ? "liste.pls" : "liste.m3u");
    std::vector<PlayListEntry> streams;
    for (PlayListEntry &entry : read.entries) {
        if (isNetworkStream(entry.location))
            streams.push_back(std::move(entry));
        else
            read.refusals.push_back("l'entrée « " + entry.location + " » d'une liste prise sur le réseau (" +
                                    std::string(url) + ") n'est pas un flux du réseau");
    }
    read.entries = std::move(streams);
    return read;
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
    std::string utf8;
    for (const PlayListEntry &entry : entries) {
        utf8 += entry.location;
        utf8 += "\r\n";
    }
    if (!isUtf8Name(listPath)) {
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
