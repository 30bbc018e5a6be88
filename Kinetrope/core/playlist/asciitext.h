// ASCII-only text tests shared by the play-list files and their entries:
// names, endings, schemes and drives are compared without regard to letter
// case, and only ASCII letters change case (never bytes of a UTF-8 name).
#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

namespace kinetrope {

inline char lowerAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

inline std::string lowerAscii(std::string_view text)
{
    std::string lower(text);
    for (char &c : lower)
        c = lowerAscii(c);
    return lower;
}

inline bool isAsciiLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

inline bool isAsciiDigit(char c)
{
    return c >= '0' && c <= '9';
}

// `ending` must be in lower case.
inline bool endsWithNoCase(std::string_view text, std::string_view ending)
{
    if (text.size() < ending.size()) return false;
    const std::string_view tail = text.substr(text.size() - ending.size());
    return std::equal(tail.begin(), tail.end(), ending.begin(),
                      [](char a, char b) { return lowerAscii(a) == b; });
}

// `start` must be in lower case.
inline bool startsWithNoCase(std::string_view text, std::string_view start)
{
    return text.size() >= start.size() && endsWithNoCase(text.substr(0, start.size()), start);
}

// "C:" followed by anything: a Windows drive, which no rule here can turn
// into a path of this system.
inline bool startsWithDrive(std::string_view text)
{
    return text.size() >= 2 && isAsciiLetter(text[0]) && text[1] == ':';
}

// Length of the name of a URL scheme or engine prefix that begins `text` (a
// letter, then letters, digits, "+", "-" or "."), whatever follows it; 0
// when there is none. One letter is a Windows drive, never a scheme.
inline std::size_t schemeNameLength(std::string_view text)
{
    if (text.empty() || !isAsciiLetter(text[0])) return 0;
    std::size_t i = 1;
    while (i < text.size() && (isAsciiLetter(text[i]) || isAsciiDigit(text[i]) || text[i] == '+' ||
                               text[i] == '-' || text[i] == '.'))
        ++i;
    return i >= 2 ? i : 0;
}

} // namespace kinetrope
