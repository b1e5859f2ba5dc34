// Messages shown in the window: a parser's message quoting a number ten million digits long was
// wrapped in quadratic time (no frame for a quarter of an hour) and drawn as 100,000 lines every
// frame. Now it is a few lines of bounded length, wrapped in linear time.
#include <gtest/gtest.h>

#include "TextLines.h"
#include "Worldsnap.h"

namespace {

TEST(TextLines, APagesLongParseErrorBecomesAFewBoundedLines) {
    const std::string scene = "{\"body\": [{\"angle\": 1" + std::string(10'000'000, '7') + "x}]}";
    Worldsnap snap(false);
    std::string error;
    ASSERT_EQ(snap.readFromString(scene, error), nullptr);
    ASSERT_GT(error.size(), 10'000'000u);  // the parser quotes the whole token

    const std::vector<std::string> lines = ReadFailureLines("Could not load scene file.", error);
    ASSERT_EQ(lines.size(), 1 + k_messageLines);
    EXPECT_EQ(lines[0], "Could not load scene file.");
    for (const std::string& line : lines) EXPECT_LE(line.size(), k_overlayColumns);
    EXPECT_EQ(lines.back().substr(lines.back().size() - 4), " ...");
}

TEST(TextLines, AShortMessageIsWrappedAtSpacesAndKeptWhole) {
    const std::vector<std::string> lines =
        ReadFailureLines("Headline", "Failed to parse 'a.json' : \n* Line 1, Column 2\r\n\n  x");
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "Headline", "Failed to parse 'a.json' : ", "* Line 1, Column 2", "  x"}));
    EXPECT_EQ(WrapLines("aaaa bbbb cc", 6), (std::vector<std::string>{"aaaa", "bbbb", "cc"}));
    EXPECT_EQ(WrapLines("abcdefghij", 4), (std::vector<std::string>{"abcd", "efgh", "ij"}));
    EXPECT_EQ(WrapLines("a\nb\nc\nd", 4, 2), (std::vector<std::string>{"a", "b"}));
}

}  // namespace
