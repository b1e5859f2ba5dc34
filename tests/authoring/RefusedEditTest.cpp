// Edits the reader would refuse, or in which it would skip an entry, are refused with a clear
// message and change nothing: not the text, not the history, not the "modified" flag.
#include <functional>
#include <limits>

#include "DocumentSupport.h"

namespace {

using authoring::EditResult;
using authoring::ItemRef;
using authoring::SceneDocument;

struct RefusedCase {
    const char* name;
    std::function<EditResult(SceneDocument&)> edit;
    const char* says;  // words the message holds
};

void PrintTo(const RefusedCase& c, std::ostream* os) {
    *os << c.name;
}

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

b2Vec2 V(float x, float y) {
    return b2Vec2(x, y);
}

const RefusedCase kCases[] = {
    {"NotANumber",
     [](SceneDocument& d) { return d.SetVector(ItemRef::Body(1), "position", V(kNaN, 0)); },
     "finite"},
    {"InfiniteMove", [](SceneDocument& d) { return d.MoveBodies({1}, V(kInf, 0)); }, "finite"},
    {"OutOfTheRegion", [](SceneDocument& d) { return d.MoveBodies({1}, V(2e6f, 0)); },
     "out of range"},
    {"SpeedOutOfRange",
     [](SceneDocument& d) { return d.SetFloat(ItemRef::Body(2), "angularVelocity", 5e6f); },
     "out of range"},
    {"NegativeDensity",
     [](SceneDocument& d) { return d.SetFloat(ItemRef::Fixture(1, 0), "density", -1); },
     "body 1 fixture 0"},
    {"NegativeRadius",
     [](SceneDocument& d) { return d.SetFloat(ItemRef::Fixture(2, 0), "circle.radius", -1); },
     "body 2 fixture 0"},
    {"CollinearPolygon",
     [](SceneDocument& d) {
         return d.SetVertices(ItemRef::Fixture(1, 0), "polygon.vertices",
                              {V(0, 0), V(1, 0), V(2, 0)});
     },
     "body 1 fixture 0"},
    {"PolygonOfNinePoints",
     [](SceneDocument& d) {
         std::vector<b2Vec2> points;
         for (int i = 0; i < 9; ++i) points.push_back(V(std::cos(i * 0.7f), std::sin(i * 0.7f)));
         return d.SetVertices(ItemRef::Fixture(1, 0), "polygon.vertices", points);
     },
     "body 1 fixture 0"},
    {"ChainPointsTooClose",
     [](SceneDocument& d) {
         return d.SetVertices(ItemRef::Fixture(0, 1), "chain.vertices",
                              {V(0, 0), V(0.001f, 0), V(1, 0)});
     },
     "body 0 fixture 1"},
    {"LowerLimitAboveUpper",
     [](SceneDocument& d) { return d.SetFloat(ItemRef::Joint(1), "lowerLimit", 5); }, "joint 1"},
    {"GearOnABodyMadeStatic",
     [](SceneDocument& d) { return d.SetInt(ItemRef::Body(3), "type", 0); }, "joint 3"},
    {"UnknownBodyType", [](SceneDocument& d) { return d.SetInt(ItemRef::Body(1), "type", 5); },
     "body 1"},
    {"JointOnAMissingBody",
     [](SceneDocument& d) { return d.SetInt(ItemRef::Joint(2), "bodyB", 9); }, "joint 2"},
    {"JointTypeChange",
     [](SceneDocument& d) { return d.SetString(ItemRef::Joint(0), "type", "weld"); },
     "cannot be changed"},
    {"UnknownKey", [](SceneDocument& d) { return d.SetFloat(ItemRef::Body(1), "anglee", 1); },
     "\"angle\"?"},
    {"KeyOfAnotherJointType",
     [](SceneDocument& d) { return d.SetFloat(ItemRef::Joint(2), "ratio", 1); },
     "not a key of a distance joint"},
    {"WrongKindOfValue",
     [](SceneDocument& d) { return d.SetVector(ItemRef::Body(1), "angle", V(1, 1)); },
     "holds a float"},
    {"EntriesAreNotAValue",
     [](SceneDocument& d) { return d.SetFloat(ItemRef::Body(1), "fixture", 1); }, "its own keys"},
    {"ShapeTheFixtureDoesNotHave",
     [](SceneDocument& d) { return d.SetFloat(ItemRef::Fixture(1, 0), "circle.radius", 1); },
     "holds a polygon, not a circle"},
    {"NoSuchBody", [](SceneDocument& d) { return d.SetFloat(ItemRef::Body(9), "angle", 1); },
     "no body 9"},
    {"NoSuchFixture",
     [](SceneDocument& d) { return d.SetFloat(ItemRef::Fixture(1, 4), "density", 1); },
     "no body 1 fixture 4"},
    {"OpacityAboveOne",
     [](SceneDocument& d) { return d.SetFloat(ItemRef::Image(0), "opacity", 2); }, "0 to 1"},
    {"ImageOnAMissingBody", [](SceneDocument& d) { return d.SetInt(ItemRef::Image(0), "body", 4); },
     "-1 to 3"},
    {"MaskOutOfRange",
     [](SceneDocument& d) { return d.SetInt(ItemRef::Fixture(1, 0), "filter-maskBits", 0x1FFFF); },
     "0 to 65535"},
    {"EmptyBox", [](SceneDocument& d) { return d.AddBox(V(0, 5), 0, 1); }, "positive"},
    {"ImageOnNoBody", [](SceneDocument& d) { return d.AddImage(4, "a.png", V(0, 0)); },
     "no body 4"},
    {"ImageWithoutAFile", [](SceneDocument& d) { return d.AddImage(1, "", V(0, 0)); }, "file name"},
    {"ImageAtInfinity", [](SceneDocument& d) { return d.AddImage(-1, "a.png", V(kInf, 0)); },
     "finite"},
    {"TinyBox", [](SceneDocument& d) { return d.AddBox(V(0, 5), 1e-4f, 1e-4f); }, "skip"},
    {"EdgeOfOnePoint", [](SceneDocument& d) { return d.AddEdge(V(1, 1), V(1, 1)); }, "apart"},
    {"DeleteNothing", [](SceneDocument& d) { return d.DeleteBodies({}); }, "no bodies"},
    {"DeleteAMissingBody",
     [](SceneDocument& d) {
         return d.DeleteBodies({1, 7});
     },
     "no body 7"},
    {"DuplicateToInfinity", [](SceneDocument& d) { return d.DuplicateBodies({1}, V(0, kInf)); },
     "finite"},
    {"JoinABodyToItself", [](SceneDocument& d) { return d.JoinRevolute(1, 1, V(0, 0)); }, "itself"},
    {"JoinAtNaN", [](SceneDocument& d) { return d.JoinWeld(1, 2, V(kNaN, 0)); }, "finite"},
    {"JoinAMissingBody", [](SceneDocument& d) { return d.JoinDistance(1, 12); }, "no body 12"},
    {"OneBadEditOfAGroupLeavesTheOthers",
     [](SceneDocument& d) {
         d.BeginGroup();
         EditResult r = d.MoveBodies({2}, V(1, 0));
         EXPECT_TRUE(r.ok);
         r = d.MoveBodies({1}, V(kNaN, 0));
         d.CancelGroup();
         return r;
     },
     "finite"},
};

class RefusedEdit : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedEdit, SaysWhyAndChangesNothing) {
    SceneDocument doc;
    std::string error;
    ASSERT_TRUE(doc.LoadFile(HandwrittenPath(), &error)) << error;
    const std::string loaded = doc.Text();
    const EditResult result = GetParam().edit(doc);
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.message.find(GetParam().says), std::string::npos) << result.message;
    EXPECT_TRUE(result.created.empty());
    EXPECT_EQ(doc.Text(), loaded);
    EXPECT_EQ(doc.UndoSteps(), 0);
    EXPECT_FALSE(doc.Modified());
    // The document still takes edits afterwards.
    EXPECT_TRUE(doc.MoveBodies({1}, V(0, 1)).ok);
}

INSTANTIATE_TEST_SUITE_P(Edits, RefusedEdit, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<RefusedCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(RefusedEditInAGroup, LeavesTheGroupsEarlierEditsInPlace) {
    SceneDocument doc;
    std::string error;
    ASSERT_TRUE(doc.LoadFile(HandwrittenPath(), &error)) << error;
    doc.BeginGroup();
    ASSERT_TRUE(doc.MoveBodies({2}, V(1, 0)).ok);
    const std::string moved = doc.Text();
    EXPECT_FALSE(doc.SetFloat(ItemRef::Fixture(1, 0), "density", -2).ok);
    EXPECT_EQ(doc.Text(), moved);
    doc.EndGroup();
    EXPECT_EQ(doc.UndoSteps(), 1);
    EXPECT_EQ(doc.BodyPosition(2).x, -2.0f);
}

}  // namespace
