// The demo in the real shell, frames run as the headless driver runs them, pictures read back
// from the window: what each Draw switch adds, bombs, the overlay over the pictures, restarts
// that give the same picture as a fresh start, load failures on screen and the switches the demo
// starts with.

#include <unistd.h>

#include <fstream>

#include "DemoShellFixture.h"

using namespace skyrig;

TEST_F(DemoShellTest, ChosenDemoSwitchesShapesAndJointsOffAndARestartKeepsTheUsersChoice) {
    EXPECT_EQ(g_startSettings.drawShapes, 0);
    EXPECT_EQ(g_startSettings.drawJoints, 0);
    EXPECT_EQ(g_startSettings.velocityIterations, 8);  // the rest as the shell's defaults

    Shell().settings.drawShapes = 1;
    Shell().settings.drawJoints = 1;
    Keyboard('r', 0, 0);
    KeyboardUp('r', 0, 0);
    RunShellFrames(1);
    EXPECT_EQ(Shell().settings.drawShapes, 1);
    EXPECT_EQ(Shell().settings.drawJoints, 1);

    // Chosen again from the list: off again.
    Keyboard(']', 0, 0);
    KeyboardUp(']', 0, 0);
    RunShellFrames(1);
    EXPECT_EQ(Shell().testIndex, 1);
    EXPECT_EQ(Shell().settings.drawShapes, 0);
    EXPECT_EQ(Shell().settings.drawJoints, 0);
    Keyboard('[', 0, 0);
    KeyboardUp('[', 0, 0);
    RunShellFrames(1);
    EXPECT_EQ(Shell().testIndex, 0);
}

struct SwitchCase {
    const char* name;
    int Settings::*field;
    int Settings::*alsoOn;  // a switch the picture needs as well (on in both pictures), or null
    std::vector<Rgb> colours;
    int frames;
    // Resting contacts push too gently for a visible impulse line: a bomb thrown into the crate
    // pyramid a few frames before the picture makes them large.
    bool bombTheCrates = false;
};

void PrintTo(const SwitchCase& c, std::ostream* out) {
    *out << c.name;
}

class DrawSwitch : public DemoShellTest, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(DrawSwitch, TurnedOnAddsItsDrawingOverThePictures) {
    const SwitchCase& c = GetParam();
    Settings off;
    off.drawShapes = 0;
    off.drawJoints = 0;
    if (c.alsoOn) off.*c.alsoOn = 1;
    Settings on = off;
    on.*c.field = 1;

    const Frame without = FreshRun(off, c.frames, c.bombTheCrates);
    const Frame with = FreshRun(on, c.frames, c.bombTheCrates);
    const Difference d = Compare(without, with, c.colours);
    EXPECT_GT(d.changed, 20) << c.name;
    EXPECT_GT(d.inColour, 10) << c.name << ": the change is not in the switch's colours";
    // The same switch off again gives the first picture back.
    EXPECT_EQ(FreshRun(off, c.frames, c.bombTheCrates), without) << c.name;
}

const Rgb k_awake{230, 179, 179}, k_asleep{153, 153, 153}, k_static{128, 230, 128};

INSTANTIATE_TEST_SUITE_P(
    Demo, DrawSwitch,
    ::testing::Values(
        SwitchCase{"Shapes", &Settings::drawShapes, nullptr, {k_awake, k_asleep, k_static}, 30},
        SwitchCase{"Joints", &Settings::drawJoints, nullptr, {{128, 204, 204}}, 30},
        SwitchCase{"AABBs", &Settings::drawAABBs, nullptr, {{230, 77, 230}}, 30},
        SwitchCase{"ContactPoints",
                   &Settings::drawContactPoints,
                   nullptr,
                   {{77, 77, 242}, {77, 242, 77}},
                   30},
        SwitchCase{"ContactNormals",
                   &Settings::drawContactNormals,
                   &Settings::drawContactPoints,
                   {{230, 230, 230}},
                   30},
        SwitchCase{"ContactImpulses",
                   &Settings::drawContactImpulse,
                   &Settings::drawContactPoints,
                   {{230, 230, 77}},
                   30,
                   true},
        SwitchCase{"FrictionImpulses",
                   &Settings::drawFrictionImpulse,
                   &Settings::drawContactPoints,
                   {{230, 230, 77}},
                   30,
                   true},
        SwitchCase{"CenterOfMasses", &Settings::drawCOMs, nullptr, {{255, 0, 0}, {0, 255, 0}}, 30},
        SwitchCase{"Statistics", &Settings::drawStats, nullptr, {k_textPink}, 30},
        SwitchCase{"Profile", &Settings::drawProfile, nullptr, {k_textPink}, 30}),
    [](const ::testing::TestParamInfo<SwitchCase>& info) { return info.param.name; });

TEST_F(DemoShellTest, EverySwitchOffShowsThePicturesOnly) {
    Settings off;
    off.drawShapes = 0;
    off.drawJoints = 0;
    const Frame all = FreshRun(off, 40);

    // The same run with the debug renderer taken off the world: nothing but the pictures, the
    // smoke and the text.
    Shell().settings = off;
    Restart(0);
    srand(1);
    Demo()->World()->SetDebugDraw(nullptr);
    RunShellFrames(40);
    EXPECT_EQ(ReadFrame(), all);
}

TEST_F(DemoShellTest, ABombIsVisibleOnceLaunchedPausedOrRunning) {
    Settings paused;
    paused.drawShapes = 0;
    paused.drawJoints = 0;
    paused.pause = 1;
    const Frame before = FreshRun(paused, 3);
    // Into the open sky left of the platform, away from every picture but the backgrounds.
    Demo()->LaunchBomb(b2Vec2(-12.0f, 30.0f), b2Vec2(0.0f, 0.0f));
    RunShellFrames(1);
    const Frame launched = ReadFrame();
    int x = 0, y = 0;
    WorldToPixel(Demo()->Bomb()->GetPosition(), &x, &y);
    int outline = 0;
    for (int py = y - 8; py <= y + 8; ++py)
        for (int px = x - 8; px <= x + 8; ++px) {
            if (Near(PixelAt(launched, px, py), k_awake, 3)) ++outline;
            EXPECT_TRUE(std::abs(px - x) <= 7 || std::abs(py - y) <= 7 ||
                        Near(PixelAt(launched, px, py), PixelAt(before, px, py), 0))
                << "changed far from the bomb at " << px << "," << py;
        }
    EXPECT_GT(outline, 8) << "no bomb outline at " << x << "," << y;

    // Running, it falls; it is drawn where it is.
    Shell().settings.pause = 0;
    RunShellFrames(40);
    const Frame running = ReadFrame();
    const b2Vec2 p = Demo()->Bomb()->GetPosition();
    EXPECT_LT(p.y, 29.0f);
    WorldToPixel(p, &x, &y);
    outline = 0;
    for (int py = y - 8; py <= y + 8; ++py)
        for (int px = x - 8; px <= x + 8; ++px)
            if (Near(PixelAt(running, px, py), k_awake, 3)) ++outline;
    EXPECT_GT(outline, 8) << "no bomb outline at " << x << "," << y << " while running";
}

TEST_F(DemoShellTest, OverlayLinesReadOverTheTruss) {
    Settings text;
    text.drawShapes = 0;
    text.drawJoints = 0;
    const Frame plain = FreshRun(text, 30);
    text.drawStats = 1;
    text.drawProfile = 1;
    const Frame lines = FreshRun(text, 30);

    // The truss's left column and its top beam are light grey where the lines 6 to 11 run; the
    // lines reach past x = 340, so the backing must cover them to their ends.
    int trussPixels = 0, textPixels = 0, brightUnderText = 0;
    for (int line = 5; line < 11; ++line) {
        const int baseline = 30 + 15 * line;
        for (int y = baseline - 11; y <= baseline + 2; ++y)
            for (int x = 70; x < 340; ++x) {
                const Rgb p = PixelAt(plain, x, y);
                if (std::min({p.r, p.g, p.b}) > 110) ++trussPixels;
                const Rgb q = PixelAt(lines, x, y);
                if (Near(q, k_textPink, 2))
                    ++textPixels;
                else if (std::max({q.r, q.g, q.b}) > 110)
                    ++brightUnderText;
            }
    }
    ASSERT_GT(trussPixels, 40) << "the truss is not where the lines run";
    EXPECT_GT(textPixels, 40);
    // Around the glyphs only the dark backing: nothing of the truss is left bright enough to
    // be mistaken for text.
    EXPECT_EQ(brightUnderText, 0);
}

TEST_F(DemoShellTest, RestartsGiveThePictureOfAFreshStart) {
    Settings settings;
    settings.drawShapes = 0;
    settings.drawJoints = 0;
    const Frame fresh = FreshRun(settings, 60);

    for (int restarts : {1, 5}) {
        Shell().settings = settings;
        Restart(0);
        for (int i = 0; i < restarts; ++i) {
            RunShellFrames(7 + 3 * i);
            Keyboard('r', 0, 0);
            KeyboardUp('r', 0, 0);
        }
        srand(1);
        RunShellFrames(60);
        EXPECT_EQ(ReadFrame(), fresh) << restarts << " restarts";
    }
}

TEST_F(DemoShellTest, AMissingOrBrokenSceneSaysWhyInTheWindow) {
    char pattern[] = "/tmp/skyrig-demo-shell-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string dir = pattern;
    for (const char* contents : {static_cast<const char*>(nullptr), "{\n  \"body\": [ 1, }"}) {
        if (contents) std::ofstream(dir + "/skyrig.json") << contents;
        SkyrigPlatform::SetFolder(dir);
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        const Frame frame = FreshRun(Shell().settings, 2);
        const std::string err = testing::internal::GetCapturedStderr();
        testing::internal::GetCapturedStdout();
        const std::vector<std::string>& report = Demo()->Report();
        ASSERT_GE(report.size(), 2u);
        EXPECT_NE(err.find(dir + "/skyrig.json"), std::string::npos) << err;
        EXPECT_NE(report[1].find(dir + "/skyrig.json"), std::string::npos) << report[1];
        // Title, mode line, then the report: a band of text for each line.
        int bands = 0;
        bool inBand = false;
        for (int y = 0; y < 200; ++y) {
            bool pink = false;
            for (int x = 0; x < 600 && !pink; ++x) pink = Near(PixelAt(frame, x, y), k_textPink, 2);
            if (pink && !inBand) ++bands;
            inBand = pink;
        }
        EXPECT_EQ(bands, 2 + static_cast<int>(report.size())) << (contents ? contents : "none");
    }
    unlink((dir + "/skyrig.json").c_str());
    rmdir(dir.c_str());
}

TEST_F(DemoShellTest, ReadWarningsGoToStderrAndTheirCountToTheOverlay) {
    char pattern[] = "/tmp/skyrig-demo-shell-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string dir = pattern;
    // Two fixtures the physics library could not build: each skipped with a warning.
    std::ofstream(dir + "/skyrig.json") << R"({"body": [{"type": 2, "fixture": [
        {"polygon": {"vertices": {"x": [0, 1], "y": [0, 1]}}},
        {"polygon": {"vertices": {"x": [0, 1, 2], "y": [0, 1, 2]}}}]}]})";
    SkyrigPlatform::SetFolder(dir);
    testing::internal::CaptureStderr();
    Restart(0);
    const std::string err = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(Demo()->SceneLoaded());
    // The two warnings, and the smoke picture this folder lacks (pictures that cannot be used
    // are reported on stderr too).
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 3) << err;
    EXPECT_NE(err.find("body 0 fixture 0: polygon has 2 vertices"), std::string::npos) << err;
    EXPECT_NE(err.find("body 0 fixture 1: polygon is degenerate"), std::string::npos) << err;
    EXPECT_NE(err.find("smoke.bmp': No such file or directory"), std::string::npos) << err;
    ASSERT_EQ(Demo()->Report().size(), 1u);
    EXPECT_EQ(Demo()->Report()[0], "2 warnings while reading skyrig.json (listed on stderr)");
    unlink((dir + "/skyrig.json").c_str());
    rmdir(dir.c_str());
}

TEST_F(DemoShellTest, CtrlArrowMovesTheDynamicTargetsCircleWithTheWorld) {
    SkyrigPlatform::SetMode(TargetMode::Dynamic);
    Restart(0);
    RunShellFrames(3);
    g_modifiers = GLUT_ACTIVE_CTRL;
    KeyboardSpecial(GLUT_KEY_LEFT, 0, 0);  // every body moves 2 units left
    KeyboardSpecial(GLUT_KEY_UP, 0, 0);    // and 2 up
    g_modifiers = 0;
    RunShellFrames(100);
    const b2Vec2 centre(-2.0f, 22.0f);
    const DemoSnapshot snapshot = Demo()->Snapshot();
    ASSERT_TRUE(snapshot.hasDynamicTarget);
    EXPECT_NEAR(b2Distance(snapshot.dynamicTarget, centre), 5.0f, 1e-3f);
    EXPECT_EQ(Shell().view.centre, b2Vec2(0.0f, 20.0f));  // the view stays
    SkyrigPlatform::SetMode(TargetMode::None);
}
