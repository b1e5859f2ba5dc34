/*
 * Checks how Worldsnap turns floats and vectors into JSON values and reads them back. A snap built
 * with false writes each float as its eight uppercase hex digits of bits. One built with true
 * writes a JSON real whose text is the shortest that reads back exactly. In both modes 0, -0 and 1
 * become integers, and non-finite floats stay hex. A zero vector is written as the integer 0
 * except inside vertex arrays. Reading accepts hex strings, integers, reals and booleans, and
 * gives the caller's default for null, missing or unreadable values.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "SceneTestSupport.h"

namespace {

// -0.0f also becomes integer 0, so its sign bit does not survive; the hex round-trip test below
// expects +0 back.
TEST(FloatEncoding, ZeroMinusZeroAndOneAreIntegersInBothModes) {
    for (bool decimal : {false, true}) {
        Worldsnap snap(decimal);
        Json::Value v;
        snap.floatToJson("a", 0.0f, v);
        snap.floatToJson("b", -0.0f, v);
        snap.floatToJson("c", 1.0f, v);
        // Only these values get the integer form: -1 and 2 are written as hex in hex mode, as the
        // tests below show.
        for (const char* key : {"a", "b", "c"}) EXPECT_EQ(v[key].type(), Json::intValue) << key;
        EXPECT_EQ(v["a"].asInt(), 0);
        EXPECT_EQ(v["b"].asInt(), 0);
        EXPECT_EQ(v["c"].asInt(), 1);
    }
}

TEST(FloatEncoding, TwoIsHexInHexModeAndRealInDecimalMode) {
    Worldsnap hex(false), decimal(true);
    Json::Value h, d;
    hex.floatToJson("f", 2.0f, h);
    decimal.floatToJson("f", 2.0f, d);
    // 2.0f has the bit pattern 0x40000000, so hex mode stores the string of its raw bits while
    // decimal mode stores a JSON real.
    EXPECT_EQ(h["f"].asString(), "40000000");
    ASSERT_EQ(d["f"].type(), Json::realValue);
    EXPECT_EQ(d["f"].asDouble(), 2.0);
}

TEST(FloatEncoding, HexFormIsUppercaseBitsWithLeadingZeros) {
    // Each result is the float's 32 bits as exactly eight uppercase digits; the smallest denormal,
    // bits 1, shows that leading zeros are kept rather than trimmed.
    EXPECT_EQ(Worldsnap::floatToHex(0.5f), "3F000000");
    EXPECT_EQ(Worldsnap::floatToHex(-1.0f), "BF800000");
    EXPECT_EQ(Worldsnap::floatToHex(0.1f), "3DCCCCCD");
    EXPECT_EQ(Worldsnap::floatToHex(-2.5f), "C0200000");
    EXPECT_EQ(Worldsnap::floatToHex(floatOfBits(1)), "00000001");
}

TEST(FloatEncoding, HexDigitsDecodeInEitherCase) {
    // Lowercase and mixed-case digits decode too; the last two cases compare bit patterns so the
    // check does not lean on float equality.
    EXPECT_EQ(Worldsnap::hexToFloat("3F800000"), 1.0f);
    EXPECT_EQ(Worldsnap::hexToFloat("3f800000"), 1.0f);
    EXPECT_EQ(bitsOf(Worldsnap::hexToFloat("3dcccccd")), bitsOf(0.1f));
    EXPECT_EQ(bitsOf(Worldsnap::hexToFloat("aBcDeF01")), 0xABCDEF01u);
}

// The six strings break one rule each: empty, seven digits, nine digits, a non-hex letter, a space
// and an x.
TEST(FloatEncoding, HexToFloatRefusesAnythingButEightDigits) {
    // A refused string decodes as 0 rather than reading past it or guessing.
    for (const char* s : {"", "3F80000", "3F8000000", "3G800000", "3F80 000", "0x3F8000"})
        EXPECT_EQ(bitsOf(Worldsnap::hexToFloat(s)), 0u) << s;
}

TEST(FloatEncoding, HexModeRoundTripsEveryFloatBitForBitExceptMinusZero) {
    Worldsnap snap(false);
    const uint32_t patterns[] = {
        0x00000001u,  // smallest denormal
        0x807FFFFFu,  // largest negative denormal
        0x3DCCCCCDu,  // 0.1
        0x7F7FFFFFu,  // largest float
        0x7F800000u,  // +inf
        0xFF800000u,  // -inf
        0x7FC00001u,  // quiet NaN with payload
        0x7F800001u,  // signalling NaN pattern
        0x3F800001u,  // just above 1
        0x4B800001u,  // integral value that is not an int literal in the file
    };
    // Infinities, denormals, NaN payloads and the signalling pattern all come back with the same
    // bits, so hex mode loses only the sign of zero.
    for (uint32_t p : patterns) {
        Json::Value v;
        snap.floatToJson("f", floatOfBits(p), v);
        EXPECT_EQ(bitsOf(snap.jsonToFloat("f", v)), p) << std::hex << p;
    }
    // -0.0f takes the integer-0 form, which reads back as +0 with bits 0.
    Json::Value v;
    snap.floatToJson("f", -0.0f, v);
    EXPECT_EQ(bitsOf(snap.jsonToFloat("f", v)), 0u);
}

TEST(FloatEncoding, DecimalModeRoundTripsFiniteFloatsThroughText) {
    Worldsnap snap(true);
    for (float f : {0.1f, -3.4028235e38f, 1.0e-45f, 123456.79f, 1.0f / 3.0f}) {
        Json::Value v;
        snap.floatToJson("f", f, v);
        // Writing with FastWriter and parsing again checks that the printed digits, not just the
        // double inside Json::Value, carry the float exactly.
        const Json::Value reparsed = parseJson(Json::FastWriter().write(v));
        EXPECT_EQ(bitsOf(snap.jsonToFloat("f", reparsed)), bitsOf(f)) << f;
    }
}

// Decimal text holds the shortest decimal that reads back to the same float: 0.4, not
// 0.40000000596046448.
TEST(FloatEncoding, DecimalTextIsTheShortestThatReadsBackExactly) {
    // Each field is a hard case: 0.4 and -0.1 have no exact binary form, 1e-45 is the smallest
    // denormal, 3.4028235e38 the largest float, 1/3 needs eight digits, and 1e5 is integral but
    // written with .0.
    b2World world(b2Vec2(0.4f, -9.8f));
    b2BodyDef bd;
    bd.type = b2_dynamicBody;
    bd.angle = 3.4028235e38f;
    bd.position.Set(1e-45f, 123456.79f);
    bd.linearVelocity.Set(-0.1f, 1.0f / 3.0f);
    bd.angularVelocity = 1e5f;
    b2Body* body = world.CreateBody(&bd);
    b2PolygonShape box;
    box.SetAsBox(0.25f, 0.5f);
    body->CreateFixture(&box, 0.7f);
    Worldsnap snap(true);
    const std::string text = snap.writeToString(&world);
    for (const char* expected :
         {"\"x\" : 0.4", "\"y\" : -9.8", ": 0.33333334", ": 1e-45", ": 3.4028235e+38", ": -0.1",
          ": 123456.79", ": 100000.0", ": 0.7", "0.25", "-0.5"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
    // A run of seven 0s or 9s would mean a float was printed through its exact double value, as in
    // 0.40000000596046448.
    EXPECT_EQ(text.find("0000000"), std::string::npos) << text;
    EXPECT_EQ(text.find("9999999"), std::string::npos) << text;

    // Every float reads back bit for bit.
    Worldsnap reader(false);
    // A hex-mode reader still reads the decimal text, since decoding takes reals whatever mode the
    // snap was built with.
    std::unique_ptr<b2World> back = readOk(reader, text);
    ASSERT_TRUE(back);
    const b2Body* b = back->GetBodyList();
    EXPECT_EQ(bitsOf(back->GetGravity().x), bitsOf(0.4f));
    EXPECT_EQ(bitsOf(b->GetAngle()), bitsOf(3.4028235e38f));
    EXPECT_EQ(bitsOf(b->GetPosition().x), bitsOf(1e-45f));
    EXPECT_EQ(bitsOf(b->GetPosition().y), bitsOf(123456.79f));
    EXPECT_EQ(bitsOf(b->GetLinearVelocity().y), bitsOf(1.0f / 3.0f));
    EXPECT_EQ(bitsOf(b->GetFixtureList()->GetDensity()), bitsOf(0.7f));
    // Written again, the text is the same (from the first read on: the library may rotate the
    // polygon's vertices of a world made in code).
    Worldsnap rewriter(true), rereader(false), third(true);
    // The second and third writes are compared because both start from a world that was read,
    // where the vertex order is settled.
    const std::string second = rewriter.writeToString(back.get());
    std::unique_ptr<b2World> again = readOk(rereader, second);
    ASSERT_TRUE(again);
    EXPECT_EQ(third.writeToString(again.get()), second);
}

TEST(FloatEncoding, DecimalModeKeepsNonFiniteFloatsExactAsHex) {
    // JSON numbers cannot hold NaN or infinity; the exact bits are kept as a hex string.
    Worldsnap snap(true);
    Json::Value v;
    snap.floatToJson("f", std::numeric_limits<float>::infinity(), v);
    // 7F800000 is the bit pattern of positive infinity, the same string hex mode writes.
    EXPECT_EQ(v["f"].asString(), "7F800000");
}

TEST(VectorEncoding, ZeroVectorIsIntegerZeroOthersAreObjects) {
    Worldsnap snap(false);
    Json::Value v;
    snap.vecToJson("zero", b2Vec2(0, 0), v);
    snap.vecToJson("up", b2Vec2(0, 1), v);
    snap.vecToJson("half", b2Vec2(0.5f, -1), v);
    // Only a vector with both components zero gets the compact 0; (0, 1) is an object of integers,
    // while -1 below is hex.
    EXPECT_EQ(v["zero"], Json::Value(0));
    EXPECT_EQ(v["up"]["x"], Json::Value(0));
    EXPECT_EQ(v["up"]["y"], Json::Value(1));
    EXPECT_EQ(v["half"]["x"].asString(), "3F000000");
    EXPECT_EQ(v["half"]["y"].asString(), "BF800000");
}

TEST(VectorEncoding, VertexArraysNeverUseTheCompactForm) {
    Worldsnap hex(false), decimal(true);
    Json::Value h, d;
    // The last argument is an element index into the x and y arrays; element 0 keeps both members
    // even for the zero vector.
    hex.vecToJson("v", b2Vec2(0, 0), h, 0);
    hex.vecToJson("v", b2Vec2(1, 2), h, 1);
    decimal.vecToJson("v", b2Vec2(0, 0), d, 0);
    decimal.vecToJson("v", b2Vec2(1, 2), d, 1);
    EXPECT_EQ(h["v"]["x"][0], Json::Value(0));
    EXPECT_EQ(h["v"]["x"][1], Json::Value(1));
    EXPECT_EQ(h["v"]["y"][1].asString(), "40000000");
    // Decimal array elements are always reals, also for 0 and 1.
    EXPECT_EQ(d["v"]["x"][0].type(), Json::realValue);
    EXPECT_EQ(d["v"]["x"][1].type(), Json::realValue);
    EXPECT_EQ(d["v"]["y"][1].asDouble(), 2.0);
}

TEST(VectorEncoding, FloatArrayElementsGrowTheArrayWithNulls) {
    Worldsnap snap(false);
    Json::Value v;
    // A float written at index 2 of an absent key makes a three-element array whose first two
    // elements are null.
    snap.vecToJson("a", 2.0f, v, 2);
    ASSERT_EQ(v["a"].size(), 3u);
    EXPECT_TRUE(v["a"][0].isNull());
    EXPECT_EQ(snap.jsonToFloat("a", v, 0, 5.0f), 5.0f);  // null element gives the default
    EXPECT_EQ(snap.jsonToFloat("a", v, 2), 2.0f);
    EXPECT_EQ(snap.jsonToFloat("a", v, 9, 4.0f), 4.0f);  // past the end as well
}

TEST(Decoding, FloatValuesOfEveryKind) {
    Worldsnap snap(false);
    const Json::Value v = parseJson(
        R"({"hex": "3F800000", "int": 3, "real": 2.5, "yes": true, "no": false, "nul": null})");
    EXPECT_EQ(snap.jsonToFloat("hex", v), 1.0f);
    EXPECT_EQ(snap.jsonToFloat("int", v), 3.0f);
    EXPECT_EQ(snap.jsonToFloat("real", v), 2.5f);
    // Booleans read as 1 and 0; only null and a missing key give the default 7, so false gives 0,
    // not 7.
    EXPECT_EQ(snap.jsonToFloat("yes", v), 1.0f);
    EXPECT_EQ(snap.jsonToFloat("no", v, -1, 7.0f), 0.0f);
    EXPECT_EQ(snap.jsonToFloat("nul", v, -1, 7.0f), 7.0f);
    EXPECT_EQ(snap.jsonToFloat("missing", v, -1, 7.0f), 7.0f);
}

TEST(Decoding, VectorValues) {
    Worldsnap snap(false);
    const Json::Value v =
        parseJson(R"({"seven": 7, "half": {"x": 2}, "verts": {"x": [1, 2], "y": [3]}})");
    // An integer where a vector belongs reads as the zero vector, not the default as for the
    // missing key below.
    EXPECT_EQ(snap.jsonToVec("seven", v), b2Vec2(0, 0));
    EXPECT_EQ(snap.jsonToVec("half", v), b2Vec2(2, 0));
    EXPECT_EQ(snap.jsonToVec("missing", v, -1, b2Vec2(4, 5)), b2Vec2(4, 5));
    // Index 0 takes element 0 of both arrays: x 1 and y 3.
    EXPECT_EQ(snap.jsonToVec("verts", v, 0), b2Vec2(1, 3));
    EXPECT_EQ(snap.jsonToVec("verts", v, 1), b2Vec2(2, 0));  // missing element reads 0
}

TEST(Decoding, UnreadableValuesGiveTheDefault) {
    Worldsnap snap(false);
    const Json::Value v = parseJson(R"({"arr": [1], "obj": {"a": 1}, "bad": "xyz"})");
    // Arrays, objects and a string that is not eight hex digits all give the default 9 rather than
    // a partial value.
    EXPECT_EQ(snap.jsonToFloat("arr", v, -1, 9.0f), 9.0f);
    EXPECT_EQ(snap.jsonToFloat("obj", v, -1, 9.0f), 9.0f);
    EXPECT_EQ(snap.jsonToFloat("bad", v, -1, 9.0f), 9.0f);
    EXPECT_EQ(snap.jsonToVec("arr", v, -1, b2Vec2(1, 1)), b2Vec2(1, 1));
}

}  // namespace

// Decimal text writes plain numbers for decimal exponents from -5 to 16 (10.0, not 1e+01) and
// exponent notation beyond, always with the fewest digits that read back to the same float.
TEST(FloatEncoding, DecimalTextIsPlainForModerateExponents) {
    // Exponent form pads the exponent to two digits, as in 9.9e-06.
    const struct {
        float value;
        const char* text;
    } cases[] = {
        {10.0f, "10.0"},
        {20.0f, "20.0"},
        {500.0f, "500.0"},
        {-100000.0f, "-100000.0"},
        {0.001f, "0.001"},
        {1e-5f, "0.00001"},
        {-2.5e-5f, "-0.000025"},
        {1.5f, "1.5"},
        {123456.79f, "123456.79"},
        {1e7f, "10000000.0"},
        {1e16f, "10000000000000000.0"},
        {1e17f, "1e+17"},
        {9.9e-6f, "9.9e-06"},
        {3.4028235e38f, "3.4028235e+38"},
        {1e-45f, "1e-45"},
        {0.4f, "0.4"},
    };
    for (const auto& c : cases) {
        // The value is gravity's y in an otherwise empty world; x is 0.5 so the vector is always
        // written as an object.
        b2World world(b2Vec2(0.5f, c.value));
        Worldsnap snap(true);
        const std::string text = snap.writeToString(&world);
        // Anchoring on the key and the newline makes the match cover the whole number, so 1.5
        // could not match inside 1.55.
        const std::string expected = std::string("\"y\" : ") + c.text + "\n";
        EXPECT_NE(text.find(expected), std::string::npos) << c.text << "\n" << text;

        Worldsnap reader(false);
        std::unique_ptr<b2World> back = readOk(reader, text);
        ASSERT_TRUE(back);
        EXPECT_EQ(bitsOf(back->GetGravity().y), bitsOf(c.value)) << c.text;
    }
}
