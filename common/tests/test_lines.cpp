/*
 * Checks that splitLines breaks text at CRLF, LF or a lone CR, and that LineReader yields the same
 * lines as views into the caller's buffer and then nullopt once the text is used up.
 */
#include "text/lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace text;

// A line end closes a line, so a trailing end adds no empty line: "a\r\n" gives one line, while
// "\r\n" alone gives one empty line. Only CR followed by LF counts as a single end, so "a\r\r\nb"
// and "a\n\rb" each hold two ends and an empty line between them. Spaces and tabs inside a line
// are kept.
TEST(Lines, EndWithCrLfLfOrCr)
{
    const struct {
        const char *text;
        std::vector<std::string_view> lines;
    } cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\r\n", {"a"}},
        {"a\r\nb\nc\rd", {"a", "b", "c", "d"}},
        {"\r\n", {""}},
        {"\r\n\r\n", {"", ""}},
        {"a\r\r\nb", {"a", "", "b"}},
        {"a\n\rb", {"a", "", "b"}}, // LF then a lone CR
        {"a \r\n\tb ", {"a ", "\tb "}},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(splitLines(c.text), c.lines) << c.text;
    }
}

TEST(Lines, ReaderGivesViewsIntoTheText)
{
    const std::string text = "un\r\ndeux\n";
    LineReader reader(text);
    const auto first = reader.next();
    ASSERT_TRUE(first);
    EXPECT_EQ(*first, "un");
    // The first line's data pointer equals the text's, so the reader returns views rather than
    // copies, and the text must outlive every line taken from it.
    EXPECT_EQ(first->data(), text.data());
    EXPECT_EQ(reader.next(), std::optional<std::string_view>("deux"));
    EXPECT_EQ(reader.next(), std::nullopt);
    // Once the text is exhausted, each further call keeps returning nullopt.
    EXPECT_EQ(reader.next(), std::nullopt);
}
