// FoldPlaceName: what the atlas search compares. The Latin letters lose
// their accents through two tables, one character per code point, made from
// the Unicode names of the letters ("LATIN SMALL LETTER E WITH ACUTE" is an
// e): "*" marks a letter written with two ("æ" ae, "ß" ss...), "=" one kept
// as it is, " " a sign that separates words (× and ÷).
#include "atlas/placename.h"

#include "atlas/atlas.h"
#include "encoding/encoding.h"

namespace augurelle {

namespace {

// U+00C0 to U+024F: Latin-1 letters, Latin Extended-A and -B.
constexpr std::string_view kLatinLetters = "aaaaaa*ceeeeiiiidnooooo ouuuuy**" // U+00C0
                                           "aaaaaa*ceeeeiiiidnooooo ouuuuy*y" // U+00E0
                                           "aaaaaaccccccccddddeeeeeeeeeegggg" // U+0100
                                           "gggghhhhiiiiiiiiii**jjkkklllllll" // U+0120
                                           "lllnnnnnnnnnoooooo**rrrrrrssssss" // U+0140
                                           "ssttttttuuuuuuuuuuuuwwyyyzzzzzzs" // U+0160
                                           "bbbb==occdddd=eeeffg=*=ikkl==nno" // U+0180
                                           "oo**pp=====ttttuu=vyyzz=========" // U+01A0
                                           "====*********aaiioouuuuuuuuuueaa" // U+01C0
                                           "aa**ggggkkoooo==j***gg==nnaa**oo" // U+01E0
                                           "aaaaeeeeiiiioooorrrruuuusstt==hh" // U+0200
                                           "nd**zzaaeeooooooooyylntj==acclts" // U+0220
                                           "z==bu=eejj=qrryy";                // U+0240
constexpr char32_t kLatinFirst = 0x00C0;

// U+1E00 to U+1EFF: Latin Extended Additional (Vietnamese, Welsh...).
constexpr std::string_view kLatinAdditional = "aabbbbbbccddddddddddeeeeeeeeeeff"  // U+1E00
                                              "gghhhhhhhhhhiiiikkkkkkllllllllmm"  // U+1E20
                                              "mmmmnnnnnnnnoooooooopppprrrrrrrr"  // U+1E40
                                              "ssssssssssttttttttuuuuuuuuuuvvvv"  // U+1E60
                                              "wwwwwwwwwwxxxxyyzzzzzzhtwyasss*="  // U+1E80
                                              "aaaaaaaaaaaaaaaaaaaaaaaaeeeeeeee"  // U+1EA0
                                              "eeeeeeeeiiiioooooooooooooooooooo"  // U+1EC0
                                              "oooouuuuuuuuuuuuuuyyyyyyyy====yy"; // U+1EE0
constexpr char32_t kAdditionalFirst = 0x1E00;

static_assert(kLatinLetters.size() == 0x250 - kLatinFirst);
static_assert(kLatinAdditional.size() == 0x100);

// The letters written with two.
struct TwoLetters {
    char32_t letter;
    const char *written;
};
constexpr TwoLetters kTwoLetters[] = {
    {0xC6, "ae"},  {0xE6, "ae"},  {0x1E2, "ae"},  {0x1E3, "ae"}, {0x1FC, "ae"}, {0x1FD, "ae"}, {0x152, "oe"},
    {0x153, "oe"}, {0xDF, "ss"},  {0x1E9E, "ss"}, {0xDE, "th"},  {0xFE, "th"},  {0x132, "ij"}, {0x133, "ij"},
    {0x1C4, "dz"}, {0x1C5, "dz"}, {0x1C6, "dz"},  {0x1F1, "dz"}, {0x1F2, "dz"}, {0x1F3, "dz"}, {0x1C7, "lj"},
    {0x1C8, "lj"}, {0x1C9, "lj"}, {0x1CA, "nj"},  {0x1CB, "nj"}, {0x1CC, "nj"}, {0x1A2, "oi"}, {0x1A3, "oi"},
    {0x222, "ou"}, {0x223, "ou"}, {0x195, "hv"},
};

const char *twoLetters(char32_t c)
{
    for (const TwoLetters &two : kTwoLetters)
        if (two.letter == c) return two.written;
    return "";
}

enum class Kind { Letters, Separator, Nothing };

// What a code point beyond ASCII becomes: letters added to `letters`, a
// separator, or nothing at all (the combining accents of a decomposed
// "é", variation selectors, the byte order mark).
Kind foldCodepoint(char32_t c, std::string &letters)
{
    if (c == encoding::invalidCodepoint || c < 0xC0 || c == 0xFFFD) return Kind::Separator;
    if (c < 0x250 || (c >= kAdditionalFirst && c < kAdditionalFirst + 0x100)) {
        const char mark = c < 0x250 ? kLatinLetters[c - kLatinFirst] : kLatinAdditional[c - kAdditionalFirst];
        if (mark == ' ') return Kind::Separator;
        if (mark == '*') {
            letters += twoLetters(c);
        } else if (mark == '=') {
            encoding::appendUtf8(letters, c);
        } else {
            letters += mark;
        }
        return Kind::Letters;
    }
    // Modifier letters (ʼ, ˈ...), general and supplemental punctuation and
    // spaces, CJK punctuation, fullwidth ASCII signs: separators.
    if ((c >= 0x2B0 && c < 0x300) || (c >= 0x2000 && c < 0x2070) || (c >= 0x2E00 && c < 0x2E80) ||
        (c >= 0x3000 && c < 0x3040) || (c >= 0xFF00 && c < 0xFF10))
        return Kind::Separator;
    if ((c >= 0x300 && c < 0x370) || (c >= 0xFE00 && c < 0xFE10) || c == 0xFEFF ||
        (c >= 0x1AB0 && c < 0x1B00) || (c >= 0x1DC0 && c < 0x1E00) || (c >= 0x20D0 && c < 0x2100))
        return Kind::Nothing;
    // Greek and Cyrillic capitals as small letters; other letters as they are.
    if ((c >= 0x391 && c <= 0x3A9 && c != 0x3A2) || (c >= 0x410 && c < 0x430))
        c += 0x20;
    else if (c >= 0x400 && c < 0x410)
        c += 0x50;
    encoding::appendUtf8(letters, c);
    return Kind::Letters;
}

} // namespace

void AppendFoldedPlaceName(std::string &out, std::string_view text)
{
    const std::size_t start = out.size();
    std::size_t word = std::string::npos; // where the word being written starts in `out`
    const auto beginWord = [&] {
        if (word != std::string::npos) return;
        if (out.size() > start) out += ' ';
        word = out.size();
    };
    const auto endWord = [&] {
        if (word == std::string::npos) return;
        const std::string_view written(out.data() + word, out.size() - word);
        if (written == "st")
            out.replace(word, 2, "saint");
        else if (written == "ste")
            out.replace(word, 3, "sainte");
        word = std::string::npos;
    };
    std::string letters;
    for (std::size_t pos = 0; pos < text.size();) {
        const auto byte = static_cast<unsigned char>(text[pos]);
        if (byte < 0x80) {
            ++pos;
            if ((byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9')) {
                beginWord();
                out += static_cast<char>(byte);
            } else if (byte >= 'A' && byte <= 'Z') {
                beginWord();
                out += static_cast<char>(byte - 'A' + 'a');
            } else {
                endWord();
            }
            continue;
        }
        letters.clear();
        switch (foldCodepoint(encoding::nextCodepoint(text, pos), letters)) {
        case Kind::Letters:
            beginWord();
            out += letters;
            break;
        case Kind::Separator:
            endWord();
            break;
        case Kind::Nothing:
            break;
        }
    }
    endWord();
}

bool IsFrenchAlternateName(std::string_view text)
{
    // The accented letters of French, small then capital.
    static constexpr std::u32string_view kSmall = U"àâäçéèêëîïôöùûüÿœæ";
    static constexpr std::u32string_view kCapital = U"ÀÂÄÇÉÈÊËÎÏÔÖÙÛÜŸŒÆ";
    std::size_t capitals = 0, letters = 0, others = 0;
    for (std::size_t pos = 0; pos < text.size();) {
        const char32_t c = encoding::nextCodepoint(text, pos);
        if ((c >= 'a' && c <= 'z') || kSmall.find(c) != std::u32string_view::npos) {
            ++letters;
        } else if ((c >= 'A' && c <= 'Z') || kCapital.find(c) != std::u32string_view::npos) {
            ++letters;
            ++capitals;
        } else if (c == ' ' || c == '-' || c == '\'' || c == U'\u2019' || c == '.') {
            ++others;
        } else {
            return false;
        }
    }
    if (capitals == 0) return false;
    return !(capitals == letters && others == 0 && letters <= 4);
}

std::string FoldPlaceName(std::string_view text)
{
    std::string folded;
    AppendFoldedPlaceName(folded, text);
    return folded;
}

} // namespace augurelle
