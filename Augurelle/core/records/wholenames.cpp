/*
 * Builds, checks and reads back the lines of the companion file. WholeTextsOf makes a person's
 * texts fit to keep, CompanionLine escapes them into one tab-separated line sealed by a CRC, and
 * ParseCompanionLine undoes that, rejecting anything whose CRC or fields fail. ParseCompanion and
 * CompanionNames::load push raw bytes through LineSplitter, so lines longer than the limit are
 * dropped. load keeps only the last valid line per record in a map, and append writes at the end
 * of the store, refusing to pass the size limit. The table kTextFields drives every per-field
 * loop, so its order is the order of the fields in a line.
 */
#include "records/wholenames.h"

#include "encoding/encoding.h"
#include "records/cp1252.h"
#include "records/personfiles.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <limits>

namespace augurelle {

namespace {

// The six texts of a record, their place in both structures and their width
// in the record, in the order of the line.
struct TextField {
    // Member pointers let one loop copy or compare a field between PersonRecord and WholeTexts.
    std::string PersonRecord::*person;
    std::string WholeTexts::*whole;
    // The width of the field in the fixed record, used only by AgreesWith to cut a text the way
    // the record does.
    std::size_t width;
};
// Reordering these entries changes the column order of every written line and breaks reading of
// existing files.
constexpr std::array<TextField, 6> kTextFields = {{
    {&PersonRecord::lastName, &WholeTexts::lastName, 21},
    {&PersonRecord::firstName, &WholeTexts::firstName, 12},
    {&PersonRecord::motherMaidenName, &WholeTexts::motherMaidenName, 21},
    {&PersonRecord::spouseLastName, &WholeTexts::spouseLastName, 21},
    {&PersonRecord::spouseFirstName, &WholeTexts::spouseFirstName, 12},
    {&PersonRecord::birthPlace, &WholeTexts::birthPlace, 21},
}};

constexpr int kHighestRecord = std::numeric_limits<int>::max() / 2;

// The cut happens after the UTF-8 repair, so it measures repaired bytes.
std::string keptText(std::string_view text)
{
    std::string kept = encoding::repairUtf8(text);
    if (kept.size() > kWholeTextMaxBytes) {
        // kept[end] is in range here because kept is longer than end. Continuation bytes look like
        // 10xxxxxx. If byte 4096 is the second byte of a character that starts at 4095, end backs
        // up to 4095 and the whole character is dropped.
        std::size_t end = kWholeTextMaxBytes;
        // Never inside a character: back to the start of the one cut.
        while (end > 0 && (static_cast<unsigned char>(kept[end]) & 0xC0) == 0x80)
            --end;
        kept.resize(end);
    }
    return kept;
}

void appendEscaped(std::string &out, std::string_view text)
{
    for (const char c : text) {
        switch (c) {
        // The backslash is escaped too so that unescaping is unambiguous. Tabs and newlines would
        // split fields and lines, and a raw CR would be taken for a CR LF ending.
        case '\\':
            out += "\\\\";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        default:
            out += c;
        }
    }
}

std::optional<std::string> unescaped(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            out += text[i];
            continue;
        }
        // A backslash as the last byte, or before any letter but those four, makes the whole text
        // invalid rather than being kept literally.
        if (++i == text.size()) return std::nullopt;
        switch (text[i]) {
        case '\\':
            out += '\\';
            break;
        case 't':
            out += '\t';
            break;
        case 'n':
            out += '\n';
            break;
        case 'r':
            out += '\r';
            break;
        default:
            return std::nullopt;
        }
    }
    // A line that unescapes to invalid UTF-8 is rejected, so every parsed text is valid UTF-8.
    if (!encoding::isValidUtf8(out)) return std::nullopt;
    return out;
}

std::string hex8(std::uint32_t value)
{
    static constexpr char digits[] = "0123456789abcdef";
    // Digits are filled from the right, with zeros left in front. For example, 0x1A gives
    // "0000001a".
    std::string out(8, '0');
    for (int k = 7; k >= 0; --k, value >>= 4)
        out[static_cast<std::size_t>(k)] = digits[value & 0xF];
    return out;
}

// Cuts a stream of bytes into lines, each kept to kCompanionMaxLine bytes:
// a longer one is passed over whole, up to its "\n".
class LineSplitter {
  public:
    // The state persists across calls, so a line split between two chunks is joined. Once the
    // bytes collected for a line pass kCompanionMaxLine, the rest of that line is skipped up to
    // its "\n". A line of exactly kCompanionMaxLine bytes is still kept.
    template <class OnLine> void feed(std::string_view bytes, OnLine &&onLine)
    {
        while (!bytes.empty()) {
            const std::size_t end = bytes.find('\n');
            const std::string_view piece = bytes.substr(0, end);
            if (!m_overlong) {
                if (m_line.size() + piece.size() > kCompanionMaxLine) {
                    m_overlong = true;
                    m_line.clear();
                } else {
                    m_line.append(piece);
                }
            }
            if (end == std::string_view::npos) return;
            // The view points into m_line and is valid only during the call, since m_line is
            // cleared right after.
            if (!m_overlong) onLine(std::string_view(m_line));
            m_line.clear();
            m_overlong = false;
            bytes.remove_prefix(end + 1);
        }
    }
    // The last line, when the bytes do not end with "\n".
    template <class OnLine> void finish(OnLine &&onLine)
    {
        // An empty trailing piece is not reported. An empty line ended by "\n" is reported, and
        // the parser turns it down.
        if (!m_overlong && !m_line.empty()) onLine(std::string_view(m_line));
        m_line.clear();
        m_overlong = false;
    }

  private:
    std::string m_line;
    bool m_overlong = false;
};

} // namespace

WholeTexts WholeTextsOf(const PersonRecord &person)
{
    WholeTexts texts;
    for (const TextField &field : kTextFields)
        texts.*field.whole = keptText(person.*field.person);
    texts.timeZone = keptText(person.timeZone);
    return texts;
}

bool AgreesWith(const WholeTexts &texts, const PersonRecord &stored)
{
    const bool blank = isBlankPerson(stored);
    for (const TextField &field : kTextFields) {
        const std::string &whole = texts.*field.whole;
        // For a live record each whole text is fitted to the record's width and read back, and the
        // result must equal what the record holds.
        if (blank ? !whole.empty() : fieldText(fixedField(whole, field.width)) != stored.*field.person)
            return false;
    }
    return true;
}

PersonRecord WithWholeTexts(PersonRecord stored, const WholeTexts &texts)
{
    // The record's fields receive the whole texts as they are, in UTF-8 and without cutting.
    for (const TextField &field : kTextFields)
        stored.*field.person = texts.*field.whole;
    stored.timeZone = texts.timeZone;
    return stored;
}

std::uint32_t Crc32(std::string_view bytes)
{
    // The table is built once, on the first call, and shared by every later call.
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    std::uint32_t crc = 0xFFFFFFFFu;
    for (const char c : bytes)
        crc = table[(crc ^ static_cast<unsigned char>(c)) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

std::string CompanionLine(int record, const WholeTexts &texts)
{
    std::string line = std::to_string(record);
    for (const TextField &field : kTextFields) {
        line += '\t';
        appendEscaped(line, texts.*field.whole);
    }
    line += '\t';
    appendEscaped(line, texts.timeZone);
    line += '\t';
    // The CRC covers every byte before it, including the tab just appended, which is what
    // ParseCompanionLine recomputes over its body.
    line += hex8(Crc32(line));
    line += '\n';
    return line;
}

std::optional<std::pair<int, WholeTexts>> ParseCompanionLine(std::string_view line)
{
    // A line saved again by an editor of another system ends in CR LF;
    // escaped texts hold no raw CR, so that one is never a text's.
    if (line.ends_with('\r')) line.remove_suffix(1);
    if (line.empty() || line.front() == '#') return std::nullopt;
    const std::size_t lastTab = line.rfind('\t');
    // After the last tab exactly eight characters must remain.
    if (lastTab == std::string_view::npos || line.size() - lastTab - 1 != 8) return std::nullopt;
    std::uint32_t crc = 0;
    const std::string_view crcText = line.substr(lastTab + 1);
    for (const char c : crcText) {
        // Only lower-case hex digits are accepted, the form hex8 writes.
        const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
        if (digit < 0) return std::nullopt;
        crc = crc << 4 | static_cast<std::uint32_t>(digit);
    }
    // The body keeps its trailing tab so that its CRC matches the one CompanionLine computed.
    const std::string_view body = line.substr(0, lastTab + 1);
    if (Crc32(body) != crc) return std::nullopt;

    // RECORD, the six texts, the zone; a later version may add fields
    // before the CRC, which this one passes over.
    std::vector<std::string_view> fields;
    // Splitting stops after eight fields, so any later fields before the CRC are never looked at.
    // Fewer than eight fields ends the loop through the break and is rejected.
    for (std::string_view rest = body.substr(0, lastTab); fields.size() < 8;) {
        const std::size_t tab = rest.find('\t');
        fields.push_back(rest.substr(0, tab));
        if (tab == std::string_view::npos) break;
        rest.remove_prefix(tab + 1);
    }
    if (fields.size() < 8) return std::nullopt;
    const std::string_view number = fields[0];
    int record = 0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), record);
    // std::from_chars would accept a leading '-', hence the explicit check. Record numbers below 2
    // or above kHighestRecord are refused, while leading zeros such as "007" pass.
    if (number.empty() || number.front() == '-' || error != std::errc() ||
        end != number.data() + number.size() || record < 2 || record > kHighestRecord)
        return std::nullopt;
    WholeTexts texts;
    for (std::size_t k = 0; k < kTextFields.size(); ++k) {
        auto text = unescaped(fields[k + 1]);
        if (!text) return std::nullopt;
        texts.*kTextFields[k].whole = std::move(*text);
    }
    auto zone = unescaped(fields[7]);
    if (!zone) return std::nullopt;
    texts.timeZone = std::move(*zone);
    return std::make_pair(record, std::move(texts));
}

std::vector<std::pair<int, WholeTexts>> ParseCompanion(std::string_view bytes)
{
    std::vector<std::pair<int, WholeTexts>> entries;
    const auto onLine = [&](std::string_view line) {
        if (auto entry = ParseCompanionLine(line)) entries.push_back(std::move(*entry));
    };
    LineSplitter lines;
    // Bytes past kCompanionMaxBytes are ignored, and finish reports a last line that has no "\n".
    lines.feed(bytes.substr(0, kCompanionMaxBytes), onLine);
    lines.finish(onLine);
    return entries;
}

void CompanionNames::load(RecordStore &store, int lastRecord)
{
    m_entries.clear();
    const auto onLine = [&](std::string_view line) {
        auto entry = ParseCompanionLine(line);
        // Assigning into the map lets a later valid line of a record replace an earlier one.
        if (entry && entry->first <= lastRecord) m_entries[entry->first] = std::move(entry->second);
    };
    LineSplitter lines;
    constexpr std::size_t kChunk = 1u << 20;
    // The loop reads in 1 MB chunks until the limit is reached or a read returns nothing. A short
    // but non-empty read still continues.
    for (std::uint64_t offset = 0; offset < kCompanionMaxBytes;) {
        const std::string chunk = store.read(
            offset, static_cast<std::size_t>(std::min<std::uint64_t>(kChunk, kCompanionMaxBytes - offset)));
        if (chunk.empty()) break;
        lines.feed(chunk, onLine);
        offset += chunk.size();
    }
    lines.finish(onLine);
}

const WholeTexts *CompanionNames::find(int record) const
{
    const auto found = m_entries.find(record);
    return found == m_entries.end() ? nullptr : &found->second;
}

void CompanionNames::remember(int record, WholeTexts texts)
{
    m_entries[record] = std::move(texts);
}

CompanionNames::Appended CompanionNames::append(RecordStore &store, int record, const WholeTexts &texts)
{
    const std::uint64_t size = store.size();
    std::string bytes;
    if (size == 0)
        bytes = kCompanionHeader;
    else if (store.read(size - 1, 1) != "\n")
        bytes = "\n"; // the last line was cut: it stays apart from this one
    bytes += CompanionLine(record, texts);
    // size is tested first so that the subtraction cannot wrap. For example, with size at the
    // limit minus 10 and 20 bytes to add, the result is Full and nothing is written.
    if (size >= kCompanionMaxBytes || bytes.size() > kCompanionMaxBytes - size) return Appended::Full;
    return store.write(size, bytes) ? Appended::Written : Appended::Failed;
}

} // namespace augurelle
