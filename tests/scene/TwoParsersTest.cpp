// Scene text is parsed by RapidJSON, a Json::Value by JsonCpp; the reader's rules are the same
// over both, so every text must give the same scene or the same failure both ways. These cases
// are where the two parsers part: comments, number kinds, repeated keys, huge numbers and
// NaN-ish words, deep nesting, bytes that are not UTF-8, a byte order mark, NUL bytes.
#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>

#include "JsonTextScan.h"
#include "SceneTestSupport.h"

namespace {

// One row of the parser table: a label that gtest also uses as the case name, the scene text, and
// whether reading it must give a world. The text is a std::string, so rows built by withNul keep
// every byte past the NUL.
struct TextCase {
    const char* name;
    std::string text;
    bool reads;  // whether the text makes a world
};

// Builds an object whose one member holds depth nested empty arrays; nested("deep", 2) gives
// {"deep": [[]]}. The enclosing object adds a level, so the text nests depth plus one deep: 998
// gives 999 levels and 1000 gives 1001.
std::string nested(const std::string& key, int depth) {
    return "{\"" + key + "\": " + std::string(static_cast<size_t>(depth), '[') +
           std::string(static_cast<size_t>(depth), ']') + "}";
}

// Appending the '\0' char to a std::string keeps it, so the result has strlen(before) + 1 +
// strlen(after) bytes. withNul("{}", "") is three bytes ending in NUL. Joining two C strings
// instead would stop at the NUL.
std::string withNul(const char* before, const char* after) {
    return std::string(before) + '\0' + after;
}

// gtest calls this overload to print a parameter, so a failing row shows its label and not its raw
// text, which may hold NUL or bytes that are not UTF-8.
void PrintTo(const TextCase& c, std::ostream* os) {
    *os << c.name;
}

// A fixture with no state; each row of kCases becomes one instance.
class TwoParsers : public ::testing::TestWithParam<TextCase> {};

// Runs expectSameBothWays on the text first. Then, through readFromString alone, checks only
// whether a world came back against the row's expected result, streaming the reader's error text
// on a mismatch.
TEST_P(TwoParsers, GiveTheSameSceneOrTheSameFailure) {
    const TextCase& c = GetParam();
    expectSameBothWays(c.text);
    // A fresh reader for each case, so nothing from an earlier text is carried over.
    Worldsnap snap(false);
    std::string error;
    // The test takes ownership of the returned world, and the unique_ptr frees it at the end of
    // the case.
    std::unique_ptr<b2World> world(snap.readFromString(c.text, error));
    EXPECT_EQ(world != nullptr, c.reads) << error;
}

// The expected results follow the reader's rules. For example, 2147483647 reads as a body type but
// 2147483648 does not. Of the repeated "body" keys only the last array, with two bodies, counts.
// Nested998 reaches 999 levels and reads, while Nested1000 reaches 1001 and fails. A text need not
// be valid JSON to read: "LonelyMinus", "UnterminatedBlockComment" and text after the root all
// give a world.
const TextCase kCases[] = {
    // Comments: where JsonCpp takes them, and where it refuses them though RapidJSON does not.
    {"LineAndBlockComments", "// scene\n{\"body\": [{\"type\": 2 //dynamic\n}] /* end */}", true},
    {"CommentBeforeTheFirstElement", "{\"body\": [ /* c */ {}]}", true},
    {"CommentInAnEmptyArray", "{\"body\": [ /* c */ ]}", false},
    {"CommentBetweenNameAndColon", "{\"gravity\" /* c */ : 0}", false},
    {"CommentBetweenColonAndValue", "{\"gravity\": /* c */ 0}", true},
    {"CommentInAnEmptyObject", "{ // nothing\n}", true},
    {"WindowsLineEnds", "{// c\r\n\"allowSleep\": true // d\r\n}\r\n", true},
    {"LineCommentEndedByACarriageReturn", "{\"gravity\": {\"x\": 1 // c\r, \"y\": 2\n}}", true},
    {"UnterminatedBlockComment", "{} /* open", true},
    {"BlockCommentClosedByTheLastByte", "{\"allowSleep\": true} /*/", true},
    // Number kinds: JsonCpp's int, uint and real, and what each converts to.
    {"IntegralRealAsAnInteger", "{\"body\": [{\"type\": 2.0}]}", true},
    {"IntegralRealInExponentForm", "{\"body\": [{\"type\": 2e0}]}", true},
    {"NegativeZeroInteger", "{\"body\": [{\"type\": -0}]}", true},
    {"NegativeZeroReal", "{\"body\": [{\"angle\": -0.0, \"type\": -0.0}]}", true},
    {"LargestInt", "{\"body\": [{\"type\": 2147483647}]}", true},
    {"JustPastInt", "{\"body\": [{\"type\": 2147483648}]}", false},
    {"SmallestInt64", "{\"body\": [{\"type\": -9223372036854775808}]}", false},
    {"JustPastInt64", "{\"body\": [{\"type\": -9223372036854775809}]}", false},
    {"LargestUint64", "{\"body\": [{\"angle\": 18446744073709551615}]}", true},
    {"PastUint64", "{\"body\": [{\"angle\": 18446744073709551616}]}", true},
    {"IntegerStandsForAVector", "{\"body\": [{\"position\": 7}]}", true},
    {"IntegralRealStandsForAVector", "{\"body\": [{\"position\": 3.0}]}", true},
    {"RealPastUint64IsNoVector", "{\"body\": [{\"position\": 18446744073709551616}]}", false},
    {"FractionIsNoVector", "{\"body\": [{\"position\": 3.5}]}", false},
    {"BoolIsNoVector", "{\"gravity\": true}", false},
    {"ImageIntegerKinds",
     "{\"body\": [{}], \"image\": [{\"body\": 0.0, \"filter\": 2147483648}, {\"body\": 0, "
     "\"filter\": 0}, {\"body\": -0, \"filter\": 1.0}]}",
     true},
    {"ImageIndicesOfEveryKind",
     "{\"image\": [{\"glVertexPointer\": [0, 0, 1, 0, 0, 1], \"glTexCoordPointer\": [0, 0, 1, 0, "
     "0, "
     "1], \"glDrawElements\": [0, 1.0, true, null, -0]}]}",
     true},
    {"StringIndexRefused", "{\"image\": [{\"glDrawElements\": [\"0\"]}]}", false},
    {"ScalarsAsNames",
     "{\"body\": [{\"name\": 0.1}, {\"name\": 3.0}, {\"name\": true}, {\"name\": "
     "18446744073709551615}, "
     "{\"name\": -7}, {\"name\": 1e300}]}",
     true},
    {"ScalarsAsBooleans",
     "{\"allowSleep\": 0.5, \"warmStarting\": 0.0, \"subStepping\": -1, \"continuousPhysics\": "
     "null}",
     true},
    {"DecimalRounding",
     "{\"body\": [{\"angle\": 0.1, \"angularVelocity\": 2.2250738585072011e-308, "
     "\"linearDamping\": "
     "1.00000005960464477539062501, \"gravityScale\": 123456789012345678901234567890}]}",
     true},
    {"ZeroWithExponent", "{\"body\": [{\"massData-mass\": 0e-38, \"angle\": -0E+5}]}", true},
    {"Subnormals", "{\"gravity\": {\"x\": 4.9e-324, \"y\": 1e-320}}", true},
    {"Underflow", "{\"gravity\": {\"x\": 1e-400, \"y\": -1e-400}}", true},
    {"PastTheFloatRange", "{\"body\": [{\"angle\": 1e39}]}", false},
    {"PastTheDoubleRange", "{\"body\": [{\"angle\": 1e400}]}", false},
    {"LargestDouble", "{\"image\": [{\"angle\": 1.7976931348623157e308}]}", true},
    {"JustPastTheLargestDouble", "{\"image\": [{\"angle\": 1.7976931348623159e308}]}", false},
    {"HugeImageValue", "{\"image\": [{\"scale\": -1e400}]}", false},
    // Words and spellings JsonCpp's lax number reader may take: each path gives JsonCpp's answer.
    {"NaNWord", "{\"gravity\": {\"x\": NaN}}", false},
    {"InfinityWord", "{\"gravity\": {\"x\": Infinity}}", false},
    {"NegativeInfinityWord", "{\"gravity\": {\"x\": -Infinity}}", false},
    {"LeadingZero", "{\"body\": [{\"type\": 01}]}", true},
    {"TrailingDot", "{\"body\": [{\"angle\": 1.}]}", true},
    {"TwoDots", "{\"body\": [{\"angle\": 1.2.3}]}", false},
    {"LonelyMinus", "{\"body\": [{\"angle\": -}]}", true},
    {"PlusSign", "{\"body\": [{\"angle\": +1}]}", false},
    // Repeated keys: JsonCpp keeps the last.
    {"RepeatedKey", "{\"body\": [{\"type\": 0, \"type\": 2}], \"body\": [{\"type\": 1}, {}]}",
     true},
    {"RepeatedKeyOfAnotherKind", "{\"gravity\": {\"x\": 1}, \"gravity\": 0}", true},
    {"RepeatedKeyMalformedFirst", "{\"gravity\": [1], \"gravity\": {\"y\": 3}}", true},
    // Nesting: JsonCpp stops at 1000 levels.
    {"Nested500", nested("deep", 500), true},
    {"Nested998", nested("deep", 998), true},
    {"Nested1000", nested("deep", 1000), false},
    {"Nested5000", nested("deep", 5000), false},
    // Strings: raw bytes, escapes and surrogates.
    {"InvalidUtf8Name", "{\"body\": [{\"name\": \"\xff\xfe\xc3\"}]}", true},
    {"InvalidUtf8Key", "{\"\xff\": 1, \"body\": [{}]}", true},
    {"EscapedCharacters",
     "{\"body\": [{\"name\": \"\\u00e9\\ud83d\\ude00\\\"\\/\\b\\f\\n\\r\\t\"}]}", true},
    {"LoneLowSurrogate", "{\"body\": [{\"name\": \"\\udc00\"}]}", true},
    {"LoneHighSurrogate", "{\"body\": [{\"name\": \"\\ud800\"}]}", false},
    {"HighSurrogateBeforeALetter", "{\"body\": [{\"name\": \"\\ud800\\u0041\"}]}", true},
    {"EscapedNul", "{\"body\": [{\"name\": \"a\\u0000b\"}]}", true},
    {"RawTabInAString", "{\"body\": [{\"name\": \"a\tb\"}]}", true},
    {"RawNewLineInAString", "{\"body\": [{\"name\": \"a\nb\"}]}", true},
    {"BadEscape", "{\"body\": [{\"name\": \"\\x41\"}]}", false},
    {"ByteOrderMark", "\xEF\xBB\xBF{\"body\": [{}]}", false},
    // NUL bytes, where JsonCpp ends the text.
    {"NulInAString", withNul("{\"body\": [{\"name\": \"a", "b\"}]}"), true},
    {"NulAfterTheRoot", withNul("{\"body\": [{}]}", "garbage"), true},
    {"NulInAComment", withNul("{\"body\": [{}] // a", "b\n}"), true},
    {"NulInsideTheRoot", withNul("{\"body\": [{}", "]}"), false},
    // Around the root.
    {"TextAfterTheRoot", "{\"body\": [{}]} trailing", true},
    {"TwoRoots", "{} {\"body\": [{}]}", true},
    {"Empty", "", false},
    {"OnlySpace", " \n\t ", false},
    {"OnlyAComment", "// nothing\n", false},
    {"RootNotAnObject", "[{}]", false},
    {"TrailingComma", "{\"body\": [{},]}", false},
    {"TrailingCommaInObject", "{\"allowSleep\": true,}", false},
};

// Test names must be unique identifiers, so each row's label is used as its name; every label must
// stay distinct and contain only letters and digits.
INSTANTIATE_TEST_SUITE_P(Texts, TwoParsers, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<TextCase>& info) {
                             return std::string(info.param.name);
                         });

// The cases above hold only when each text really reaches the rule it is about.
TEST(TwoParsersRules, RepeatedKeysKeepTheLast) {
    Worldsnap snap(false);
    // The second "body" array replaces the whole first one, so the "type": 0 and "type": 2 pair
    // inside the first array never reaches the world.
    std::unique_ptr<b2World> world =
        readOk(snap, "{\"body\": [{\"type\": 0, \"type\": 2}], \"body\": [{\"type\": 1}, {}]}");
    ASSERT_TRUE(world);
    const std::vector<b2Body*> bodies = bodiesInCreationOrder(world.get());
    // Two bodies, both from the last array.
    ASSERT_EQ(bodies.size(), 2u);
    // Type 1 is kinematic. The empty object that follows gets the static default.
    EXPECT_EQ(bodies[0]->GetType(), b2_kinematicBody);
    EXPECT_EQ(bodies[1]->GetType(), b2_staticBody);
}

TEST(TwoParsersRules, ALineCommentEndsAtACarriageReturnAsJsonCppEndsIt) {
    Worldsnap snap(false);
    // If the \r ends the line comment, ", \"y\": 2" is read as a member and gravity is (1, 2). If
    // the comment ran on to the \n, y would be lost and gravity would not match.
    std::unique_ptr<b2World> world = readOk(snap, "{\"gravity\": {\"x\": 1 // c\r, \"y\": 2\n}}");
    ASSERT_TRUE(world);
    EXPECT_EQ(world->GetGravity(), b2Vec2(1, 2));
}

TEST(TwoParsersRules, StringsKeepTheirBytes) {
    Worldsnap snap(false);
    // Three names: the raw bytes 0xff 0xfe, an escaped NUL between a and b, and an unescaped tab
    // between a and b.
    std::unique_ptr<b2World> world = readOk(
        snap, std::string("{\"body\": [{\"name\": \"\xff\xfe\"}, {\"name\": \"a\\u0000b\"}, ") +
                  "{\"name\": \"a\tb\"}]}");
    ASSERT_TRUE(world);
    // The invalid UTF-8 bytes come back as the same two bytes, with no replacement character.
    EXPECT_NE(snap.getBodyByName("\xff\xfe"), nullptr);
    // Names are kept up to an escaped NUL, as ever.
    EXPECT_NE(snap.getBodyByName("a"), nullptr);
    // The raw tab is accepted inside a string and kept as written.
    EXPECT_NE(snap.getBodyByName("a\tb"), nullptr);
}

TEST(TwoParsersRules, NumberKindsDecideIntegersAsJsonCppDoes) {
    Worldsnap snap(false);
    // The first body's type is the real 2.0. The first image has integer body 1 and filter 0, and
    // the second has the reals 1.0 and 0.0.
    std::unique_ptr<b2World> world = readOk(
        snap,
        "{\"body\": [{\"type\": 2.0}, {}], \"image\": [{\"body\": 1, \"filter\": 0}, {\"body\": "
        "1.0, \"filter\": 0.0}]}");
    ASSERT_TRUE(world);
    // An integral real is accepted as a body type, so 2.0 gives a dynamic body.
    EXPECT_EQ(bodiesInCreationOrder(world.get())[0]->GetType(), b2_dynamicBody);
    std::vector<WorldsnapImage*> images;
    ASSERT_EQ(snap.getAllImages(images), 2);
    // An image's body and filter are taken from integers only: a real leaves the default.
    EXPECT_NE(images[0]->body, nullptr);
    EXPECT_EQ(images[0]->filter, 0);
    // The real 1.0 is skipped, so the image has no body and keeps filter 1, ignoring the 0.0.
    EXPECT_EQ(images[1]->body, nullptr);
    EXPECT_EQ(images[1]->filter, 1);
}

TEST(TwoParsersRules, ATextJsonCppRefusesGivesItsMessage) {
    Worldsnap snap(false);
    std::string error;
    // The comment sits between the member name and its colon, which JsonCpp refuses. The full
    // message is compared word for word.
    EXPECT_EQ(snap.readFromString("{\"gravity\" /* c */ : 0}", error), nullptr);
    EXPECT_EQ(error,
              "Failed to parse JSON:\n* Line 1, Column 12\n  Missing ':' after object member "
              "name\n");
    // The same error string is reused. Because the whole string is compared, readFromString must
    // replace its contents and not append to them. nested("deep", 1001) reaches 1002 levels.
    EXPECT_EQ(snap.readFromString(nested("deep", 1001), error), nullptr);
    EXPECT_EQ(error, "Failed to parse JSON:\n* Exceeded stackLimit in readValue().\n");
}

// One row for scanJsonText: the text and the values, depth and readAlike that the scan must report
// for it.
struct ScanCase {
    const char* text;
    size_t values;
    size_t depth;
    bool readAlike;
};

// Rows have no name generator, so a failing row is identified by printing its text.
void PrintTo(const ScanCase& c, std::ostream* os) {
    *os << c.text;
}

class TextScan : public ::testing::TestWithParam<ScanCase> {};

TEST_P(TextScan, CountsNestsAndSeesWhereTheParsersPart) {
    const ScanCase& c = GetParam();
    // The size comes from strlen, so no row here can hold a NUL; NUL texts are tested below with
    // explicit sizes.
    const worldsnap::JsonTextScan scan = worldsnap::scanJsonText(c.text, std::strlen(c.text));
    EXPECT_EQ(scan.values, c.values);
    EXPECT_EQ(scan.depth, c.depth);
    EXPECT_EQ(scan.readAlike, c.readAlike);
}

// Depth counts open brackets, including ones never closed: "[[[" gives 3. readAlike is false for
// the same places the parser table marks: a line comment ended by \r alone, a comment before a
// colon, and a comment in an otherwise empty array.
const ScanCase kScans[] = {
    {"{\"a\": [1, 2, {\"b\": [[]]}]}", 8, 5, true}, {"{\"a\": \"[{,\\\"\"}", 2, 1, true},
    {"{\"a\": 1 // x, [\r\n}", 2, 1, true},         {"{\"a\": 1 // x\r, \"b\": 2\n}", 2, 1, false},
    {"{\"a\" /* x */ : 1}", 2, 1, false},           {"{\"a\": /* x */ 1}", 2, 1, true},
    {"{\"a\": [ // x\n ]}", 3, 2, false},           {"{\"a\": [ /* x */ 1]}", 3, 2, true},
    {"{\"a\": [], /* , */ \"b\": {}}", 5, 2, true}, {"[[[", 4, 3, true},
};

// Without a name generator the instances are numbered by row.
INSTANTIATE_TEST_SUITE_P(Texts, TextScan, ::testing::ValuesIn(kScans));

TEST(TextScanBytes, ANulByteAnywhereMakesTheParsersPart) {
    // The NUL falls in a string, just after the root, in a line comment and in a block comment.
    // Passing text.size() lets the scanner see the bytes after it.
    for (const std::string& text : {withNul("{\"a\": \"x", "\"}"), withNul("{}", ""),
                                    withNul("{} // x", "y"), withNul("{} /* x", "*/")}) {
        // The message gives the NUL's offset in the text.
        EXPECT_FALSE(worldsnap::scanJsonText(text.data(), text.size()).readAlike)
            << "at byte " << text.find('\0');
    }
}

}  // namespace
