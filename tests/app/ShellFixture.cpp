/*
 * Sets up the shell once for all app tests. A global gtest environment starts it with a two-row
 * table of probe tests and a modifier source the tests control, and shuts it down after the last
 * test. Each ProbeTest counts its construction and destruction and records its row in one shared
 * ProbeLog. The helpers map world points to window pixels and put the view, settings and held keys
 * back between tests.
 */
#include "ShellFixture.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <iterator>

using namespace skyrig;

// The modifier state the shell reads through FakeModifiers; ResetView sets it back to 0.
int g_modifiers = 0;

ProbeLog& Log() {
    static ProbeLog log;
    return log;
}

ProbeTest::ProbeTest(int row) {
    ++Log().constructed;
    Log().lastCreated = row;
    // Zero gravity keeps the box at (0, 10) until something moves it.
    m_world->SetGravity(b2Vec2(0.0f, 0.0f));
    b2BodyDef bd;
    bd.type = b2_dynamicBody;
    bd.position.Set(0.0f, 10.0f);
    box = m_world->CreateBody(&bd);
    b2PolygonShape shape;
    shape.SetAsBox(1.0f, 1.0f);
    box->CreateFixture(&shape, 1.0f);
}

ProbeTest::~ProbeTest() {
    ++Log().destroyed;
}

// Returns false without writing to point unless tracks is set.
bool ProbeTest::TrackedPoint(b2Vec2* point) const {
    if (!tracks) return false;
    *point = box->GetPosition();
    return true;
}

ProbeTest& Probe() {
    // The current test must be a ProbeTest, since the result of the cast is used without a check.
    return *dynamic_cast<ProbeTest*>(Shell().test);
}

namespace {

Test* CreateFirst() {
    return new ProbeTest(0);
}
Test* CreateSecond() {
    return new ProbeTest(1);
}

// The null row marks the end of the table.
const TestEntry k_table[] = {
    {"First probe", CreateFirst},
    {"Second probe", CreateSecond},
    {nullptr, nullptr},
};

int FakeModifiers() {
    return g_modifiers;
}

class ShellEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        Shell().table = k_table;
        // Beyond the last row: the shell clamps it to the last.
        Shell().testIndex = 7;
        Shell().modifiersSource = FakeModifiers;
        int argc = 1;
        static char name[] = "app-test";
        static char* argv[] = {name, nullptr};
        ShellStart(&argc, argv);
        // Frames are the test's own: the redisplays the window system or the input callbacks
        // ask for run none.
        glutDisplayFunc([] {});
        // Ten frames let the shell settle before the first test runs.
        RunShellFrames(10);
    }
    void TearDown() override { ShellShutdown(); }
};

::testing::Environment* const g_shellEnvironment =
    ::testing::AddGlobalTestEnvironment(new ShellEnvironment);

}  // namespace

void WorldToScreen(b2Vec2 p, int* x, int* y) {
    const ShellState& s = Shell();
    const int tw = s.tw, th = s.th;
    const float zoom = s.view.zoom;
    const b2Vec2 c = s.view.centre;
    // The visible half-height is 25 world units times the zoom, and the half-width scales it by
    // the aspect ratio. Example: at 1024 by 768 with zoom 1, halfW is about 33.3, and the centre
    // (0, 20) maps to pixel (512, 384).
    const float halfW = 25.0f * zoom * float(tw) / float(th);
    const float halfH = 25.0f * zoom;
    *x = int(std::lround((p.x - (c.x - halfW)) / (2.0f * halfW) * tw));
    *y = int(std::lround(th - (p.y - (c.y - halfH)) / (2.0f * halfH) * th));
}

void ResetView() {
    // Keys pressed without a release would stay held in the panel (a held Tab moves the focus).
    ImGuiIO& io = ImGui::GetIO();
    // Releases every key the panel still counts as held.
    std::fill(std::begin(io.KeysDown), std::end(io.KeysDown), false);
    g_modifiers = 0;
    Shell().view = View();
    Shell().settings = Settings();
    // The default Settings are rebuilt, then hz is set to 60 for every test.
    Shell().settings.hz = 60.0f;
    Resize(1024, 768);
}
