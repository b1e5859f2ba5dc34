// The Body window and selecting in the real shell, frames run as the headless driver runs them, on
// a scene with a body shown by its picture, one without a picture and one whose picture is missing:
// selecting by click and Tab, the outline over the picture, the Body window's fields edited by
// typing (a change the library would refuse is refused), gravity from the World section, snapshots
// with the edits, restart dropping them, a reload keeping the selection by name and the Pictures
// switch.

#include <GL/freeglut.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "ScenePlayer.h"
#include "SceneShell.h"
#include "SceneTestSupport.h"
#include "Shell.h"
#include "ShellFrames.h"
#include "TempDir.h"
#include "TestCatalog.h"
#include "WindowTitle.h"
#include "Worldsnap.h"
#include "WorldsnapImage.h"

using namespace skyrig;

namespace {

constexpr int k_width = 1024;

TempDir& Dir() {
    static TempDir dir("skyrig-body-window");
    return dir;
}

std::string ScenePath() {
    return Dir().path() + "/selection.json";
}

// A 2 x 2 bitmap of one colour.
void WriteGreenBitmap(const std::string& path) {
    std::vector<uint8_t> bytes = {'B', 'M'};
    auto le = [&bytes](uint32_t v, int n) {
        for (int i = 0; i < n; ++i) bytes.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    for (uint32_t v : {54u + 16u, 0u, 54u, 40u, 2u, 2u}) le(v, 4);
    le(1, 2);
    le(24, 2);
    for (uint32_t v : {0u, 16u, 2835u, 2835u, 0u, 0u}) le(v, 4);
    for (int i = 0; i < 2; ++i) {
        for (int x = 0; x < 2; ++x) {
            bytes.push_back(0);
            bytes.push_back(255);
            bytes.push_back(0);
        }
        bytes.push_back(0);
        bytes.push_back(0);
    }
    FILE* f = fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    fwrite(bytes.data(), 1, bytes.size(), f);
    fclose(f);
}

// A static "ground"; the dynamic boxes "pictured" (a green picture) at (-6, 4) and "broken" (a
// picture whose file is missing) at (2, 4); the ball "plain" without a picture at (-2, plainY).
void WriteScene(float plainY) {
    b2World world(b2Vec2(0.0f, -10.0f));
    Worldsnap writer(false);
    b2BodyDef gd;
    b2Body* ground = world.CreateBody(&gd);
    b2PolygonShape floor;
    floor.SetAsBox(10.0f, 0.5f, b2Vec2(0.0f, -0.5f), 0.0f);
    ground->CreateFixture(&floor, 0.0f);
    writer.setBodyName(ground, "ground");

    b2BodyDef bd;
    bd.type = b2_dynamicBody;
    b2PolygonShape square;
    square.SetAsBox(1.0f, 1.0f);
    b2FixtureDef fd;
    fd.shape = &square;
    fd.density = 1.0f;
    fd.friction = 0.25f;
    bd.position.Set(-6.0f, 4.0f);
    b2Body* pictured = world.CreateBody(&bd);
    pictured->CreateFixture(&fd);
    writer.setBodyName(pictured, "pictured");

    bd.position.Set(-2.0f, plainY);
    b2Body* plain = world.CreateBody(&bd);
    b2CircleShape circle;
    circle.m_radius = 1.0f;
    plain->CreateFixture(&circle, 1.0f);
    writer.setBodyName(plain, "plain");

    bd.position.Set(2.0f, 4.0f);
    b2Body* broken = world.CreateBody(&bd);
    broken->CreateFixture(&fd);
    writer.setBodyName(broken, "broken");

    WorldsnapImage green, missing;
    for (auto [image, body, file] : {std::make_tuple(&green, pictured, "green.bmp"),
                                     std::make_tuple(&missing, broken, "missing.bmp")}) {
        image->name = file;
        image->file = file;
        image->body = body;
        image->scale = 2.0f;
        image->opacity = 1.0f;
        image->updateCorners(1.0f);
        image->updateUVs(1.0f);
        writer.addImage(image);
    }
    ASSERT_TRUE(writer.writeToFile(&world, ScenePath().c_str()));
}

class ShellOnScene : public ::testing::Environment {
public:
    void SetUp() override {
        ASSERT_FALSE(Dir().path().empty());
        WriteGreenBitmap(Dir().path() + "/green.bmp");
        WriteScene(4.0f);
        StartShellOnScenes({ScenePath()});
    }
    void TearDown() override { StopShellForTests(); }
};

::testing::Environment* const g_environment = ::testing::AddGlobalTestEnvironment(new ShellOnScene);

std::string SelectedName() {
    b2Body* selected = RunningPlayer()->Selected();
    return selected ? RunningPlayer()->BodyName(selected) : "(none)";
}

void Press(unsigned char key) {
    Keyboard(key, 0, 0);
    RunShellFrames(1);
    KeyboardUp(key, 0, 0);
    RunShellFrames(1);
}

// A key pressed as a user presses it: held for some frames (a press lasts 50 to 100 ms, several
// 16 ms frames), then let go for as many.
void HoldKey(unsigned char key) {
    Keyboard(key, 0, 0);
    RunShellFrames(4);
    KeyboardUp(key, 0, 0);
    RunShellFrames(4);
}

void ClickField(const char* key) {
    float x0, y0, x1, y1;
    ASSERT_TRUE(ShellPanelItemRect(key, &x0, &y0, &x1, &y1)) << key;
    ClickAt(int(x0) + 10, int((y0 + y1) / 2));
}

// Clicks into a field of the Body window or the panel by its key and types, then presses Enter
// unless told not to.
void Type(const char* key, const char* text, bool enter = true) {
    ClickField(key);
    for (const char* c = text; *c; ++c) Press(static_cast<unsigned char>(*c));
    if (enter) Press(13);
}

// Pixels of the selection outline's colour within a world rectangle.
int HighlightPixels(b2Vec2 lower, b2Vec2 upper) {
    const std::vector<uint8_t> raw = ReadWindowPixels();
    int x0, y0, x1, y1;
    WorldToScreen(lower, &x0, &y1);
    WorldToScreen(upper, &x1, &y0);
    int count = 0;
    for (int y = std::max(y0, 0); y < y1; ++y)
        for (int x = std::max(x0, 0); x < x1; ++x) {
            const uint8_t* p = &raw[(size_t(y) * k_width + x) * 3];
            if (p[0] == 51 && p[1] == 255 && p[2] == 255) ++count;
        }
    return count;
}

class BodyWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fresh world from the file, held still.
        Shell().view = View();
        Shell().settings.pause = 1;
        Shell().settings.drawPictures = 1;
        Press('r');
        Resize(1024, 768);
        RunShellFrames(2);
    }
};

TEST_F(BodyWindowTest, TheWindowTitleNamesTheProgramAndTheSceneFile) {
    const WindowTitles titles = ReadWindowTitles();
    EXPECT_EQ(titles.netWmName, "Skyrig \u2014 selection.json");
    EXPECT_EQ(titles.wmName, "Skyrig \u2014 selection.json");
}

TEST_F(BodyWindowTest, AClickSelectsTheBodyUnderItWithOrWithoutAPictureAndEmptySpaceClears) {
    const char* names[] = {"pictured", "plain", "broken", "ground"};
    for (const char* name : names) {
        ClickWorld(NamedBody(name)->GetWorldCenter() + b2Vec2(0.3f, -0.2f));
        EXPECT_EQ(SelectedName(), name);
    }
    ClickWorld(b2Vec2(0.0f, 30.0f));
    EXPECT_EQ(RunningPlayer()->Selected(), nullptr);
}

TEST_F(BodyWindowTest, APressThatBecomesADragDragsAndSelectsTheDraggedBody) {
    ClickWorld(NamedBody("broken")->GetPosition());
    int x, y;
    WorldToScreen(NamedBody("plain")->GetPosition(), &x, &y);
    Mouse(GLUT_LEFT_BUTTON, GLUT_DOWN, x, y);
    RunShellFrames(1);
    MouseMotion(x + 40, y - 40);
    RunShellFrames(1);
    EXPECT_NE(RunningPlayer()->MouseJoint(), nullptr);
    EXPECT_EQ(SelectedName(), "plain");
    Mouse(GLUT_LEFT_BUTTON, GLUT_UP, x + 40, y - 40);
    RunShellFrames(1);
    EXPECT_EQ(SelectedName(), "plain");
}

// The bodies' names in the order of the file's "body" array.
std::vector<std::string> NamesInFileOrder() {
    std::ifstream in(ScenePath());
    std::stringstream text;
    text << in.rdbuf();
    const Json::Value bodies = parseJson(text.str())["body"];
    std::vector<std::string> order;
    for (const Json::Value& body : bodies) order.push_back(body["name"].asString());
    return order;
}

// Where Tab starts from: nothing selected (a click on empty space) or a body a click selected.
struct TabStart {
    const char* clicked;  // nullptr: empty space
};

class TabCycles : public BodyWindowTest, public ::testing::WithParamInterface<TabStart> {};

TEST_P(TabCycles, TabWalksTheBodiesInFileOrderRoundAndRoundAgain) {
    const std::vector<std::string> order = NamesInFileOrder();
    ASSERT_EQ(order.size(), 4u);
    size_t next = 0;
    if (GetParam().clicked) {
        ClickWorld(NamedBody(GetParam().clicked)->GetPosition());
        ASSERT_EQ(SelectedName(), GetParam().clicked);
        while (order[next] != GetParam().clicked) ++next;
        ++next;
    } else {
        ClickWorld(b2Vec2(0.0f, 30.0f));
        ASSERT_EQ(RunningPlayer()->Selected(), nullptr);
    }
    // Twice round: the Body window that the first press opens must never take the key.
    for (size_t press = 0; press < 2 * order.size() + 1; ++press, ++next) {
        HoldKey('\t');
        EXPECT_EQ(SelectedName(), order[next % order.size()]) << "press " << press + 1;
    }
}

INSTANTIATE_TEST_SUITE_P(BodyWindow, TabCycles,
                         ::testing::Values(TabStart{nullptr}, TabStart{"pictured"},
                                           TabStart{"broken"}),
                         [](const ::testing::TestParamInfo<TabStart>& info) {
                             return std::string(info.param.clicked ? info.param.clicked
                                                                   : "nothing");
                         });

TEST_F(BodyWindowTest, TabWhileAFieldIsEditedFinishesTheFieldAndKeepsTheBody) {
    ClickWorld(NamedBody("pictured")->GetPosition());
    Type("Fixture 0/Friction", "0.5", false);
    HoldKey('\t');
    EXPECT_EQ(NamedBody("pictured")->GetFixtureList()->GetFriction(), 0.5f);
    EXPECT_EQ(SelectedName(), "pictured");
    // Out of the fields again, Tab selects.
    Press(13);
    HoldKey('\t');
    EXPECT_EQ(SelectedName(), "plain");
}

TEST_F(BodyWindowTest, TheSelectedBodyIsOutlinedOverItsPictureOrWhereItsPictureFailed) {
    for (const char* name : {"pictured", "broken", "plain"}) {
        const b2Vec2 c = NamedBody(name)->GetPosition();
        const b2Vec2 lower = c - b2Vec2(1.5f, 1.5f), upper = c + b2Vec2(1.5f, 1.5f);
        ClickWorld(b2Vec2(0.0f, 30.0f));
        EXPECT_EQ(HighlightPixels(lower, upper), 0) << name;
        ClickWorld(c);
        // A 1 x 1 box's outline is about 60 pixels around at this zoom.
        EXPECT_GT(HighlightPixels(lower, upper), 40) << name;
    }
}

TEST_F(BodyWindowTest, TypedValuesChangeTheBodyAndARefusedOneChangesNothing) {
    ClickWorld(NamedBody("pictured")->GetPosition());
    b2Fixture* fixture = NamedBody("pictured")->GetFixtureList();
    Type("Fixture 0/Friction", "-1");
    EXPECT_EQ(fixture->GetFriction(), 0.25f);
    EXPECT_EQ(Shell().notice, "Refused: friction must be a number from 0 up");
    Type("Fixture 0/Friction", "0.75");
    EXPECT_EQ(fixture->GetFriction(), 0.75f);

    // Finished by a click into the next field, the typed value counts as well.
    Type("Fixture 0/Friction", "0.5", false);
    ClickField("Gravity");
    EXPECT_EQ(fixture->GetFriction(), 0.5f);
    EXPECT_EQ(RunningPlayer()->World()->GetGravity(), b2Vec2(0.0f, -10.0f));
    Press(13);

    Type("Fixture 0/Density", "2.5");
    EXPECT_EQ(NamedBody("pictured")->GetMass(), 10.0f);  // 2 x 2 m at 2.5 kg/m²
    Type("Position", "3");                               // the x of the pair
    EXPECT_EQ(NamedBody("pictured")->GetPosition().x, 3.0f);
    Type("Position", "2000000");
    EXPECT_EQ(NamedBody("pictured")->GetPosition().x, 3.0f);
    EXPECT_EQ(Shell().notice.rfind("Refused: a position", 0), 0u) << Shell().notice;
    // The clicks into the window's fields never reached the world below it.
    EXPECT_EQ(SelectedName(), "pictured");
}

// Text typed into a number field of "pictured"'s Body window or the World section: a form the
// field could show is taken at its value, anything else is refused with a message and changes
// nothing.
struct TypedNumber {
    const char* field;
    const char* text;
    float (*read)();
    bool refused;
    float value;  // when taken
};

float PositionX() {
    return NamedBody("pictured")->GetPosition().x;
}
float VelocityX() {
    return NamedBody("pictured")->GetLinearVelocity().x;
}
float AngularVelocity() {
    return NamedBody("pictured")->GetAngularVelocity();
}
float GravityScale() {
    return NamedBody("pictured")->GetGravityScale();
}
float GravityX() {
    return RunningPlayer()->World()->GetGravity().x;
}
float Friction() {
    return NamedBody("pictured")->GetFixtureList()->GetFriction();
}
float Category() {
    return NamedBody("pictured")->GetFixtureList()->GetFilterData().categoryBits;
}
float Mask() {
    return NamedBody("pictured")->GetFixtureList()->GetFilterData().maskBits;
}
float Group() {
    return NamedBody("pictured")->GetFixtureList()->GetFilterData().groupIndex;
}

class TypedNumbers : public BodyWindowTest, public ::testing::WithParamInterface<TypedNumber> {};

TEST_P(TypedNumbers, AreTakenAtTheirValueOrRefusedWithAMessage) {
    const TypedNumber& c = GetParam();
    ClickWorld(NamedBody("pictured")->GetPosition());
    ASSERT_EQ(SelectedName(), "pictured");
    const float before = c.read();
    Shell().notice.clear();
    Type(c.field, c.text);
    if (c.refused) {
        EXPECT_EQ(c.read(), before);
        EXPECT_EQ(Shell().notice.rfind("Refused: ", 0), 0u) << Shell().notice;
        EXPECT_NE(Shell().notice.find(std::string("\"") + c.text + "\""), std::string::npos)
            << Shell().notice;
    } else {
        EXPECT_EQ(c.read(), c.value);
        EXPECT_EQ(Shell().notice, "");
    }
}

INSTANTIATE_TEST_SUITE_P(BodyWindow, TypedNumbers,
                         ::testing::Values(
                             // The forms the fields show: "%.6g", so exponents too.
                             TypedNumber{"Position", "3e1", PositionX, false, 30.0f},
                             TypedNumber{"Velocity", "-2.5E+1", VelocityX, false, -25.0f},
                             TypedNumber{"Gravity", "3e1", GravityX, false, 30.0f},
                             TypedNumber{"Gravity scale", "-6.17036e-05", GravityScale, false,
                                         -6.17036e-05f},
                             TypedNumber{"Fixture 0/Friction", "7.5e-1", Friction, false, 0.75f},
                             TypedNumber{"Angular velocity", " +2 ", AngularVelocity, false, 2.0f},
                             TypedNumber{"Fixture 0/Mask", "00F0", Mask, false, float(0x00F0)},
                             TypedNumber{"Fixture 0/Group", "-3", Group, false, -3.0f},
                             // Not a number, or not one the field can hold.
                             TypedNumber{"Fixture 0/Friction", "1-2", Friction, true, 0.0f},
                             TypedNumber{"Fixture 0/Friction", "*2", Friction, true, 0.0f},
                             TypedNumber{"Position", "3e", PositionX, true, 0.0f},
                             TypedNumber{"Gravity", "e5", GravityX, true, 0.0f},
                             TypedNumber{"Angular velocity", "1.2.3", AngularVelocity, true, 0.0f},
                             TypedNumber{"Gravity scale", "1e40", GravityScale, true, 0.0f},
                             TypedNumber{"Fixture 0/Category", "1FFFF", Category, true, 0.0f},
                             TypedNumber{"Fixture 0/Group", "40000", Group, true, 0.0f}),
                         [](const ::testing::TestParamInfo<TypedNumber>& info) {
                             std::string name = std::to_string(info.index) + "_";
                             for (const char* c = info.param.field; *c; ++c)
                                 if (isalnum(static_cast<unsigned char>(*c))) name += *c;
                             return name;
                         });

TEST_F(BodyWindowTest, TypingOneNumberOfAPairLeavesTheOtherAtItsFullValue) {
    b2Body* body = NamedBody("pictured");
    const float x = 1.23456789f;  // shown as 1.23457
    body->SetTransform(b2Vec2(x, 4.0f), 0.0f);
    ClickWorld(body->GetPosition());
    // Into the x, on to the y with Tab, and type there.
    Type("Position", "", false);
    HoldKey('\t');
    for (const char* c = "5e0"; *c; ++c) Press(static_cast<unsigned char>(*c));
    Press(13);
    EXPECT_EQ(body->GetPosition(), b2Vec2(x, 5.0f));
}

TEST_F(BodyWindowTest, GravityFromTheWorldSectionChangesTheFall) {
    ClickWorld(NamedBody("plain")->GetPosition());
    Type("Gravity", "4");  // the x of the pair
    EXPECT_EQ(RunningPlayer()->World()->GetGravity(), b2Vec2(4.0f, -10.0f));
    Shell().settings.pause = 0;
    const float x = NamedBody("plain")->GetPosition().x;
    RunShellFrames(30);
    EXPECT_GT(NamedBody("plain")->GetPosition().x, x + 0.2f);
}

TEST_F(BodyWindowTest, ASnapshotHoldsTheEditsBitForBitAndRestartDropsThem) {
    ClickWorld(NamedBody("broken")->GetPosition());
    Type("Fixture 0/Friction", "0.6");
    Type("Fixture 0/Restitution", "0.35");
    Type("Gravity scale", "-0.5");
    Type("Gravity", "1.5");
    HeldModifiers() = GLUT_ACTIVE_CTRL | GLUT_ACTIVE_SHIFT;
    Press(19);  // Ctrl+Shift+S
    HeldModifiers() = 0;
    const std::string prefix = "Snapshot saved as ";
    ASSERT_EQ(Shell().notice.rfind(prefix, 0), 0u) << Shell().notice;
    const std::string path = Shell().notice.substr(prefix.size());

    Worldsnap reader;
    std::string error;
    std::unique_ptr<b2World> back(reader.readFromFile(path.c_str(), error));
    ASSERT_TRUE(back) << error;
    const b2Body* broken = reader.getBodyByName("broken");
    ASSERT_TRUE(broken);
    EXPECT_EQ(bitsOf(broken->GetFixtureList()->GetFriction()), bitsOf(0.6f));
    EXPECT_EQ(bitsOf(broken->GetFixtureList()->GetRestitution()), bitsOf(0.35f));
    EXPECT_EQ(bitsOf(broken->GetGravityScale()), bitsOf(-0.5f));
    EXPECT_EQ(bitsOf(back->GetGravity().x), bitsOf(1.5f));
    remove(path.c_str());

    Press('r');
    EXPECT_EQ(NamedBody("broken")->GetFixtureList()->GetFriction(), 0.25f);
    EXPECT_EQ(NamedBody("broken")->GetGravityScale(), 1.0f);
    EXPECT_EQ(RunningPlayer()->World()->GetGravity(), b2Vec2(0.0f, -10.0f));
}

TEST_F(BodyWindowTest, AReloadKeepsTheSelectionByName) {
    ClickWorld(NamedBody("plain")->GetPosition());
    WriteScene(6.0f);
    // The first look sees the change, the second reads the file once it has stayed the same.
    RunningPlayer()->ReloadIfChanged();
    ASSERT_TRUE(RunningPlayer()->ReloadIfChanged());
    EXPECT_EQ(SelectedName(), "plain");
    EXPECT_EQ(RunningPlayer()->Selected()->GetPosition().y, 6.0f);
    WriteScene(4.0f);
    RunningPlayer()->ReloadIfChanged();
    RunningPlayer()->ReloadIfChanged();
}

TEST_F(BodyWindowTest, ThePicturesSwitchShowsEveryBodyAsItsShapes) {
    const b2Vec2 c = NamedBody("pictured")->GetPosition();
    int x, y;
    WorldToScreen(c, &x, &y);
    auto pixel = [&] {
        const std::vector<uint8_t> raw = ReadWindowPixels();
        const uint8_t* p = &raw[(size_t(y) * k_width + x) * 3];
        return std::vector<int>{p[0], p[1], p[2]};
    };
    EXPECT_EQ(pixel(), (std::vector<int>{0, 255, 0}));
    float x0, y0, x1, y1;
    ASSERT_TRUE(ShellPanelItemRect("Pictures", &x0, &y0, &x1, &y1));
    ClickAt(int(x0 + x1) / 2, int(y0 + y1) / 2);
    EXPECT_EQ(Shell().settings.drawPictures, 0);
    // The box's solid shape: a dynamic body's translucent fill, not the green picture.
    const std::vector<int> shape = pixel();
    EXPECT_NE(shape, (std::vector<int>{0, 255, 0}));
    EXPECT_NE(shape, (std::vector<int>{0, 0, 0}));
    ClickAt(int(x0 + x1) / 2, int(y0 + y1) / 2);
    EXPECT_EQ(pixel(), (std::vector<int>{0, 255, 0}));
}

}  // namespace
