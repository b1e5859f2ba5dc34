// Inactive bodies in the real shell on a scene, frames run as the headless driver runs them. An
// inactive body has no place in the broad-phase: its fixtures have no proxies and no bounding
// boxes of their own, and the physics library asserts when one is asked for (the test build has
// its assertions on). A body is inactive from the file, un-ticked in the Body window, or taken
// out by the world guard; in each case every Draw switch is on, the view shows only that body and
// then nothing at all (the "back to the scene" hint), and the body can still be selected by a
// click.

#include <GL/freeglut.h>
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "ScenePlayer.h"
#include "SceneShell.h"
#include "Shell.h"
#include "ShellFrames.h"
#include "TempDir.h"
#include "TestCatalog.h"

using namespace skyrig;

namespace {

TempDir& Dir() {
    static TempDir dir("skyrig-inactive");
    return dir;
}

// A narrow static ground; the dynamic box "box" at (-8, 3); "idle", inactive in the file and the
// last body of it, at (8, 3); "runner" near the edge of the region the format holds, moving out
// of it, so that the guard takes it out at its first step.
const char* const k_scene = R"({
  "gravity": {"x": 0, "y": 0}, "allowSleep": true, "warmStarting": true,
  "continuousPhysics": true,
  "body": [
    {"name": "ground", "type": 0,
     "fixture": [{"polygon": {"vertices": {"x": [-3, 3, 3, -3], "y": [-1, -1, 0, 0]}}}]},
    {"name": "box", "type": 2, "awake": true, "position": {"x": -8, "y": 3},
     "fixture": [{"density": 1, "polygon": {"vertices": {"x": [-1, 1, 1, -1],
                                                         "y": [-1, -1, 1, 1]}}}]},
    {"name": "runner", "type": 2, "awake": true, "position": {"x": 999999, "y": 3},
     "linearVelocity": {"x": 1000, "y": 0},
     "fixture": [{"density": 1, "circle": {"radius": 0.5}}]},
    {"name": "idle", "type": 2, "awake": true, "active": false, "position": {"x": 8, "y": 3},
     "fixture": [{"density": 1, "circle": {"radius": 1}}]}
  ]
})";

std::string ScenePath() {
    return Dir().path() + "/inactive.json";
}

class ShellOnScene : public ::testing::Environment {
public:
    void SetUp() override {
        ASSERT_FALSE(Dir().path().empty());
        std::ofstream(ScenePath()) << k_scene;
        StartShellOnScenes({ScenePath()});
    }
    void TearDown() override { StopShellForTests(); }
};

::testing::Environment* const g_environment = ::testing::AddGlobalTestEnvironment(new ShellOnScene);

void LookAt(b2Vec2 centre, float zoom) {
    Shell().view.centre = centre;
    Shell().view.zoom = zoom;
    Resize(1024, 768);
}

// Whether the frame just drawn shows the hint that nothing of the scene is in view: overlay text
// across the middle of the drawing area.
bool HintShown() {
    const ShellState& s = Shell();
    return TextBands(ReadWindowPixels(), k_textPink, 40, s.tw - 40, s.th / 2 - 20, s.th / 2 + 10) >
           0;
}

class InactiveBodyTest : public ::testing::Test {
protected:
    void SetUp() override {
        Shell().view = View();
        Settings& settings = Shell().settings;
        settings.pause = 1;
        for (int* flag : {&settings.drawShapes, &settings.drawJoints, &settings.drawAABBs,
                          &settings.drawContactPoints, &settings.drawContactNormals,
                          &settings.drawContactImpulse, &settings.drawFrictionImpulse,
                          &settings.drawCOMs, &settings.drawStats, &settings.drawProfile})
            *flag = 1;
        Keyboard('r', 0, 0);
        KeyboardUp('r', 0, 0);
        Resize(1024, 768);
        RunShellFrames(2);
    }
};

// The view on the body alone counts as a view on the scene (the body is drawn there); a view on
// nothing shows the hint. Then a click on the body selects it.
void ExpectSeenAndSelectable(const char* name) {
    SCOPED_TRACE(name);
    b2Body* body = NamedBody(name);
    ASSERT_NE(body, nullptr);
    ASSERT_FALSE(body->IsEnabled());
    const b2Vec2 at = body->GetPosition();
    LookAt(at, 0.05f);
    RunShellFrames(2);
    EXPECT_FALSE(HintShown());
    LookAt(at + b2Vec2(0.0f, 500.0f), 0.05f);
    RunShellFrames(2);
    EXPECT_TRUE(HintShown());

    LookAt(at, 0.2f);
    RunShellFrames(1);
    ClickWorld(at + b2Vec2(1.5f, 0.0f));
    EXPECT_EQ(RunningPlayer()->Selected(), nullptr);
    ClickWorld(at + b2Vec2(0.2f, 0.1f));
    EXPECT_EQ(RunningPlayer()->Selected(), body);
}

TEST_F(InactiveBodyTest, ABodyInactiveInTheFile) {
    ExpectSeenAndSelectable("idle");
}

TEST_F(InactiveBodyTest, ABodyUntickedInTheBodyWindow) {
    LookAt(NamedBody("box")->GetPosition(), 0.2f);
    RunShellFrames(1);
    ClickWorld(NamedBody("box")->GetPosition());
    ASSERT_EQ(RunningPlayer()->Selected(), NamedBody("box"));
    RunShellFrames(1);
    int x, y;
    PanelCentre("Active", &x, &y);
    ClickAt(x, y);
    ExpectSeenAndSelectable("box");
}

TEST_F(InactiveBodyTest, ABodyTheGuardTookOut) {
    Shell().settings.pause = 0;
    RunShellFrames(3);
    Shell().settings.pause = 1;
    ExpectSeenAndSelectable("runner");
}

}  // namespace
