// The scene player in a real GL window: a scene's pictures drawn on their bodies, bodies without
// a picture as solid shapes, read failures in the overlay, reload on change and snapshots that
// read back bit for bit.

#include <GL/gl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "GlTestWindow.h"
#include "ScenePlayer.h"
#include "Snapshot.h"
#include "TempDir.h"
#include "Worldsnap.h"
#include "WorldsnapImage.h"
#include "WorldsnapImage_OpenGL.h"

namespace {

void OpenWindow() {
    GlTestWindow::Open(200, 200, "scene-player-test");
}

// Black window showing the world square from (-10, -2) to (10, 18).
void ClearView() {
    GlTestWindow::ClearAndShow(-10, 10, -2, 18);
}

Rgb PixelAt(float wx, float wy) {
    glFinish();
    return GlTestWindow::PixelAt(wx, wy);
}

// A 2 x 2 bitmap of one colour, 24 bits a pixel.
void WriteSolidBitmap(const std::string& path, uint8_t r, uint8_t g, uint8_t b) {
    std::vector<uint8_t> bytes = {'B', 'M'};
    auto le = [&bytes](uint32_t v, int n) {
        for (int i = 0; i < n; ++i) bytes.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    le(54 + 16, 4);
    le(0, 4);
    le(54, 4);
    le(40, 4);
    le(2, 4);
    le(2, 4);
    le(1, 2);
    le(24, 2);
    le(0, 4);
    le(16, 4);
    le(2835, 4);
    le(2835, 4);
    le(0, 4);
    le(0, 4);
    for (int row = 0; row < 2; ++row) {
        for (int x = 0; x < 2; ++x) {
            bytes.push_back(b);
            bytes.push_back(g);
            bytes.push_back(r);
        }
        bytes.push_back(0);
        bytes.push_back(0);
    }
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

// A static ground box, a box at (x, 4) with a green 2 x 2 picture, and a ball at (5, 4)
// without one (low in the view, below the overlay's text); written with the scene writer.
void WriteScene(const std::string& path, float boxX) {
    b2World world(b2Vec2(0.0f, -10.0f));
    Worldsnap writer(false);
    b2BodyDef gd;
    b2Body* ground = world.CreateBody(&gd);
    b2PolygonShape groundShape;
    groundShape.SetAsBox(10.0f, 1.0f, b2Vec2(0.0f, -1.0f), 0.0f);
    ground->CreateFixture(&groundShape, 0.0f);

    b2BodyDef bd;
    bd.type = b2_dynamicBody;
    bd.position.Set(boxX, 4.0f);
    b2Body* box = world.CreateBody(&bd);
    b2PolygonShape boxShape;
    boxShape.SetAsBox(1.0f, 1.0f);
    box->CreateFixture(&boxShape, 1.0f);
    writer.setBodyName(box, "box");

    bd.position.Set(5.0f, 4.0f);
    b2Body* ball = world.CreateBody(&bd);
    b2CircleShape circle;
    circle.m_radius = 1.5f;
    ball->CreateFixture(&circle, 1.0f);
    ball->SetAngularVelocity(2.0f);
    writer.setBodyName(ball, "ball");

    WorldsnapImage picture;
    picture.name = "boxPicture";
    picture.file = "green.bmp";
    picture.body = box;
    picture.scale = 2.0f;
    picture.opacity = 1.0f;
    picture.updateCorners(1.0f);
    picture.updateUVs(1.0f);
    writer.addImage(&picture);
    ASSERT_TRUE(writer.writeToFile(&world, path.c_str()));
}

Settings Running() {
    Settings settings;
    settings.drawShapes = 0;
    settings.drawJoints = 0;
    return settings;
}

class Player : public ::testing::Test {
protected:
    void SetUp() override {
        OpenWindow();
        ASSERT_FALSE(dir.path().empty());
        WriteSolidBitmap(dir.path() + "/green.bmp", 0, 255, 0);
        scene = dir.path() + "/scene.json";
    }
    TempDir dir{"skyrig-player"};
    std::string scene;
};

// Longer than any read of a test scene takes, even under the sanitizers.
constexpr std::chrono::milliseconds k_readDeadline{30000};

bool IsGreen(Rgb p) {
    return p.g > 200 && p.r < 40 && p.b < 40;
}

}  // namespace

TEST_F(Player, PicturesOnTheirBodiesAndPicturelessBodiesAsSolidShapes) {
    WriteScene(scene, -5.0f);
    ScenePlayer player(scene);
    ASSERT_TRUE(player.SceneLoaded());
    EXPECT_TRUE(player.Report().empty());
    Settings settings = Running();
    settings.pause = 1;
    ClearView();
    player.Step(&settings);
    EXPECT_TRUE(IsGreen(PixelAt(-5.0f, 4.0f)));
    // The ball has no picture: the awake dynamic bodies' fill (0.9, 0.7, 0.7), halved and half
    // transparent over black.
    const Rgb ball = PixelAt(5.0f, 4.0f);
    EXPECT_NEAR(ball.r, 57, 2);
    EXPECT_NEAR(ball.g, 45, 2);
    // The ground has no picture either: the static bodies' green fill.
    const Rgb ground = PixelAt(0.0f, -1.0f);
    EXPECT_NEAR(ground.g, 57, 2);
    EXPECT_NEAR(ground.r, 32, 2);
    EXPECT_EQ(PixelAt(0.0f, 15.0f).g, 0);  // open space stays black

    // With Shapes on the outlines come over the picture.
    settings.drawShapes = 1;
    ClearView();
    player.Step(&settings);
    bool outline = false;
    for (float x = -6.1f; x < -3.9f; x += 0.05f) {
        const Rgb p = PixelAt(x, 5.0f - 0.02f);
        outline = outline || (p.r > 150 && p.b > 100);
    }
    EXPECT_TRUE(outline) << "no outline along the box's top edge";
}

TEST_F(Player, AFileThatCannotBeReadSaysWhyAndRunsAnEmptyWorld) {
    std::ofstream(scene) << "{ \"body\": [ {\"type\": 2, }";
    testing::internal::CaptureStderr();
    ScenePlayer player(scene);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(player.SceneLoaded());
    ASSERT_GE(player.Report().size(), 2u);
    EXPECT_EQ(player.Report()[0], "Could not load scene file.");
    EXPECT_NE(player.Report()[1].find(scene), std::string::npos) << player.Report()[1];
    EXPECT_NE(err.find(scene), std::string::npos);
    Settings settings = Running();
    ClearView();
    for (int i = 0; i < 5; ++i) player.Step(&settings);
    std::string saved, error;
    EXPECT_FALSE(player.SaveSnapshot(&saved, &error));
    EXPECT_FALSE(error.empty());
}

TEST_F(Player, AChangedFileIsReadAgainOnceItStopsChangingAndABrokenOneKeepsTheWorld) {
    WriteScene(scene, -5.0f);
    ScenePlayer player(scene);
    ASSERT_TRUE(player.SceneLoaded());
    EXPECT_FALSE(player.ReloadIfChanged());  // nothing changed

    WriteScene(scene, -3.0f);
    EXPECT_FALSE(player.ReloadIfChanged());  // seen changing: wait for it to settle
    EXPECT_TRUE(player.ReloadIfChanged());
    EXPECT_EQ(player.ReloadCount(), 1);
    b2Body* box = nullptr;
    for (b2Body* b = player.World()->GetBodyList(); b; b = b->GetNext())
        if (b->GetType() == b2_dynamicBody && b->GetFixtureList()->GetType() == b2Shape::e_polygon)
            box = b;
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->GetPosition().x, -3.0f);
    Settings settings = Running();
    settings.pause = 1;
    ClearView();
    player.Step(&settings);
    EXPECT_TRUE(IsGreen(PixelAt(-3.0f, 4.0f)));

    // Half written by an editor: the running world stays and the reason shows.
    std::ofstream(scene, std::ios::trunc) << "{ \"body\": [ {\"type\"";
    testing::internal::CaptureStderr();
    EXPECT_FALSE(player.ReloadIfChanged());
    EXPECT_FALSE(player.ReloadIfChanged());
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(player.ReloadCount(), 1);
    ASSERT_FALSE(player.Report().empty());
    EXPECT_EQ(player.Report()[0], "Could not reload the scene file; the running world stays.");
    ClearView();
    player.Step(&settings);
    EXPECT_TRUE(IsGreen(PixelAt(-3.0f, 4.0f)));

    // Finished: read again, the message goes.
    WriteScene(scene, 2.0f);
    player.ReloadIfChanged();
    EXPECT_TRUE(player.ReloadIfChanged());
    EXPECT_TRUE(player.Report().empty());
}

TEST_F(Player, SnapshotsTakeTheFirstFreeNameAndReadBackBitForBit) {
    WriteScene(scene, -5.0f);
    ScenePlayer player(scene);
    Settings settings = Running();
    ClearView();
    for (int i = 0; i < 40; ++i) player.Step(&settings);

    // Number 1 is taken already: it is left alone.
    std::ofstream(SnapshotPath(dir.path(), "scene", 1)) << "keep me";
    std::string saved, error;
    ASSERT_TRUE(player.SaveSnapshot(&saved, &error)) << error;
    EXPECT_EQ(saved, SnapshotPath(dir.path(), "scene", 2));
    std::ifstream kept(SnapshotPath(dir.path(), "scene", 1));
    std::string keptText;
    std::getline(kept, keptText);
    EXPECT_EQ(keptText, "keep me");

    ScenePlayer reopened(saved);
    ASSERT_TRUE(reopened.SceneLoaded());
    // The scene's three bodies, told apart by type and shape.
    auto find = [](b2World* world, b2BodyType type, b2Shape::Type shape) -> const b2Body* {
        for (const b2Body* body = world->GetBodyList(); body; body = body->GetNext())
            if (body->GetType() == type && body->GetFixtureList() &&
                body->GetFixtureList()->GetType() == shape)
                return body;
        return nullptr;
    };
    EXPECT_EQ(player.World()->GetBodyCount(), reopened.World()->GetBodyCount());
    for (const auto& kind : {std::make_pair(b2_staticBody, b2Shape::e_polygon),
                             std::make_pair(b2_dynamicBody, b2Shape::e_polygon),
                             std::make_pair(b2_dynamicBody, b2Shape::e_circle)}) {
        const b2Body* a = find(player.World(), kind.first, kind.second);
        const b2Body* b = find(reopened.World(), kind.first, kind.second);
        ASSERT_TRUE(a && b);
        EXPECT_EQ(std::memcmp(&a->GetPosition(), &b->GetPosition(), sizeof(b2Vec2)), 0);
        const float angleA = a->GetAngle(), angleB = b->GetAngle();
        EXPECT_EQ(std::memcmp(&angleA, &angleB, sizeof(float)), 0);
        EXPECT_EQ(std::memcmp(&a->GetLinearVelocity(), &b->GetLinearVelocity(), sizeof(b2Vec2)), 0);
        const float omegaA = a->GetAngularVelocity(), omegaB = b->GetAngularVelocity();
        EXPECT_EQ(std::memcmp(&omegaA, &omegaB, sizeof(float)), 0);
        EXPECT_EQ(a->IsAwake(), b->IsAwake());
    }
    // The picture came along: it shows on the box of the reopened world.
    settings.pause = 1;
    ClearView();
    reopened.Step(&settings);
    b2Body* box = nullptr;
    for (b2Body* body = reopened.World()->GetBodyList(); body; body = body->GetNext())
        if (body->GetType() == b2_dynamicBody &&
            body->GetFixtureList()->GetType() == b2Shape::e_polygon)
            box = body;
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(IsGreen(PixelAt(box->GetPosition().x, box->GetPosition().y)));

    ASSERT_TRUE(player.SaveSnapshot(&saved, &error)) << error;
    EXPECT_EQ(saved, SnapshotPath(dir.path(), "scene", 3));
}

// The static body the player lends the mouse joint when the scene has none used to be written
// into every snapshot, so each save and read added an empty body.
TEST_F(Player, ASnapshotOfASceneWithoutAStaticBodyGainsNoBody) {
    std::ofstream(scene) << R"({"gravity": 0, "body": [{"type": 2, "awake": true,
        "linearVelocity": {"x": 1, "y": 0}, "fixture": [{"density": 1,
        "circle": {"radius": 1}}]}]})";
    ScenePlayer player(scene);
    ASSERT_TRUE(player.SceneLoaded());
    Settings settings = Running();
    player.Step(&settings);
    std::string saved, error;
    ASSERT_TRUE(player.SaveSnapshot(&saved, &error)) << error;
    Worldsnap reader(false);
    std::unique_ptr<b2World> world(reader.readFromFile(saved.c_str(), error));
    ASSERT_TRUE(world) << error;
    EXPECT_EQ(world->GetBodyCount(), 1);
    EXPECT_EQ(world->GetBodyList()->GetType(), b2_dynamicBody);
}

// A body that leaves the region the scene format holds (or stops being finite) pauses the player,
// which says which body and at which step; the world stays one a snapshot can hold.
TEST_F(Player, ABodyLeavingTheRegionPausesThePlayerAndIsNamed) {
    std::ofstream(scene) << R"({"body": [{"type": 0}, {"name": "runaway", "type": 2,
        "awake": true, "position": {"x": 999999, "y": 0}, "linearVelocity": {"x": 60, "y": 0}}]})";
    ScenePlayer player(scene);
    ASSERT_TRUE(player.SceneLoaded());
    Settings settings = Running();
    for (int i = 0; i < 10 && !settings.pause; ++i) player.Step(&settings);
    EXPECT_EQ(settings.pause, 1);
    ASSERT_EQ(player.Report().size(), 2u);
    EXPECT_EQ(player.Report()[0] + " " + player.Report()[1],
              "body 1 \"runaway\" left the region the scene format holds (position (1e+06, 0)) "
              "at step 2; it was taken out of the simulation");
    std::string saved, error;
    ASSERT_TRUE(player.SaveSnapshot(&saved, &error)) << error;
    Worldsnap reader(false);
    std::unique_ptr<b2World> world(reader.readFromFile(saved.c_str(), error));
    EXPECT_TRUE(world) << error;
}

TEST_F(Player, ASnapshotThatCannotBeWrittenSaysWhyAndLeavesNothing) {
    WriteScene(scene, -5.0f);
    ScenePlayer player(scene);
    ASSERT_TRUE(player.SceneLoaded());
    // The scene's folder went away.
    std::filesystem::remove_all(dir.path());
    std::string saved, error;
    EXPECT_FALSE(player.SaveSnapshot(&saved, &error));
    EXPECT_NE(error.find("cannot create"), std::string::npos) << error;
}

namespace {

bool IsColour(const Rgb& c, int r, int g, int b) {
    return std::abs(c.r - r) < 20 && std::abs(c.g - g) < 20 && std::abs(c.b - b) < 20;
}

// A reload says what it did; a changed picture reloads the scene; a removed file is said so;
// F5 reads the file now.
TEST_F(Player, ReloadSaysWhatItDidAndWatchesThePictures) {
    WriteScene(scene, -5.0f);
    ScenePlayer player(scene);
    ASSERT_TRUE(player.SceneLoaded());
    EXPECT_EQ(player.Notice(), "");

    WriteScene(scene, -3.0f);
    player.ReloadIfChanged();
    ASSERT_TRUE(player.ReloadIfChanged());
    EXPECT_EQ(player.Notice(), "Reloaded scene.json");

    // The picture turns red on disk: once it has settled the scene is read again with it.
    WriteSolidBitmap(dir.path() + "/green.bmp", 255, 0, 0);
    EXPECT_FALSE(player.ReloadIfChanged());
    EXPECT_TRUE(player.ReloadIfChanged());
    EXPECT_EQ(player.ReloadCount(), 2);
    Settings settings = Running();
    settings.pause = 1;
    ClearView();
    player.Step(&settings);
    EXPECT_TRUE(IsColour(PixelAt(-3.0f, 4.0f), 255, 0, 0)) << PixelAt(-3.0f, 4.0f);

    // Removed: the world stays and the notice says why.
    std::filesystem::remove(scene);
    player.ReloadIfChanged();
    EXPECT_FALSE(player.ReloadIfChanged());
    EXPECT_EQ(player.Notice(), "scene.json was removed; the running world stays");
    EXPECT_TRUE(player.SceneLoaded());

    // Back, and F5 reads it at once, away from the frame; the next frame takes the world.
    WriteScene(scene, 2.0f);
    player.Reload();
    EXPECT_EQ(player.Notice(), "Reading scene.json ...");
    ASSERT_TRUE(player.WaitForRead(k_readDeadline));
    player.Step(&settings);
    EXPECT_EQ(player.ReloadCount(), 3);
    EXPECT_EQ(player.Notice(), "Reloaded scene.json");
}

// A record as a person writes it (file, body, centre, scale; no mesh, no opacity) is drawn on
// its body, and a picture that cannot be used is named in the window.
TEST_F(Player, AHandWrittenRecordIsDrawnAndAMissingPictureIsShown) {
    std::ofstream(scene) << R"({"body": [
        {"type": 0, "position": {"x": -3, "y": 4}},
        {"type": 0, "position": {"x": 5, "y": 4},
         "fixture": [{"circle": {"radius": 1}}]}],
      "image": [{"file": "green.bmp", "body": 0, "center": 0, "scale": 2},
                {"file": "gone.png", "body": 1, "center": 0, "scale": 2}]})";
    testing::internal::CaptureStderr();
    ScenePlayer player(scene);
    const std::string err = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(player.SceneLoaded());
    EXPECT_NE(err.find("gone.png': No such file or directory"), std::string::npos) << err;
    ASSERT_EQ(player.Report().size(), 1u);
    EXPECT_EQ(player.Report()[0], "Picture 'gone.png' not drawn: No such file or directory");
    Settings settings = Running();
    settings.pause = 1;
    ClearView();
    player.Step(&settings);
    EXPECT_TRUE(IsGreen(PixelAt(-3.5f, 3.5f)));
    EXPECT_TRUE(IsGreen(PixelAt(-2.5f, 4.5f)));
    // The body whose picture is missing is drawn as a solid shape.
    EXPECT_FALSE(IsColour(PixelAt(5.0f, 4.0f), 0, 0, 0)) << PixelAt(5.0f, 4.0f);
}

// A picture that cannot be used is named once in the window and once on stderr per real file,
// however many records name it by whatever path.
TEST_F(Player, ARefusedPictureIsReportedOncePerRealFile) {
    std::filesystem::create_directories(dir.path() + "/sub");
    std::ofstream(dir.path() + "/text.jpg") << "just text";
    std::ofstream(scene) << R"({"body": [{"type": 0, "position": {"x": -3, "y": 4}}],
      "image": [{"file": "gone.png", "body": 0, "scale": 2},
                {"file": "./gone.png", "body": 0, "scale": 2},
                {"file": "sub/../gone.png", "body": 0, "scale": 2},
                {"file": "text.jpg", "body": 0, "scale": 2},
                {"file": "sub//../text.jpg", "body": 0, "scale": 2},
                {"file": ")" + dir.path() +
                                R"(/gone.png", "body": 0, "scale": 2}]})";
    testing::internal::CaptureStderr();
    ScenePlayer player(scene);
    const std::string err = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(player.SceneLoaded());
    const std::vector<std::string> expected = {
        "Picture 'gone.png' not drawn: No such file or directory",
        "Picture 'text.jpg' not drawn: it is not a BMP, PNG or JPEG file"};
    EXPECT_EQ(player.Report(), expected);
    size_t notices = 0;
    for (size_t at = err.find("Could not load image file"); at != std::string::npos;
         at = err.find("Could not load image file", at + 1))
        ++notices;
    EXPECT_EQ(notices, 2u) << err;
}

}  // namespace

namespace {

// A scene reader for the player that reads the file and then holds the read until the test lets
// it go; it counts the reads and the most that ran at once. Shared, so that it outlives whatever
// holds it.
struct HeldReads {
    std::mutex mutex;
    std::condition_variable changed;
    bool released = false;
    int started = 0;
    int filesRead = 0;
    int ended = 0;
    int inside = 0;
    int mostInside = 0;

    static ScenePlayer::SceneReader ReaderOf(const std::shared_ptr<HeldReads>& held) {
        return [held](Worldsnap& registry, const std::string& path, std::string& error) {
            std::unique_lock<std::mutex> lock(held->mutex);
            ++held->started;
            held->mostInside = std::max(held->mostInside, ++held->inside);
            lock.unlock();
            b2World* world = registry.readFromFile(path.c_str(), error);
            lock.lock();
            ++held->filesRead;
            held->changed.notify_all();
            held->changed.wait(lock, [&] { return held->released; });
            --held->inside;
            ++held->ended;
            held->changed.notify_all();
            return world;
        };
    }
    // Until `reads` reads have read their file.
    bool WaitFilesRead(int reads) {
        std::unique_lock<std::mutex> lock(mutex);
        return changed.wait_for(lock, k_readDeadline, [&] { return filesRead >= reads; });
    }
    void Release() {
        std::lock_guard<std::mutex> lock(mutex);
        released = true;
        changed.notify_all();
    }
    int Started() {
        std::lock_guard<std::mutex> lock(mutex);
        return started;
    }
    int Ended() {
        std::lock_guard<std::mutex> lock(mutex);
        return ended;
    }
};

const b2Body* BoxOf(const ScenePlayer& player) {
    for (const b2Body* b = player.World()->GetBodyList(); b; b = b->GetNext())
        if (b->GetType() == b2_dynamicBody && b->GetFixtureList()->GetType() == b2Shape::e_polygon)
            return b;
    return nullptr;
}

}  // namespace

// While a reload reads the file the running world goes on being stepped and drawn, and the
// window says so; F5 again meanwhile reads once more after it, never two at once.
TEST_F(Player, AReloadReadsAwayFromTheFrameWhileTheRunningWorldGoesOn) {
    WriteScene(scene, -5.0f);
    ScenePlayer player(scene);
    ASSERT_TRUE(player.SceneLoaded());
    auto held = std::make_shared<HeldReads>();
    player.SetSceneReader(HeldReads::ReaderOf(held));

    WriteScene(scene, -3.0f);
    player.Reload();
    ASSERT_TRUE(held->WaitFilesRead(1));
    player.Reload();
    Settings settings = Running();
    const int32 stepsBefore = player.StepCount();
    for (int i = 0; i < 5; ++i) {
        ClearView();
        player.Step(&settings);
    }
    EXPECT_TRUE(player.ReadPending());
    EXPECT_EQ(player.StepCount(), stepsBefore + 5);
    const b2Body* box = BoxOf(player);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->GetPosition().x, -5.0f);
    EXPECT_LT(box->GetPosition().y, 4.0f);  // falling
    EXPECT_TRUE(IsGreen(PixelAt(box->GetPosition().x, box->GetPosition().y)));
    EXPECT_EQ(player.Notice(), "Reading scene.json ...");
    EXPECT_EQ(player.ReloadCount(), 0);

    held->Release();
    // The first read is taken by a frame, which starts the one F5 asked for meanwhile.
    for (int reads = 1; reads <= 2; ++reads) {
        ASSERT_TRUE(player.WaitForRead(k_readDeadline));
        ClearView();
        player.Step(&settings);
        EXPECT_EQ(player.ReloadCount(), reads);
    }
    ASSERT_TRUE(player.WaitForRead(k_readDeadline));
    player.Step(&settings);
    EXPECT_FALSE(player.ReadPending());
    EXPECT_EQ(held->Ended(), 2);
    EXPECT_EQ(held->Started(), 2);
    EXPECT_EQ(held->mostInside, 1);
    EXPECT_EQ(player.Notice(), "Reloaded scene.json");
    box = BoxOf(player);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->GetPosition().x, -3.0f);
    EXPECT_TRUE(player.Report().empty());
}

// A reload decodes its pictures where it reads the file, away from the frame; the frame only
// uploads them. The picture is spoilt on disk after the read has ended and before a frame takes
// the new world: that frame still shows the picture as it was read.
TEST_F(Player, AReloadDecodesItsPicturesAwayFromTheFrame) {
    WriteScene(scene, -5.0f);
    ScenePlayer player(scene);
    ASSERT_EQ(player.Pictures().size(), 1u);
    WriteScene(scene, -3.0f);
    player.Reload();
    ASSERT_TRUE(player.WaitForRead(k_readDeadline));
    std::ofstream(dir.path() + "/green.bmp", std::ios::trunc) << "no longer a picture";

    Settings settings = Running();
    settings.pause = 1;
    ClearView();
    player.Step(&settings);
    EXPECT_EQ(player.ReloadCount(), 1);
    EXPECT_EQ(player.Report(), std::vector<std::string>());
    ASSERT_EQ(player.Pictures().size(), 1u);
    EXPECT_NE(player.Pictures()[0]->textureId, 0u);
    EXPECT_TRUE(IsGreen(PixelAt(-3.0f, 4.0f))) << PixelAt(-3.0f, 4.0f);
}

// A file changed while it is being read is read again once that read has ended.
TEST_F(Player, AChangeDuringAReadIsReadAfterIt) {
    WriteScene(scene, -5.0f);
    ScenePlayer player(scene);
    static ScenePlayer::TimePoint now;
    player.SetClock([] { return now; });
    auto held = std::make_shared<HeldReads>();
    player.SetSceneReader(HeldReads::ReaderOf(held));
    Settings settings = Running();
    settings.pause = 1;
    auto frame = [&] {
        now += ScenePlayer::k_watchPeriod;
        player.Step(&settings);
    };

    WriteScene(scene, -3.0f);
    frame();  // seen changing
    frame();  // settled: the read starts
    ASSERT_TRUE(held->WaitFilesRead(1));
    WriteScene(scene, 2.0f);
    for (int i = 0; i < 3; ++i) frame();
    EXPECT_EQ(held->Started(), 1);

    held->Release();
    ASSERT_TRUE(player.WaitForRead(k_readDeadline));
    frame();  // the world of -3 goes in, and the file is seen changed since
    EXPECT_EQ(BoxOf(player)->GetPosition().x, -3.0f);
    frame();  // settled: read again
    ASSERT_TRUE(player.WaitForRead(k_readDeadline));
    frame();
    EXPECT_EQ(player.ReloadCount(), 2);
    EXPECT_EQ(BoxOf(player)->GetPosition().x, 2.0f);
}

// A file that cannot be read, read away from the frame, keeps the running world and says why.
TEST_F(Player, ABrokenFileReadAwayFromTheFrameKeepsTheWorldAndSaysWhy) {
    WriteScene(scene, -5.0f);
    ScenePlayer player(scene);
    auto held = std::make_shared<HeldReads>();
    player.SetSceneReader(HeldReads::ReaderOf(held));
    std::ofstream(scene, std::ios::trunc) << "{ \"body\": [ {\"type\"";
    player.Reload();
    Settings settings = Running();
    settings.pause = 1;
    player.Step(&settings);
    held->Release();
    ASSERT_TRUE(player.WaitForRead(k_readDeadline));
    testing::internal::CaptureStderr();
    player.Step(&settings);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find(scene), std::string::npos) << err;
    EXPECT_FALSE(player.ReadPending());
    EXPECT_EQ(player.ReloadCount(), 0);
    ASSERT_GE(player.Report().size(), 2u);
    EXPECT_EQ(player.Report()[0], "Could not reload the scene file; the running world stays.");
    EXPECT_EQ(player.Notice(), "");
    ASSERT_NE(BoxOf(player), nullptr);
    EXPECT_EQ(BoxOf(player)->GetPosition().x, -5.0f);
    EXPECT_EQ(player.Pictures().size(), 1u);
}

// A player that goes (another test chosen, the program quits) while a read runs waits for the
// read and lets its world go. The read is still held when the destructor starts: a player built
// on this one (as the demo is) lets it go from its own destructor, which runs first.
TEST_F(Player, APlayerDestroyedDuringAReadWaitsForItCleanly) {
    struct ReleasingPlayer : ScenePlayer {
        ReleasingPlayer(const std::string& path, std::shared_ptr<HeldReads> held)
            : ScenePlayer(path), m_held(std::move(held)) {}
        ~ReleasingPlayer() override {
            EXPECT_EQ(m_held->Ended(), 0);
            m_held->Release();
        }
        std::shared_ptr<HeldReads> m_held;
    };
    WriteScene(scene, -5.0f);
    auto held = std::make_shared<HeldReads>();
    {
        ReleasingPlayer player(scene, held);
        player.SetSceneReader(HeldReads::ReaderOf(held));
        player.Reload();
        ASSERT_TRUE(held->WaitFilesRead(1));
        Settings settings = Running();
        player.Step(&settings);
        EXPECT_TRUE(player.ReadPending());
    }
    EXPECT_EQ(held->Ended(), 1);
}

// A test built on the player gets its frame's stages in one order: before the world's step, after
// it, the picture layer (asked whether or not Pictures is on), its overlay lines, and the end of
// the frame. Each is told whether this frame steps the world as it stood before the step, which
// clears a single step.
TEST_F(Player, AFrameRunsTheHooksInItsOrder) {
    struct Recording : ScenePlayer {
        explicit Recording(const std::string& path) : ScenePlayer(path, SceneReportStyle{}) {
            ReadFirst();
        }
        void BeforeStep(const Settings&, bool running) override {
            Note("before", running);
            heightBefore = BoxOf(*this)->GetPosition().y;
        }
        void AfterStep(const Settings&, bool running) override {
            Note("after", running);
            heightAfter = BoxOf(*this)->GetPosition().y;
        }
        void DrawPictureLayer(const Settings& settings, bool running) override {
            Note("pictures", running);
            ScenePlayer::DrawPictureLayer(settings, running);
        }
        std::vector<std::string> OverlayLines() const override {
            calls.push_back("lines");
            return {"own line"};
        }
        void AfterFrame(const Settings&) override { calls.push_back("end"); }
        void Note(const std::string& stage, bool running) {
            calls.push_back(stage + (running ? " running" : " still"));
        }
        mutable std::vector<std::string> calls;
        float heightBefore = 0.0f;
        float heightAfter = 0.0f;
    };
    struct Case {
        int pause;
        int singleStep;
        int drawPictures;
        bool running;
    };
    const Case cases[] = {{0, 0, 1, true}, {1, 0, 1, false}, {1, 1, 1, true}, {0, 0, 0, true}};
    WriteScene(scene, -5.0f);
    for (const Case& c : cases) {
        SCOPED_TRACE("pause " + std::to_string(c.pause) + ", single step " +
                     std::to_string(c.singleStep) + ", pictures " + std::to_string(c.drawPictures));
        Recording player(scene);
        Settings settings = Running();
        settings.pause = c.pause;
        settings.singleStep = c.singleStep;
        settings.drawPictures = c.drawPictures;
        ClearView();
        player.Step(&settings);
        const std::string state = c.running ? " running" : " still";
        EXPECT_EQ(player.calls, (std::vector<std::string>{"before" + state, "after" + state,
                                                          "pictures" + state, "lines", "end"}));
        if (c.running)
            EXPECT_LT(player.heightAfter, player.heightBefore);
        else
            EXPECT_EQ(player.heightAfter, player.heightBefore);
        // The base picture layer still draws the box's picture when Pictures is on.
        EXPECT_EQ(IsGreen(PixelAt(-5.0f, player.heightAfter)), c.drawPictures != 0);
    }
}
