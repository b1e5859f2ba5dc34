// Scenes the physics library can build but not step: the library asserts (aborting the process)
// or reads outside its arrays in b2World::Step. The reader must refuse or skip them, so every
// case reads the scene and steps it in a child process, which must end normally.
#include <gtest/gtest.h>

#include <cstdlib>

#include "SceneTestSupport.h"

namespace {

// Reads text, wakes every body and steps the world for five seconds at 60 Hz; exits 0 when
// nothing faulted.
[[noreturn]] void readAndStep(const std::string& text) {
    Worldsnap snap(false);
    std::string error;
    std::unique_ptr<b2World> world(readScene(snap, text, error));
    for (b2Body* b = world ? world->GetBodyList() : nullptr; b; b = b->GetNext()) b->SetAwake(true);
    for (int i = 0; world && i < 300; ++i) world->Step(1.0f / 60.0f, 8, 3);
    world.reset();
    std::exit(0);
}

struct StepCase {
    const char* name;
    const char* text;
    const char* outcome;  // the read's error, or its only warning when the world is made
    bool refused;
};

// A box falling onto the ground, awake, in a world with gravity and continuous collision.
#define BOX(x, y, h)                                                                           \
    "{\"type\": 2, \"awake\": true, \"position\": {\"x\": " #x ", \"y\": " #y                  \
    "}, "                                                                                      \
    "\"fixture\": [{\"density\": 1, \"polygon\": {\"vertices\": {\"x\": [-" #h ", " #h ", " #h \
    ", -" #h "], \"y\": [-" #h ", -" #h ", " #h ", " #h "]}}}]}"
#define WORLD "\"gravity\": {\"x\": 0, \"y\": -10}, \"continuousPhysics\": true, "

const StepCase kCases[] = {
    {"gearOnInactiveBody",
     "{" WORLD "\"body\": [{\"type\": 0}, " BOX(0, 2, 0.5) ", " BOX(
         2, 2, 0.5) ", {\"type\": 2, \"active\": false, \"position\": {\"x\": 4, \"y\": 0}}],"
                    "\"joint\": [{\"type\": \"revolute\", \"bodyA\": 3, \"bodyB\": 1},"
                    "{\"type\": \"revolute\", \"bodyA\": 0, \"bodyB\": 2},"
                    "{\"type\": \"gear\", \"joint1\": 0, \"joint2\": 1, \"ratio\": 1}]}",
     "joint 2: a geared joint hangs on an inactive body; joint skipped", false},
    {"gearWhoseJointsShareTheirSecondBody",
     "{" WORLD "\"body\": [{\"type\": 0}, " BOX(0, 2, 0.5) ", " BOX(
         3, 0, 0.5) "],"
                    "\"joint\": [{\"type\": \"revolute\", \"bodyA\": 0, \"bodyB\": 1},"
                    "{\"type\": \"prismatic\", \"bodyA\": 2, \"bodyB\": 1, \"localAxisA\": "
                    "{\"x\": 1, \"y\": 0}},"
                    "{\"type\": \"gear\", \"bodyA\": 1, \"bodyB\": 1, \"joint1\": 0, \"joint2\": "
                    "1, \"ratio\": 2}]}",
     "", false},
    {"edgeOfAstronomicalLength",
     "{" WORLD "\"body\": [{\"type\": 0, \"fixture\": [{\"edge\": {\"vertex1\": {\"x\": -1e20, "
     "\"y\": 0}, \"vertex2\": {\"x\": 1e20, \"y\": 0}}}]}, " BOX(0, 5, 0.5) "]}",
     "Invalid scene: body 0 fixture 0: \"edge.vertex1.x\" is out of range (more than 1e+06 from "
     "0)",
     true},
    {"polygonFarFromItsBody",
     "{" WORLD "\"body\": [{\"type\": 0, \"fixture\": [{\"polygon\": {\"vertices\": {\"x\": [5e9, "
     "5.1e9, 5e9], \"y\": [0, 0, 1e8]}}}]}, " BOX(5e9, 2e7, 1e7) "]}",
     "Invalid scene: body 0 fixture 0: \"polygon.vertices.x[0]\" is out of range (more than "
     "1e+06 from 0)",
     true},
    {"bodyAtTheEndOfTheFloats",
     "{" WORLD "\"body\": [{\"type\": 0, \"fixture\": [{\"circle\": {\"radius\": 1}}]}, " BOX(
         -3.4e38, 0, 0.5) "]}",
     "Invalid scene: body 1: \"position.x\" is out of range (more than 1e+06 from 0)", true},
    {"headlongBody",
     "{" WORLD "\"body\": [{\"type\": 0, \"fixture\": [{\"circle\": {\"radius\": 1}}]}, "
     "{\"type\": 2, \"awake\": true, \"position\": {\"x\": 0, \"y\": 3}, \"linearVelocity\": "
     "{\"x\": 0, \"y\": -1e30}, \"fixture\": [{\"density\": 1, \"circle\": {\"radius\": 1}}]}]}",
     "Invalid scene: body 1: \"linearVelocity.y\" is out of range (more than 1e+06 from 0)", true},
    // A mouse joint's anchor is a world point that turns with its body: its bound is on its
    // offset along the body's own axes, so a far anchor a body can carry is read and stepped,
    // and one farther than a length may be is refused.
    {"mouseAnchorFarWithinTheBodysReach",
     "{" WORLD "\"body\": [{\"type\": 0}, " BOX(
         0, 2, 0.5) "], \"joint\": [{\"type\": \"mouse\", \"bodyA\": 0, \"bodyB\": 1, "
                    "\"anchorB\": {\"x\": 9e6, \"y\": -9e6}, \"target\": {\"x\": 0, "
                    "\"y\": 0}, \"maxForce\": 3e38, \"frequency\": 1000, \"dampingRatio\": "
                    "1e30}]}",
     "", false},
    {"mouseAnchorFartherFromItsBodyThanALength",
     "{" WORLD "\"body\": [{\"type\": 0}, " BOX(
         0, 2, 0.5) "], \"joint\": [{\"type\": \"mouse\", \"bodyA\": 0, \"bodyB\": 1, "
                    "\"anchorB\": {\"x\": 1.2e7, \"y\": 0}, \"maxForce\": 100, "
                    "\"frequency\": 5, \"dampingRatio\": 0.7}]}",
     "Invalid scene: joint 0: \"anchorB\" is out of range (more than 1e+07 from body B's "
     "origin, along either of the body's axes)",
     true},
};

class SteppingSafety : public ::testing::TestWithParam<StepCase> {};

TEST_P(SteppingSafety, ReadRefusesOrSkipsWhatCannotBeStepped) {
    const StepCase& c = GetParam();
    Worldsnap snap(false);
    std::string error;
    std::unique_ptr<b2World> world(readScene(snap, c.text, error));
    if (c.refused) {
        EXPECT_EQ(world, nullptr);
        EXPECT_EQ(error, c.outcome);
    } else {
        ASSERT_NE(world, nullptr) << error;
        const std::vector<std::string> expected =
            *c.outcome ? std::vector<std::string>{c.outcome} : std::vector<std::string>{};
        EXPECT_EQ(snap.getReadWarnings(), expected);
    }
}

TEST_P(SteppingSafety, WhatIsReadStepsWithoutAFault) {
    EXPECT_EXIT(readAndStep(GetParam().text), ::testing::ExitedWithCode(0), "");
}

std::string caseName(const ::testing::TestParamInfo<StepCase>& info) {
    return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(Table, SteppingSafety, ::testing::ValuesIn(kCases), caseName);

}  // namespace
