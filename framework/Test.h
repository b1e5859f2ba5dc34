#pragma once

#include <box2d/box2d.h>

#include <memory>
#include <string>
#include <vector>

#include "Render.h"
#include "Settings.h"

class Test;

// One contact point recorded while the world steps.
struct ContactPoint {
    b2Fixture* fixtureA;
    b2Fixture* fixtureB;
    b2Vec2 normal;
    b2Vec2 position;
    b2PointState state;
    float normalImpulse;
    float tangentImpulse;
};

// Tells the owning test when the world destroys a joint implicitly (one of its bodies went).
class DestructionListener : public b2DestructionListener {
public:
    void SayGoodbye(b2Joint* joint) override;
    void SayGoodbye(b2Fixture* fixture) override { B2_NOT_USED(fixture); }

    Test* m_test = nullptr;
};

// Finds the first dynamic fixture containing m_point.
class QueryCallback : public b2QueryCallback {
public:
    explicit QueryCallback(const b2Vec2& point) : m_point(point), m_fixture(nullptr) {}
    bool ReportFixture(b2Fixture* fixture) override;

    b2Vec2 m_point;
    b2Fixture* m_fixture;
};

constexpr int32 k_maxContactPoints = 2048;

// One line of the help overlay (F1): the keys or mouse action, and what it does.
struct Control {
    const char* keys;
    const char* action;
};

// Base class of every test the shell runs: owns the world and offers stepping with the
// statistics overlay, dragging bodies with the mouse and launching bombs.
class Test : public b2ContactListener {
public:
    Test();
    ~Test() override;
    Test(const Test&) = delete;
    Test& operator=(const Test&) = delete;

    void PreSolve(b2Contact* contact, const b2Manifold* oldManifold) override;

    // One frame: StepWorld, DrawDebugLayer, DrawOverlay. A test that draws pictures of its own
    // calls the three itself, with its pictures after the step and beneath the debug layer.
    virtual void Step(Settings* settings);
    // Advances the world by 1 / hz unless paused (a single step clears singleStep) and applies
    // the solver switches; draws nothing.
    void StepWorld(Settings* settings);
    // The world's debug drawing as the Draw switches ask, the mouse joint, the bomb's aiming line
    // and the recorded contact points.
    void DrawDebugLayer(Settings* settings);
    // Text lines from m_textLine down: the pause notice, statistics and profile.
    void DrawOverlay(Settings* settings);
    // The given lines from m_textLine down, one overlay line each.
    void DrawTextLines(const std::vector<std::string>& lines);
    // Called when the shell chooses this test (at start-up or from the list), not on a restart:
    // a test may set the switches it starts with.
    virtual void ChooseStartSettings(Settings* settings) { B2_NOT_USED(settings); }
    virtual void Keyboard(unsigned char key) { B2_NOT_USED(key); }
    // F5: a test read from a file reads it again now.
    virtual void Reload() {}
    virtual void KeyboardUp(unsigned char key) { B2_NOT_USED(key); }
    virtual void MouseDown(const b2Vec2& p);
    virtual void MouseUp(const b2Vec2& p);
    // A joint other than the mouse joint was destroyed because one of its bodies went.
    virtual void JointDestroyed(b2Joint* joint) { B2_NOT_USED(joint); }

    // Writes the running world beside the file it came from. False, with the reason, for a test
    // that has nothing to save or when the write fails.
    virtual bool SaveSnapshot(std::string* savedPath, std::string* error);
    // Writes the running world to `path` (replacing the file whole) with the writer and format
    // of a snapshot. False, with the reason, for a test that has nothing to save or when the
    // write fails.
    virtual bool SaveWorld(const std::string& path, std::string* error);

    // The keys this test handles itself, listed by the help overlay under the shell's own.
    virtual std::vector<Control> Controls() const { return {}; }
    // A point the user should not lose from view (the demo's platform): the shell points an arrow
    // at it while it is outside the view. False when the test has none.
    virtual bool TrackedPoint(b2Vec2* point) const {
        B2_NOT_USED(point);
        return false;
    }
    // Whether the shell should keep TrackedPoint in view by easing the view's centre toward it.
    virtual bool Following() const { return false; }
    // The user moved the view away (a pan or HOME): following ends.
    virtual void StopFollowing() {}

    // Takes `world` in place of the running one: what the test kept of the old world (mouse joint,
    // bomb, contact points) is dropped, the test's listeners and renderer are attached, and the
    // ground body of the mouse joint becomes the world's last enabled static body (a new empty
    // one only when it has none, so that a snapshot does not gain a body). `companion` (the
    // reader's names and image records, say) lives exactly as long as the world.
    void AdoptWorld(std::unique_ptr<b2World> world, std::shared_ptr<const void> companion = {});
    // After a world was adopted (a scene opened, restarted or read again), the switches it
    // carries (sleep, warm starting, continuous physics, sub-stepping) become the shared
    // settings, once, so that the panel shows and the step applies what the scene asks. The shell
    // calls it when it makes the test, before anything else sets a switch; the step calls it too,
    // for a world adopted while the test runs.
    void TakeWorldSwitches(Settings* settings);

    // ---- The selected body (TestSelection.cpp): outlined over everything the world shows and
    // read and changed in the shell's Body window.
    // Selects the body under p (a dynamic one before others); none when no body is there.
    void SelectAt(const b2Vec2& p);
    // The body after the selected one in file order (the first when none is), wrapping.
    void SelectNext();
    b2Body* Selected() const { return m_selected; }
    void Select(b2Body* body) { m_selected = body; }
    // Outline of the selected body's fixtures and marks on its joints' anchors.
    void DrawSelection();
    // The names the test's scene gives a body or a joint; empty when none.
    virtual std::string BodyName(b2Body* body) const {
        B2_NOT_USED(body);
        return std::string();
    }
    virtual std::string JointName(b2Joint* joint) const {
        B2_NOT_USED(joint);
        return std::string();
    }

    void DrawTitle(int x, int y, const char* text);
    // Moves the world origin: every body moves by -newOrigin. A test that keeps world points of
    // its own moves them too.
    virtual void ShiftOrigin(const b2Vec2& newOrigin);

    void ShiftMouseDown(const b2Vec2& p);
    void MouseMove(const b2Vec2& p);
    void SpawnBomb(const b2Vec2& worldPt);
    void CompleteBombSpawn(const b2Vec2& p);
    void LaunchBomb();
    void LaunchBomb(const b2Vec2& position, const b2Vec2& velocity);

    // Mouse joint tuning: 5 Hz, damping ratio 0.7, force limit 1000 x the dragged body's mass.
    static constexpr float k_mouseHertz = 5.0f;
    static constexpr float k_mouseDampingRatio = 0.7f;
    static constexpr float k_mouseForcePerMass = 1000.0f;

    b2Body* m_groundBody;
    ContactPoint m_points[k_maxContactPoints];
    int32 m_pointCount;
    DestructionListener m_destructionListener;
    DebugDraw m_debugDraw;
    int32 m_textLine;
    b2World* m_world;
    b2Body* m_bomb;
    b2MouseJoint* m_mouseJoint;
    b2Vec2 m_bombSpawnPoint;
    bool m_bombSpawning;
    b2Vec2 m_mouseWorld;
    int32 m_stepCount;
    b2Profile m_maxProfile;
    b2Profile m_totalProfile;
    b2Body* m_selected = nullptr;

private:
    // What must outlive the world it was given with (AdoptWorld); dropped after it.
    std::shared_ptr<const void> m_worldCompanion;
    // A world was adopted whose switches the settings have not taken yet.
    bool m_worldSwitchesPending = false;
};

// The world's bodies in the order they were made (a scene's file order); the world lists them
// newest first.
std::vector<b2Body*> BodiesInFileOrder(b2World* world);
