// The Edit windows (Outline, Problems, Scene) in the real shell, driven through its input calls:
// rows clicked select items, fields typed into change the document's text, which the scene
// reader then reads back; a refused edit shows why and leaves the text as it was.
#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "EditWindowParts.h"
#include "EditWindows.h"
#include "FloatDigits.h"
#include "ShellFixture.h"
#include "Worldsnap.h"
#include "WorldsnapImage.h"

using namespace skyrig;
using authoring::ItemKind;
using authoring::ItemRef;

namespace {

std::string SourceDir() {
    const char* dir = std::getenv("SKYRIG_SOURCE_DIR");
    return dir ? dir : ".";
}

std::string OutlinePath() {
    return SourceDir() + "/tests/app/fixtures/outline.json";
}

// The document's text read with the scene reader.
struct TextReadBack {
    Worldsnap reader;
    std::unique_ptr<b2World> world;
    std::string error;

    explicit TextReadBack(const std::string& text) {
        world.reset(reader.readFromString(text, error));
        EXPECT_TRUE(world) << error;
    }
    b2Body* Body(int index) {
        for (b2Body* b = world->GetBodyList(); b; b = b->GetNext())
            if (reader.readIndexOf(b) == index) return b;
        return nullptr;
    }
    // The body's fixtures in file order (the world lists the newest first).
    b2Fixture* Fixture(int body, int index) {
        std::vector<b2Fixture*> fixtures;
        for (b2Fixture* f = Body(body)->GetFixtureList(); f; f = f->GetNext())
            fixtures.insert(fixtures.begin(), f);
        return fixtures.at(size_t(index));
    }
};

class EditWindowsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetView();
        std::string error;
        ASSERT_TRUE(doc.LoadFile(OutlinePath(), &error)) << error;
        loaded = doc.Text();
        CurrentEditWindowsState().filter.clear();
        CurrentEditWindowsState().refusal.clear();
        CurrentEditWindowsSource() = EditWindowsSource{&doc, &selection, [this] { ++rebuilds; }};
        RunShellFrames(2);
    }
    void TearDown() override {
        // Leave no text field active, then take the windows away.
        Keyboard(13, 0, 0);
        KeyboardUp(13, 0, 0);
        RunShellFrames(1);
        CurrentEditWindowsSource() = EditWindowsSource{};
        ResetView();
        RunShellFrames(2);
    }

    static void Rect(const std::string& key, float* x0, float* y0, float* x1, float* y1) {
        ASSERT_TRUE(EditWindowsItemRect(key, x0, y0, x1, y1)) << key;
    }
    static bool Shown(const std::string& key) {
        float x0, y0, x1, y1;
        return EditWindowsItemRect(key, &x0, &y0, &x1, &y1);
    }

    // Clicks a row on its label (past the arrow that opens it; long rows run past the window).
    static void ClickRow(const std::string& key) {
        float x0, y0, x1, y1;
        Rect(key, &x0, &y0, &x1, &y1);
        ClickAt(int(x0 + std::min(40.0f, 0.5f * (x1 - x0))), int((y0 + y1) / 2));
    }

    static void ShiftClickRow(const std::string& key) {
        g_modifiers = GLUT_ACTIVE_SHIFT;
        KeyboardSpecial(GLUT_KEY_SHIFT_L, 0, 0);
        RunShellFrames(1);
        ClickRow(key);
        KeyboardSpecialUp(GLUT_KEY_SHIFT_L, 0, 0);
        g_modifiers = 0;
        RunShellFrames(1);
    }

    static void TypeText(const std::string& text) {
        for (char c : text) {
            Keyboard(static_cast<unsigned char>(c), 0, 0);
            RunShellFrames(1);
            KeyboardUp(static_cast<unsigned char>(c), 0, 0);
        }
        Keyboard(13, 0, 0);
        RunShellFrames(1);
        KeyboardUp(13, 0, 0);
        RunShellFrames(2);
    }

    // Clicks into part `part` (0 or 1) of a field and types the text, then Enter.
    static void Type(const std::string& key, int part, const std::string& text) {
        float x0, y0, x1, y1;
        Rect(key, &x0, &y0, &x1, &y1);
        const int x = part == 0 ? int(x0) + 8 : int(x0 + (x1 - x0) * 0.75f);
        ClickAt(x, int((y0 + y1) / 2));
        TypeText(text);
    }

    void Select(const ItemRef& item) {
        selection.Select(item);
        RunShellFrames(2);
    }

    authoring::SceneDocument doc;
    EditSelection selection;
    std::string loaded;
    int rebuilds = 0;
};

TEST_F(EditWindowsTest, ShownBesideTheWorldInPlaceOfTheBodyWindow) {
    for (const char* window : {"Outline", "Problems", "Scene"}) {
        float x0, y0, x1, y1;
        Rect(window, &x0, &y0, &x1, &y1);
        EXPECT_LE(x1, 1024 - k_panelWidth) << window;
        EXPECT_TRUE(EditWindowsOver(int(x0) + 5, int(y0) + 5)) << window;
        // A press on them is the windows', not the world's: the probe's box under it is not
        // selected.
        const int x = int(x0) + 5, y = int(y1) - 5;
        Probe().box->SetTransform(ScreenToWorld(x, y), 0.0f);
        Probe().Select(nullptr);
        ClickAt(x, y);
        EXPECT_EQ(Probe().Selected(), nullptr) << window;
    }
    // Without a document there are none, and the same press reaches the world.
    CurrentEditWindowsSource() = EditWindowsSource{};
    RunShellFrames(1);
    EXPECT_FALSE(Shown("Outline"));
    float x0, y0, x1, y1;
    ASSERT_FALSE(EditWindowsItemRect("Scene", &x0, &y0, &x1, &y1));
    const b2Vec2 box = Probe().box->GetPosition();
    int x, y;
    WorldToScreen(box, &x, &y);
    EXPECT_FALSE(EditWindowsOver(x, y));
    ClickAt(x, y);
    EXPECT_EQ(Probe().Selected(), Probe().box);
    Probe().box->SetTransform(b2Vec2(0.0f, 10.0f), 0.0f);
    Probe().Select(nullptr);
}

TEST_F(EditWindowsTest, OutlineRowsSelectAndShiftClickAdds) {
    // Every item has its row, the edge and the chain and the body without fixtures too.
    for (const char* row :
         {"outline/world", "outline/body 0", "outline/fixture 0.0", "outline/fixture 0.1",
          "outline/body 3", "outline/joint 1", "outline/image 2"})
        EXPECT_TRUE(Shown(row)) << row;

    ClickRow("outline/fixture 0.1");
    EXPECT_EQ(selection.items, std::vector<ItemRef>{ItemRef::Fixture(0, 1)});
    ClickRow("outline/body 3");
    EXPECT_EQ(selection.items, std::vector<ItemRef>{ItemRef::Body(3)});
    ShiftClickRow("outline/joint 0");
    ShiftClickRow("outline/image 1");
    EXPECT_EQ(selection.items,
              (std::vector<ItemRef>{ItemRef::Body(3), ItemRef::Joint(0), ItemRef::Image(1)}));
    // Shift+click on a selected row takes it out.
    ShiftClickRow("outline/joint 0");
    EXPECT_EQ(selection.items, (std::vector<ItemRef>{ItemRef::Body(3), ItemRef::Image(1)}));
    EXPECT_EQ(doc.Text(), loaded);
    EXPECT_EQ(rebuilds, 0);
}

TEST_F(EditWindowsTest, TheFilterKeepsMatchingRowsAndTheirBodies) {
    Type("outline/filter", 0, "FLOOR");
    // The named edge, under its body; the other fixture of that body and other bodies are not.
    EXPECT_TRUE(Shown("outline/body 0"));
    EXPECT_TRUE(Shown("outline/fixture 0.0"));
    EXPECT_FALSE(Shown("outline/fixture 0.1"));
    EXPECT_FALSE(Shown("outline/body 1"));
    EXPECT_FALSE(Shown("outline/joint 0"));

    // Two bodies of one name are both found by it; a picture by its file.
    CurrentEditWindowsState().filter.clear();
    RunShellFrames(1);
    Type("outline/filter", 0, "crate");
    EXPECT_TRUE(Shown("outline/body 1"));
    EXPECT_TRUE(Shown("outline/body 2"));
    EXPECT_TRUE(Shown("outline/image 0"));
    EXPECT_FALSE(Shown("outline/image 1"));
    CurrentEditWindowsState().filter.clear();
    RunShellFrames(1);
    Type("outline/filter", 0, "ball.png");
    EXPECT_TRUE(Shown("outline/image 1"));
    EXPECT_FALSE(Shown("outline/body 0"));
    // The filter is typing, not commands: "r" restarted nothing, no key reached the test.
    const int made = Log().constructed;
    Log().keys.clear();
    CurrentEditWindowsState().filter.clear();
    RunShellFrames(1);
    Type("outline/filter", 0, "rz");
    EXPECT_EQ(Log().constructed, made);
    EXPECT_EQ(Shell().view.zoom, 1.0f);
    EXPECT_TRUE(Log().keys.empty());
}

// Every item of every sample scene and the demo (each joint type, each shape, picture meshes)
// shows its fields.
TEST_F(EditWindowsTest, EveryItemOfTheSampleScenesShowsItsFields) {
    const std::string assets = SourceDir() + "/assets/";
    for (const char* scene : {"skyrig.json", "scenes/bridge.json", "scenes/buggy.json",
                              "scenes/gears.json", "scenes/pendulums.json", "scenes/tower.json"}) {
        SCOPED_TRACE(scene);
        std::string error;
        ASSERT_TRUE(doc.LoadFile(assets + scene, &error)) << error;
        std::vector<ItemRef> items{ItemRef::World()};
        for (int b = 0; b < doc.BodyCount(); ++b) {
            items.push_back(ItemRef::Body(b));
            for (int f = 0; f < doc.FixtureCount(b); ++f) items.push_back(ItemRef::Fixture(b, f));
        }
        for (int j = 0; j < doc.JointCount(); ++j) items.push_back(ItemRef::Joint(j));
        for (int i = 0; i < doc.ImageCount(); ++i) items.push_back(ItemRef::Image(i));
        for (const ItemRef& item : items) {
            selection.Select(item);
            RunShellFrames(1);
            ASSERT_TRUE(Shown("Scene"));
            // Each item has fields, and each of them reads the item as the file holds it.
            EXPECT_TRUE(Shown(
                item.kind == ItemKind::Joint
                    ? "field bodyA"
                    : "field " + std::string(item.kind == ItemKind::World ? "gravity" : "name")))
                << ItemKey(item);
            EXPECT_FALSE(Shown("refusal"));
        }
        EXPECT_EQ(doc.UndoSteps(), 0);
        EXPECT_EQ(rebuilds, 0);
    }
}

TEST_F(EditWindowsTest, ProblemsListTheDocumentsProblemsAndSelectTheirItems) {
    const std::vector<authoring::Problem> problems = doc.Problems();
    ASSERT_FALSE(problems.empty());
    for (size_t i = 0; i < problems.size(); ++i)
        EXPECT_TRUE(Shown("problem " + std::to_string(i))) << problems[i].message;
    EXPECT_FALSE(Shown("problem " + std::to_string(problems.size())));
    // The skipped weld and the unknown key of body 1 are among them; a click selects each.
    for (const ItemRef& item : {ItemRef::Joint(1), ItemRef::Body(1)}) {
        size_t row = problems.size();
        for (size_t i = 0; i < problems.size(); ++i)
            if (problems[i].item == item) row = i;
        ASSERT_LT(row, problems.size());
        ClickRow("problem " + std::to_string(row));
        EXPECT_EQ(selection.items, std::vector<ItemRef>{item}) << problems[row].message;
    }
}

// One typed field of the Scene window: the item selected, the field's key, the text typed into
// each part (empty: left alone), and what the reader then finds in the document's text.
struct FieldCase {
    const char* name;
    ItemRef item;
    const char* field;
    const char* first;
    const char* second;
    std::function<void(TextReadBack&)> check;
};

void PrintTo(const FieldCase& c, std::ostream* os) {
    *os << c.name;
}

const FieldCase kFieldCases[] = {
    {"CircleRadius", ItemRef::Fixture(2, 0), "field circle.radius", "1.25", "",
     [](TextReadBack& r) { EXPECT_EQ(r.Fixture(2, 0)->GetShape()->m_radius, 1.25f); }},
    {"CircleCentre", ItemRef::Fixture(2, 0), "field circle.center", "0.5", "-0.25",
     [](TextReadBack& r) {
         const auto* circle = static_cast<b2CircleShape*>(r.Fixture(2, 0)->GetShape());
         EXPECT_EQ(circle->m_p.x, 0.5f);
         EXPECT_EQ(circle->m_p.y, -0.25f);
     }},
    {"PolygonVertex", ItemRef::Fixture(1, 0), "field polygon.vertices 2", "1", "0.75",
     [](TextReadBack& r) {
         const auto* polygon = static_cast<b2PolygonShape*>(r.Fixture(1, 0)->GetShape());
         bool found = false;
         for (int i = 0; i < polygon->m_count; ++i)
             found = found || (polygon->m_vertices[i] == b2Vec2(1.0f, 0.75f));
         EXPECT_TRUE(found);
     }},
    {"EdgeEnd", ItemRef::Fixture(0, 0), "field edge.vertex2", "12", "",
     [](TextReadBack& r) {
         const auto* edge = static_cast<b2EdgeShape*>(r.Fixture(0, 0)->GetShape());
         EXPECT_EQ(edge->m_vertex2, b2Vec2(12.0f, 0.0f));
     }},
    {"ChainPoint", ItemRef::Fixture(0, 1), "field chain.vertices 0", "", "7",
     [](TextReadBack& r) {
         const auto* chain = static_cast<b2ChainShape*>(r.Fixture(0, 1)->GetShape());
         EXPECT_EQ(chain->m_vertices[0], b2Vec2(-10.0f, 7.0f));
     }},
    {"JointAnchor", ItemRef::Joint(0), "field anchorA", "-1.5", "2.5",
     [](TextReadBack& r) {
         const auto* hinge = static_cast<b2RevoluteJoint*>(r.reader.getJointByName("hinge"));
         EXPECT_EQ(hinge->GetLocalAnchorA(), b2Vec2(-1.5f, 2.5f));
     }},
    // Angles: typed in degrees, stored in radians.
    {"JointLimitInDegrees", ItemRef::Joint(0), "field lowerLimit", "-45", "",
     [](TextReadBack& r) {
         const auto* hinge = static_cast<b2RevoluteJoint*>(r.reader.getJointByName("hinge"));
         EXPECT_EQ(hinge->GetLowerLimit(), RadiansOfDegrees(-45.0f));
         EXPECT_NEAR(hinge->GetLowerLimit(), -b2_pi / 4, 1e-6);
     }},
    {"BodyAngleInDegrees", ItemRef::Body(1), "field angle", "90", "",
     [](TextReadBack& r) { EXPECT_EQ(r.Body(1)->GetAngle(), 1.5707964f); }},
    {"BodyFlag", ItemRef::Body(1), "field bullet", "", "",
     [](TextReadBack& r) { EXPECT_TRUE(r.Body(1)->IsBullet()); }},
    {"PictureOpacity", ItemRef::Image(0), "field opacity", "0.25", "",
     [](TextReadBack& r) { EXPECT_EQ(r.reader.getImageByName("crate picture")->opacity, 0.25f); }},
    {"PictureFile", ItemRef::Image(1), "field file", "ball2.png", "",
     [](TextReadBack& r) {
         std::vector<WorldsnapImage*> images;
         r.reader.getAllImages(images);
         bool found = false;
         for (WorldsnapImage* image : images) found = found || image->file == "ball2.png";
         EXPECT_TRUE(found);
     }},
    {"MaskInHexadecimal", ItemRef::Fixture(1, 0), "field filter-maskBits", "00F0", "",
     [](TextReadBack& r) { EXPECT_EQ(r.Fixture(1, 0)->GetFilterData().maskBits, 0xF0); }},
    {"WorldGravity", ItemRef::World(), "field gravity", "", "-9.8",
     [](TextReadBack& r) { EXPECT_EQ(r.world->GetGravity(), b2Vec2(0.0f, -9.8f)); }},
};

class SceneFieldTable : public EditWindowsTest, public ::testing::WithParamInterface<FieldCase> {};

TEST_P(SceneFieldTable, OneTypedFieldIsOneDocumentEdit) {
    const FieldCase& c = GetParam();
    Select(c.item);
    if (std::string(c.field) == "field bullet") {
        float x0, y0, x1, y1;
        Rect(c.field, &x0, &y0, &x1, &y1);
        ClickAt(int((x0 + x1) / 2), int((y0 + y1) / 2));
    } else {
        if (*c.first) Type(c.field, 0, c.first);
        if (*c.second) Type(c.field, 1, c.second);
    }
    const int steps = (*c.first && *c.second) ? 2 : 1;
    EXPECT_EQ(doc.UndoSteps(), steps);
    EXPECT_EQ(rebuilds, steps);
    EXPECT_EQ(CurrentEditWindowsState().refusal, "");
    ASSERT_NE(doc.Text(), loaded);
    TextReadBack back(doc.Text());
    ASSERT_TRUE(back.world);
    c.check(back);
    // The selection stays; undoing the steps gives the file back.
    EXPECT_EQ(selection.items, std::vector<ItemRef>{c.item});
    while (doc.Undo()) {
    }
    EXPECT_EQ(doc.Text(), loaded);
}

INSTANTIATE_TEST_SUITE_P(Fields, SceneFieldTable, ::testing::ValuesIn(kFieldCases),
                         [](const ::testing::TestParamInfo<FieldCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(EditWindowsTest, AnglesAreTypedInDegreesAndTheShownTextChangesNothing) {
    Select(ItemRef::Body(1));
    Type("field angle", 0, "30");
    Type("field linearDamping", 0, "0.1");
    ASSERT_EQ(doc.UndoSteps(), 2);
    EXPECT_EQ(doc.BodyAngle(1), RadiansOfDegrees(30.0f));
    EXPECT_NEAR(doc.BodyAngle(1), b2_pi / 6, 1e-7);
    // The angle shows as typed, and typing what a field shows again is no edit.
    EXPECT_EQ(DegreesText(doc.BodyAngle(1)), "30");
    const std::string after = doc.Text();
    Type("field angle", 0, DegreesText(doc.BodyAngle(1)));
    Type("field linearDamping", 0, "0.1");
    EXPECT_EQ(doc.Text(), after);
    EXPECT_EQ(doc.UndoSteps(), 2);
}

TEST_F(EditWindowsTest, ARefusedPolygonSaysWhyInTheWindowAndChangesNothing) {
    ASSERT_TRUE(doc.SetVertices(ItemRef::Fixture(1, 0), "polygon.vertices",
                                {b2Vec2(0, 0), b2Vec2(1, 0), b2Vec2(2, 1)})
                    .ok);
    const std::string triangle = doc.Text();
    Select(ItemRef::Fixture(1, 0));
    struct Refusal {
        const char* field;
        int part;
        const char* text;
        const char* says;
    };
    const Refusal refusals[] = {
        {"field polygon.vertices 2", 1, "0", "collinear"},
        {"field polygon.vertices 2", 1, "1e-7", "too small an area"},
        {"field polygon.vertices 1", 0, "0", "fewer than 3 distinct"},
        {"field polygon.vertices 0", 0, "1-2", "\"1-2\" is not a number"},
    };
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.text);
        Type(r.field, r.part, r.text);
        const std::string& refusal = CurrentEditWindowsState().refusal;
        EXPECT_NE(refusal.find(r.says), std::string::npos) << refusal;
        EXPECT_EQ(doc.Text(), triangle);
        // The message is drawn in red.
        float x0, y0, x1, y1;
        Rect("refusal", &x0, &y0, &x1, &y1);
        const std::vector<uint8_t> frame = ReadWindowPixels();
        int red = 0;
        for (int y = int(y0); y < int(y1); ++y)
            for (int x = int(x0); x < int(x1); ++x) {
                const Rgb p = PixelAt(frame, x, y);
                if (p.r > 200 && p.g < 140 && p.b < 140) ++red;
            }
        EXPECT_GT(red, 50);
    }
    EXPECT_EQ(doc.UndoSteps(), 1);
    EXPECT_EQ(rebuilds, 0);
    // Taking a corner from a triangle is refused too.
    ClickRow("remove polygon.vertices 1");
    EXPECT_EQ(doc.Text(), triangle);
    EXPECT_NE(CurrentEditWindowsState().refusal.find("needs 3"), std::string::npos)
        << CurrentEditWindowsState().refusal;
    // The message belongs to its item: another selected does not show it.
    Select(ItemRef::Body(1));
    EXPECT_FALSE(Shown("refusal"));
    Select(ItemRef::Fixture(1, 0));
    EXPECT_TRUE(Shown("refusal"));
    // The next edit taken clears it.
    Type("field polygon.vertices 2", 1, "2");
    EXPECT_EQ(doc.UndoSteps(), 2);
    EXPECT_EQ(CurrentEditWindowsState().refusal, "");
    EXPECT_FALSE(Shown("refusal"));
}

TEST_F(EditWindowsTest, ValuesTheReaderWouldRefuseAreRefusedWithTheirReason) {
    struct Refusal {
        ItemRef item;
        const char* field;
        const char* text;
        const char* says;
    };
    const Refusal refusals[] = {
        {ItemRef::Image(0), "field body", "9", "-1 to 3"},
        {ItemRef::Image(0), "field opacity", "2", "0 to 1"},
        // 45 degrees is above the hinge's upper limit of 0.5 radians.
        {ItemRef::Joint(0), "field lowerLimit", "45", "joint 0"},
        {ItemRef::Fixture(2, 0), "field circle.radius", "-1", "body 2 fixture 0"},
        {ItemRef::Fixture(1, 0), "field filter-maskBits", "1FFFF", "\"1FFFF\" is not"},
    };
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.field);
        Select(r.item);
        Type(r.field, 0, r.text);
        const std::string& refusal = CurrentEditWindowsState().refusal;
        EXPECT_NE(refusal.find(r.says), std::string::npos) << refusal;
        EXPECT_TRUE(Shown("refusal"));
        EXPECT_EQ(doc.Text(), loaded);
    }
    EXPECT_EQ(doc.UndoSteps(), 0);
    EXPECT_EQ(rebuilds, 0);
}

TEST_F(EditWindowsTest, ASelectedItemThatIsGoneShowsNoFields) {
    Select(ItemRef::Body(3));
    EXPECT_TRUE(Shown("field name"));
    ASSERT_TRUE(doc.DeleteBodies({3}).ok);
    RunShellFrames(1);
    EXPECT_TRUE(Shown("Scene"));
    EXPECT_FALSE(Shown("field name"));
    EXPECT_FALSE(Shown("outline/body 3"));
    // Undone, it is back with its fields.
    ASSERT_TRUE(doc.Undo());
    RunShellFrames(1);
    EXPECT_TRUE(Shown("field name"));
    EXPECT_TRUE(Shown("outline/body 3"));
}

TEST_F(EditWindowsTest, PointsAreAddedAndRemovedAsOneEditEach) {
    Select(ItemRef::Fixture(0, 1));
    ClickRow("add chain.vertices");
    ASSERT_EQ(doc.UndoSteps(), 1);
    TextReadBack grown(doc.Text());
    const auto* chain = static_cast<b2ChainShape*>(grown.Fixture(0, 1)->GetShape());
    ASSERT_EQ(chain->m_count, 4);
    EXPECT_EQ(chain->m_vertices[3], b2Vec2(-6.0f, 0.0f));
    ClickRow("remove chain.vertices 0");
    ASSERT_EQ(doc.UndoSteps(), 2);
    TextReadBack shrunk(doc.Text());
    chain = static_cast<b2ChainShape*>(shrunk.Fixture(0, 1)->GetShape());
    ASSERT_EQ(chain->m_count, 3);
    EXPECT_EQ(chain->m_vertices[0], b2Vec2(-10.0f, 0.0f));
}

}  // namespace
