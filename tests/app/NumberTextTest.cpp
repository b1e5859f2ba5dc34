// Reading typed number text, case by case: what the fields show is read back exactly, anything
// else gives a reason that quotes the text.
#include <gtest/gtest.h>

#include <string>

#include "NumberText.h"

namespace {

// One row of the float table: the text given to ReadFloatText, whether it must be accepted, and
// the float it must give, which is checked only for accepted rows.
struct FloatCase {
    const char* text;
    bool read;
    float value;  // when read
};

// Parameterised fixture with no state of its own; each FloatCase row below becomes one test
// instance.
class FloatText : public ::testing::TestWithParam<FloatCase> {};

TEST_P(FloatText, IsReadWholeOrRefusedQuotingIt) {
    const FloatCase& c = GetParam();
    // Seeded with -1 so that a refused read can be shown to leave the output unwritten.
    float value = -1.0f;
    std::string why;
    EXPECT_EQ(ReadFloatText(c.text, &value, &why), c.read) << c.text;
    if (c.read) {
        // Exact equality, not a tolerance: each expected value is written as a float literal, so
        // it is already the nearest float to the text.
        EXPECT_EQ(value, c.value) << c.text;
    } else {
        // A refusal must leave the seed in place.
        EXPECT_EQ(value, -1.0f) << c.text;
        // The reason must quote the whole input between double quotes, so the message shows
        // exactly what was typed.
        EXPECT_NE(why.find(std::string("\"") + c.text + "\""), std::string::npos) << why;
    }
}

// Accepted: signs, exponents in either case, a leading point and surrounding whitespace. Refused:
// values past the float range, blank text, a bare exponent mark, stray signs or operators, two
// points, nan and inf, hexadecimal, and a comma as the decimal mark.
INSTANTIATE_TEST_SUITE_P(
    NumberText, FloatText,
    ::testing::Values(FloatCase{"-6.17036e-05", true, -6.17036e-05f}, FloatCase{"3E1", true, 30.0f},
                      FloatCase{"\t.5 ", true, 0.5f}, FloatCase{"+2", true, 2.0f},
                      FloatCase{"-0", true, -0.0f},
                      // Too small for a float: the nearest one, as any reading rounds.
                      FloatCase{"1e-50", true, 0.0f}, FloatCase{"1e40", false, 0.0f},
                      FloatCase{"", false, 0.0f}, FloatCase{" ", false, 0.0f},
                      FloatCase{"3e", false, 0.0f}, FloatCase{"1-2", false, 0.0f},
                      FloatCase{"*2", false, 0.0f}, FloatCase{"1.2.3", false, 0.0f},
                      FloatCase{"nan", false, 0.0f}, FloatCase{"inf", false, 0.0f},
                      FloatCase{"0x10", false, 0.0f}, FloatCase{"1,5", false, 0.0f}));

// One row of the integer table: the text, the inclusive range [lowest, highest], whether digits
// are read as hexadecimal, and the expected outcome and value.
struct IntegerCase {
    const char* text;
    long lowest, highest;
    bool hexadecimal;
    bool read;
    long value;  // when read
};

class IntegerText : public ::testing::TestWithParam<IntegerCase> {};

TEST_P(IntegerText, IsReadWholeWithinItsRangeOrRefusedQuotingIt) {
    const IntegerCase& c = GetParam();
    long value = -1;
    std::string why;
    // The output is seeded with -1 for the same untouched-on-refusal check as the float test.
    EXPECT_EQ(ReadIntegerText(c.text, c.lowest, c.highest, c.hexadecimal, &value, &why), c.read)
        << c.text;
    if (c.read) {
        EXPECT_EQ(value, c.value) << c.text;
    } else {
        EXPECT_EQ(value, -1) << c.text;
        EXPECT_NE(why.find(std::string("\"") + c.text + "\""), std::string::npos) << why;
    }
}

// In hexadecimal mode both bare digits and a 0x prefix are read, so "00F0" gives 0xF0 = 240. Text
// outside the range is refused ("1FFFF" is above 0xFFFF; "32768" is one past 32767), as are a
// decimal point, an exponent, a doubled sign and a number too long to fit in a long.
INSTANTIATE_TEST_SUITE_P(
    NumberText, IntegerText,
    ::testing::Values(IntegerCase{"00F0", 0, 0xFFFF, true, true, 0xF0},
                      IntegerCase{"0xffff", 0, 0xFFFF, true, true, 0xFFFF},
                      IntegerCase{"1FFFF", 0, 0xFFFF, true, false, 0},
                      IntegerCase{"-1", 0, 0xFFFF, true, false, 0},
                      IntegerCase{"G", 0, 0xFFFF, true, false, 0},
                      IntegerCase{" -32768", -32768, 32767, false, true, -32768},
                      IntegerCase{"32768", -32768, 32767, false, false, 0},
                      IntegerCase{"2.5", -32768, 32767, false, false, 0},
                      IntegerCase{"1e1", -32768, 32767, false, false, 0},
                      IntegerCase{"--1", -32768, 32767, false, false, 0},
                      IntegerCase{"99999999999999999999", -32768, 32767, false, false, 0}));

}  // namespace
