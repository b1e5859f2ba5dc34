// What the Edit windows show, without a window: numbers in their fewest digits, angles in
// degrees that give the stored radians back, and the document's items named and valued as the
// scene reader takes them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

#include "FloatDigits.h"
#include "NumberText.h"
#include "SceneValues.h"

using namespace skyrig;
using authoring::ItemRef;

namespace {

// Each case pairs a float with the text it must show, and that text must parse back through
// ReadFloatText to the identical float. The cases cover whole numbers, 1/3 needing eight
// significant digits, exponent form for tiny and huge values, the largest float and the smallest
// denormal.
TEST(ShortestFloatText, FewestDigitsThatReadBackAsTheSameFloat) {
    struct Case {
        float value;
        const char* text;
    };
    const Case cases[] = {
        {0.0f, "0"},
        {1.0f, "1"},
        {-2.5f, "-2.5"},
        {0.1f, "0.1"},
        {0.3f, "0.3"},
        {1.0f / 3.0f, "0.33333334"},
        {123456.79f, "123456.79"},
        {16777216.0f, "16777216"},
        {1e-7f, "1e-07"},
        {5.1e-7f, "5.1e-07"},
        {1e20f, "1e+20"},
        {std::numeric_limits<float>::max(), "3.4028235e+38"},
        {std::numeric_limits<float>::denorm_min(), "1e-45"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ShortestFloatText(c.value), c.text);
        // The field reads its own text back to the very same float.
        float back = -1.0f;
        std::string why;
        ASSERT_TRUE(ReadFloatText(c.text, &back, &why)) << why;
        EXPECT_EQ(back, c.value) << c.text;
    }
}

// A point placed with the pointer: the number of fewest decimals within half a pixel.
TEST(RoundestWithin, FewestDecimalsWithinTheTolerance) {
    // At the start view half a pixel is 0.5 * 50 / 768, about 0.0326 m. So 9.973958 becomes 10,
    // which is 0.026 away. 9.95 stays, because 10 is 0.05 away, beyond the tolerance. 0.0123
    // becomes 0. A zero tolerance returns the value unchanged.
    const float halfPixel = 0.5f * 50.0f / 768.0f;  // the start view: 50 m over 768 pixels
    const struct {
        float value, tolerance, rounded;
    } cases[] = {{9.973958f, halfPixel, 10.0f}, {-5.9895835f, halfPixel, -6.0f},
                 {9.95f, halfPixel, 9.95f},     {0.0123f, halfPixel, 0.0f},
                 {3.14159f, 0.001f, 3.142f},    {9.973958f, 0.0f, 9.973958f},
                 {1e6f, halfPixel, 1e6f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(RoundestWithin(c.value, c.tolerance), c.rounded);
    }
    // NaN has no rounder neighbour and comes back as NaN.
    EXPECT_TRUE(std::isnan(RoundestWithin(std::nanf(""), halfPixel)));
}

TEST(DegreesText, TypedDegreesShowAsTypedAndStoreTheirRadians) {
    // Each text stands for degrees typed into a field: its radians must show again as exactly that
    // text, and lie within 1e-6 of the conversion done in double.
    for (const char* typed : {"0", "1", "15", "30", "45", "-45", "90", "180", "-180", "359.9",
                              "0.1", "0.001", "720", "12.5"}) {
        const float radians = RadiansOfDegrees(std::strtof(typed, nullptr));
        EXPECT_EQ(DegreesText(radians), typed);
        EXPECT_NEAR(radians, std::strtod(typed, nullptr) * 3.14159265358979 / 180.0, 1e-6) << typed;
    }
    // 90 degrees stores the float nearest pi/2, and 0 stores exactly 0, with no rounding residue.
    EXPECT_EQ(RadiansOfDegrees(90.0f), 1.5707964f);
    EXPECT_EQ(RadiansOfDegrees(0.0f), 0.0f);
}

TEST(DegreesText, RadiansFromAFileShowInDegreesThatGiveThemBack) {
    // Radians read from a file need not be round degrees, so the shown text must parse back to the
    // very same float and stay within a relative 1e-6 of the exact degree value.
    for (float radians : {1.0f, 0.1f, -2.0f, 3.14159274f, 1e-6f, 0.7853982f, 100.0f}) {
        const std::string text = DegreesText(radians);
        EXPECT_EQ(RadiansOfDegrees(std::strtof(text.c_str(), nullptr)), radians) << text;
        const double exact = double(radians) * 180.0 / 3.14159265358979;
        EXPECT_NEAR(std::strtod(text.c_str(), nullptr), exact, 1e-6 * std::fabs(exact)) << text;
    }
    // One radian shows in seven significant digits, the fewest that still give 1.0f back.
    EXPECT_EQ(DegreesText(1.0f), "57.29578");
}

std::string OutlinePath() {
    // Without SKYRIG_SOURCE_DIR the fixture is looked for under the working directory.
    const char* dir = std::getenv("SKYRIG_SOURCE_DIR");
    return std::string(dir ? dir : ".") + "/tests/app/fixtures/outline.json";
}

class SceneValuesTest : public ::testing::Test {
protected:
    // Refresh must follow the load so that Label and Keys describe this document; a failed load
    // stops the test in SetUp.
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(doc.LoadFile(OutlinePath(), &error)) << error;
        values.Refresh(doc);
    }
    authoring::SceneDocument doc;
    SceneValues values;
};

// Labels follow the Outline: a unique name, else "body N"; a fixture's shape plus its quoted name;
// a joint's type plus its name; a picture's name, else its file, else "picture N".
TEST_F(SceneValuesTest, ItemsAreNamedAsTheOutlineListsThem) {
    struct Case {
        ItemRef item;
        const char* label;
    };
    const Case cases[] = {
        {ItemRef::Body(0), "ground"},
        // Two bodies share "crate": each goes by its number.
        {ItemRef::Body(1), "body 1"},
        {ItemRef::Body(2), "body 2"},
        {ItemRef::Body(3), "body 3"},
        {ItemRef::Fixture(0, 0), "edge \"floor\""},
        {ItemRef::Fixture(0, 1), "chain"},
        {ItemRef::Fixture(1, 0), "polygon"},
        {ItemRef::Fixture(2, 0), "circle"},
        {ItemRef::Joint(0), "revolute hinge"},
        {ItemRef::Joint(1), "weld"},
        {ItemRef::Image(0), "crate picture"},
        {ItemRef::Image(1), "ball.png"},
        {ItemRef::Image(2), "picture 2"},
    };
    for (const Case& c : cases) EXPECT_EQ(values.Label(c.item), c.label);
    // A name made unique again is shown.
    ASSERT_TRUE(doc.SetString(ItemRef::Body(2), "name", "ball").ok);
    EXPECT_TRUE(values.Refresh(doc));
    EXPECT_EQ(values.Label(ItemRef::Body(1)), "crate");
    EXPECT_EQ(values.Label(ItemRef::Body(2)), "ball");
    EXPECT_FALSE(values.Refresh(doc));
}

// A missing key records a failure and returns a static placeholder, so the caller still gets a
// valid reference instead of undefined behaviour.
const worldsnap::SceneKey& KeyOf(const std::vector<worldsnap::SceneKey>& keys,
                                 const std::string& name) {
    for (const worldsnap::SceneKey& key : keys)
        if (name == key.name) return key;
    static worldsnap::SceneKey none{"", worldsnap::KeyValue::Float, "", ""};
    ADD_FAILURE() << "no key " << name;
    return none;
}

TEST_F(SceneValuesTest, EachItemHasTheKeysOfItsKindAndShape) {
    // Each name is followed by a space, so a search for "density " matches a whole key name and
    // not a longer name that starts with it.
    auto names = [this](const ItemRef& item) {
        std::string all;
        for (const worldsnap::SceneKey& key : values.Keys(item)) all += std::string(key.name) + " ";
        return all;
    };
    const std::string circle = names(ItemRef::Fixture(2, 0));
    EXPECT_NE(circle.find("circle.radius "), std::string::npos) << circle;
    EXPECT_NE(circle.find("circle.center "), std::string::npos) << circle;
    EXPECT_NE(circle.find("density "), std::string::npos) << circle;
    EXPECT_EQ(circle.find("polygon"), std::string::npos) << circle;
    const std::string hinge = names(ItemRef::Joint(0));
    for (const char* key : {"bodyA ", "anchorA ", "refAngle ", "lowerLimit ", "maxMotorTorque "})
        EXPECT_NE(hinge.find(key), std::string::npos) << key;
    EXPECT_EQ(hinge.find("ratio"), std::string::npos) << hinge;
    const std::string picture = names(ItemRef::Image(0));
    for (const char* key : {"file ", "scale ", "aspectScale ", "angle ", "center ", "opacity ",
                            "renderOrder ", "filter ", "flip ", "corners "})
        EXPECT_NE(picture.find(key), std::string::npos) << key;
    // Arrays of entries are the Outline's, not fields.
    EXPECT_EQ(names(ItemRef::Body(0)).find("fixture"), std::string::npos);
    // A body index past the document's bodies yields no keys rather than failing.
    EXPECT_TRUE(values.Keys(ItemRef::Body(9)).empty());
}

// Absent keys read as the scene reader's defaults: gravityScale 1, allowSleep true, bullet false.
// Has reports only keys written in the text.
TEST_F(SceneValuesTest, MissingKeysReadAsTheReaderTakesThem) {
    const auto body = values.Keys(ItemRef::Body(1));
    EXPECT_EQ(values.Float(ItemRef::Body(1), KeyOf(body, "gravityScale")), 1.0f);
    EXPECT_TRUE(values.Bool(ItemRef::Body(1), KeyOf(body, "allowSleep")));
    EXPECT_FALSE(values.Bool(ItemRef::Body(1), KeyOf(body, "bullet")));
    EXPECT_FALSE(values.Has(ItemRef::Body(1), "gravityScale"));
    EXPECT_TRUE(values.Has(ItemRef::Body(1), "awake"));
    // "position": 0 is the origin.
    EXPECT_EQ(values.Vector(ItemRef::Body(0), KeyOf(body, "position")), b2Vec2(0, 0));
    const auto fixture = values.Keys(ItemRef::Fixture(1, 0));
    // The collision filter defaults to every mask bit set (65535) and category 1.
    EXPECT_EQ(values.Integer(ItemRef::Fixture(1, 0), KeyOf(fixture, "filter-maskBits")), 65535);
    EXPECT_EQ(values.Integer(ItemRef::Fixture(1, 0), KeyOf(fixture, "filter-categoryBits")), 1);
    const auto image = values.Keys(ItemRef::Image(2));
    EXPECT_EQ(values.Float(ItemRef::Image(1), KeyOf(image, "opacity")), 1.0f);
    EXPECT_EQ(values.Float(ItemRef::Image(0), KeyOf(image, "opacity")), 0.9f);
    EXPECT_EQ(values.Integer(ItemRef::Image(1), KeyOf(image, "filter")), 1);
    EXPECT_EQ(values.String(ItemRef::Image(2), "file"), "");
    EXPECT_TRUE(values.Vertices(ItemRef::Image(0), "corners").empty());
}

// Problems are recomputed only when an edit is whole. Inside a group the count stays as before;
// after EndGroup the missing file shows as a new problem on picture 2, and Undo takes it away
// again.
TEST_F(SceneValuesTest, ProblemsFollowTheTextOnceAnEditIsWhole) {
    const std::vector<authoring::Problem> before = values.Problems(doc);
    ASSERT_EQ(before.size(), doc.Problems().size());
    // A picture file that is not there is a new problem, once the drag-like group has ended.
    doc.BeginGroup();
    ASSERT_TRUE(doc.SetString(ItemRef::Image(2), "file", "missing.png").ok);
    EXPECT_EQ(values.Problems(doc).size(), before.size());
    doc.EndGroup();
    const std::vector<authoring::Problem>& after = values.Problems(doc);
    ASSERT_EQ(after.size(), before.size() + 1);
    bool named = false;
    for (const authoring::Problem& p : after)
        named = named ||
                (p.item == ItemRef::Image(2) && p.message.find("missing.png") != std::string::npos);
    EXPECT_TRUE(named);
    ASSERT_TRUE(doc.Undo());
    EXPECT_EQ(values.Problems(doc).size(), before.size());
}

// The hexadecimal strings are float bit patterns, read here as 0.5 and -1. A whole real such as
// 2.0 serves as an integer type or body index, and "localAxis1" is read as "localAxisA".
TEST(SceneValues, ReadsHexadecimalFloatsWholeRealsAndOlderAxisNames) {
    authoring::SceneDocument doc;
    std::string error;
    ASSERT_TRUE(doc.LoadText(R"({"body": [
          {"type": 2.0, "angle": "3F000000", "position": {"x": "BF800000"},
           "fixture": [{"polygon": {"vertices": {"x": ["3F000000", 1, 0], "y": [0, 0]}}}]},
          {"type": 0}],
        "joint": [{"type": "prismatic", "bodyA": 1, "bodyB": 0.0,
                   "localAxis1": {"x": 0, "y": 1}}]})",
                             "", &error))
        << error;
    SceneValues values;
    values.Refresh(doc);
    const auto body = values.Keys(ItemRef::Body(0));
    EXPECT_EQ(values.Float(ItemRef::Body(0), KeyOf(body, "angle")), 0.5f);
    EXPECT_EQ(values.Integer(ItemRef::Body(0), KeyOf(body, "type")), 2);
    EXPECT_EQ(values.Vector(ItemRef::Body(0), KeyOf(body, "position")), b2Vec2(-1.0f, 0.0f));
    // A missing "y" element reads as 0.
    const std::vector<b2Vec2> points = values.Vertices(ItemRef::Fixture(0, 0), "polygon.vertices");
    ASSERT_EQ(points.size(), 3u);
    EXPECT_EQ(points[0], b2Vec2(0.5f, 0.0f));
    EXPECT_EQ(points[2], b2Vec2(0.0f, 0.0f));
    const auto joint = values.Keys(ItemRef::Joint(0));
    EXPECT_EQ(values.Vector(ItemRef::Joint(0), KeyOf(joint, "localAxisA")), b2Vec2(0.0f, 1.0f));
    EXPECT_EQ(values.Integer(ItemRef::Joint(0), KeyOf(joint, "bodyB")), 0);
}

}  // namespace
