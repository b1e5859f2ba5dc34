// What the program writes, it reads back to the same world. The reproducers in faults/ are files
// the writer once turned into text the reader refused (a spring written as a rope of the largest
// float length, a pulley's rope longer than the coordinate bound, a chain's ghost vertex past it,
// mass data whose inertia the reader found not positive) or whose text changed with every write
// (a prismatic axis normalised again), and two that stopped the fuzz build inside RapidJSON (its
// stack, null until its first push, and its exact rounding of a zero with an exponent). Every
// sample scene and every fuzz seed must also survive read, write, read, write with identical text,
// and stepping under the guard.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "SceneTestSupport.h"
#include "WorldGuard.h"

namespace fs = std::filesystem;

namespace {

std::string sourceDir() {
    const char* dir = std::getenv("SKYRIG_SOURCE_DIR");
    return dir ? dir : ".";
}

std::string slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Reads text and writes its world; empty when the read fails (error says why).
std::string readAndWrite(const std::string& text, std::string& error, int steps = 0,
                         std::vector<std::string>* notices = nullptr) {
    Worldsnap snap(false);
    std::unique_ptr<b2World> world(readScene(snap, text, error));
    if (!world) return std::string();
    WorldGuard guard;
    for (int i = 0; i < steps; ++i) {
        guard.BeforeStep(*world);
        world->Step(1.0f / 60.0f, 8, 3);
        for (const std::string& n : guard.AfterStep(*world, i + 1, &snap))
            if (notices) notices->push_back(n);
    }
    return snap.writeToString(world.get());
}

std::vector<fs::path> jsonFiles(const fs::path& dir) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(dir))
        if (entry.path().extension() == ".json") files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

fs::path fault(const char* name) {
    return fs::path(sourceDir()) / "tests/scene/faults" / name;
}

// The writer keeps the file's order, so what was read is written as the same text from the first
// write on: any change a read and a write make shows between the first and the second.
void expectStableText(const fs::path& file) {
    SCOPED_TRACE(file.string());
    std::string error;
    const std::string first = readAndWrite(slurp(file), error);
    if (first.empty()) return;  // a file the reader refuses: nothing was written
    const std::string second = readAndWrite(first, error);
    ASSERT_FALSE(second.empty()) << "the written text is refused: " << error;
    EXPECT_EQ(second, first);
    const std::string third = readAndWrite(second, error);
    ASSERT_FALSE(third.empty()) << "the written text is refused: " << error;
    EXPECT_EQ(third, second);
}

TEST(WrittenReadsBack, EveryFaultReproducerReadsBackWithTheSameText) {
    for (const fs::path& file : jsonFiles(fs::path(sourceDir()) / "tests/scene/faults"))
        expectStableText(file);
}

// A mouse joint whose target is away from its anchor moves the target after it is made; that
// must not wake a body the file keeps asleep.
TEST(WrittenReadsBack, ABodyAsleepOnAMouseJointStaysAsleep) {
    std::string error;
    Worldsnap snap(false);
    std::unique_ptr<b2World> world(
        readScene(snap, slurp(fault("sleeping-body-on-mouse-joint.json")), error));
    ASSERT_TRUE(world) << error;
    const b2Body* balloon = snap.getBodyByName("balloon");
    ASSERT_NE(balloon, nullptr);
    EXPECT_FALSE(balloon->IsAwake());
    EXPECT_EQ(static_cast<b2MouseJoint*>(world->GetJointList())->GetTarget(), b2Vec2(0, 6));
}

// A body kept asleep keeps the velocity the file gives its centre of mass, even though the library
// moves that velocity by the turn about each earlier centre as fixtures and mass data go in. The
// spinner's velocity is larger than those moves and is kept bit for bit; the weighted body's
// (12.5, 0.1) against moves of about (-13.3, -25.9) can only be met to the spacing of floats
// near 26, and its text is kept from the first write on (the round trip above).
TEST(WrittenReadsBack, ASleepingSpinnerOffItsCentreKeepsItsVelocity) {
    const struct {
        const char* name;
        b2Vec2 velocity;
        float within;
    } cases[] = {{"spinner", b2Vec2(30.3f, -41.7f), 0.0f},
                 {"weighted", b2Vec2(12.5f, 0.1f), std::nextafter(26.0f, 32.0f) - 26.0f}};
    std::string error;
    Worldsnap snap(false);
    std::unique_ptr<b2World> world(
        readScene(snap, slurp(fault("sleeping-spinner-off-centre.json")), error));
    ASSERT_TRUE(world) << error;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const b2Body* body = snap.getBodyByName(c.name);
        ASSERT_NE(body, nullptr);
        EXPECT_FALSE(body->IsAwake());
        EXPECT_NE(body->GetLocalCenter(), b2Vec2_zero);
        if (c.within == 0.0f) {
            EXPECT_EQ(body->GetLinearVelocity(), c.velocity);
        } else {
            EXPECT_NEAR(body->GetLinearVelocity().x, c.velocity.x, c.within);
            EXPECT_NEAR(body->GetLinearVelocity().y, c.velocity.y, c.within);
        }
    }
}

TEST(WrittenReadsBack, ASpringTooWeakForAStiffnessStaysASpring) {
    for (const char* name : {"spring-static-kinematic.json", "spring-underflow.json"}) {
        SCOPED_TRACE(name);
        std::string error;
        const std::string written = readAndWrite(slurp(fault(name)), error);
        Worldsnap snap(false);
        std::unique_ptr<b2World> world(readScene(snap, written, error));
        ASSERT_TRUE(world) << error;
        ASSERT_NE(world->GetJointList(), nullptr);
        auto* joint = static_cast<b2DistanceJoint*>(world->GetJointList());
        EXPECT_EQ(joint->GetStiffness(), 0.0f);
        EXPECT_EQ(joint->GetMinLength(), b2_linearSlop);  // the least the library keeps
        EXPECT_EQ(joint->GetMaxLength(), FLT_MAX);
        EXPECT_EQ(joint->GetLength(), 5.0f);
    }
}

TEST(WrittenReadsBack, MassDataWithoutTurningInertiaKeepsItsMass) {
    std::string error;
    const std::string written = readAndWrite(slurp(fault("mass-without-inertia.json")), error);
    Worldsnap snap(false);
    std::unique_ptr<b2World> world(readScene(snap, written, error));
    ASSERT_TRUE(world) << error;
    EXPECT_TRUE(snap.getReadWarnings().empty());
    EXPECT_EQ(world->GetBodyList()->GetMass(), 2.0f);
    EXPECT_EQ(world->GetBodyList()->GetLocalCenter(), b2Vec2(1.0f, 0.5f));
}

TEST(WrittenReadsBack, ABodyLeavingTheRegionIsTakenOutAndTheWorldStillReadsBack) {
    std::string error;
    std::vector<std::string> notices;
    const std::string written =
        readAndWrite(slurp(fault("fast-body-at-bound.json")), error, 10, &notices);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(
        notices[0].rfind("body 0 left the region the scene format holds (position (1e+06, ", 0), 0u)
        << notices[0];
    EXPECT_NE(notices[0].find(" at step "), std::string::npos);
    Worldsnap snap(false);
    std::unique_ptr<b2World> world(readScene(snap, written, error));
    ASSERT_TRUE(world) << error;
    const b2Body* body = world->GetBodyList();
    EXPECT_FALSE(body->IsEnabled());
    EXPECT_LE(body->GetPosition().x, 1e6f);
    EXPECT_EQ(body->GetLinearVelocity().x, 60.0f);
}

// Every sample scene and fuzz seed: identical text from the first write on, and the world stepped
// for five seconds under the guard is written as text that reads back to the same text.
TEST(WrittenReadsBack, SampleScenesAndFuzzSeedsRoundTripAndStepIntoReadableFiles) {
    std::vector<fs::path> files;
    for (const char* dir :
         {"assets/scenes", "fuzz/scene/corpus", "fuzz/scene_step/corpus", "tests/scene/faults"}) {
        const std::vector<fs::path> some = jsonFiles(fs::path(sourceDir()) / dir);
        files.insert(files.end(), some.begin(), some.end());
    }
    ASSERT_GT(files.size(), 30u);
    for (const fs::path& file : files) {
        expectStableText(file);
        SCOPED_TRACE(file.string());
        std::string error;
        const std::string stepped = readAndWrite(slurp(file), error, 300);
        if (stepped.empty()) continue;
        Worldsnap snap(false);
        std::unique_ptr<b2World> world(readScene(snap, stepped, error));
        EXPECT_TRUE(world) << error;
        // And the stepped world, read back, is written as the same text.
        EXPECT_EQ(readAndWrite(stepped, error), stepped);
    }
}

}  // namespace
