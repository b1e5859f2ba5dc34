// The demo with the shell's guides: its keys in the help box and in the README, the view that
// follows the platform, and the arrow that points to the platform when it is out of view.

#include <algorithm>
#include <cmath>
#include <fstream>
#include <utility>

#include "DemoShellFixture.h"

using namespace skyrig;

namespace {

using Rows = std::vector<std::pair<std::string, std::string>>;

std::string Trim(const std::string& text) {
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The two-column table whose header row is `header`, cells without their code quotes.
Rows ReadmeTable(const std::string& header) {
    std::ifstream readme(std::string(getenv("SKYRIG_SOURCE_DIR")) + "/README.md");
    std::string line;
    while (std::getline(readme, line) && line != header) {
    }
    Rows rows;
    std::getline(readme, line);  // |---|---|
    while (std::getline(readme, line) && line.rfind("|", 0) == 0) {
        line.erase(std::remove(line.begin(), line.end(), '`'), line.end());
        const size_t middle = line.find(" | ");
        if (middle == std::string::npos || line.size() < 4) break;
        rows.emplace_back(Trim(line.substr(1, middle - 1)),
                          Trim(line.substr(middle + 3, line.size() - middle - 4)));
    }
    return rows;
}

Rows TableRows(const std::vector<Control>& controls, const std::string& prefix = "") {
    Rows rows;
    for (const Control& c : controls) rows.emplace_back(c.keys, prefix + c.action);
    return rows;
}

void PressSpecial(int key) {
    KeyboardSpecial(key, 0, 0);
    KeyboardSpecialUp(key, 0, 0);
}

void Press(unsigned char key) {
    Keyboard(key, 0, 0);
    KeyboardUp(key, 0, 0);
}

// Text lines in the middle of the world area, clear of the title and the mode line.
int MiddleTextLines(const Frame& frame) {
    int bands = 0;
    bool inBand = false;
    for (int y = 60; y < k_height - 60; ++y) {
        bool pink = false;
        for (int x = 40; x < k_viewWidth - 40 && !pink; ++x)
            pink = Near(PixelAt(frame, x, y), k_textPink, 0);
        if (pink && !inBand) ++bands;
        inBand = pink;
    }
    return bands;
}

// Right end of the mode line's text, the line under the title.
int ModeLineEnd(const Frame& frame) {
    int end = -1;
    for (int y = 19; y <= 33; ++y)
        for (int x = 0; x < k_viewWidth; ++x)
            if (Near(PixelAt(frame, x, y), k_textPink, 0)) end = std::max(end, x);
    return end;
}

}  // namespace

TEST_F(DemoShellTest, ReadmeControlsTablesAreTheHelpTableWordForWord) {
    Rows keys = TableRows(ShellKeyControls());
    const Rows demo = TableRows(Demo()->Controls(), "the demo: ");
    keys.insert(keys.end(), demo.begin(), demo.end());
    EXPECT_EQ(ReadmeTable("| Key | Action |"), keys);
    EXPECT_EQ(ReadmeTable("| Action | Effect |"), TableRows(ShellMouseControls()));
}

TEST_F(DemoShellTest, F1ShowsTheShellsAndTheDemosControlsAndHidesThemAgain) {
    Shell().settings.pause = 1;
    Restart(0);
    RunShellFrames(2);
    const Frame before = ReadFrame();
    ASSERT_EQ(MiddleTextLines(before), 0);

    PressSpecial(GLUT_KEY_F1);
    RunShellFrames(1);
    // Three headings (keys, mouse, the demo) and a line for each control.
    const int lines = 3 + int(ShellKeyControls().size() + ShellMouseControls().size() +
                              Demo()->Controls().size());
    EXPECT_EQ(MiddleTextLines(ReadFrame()), lines);

    PressSpecial(GLUT_KEY_F1);
    RunShellFrames(1);
    EXPECT_EQ(ReadFrame(), before);
}

TEST_F(DemoShellTest, FKeyTogglesFollowingWhichTheModeLineShowsAndARestartKeeps) {
    Shell().settings.pause = 1;
    Restart(0);
    RunShellFrames(1);
    const int plain = ModeLineEnd(ReadFrame());
    ASSERT_GT(plain, 0);

    Press('f');
    RunShellFrames(1);
    EXPECT_TRUE(SkyrigPlatform::FollowsPlatform());
    // ", following" adds eleven characters of eight pixels.
    EXPECT_EQ(ModeLineEnd(ReadFrame()) - plain, 88);
    Press('r');
    RunShellFrames(1);
    EXPECT_TRUE(SkyrigPlatform::FollowsPlatform());
    EXPECT_EQ(ModeLineEnd(ReadFrame()) - plain, 88);

    Press('f');
    RunShellFrames(1);
    EXPECT_FALSE(SkyrigPlatform::FollowsPlatform());
    EXPECT_EQ(ModeLineEnd(ReadFrame()), plain);
}

TEST_F(DemoShellTest, FollowingBringsThePlatformBackToTheMiddleUntilAPan) {
    Shell().settings.pause = 1;
    Restart(0);
    Shell().view.centre.Set(40.0f, -10.0f);
    Resize(k_width, k_height);
    Press('f');
    RunShellFrames(60);
    const b2Vec2 platform = Demo()->Snapshot().position;
    // Four time constants: under 2 % of the 50 units left.
    EXPECT_LT(b2Distance(Shell().view.centre, platform), 1.0f);
    EXPECT_EQ(Shell().view.zoom, 1.0f);

    PressSpecial(GLUT_KEY_RIGHT);
    EXPECT_FALSE(SkyrigPlatform::FollowsPlatform());
    const b2Vec2 panned = Shell().view.centre;
    RunShellFrames(10);
    EXPECT_EQ(Shell().view.centre, panned);
}

struct ArrowCase {
    const char* name;
    b2Vec2 viewCentre;  // far from the scene in one direction
    int outward[2];     // the direction the arrow must point, in window pixels (y down)
};

void PrintTo(const ArrowCase& c, std::ostream* out) {
    *out << c.name;
}

class PlatformArrow : public DemoShellTest, public ::testing::WithParamInterface<ArrowCase> {};

const Rgb k_arrowOrange{255, 140, 0};

TEST_P(PlatformArrow, SitsAtTheEdgeTowardThePlatformAndPointsOutward) {
    const ArrowCase& c = GetParam();
    Shell().settings.pause = 1;
    Restart(0);
    RunShellFrames(1);
    EXPECT_EQ(Compare(Frame(ReadFrame().size()), ReadFrame(), {k_arrowOrange}).inColour, 0)
        << "arrow drawn while the platform is in view";

    Shell().view.centre = c.viewCentre;
    Resize(k_width, k_height);
    RunShellFrames(1);
    const Frame frame = ReadFrame();
    int count = 0, minX = k_width, maxX = -1, minY = k_height, maxY = -1;
    double sumX = 0, sumY = 0;
    for (int y = 0; y < k_height; ++y)
        for (int x = 0; x < k_width; ++x)
            if (Near(PixelAt(frame, x, y), k_arrowOrange, 0)) {
                ++count;
                sumX += x;
                sumY += y;
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
                minY = std::min(minY, y);
                maxY = std::max(maxY, y);
            }
    // A filled triangle 14 pixels long and 10 wide: about 70 pixels.
    ASSERT_GT(count, 40) << c.name;
    EXPECT_LT(count, 120) << c.name;
    EXPECT_LE(maxX - minX, 16);
    EXPECT_LE(maxY - minY, 16);
    // At the edge the platform lies beyond, inside a margin, and on the line from the area's
    // centre (the platform is level with the view's centre or straight below it).
    const int dx = c.outward[0], dy = c.outward[1];
    const double midX = (minX + maxX) / 2.0, midY = (minY + maxY) / 2.0;
    const double edgeX = dx > 0 ? k_viewWidth - maxX : dx < 0 ? minX + 1 : k_viewWidth / 2.0 - midX;
    const double edgeY = dy > 0 ? k_height - maxY : k_height / 2.0 - midY;
    EXPECT_LE(std::abs(edgeX), dx != 0 ? 10.0 : 30.0) << c.name;
    EXPECT_LE(std::abs(edgeY), dy != 0 ? 10.0 : 30.0) << c.name;
    // A triangle's centroid lies a third of the way from its base to its tip: nearer the base,
    // on the inner side, so the tip points outward.
    const double along = (sumX / count - midX) * dx + (sumY / count - midY) * dy;
    EXPECT_LT(along, -1.0) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Demo, PlatformArrow,
    ::testing::Values(ArrowCase{"ViewFarLeft", b2Vec2(-200.0f, 20.0f), {1, 0}},
                      ArrowCase{"ViewFarRight", b2Vec2(200.0f, 20.0f), {-1, 0}},
                      ArrowCase{"ViewFarUp", b2Vec2(0.0f, 220.0f), {0, 1}}),
    [](const ::testing::TestParamInfo<ArrowCase>& info) { return info.param.name; });
