// Edit mode through the real program: bin/skyrig-headless in a private Xvfb, started with --edit
// on a small scene, given the author's drags, clicks and keys, and Ctrl+S. What the saved file
// then holds is read back with the scene reader.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "TempDir.h"
#include "ToolRun.h"
#include "Worldsnap.h"
#include "WorldsnapImage.h"

namespace fs = std::filesystem;

namespace {

// A ground, a crate at the start view's centre and a ball to its right, with the world's gravity:
// the members both scenes below begin with. Written in the decimal style, so a saved number reads
// as it was written.
const char* const k_sharedBodies = R"(
  "gravity": {"x": 0, "y": -10},
  "body": [
    {"name": "ground", "type": 0, "position": {"x": 0, "y": 0},
     "fixture": [{"friction": 0.5,
                  "polygon": {"vertices": {"x": [-10, 10, 10, -10], "y": [-1, -1, 0, 0]}}}]},
    {"name": "crate", "type": 2, "awake": true, "position": {"x": 0, "y": 20},
     "fixture": [{"density": 1,
                  "polygon": {"vertices": {"x": [-1, 1, 1, -1], "y": [-1, -1, 1, 1]}}}]},
    {"name": "ball", "type": 2, "position": {"x": 5, "y": 20},
     "fixture": [{"density": 1, "circle": {"radius": 1}}]}
  ])";

const std::string k_sceneText = std::string("{") + k_sharedBodies + "\n}";
const char* const k_scene = k_sceneText.c_str();

// The same bodies with a revolute joint between the crate and the ball (both anchors at (2, 20))
// and a picture 2 m tall on the crate: ground.bmp, twice as wide as it is tall, so 4 m wide.
const std::string k_partsSceneText = std::string("{") + k_sharedBodies + R"(,
  "joint": [
    {"name": "hinge", "type": "revolute", "bodyA": 1, "bodyB": 2,
     "anchorA": {"x": 2, "y": 0}, "anchorB": {"x": -3, "y": 0}}
  ],
  "image": [
    {"name": "skin", "file": "ground.bmp", "body": 1, "center": 0, "scale": 2}
  ]
})";
const char* const k_partsScene = k_partsSceneText.c_str();

// The rotation handle's length on the screen, in pixels, from the selected body's origin along
// its x axis.
constexpr float k_handlePixels = 45.0f;

// The start view: centre (0, 20), 50 units over the 768 pixels of the drawing area, which is
// 1024 - 220 pixels wide.
constexpr float k_pixelsPerUnit = 768.0f / 50.0f;

std::string Pixel(float x, float y) {
    const int px = static_cast<int>(std::lround(402.0f + x * k_pixelsPerUnit));
    const int py = static_cast<int>(std::lround(384.0f - (y - 20.0f) * k_pixelsPerUnit));
    return std::to_string(px) + "," + std::to_string(py);
}

// The scene file read back by the reader, bodies in file order, pictures in render order; and
// its text.
struct ReadBack {
    std::unique_ptr<Worldsnap> registry = std::make_unique<Worldsnap>(false);
    std::unique_ptr<b2World> world;
    std::vector<b2Body*> bodies;
    std::vector<b2Joint*> joints;
    std::vector<WorldsnapImage*> images;  // the registry's
    std::string text;

    explicit ReadBack(const fs::path& file) {
        text = SlurpFile(file);
        std::string error;
        world.reset(registry->readFromFile(file.c_str(), error));
        EXPECT_TRUE(world) << error;
        if (!world) return;
        for (b2Body* b = world->GetBodyList(); b; b = b->GetNext())
            bodies.insert(bodies.begin(), b);
        for (b2Joint* j = world->GetJointList(); j; j = j->GetNext())
            joints.insert(joints.begin(), j);
        registry->getAllImages(images);
    }
    b2Body* Named(const char* name) const {
        for (b2Body* b : bodies)
            if (registry->getBodyName(b) == name) return b;
        ADD_FAILURE() << "no body " << name;
        return bodies.front();
    }
};

class EditModeHeadless : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(m_dir.path().empty());
        dir = m_dir.path();
        scene = dir / "scene.json";
        std::ofstream(scene) << k_scene;
        const fs::path assets = fs::path(std::getenv("SKYRIG_SOURCE_DIR")) / "assets";
        fs::copy_file(assets / "ground.bmp", dir / "ground.bmp");
    }
    // Runs the driver on the scene with `args` after --edit.
    ToolResult Run(const std::string& args, bool edit = true) {
        return RunTool(BuildProgram("skyrig-headless"),
                       std::string(edit ? "--edit " : "") + args + " " + scene.string(), dir);
    }
    std::string Text() const { return SlurpFile(scene); }

    fs::path dir, scene;

private:
    TempDir m_dir{"skyrig-edit-mode"};
};

bool SnappedTo(float value, float step) {
    const float steps = value / step;
    return std::fabs(steps - std::round(steps)) < 1e-4f;
}

struct ActionCase {
    const char* name;
    std::string pointer;  // clicks, drags and other options
    std::string keys;     // keys before frame 8, when Ctrl+S saves
    std::function<void(const ReadBack&)> check;
    // The scene the row starts from, and the file its check reads (saved by Ctrl+S, or by
    // --save-scene-as after the last frame).
    const char* start = k_scene;
    const char* saved = "scene.json";
};

int Occurrences(const std::string& text, const std::string& part) {
    int count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

float Degrees(float radians) {
    return radians * 180.0f / b2_pi;
}

TEST_F(EditModeHeadless, EachActionIsSavedInTheFile) {
    const float unit = 1.0f / k_pixelsPerUnit;
    // The picture's centre off the crate's origin, 1 m left and down.
    std::string offCentre = k_partsScene;
    const std::string onOrigin = "\"center\": 0";
    offCentre.replace(offCentre.find(onOrigin), onOrigin.size(),
                      "\"center\": {\"x\": -1, \"y\": -1}");
    const ActionCase cases[] = {
        {"move: a drag moves the body and only it",
         "--drag " + Pixel(0, 20) + ":" + Pixel(3, 18) + "@1", "",
         [&](const ReadBack& r) {
             const b2Vec2 p = r.Named("crate")->GetPosition();
             EXPECT_NEAR(p.x, 3.0f, unit);
             EXPECT_NEAR(p.y, 18.0f, unit);
             EXPECT_EQ(r.Named("crate")->GetAngle(), 0.0f);
             EXPECT_EQ(r.Named("ball")->GetPosition(), b2Vec2(5.0f, 20.0f));
         }},
        {"rotate: a Shift+drag turns the body about its origin",
         "--drag shift+" + Pixel(1, 21) + ":" + Pixel(-1, 21) + "@1", "",
         [&](const ReadBack& r) {
             EXPECT_NEAR(r.Named("crate")->GetAngle(), b2_pi / 2.0f, 1e-3f);
             EXPECT_EQ(r.Named("crate")->GetPosition(), b2Vec2(0.0f, 20.0f));
         }},
        {"snap: Ctrl puts the body on the 0.1 m grid",
         "--drag ctrl+" + Pixel(0.5f, 20.5f) + ":" + Pixel(2.53f, 17.27f) + "@1", "",
         [&](const ReadBack& r) {
             const b2Vec2 p = r.Named("crate")->GetPosition();
             EXPECT_TRUE(SnappedTo(p.x, 0.1f)) << p.x;
             EXPECT_TRUE(SnappedTo(p.y, 0.1f)) << p.y;
             EXPECT_NEAR(p.x, 2.0f, 0.15f);
             EXPECT_NEAR(p.y, 16.8f, 0.15f);
         }},
        {"snap: Ctrl+Shift turns the body by a whole number of 15 degrees",
         "--drag ctrl+shift+" + Pixel(1, 20) + ":" + Pixel(0.8f, 20.9f) + "@1", "",
         [&](const ReadBack& r) {
             const float degrees = r.Named("crate")->GetAngle() * 180.0f / b2_pi;
             EXPECT_NEAR(degrees, 45.0f, 1e-3f);
         }},
        {"nudge: arrows move the selection 0.1 m, with Shift 1 m", "--click " + Pixel(0, 20) + "@1",
         "RIGHT@2,RIGHT@3,shift+UP@4,",
         [&](const ReadBack& r) {
             EXPECT_NEAR(r.Named("crate")->GetPosition().x, 0.2f, 1e-6f);
             EXPECT_EQ(r.Named("crate")->GetPosition().y, 21.0f);
         }},
        {"group: Shift+click adds a body, and the drag moves both",
         "--click " + Pixel(0, 20) + "@1 --click shift+" + Pixel(5, 20) + "@2 --drag " +
             Pixel(0, 20) + ":" + Pixel(0, 17) + "@3",
         "",
         [&](const ReadBack& r) {
             EXPECT_NEAR(r.Named("crate")->GetPosition().y, 17.0f, unit);
             EXPECT_NEAR(r.Named("ball")->GetPosition().y, 17.0f, unit);
             EXPECT_EQ(r.Named("ball")->GetPosition().x, 5.0f);
         }},
        {"add: a box at the cursor", "--click " + Pixel(-6, 10) + "@1", "b@2,",
         [&](const ReadBack& r) {
             ASSERT_EQ(r.bodies.size(), 4u);
             const b2Body* box = r.bodies[3];
             EXPECT_EQ(box->GetType(), b2_dynamicBody);
             // The round number within half a pixel of the cursor, not the pixel's 9.973958.
             EXPECT_EQ(box->GetPosition(), b2Vec2(-6.0f, 10.0f));
             EXPECT_EQ(box->GetFixtureList()->GetType(), b2Shape::e_polygon);
         }},
        {"add: a circle at the cursor", "--click " + Pixel(-6, 10) + "@1", "c@2,",
         [&](const ReadBack& r) {
             ASSERT_EQ(r.bodies.size(), 4u);
             EXPECT_EQ(r.bodies[3]->GetFixtureList()->GetType(), b2Shape::e_circle);
             EXPECT_EQ(r.bodies[3]->GetPosition(), b2Vec2(-6.0f, 10.0f));
         }},
        {"add: a static edge at the cursor", "--click " + Pixel(-6, 10) + "@1", "l@2,",
         [&](const ReadBack& r) {
             ASSERT_EQ(r.bodies.size(), 4u);
             EXPECT_EQ(r.bodies[3]->GetType(), b2_staticBody);
             EXPECT_EQ(r.bodies[3]->GetFixtureList()->GetType(), b2Shape::e_edge);
             EXPECT_EQ(r.bodies[3]->GetPosition(), b2Vec2(-6.0f, 10.0f));
         }},
        {"duplicate: Ctrl+D copies the selection beside it", "--click " + Pixel(0, 20) + "@1",
         "ctrl+d@2,",
         [&](const ReadBack& r) {
             ASSERT_EQ(r.bodies.size(), 4u);
             EXPECT_EQ(r.bodies[3]->GetPosition(), b2Vec2(1.0f, 21.0f));
             EXPECT_EQ(r.bodies[3]->GetFixtureList()->GetType(), b2Shape::e_polygon);
             EXPECT_EQ(r.Named("crate")->GetPosition(), b2Vec2(0.0f, 20.0f));
         }},
        {"delete: Delete removes the selection", "--click " + Pixel(0, 20) + "@1", "delete@2,",
         [&](const ReadBack& r) {
             ASSERT_EQ(r.bodies.size(), 2u);
             EXPECT_EQ(r.registry->getBodyName(r.bodies[0]), "ground");
             EXPECT_EQ(r.registry->getBodyName(r.bodies[1]), "ball");
         }},
        {"join: j makes a revolute joint at the cursor",
         "--click " + Pixel(0, 20) + "@1 --click shift+" + Pixel(5, 20) + "@2", "j@3,",
         [&](const ReadBack& r) {
             ASSERT_EQ(r.joints.size(), 1u);
             EXPECT_EQ(r.joints[0]->GetType(), e_revoluteJoint);
             EXPECT_EQ(r.joints[0]->GetBodyA(), r.Named("crate"));
             EXPECT_EQ(r.joints[0]->GetBodyB(), r.Named("ball"));
             EXPECT_EQ(r.joints[0]->GetAnchorA(), b2Vec2(5.0f, 20.0f));
         }},
        {"join: w welds the two selected",
         "--click " + Pixel(0, 20) + "@1 --click shift+" + Pixel(5, 20) + "@2", "w@3,",
         [&](const ReadBack& r) {
             ASSERT_EQ(r.joints.size(), 1u);
             EXPECT_EQ(r.joints[0]->GetType(), e_weldJoint);
         }},
        {"join: t ties the two selected at their distance",
         "--click " + Pixel(0, 20) + "@1 --click shift+" + Pixel(5, 20) + "@2", "t@3,",
         [&](const ReadBack& r) {
             ASSERT_EQ(r.joints.size(), 1u);
             ASSERT_EQ(r.joints[0]->GetType(), e_distanceJoint);
             EXPECT_NEAR(static_cast<b2DistanceJoint*>(r.joints[0])->GetLength(), 5.0f, 1e-5f);
         }},
        {"select: a click on one of a group selects it alone",
         "--click " + Pixel(0, 20) + "@1 --click shift+" + Pixel(5, 20) + "@2 --click " +
             Pixel(0, 20) + "@3",
         "RIGHT@4,",
         [&](const ReadBack& r) {
             EXPECT_NEAR(r.Named("crate")->GetPosition().x, 0.1f, 1e-6f);
             EXPECT_EQ(r.Named("ball")->GetPosition(), b2Vec2(5.0f, 20.0f));
         }},
        {"select: a click a few pixels from an edge selects its body",
         "--click " + Pixel(-6, 10) + "@1 --click " + Pixel(8, 5) + "@3 --click " +
             Pixel(-7, 10.2f) + "@5",
         "l@2,shift+UP@6,",
         [&](const ReadBack& r) {
             ASSERT_EQ(r.bodies.size(), 4u);
             EXPECT_NEAR(r.bodies[3]->GetPosition().y, 11.0f, unit);
         }},
        {"anchor: a drag of anchor A's marker moves it on its body, and only it",
         "--click " + Pixel(0, 20) + "@1 --drag " + Pixel(2, 20) + ":" + Pixel(3, 21) + "@2", "",
         [&](const ReadBack& r) {
             ASSERT_EQ(r.joints.size(), 1u);
             const b2Vec2 a = r.joints[0]->GetAnchorA(), b = r.joints[0]->GetAnchorB();
             EXPECT_NEAR(a.x, 3.0f, unit);
             EXPECT_NEAR(a.y, 21.0f, unit);
             EXPECT_NEAR(b.x, 2.0f, 1e-5f);
             EXPECT_NEAR(b.y, 20.0f, 1e-5f);
             EXPECT_EQ(r.Named("crate")->GetPosition(), b2Vec2(0.0f, 20.0f));
         },
         k_partsScene},
        {"anchor: with Ctrl it ends on the 0.1 m grid",
         "--click " + Pixel(0, 20) + "@1 --drag ctrl+" + Pixel(2, 20) + ":" +
             Pixel(-1.53f, 22.27f) + "@2",
         "",
         [&](const ReadBack& r) {
             ASSERT_EQ(r.joints.size(), 1u);
             const b2Vec2 a = r.joints[0]->GetAnchorA();
             EXPECT_TRUE(SnappedTo(a.x, 0.1f)) << a.x;
             EXPECT_TRUE(SnappedTo(a.y, 0.1f)) << a.y;
             EXPECT_NEAR(a.x, -1.5f, 0.15f);
             EXPECT_NEAR(a.y, 22.3f, 0.15f);
         },
         k_partsScene},
        {"picture: a drag of its centre's marker moves the picture on its body",
         "--click " + Pixel(0, 20) + "@1 --drag " + Pixel(-1, 19) + ":" + Pixel(-3, 17) + "@2", "",
         [&](const ReadBack& r) {
             ASSERT_EQ(r.images.size(), 1u);
             EXPECT_NEAR(r.images[0]->center.x, -3.0f, unit);
             EXPECT_NEAR(r.images[0]->center.y, -3.0f, unit);
             EXPECT_EQ(r.images[0]->scale, 2.0f);
             EXPECT_EQ(r.Named("crate")->GetPosition(), b2Vec2(0.0f, 20.0f));
         },
         offCentre.c_str()},
        {"picture: on its body's origin, its centre is the body's to drag",
         "--click " + Pixel(0, 20) + "@1 --drag " + Pixel(0, 20) + ":" + Pixel(2, 18) + "@2", "",
         [&](const ReadBack& r) {
             ASSERT_EQ(r.images.size(), 1u);
             EXPECT_EQ(r.images[0]->center, b2Vec2(0.0f, 0.0f));
             EXPECT_NEAR(r.Named("crate")->GetPosition().x, 2.0f, unit);
         },
         k_partsScene},
        {"picture: an added picture is selected, and its centre dragged off the body's origin",
         "--click " + Pixel(5, 20) + "@1 --add-picture ground.bmp@2 --drag " + Pixel(5, 20) + ":" +
             Pixel(6, 21) + "@4",
         "",
         [&](const ReadBack& r) {
             ASSERT_EQ(r.images.size(), 2u);
             EXPECT_NEAR(r.images[1]->center.x, 1.0f, unit);
             EXPECT_NEAR(r.images[1]->center.y, 1.0f, unit);
             EXPECT_EQ(r.Named("ball")->GetPosition(), b2Vec2(5.0f, 20.0f));
         },
         k_partsScene},
        {"picture: a corner's drag scales it about its centre, keeping its aspect",
         "--click " + Pixel(0, 20) + "@1 --drag " + Pixel(2, 21) + ":" + Pixel(4, 22) + "@2", "",
         [&](const ReadBack& r) {
             ASSERT_EQ(r.images.size(), 1u);
             EXPECT_NEAR(r.images[0]->scale, 4.0f, 3 * unit);
             EXPECT_EQ(r.images[0]->aspectScale, 1.0f);
             EXPECT_EQ(r.images[0]->center, b2Vec2(0.0f, 0.0f));
         },
         k_partsScene},
        {"picture: a corner's Shift+drag changes its aspect",
         "--click " + Pixel(0, 20) + "@1 --drag shift+" + Pixel(2, 21) + ":" + Pixel(3, 23) + "@2",
         "",
         [&](const ReadBack& r) {
             ASSERT_EQ(r.images.size(), 1u);
             // 6 m tall and 6 m wide: the picture's own 2:1 halved.
             EXPECT_NEAR(r.images[0]->scale, 6.0f, 3 * unit);
             EXPECT_NEAR(r.images[0]->aspectScale, 0.5f, 0.02f);
         },
         k_partsScene},
        {"rotate: the rotation handle turns the body about its origin",
         "--click " + Pixel(0, 20) + "@1 --drag " + Pixel(k_handlePixels / k_pixelsPerUnit, 20) +
             ":" + Pixel(0, 23) + "@2",
         "",
         [&](const ReadBack& r) {
             EXPECT_NEAR(Degrees(r.Named("crate")->GetAngle()), 90.0f, 1.0f);
             EXPECT_EQ(r.Named("crate")->GetPosition(), b2Vec2(0.0f, 20.0f));
         }},
        {"rotate: with Ctrl the handle turns by a whole number of 15 degrees",
         "--click " + Pixel(0, 20) + "@1 --drag ctrl+" +
             Pixel(k_handlePixels / k_pixelsPerUnit, 20) + ":" + Pixel(-1.2f, 22) + "@2",
         "",
         [&](const ReadBack& r) {
             // atan2(2, -1.2) is 121 degrees: 120 on the grid of 15.
             EXPECT_NEAR(Degrees(r.Named("crate")->GetAngle()), 120.0f, 1e-3f);
         }},
        {"save as: decimal numbers in the new file", "--click " + Pixel(0, 20) + "@1", "RIGHT@2,",
         [&](const ReadBack& r) {
             EXPECT_EQ(r.Named("crate")->GetPosition(), b2Vec2(0.1f, 20.0f));
             EXPECT_NE(r.text.find("0.1"), std::string::npos) << r.text;
         },
         k_scene, "copy.json"},
        {"save as: hexadecimal numbers in the new file", "--click " + Pixel(0, 20) + "@1",
         "RIGHT@2,",
         [&](const ReadBack& r) {
             EXPECT_EQ(r.Named("crate")->GetPosition(), b2Vec2(0.1f, 20.0f));
             // 0.1 and -10 as the bits of their floats.
             EXPECT_NE(r.text.find("3DCCCCCD"), std::string::npos) << r.text;
             EXPECT_NE(r.text.find("C1200000"), std::string::npos) << r.text;
         },
         k_scene, "sub/copy.json"},
        {"add picture: on the selected body, at its origin, 1 m tall, over the others",
         "--click " + Pixel(5, 20) + "@1 --add-picture ground.bmp@2", "",
         [&](const ReadBack& r) {
             ASSERT_EQ(r.images.size(), 2u);
             const WorldsnapImage& added = *r.images[1];
             EXPECT_EQ(added.file, "ground.bmp");
             EXPECT_EQ(added.body, r.Named("ball"));
             EXPECT_EQ(added.center, b2Vec2(0.0f, 0.0f));
             EXPECT_EQ(added.scale, 1.0f);
             EXPECT_GT(added.renderOrder, r.images[0]->renderOrder);
         },
         k_partsScene},
        {"add picture: with nothing selected, fixed in the world at the cursor",
         "--click " + Pixel(8, 5) + "@1 --add-picture ground.bmp@2", "",
         [&](const ReadBack& r) {
             ASSERT_EQ(r.images.size(), 1u);
             EXPECT_EQ(r.images[0]->body, nullptr);
             EXPECT_EQ(r.images[0]->center, b2Vec2(8.0f, 5.0f));
         }},
    };
    fs::create_directory(dir / "sub");
    for (const ActionCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::ofstream(scene) << c.start;
        const std::string saveAs = std::string(c.saved) == "scene.json" ? ""
                                   : std::string(c.name).find("hex") != std::string::npos
                                       ? " --save-scene-as " + std::string(c.saved) + ":hex"
                                       : " --save-scene-as " + std::string(c.saved) + ":decimal";
        const ToolResult run =
            Run("--steps 10 " + c.pointer + saveAs + " --keys " + c.keys + "ctrl+s@8");
        ASSERT_TRUE(run.exited(0)) << run.err;
        EXPECT_NE(run.out.find("Saved "), std::string::npos) << run.out;
        ASSERT_NE(Text(), c.start);
        const ReadBack saved(dir / c.saved);
        ASSERT_TRUE(saved.world);
        c.check(saved);
        // Saved: nothing is left to recover.
        EXPECT_FALSE(fs::exists(dir / "scene.json.recovered"));
    }
}

TEST_F(EditModeHeadless, UndoAndRedoThroughTheKeysGiveTheTextsBackByteForByte) {
    // Three steps (a drag, a copy, a delete), all undone: the loaded file.
    const std::string steps = "--click " + Pixel(0, 20) + "@1 --drag " + Pixel(0, 20) + ":" +
                              Pixel(2, 22) + "@2 --keys ctrl+d@3,delete@4,";
    ToolResult run = Run("--steps 12 " + steps + "ctrl+z@5,ctrl+z@6,ctrl+z@7,ctrl+s@8");
    ASSERT_TRUE(run.exited(0)) << run.err;
    EXPECT_EQ(Text(), k_scene);
    EXPECT_NE(run.out.find("has no unsaved edits"), std::string::npos) << run.out;

    // The same three steps saved, then undone and redone with both redo keys: the saved text.
    run = Run("--steps 12 " + steps + "ctrl+s@8");
    ASSERT_TRUE(run.exited(0)) << run.err;
    const std::string edited = Text();
    ASSERT_NE(edited, k_scene);
    std::ofstream(scene) << k_scene;
    run = Run("--steps 14 " + steps +
              "ctrl+z@5,ctrl+z@6,ctrl+z@7,ctrl+y@8,ctrl+shift+z@9,ctrl+y@10,ctrl+s@11");
    ASSERT_TRUE(run.exited(0)) << run.err;
    EXPECT_EQ(Text(), edited);
}

TEST_F(EditModeHeadless, LeavingEditModeRunsFromTheEditedStart) {
    // The crate moved 4 m left, then E: it falls from there. --save writes the running world.
    const ToolResult run = Run("--steps 60 --drag " + Pixel(0, 20) + ":" + Pixel(-4, 20) +
                               "@1 --keys e@3 --save " + (dir / "world.json").string());
    ASSERT_TRUE(run.exited(0)) << run.err;
    const ReadBack world(dir / "world.json");
    ASSERT_TRUE(world.world);
    const b2Vec2 crate = world.Named("crate")->GetPosition();
    EXPECT_NEAR(crate.x, -4.0f, 1.0f / k_pixelsPerUnit);
    EXPECT_LT(crate.y, 19.0f);  // it ran: about a second of falling
    // The file itself was not saved: its edits go to the recovery copy on the way out.
    EXPECT_EQ(Text(), k_scene);
    ASSERT_TRUE(fs::exists(dir / "scene.json.recovered"));
    // Said once, on standard error, not again on standard output.
    EXPECT_EQ(Occurrences(run.err, "scene.json.recovered"), 1) << run.err;
    EXPECT_EQ(Occurrences(run.out, "scene.json.recovered"), 0) << run.out;
    const ReadBack recovered(dir / "scene.json.recovered");
    ASSERT_TRUE(recovered.world);
    EXPECT_NEAR(recovered.Named("crate")->GetPosition().x, -4.0f, 1.0f / k_pixelsPerUnit);
    EXPECT_EQ(recovered.Named("crate")->GetPosition().y, 20.0f);
}

TEST_F(EditModeHeadless, RestartStartsAgainFromTheEditedStart) {
    // Edited, run for a while, paused, restarted: the world is the edited start again.
    const ToolResult run = Run("--steps 42 --drag " + Pixel(0, 20) + ":" + Pixel(-4, 20) +
                               "@1 --keys e@3,p@30,r@40 --save " + (dir / "world.json").string());
    ASSERT_TRUE(run.exited(0)) << run.err;
    const ReadBack world(dir / "world.json");
    ASSERT_TRUE(world.world);
    const b2Vec2 crate = world.Named("crate")->GetPosition();
    EXPECT_NEAR(crate.x, -4.0f, 1.0f / k_pixelsPerUnit);
    EXPECT_EQ(crate.y, 20.0f);
    EXPECT_EQ(world.Named("ball")->GetPosition(), b2Vec2(5.0f, 20.0f));
}

TEST_F(EditModeHeadless, TheDemoIsEditedAndRunAgainLikeAnyScene) {
    // The demo's own scene in a folder of the test's: its world is rebuilt after every edit, and
    // what the demo keeps of it (the platform, the targets) follows.
    const fs::path demo = dir / "demo";
    fs::create_directory(demo);
    const fs::path assets = fs::path(std::getenv("SKYRIG_SOURCE_DIR")) / "assets";
    for (const auto& entry : fs::directory_iterator(assets))
        if (entry.is_regular_file()) fs::copy_file(entry.path(), demo / entry.path().filename());
    const std::string original = SlurpFile(demo / "skyrig.json");
    const ToolResult run =
        RunTool(BuildProgram("skyrig-headless"),
                "--dir " + demo.string() + " --edit --steps 40 --drag " + Pixel(0, 20) + ":" +
                    Pixel(3, 15) + "@2 --keys ctrl+s@4,e@6,a@8,r@20",
                dir);
    ASSERT_TRUE(run.exited(0)) << run.err;
    EXPECT_NE(run.out.find("Saved "), std::string::npos) << run.out;
    EXPECT_NE(SlurpFile(demo / "skyrig.json"), original);
    const ReadBack saved(demo / "skyrig.json");
    ASSERT_TRUE(saved.world);
    EXPECT_EQ(saved.bodies.size(), ReadBack(assets / "skyrig.json").bodies.size());
}

TEST_F(EditModeHeadless, EditsWhileRunningChangeOnlyTheRun) {
    // Without Edit mode a drag pulls the crate on a spring: the scene is not edited, Ctrl+S has
    // nothing to save and no recovery copy is written.
    const ToolResult run =
        Run("--steps 10 --drag " + Pixel(0, 20) + ":" + Pixel(4, 20) + "@1 --keys ctrl+s@5", false);
    ASSERT_TRUE(run.exited(0)) << run.err;
    EXPECT_EQ(Text(), k_scene);
    EXPECT_NE(run.out.find("has no unsaved edits"), std::string::npos) << run.out;
    EXPECT_FALSE(fs::exists(dir / "scene.json.recovered"));
}

TEST_F(EditModeHeadless, ActionsThatCannotApplySayWhyAndChangeNothing) {
    struct Case {
        const char* keys;
        const char* notice;
    };
    const Case cases[] = {
        {"j@2", "Select two bodies to join"},    {"ctrl+d@2", "Select a body to duplicate"},
        {"delete@2", "Select a body to delete"}, {"ctrl+z@2", "Nothing to undo"},
        {"ctrl+y@2", "Nothing to redo"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        // Nothing selected: the click is on empty space, clear of the Edit windows at the left.
        const ToolResult run = Run("--steps 4 --click " + Pixel(8, 5) + "@1 --keys " + c.keys);
        ASSERT_TRUE(run.exited(0)) << run.err;
        EXPECT_NE(run.out.find(c.notice), std::string::npos) << run.out;
        EXPECT_EQ(Text(), k_scene);
        EXPECT_FALSE(fs::exists(dir / "scene.json.recovered"));
    }
}

TEST_F(EditModeHeadless, MarkerDragsPicturesAndSaveAsThatCannotApplySayWhyAndChangeNothing) {
    struct Case {
        const char* name;
        std::string args;
        const char* said;  // on standard output or standard error
        int status;
    };
    const std::string selectCrate = "--click " + Pixel(0, 20) + "@1 ";
    const Case cases[] = {
        {"a corner dragged past the picture's centre",
         selectCrate + "--drag " + Pixel(2, 21) + ":" + Pixel(-3, 18) + "@2",
         "cannot pass its centre", 0},
        {"a picture file that is not there", selectCrate + "--add-picture nothing.png@2",
         "'nothing.png': ", 0},
        {"a file that is not a picture", selectCrate + "--add-picture scene.json@2",
         "not a BMP, PNG or JPEG", 0},
        {"a scene saved as a name that is not .json", "--save-scene-as copy.txt",
         "is not a .json file name", 1},
        {"a scene saved as a folder", "--save-scene-as sub", "is a folder", 1},
        {"a scene saved into a folder that is not there", "--save-scene-as none/copy.json",
         "there is no folder", 1},
    };
    fs::create_directory(dir / "sub");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::ofstream(scene) << k_partsScene;
        const ToolResult run = Run("--steps 8 " + c.args + " --keys ctrl+s@6");
        ASSERT_TRUE(run.exited(c.status)) << run.err;
        EXPECT_NE((run.out + run.err).find(c.said), std::string::npos) << run.out << run.err;
        EXPECT_NE(run.out.find("has no unsaved edits"), std::string::npos) << run.out;
        EXPECT_EQ(Text(), k_partsScene);
        EXPECT_FALSE(fs::exists(dir / "copy.txt"));
        EXPECT_FALSE(fs::exists(dir / "scene.json.recovered"));
    }
}

// The trial of Edit mode: a small machine made from an empty file in the program alone. A ground
// (an edge), a rotor (a box on a hinge at its centre), a pendulum (a circle on a hinge above it,
// swung out by a drag and its anchor dragged back to the pivot), a PNG picture on the rotor and a
// JPEG one on the bob; saved, opened again and run. The pendulum is left of the rotor, clear of the
// Scene window at the right.
TEST_F(EditModeHeadless, AMachineIsMadeFromAnEmptyFileInTheProgramAlone) {
    std::ofstream(scene) << "{}";
    const std::string pictures = "cd '" + dir.string() +
                                 "' && convert -size 64x32 gradient:red-yellow rotor.png && "
                                 "convert -size 48x48 radial-gradient:white-blue bob.jpg";
    ASSERT_EQ(std::system(pictures.c_str()), 0) << "ImageMagick's convert made no pictures";
    const std::string make =
        "--steps 30 --click " + Pixel(0, 10) + "@1 --click " + Pixel(0, 16) + "@3 --click " +
        Pixel(0, 10) + "@5 --click shift+" + Pixel(0, 16) + "@6 --click " + Pixel(-5, 12) +
        "@8 --click " + Pixel(0, 10) + "@10 --click shift+" + Pixel(-5, 12) + "@11 --click shift+" +
        Pixel(-5, 16) + "@12 --click " + Pixel(0, 16) + "@14 --add-picture rotor.png@15 --click " +
        Pixel(-5, 12) + "@16 --add-picture bob.jpg@17 --click " + Pixel(-5, 12) + "@18 --drag " +
        Pixel(-5, 12) + ":" + Pixel(-8, 15) + "@20 --drag " + Pixel(-8, 19) + ":" + Pixel(-5, 16) +
        "@23" + " --keys l@2,b@4,j@7,c@9,j@13,ctrl+s@26";
    const ToolResult made = Run(make);
    ASSERT_TRUE(made.exited(0)) << made.err;
    EXPECT_EQ(made.err.find("refused"), std::string::npos) << made.err;
    const float unit = 1.0f / k_pixelsPerUnit;
    {
        const ReadBack saved(scene);
        ASSERT_TRUE(saved.world);
        ASSERT_EQ(saved.bodies.size(), 3u);
        ASSERT_EQ(saved.joints.size(), 2u);
        const b2Body* ground = saved.Named("edge");
        const b2Body* rotor = saved.Named("box");
        const b2Body* bob = saved.Named("circle");
        EXPECT_EQ(ground->GetType(), b2_staticBody);
        // The rotor's hinge at its centre; the pendulum's at the pivot, its bob swung out.
        for (const b2Joint* joint : saved.joints) EXPECT_EQ(joint->GetType(), e_revoluteJoint);
        EXPECT_EQ(saved.joints[0]->GetBodyB(), rotor);
        EXPECT_LT(b2Distance(saved.joints[0]->GetAnchorA(), rotor->GetPosition()), unit);
        EXPECT_LT(b2Distance(saved.joints[0]->GetAnchorB(), rotor->GetPosition()), unit);
        EXPECT_EQ(saved.joints[1]->GetBodyB(), bob);
        EXPECT_LT(b2Distance(saved.joints[1]->GetAnchorA(), b2Vec2(-5, 16)), 2 * unit);
        EXPECT_LT(b2Distance(saved.joints[1]->GetAnchorB(), b2Vec2(-5, 16)), 2 * unit);
        EXPECT_LT(b2Distance(bob->GetPosition(), b2Vec2(-8, 15)), 2 * unit);
        ASSERT_EQ(saved.images.size(), 2u);
        EXPECT_EQ(saved.images[0]->file, "rotor.png");
        EXPECT_EQ(saved.images[0]->body, rotor);
        EXPECT_EQ(saved.images[1]->file, "bob.jpg");
        EXPECT_EQ(saved.images[1]->body, bob);
    }
    // Opened again and run: both pictures are drawn, and the world runs from the saved start.
    const ToolResult ran = Run("--steps 20 --save " + (dir / "world.json").string(), false);
    ASSERT_TRUE(ran.exited(0)) << ran.err;
    EXPECT_EQ(ran.err.find("Could not load image"), std::string::npos) << ran.err;
    const ReadBack world(dir / "world.json");
    ASSERT_TRUE(world.world);
    EXPECT_EQ(world.bodies.size(), 3u);
    EXPECT_EQ(world.joints.size(), 2u);
    EXPECT_EQ(world.images.size(), 2u);
}

}  // namespace
