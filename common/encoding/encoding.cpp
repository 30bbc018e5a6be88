/*
 * Converts text between UTF-8, Windows-1252, UTF-16 and code points. nextCodepoint is the one
 * strict UTF-8 decoder, and isValidUtf8, repairUtf8, utf8ToCp1252, toCodepoints and codepointCount
 * all step through it. Bad input never stops a conversion: a bad byte or unit becomes U+FFFD, or ?
 * in Windows-1252 output, and decoding goes on at the next byte. cp1252High maps the bytes
 * 0x80–0x9F in both directions, and every other byte of the code page equals its code point.
 */
#include "encoding/encoding.h"

#include <array>
#include <cstdint>

namespace encoding {

namespace {

// Characters of 0x80–0x9F in Windows-1252; the undefined bytes keep their
// own value as C1 controls so that no byte is ever lost.
constexpr std::array<char32_t, 32> cp1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// The Windows-1252 byte of a character, or -1 when the code page lacks it.
int cp1252Byte(char32_t c)
{
    // Here the byte equals the code point: é, U+00E9, gives 0xE9.
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<int>(c);
    // Linear search of the 32 entries: a match at index i gives byte 0x80 + i, and anything not in
    // the table gives -1.
    for (std::size_t i = 0; i < cp1252High.size(); ++i) {
        if (cp1252High[i] == c) return static_cast<int>(0x80 + i);
    }
    return -1;
}

} // namespace

char32_t nextCodepoint(std::string_view bytes, std::size_t &pos)
{
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(bytes[i]); };
    const std::uint8_t lead = byte(pos);
    if (lead < 0x80) {
        ++pos;
        return lead;
    }
    std::size_t length = 0;
    char32_t value = 0;
    std::uint8_t low = 0x80;  // bounds of the second byte rule out overlongs,
    std::uint8_t high = 0xBF; // surrogates and values past U+10FFFF
    // 0xC0 and 0xC1 could only start overlong two-byte forms, and leads from 0xF5 up would go past
    // U+10FFFF, so all of these fall to the else branch.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        value = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        value = lead & 0x0F;
        // After E0 the second byte must be at least 0xA0, which rules out overlong three-byte
        // forms such as E0 80 80. After ED it must be at most 0x9F, which keeps out the surrogates
        // D800–DFFF.
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        value = lead & 0x07;
        // After F0 the second byte must be at least 0x90, which rules out overlong four-byte
        // forms; after F4 it must be at most 0x8F, which rules out anything past U+10FFFF.
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        ++pos;
        return invalidCodepoint;
    }
    // A sequence cut off by the end of the text: each byte of a truncated tail gives its own
    // invalidCodepoint as the caller walks on.
    if (bytes.size() - pos < length) {
        ++pos;
        return invalidCodepoint;
    }
    for (std::size_t i = 1; i < length; ++i) {
        const std::uint8_t b = byte(pos + i);
        const std::uint8_t min = i == 1 ? low : 0x80;
        const std::uint8_t max = i == 1 ? high : 0xBF;
        if (b < min || b > max) {
            // Only the lead byte is skipped: C3 41 gives invalidCodepoint, then A.
            ++pos;
            return invalidCodepoint;
        }
        // Each continuation byte adds six bits: C3 A9 gives (0x03 << 6) | 0x29 = 0xE9.
        value = (value << 6) | (b & 0x3F);
    }
    pos += length;
    return value;
}

void appendUtf8(std::string &out, char32_t c)
{
    // The ranges choose the shortest form: U+20AC is below 0x10000 and gives E2 82 AC.
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

bool isValidUtf8(std::string_view bytes)
{
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        if (static_cast<std::uint8_t>(bytes[pos]) < 0x80) {
            ++pos; // most text is ASCII: no call for it
        } else if (nextCodepoint(bytes, pos) == invalidCodepoint) {
            return false;
        }
    }
    return true;
}

std::string repairUtf8(std::string_view bytes)
{
    // Valid input is copied in one pass; only broken input takes the byte-by-byte rebuild.
    if (isValidUtf8(bytes)) return std::string(bytes);
    std::string out;
    out.reserve(bytes.size());
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        const std::size_t start = pos;
        if (nextCodepoint(bytes, pos) == invalidCodepoint) {
            appendUtf8(out, 0xFFFD);
        } else {
            // A well-formed sequence is copied as its original bytes, not encoded again.
            out.append(bytes.substr(start, pos - start));
        }
    }
    return out;
}

std::string cp1252ToUtf8(std::string_view bytes)
{
    std::string out;
    out.reserve(bytes.size());
    for (const char ch : bytes) {
        const auto b = static_cast<std::uint8_t>(ch);
        if (b < 0x80) {
            out += ch;
        } else if (b < 0xA0) {
            // Bytes 0x80–0x9F go through the table; bytes 0xA0–0xFF equal their code point.
            appendUtf8(out, cp1252High[b - 0x80]);
        } else {
            appendUtf8(out, b);
        }
    }
    return out;
}

Cp1252Text utf8ToCp1252(std::string_view utf8)
{
    Cp1252Text result;
    result.bytes.reserve(utf8.size());
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        const char32_t c = nextCodepoint(utf8, pos);
        // An undecodable byte and a character outside the code page each become one ? and clear
        // exact.
        const int b = c == invalidCodepoint ? -1 : cp1252Byte(c);
        if (b < 0) {
            result.bytes += '?';
            result.exact = false;
        } else {
            result.bytes += static_cast<char>(b);
        }
    }
    return result;
}

bool startsWithUtf8Bom(std::string_view bytes)
{
    return bytes.starts_with(utf8Bom);
}

std::string_view withoutUtf8Bom(std::string_view bytes)
{
    if (startsWithUtf8Bom(bytes)) bytes.remove_prefix(utf8Bom.size());
    return bytes;
}

std::u32string toCodepoints(std::string_view utf8)
{
    std::u32string out;
    out.reserve(utf8.size());
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        const char32_t c = nextCodepoint(utf8, pos);
        out += c == invalidCodepoint ? char32_t{0xFFFD} : c;
    }
    return out;
}

std::string fromCodepoints(std::u32string_view codepoints)
{
    std::string out;
    out.reserve(codepoints.size());
    for (const char32_t c : codepoints)
        appendUtf8(out, c);
    return out;
}

std::size_t codepointCount(std::string_view utf8)
{
    std::size_t count = 0;
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        // The decoded value is not needed: each call moves past one whole sequence or one stray
        // byte, so é counts 1 and a lone 0xFF counts 1.
        nextCodepoint(utf8, pos);
        ++count;
    }
    return count;
}

Utf16Order utf16ByteOrder(std::string_view bytes)
{
    // Only the mark is detected; utf16ToUtf8 expects the bytes that follow these two.
    if (bytes.starts_with("\xFF\xFE")) return Utf16Order::LittleEndian;
    if (bytes.starts_with("\xFE\xFF")) return Utf16Order::BigEndian;
    return Utf16Order::None;
}

std::string utf16ToUtf8(std::string_view bytes, Utf16Order order)
{
    const bool big = order == Utf16Order::BigEndian;
    const auto unit = [&](std::size_t i) -> char32_t {
        const auto first = static_cast<std::uint8_t>(bytes[i]);
        const auto second = static_cast<std::uint8_t>(bytes[i + 1]);
        // Example: bytes 41 00 give 0x0041 in little-endian and 0x4100 in big-endian.
        return big ? char32_t(first << 8 | second) : char32_t(second << 8 | first);
    };
    std::string out;
    out.reserve(bytes.size());
    std::size_t i = 0;
    while (i + 1 < bytes.size()) {
        const char32_t u = unit(i);
        i += 2;
        // A high surrogate followed by a low one makes one code point: D83D DE00 gives 0x10000 +
        // (0x3D << 10) + 0x200 = 0x1F600. A high surrogate in the last unit has no room for a
        // partner.
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < bytes.size()) {
            const char32_t low = unit(i);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                i += 2;
                appendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00));
                continue;
            }
        }
        // A surrogate that reaches this point is unpaired and becomes U+FFFD. When the unit after
        // a high surrogate was not a low one, that unit is not consumed and is decoded on the next
        // turn.
        appendUtf8(out, u >= 0xD800 && u <= 0xDFFF ? char32_t{0xFFFD} : u);
    }
    // An odd last byte cannot form a unit and becomes one U+FFFD.
    if (i < bytes.size()) appendUtf8(out, 0xFFFD);
    return out;
}

} // namespace encoding
