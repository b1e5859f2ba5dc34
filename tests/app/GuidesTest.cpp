// What helps the user find their way: the help box (F1), the view that follows a tracked point
// and what ends it, and the hint shown when the whole scene is out of view.
#include <cmath>

#include "ShellFixture.h"

using namespace skyrig;

namespace {

class GuidesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetView();
        Shell().helpShown = false;
        Shell().settings.pause = 1;
        Probe().tracks = false;
        Probe().following = false;
    }
    void TearDown() override {
        Shell().helpShown = false;
        Probe().tracks = false;
        Probe().following = false;
        ResetView();
    }
};

// The drawing area's middle, clear of the title at the top left.
int MiddleTextLines(const std::vector<uint8_t>& frame) {
    const ShellState& s = Shell();
    return TextBands(frame, k_textPink, 40, s.tw - 40, 60, s.th - 60);
}

void PressSpecial(int key) {
    KeyboardSpecial(key, 0, 0);
    KeyboardSpecialUp(key, 0, 0);
}

}  // namespace

TEST_F(GuidesTest, F1ShowsEveryShellControlAndHidesThemAgain) {
    RunShellFrames(2);
    const std::vector<uint8_t> before = ReadWindowPixels();
    EXPECT_EQ(MiddleTextLines(before), 0);

    PressSpecial(GLUT_KEY_F1);
    RunShellFrames(1);
    const std::vector<uint8_t> help = ReadWindowPixels();
    // A heading for the keys and one for the mouse, a line per control; the probe has no keys of
    // its own, so no third section.
    const int lines = 2 + int(ShellKeyControls().size() + ShellMouseControls().size());
    EXPECT_EQ(MiddleTextLines(help), lines);
    // The box darkens the world behind it: the probe's box, drawn at (0, 10), is dimmer.
    int x = 0, y = 0;
    WorldToScreen(b2Vec2(0.0f, 10.0f), &x, &y);
    const Rgb under = PixelAt(help, x, y), plain = PixelAt(before, x, y);
    EXPECT_LT(under.r + under.g + under.b, plain.r + plain.g + plain.b);

    PressSpecial(GLUT_KEY_F1);
    RunShellFrames(1);
    EXPECT_EQ(ReadWindowPixels(), before);
}

TEST_F(GuidesTest, FollowingEasesTheCentreWithAQuarterSecondTimeConstant) {
    Probe().tracks = true;
    Probe().following = true;
    Shell().view.centre.Set(30.0f, 10.0f);
    Shell().view.zoom = 2.0f;
    RunShellFrames(15);
    // Exponential smoothing over 15 frames: after 15 frames e^-1 of the distance is left.
    const b2Vec2 box = Probe().box->GetPosition();
    EXPECT_NEAR(b2Distance(Shell().view.centre, box), 30.0f * std::exp(-1.0f), 0.01f);
    RunShellFrames(45);
    EXPECT_LT(b2Distance(Shell().view.centre, box), 30.0f * std::exp(-4.0f) + 0.01f);
    EXPECT_EQ(Shell().view.zoom, 2.0f);
    EXPECT_TRUE(Probe().following);
}

TEST_F(GuidesTest, FollowingMovesNothingUnlessTheTestAsks) {
    Probe().tracks = true;
    Shell().view.centre.Set(30.0f, 10.0f);
    RunShellFrames(5);
    EXPECT_EQ(Shell().view.centre, b2Vec2(30.0f, 10.0f));
}

struct ViewAction {
    const char* name;
    void (*act)();
    bool stopsFollowing;
};

void PrintTo(const ViewAction& a, std::ostream* out) {
    *out << a.name;
}

class FollowingEnds : public GuidesTest, public ::testing::WithParamInterface<ViewAction> {};

TEST_P(FollowingEnds, OnAPanOrHomeButNotOnAZoom) {
    const ViewAction& a = GetParam();
    Probe().tracks = true;
    Probe().following = true;
    RunShellFrames(1);
    a.act();
    EXPECT_EQ(Probe().following, !a.stopsFollowing) << a.name;
}

INSTANTIATE_TEST_SUITE_P(
    Shell, FollowingEnds,
    ::testing::Values(ViewAction{"Arrow", [] { PressSpecial(GLUT_KEY_LEFT); }, true},
                      ViewAction{"Home", [] { PressSpecial(GLUT_KEY_HOME); }, true},
                      ViewAction{"RightPress",
                                 [] {
                                     Mouse(GLUT_RIGHT_BUTTON, GLUT_DOWN, 300, 300);
                                     Mouse(GLUT_RIGHT_BUTTON, GLUT_UP, 300, 300);
                                 },
                                 true},
                      ViewAction{"CtrlArrow",
                                 [] {
                                     g_modifiers = GLUT_ACTIVE_CTRL;
                                     PressSpecial(GLUT_KEY_LEFT);
                                     g_modifiers = 0;
                                 },
                                 false},
                      ViewAction{"Wheel", [] { MouseWheel(0, 1, 300, 300); }, false},
                      ViewAction{"ZoomKey",
                                 [] {
                                     Keyboard('z', 0, 0);
                                     KeyboardUp('z', 0, 0);
                                 },
                                 false}),
    [](const ::testing::TestParamInfo<ViewAction>& info) { return info.param.name; });

struct HintCase {
    const char* name;
    float viewLeft;  // world x of the view's left edge; the probe's box spans -1 ... 1
    bool hint;
};

void PrintTo(const HintCase& c, std::ostream* out) {
    *out << c.name;
}

class LostSceneHint : public GuidesTest, public ::testing::WithParamInterface<HintCase> {};

TEST_P(LostSceneHint, ShowsOnlyWhenNoBodyIsInView) {
    const HintCase& c = GetParam();
    // The box where the probe makes it: an earlier test may have moved the world's origin.
    Restart(0);
    const ShellState& s = Shell();
    const float halfWidth = 25.0f * float(s.tw) / float(s.th);
    Shell().view.centre.Set(c.viewLeft + halfWidth, 10.0f);
    Resize(s.width, s.height);
    RunShellFrames(1);
    const std::vector<uint8_t> frame = ReadWindowPixels();
    // "HOME: back to the scene", one line across the area's middle.
    const int middle =
        TextBands(frame, k_textPink, s.tw / 2 - 100, s.tw / 2 + 100, s.th / 2 - 20, s.th / 2 + 10);
    EXPECT_EQ(middle, c.hint ? 1 : 0) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Shell, LostSceneHint,
                         ::testing::Values(HintCase{"BoxInView", 0.5f, false},
                                           HintCase{"BoxJustOutOfView", 1.5f, true},
                                           HintCase{"FarAway", 500.0f, true}),
                         [](const ::testing::TestParamInfo<HintCase>& info) {
                             return info.param.name;
                         });
