// The demo test in a real GL window: construction from the committed scene, the step's order
// and running flag, keys and restarts, arrival, drawing of tints and jet images, and the failure
// paths (no scene, unreadable scene, scenes that lack the demo's names).

#include <GL/gl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>

#include "Flight.h"
#include "GlTestWindow.h"
#include "SkyrigPlatform.h"
#include "TempDir.h"
#include "Worldsnap.h"
#include "WorldsnapImage_OpenGL.h"

namespace {

constexpr int k_size = 256;

// Each test's SetUp calls this before any GL call, so every drawing test has a window of k_size by
// k_size pixels to draw into.
void OpenWindow() {
    GlTestWindow::Open(k_size, k_size, "demo-platform-test");
}

// Black window showing the world square of side `extent` centred on `centre`.
void ClearAndLookAt(const b2Vec2& centre, float extent) {
    // The view runs from centre minus half the extent to centre plus half, on both axes: centre
    // (0, 20) with extent 50 shows x from -25 to 25 and y from -5 to 45.
    GlTestWindow::ClearAndShow(centre.x - extent / 2, centre.x + extent / 2, centre.y - extent / 2,
                               centre.y + extent / 2);
    // As the step's background stage leaves it for the images drawn after it.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

// The colour is read through the view set by the last ClearAndLookAt, so a read must follow
// drawing done under that same view.
Rgb PixelAt(const b2Vec2& world) {
    return GlTestWindow::PixelAt(world.x, world.y);
}

// Runs the test body in another working directory and comes back.
class InDirectory {
public:
    // The current directory is saved before changing it. If getcwd fails, the saved path is
    // emptied, chdir on the empty path fails, and the destructor reports that through perror.
    explicit InDirectory(const std::string& dir) {
        if (!getcwd(m_previous, sizeof m_previous)) m_previous[0] = '\0';
        // Only the chdir result is kept. Tests assert ok() before building a demo, because the
        // demo and the reader open skyrig.json relative to the working directory.
        m_ok = chdir(dir.c_str()) == 0;
    }
    // Locals are destroyed in reverse order. A demo declared after this object is gone before the
    // directory is restored, and a TempDir declared before it is destroyed only after the process
    // has left that directory.
    ~InDirectory() {
        if (chdir(m_previous) != 0) perror("chdir");
    }
    bool ok() const { return m_ok; }

private:
    char m_previous[4096];
    bool m_ok;
};

// The committed assets come from under the source root named by the SKYRIG_SOURCE_DIR environment
// variable. Tests that run there load the committed skyrig.json.
std::string AssetsDir() {
    return std::string(getenv("SKYRIG_SOURCE_DIR")) + "/assets";
}

// Only hz is set, so each step advances the world by 1/60 s. Tests switch to paused or single-step
// operation by setting pause or singleStep themselves.
Settings RunningSettings() {
    Settings settings;
    settings.hz = 60.0f;
    return settings;
}

// The target mode is read and set through static calls and outlives a single demo. SetUp and
// TearDown put it back to None so no test inherits another's mode.
class Platform : public ::testing::Test {
protected:
    void SetUp() override {
        OpenWindow();
        SkyrigPlatform::SetMode(TargetMode::None);
    }
    void TearDown() override { SkyrigPlatform::SetMode(TargetMode::None); }
};

TEST_F(Platform, CommittedSceneIsLoadedAndFoundByName) {
    InDirectory in(AssetsDir());
    ASSERT_TRUE(in.ok());
    SkyrigPlatform demo;
    ASSERT_TRUE(demo.SceneLoaded());
    ASSERT_NE(demo.PlatformBody(), nullptr);
    EXPECT_EQ(demo.PlatformBody()->GetType(), b2_dynamicBody);
    // The committed scene holds four bodies found as targets, and the other tests index them from
    // 0 to 3.
    EXPECT_EQ(demo.TargetBodies().size(), 4u);
    EXPECT_NE(demo.DynamicTargetBody(), nullptr);
    const DemoSnapshot snapshot = demo.Snapshot();
    EXPECT_EQ(snapshot.targetIndex, 0);
    EXPECT_EQ(snapshot.powers.rotary, 0.0f);
    EXPECT_EQ(snapshot.powers.directionalA, 0.0f);
    EXPECT_EQ(snapshot.powers.directionalB, 0.0f);
    // A fresh demo starts its smoke ring at index 0 with every record dead (life 0).
    EXPECT_EQ(demo.SmokeRing().NextIndex(), 0);
    for (const Particle& particle : demo.SmokeRing().Particles()) ASSERT_EQ(particle.life, 0.0f);
    // The snapshot reads the scene's bodies.
    EXPECT_TRUE(snapshot.hasPlatform);
    EXPECT_EQ(snapshot.position, demo.PlatformBody()->GetPosition());
    EXPECT_EQ(snapshot.angle, demo.PlatformBody()->GetAngle());
    EXPECT_TRUE(snapshot.hasTarget);
    EXPECT_EQ(snapshot.target, demo.TargetBodies()[0]->GetPosition());
    EXPECT_TRUE(snapshot.hasDynamicTarget);
    EXPECT_EQ(snapshot.dynamicTarget, demo.DynamicTargetBody()->GetPosition());
    EXPECT_EQ(snapshot.mode, TargetMode::None);

    // The loaded world took the base world's place, with the test as its contact listener and
    // one of the scene's own static bodies as the mouse joint's ground: no body was added, so a
    // snapshot holds what the file holds.
    EXPECT_EQ(demo.GroundBody()->GetWorld(), demo.World());
    EXPECT_EQ(demo.GroundBody()->GetType(), b2_staticBody);
    EXPECT_EQ(demo.PlatformBody()->GetWorld(), demo.World());
    // m_contactListener is the contact manager's public field. Comparing it with the demo's
    // address shows the demo registered itself on the loaded world.
    EXPECT_EQ(demo.World()->GetContactManager().m_contactListener, &demo);
    Worldsnap reader(false);
    std::string error;
    // A second, independent read of the same file gives the body count the demo's world must
    // match.
    std::unique_ptr<b2World> read(reader.readFromFile("skyrig.json", error));
    ASSERT_TRUE(read) << error;
    // Equal counts mean the demo created no body of its own, such as a separate ground body for
    // the mouse joint.
    EXPECT_EQ(demo.World()->GetBodyCount(), read->GetBodyCount());

    // Each named picture must exist, have a GL texture (OpenGL never hands out 0 as a texture
    // name) and hang on the platform body.
    for (const char* name :
         {"jetA", "jetB", "rotaryJetL", "rotaryJetR", "sphere", "lightL", "lightR"}) {
        const WorldsnapImage_OpenGL* image = demo.PictureNamed(name);
        ASSERT_NE(image, nullptr) << name;
        EXPECT_NE(image->textureId, 0u) << image->file;
        EXPECT_EQ(image->body, demo.PlatformBody()) << image->file;
        EXPECT_TRUE(demo.HasPicture(image->body));
    }
    // The scene holds three pictures under the name nozzle.
    EXPECT_EQ(demo.PicturesNamed("nozzle").size(), 3u);
    const std::vector<const WorldsnapImage_OpenGL*> backgrounds = demo.PicturesNamed("background");
    ASSERT_FALSE(backgrounds.empty());
    // The sky must come first, or it would hide everything drawn before it.
    EXPECT_EQ(backgrounds.front()->file, "sky.bmp");
    // The sky also heads the full picture list, not only the list of backgrounds.
    EXPECT_EQ(demo.Pictures().front()->file, "sky.bmp");
    ASSERT_NE(demo.SmokePicture(), nullptr);
    EXPECT_NE(demo.SmokePicture()->textureId, 0u);
    EXPECT_EQ(demo.SmokePicture()->numIndices, 6);
}

TEST_F(Platform, ModeKeySurvivesARestartWhileIndexAndSmokeReset) {
    InDirectory in(AssetsDir());
    ASSERT_TRUE(in.ok());
    auto demo = std::make_unique<SkyrigPlatform>();
    // Only lowercase 'a' cycles the mode. Uppercase 'A' leaves it at None.
    demo->Keyboard('A');
    EXPECT_EQ(SkyrigPlatform::Mode(), TargetMode::None);
    demo->Keyboard('a');
    EXPECT_EQ(SkyrigPlatform::Mode(), TargetMode::CycleStatic);
    EXPECT_EQ(demo->Snapshot().mode, TargetMode::CycleStatic);
    Settings settings = RunningSettings();
    // Thirty running steps emit smoke, so NextIndex leaves 0 and the restart below has something
    // to reset.
    for (int i = 0; i < 30; ++i) demo->Step(&settings);
    EXPECT_GT(demo->SmokeRing().NextIndex(), 0);
    // A target index of 2 makes the restart's reset of the index observable.
    demo->SetTargetIndex(2);

    // make_unique builds the new demo before the assignment deletes the old one. The static mode
    // survives both, while index and smoke start fresh.
    demo = std::make_unique<SkyrigPlatform>();
    EXPECT_EQ(SkyrigPlatform::Mode(), TargetMode::CycleStatic);
    EXPECT_EQ(demo->Snapshot().targetIndex, 0);
    EXPECT_EQ(demo->SmokeRing().NextIndex(), 0);
    for (const Particle& particle : demo->SmokeRing().Particles()) ASSERT_EQ(particle.life, 0.0f);
    // The cycle runs None, then CycleStatic, then Dynamic, then back to None.
    demo->Keyboard('a');
    EXPECT_EQ(SkyrigPlatform::Mode(), TargetMode::Dynamic);
    demo->Keyboard('a');
    EXPECT_EQ(SkyrigPlatform::Mode(), TargetMode::None);
}

TEST_F(Platform, PausedStepsChangeNothingAndASingleStepRunsOnce) {
    InDirectory in(AssetsDir());
    ASSERT_TRUE(in.ok());
    SkyrigPlatform demo;
    Settings settings = RunningSettings();
    // Twenty running steps give a state worth freezing: powers set, platform moving, smoke alive.
    for (int i = 0; i < 20; ++i) demo.Step(&settings);
    const JetPowers before = demo.Powers();
    const b2Vec2 position = demo.PlatformBody()->GetPosition();
    // This is a reference into the live ring, so reads of particles[0] below see the values after
    // later steps.
    const Smoke::Ring& particles = demo.SmokeRing().Particles();
    const int particlesBefore = demo.SmokeRing().NextIndex();
    const float life = particles[0].life;

    // With pause set, five steps must leave the step count, powers, platform height and smoke
    // exactly as they were.
    settings.pause = 1;
    for (int i = 0; i < 5; ++i) demo.Step(&settings);
    EXPECT_EQ(demo.StepCount(), 20);
    EXPECT_EQ(demo.Powers().directionalA, before.directionalA);
    EXPECT_EQ(demo.Powers().rotary, before.rotary);
    EXPECT_EQ(demo.PlatformBody()->GetPosition().y, position.y);
    EXPECT_EQ(demo.SmokeRing().NextIndex(), particlesBefore);
    EXPECT_EQ(particles[0].life, life);
    // The dynamic target stands still with the world.
    EXPECT_EQ(demo.DynamicTargetBody()->GetPosition().x, DynamicTargetPosition(20).x);

    // While still paused, singleStep set to 1 runs exactly one step, and the step clears the flag
    // back to 0.
    settings.singleStep = 1;
    demo.Step(&settings);
    EXPECT_EQ(settings.singleStep, 0);
    EXPECT_EQ(demo.StepCount(), 21);
    EXPECT_NE(demo.PlatformBody()->GetPosition().y, position.y);
    // The single step also ages the smoke, so the first record's life drops below its frozen
    // value.
    EXPECT_LT(particles[0].life, life);
}

TEST_F(Platform, DynamicTargetStartsAtTheTopOfItsCircle) {
    InDirectory in(AssetsDir());
    ASSERT_TRUE(in.ok());
    SkyrigPlatform demo;
    Settings settings = RunningSettings();
    demo.Step(&settings);
    // Placed from the step count before this step's world step: 0.
    EXPECT_FLOAT_EQ(demo.DynamicTargetBody()->GetPosition().x, 0.0f);
    // The point for step count 0 is (0, 25).
    EXPECT_FLOAT_EQ(demo.DynamicTargetBody()->GetPosition().y, 25.0f);
}

TEST_F(Platform, ArrivalAdvancesTheIndexOnlyInCycleMode) {
    InDirectory in(AssetsDir());
    ASSERT_TRUE(in.ok());
    SkyrigPlatform demo;
    // The count is used for the wrap: with 4 targets, arriving at index 3 in CycleStatic gives (3
    // + 1) % 4 = 0.
    const int count = static_cast<int>(demo.TargetBodies().size());
    Settings settings = RunningSettings();
    // Each pass puts the platform exactly on the current target at rest, so one step counts as
    // arrival. None and Dynamic run first and leave index 0; CycleStatic runs last and moves it to
    // 1.
    for (TargetMode mode : {TargetMode::None, TargetMode::Dynamic, TargetMode::CycleStatic}) {
        SkyrigPlatform::SetMode(mode);
        const int before = demo.Snapshot().targetIndex;
        const b2Vec2 target = demo.TargetBodies()[before]->GetPosition();
        demo.PlatformBody()->SetTransform(target, 0.0f);
        demo.PlatformBody()->SetLinearVelocity(b2Vec2(0, 0));
        demo.Step(&settings);
        EXPECT_EQ(demo.Snapshot().targetIndex,
                  mode == TargetMode::CycleStatic ? (before + 1) % count : before)
            << static_cast<int>(mode);
    }
    // At the last target the index wraps to the first.
    demo.SetTargetIndex(count - 1);
    // The mode is still CycleStatic from the loop's last pass, so arriving at the last target
    // wraps the index.
    demo.PlatformBody()->SetTransform(demo.TargetBodies()[count - 1]->GetPosition(), 0.0f);
    demo.Step(&settings);
    EXPECT_EQ(demo.Snapshot().targetIndex, 0);
}

TEST_F(Platform, CurrentStaticTargetIsTintedInEveryMode) {
    InDirectory in(AssetsDir());
    ASSERT_TRUE(in.ok());
    SkyrigPlatform demo;
    for (TargetMode mode : {TargetMode::None, TargetMode::CycleStatic, TargetMode::Dynamic}) {
        SkyrigPlatform::SetMode(mode);
        // Index 1 is set in every mode, so the test checks the tint for the current static target
        // even when the mode does not cycle through them.
        demo.SetTargetIndex(1);
        const b2Vec2 current = demo.TargetBodies()[1]->GetPosition();
        const b2Vec2 other = demo.TargetBodies()[2]->GetPosition();
        // The marker's ring passes 0.5 units to the right of its centre.
        const b2Vec2 ring(0.504f, 0.0f);
        // Each marker is drawn alone on a cleared black view, so the sampled pixel shows only what
        // DrawTargetPathAndBackgrounds puts at that ring.
        ClearAndLookAt(current, 4.0f);
        demo.DrawTargetPathAndBackgrounds();
        const Rgb tinted = PixelAt(current + ring);
        ClearAndLookAt(other, 4.0f);
        demo.DrawTargetPathAndBackgrounds();
        const Rgb plain = PixelAt(other + ring);
        const int m = static_cast<int>(mode);
        // The current target's ring must be mostly green with little blue. Any other target's ring
        // stays mostly blue, with red and green close together.
        EXPECT_GT(tinted.g, 150) << m;
        EXPECT_LT(tinted.b, 60) << m;
        EXPECT_GT(plain.b, 150) << m;
        EXPECT_NEAR(plain.r, plain.g, 30) << m;
    }
}

TEST_F(Platform, FlamesAndLightsFadeWithPowerAndRotaryFlameFollowsTheSign) {
    InDirectory in(AssetsDir());
    ASSERT_TRUE(in.ok());
    SkyrigPlatform demo;
    // These three points fit alpha = power / 0.15. For example, 0.075 / 0.15 = 0.5.
    EXPECT_FLOAT_EQ(JetAlpha(0.075f), 0.5f);
    EXPECT_FLOAT_EQ(JetAlpha(0.15f), 1.0f);
    EXPECT_FLOAT_EQ(JetAlpha(0.0f), 0.0f);

    b2Body* platform = demo.PlatformBody();
    const b2Vec2 p = platform->GetPosition();
    const float angle = platform->GetAngle();
    // The platform is turned to angle 0 so the local offsets below are also world offsets. The
    // last line restores the saved angle.
    platform->SetTransform(p, 0.0f);
    // Middle of jet A's flame, and the left and right rotary flames.
    const b2Vec2 flameA = p + b2Vec2(-0.5f - 0.6f * 0.7071f, -0.5f - 0.6f * 0.7071f);
    const b2Vec2 rotaryLeft = p + b2Vec2(-0.28f, -0.54f);
    const b2Vec2 rotaryRight = p + b2Vec2(0.28f, -0.54f);
    // Only directional A and rotary are set from the arguments. The view is cleared and then the
    // platform images are drawn, so each reading sees one power setting.
    auto draw = [&](float powerA, float rotary) {
        JetPowers powers;
        powers.directionalA = powerA;
        powers.rotary = rotary;
        demo.SetPowers(powers);
        ClearAndLookAt(p, 4.0f);
        demo.DrawPlatformImages();
    };
    // The brightness is r + g + b, ranging from 0 to 765.
    auto brightness = [&](const b2Vec2& at) {
        const Rgb c = PixelAt(at);
        return c.r + c.g + c.b;
    };
    draw(0.0f, 0.0f);
    const int off = brightness(flameA);
    EXPECT_LT(off, 30);
    EXPECT_LT(brightness(rotaryLeft), 30);
    EXPECT_LT(brightness(rotaryRight), 30);
    draw(0.15f, 0.0f);
    const int full = brightness(flameA);
    EXPECT_GT(full, 300);
    draw(0.075f, 0.0f);
    const int half = brightness(flameA);
    // Half power must fall strictly between the two ends. With off 0 and full 400, half has to lie
    // between 100 and 350.
    EXPECT_GT(half, off + (full - off) / 4);
    EXPECT_LT(half, full - (full - off) / 8);
    // A positive rotary command shows the left flame only, a negative one the right.
    draw(0.0f, 0.033f);
    EXPECT_GT(brightness(rotaryLeft), 150);
    EXPECT_LT(brightness(rotaryRight), 30);
    draw(0.0f, -0.033f);
    EXPECT_LT(brightness(rotaryLeft), 30);
    EXPECT_GT(brightness(rotaryRight), 150);
    platform->SetTransform(p, angle);
}

TEST_F(Platform, SmokeSquaresFadeWithLifeAndEveryRecordAdvancesOnlyWhileRunning) {
    InDirectory in(AssetsDir());
    ASSERT_TRUE(in.ok());
    SkyrigPlatform demo;
    ASSERT_NE(demo.SmokePicture(), nullptr);
    Smoke& smoke = demo.SmokeRing();
    Smoke::Ring& particles = smoke.Particles();
    const b2Vec2 centre(40.0f, 40.0f);  // clear of every picture of the scene
    // Every record is reset to a dead size-1 particle far off at (-50, -50). Record 7 is then lit
    // at the centre, moving +6 in x. Record 300 is small, off-screen and nearly dead, to show that
    // undrawn records still advance.
    auto drawOne = [&](float life, bool running) {
        for (Particle& particle : particles)
            particle = Particle{1.0f, b2Vec2(-50, -50), b2Vec2(0, 0), 0};
        particles[7] = Particle{1.0f, centre, b2Vec2(6.0f, 0.0f), life};
        particles[300] = Particle{0.25f, b2Vec2(-50, -50), b2Vec2(0.0f, 3.0f), 0.001f};
        ClearAndLookAt(centre, 4.0f);
        // Blending is on and the colour is white, so the pixel at the centre reflects how strongly
        // the smoke picture covers the black background.
        glEnable(GL_BLEND);
        glColor3f(1, 1, 1);
        // When the running argument is false, the draw leaves every record as it was.
        demo.DrawSmoke(60.0f, running, true);
        const Rgb c = PixelAt(centre);
        return c.r + c.g + c.b;
    };
    const int young = drawOne(1.0f, false);
    const int fading = drawOne(0.25f, false);
    const int faded = drawOne(0.001f, false);
    // As an example of the bounds, a young reading of 400 requires a fading reading between 50 and
    // 200, and a nearly dead particle must leave the pixel black.
    EXPECT_GT(young, 300);
    EXPECT_GT(fading, young / 8);
    EXPECT_LT(fading, young / 2);
    EXPECT_EQ(faded, 0);
    // Paused: nothing moves or fades.
    EXPECT_EQ(particles[7].life, 0.001f);
    EXPECT_EQ(particles[7].position.x, centre.x);

    // Running: every record advances by 1 / 60 s, the drawn ones and the faded ones alike.
    drawOne(1.0f, true);
    // One running draw at 60 advances each record by one 1/60 s step, so life 1 becomes 1 ×
    // k_particleLifeDecay.
    EXPECT_FLOAT_EQ(particles[7].life, k_particleLifeDecay);
    // The position moves by the old velocity times the step: 6 / 60 = 0.1.
    EXPECT_FLOAT_EQ(particles[7].position.x, centre.x + 0.1f);
    EXPECT_FLOAT_EQ(particles[7].velocity.x, 6.0f * k_particleVelocityDecay);
    // Record 300 lies off-screen yet decays all the same.
    EXPECT_FLOAT_EQ(particles[300].life, 0.001f * k_particleLifeDecay);
    // The y position moves by 3 / 60 = 0.05.
    EXPECT_FLOAT_EQ(particles[300].position.y, -50.0f + 0.05f);
    for (Particle& particle : particles) particle = Particle{};
}

// Writes a scene holding only the named bodies asked for, with no images.
void WriteFixtureScene(const std::string& path, bool platform, bool targets, bool dynamicTarget,
                       b2BodyType platformType = b2_dynamicBody) {
    // Any combination of the three kinds of named body can be written. The demo finds bodies only
    // through these names.
    b2World world(b2Vec2(0, -10));
    Worldsnap writer(false);
    if (platform) {
        // The platform is a circle of radius 0.45 and density 0.5 at (0, 20). Its type can be
        // changed to test a static platform.
        b2BodyDef bd;
        bd.type = platformType;
        bd.position.Set(0, 20);
        b2Body* body = world.CreateBody(&bd);
        b2CircleShape circle;
        circle.m_radius = 0.45f;
        body->CreateFixture(&circle, 0.5f);
        writer.setBodyName(body, "platform");
    }
    if (targets) {
        // The two targets are default (static) bodies at x = -5 and x = 5, at the platform's
        // height.
        for (float x : {-5.0f, 5.0f}) {
            b2BodyDef bd;
            bd.position.Set(x, 20);
            writer.setBodyName(world.CreateBody(&bd), "target");
        }
    }
    if (dynamicTarget) {
        // The dynamic target is a default body at the origin, with no shape.
        b2BodyDef bd;
        writer.setBodyName(world.CreateBody(&bd), "dynamicTarget");
    }
    ASSERT_TRUE(writer.writeToFile(&world, path.c_str()));
}

// Every stage in every mode, running and paused, and the keys.
void StepThroughAllModes(SkyrigPlatform& demo) {
    Settings settings = RunningSettings();
    // Each pass runs 60 counted steps, one paused step that is not counted, then presses 'a'.
    // Three passes give 180 steps and move the mode from None through CycleStatic and Dynamic back
    // to None.
    for (int mode = 0; mode < 3; ++mode) {
        for (int i = 0; i < 60; ++i) demo.Step(&settings);
        settings.pause = 1;
        demo.Step(&settings);
        settings.pause = 0;
        demo.Keyboard('a');
    }
}

TEST_F(Platform, MissingOrUnreadableSceneKeepsTheBaseWorldAndSaysSoOnce) {
    struct Case {
        const char* contents;  // null: no file
        const char* reason;    // part of the reader's message
    };
    // The three cases are: no file at all, text that is not JSON, and valid JSON that is an array
    // rather than a scene.
    const Case cases[] = {{nullptr, "Could not open file 'skyrig.json'"},
                          {"{ not json", "Failed to parse 'skyrig.json'"},
                          {"[1, 2]", "Invalid scene 'skyrig.json'"}};
    for (const Case& c : cases) {
        const char* contents = c.contents;
        TempDir dir("skyrig-demo");
        // The temporary stream is flushed and closed at the end of this statement, before the demo
        // tries to read the file.
        if (contents) std::ofstream(dir.path() + "/skyrig.json") << contents;
        InDirectory in(dir.path());
        ASSERT_TRUE(in.ok());
        // Both streams are captured around the constructor alone, so the output checked is the
        // load's only.
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        auto demo = std::make_unique<SkyrigPlatform>();
        const std::string err = testing::internal::GetCapturedStderr();
        const std::string out = testing::internal::GetCapturedStdout();
        // The demo's own message is the single line on stdout.
        EXPECT_EQ(out, "Could not load JSON file.\n") << (contents ? contents : "missing");
        // The reader's own message goes to stderr and, under the first line, to the overlay.
        EXPECT_NE(err.find(c.reason), std::string::npos) << err;
        const std::vector<std::string>& report = demo->Report();
        // The overlay report must hold at least the demo's line followed by the reader's reason.
        ASSERT_GE(report.size(), 2u);
        EXPECT_EQ(report[0], "Could not load JSON file.");
        EXPECT_NE(report[1].find(c.reason), std::string::npos) << report[1];
        for (const std::string& line : report) EXPECT_LE(line.size(), 96u) << line;
        EXPECT_FALSE(demo->SceneLoaded());
        // Without a scene, the demo keeps the base world: one body and gravity of -10 in y.
        EXPECT_EQ(demo->World()->GetBodyCount(), 1);  // the base world's ground body
        EXPECT_EQ(demo->World()->GetGravity().y, -10.0f);
        EXPECT_EQ(demo->PlatformBody(), nullptr);
        EXPECT_FALSE(demo->Snapshot().hasPlatform);
        EXPECT_EQ(demo->SmokePicture(), nullptr);
        ClearAndLookAt(b2Vec2(0, 20), 50.0f);
        // Running every mode with no platform or targets must still count all 180 steps and end
        // the cycle at None.
        StepThroughAllModes(*demo);
        EXPECT_EQ(demo->StepCount(), 180);
        EXPECT_EQ(SkyrigPlatform::Mode(), TargetMode::None);
    }
}

// The name becomes the test's parameter name. The three flags choose which named bodies
// WriteFixtureScene writes.
struct PartialScene {
    const char* name;
    bool platform, targets, dynamicTarget;
};

// Platform's SetUp and TearDown, which open the window and reset the mode, also run for each
// parameter.
class PartialScenes : public Platform, public ::testing::WithParamInterface<PartialScene> {};

TEST_P(PartialScenes, RunWithoutUsingWhatIsMissing) {
    const PartialScene c = GetParam();
    TempDir dir("skyrig-demo");
    WriteFixtureScene(dir.path() + "/skyrig.json", c.platform, c.targets, c.dynamicTarget);
    InDirectory in(dir.path());
    ASSERT_TRUE(in.ok());
    // Stdout is captured to show that a scene lacking some names still counts as loaded, with no
    // load message.
    testing::internal::CaptureStdout();
    SkyrigPlatform demo;
    const std::string out = testing::internal::GetCapturedStdout();
    ASSERT_TRUE(demo.SceneLoaded());
    EXPECT_EQ(out.find("Could not load JSON file."), std::string::npos);
    EXPECT_EQ(demo.PlatformBody() != nullptr, c.platform);
    EXPECT_EQ(demo.TargetBodies().empty(), !c.targets);
    EXPECT_EQ(demo.DynamicTargetBody() != nullptr, c.dynamicTarget);
    const DemoSnapshot snapshot = demo.Snapshot();
    EXPECT_EQ(snapshot.hasPlatform, c.platform);
    EXPECT_EQ(snapshot.hasTarget, c.targets);
    EXPECT_EQ(snapshot.hasDynamicTarget, c.dynamicTarget);
    // Fixture scenes carry no images, so no pictures are found under any name.
    EXPECT_EQ(demo.PictureNamed("sphere"), nullptr);
    EXPECT_TRUE(demo.PicturesNamed("background").empty());
    ClearAndLookAt(b2Vec2(0, 20), 50.0f);
    StepThroughAllModes(demo);
    EXPECT_EQ(demo.StepCount(), 180);
    if (c.platform) {
        // Whatever the mode, a missing target leaves the platform holding its place in the air.
        const b2Vec2 p = demo.PlatformBody()->GetPosition();
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
        // Starting at y = 20 under gravity of -10, being above 10 after 180 steps shows the
        // platform was held up rather than left to fall.
        EXPECT_GT(p.y, 10.0f);
    } else {
        // With no platform there are no jets to make smoke and no arrival to move the index.
        EXPECT_EQ(demo.SmokeRing().NextIndex(), 0);
        EXPECT_EQ(demo.Snapshot().targetIndex, 0);
    }
}

// Each name becomes the test's suffix, for example
// Cases/PartialScenes.RunWithoutUsingWhatIsMissing/platformOnly.
INSTANTIATE_TEST_SUITE_P(Cases, PartialScenes,
                         ::testing::Values(PartialScene{"nothing", false, false, false},
                                           PartialScene{"platformOnly", true, false, false},
                                           PartialScene{"noDynamicTarget", true, true, false},
                                           PartialScene{"noStaticTargets", true, false, true},
                                           PartialScene{"noPlatform", false, true, true}),
                         [](const ::testing::TestParamInfo<PartialScene>& info) {
                             return info.param.name;
                         });

TEST_F(Platform, AChangedSceneFileIsReadAgainAndItsBodiesFoundAnew) {
    TempDir dir("skyrig-demo");
    const std::string path = dir.path() + "/skyrig.json";
    WriteFixtureScene(path, true, false, false);
    InDirectory in(dir.path());
    ASSERT_TRUE(in.ok());
    SkyrigPlatform demo;
    ASSERT_NE(demo.PlatformBody(), nullptr);
    EXPECT_TRUE(demo.TargetBodies().empty());
    // An unchanged file is not read again.
    EXPECT_FALSE(demo.ReloadIfChanged());

    WriteFixtureScene(path, true, true, true, b2_staticBody);
    EXPECT_FALSE(demo.ReloadIfChanged());  // seen changing: wait for it to settle
    // The next call, after the change was seen, reads the file and counts one reload.
    EXPECT_TRUE(demo.ReloadIfChanged());
    EXPECT_EQ(demo.ReloadCount(), 1);
    ASSERT_NE(demo.PlatformBody(), nullptr);
    // The platform is looked up in the newly read world, not kept from the old one, which is why
    // its type is now static.
    EXPECT_EQ(demo.PlatformBody()->GetWorld(), demo.World());
    EXPECT_EQ(demo.PlatformBody()->GetType(), b2_staticBody);
    EXPECT_EQ(demo.TargetBodies().size(), 2u);
    EXPECT_NE(demo.DynamicTargetBody(), nullptr);
    // Cycling through the two new targets for a few steps shows the fresh target list is in use.
    SkyrigPlatform::SetMode(TargetMode::CycleStatic);
    Settings settings = RunningSettings();
    ClearAndLookAt(b2Vec2(0, 20), 50.0f);
    for (int i = 0; i < 5; ++i) demo.Step(&settings);
    EXPECT_TRUE(demo.Snapshot().hasTarget);
}

TEST_F(Platform, StaticPlatformHasItsPowersStoredButDoesNotMove) {
    TempDir dir("skyrig-demo");
    // A static platform can still be driven; its jet powers are stored even though it cannot move.
    WriteFixtureScene(dir.path() + "/skyrig.json", true, true, true, b2_staticBody);
    InDirectory in(dir.path());
    ASSERT_TRUE(in.ok());
    SkyrigPlatform demo;
    // The first target is 5 units to the side: one directional jet fires, the other stays off.
    SkyrigPlatform::SetMode(TargetMode::CycleStatic);
    Settings settings = RunningSettings();
    ClearAndLookAt(b2Vec2(0, 20), 50.0f);
    demo.Step(&settings);
    const b2Vec2 target = demo.TargetBodies()[0]->GetPosition();
    const JetPowers powers = demo.Powers();
    // The order of the two fixture targets is not assumed, so the expected jet is chosen from the
    // side the first target lies on.
    EXPECT_GT(target.x > 0 ? powers.directionalA : powers.directionalB, 0.0f);
    // A static body keeps the exact place the fixture wrote, (0, 20).
    EXPECT_EQ(demo.PlatformBody()->GetPosition().x, 0.0f);
    EXPECT_EQ(demo.PlatformBody()->GetPosition().y, 20.0f);
}

}  // namespace
