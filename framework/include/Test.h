#pragma once

#include <box2d/box2d.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Bombs.h"
#include "Command.h"
#include "MouseDrag.h"
#include "Render.h"
#include "Settings.h"
#include "TextLayout.h"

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
    // Text lines from the overlay's next line down: the pause notice, statistics and profile.
    void DrawOverlay(Settings* settings);
    // The given lines from the overlay's next line down, one overlay line each.
    void DrawTextLines(const std::vector<std::string>& lines);
    // The overlay starts again at its top line (the shell calls it before every frame's Step).
    void BeginOverlay() { m_textLine = k_overlayTop; }
    // Baseline of the overlay's next line, in pixels from the drawing area's top.
    int TextLine() const { return m_textLine; }
    // Left edge of the overlay's text, in pixels: k_textLeft, unless the shell keeps a column at
    // the left for its own windows (Edit mode's Outline).
    void SetTextLeft(int x) { m_textLeft = x; }
    int TextLeft() const { return m_textLeft; }
    // Called when the shell chooses this test (at start-up or from the list), not on a restart:
    // a test may set the switches it starts with.
    virtual void ChooseStartSettings(Settings* settings) { B2_NOT_USED(settings); }
    virtual void Keyboard(unsigned char key) { B2_NOT_USED(key); }
    // F5: a test read from a file starts reading it again.
    virtual void Reload() {}
    // A test read from a file takes the world of the read that has ended, or, with none, of the
    // file read now (a replay). Empty when the new world is in, else why not (the running world
    // stays). The AdoptRead command calls it.
    virtual std::string AdoptRead() { return "this test reads no file"; }
    // A replay applies a run's log and nothing else: a test that watches a file leaves it alone
    // and adopts a read only when the log says so.
    void SetReplaying(bool replaying) { m_replaying = replaying; }
    bool Replaying() const { return m_replaying; }

    // ---- A test played from a scene file, whose start the shell keeps as an authored scene.
    // The file it plays; empty for a test built in code.
    virtual std::string SceneFile() const { return std::string(); }
    // Later reads of the world (AdoptRead) take `text` in place of the file's; null gives the
    // file back. Reads of the text say nothing: they are the author's edits, not a reload.
    virtual void ReadSceneFrom(std::shared_ptr<const std::string> text) { B2_NOT_USED(text); }
    // Asked before a changed file is read again on its own: false keeps the running world (the
    // shell asks the author first when the scene has unsaved edits).
    void SetReloadGate(std::function<bool()> gate) { m_reloadGate = std::move(gate); }
    bool ReloadAllowed() const { return !m_reloadGate || m_reloadGate(); }
    // The file as it is now needs no read: the author saved it, or chose to keep the scene's
    // unsaved edits over it.
    virtual void TakeFileAsRead() {}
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
    // Something the test shows moves on its own even when the world rests (paused or asleep):
    // the shell keeps drawing while this is true.
    virtual bool Animating(const Settings& settings) const {
        B2_NOT_USED(settings);
        return false;
    }
    // The shell calls it, in place of a frame, while the window rests: looks for a change from
    // outside the program (its scene file) and says whether the window must be drawn again.
    virtual bool LookForChanges() { return false; }
    // True when the test draws a picture on the body (the shell then draws no shape for it).
    virtual bool HasPicture(const b2Body* body) const {
        B2_NOT_USED(body);
        return false;
    }
    // The test's pictures, when the Pictures switch is on, with their bodies where `posing` puts
    // them (a recorded step of the run); the world is not touched. Nothing for a test without.
    virtual void DrawPicturesPosed(const Settings& settings,
                                   const std::function<bool(const b2Body*, b2Transform*)>& posing) {
        B2_NOT_USED(settings);
        B2_NOT_USED(posing);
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

    // ---- Commands: every change to the world from outside its step ----
    // Applies `command` (Apply, CommandApply.h) and logs it with the step it precedes; asked
    // while the world steps, it waits in a queue until the step has ended. Empty when applied (or
    // queued), else why it was refused; a refused command is not logged. `settings` may be null
    // for the commands that change only the world.
    std::string Submit(const Command& command, Settings* settings);
    // The run's commands so far, from the test's making.
    const CommandLog& Commands() const { return m_log; }
    // The most memory the log's entries may take (CommandLog::SetBudgetBytes).
    void SetCommandLogBudget(size_t bytes) { m_log.SetBudgetBytes(bytes); }
    // A Restart command was applied: the shell makes the test anew.
    bool RestartAsked() const { return m_restartAsked; }
    // Commands only a test of a kind knows (the demo's target mode). Refused by default.
    virtual std::string ApplyOwn(const Command& command) {
        B2_NOT_USED(command);
        return "this test takes no such command";
    }
    // Applies the commands that waited for a step to end. The frame calls it before Step (and
    // StepWorld before it steps).
    void ApplyQueued();
    // Count of StepWorld calls so far: the step a command applied now precedes.
    int64_t WorldSteps() const { return m_worldSteps; }

    // ---- What the shell, its windows and tests read ----
    b2World* World() const { return m_world.get(); }
    // The body the mouse joint hangs from.
    b2Body* GroundBody() const { return m_groundBody; }
    b2MouseJoint* MouseJoint() const { return m_drag.Joint(); }
    // The pointer's last world point.
    const b2Vec2& MouseWorld() const { return m_drag.Pointer(); }
    b2Body* Bomb() const { return m_bombs.Bomb(); }
    bool BombAiming() const { return m_bombs.Aiming(); }
    const b2Vec2& BombAimStart() const { return m_bombs.AimStart(); }
    // Steps taken with a time step above zero.
    int32 StepCount() const { return m_stepCount; }
    const b2Profile& MaxProfile() const { return m_maxProfile; }
    const b2Profile& TotalProfile() const { return m_totalProfile; }
    // Contact points recorded during the last step.
    int32 ContactPointCount() const { return m_pointCount; }
    const ContactPoint* ContactPoints() const { return m_points; }
    // Empties the record of contact points, as every step does before it steps.
    void ClearContactPoints() { m_pointCount = 0; }
    // The renderer the test draws with; the shell draws its own lines over the world with it.
    DebugDraw& Draw() { return m_debugDraw; }

protected:
    std::unique_ptr<b2World> m_world;
    DebugDraw m_debugDraw;
    int32 m_textLine = k_overlayTop;
    int m_textLeft = k_textLeft;
    int32 m_stepCount = 0;
    b2Body* m_groundBody = nullptr;
    b2Body* m_selected = nullptr;

private:
    friend class DestructionListener;
    friend std::string Apply(const Command& command, Test& test, Settings* settings);

    // The settings a run starts with are those of its first command or step.
    void NoteStartSettings(const Settings* settings);
    std::string ApplyAndLog(const Command& command, Settings* settings);

    ContactPoint m_points[k_maxContactPoints];
    int32 m_pointCount = 0;
    DestructionListener m_destructionListener;
    MouseDrag m_drag;
    Bombs m_bombs;
    CommandLog m_log;
    int64_t m_worldSteps = 0;
    // Inside StepWorld: commands wait in m_queued (with their settings) until it has ended.
    bool m_stepping = false;
    std::vector<std::pair<Command, Settings*>> m_queued;
    bool m_restartAsked = false;
    bool m_replaying = false;
    std::function<bool()> m_reloadGate;
    b2Profile m_maxProfile{};
    b2Profile m_totalProfile{};
    // What must outlive the world it was given with (AdoptWorld); dropped after it.
    std::shared_ptr<const void> m_worldCompanion;
    // A world was adopted whose switches the settings have not taken yet.
    bool m_worldSwitchesPending = false;
};

// The body under p: a dynamic one before a kinematic one before a static one, inactive bodies
// included (tested where they lie); null when no body is there.
b2Body* BodyAt(b2World* world, const b2Vec2& p);

// The world's bodies in the order they were made (a scene's file order); the world lists them
// newest first.
std::vector<b2Body*> BodiesInFileOrder(b2World* world);
