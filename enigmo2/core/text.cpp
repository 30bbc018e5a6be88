#include "text.h"

namespace enigmo {

std::string decodeText(std::string_view bytes)
{
    bytes = encoding::withoutUtf8Bom(bytes);
    if (isValidUtf8(bytes)) return std::string(bytes);
    return windows1252ToUtf8(bytes);
}

std::vector<std::string> splitLines(std::string_view text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c == '\n' || c == '\r') {
            lines.emplace_back(text.substr(start, i - start));
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            start = i + 1;
        }
        ++i;
    }
    if (start < text.size()) lines.emplace_back(text.substr(start));
    return lines;
}

std::u32string toCodepoints(std::string_view utf8)
{
    // Callers hold decoded text, so the bytes are valid UTF-8; a stray byte
    // is still taken as one code point rather than read past the end.
    std::u32string out;
    out.reserve(utf8.size());
    std::size_t i = 0;
    while (i < utf8.size()) {
        const auto b0 = static_cast<unsigned char>(utf8[i]);
        int extra = b0 >= 0xF0 ? 3 : b0 >= 0xE0 ? 2 : b0 >= 0xC0 ? 1 : 0;
        if (i + extra >= utf8.size()) extra = 0;
        char32_t cp = extra == 0 ? b0 : (b0 & (0x3F >> extra));
        for (int k = 1; k <= extra; ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        out += cp;
        i += extra + 1;
    }
    return out;
}

std::string toUtf8(std::u32string_view codepoints)
{
    std::string out;
    out.reserve(codepoints.size());
    for (char32_t cp : codepoints)
        encoding::appendUtf8(out, cp);
    return out;
}

std::size_t codepointCount(std::string_view utf8)
{
    std::size_t n = 0;
    for (char c : utf8)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
    return n;
}

char32_t upperCodepoint(char32_t c)
{
    if (c >= U'a' && c <= U'z') return c - 0x20;
    if (c < 0xE0) return c; // includes µ and ß, which have no single-letter capital in the code page
    if (c <= 0xFE) return c == 0xF7 ? c : c - 0x20; // à..þ, but not ÷
    if (c == 0xFF) return 0x178;                    // ÿ -> Ÿ
    if (c >= 0x100 && c <= 0x17F) {
        if (c == 0x131) return U'I';
        if (c == 0x17F) return U'S';
        const bool oddLower = (c <= 0x137) || (c >= 0x14A && c <= 0x177);
        if (c == 0x138 || c == 0x149 || c == 0x178) return c; // ĸ and ŉ have no capital; Ÿ is one
        if (oddLower) return (c & 1) ? c - 1 : c;
        return (c & 1) ? c : c - 1; // Ĺ..ň and Ź..ž have the capital on the odd code
    }
    if (c == 0x192) return 0x191;
    if (c >= 0x3B1 && c <= 0x3C9) return c == 0x3C2 ? 0x3A3 : c - 0x20;
    if (c == 0x3AC) return 0x386;
    if (c >= 0x3AD && c <= 0x3AF) return c - 0x25;
    if (c == 0x3CC) return 0x38C;
    if (c == 0x3CD || c == 0x3CE) return c - 0x3F;
    if (c >= 0x430 && c <= 0x44F) return c - 0x20;
    if (c >= 0x450 && c <= 0x45F) return c - 0x50;
    if ((c >= 0x1E00 && c <= 0x1E95) || (c >= 0x1EA0 && c <= 0x1EFF)) return (c & 1) ? c - 1 : c;
    if (c >= 0xFF41 && c <= 0xFF5A) return c - 0x20;
    return c;
}

std::string toUpper(std::string_view utf8)
{
    std::u32string cps = toCodepoints(utf8);
    for (char32_t &c : cps)
        c = upperCodepoint(c);
    return toUtf8(cps);
}

} // namespace enigmo
