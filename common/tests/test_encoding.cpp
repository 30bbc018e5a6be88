// The encodings every program meets in its files.
#include "encoding/encoding.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace encoding;

// Each of the 256 bytes must become valid UTF-8 and come back as the same byte with exact set.
// This includes the five bytes the code page leaves undefined, which the next test shows turn into
// the C1 control of the same number.
TEST(Encoding, EveryWindows1252ByteComesBackUnchanged)
{
    for (int b = 0; b < 256; ++b) {
        const std::string byte(1, static_cast<char>(b));
        const std::string utf8 = cp1252ToUtf8(byte);
        // ASSERT ends the test at the first bad byte, since the reverse conversion would then
        // check nothing useful.
        ASSERT_TRUE(isValidUtf8(utf8)) << b;
        const Cp1252Text back = utf8ToCp1252(utf8);
        EXPECT_TRUE(back.exact) << b;
        EXPECT_EQ(back.bytes, byte) << b;
    }
}

TEST(Encoding, Windows1252Characters)
{
    const struct {
        const char *bytes;
        const char *utf8;
    } cases[] = {
        {"\xE9t\xE9", "été"}, {"\x80", "€"},        {"\x9C\x8C", "œŒ"},   {"\x92", "’"},
        {"\x96\x97", "–—"},   {"\x85", "…"},        {"\x99", "™"},        {"\x8A\x9A", "Šš"},
        {"\x9F", "Ÿ"},        {"\xA0", "\xC2\xA0"}, {"\xFF", "ÿ"},        // the Latin-1 half
        {"\x81", "\xC2\x81"}, {"\x8D", "\xC2\x8D"}, {"\x8F", "\xC2\x8F"}, // undefined bytes:
        {"\x90", "\xC2\x90"}, {"\x9D", "\xC2\x9D"},                       // C1 controls
    };
    for (const auto &c : cases) {
        EXPECT_EQ(cp1252ToUtf8(c.bytes), c.utf8) << c.utf8;
    }
}

// A character the code page lacks gives one "?" however many UTF-8 bytes it takes: two-byte "Ω"
// and four-byte "🎵" each become a single "?". Bytes that are not UTF-8 give one "?" each. Either
// way exact is cleared, and empty text stays exact.
TEST(Encoding, Utf8ToWindows1252SaysWhenCharactersDoNotFit)
{
    const struct {
        const char *utf8;
        const char *bytes;
        bool exact;
    } cases[] = {
        {"Œuvre à 5 €", "\x8Cuvre \xE0 5 \x80", true},
        {"Ωmega", "?mega", false},   // Greek is not in the code page
        {"\xC2\x80", "?", false},    // U+0080 is not a Windows-1252 character: 0x80 is "€"
        {"\xE9t\xE9", "?t?", false}, // not UTF-8 at all
        {"🎵", "?", false},
        {"", "", true},
    };
    for (const auto &c : cases) {
        const Cp1252Text text = utf8ToCp1252(c.utf8);
        EXPECT_EQ(text.bytes, c.bytes) << c.utf8;
        EXPECT_EQ(text.exact, c.exact) << c.utf8;
    }
}

// Overlong forms, surrogates, values above U+10FFFF and cut-short sequences are rejected. The NUL
// case gives an explicit length of 3, since a plain literal would end the string at the NUL.
TEST(Encoding, Utf8Validity)
{
    const struct {
        std::string bytes;
        bool valid;
    } cases[] = {
        {"", true},
        {"abc", true},
        {"été", true},
        {"€", true},
        {"🎵", true},
        {"\xF4\x8F\xBF\xBF", true}, // U+10FFFF, the last character
        {"\xE9t\xE9", false},       // Windows-1252
        {"\xC3", false},            // cut short
        {"\xE2\x82", false},
        {"\xC0\xAF", false},         // overlong "/"
        {"\xE0\x80\xAF", false},     // overlong "/"
        {"\xED\xA0\x80", false},     // a surrogate
        {"\xF4\x90\x80\x80", false}, // past U+10FFFF
        {"\xFF", false},
        {std::string("a\0b", 3), true},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(isValidUtf8(c.bytes), c.valid) << c.bytes;
    }
    // Each broken byte becomes U+FFFD (EF BF BD). Here 0xE9 is followed by "b", which is no
    // continuation byte, and 0xC3 ends the text. The literals are split so that "b" is not read as
    // part of the \xE9 or \xBD hex escape.
    EXPECT_EQ(repairUtf8("a\xE9"
                         "b\xC3"),
              "a\xEF\xBF\xBD"
              "b\xEF\xBF\xBD");
    EXPECT_EQ(repairUtf8("été"), "été");
}

// Only the full three-byte mark is removed; its first two bytes alone are kept and not taken for a
// mark.
TEST(Encoding, ByteOrderMark)
{
    EXPECT_EQ(withoutUtf8Bom("\xEF\xBB\xBF#EXTM3U"), "#EXTM3U");
    EXPECT_EQ(withoutUtf8Bom("#EXTM3U"), "#EXTM3U");
    EXPECT_EQ(withoutUtf8Bom("\xEF\xBB"), "\xEF\xBB");
    EXPECT_FALSE(startsWithUtf8Bom("\xEF\xBB"));
}

// Trace: "a", then C3 A9 gives U+E9, E2 82 AC gives U+20AC and F0 9F 8E B5 gives U+1F3B5. Next, C3
// is followed by "(", which is no continuation byte, so one invalid value is returned and only one
// byte is skipped. "(" is then read normally, and FF is invalid, giving 7 values in all.
TEST(Encoding, NextCodepointStepsOverBrokenBytesOneByOne)
{
    const std::string text = "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x8E\xB5\xC3(\xFF";
    std::vector<char32_t> seen;
    std::size_t pos = 0;
    // This loop ends only because every call moves pos forward by at least one byte, even on a
    // broken byte.
    while (pos < text.size())
        seen.push_back(nextCodepoint(text, pos));
    const std::vector<char32_t> expected = {
        U'a', 0xE9, 0x20AC, 0x1F3B5, invalidCodepoint, U'(', invalidCodepoint};
    EXPECT_EQ(seen, expected);
    // toCodepoints puts U+FFFD wherever nextCodepoint returned invalidCodepoint.
    EXPECT_EQ(toCodepoints(text), (std::u32string{U'a', 0xE9, 0x20AC, 0x1F3B5, 0xFFFD, U'(', 0xFFFD}));
    EXPECT_EQ(codepointCount(text), 7u);
    EXPECT_EQ(codepointCount(""), 0u);
    EXPECT_EQ(fromCodepoints(U"été 🎵"), "été 🎵");
}

// The order is read from the first two bytes. A UTF-8 mark, or too few bytes, gives None.
TEST(Encoding, Utf16InBothByteOrders)
{
    EXPECT_EQ(utf16ByteOrder("\xFF\xFEG\0"), Utf16Order::LittleEndian);
    EXPECT_EQ(utf16ByteOrder("\xFE\xFF\0G"), Utf16Order::BigEndian);
    EXPECT_EQ(utf16ByteOrder("\xEF\xBB\xBFG"), Utf16Order::None);
    EXPECT_EQ(utf16ByteOrder("\xFF"), Utf16Order::None);

    // Each case is written little-endian only; its big-endian form is built in the loop below.
    const struct {
        std::string little; // the big-endian form is the same with each pair swapped
        std::string utf8;
        const char *what;
    } cases[] = {
        {std::string("G\0\xE9\0o\0", 6), "Géo", "Latin-1 letters"},
        {std::string("\xAC\x20\r\0\n\0", 6), "€\r\n", "euro sign and line end"},
        {std::string("\x3C\xD8\xB5\xDF", 4), "🎵", "a surrogate pair"},
        {std::string("\x3C\xD8"
                     "a\0",
                     4),
         "\xEF\xBF\xBD"
         "a",
         "a lone high surrogate"},
        {std::string("\xB5\xDF"
                     "a\0",
                     4),
         "\xEF\xBF\xBD"
         "a",
         "a lone low surrogate"},
        {std::string("a\0b", 3), "a\xEF\xBF\xBD", "an odd last byte"},
        {std::string("\0\0", 2), std::string("\0", 1), "a NUL character stays one"},
        {"", "", "nothing"},
    };
    for (const auto &c : cases) {
        std::string big = c.little;
        // Swapping stops before an odd last byte, which has no partner. For that reason only
        // even-length cases are checked big-endian below.
        for (std::size_t i = 0; i + 1 < big.size(); i += 2)
            std::swap(big[i], big[i + 1]);
        EXPECT_EQ(utf16ToUtf8(c.little, Utf16Order::LittleEndian), c.utf8) << c.what;
        if (c.little.size() % 2 == 0) {
            EXPECT_EQ(utf16ToUtf8(big, Utf16Order::BigEndian), c.utf8) << c.what;
        }
    }
}
