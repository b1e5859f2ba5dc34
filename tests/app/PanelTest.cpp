// The control panel, driven through the shell's own callbacks as freeglut would deliver events.
#include <imgui.h>

#include <cstdlib>
#include <string>

#include "ShellFixture.h"

using namespace skyrig;

namespace {

// Each test starts from the default view and settings with two frames already drawn. TearDown puts
// both back, so the tests do not depend on the order they run in.
class PanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetView();
        // Two frames draw the panel at the default settings before the test starts asking for item
        // rectangles.
        RunShellFrames(2);
    }
    void TearDown() override {
        // Leave no text field active.
        Keyboard(13, 0, 0);
        // 13 is the Enter key's character code; pressing it first commits and leaves any field
        // that is still being edited.
        KeyboardUp(13, 0, 0);
        // A click well to the left of the panel takes the focus off any panel item.
        ClickAt(100, 100);
        ResetView();
        // The view and settings are reset again, so a setting changed by this test cannot reach
        // the next one.
        RunShellFrames(2);
    }

    // Clicks into a spinner's text field, types the text and presses Enter.
    void Type(const char* label, const char* text) {
        float x0, y0, x1, y1;
        // ASSERT_TRUE in a void helper returns only from the helper; the calling test carries on,
        // already marked as failed.
        ASSERT_TRUE(ShellPanelItemRect(label, &x0, &y0, &x1, &y1));
        // The click lands 10 pixels in from the field's left edge at its vertical middle, away
        // from the step buttons at the right end.
        ClickAt(int(x0) + 10, int((y0 + y1) / 2));
        for (const char* c = text; *c; ++c) {
            Keyboard(*c, 0, 0);
            // Each key gets a frame between press and release, so the panel sees every character
            // as its own event.
            RunShellFrames(1);
            KeyboardUp(*c, 0, 0);
        }
        // Enter commits the typed text to the setting.
        Keyboard(13, 0, 0);
        RunShellFrames(1);
        KeyboardUp(13, 0, 0);
        // One more frame after the release lets the panel apply the committed text before the
        // caller checks the setting.
        RunShellFrames(1);
    }

    // Clicks a spinner's "+" (step > 0) or "-" button.
    void Step(const char* label, int direction, int times) {
        float x0, y0, x1, y1;
        ASSERT_TRUE(ShellPanelItemRect(label, &x0, &y0, &x1, &y1));
        // The step buttons are squares whose side is the field's height.
        const float h = y1 - y0;
        const int y = int((y0 + y1) / 2);
        // The "+" is the last square of the field, the "-" just left of it.
        const int x = direction > 0 ? int(x1 - h / 2) : int(x1 - h - 4 - h / 2);
        for (int i = 0; i < times; ++i) ClickAt(x, y);
    }
};

}  // namespace

// All 24 controls must lie inside the strip of width k_panelWidth at the right of the 1024 by 768
// window, with their top edges strictly increasing in the order listed.
TEST_F(PanelTest, ControlsAreDrawnInOrderInsideThePanelOnTheRight) {
    const char* order[] = {"Tests",
                           "Vel Iters",
                           "Pos Iters",
                           "Hertz",
                           "Sleep",
                           "Warm Starting",
                           "Time of Impact",
                           "Sub-Stepping",
                           "Pictures",
                           "Shapes",
                           "Joints",
                           "AABBs",
                           "Contact Points",
                           "Contact Normals",
                           "Contact Impulses",
                           "Friction Impulses",
                           "Center of Masses",
                           "Statistics",
                           "Profile",
                           "Pause",
                           "Single Step",
                           "Restart",
                           "Quit",
                           "Gravity"};
    float previousY = -1.0f;
    for (const char* label : order) {
        float x0, y0, x1, y1;
        ASSERT_TRUE(ShellPanelItemRect(label, &x0, &y0, &x1, &y1)) << label;
        EXPECT_GE(x0, 1024 - k_panelWidth) << label;
        EXPECT_LE(x1, 1024) << label;
        // Window y grows downward, so each item must start below the one before it.
        EXPECT_GT(y0, previousY) << label;
        EXPECT_LT(y1, 768) << label;
        previousY = y0;
    }
}

// Limits: Vel Iters 1 to 500, Pos Iters 0 to 100, Hertz 5 to 200. A typed value outside its range
// is clamped, not refused, and stepping stops at the limit.
TEST_F(PanelTest, SpinnersHoldTheirLimitsWhetherTypedOrStepped) {
    Type("Vel Iters", "999");
    EXPECT_EQ(Shell().settings.velocityIterations, 500);
    Type("Vel Iters", "0");
    EXPECT_EQ(Shell().settings.velocityIterations, 1);
    Type("Vel Iters", "42");
    EXPECT_EQ(Shell().settings.velocityIterations, 42);

    Type("Pos Iters", "-7");
    EXPECT_EQ(Shell().settings.positionIterations, 0);
    Type("Pos Iters", "101");
    EXPECT_EQ(Shell().settings.positionIterations, 100);

    Type("Hertz", "1");
    EXPECT_EQ(Shell().settings.hz, 5.0f);
    Type("Hertz", "1000");
    EXPECT_EQ(Shell().settings.hz, 200.0f);
    Type("Hertz", "75.5");
    EXPECT_EQ(Shell().settings.hz, 75.5f);

    // Set directly so that stepping starts next to the limit: four steps down from 2 would reach
    // -2, but they stop at 0.
    Shell().settings.positionIterations = 2;
    Step("Pos Iters", -1, 4);
    EXPECT_EQ(Shell().settings.positionIterations, 0);
    Step("Pos Iters", +1, 1);
    EXPECT_EQ(Shell().settings.positionIterations, 1);

    // Three steps up from 499 would pass 500; the value holds at the limit.
    Shell().settings.velocityIterations = 499;
    Step("Vel Iters", +1, 3);
    EXPECT_EQ(Shell().settings.velocityIterations, 500);
    Shell().settings.velocityIterations = 2;
    Step("Vel Iters", -1, 3);
    EXPECT_EQ(Shell().settings.velocityIterations, 1);

    // Four steps up from 198 end at the upper limit of 200, and three down from 6 end at 5.
    Shell().settings.hz = 198.0f;
    Step("Hertz", +1, 4);
    EXPECT_EQ(Shell().settings.hz, 200.0f);
    Shell().settings.hz = 6.0f;
    Step("Hertz", -1, 3);
    EXPECT_EQ(Shell().settings.hz, 5.0f);

    // Hertz reaches the settings at the next frame.
    RunShellFrames(1);
    // The clamped value still holds once the frame has passed it on to the settings.
    EXPECT_EQ(Shell().settings.hz, 5.0f);
}

// Each field takes the forms it can show: exponents, surrounding spaces and an explicit plus sign.
// The integer fields refuse exponents and decimals, and every field refuses stray operators,
// leaving a "Refused: " notice that quotes the text.
TEST_F(PanelTest, SpinnersTakeTheFormsTheyShowAndRefuseOtherTextWithAMessage) {
    struct Case {
        const char* label;
        const char* text;
        bool refused;
        float value;  // when taken
    };
    const Case cases[] = {
        {"Hertz", "1e2", false, 100.0f},    {"Hertz", " 7.5E+1 ", false, 75.0f},
        {"Vel Iters", "+12", false, 12.0f}, {"Hertz", "6-0", true, 0.0f},
        {"Hertz", "*2", true, 0.0f},        {"Vel Iters", "1e1", true, 0.0f},
        {"Vel Iters", "2.5", true, 0.0f},   {"Pos Iters", "*2", true, 0.0f},
    };
    Settings& settings = Shell().settings;
    // Returns the setting behind a label as a float, so one comparison serves both the float field
    // and the integer fields.
    auto read = [&settings](const char* label) {
        if (std::string(label) == "Hertz") return settings.hz;
        if (std::string(label) == "Vel Iters") return float(settings.velocityIterations);
        return float(settings.positionIterations);
    };
    for (const Case& c : cases) {
        // Known values are set before each case, so a refusal can be shown to leave its setting
        // where it was.
        settings.hz = 60.0f;
        settings.velocityIterations = 8;
        settings.positionIterations = 3;
        const float before = read(c.label);
        // Cleared so that an accepted case can be shown to leave no notice.
        Shell().notice.clear();
        Type(c.label, c.text);
        if (c.refused) {
            EXPECT_EQ(read(c.label), before) << c.label << " " << c.text;
            // rfind with a start position of 0 returns 0 only when the notice begins with
            // "Refused: ".
            EXPECT_EQ(Shell().notice.rfind("Refused: ", 0), 0u) << Shell().notice;
            EXPECT_NE(Shell().notice.find(std::string("\"") + c.text + "\""), std::string::npos)
                << Shell().notice;
        } else {
            EXPECT_EQ(read(c.label), c.value) << c.label << " " << c.text;
            EXPECT_EQ(Shell().notice, "") << c.label << " " << c.text;
        }
    }
}

// While a field has the focus, keys go to the field and none reach the shell: the checks cover the
// pause flag, the zoom and the probe's key log. The keys are never released here; TearDown's
// ResetView clears the held keys.
TEST_F(PanelTest, KeysTypedIntoAFieldDoNotReachTheShell) {
    Log().keys.clear();
    float x0, y0, x1, y1;
    ASSERT_TRUE(ShellPanelItemRect("Hertz", &x0, &y0, &x1, &y1));
    ClickAt(int(x0) + 10, int((y0 + y1) / 2));
    Keyboard('p', 0, 0);  // not a digit: the field drops it, the shell must not pause
    Keyboard('z', 0, 0);
    Keyboard('Q', 0, 0);
    RunShellFrames(1);
    EXPECT_EQ(Shell().settings.pause, 0);
    EXPECT_EQ(Shell().view.zoom, 1.0f);
    EXPECT_TRUE(Log().keys.empty());
}

// Each check box flips its int setting between 0 and 1 on one click and back on the next. A
// pointer to member lets one loop cover every field.
TEST_F(PanelTest, CheckBoxesEditTheirSettings) {
    struct Case {
        const char* label;
        int Settings::*field;
    };
    const Case cases[] = {
        {"Sleep", &Settings::enableSleep},
        {"Warm Starting", &Settings::enableWarmStarting},
        {"Time of Impact", &Settings::enableContinuous},
        {"Sub-Stepping", &Settings::enableSubStepping},
        {"Pictures", &Settings::drawPictures},
        {"Shapes", &Settings::drawShapes},
        {"Joints", &Settings::drawJoints},
        {"AABBs", &Settings::drawAABBs},
        {"Contact Points", &Settings::drawContactPoints},
        {"Contact Normals", &Settings::drawContactNormals},
        {"Contact Impulses", &Settings::drawContactImpulse},
        {"Friction Impulses", &Settings::drawFrictionImpulse},
        {"Center of Masses", &Settings::drawCOMs},
        {"Statistics", &Settings::drawStats},
        {"Profile", &Settings::drawProfile},
    };
    for (const Case& c : cases) {
        // The 1 - before check relies on each field holding 0 or 1.
        const int before = Shell().settings.*c.field;
        int x, y;
        PanelCentre(c.label, &x, &y);
        ClickAt(x, y);
        EXPECT_EQ(Shell().settings.*c.field, 1 - before) << c.label;
        ClickAt(x, y);
        EXPECT_EQ(Shell().settings.*c.field, before) << c.label;
    }
}

// The Pause button and the 'p' key toggle the same flag, so either can undo the other.
TEST_F(PanelTest, PauseAndSingleStepButtonsShareThePauseFlag) {
    int x, y;
    PanelCentre("Pause", &x, &y);
    ClickAt(x, y);
    EXPECT_EQ(Shell().settings.pause, 1);
    Keyboard('p', 0, 0);  // the key toggles the same flag
    EXPECT_EQ(Shell().settings.pause, 0);
    ClickAt(x, y);
    EXPECT_EQ(Shell().settings.pause, 1);
    ClickAt(x, y);
    EXPECT_EQ(Shell().settings.pause, 0);

    // While running, "Single Step" pauses: the frames of the click itself still step, then
    // the simulation holds.
    PanelCentre("Single Step", &x, &y);
    ClickAt(x, y);
    EXPECT_EQ(Shell().settings.pause, 1);
    // singleStep is back to 0 after the frames of the click, so no extra step is left pending.
    EXPECT_EQ(Shell().settings.singleStep, 0);
    // The step count is taken after the click; the frames that follow must not move it.
    const int held = Shell().test->StepCount();
    RunShellFrames(3);
    EXPECT_EQ(Shell().test->StepCount(), held);

    // While paused, each press advances exactly one step.
    ClickAt(x, y);
    // Three frames pass, yet the count rises by only one: each press is used up by a single step.
    RunShellFrames(3);
    EXPECT_EQ(Shell().test->StepCount(), held + 1);
    EXPECT_EQ(Shell().settings.singleStep, 0);
    ClickAt(x, y);
    RunShellFrames(3);
    EXPECT_EQ(Shell().test->StepCount(), held + 2);
    EXPECT_EQ(Shell().settings.pause, 1);
}

TEST_F(PanelTest, ClickShorterThanAFrameStillPressesTheButton) {
    int x, y;
    PanelCentre("Pause", &x, &y);
    // Hovering and drawing one frame first puts the mouse over the button before the press
    // arrives.
    MousePassiveMotion(x, y);
    RunShellFrames(1);
    // Press and release arrive together, before the panel's next frame.
    Mouse(GLUT_LEFT_BUTTON, GLUT_DOWN, x, y);
    Mouse(GLUT_LEFT_BUTTON, GLUT_UP, x, y);
    // The press must be kept long enough for the panel to see it, even though the release came in
    // the same batch.
    RunShellFrames(3);
    EXPECT_EQ(Shell().settings.pause, 1);
}

TEST_F(PanelTest, RestartButtonMakesAFreshTestAndTheClickNeverReachesIt) {
    const int before = Log().constructed;
    // Moving the test's mouse to a known point shows two things: a rebuilt test starts back at the
    // origin, and later panel clicks leave the point alone.
    Shell().test->MouseMove(b2Vec2(123.0f, 456.0f));
    int x, y;
    PanelCentre("Restart", &x, &y);
    ClickAt(x, y);
    EXPECT_EQ(Log().constructed, before + 1);
    // The new test's mouse is still at the origin, so the click on Restart was not passed on to
    // it.
    EXPECT_EQ(Shell().test->MouseWorld(), b2Vec2(0.0f, 0.0f));
    // Clicks on the panel's background are the panel's too.
    Shell().test->MouseMove(b2Vec2(1.0f, 2.0f));
    // At x = 1014, near the right edge, the click lands on the panel's background.
    ClickAt(1024 - 10, 760);
    // A right-drag that starts on the panel must not pan the view; the centre stays at the default
    // (0, 20).
    Mouse(GLUT_RIGHT_BUTTON, GLUT_DOWN, 1024 - 10, 700);
    MouseMotion(100, 100);
    Mouse(GLUT_RIGHT_BUTTON, GLUT_UP, 100, 100);
    EXPECT_EQ(Shell().test->MouseWorld(), b2Vec2(1.0f, 2.0f));
    EXPECT_EQ(Shell().view.centre, b2Vec2(0.0f, 20.0f));
    const float zoom = Shell().view.zoom;
    // The wheel over the panel must not zoom the view.
    MouseWheel(0, 1, 1024 - 10, 300);
    EXPECT_EQ(Shell().view.zoom, zoom);
}

TEST_F(PanelTest, TestListSelectsTheNextTest) {
    const int start = Shell().testIndex;
    int x, y;
    PanelCentre("Tests", &x, &y);
    ClickAt(x, y);  // opens the list
    // The list opens below the box: one row per test, in table order.
    float x0, y0, x1, y1;
    ASSERT_TRUE(ShellPanelItemRect("Tests", &x0, &y0, &x1, &y1));
    const float row = y1 - y0;
    // The table has two tests, so 1 - start picks the one that is not running.
    const int other = 1 - start;
    // The list starts 4 pixels below the box and has one row per test. With a row of 20 and other
    // = 1, the click lands at y1 + 4 + 20 + 10 = y1 + 34.
    ClickAt(x, int(y1 + 4 + row * other + row / 2));
    // The click sets the selection at once; testIndex and the test that is built follow only at
    // the next frame.
    EXPECT_EQ(Shell().testSelection, other);
    RunShellFrames(1);
    EXPECT_EQ(Shell().testIndex, other);
    EXPECT_EQ(Log().lastCreated, other);
}

namespace {

// ESC ends the process, so each case runs in a fresh copy of the test program.
class PanelEscapeTest : public PanelTest {
protected:
    void SetUp() override {
        // The "threadsafe" death-test style runs the test program again from the start in the
        // child, rather than forking the parent as it is.
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        PanelTest::SetUp();
    }
};

// Opens the test list and presses ESC; exits 42 when the list closed and the program runs on.
void OpenListAndPressEscape() {
    int x = 0;
    int y = 0;
    PanelCentre("Tests", &x, &y);
    ClickAt(x, y);  // opens the list
    RunShellFrames(1);
    // Exit 3 means the list never opened; it is kept apart from 42 (success) and 4 (list still
    // open after ESC).
    if (!ImGui::IsPopupOpen("", ImGuiPopupFlags_AnyPopupId)) std::exit(3);
    Keyboard(27, 0, 0);
    KeyboardUp(27, 0, 0);
    RunShellFrames(2);
    // Status 4: the popup is still open after ESC.
    const int status = ImGui::IsPopupOpen("", ImGuiPopupFlags_AnyPopupId) ? 4 : 42;
    ShellShutdown();  // as the program's own exit does, so that nothing counts as leaked
    std::exit(status);
}

// With nothing open, ESC quits with status 0; 5 means it did not quit.
void PressEscapeWithNothingOpen() {
    // Exit 3 if a popup is open, which would turn this into the list case.
    if (ImGui::IsPopupOpen("", ImGuiPopupFlags_AnyPopupId)) std::exit(3);
    Keyboard(27, 0, 0);
    // Reached only if ESC did not end the process.
    std::exit(5);
}

TEST_F(PanelEscapeTest, EscapeClosesTheOpenTestListInsteadOfQuitting) {
    // The empty pattern accepts any output on stderr; only the exit code is checked.
    EXPECT_EXIT(OpenListAndPressEscape(), ::testing::ExitedWithCode(42), "");
}

TEST_F(PanelEscapeTest, EscapeWithNothingOpenQuitsWithStatusZero) {
    EXPECT_EXIT(PressEscapeWithNothingOpen(), ::testing::ExitedWithCode(0), "");
}

}  // namespace
