/*
 * A process-wide test environment points the shell at a two-row table of the demo, starts it once
 * and keeps the switches it started with. Each DemoShellTest then resets the folder, modifiers,
 * mode, following, help, view and settings before running. The helpers read the window back, count
 * changed pixels and map world points to pixels. FreshRun restarts the demo with fixed random
 * numbers, so two runs with equal settings can be compared pixel by pixel.
 */
#include "DemoShellFixture.h"

#include "ShellFrames.h"

using namespace skyrig;

// The shell reads the modifier keys through the lambda that DemoShell::SetUp installs, so tests
// press Ctrl by setting this value.
int g_modifiers = 0;
Settings g_startSettings;

namespace {

// The row with null entries ends the table; both rows create the same demo.
const TestEntry k_table[] = {
    {"Skyrig platform", SkyrigPlatform::Create},
    {"Skyrig platform, second row", SkyrigPlatform::Create},
    {nullptr, nullptr},
};

class DemoShell : public ::testing::Environment {
public:
    void SetUp() override {
        SkyrigPlatform::SetFolder(AssetsDir());
        Shell().table = k_table;
        Shell().modifiersSource = [] { return g_modifiers; };
        StartShellForTests();
        g_startSettings = Shell().settings;
    }
    void TearDown() override { StopShellForTests(); }
};

::testing::Environment* const g_demoShell = ::testing::AddGlobalTestEnvironment(new DemoShell);

}  // namespace

std::string AssetsDir() {
    return std::string(getenv("SKYRIG_SOURCE_DIR")) + "/assets";
}

Frame ReadFrame() {
    return ReadWindowPixels();
}

// A pixel counts as changed on any difference (tolerance 0) and as in colour when within 3 of any
// listed colour. The break counts it only once, and only the world area left of the panel is
// scanned.
Difference Compare(const Frame& before, const Frame& after, const std::vector<Rgb>& colours) {
    Difference d;
    for (int y = 0; y < k_height; ++y)
        for (int x = 0; x < k_viewWidth; ++x) {
            const Rgb a = PixelAt(after, x, y);
            if (Near(PixelAt(before, x, y), a, 0)) continue;
            ++d.changed;
            for (const Rgb& c : colours)
                if (Near(a, c, 3)) {
                    ++d.inColour;
                    break;
                }
        }
    return d;
}

// The view is 50 units tall around (0, 20), with the width scaled to the aspect. For example, (0,
// 20) maps to (k_viewWidth/2, 384) and (0, 45) maps to y = 0.
void WorldToPixel(const b2Vec2& p, int* x, int* y) {
    const float halfHeight = 25.0f;
    const float halfWidth = halfHeight * float(k_viewWidth) / float(k_height);
    *x = int((p.x + halfWidth) / (2.0f * halfWidth) * k_viewWidth);
    *y = int((1.0f - (p.y - 20.0f + halfHeight) / (2.0f * halfHeight)) * k_height);
}

void DemoShellTest::SetUp() {
    SkyrigPlatform::SetFolder(AssetsDir());
    g_modifiers = 0;
    SkyrigPlatform::SetMode(TargetMode::None);
    SkyrigPlatform::SetFollowsPlatform(false);
    Shell().helpShown = false;
    Shell().view = View();
    Shell().settings = Settings();
    Shell().settings.drawShapes = 0;
    Shell().settings.drawJoints = 0;
    Resize(k_width, k_height);
}

void DemoShellTest::TearDown() {
    SkyrigPlatform::SetFolder(AssetsDir());
    SkyrigPlatform::SetFollowsPlatform(false);
    Shell().helpShown = false;
    Shell().settings = Settings();
}

Frame DemoShellTest::FreshRun(const Settings& settings, int frames, bool bombTheCrates) {
    Shell().settings = settings;
    Restart(0);
    // The seed is set after Restart and before any frame, so every fresh run draws the same smoke.
    srand(1);
    if (bombTheCrates) {
        // The bomb goes in k_bombFrames before the picture, so frames must be at least
        // k_bombFrames.
        RunShellFrames(frames - k_bombFrames);
        Demo()->LaunchBomb(b2Vec2(-17.0f, 6.0f), b2Vec2(25.0f, -60.0f));
        RunShellFrames(k_bombFrames);
    } else {
        RunShellFrames(frames);
    }
    return ReadFrame();
}
