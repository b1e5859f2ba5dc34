// Entries the physics library would assert on (and so abort the process) are skipped with a
// warning naming the entry; everything else in the file is still read.
#include <gtest/gtest.h>

#include "SceneTestSupport.h"

namespace {

struct SkipCase {
    const char* name;
    const char* entries;  // inserted into a scene with bodies 0 (static), 1 and 2 (dynamic)
    const char* warning;  // the whole warning line
    int bodies, fixtures, joints;
    size_t warningCount = 1;  // the first warning is the one checked
};

std::string sceneWith(const char* entries) {
    return std::string(R"({"body": [
        {"type": 0},
        {"type": 2, "fixture": [{"density": 1, "circle": {"radius": 0.5}}], "massData-mass": 1},
        {"type": 2, "position": {"x": 2, "y": 0}})") +
           entries + "}";
}

class SkippedEntry : public ::testing::TestWithParam<SkipCase> {};

TEST_P(SkippedEntry, IsReportedAndTheRestIsRead) {
    const SkipCase& c = GetParam();
    Worldsnap snap(false);
    std::unique_ptr<b2World> world = readOk(snap, sceneWith(c.entries));
    ASSERT_TRUE(world);
    ASSERT_EQ(snap.getReadWarnings().size(), c.warningCount) << c.name;
    EXPECT_EQ(snap.getReadWarnings()[0], c.warning);
    if (c.warningCount > 1) {
        EXPECT_NE(snap.getReadWarnings()[1].find("skipped"), std::string::npos);
    }
    int fixtures = 0;
    for (const b2Body* b = world->GetBodyList(); b; b = b->GetNext()) fixtures += fixtureCount(b);
    EXPECT_EQ(world->GetBodyCount(), c.bodies);
    EXPECT_EQ(fixtures, c.fixtures);
    EXPECT_EQ(world->GetJointCount(), c.joints);
    world->Step(1.0f / 60, 8, 3);  // what was made is usable
}

#define POLY(xs, ys) "{\"polygon\": {\"vertices\": {\"x\": " xs ", \"y\": " ys "}}}"

const SkipCase kSkips[] = {
    {"polygon2", ", {\"fixture\": [" POLY("[0, 1]", "[0, 1]") "]}]",
     "body 3 fixture 0: polygon has 2 vertices, needs 3 to 8; fixture skipped", 4, 1, 0},
    {"polygon9", ", {\"fixture\": [" POLY("[0,1,2,3,4,5,6,7,8]", "[0,1,0,1,0,1,0,1,0]") "]}]",
     "body 3 fixture 0: polygon has 9 vertices, needs 3 to 8; fixture skipped", 4, 1, 0},
    {"collinear", ", {\"fixture\": [" POLY("[0, 1, 2]", "[0, 1, 2]") "]}]",
     "body 3 fixture 0: polygon is degenerate (its points are collinear); fixture skipped", 4, 1,
     0},
    {"coincident", ", {\"fixture\": [" POLY("[0, 0.001, 1]", "[0, 0, 0]") "]}]",
     "body 3 fixture 0: polygon has fewer than 3 distinct vertices; fixture skipped", 4, 1, 0},
    {"tinyArea", ", {\"fixture\": [" POLY("[0, 1, 0.5]", "[0, 0, 1e-7]") "]}]",
     "body 3 fixture 0: polygon has too small an area; fixture skipped", 4, 1, 0},
    {"chain1", ", {\"fixture\": [{\"chain\": {\"vertices\": {\"x\": [1], \"y\": [1]}}}]}]",
     "body 3 fixture 0: chain has 1 vertices, needs at least 2; fixture skipped", 4, 1, 0},
    {"chainClose",
     ", {\"fixture\": [{\"chain\": {\"vertices\": {\"x\": [0, 1, 1.001], \"y\": [0, 0, 0]}}}]}]",
     "body 3 fixture 0: chain vertices 1 and 2 are closer than the linear slop; fixture skipped", 4,
     1, 0},
    {"loop2", ", {\"fixture\": [{\"loop\": {\"vertices\": {\"x\": [0, 1], \"y\": [0, 0]}}}]}]",
     "body 3 fixture 0: loop has 2 vertices, needs at least 3; fixture skipped", 4, 1, 0},
    {"loopClosing",
     ", {\"fixture\": [{\"loop\": {\"vertices\": {\"x\": [0, 1, 1, 0], \"y\": [0, 0, 1, "
     "0.001]}}}]}]",
     "body 3 fixture 0: loop's last and first vertices are closer than the linear slop; "
     "fixture skipped",
     4, 1, 0},
    {"negativeDensity", ", {\"fixture\": [{\"density\": -1, \"circle\": {\"radius\": 1}}]}]",
     "body 3 fixture 0: negative density; fixture skipped", 4, 1, 0},
    {"negativeFriction", ", {\"fixture\": [{\"friction\": -0.5, \"circle\": {\"radius\": 1}}]}]",
     "body 3 fixture 0: negative friction; fixture skipped", 4, 1, 0},
    {"negativeRadius", ", {\"fixture\": [{\"circle\": {\"radius\": -1}}]}]",
     "body 3 fixture 0: circle has a negative radius; fixture skipped", 4, 1, 0},
    {"massOverflow",
     ", {\"type\": 2, \"fixture\": [{\"density\": 3e38, \"circle\": {\"radius\": 10}}]}]",
     "body 3 fixture 0: the body's mass would overflow; fixture skipped", 4, 1, 0},
    {"inertiaCancels",
     ", {\"type\": 2, \"fixture\": [{\"density\": 1, \"circle\": {\"radius\": 0.0001, \"center\": "
     "{\"x\": 1000, \"y\": 0}}}]}]",
     "body 3 fixture 0: the body's rotational inertia about its centre of mass would not be "
     "positive; fixture skipped",
     4, 1, 0},
    {"noShape", ", {\"fixture\": [{\"density\": 1}]}]",
     "body 3 fixture 0: no shape; fixture skipped", 4, 1, 0},
    {"bodyType", ", {\"type\": 3, \"fixture\": [{\"circle\": {\"radius\": 1}}]}]",
     "body 3: \"type\" 3 is not 0, 1 or 2; body skipped", 3, 1, 0},
    {"negativeDamping", ", {\"type\": 2, \"linearDamping\": -1}]",
     "body 3: negative damping; body skipped", 3, 1, 0},
    {"massData",
     ", {\"type\": 2, \"massData-mass\": 2, \"massData-center\": {\"x\": 1, \"y\": 0}, "
     "\"massData-I\": 1}]",
     "body 3: mass data ignored: rotational inertia about the centre of mass is not positive", 4, 1,
     0},
    {"sameBody", "], \"joint\": [{\"type\": \"revolute\", \"bodyA\": 1, \"bodyB\": 1}]",
     "joint 0: \"bodyA\" and \"bodyB\" are the same body; joint skipped", 3, 1, 0},
    {"defaultBodies", "], \"joint\": [{\"type\": \"weld\"}]",
     "joint 0: \"bodyA\" and \"bodyB\" are the same body; joint skipped", 3, 1, 0},
    {"revoluteLimits",
     "], \"joint\": [{\"type\": \"revolute\", \"bodyA\": 0, \"bodyB\": 1, \"lowerLimit\": 1, "
     "\"upperLimit\": -1}]",
     "joint 0: \"lowerLimit\" is above \"upperLimit\"; joint skipped", 3, 1, 0},
    {"prismaticLimits",
     "], \"joint\": [{\"type\": \"prismatic\", \"bodyA\": 0, \"bodyB\": 1, \"lowerLimit\": 1, "
     "\"upperLimit\": -1}]",
     "joint 0: \"lowerLimit\" is above \"upperLimit\"; joint skipped", 3, 1, 0},
    {"pulleyRatio", "], \"joint\": [{\"type\": \"pulley\", \"bodyA\": 1, \"bodyB\": 2}]",
     "joint 0: \"ratio\" is 0; joint skipped", 3, 1, 0},
    {"springOverflow",
     "], \"joint\": [{\"type\": \"mouse\", \"bodyA\": 0, \"bodyB\": 1, \"frequency\": 1e30}]",
     "joint 0: spring settings give a stiffness or damping the library cannot use; joint skipped",
     3, 1, 0},
    {"gearOutOfRange",
     "], \"joint\": [{\"type\": \"revolute\", \"bodyA\": 0, \"bodyB\": 1}, "
     "{\"type\": \"gear\", \"bodyA\": 1, \"bodyB\": 2, \"joint1\": 0, \"joint2\": 5}]",
     "joint 1: \"joint1\" or \"joint2\" is not the index of an earlier joint; joint skipped", 3, 1,
     1},
    {"gearNegative",
     "], \"joint\": [{\"type\": \"revolute\", \"bodyA\": 0, \"bodyB\": 1}, "
     "{\"type\": \"gear\", \"bodyA\": 1, \"bodyB\": 2, \"joint1\": -1, \"joint2\": 0}]",
     "joint 1: \"joint1\" or \"joint2\" is not the index of an earlier joint; joint skipped", 3, 1,
     1},
    {"gearOnWeld",
     "], \"joint\": [{\"type\": \"revolute\", \"bodyA\": 0, \"bodyB\": 1}, "
     "{\"type\": \"weld\", \"bodyA\": 0, \"bodyB\": 2}, "
     "{\"type\": \"gear\", \"bodyA\": 1, \"bodyB\": 2, \"joint1\": 0, \"joint2\": 1}]",
     "joint 2: \"joint1\" or \"joint2\" is neither revolute nor prismatic; joint skipped", 3, 1, 2},
    {"gearOnStatic",
     "], \"joint\": [{\"type\": \"revolute\", \"bodyA\": 0, \"bodyB\": 1}, "
     "{\"type\": \"revolute\", \"bodyA\": 1, \"bodyB\": 0}, "
     "{\"type\": \"gear\", \"bodyA\": 1, \"bodyB\": 2, \"joint1\": 0, \"joint2\": 1}]",
     "joint 2: the geared joints' second bodies must be dynamic; joint skipped", 3, 1, 2},
    {"gearOnSkipped",
     "], \"joint\": [{\"type\": \"revolute\", \"bodyA\": 1, \"bodyB\": 1}, "
     "{\"type\": \"gear\", \"bodyA\": 1, \"bodyB\": 2, \"joint1\": 0, \"joint2\": 0}]",
     "joint 0: \"bodyA\" and \"bodyB\" are the same body; joint skipped", 3, 1, 0, 2},
    {"unknownType", "], \"joint\": [{\"type\": \"motor\", \"bodyA\": 0, \"bodyB\": 1}]",
     "joint 0: unknown type \"motor\"; joint skipped", 3, 1, 0},
    {"bodyOutOfRange", "], \"joint\": [{\"type\": \"weld\", \"bodyA\": 0, \"bodyB\": 3}]",
     "joint 0: \"bodyA\" or \"bodyB\" is not the index of a body; joint skipped", 3, 1, 0},
    {"jointOnSkippedBody",
     ", {\"type\": 9}], \"joint\": [{\"type\": \"weld\", \"bodyA\": 0, \"bodyB\": 3}]",
     "body 3: \"type\" 9 is not 0, 1 or 2; body skipped", 3, 1, 0, 2},
    {"imageIndices",
     "], \"image\": [{\"glVertexPointer\": [0, 0, 1, 1], \"glTexCoordPointer\": [0, 0, 1, 1], "
     "\"glDrawElements\": [0, 1, 2]}]",
     "image 0: \"glDrawElements\" refers to points the image does not have; indices dropped", 3, 1,
     0},
};

std::string caseName(const ::testing::TestParamInfo<SkipCase>& info) {
    return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(Table, SkippedEntry, ::testing::ValuesIn(kSkips), caseName);

TEST(SkippedEntries, WarningsDescribeOnlyTheLastRead) {
    Worldsnap snap(false);
    std::unique_ptr<b2World> first = readOk(snap, sceneWith(", {\"type\": 7}]"));
    EXPECT_EQ(snap.getReadWarnings().size(), 1u);
    std::unique_ptr<b2World> second = readOk(snap, "{}");
    EXPECT_TRUE(snap.getReadWarnings().empty());
}

TEST(SkippedEntries, ASkippedBodyKeepsLaterIndicesInPlace) {
    Worldsnap snap(false);
    std::unique_ptr<b2World> world = readOk(snap, R"({"body": [
        {"type": 0}, {"type": -1}, {"type": 2, "name": "third"}],
        "joint": [{"type": "weld", "bodyA": 0, "bodyB": 2, "name": "w"}],
        "image": [{"body": 2, "name": "i"}, {"body": 1, "name": "j"}]})");
    EXPECT_EQ(snap.lookupBodyFromIndex(1), nullptr);
    EXPECT_EQ(snap.lookupBodyFromIndex(2), snap.getBodyByName("third"));
    ASSERT_NE(snap.getJointByName("w"), nullptr);
    EXPECT_EQ(snap.getJointByName("w")->GetBodyB(), snap.getBodyByName("third"));
    EXPECT_EQ(snap.getImageByName("i")->body, snap.getBodyByName("third"));
    EXPECT_EQ(snap.getImageByName("j")->body, nullptr);
}

}  // namespace
