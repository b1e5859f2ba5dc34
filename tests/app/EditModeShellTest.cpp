// Edit mode in the real shell, in this process, on a scene file of the test's own: the panel's
// Edit button, the world stopped at the scene's start, the title's mark of unsaved edits, and a
// changed file that does not replace unsaved edits without the author's word.

#include <GL/freeglut.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "EditWindows.h"
#include "SceneShell.h"
#include "TempDir.h"
#include "ToolRun.h"
#include "WindowTitle.h"

using namespace skyrig;

namespace {

const char* const k_scene = R"({
  "gravity": {"x": 0, "y": -10},
  "body": [
    {"name": "ground", "type": 0,
     "fixture": [{"polygon": {"vertices": {"x": [-10, 10, 10, -10], "y": [-1, -1, 0, 0]}}}]},
    {"name": "crate", "type": 2, "awake": true, "position": {"x": 0, "y": 20},
     "fixture": [{"density": 1,
                  "polygon": {"vertices": {"x": [-1, 1, 1, -1], "y": [-1, -1, 1, 1]}}}]}
  ]
})";

std::unique_ptr<TempDir> g_dir;
std::string g_scene;

class EditModeShell : public ::testing::Environment {
public:
    void SetUp() override {
        g_dir = std::make_unique<TempDir>("skyrig-edit-shell");
        g_scene = g_dir->path() + "/scene.json";
        std::ofstream(g_scene) << k_scene;
        StartShellOnScenes({g_scene});
        RunShellFrames(2);
    }
    void TearDown() override {
        StopShellForTests();
        g_dir.reset();
    }
};

::testing::Environment* const g_environment =
    ::testing::AddGlobalTestEnvironment(new EditModeShell);

void Press(unsigned char key, int modifiers = 0) {
    HeldModifiers() = modifiers;
    Keyboard(key, 0, 0);
    KeyboardUp(key, 0, 0);
    HeldModifiers() = 0;
    RunShellFrames(1);
}

void PressSpecial(int key) {
    KeyboardSpecial(key, 0, 0);
    KeyboardSpecialUp(key, 0, 0);
    RunShellFrames(1);
}

std::string Title() {
    return ReadWindowTitles().netWmName;
}

class EditModeShellTest : public ::testing::Test {
protected:
    // Each test starts running the file as written, with nothing unsaved.
    void SetUp() override {
        std::ofstream(g_scene) << k_scene;
        if (ShellEditing()) ShellToggleEditMode();
        RunShellFrames(1);
        if (ShellSceneModified()) {
            ShellToggleEditMode();
            while (ShellSceneModified()) Press(26, GLUT_ACTIVE_CTRL);
            ShellToggleEditMode();
        }
        Shell().settings.pause = 0;
        Restart(0);
        RunShellFrames(1);
    }
};

// A click on the Outline's row `row` ("outline/body 1"), left of its text's end.
void ClickOutlineRow(const char* row) {
    float x0, y0, x1, y1;
    ASSERT_TRUE(EditWindowsItemRect(row, &x0, &y0, &x1, &y1)) << row;
    ClickAt(int(x0 + std::min(40.0f, 0.5f * (x1 - x0))), int((y0 + y1) / 2));
}

// Edit mode on and the crate picked by its row in the Outline, for the Scene window and the edit
// keys alike.
void EditTheCrate() {
    Press('e');
    RunShellFrames(2);
    ClickOutlineRow("outline/body 1");
    RunShellFrames(2);
}

// A click into the Scene window's angle field of the item it shows.
void ClickAngleField() {
    float x0, y0, x1, y1;
    ASSERT_TRUE(EditWindowsItemRect("field angle", &x0, &y0, &x1, &y1));
    ClickAt(int(x0) + 8, int((y0 + y1) / 2));
}

// Each character typed as a key pressed over a frame.
void Type(const std::string& text) {
    for (char c : text) {
        Keyboard(static_cast<unsigned char>(c), 0, 0);
        RunShellFrames(1);
        KeyboardUp(static_cast<unsigned char>(c), 0, 0);
    }
    RunShellFrames(2);
}

TEST_F(EditModeShellTest, TheEditButtonStopsTheWorldAtTheStartAndRunsItAgain) {
    RunShellFrames(30);
    ASSERT_LT(NamedBody("crate")->GetPosition().y, 20.0f);  // running: it falls

    ClickPanel("Edit");
    ASSERT_TRUE(ShellEditing());
    EXPECT_EQ(NamedBody("crate")->GetPosition(), b2Vec2(0.0f, 20.0f));
    RunShellFrames(30);
    EXPECT_EQ(NamedBody("crate")->GetPosition(), b2Vec2(0.0f, 20.0f));  // stopped

    ClickPanel("Edit");
    EXPECT_FALSE(ShellEditing());
    RunShellFrames(30);
    EXPECT_LT(NamedBody("crate")->GetPosition().y, 20.0f);
}

TEST_F(EditModeShellTest, TheBodyWindowSaysItsEditsChangeOnlyTheRun) {
    float x0, y0, x1, y1;
    ClickWorld(b2Vec2(0.0f, 20.0f));
    RunShellFrames(1);
    ASSERT_EQ(RunningPlayer()->Selected(), NamedBody("crate"));
    EXPECT_TRUE(ShellPanelItemRect("Run only", &x0, &y0, &x1, &y1));
    EXPECT_GT(x1, x0);
    // In Edit mode the world's own fields are not shown: the scene is what changes.
    Press('e');
    EXPECT_EQ(RunningPlayer()->Selected(), nullptr);
    EXPECT_FALSE(ShellPanelItemRect("Run only", &x0, &y0, &x1, &y1));
    Press('e');
}

TEST_F(EditModeShellTest, TheTitleMarksUnsavedEditsUntilTheyAreSavedOrUndone) {
    const std::string clean = "Skyrig \u2014 scene.json";
    const std::string marked = "Skyrig \u2014 *scene.json";
    EXPECT_EQ(Title(), clean);
    Press('e');
    ClickWorld(b2Vec2(0.0f, 20.0f));
    PressSpecial(GLUT_KEY_RIGHT);
    EXPECT_EQ(Title(), marked);
    Press(26, GLUT_ACTIVE_CTRL);  // Ctrl+Z
    EXPECT_EQ(Title(), clean);
    Press(25, GLUT_ACTIVE_CTRL);  // Ctrl+Y
    EXPECT_EQ(Title(), marked);
    EXPECT_EQ(SlurpFile(g_scene), k_scene);

    Press(19, GLUT_ACTIVE_CTRL);  // Ctrl+S
    EXPECT_EQ(Title(), clean);
    EXPECT_NE(SlurpFile(g_scene), k_scene);
    EXPECT_EQ(NamedBody("crate")->GetPosition().x, 0.1f);
    // Saved while editing, then run: the saved start is what runs, with no reload of the file.
    Press('e');
    RunShellFrames(20);
    EXPECT_EQ(RunningPlayer()->ReloadCount(), 0);
    EXPECT_EQ(NamedBody("crate")->GetPosition().x, 0.1f);
    EXPECT_LT(NamedBody("crate")->GetPosition().y, 20.0f);
}

TEST_F(EditModeShellTest, AChangedFileDoesNotReplaceUnsavedEditsUntilTheAuthorSaysSo) {
    Press('e');
    ClickWorld(b2Vec2(0.0f, 20.0f));
    PressSpecial(GLUT_KEY_UP);
    ASSERT_TRUE(ShellSceneModified());

    // Another program writes the file: the crate at x = 3.
    std::string changed = k_scene;
    changed.replace(changed.find("\"x\": 0, \"y\": 20"), 15, "\"x\": 3, \"y\": 20");
    std::ofstream(g_scene) << changed;
    testing::internal::CaptureStdout();
    for (int look = 0; look < 3; ++look) EXPECT_FALSE(RunningPlayer()->ReloadIfChanged());
    testing::internal::GetCapturedStdout();
    EXPECT_NE(Shell().notice.find("not read over the unsaved edits"), std::string::npos)
        << Shell().notice;
    EXPECT_TRUE(ShellSceneModified());
    EXPECT_EQ(NamedBody("crate")->GetPosition(), b2Vec2(0.0f, 20.1f));

    // The question is up; keeping the edits leaves everything as it is.
    RunShellFrames(2);
    ClickPanel("Keep my edits");
    EXPECT_TRUE(ShellSceneModified());
    EXPECT_EQ(NamedBody("crate")->GetPosition(), b2Vec2(0.0f, 20.1f));

    // F5 asks again; reloading takes the file's text and drops the edits.
    PressSpecial(GLUT_KEY_F5);
    RunShellFrames(2);
    testing::internal::CaptureStdout();
    ClickPanel("Reload (lose edits)");
    testing::internal::GetCapturedStdout();
    EXPECT_FALSE(ShellSceneModified());
    EXPECT_EQ(NamedBody("crate")->GetPosition(), b2Vec2(3.0f, 20.0f));
    EXPECT_EQ(SlurpFile(g_scene), changed);
}

TEST_F(EditModeShellTest, AChangedFileWithoutEditsIsFollowedInEditMode) {
    Press('e');
    std::string changed = k_scene;
    changed.replace(changed.find("\"x\": 0, \"y\": 20"), 15, "\"x\": -2, \"y\": 20");
    std::ofstream(g_scene) << changed;
    for (int look = 0; look < 3; ++look) RunningPlayer()->ReloadIfChanged();
    RunShellFrames(1);
    EXPECT_TRUE(ShellEditing());
    EXPECT_FALSE(ShellSceneModified());
    EXPECT_EQ(NamedBody("crate")->GetPosition(), b2Vec2(-2.0f, 20.0f));
}

TEST_F(EditModeShellTest, TheScenesWindowsShowTheDocumentInEditModeAndTheirEditsRebuildTheWorld) {
    float x0, y0, x1, y1;
    RunShellFrames(2);
    EXPECT_FALSE(EditWindowsItemRect("outline/body 1", &x0, &y0, &x1, &y1));

    EditTheCrate();
    // An angle typed there (in degrees) is the world's start after the rebuild.
    ASSERT_NO_FATAL_FAILURE(ClickAngleField());
    Type("90\r");
    EXPECT_TRUE(ShellSceneModified());
    EXPECT_NEAR(NamedBody("crate")->GetAngle(), 1.5707964f, 1e-6f);
    EXPECT_EQ(NamedBody("crate")->GetPosition(), b2Vec2(0.0f, 20.0f));

    // Leaving Edit mode takes the windows away; the edit stays in the run's start.
    Press('e');
    RunShellFrames(2);
    EXPECT_FALSE(EditWindowsItemRect("outline/body 1", &x0, &y0, &x1, &y1));
    EXPECT_NEAR(NamedBody("crate")->GetAngle(), 1.5707964f, 1e-6f);
}

TEST_F(EditModeShellTest, AddPictureTakesAFileNameAndPutsItOnTheSelectedBody) {
    const std::filesystem::path assets =
        std::filesystem::path(std::getenv("SKYRIG_SOURCE_DIR")) / "assets";
    std::filesystem::copy_file(assets / "ground.bmp", g_dir->path() + "/pic.bmp",
                               std::filesystem::copy_options::overwrite_existing);
    Press('e');
    ClickWorld(b2Vec2(0.0f, 20.0f));
    ClickPanel("Add Picture");
    RunShellFrames(2);
    // A name that is no picture is refused in the popup, which stays open for another.
    ClickPanel("##picture name");
    Type("nothing.png\r");
    EXPECT_FALSE(ShellSceneModified());
    EXPECT_NE(Shell().notice.find("nothing.png"), std::string::npos) << Shell().notice;
    ClickPanel("##picture name");
    Type("pic.bmp\r");
    ASSERT_TRUE(ShellSceneModified());
    Press(19, GLUT_ACTIVE_CTRL);  // Ctrl+S
    const std::string saved = SlurpFile(g_scene);
    EXPECT_NE(saved.find("\"file\": \"pic.bmp\""), std::string::npos) << saved;
    EXPECT_NE(saved.find("\"body\": 1"), std::string::npos) << saved;
}

TEST_F(EditModeShellTest, TheOverlayTextAndTheWorldsCentreStayClearOfTheEditWindows) {
    const ShellState& s = Shell();
    Press('e');
    RunShellFrames(2);
    float x0, y0, x1, y1;
    ASSERT_TRUE(EditWindowsItemRect("Outline", &x0, &y0, &x1, &y1));
    // The title, the pause line and the Edit mode line, all right of the Outline.
    std::vector<uint8_t> frame = ReadWindowPixels();
    EXPECT_EQ(TextBands(frame, k_textPink, int(x1) + 1, s.tw, 0, 60, 2), 3);
    // The world's centre is in sight.
    EXPECT_FALSE(EditWindowsOver(s.tw / 2, s.th / 2));
    ASSERT_TRUE(EditWindowsItemRect("Scene", &x0, &y0, &x1, &y1));
    EXPECT_GE(y0, 60.0f);

    // Out of Edit mode the title is at the left edge again.
    Press('e');
    RunShellFrames(2);
    frame = ReadWindowPixels();
    EXPECT_EQ(TextBands(frame, k_textPink, 0, 40, 0, 20, 2), 1);
}

TEST_F(EditModeShellTest, TheSelectedBodysRotationHandleIsDrawnOnlyInEditMode) {
    int x, y;
    WorldToScreen(b2Vec2(0.0f, 20.0f), &x, &y);
    // The handle's circle, 45 pixels right of the crate's origin, over the empty world.
    auto handleShown = [&] {
        const Rgb p = PixelAt(ReadWindowPixels(), x + 45, y);
        return p.r > 100 && p.r > p.g && p.g > p.b;
    };
    ClickWorld(b2Vec2(0.0f, 20.0f));
    RunShellFrames(1);
    EXPECT_FALSE(handleShown());
    Press('e');
    RunShellFrames(1);
    EXPECT_FALSE(handleShown());  // nothing selected
    ClickWorld(b2Vec2(0.0f, 20.0f));
    RunShellFrames(1);
    EXPECT_TRUE(handleShown());
    Press('e');
}

TEST_F(EditModeShellTest, AValueTypedForOneItemIsItsOwnWhenAClickInTheOutlineShowsAnother) {
    EditTheCrate();
    ASSERT_NO_FATAL_FAILURE(ClickAngleField());
    Type("45");  // no Enter: the click on the ground's row ends the field
    ClickOutlineRow("outline/body 0");
    RunShellFrames(3);
    EXPECT_NEAR(NamedBody("crate")->GetAngle(), b2_pi / 4.0f, 1e-6f);
    EXPECT_EQ(NamedBody("ground")->GetAngle(), 0.0f);

    // The ground shown, a value typed for it, then a click on the crate in the world: the click
    // only ends the field, and the value is the ground's.
    ASSERT_NO_FATAL_FAILURE(ClickAngleField());
    Type("30");
    ClickWorld(b2Vec2(0.0f, 20.0f));
    RunShellFrames(3);
    EXPECT_NEAR(NamedBody("ground")->GetAngle(), b2_pi / 6.0f, 1e-6f);
    EXPECT_NEAR(NamedBody("crate")->GetAngle(), b2_pi / 4.0f, 1e-6f);
    Press('e');
}

// Last: the row's document is given back to the row's own file at its end.
TEST_F(EditModeShellTest, SaveAsGivesTheSceneToTheNewFileInTheChosenStyle) {
    const std::string copy = g_dir->path() + "/copy.json";
    Press('e');
    ClickWorld(b2Vec2(0.0f, 20.0f));
    PressSpecial(GLUT_KEY_RIGHT);
    ClickPanel("Save As");
    RunShellFrames(2);
    ClickPanel("Hexadecimal");
    ClickPanel("##save as name");
    Type("copy.json\r");
    ASSERT_TRUE(std::filesystem::exists(copy));
    EXPECT_NE(SlurpFile(copy).find("3DCCCCCD"), std::string::npos) << SlurpFile(copy);  // 0.1
    EXPECT_EQ(SlurpFile(g_scene), k_scene);
    EXPECT_FALSE(ShellSceneModified());
    EXPECT_EQ(Title(), "Skyrig \u2014 copy.json");

    // Later edits and Ctrl+S go to the new file; the run starts from it.
    PressSpecial(GLUT_KEY_RIGHT);
    EXPECT_EQ(Title(), "Skyrig \u2014 *copy.json");
    Press(19, GLUT_ACTIVE_CTRL);
    EXPECT_EQ(SlurpFile(g_scene), k_scene);
    EXPECT_NE(SlurpFile(copy).find("3E4CCCCD"), std::string::npos) << SlurpFile(copy);  // 0.2
    Press('e');
    RunShellFrames(2);
    EXPECT_EQ(NamedBody("crate")->GetPosition().x, 0.2f);

    std::string why;
    EXPECT_TRUE(ShellSaveSceneAs(g_scene, "decimal", &why)) << why;
}

}  // namespace
