/*
 * Tests the text and number helpers by their outputs. decodeText chooses the decoding from the
 * bytes. toUpper and normalise give the forms answers are compared in. answerIsBlank flags answers
 * nobody could type, and frenchMonthAndYear names a month. The number helpers format signed, plain
 * and score numbers, read typed numbers, and round to a 16-bit integer.
 */
#include "core/numbers.h"
#include "core/text.h"

#include <gtest/gtest.h>

using namespace enigmo;

// Which decoding a file gets; the code pages themselves are tested with the
// shared encodings.
TEST(Text, DecodesUtf16Utf8AndWindows1252)
{
    // UTF-8 is kept only when every sequence is valid. A lone lead byte, an encoded surrogate or
    // an overlong form sends the whole text to Windows-1252, where each byte maps on its own.
    // UTF-16 is recognised only by its byte-order mark.
    struct Case {
        std::string bytes;
        std::string expected;
        const char *what;
    } const cases[] = {
        {"\xEF\xBB\xBFG\xC3\xA9o", "G\xC3\xA9o", "UTF-8 with its byte-order mark dropped"},
        {"G\xC3\xA9o", "G\xC3\xA9o", "valid UTF-8 taken as it is"},
        {"G\xE9o", "G\xC3\xA9o", "Windows-1252 e acute"},
        {"\x80 \x9C \x92", "\xE2\x82\xAC \xC5\x93 \xE2\x80\x99",
         "euro, oe ligature, right quote of the code page"},
        {"\xC3", "\xC3\x83", "a lone lead byte is not UTF-8"},
        {"\xED\xA0\x80", "\xC3\xAD\xC2\xA0\xE2\x82\xAC", "an encoded surrogate is not UTF-8"},
        {"\xC0\xAF", "\xC3\x80\xC2\xAF", "an overlong form is not UTF-8"},
        {std::string("\xFF\xFEG\0\xE9\0o\0", 8), "G\xC3\xA9o", "UTF-16 little-endian with its mark"},
        {std::string("\xFE\xFF\0G\0\xE9\0o", 8), "G\xC3\xA9o", "UTF-16 big-endian with its mark"},
        {std::string("G\0\xE9\0", 4), std::string("G\0\xC3\xA9\0", 5),
         "UTF-16 without its mark keeps its NUL bytes (the reader refuses them)"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(decodeText(c.bytes), c.expected) << c.what;
}

// Upper-casing reaches beyond Latin-1, into Latin Extended, Greek and Cyrillic. It leaves ß as it
// is and leaves digits, signs and ÷ unchanged.
TEST(Text, UpperCaseKeepsAccents)
{
    struct Case {
        const char *in;
        const char *out;
    } const cases[] = {
        {"été", "ÉTÉ"},       {"çà et là", "ÇÀ ET LÀ"}, {"cœur", "CŒUR"},       {"ÿ", "Ÿ"},
        {"straße", "STRAßE"}, {"ñandú", "ÑANDÚ"},       {"1+1=2 !", "1+1=2 !"}, {"žluť", "ŽLUŤ"},
        {"ĺľ", "ĹĽ"},         {"αβγ", "ΑΒΓ"},           {"мир", "МИР"},         {"÷", "÷"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(toUpper(c.in), c.out) << c.in;
}

TEST(Text, MonthAndYearOfADate)
{
    struct Case {
        const char *date;
        // Only a year, two-digit month from 01 to 12, and two-digit day, joined by hyphens, give a
        // month name; anything else gives an empty string.
        const char *text;
    } const cases[] = {
        {"2026-12-12", "décembre 2026"},
        {"2027-01-31", "janvier 2027"},
        {"2027-02-01", "février 2027"},
        {"2027-08-15", "août 2027"},
        {"2027-13-01", ""},
        {"2027-00-01", ""},
        {"2027-1-01", ""},
        {"27-01-2027", ""},
        {"", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(frenchMonthAndYear(c.date), c.text) << c.date;
}

TEST(Text, NormaliseRemovesOnlyBlanksAndUpperCases)
{
    // Only spaces are removed: hyphens, points, apostrophes and tabs stay, so "Mont-Blanc" never
    // matches "Mont Blanc".
    struct Case {
        const char *in;
        const char *out;
    } const cases[] = {
        {"Mont Blanc", "MONTBLANC"},   {"  mont   blanc ", "MONTBLANC"},
        {"MONTBLANC", "MONTBLANC"},    {"Mont-Blanc", "MONT-BLANC"},
        {"Mont Blanc.", "MONTBLANC."}, {"Eté", "ETÉ"},
        {"l'été\t", "L'ÉTÉ\t"},        {"", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(normalise(c.in), c.out) << c.in;
}

TEST(Text, BlankAnswersCannotBeTyped)
{
    // No-break spaces count as blanks, while any digit or punctuation makes an answer typeable.
    struct Case {
        const char *answer;
        bool blank;
    } const cases[] = {
        {"", true},
        {"   ", true},
        {"\t", true},
        {" \xC2\xA0 ", true}, // no-break space
        {"\xE2\x80\xAF", true},
        {"a", false},
        {" . ", false},
        {"\t0", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(answerIsBlank(c.answer), c.blank) << '"' << c.answer << '"';
}

TEST(Numbers, SignedAndPlainForms)
{
    // A non-negative number gets a leading space where a negative one has its minus sign, and the
    // separator replaces the decimal point.
    EXPECT_EQ(signedForm(7), " 7");
    EXPECT_EQ(signedForm(-7), "-7");
    EXPECT_EQ(signedForm(0), " 0");
    EXPECT_EQ(signedForm(2.5, ","), " 2,5");
    EXPECT_EQ(plainForm(30), "30");
    // Plain form prints the shortest text, so 0.1 + 0.2 shows as 0.3.
    EXPECT_EQ(plainForm(0.1 + 0.2), "0.3");
}

TEST(Numbers, ScorePattern)
{
    // Values get at least two digits before the separator and exactly one after: 3.5 gives 03,5,
    // 123.45 keeps three digits as 123,5, and 0.25 gives 00.3.
    struct Case {
        double value;
        const char *sep;
        const char *text;
    } const cases[] = {
        {3.5, ",", "03,5"},
        {0, ",", "00,0"},
        {0.25, ".", "00.3"},
        {1.0 / 3, ",", "00,3"},
        {12.75, ",", "12,8"},
        {123.45, ",", "123,5"},
        {2.0833333432674408, ",", "02,1"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(formatTwoDigitsOneDecimal(c.value, c.sep), c.text) << c.value;
}

TEST(Numbers, TypedNumbersAndRounding)
{
    EXPECT_EQ(parseTypedNumber("30"), 30.0);
    // Blanks around the number, a comma or a point, and one sign are accepted; any other character
    // makes the result empty.
    EXPECT_EQ(parseTypedNumber(" 12,5 "), 12.5);
    EXPECT_EQ(parseTypedNumber("12.5"), 12.5);
    EXPECT_EQ(parseTypedNumber("-3"), -3.0);
    EXPECT_EQ(parseTypedNumber("+7"), 7.0);
    for (const char *bad : {"", " ", "abc", "12a", "1,2,3", ",", "--1", "1 2"})
        EXPECT_FALSE(parseTypedNumber(bad).has_value()) << '"' << bad << '"';

    // Halves go to the even integer: 12.5 gives 12 and 13.5 gives 14. Values beyond the range stop
    // at 32767.
    EXPECT_EQ(toInt16HalfEven(12.5), 12);
    EXPECT_EQ(toInt16HalfEven(13.5), 14);
    EXPECT_EQ(toInt16HalfEven(2.4999), 2);
    EXPECT_EQ(toInt16HalfEven(1e9), 32767);
}
