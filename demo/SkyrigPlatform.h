#pragma once

// The Skyrig demo: a platform carried by two directional and two rotary jets that holds itself
// upright and flies to a target, read with its pictures from the scene file "skyrig.json".
// This is the demo library's one public header; its parts (controller, smoke, targets,
// pictures) are private to the library, in demo/src.
//
// A scene that cannot be read leaves the base world in place: the demo then shows the base
// overlay and its mode line and nothing else. A scene that lacks some of the demo's names runs
// without what is missing: no platform means no controller and no smoke; without static targets
// there is no path, no tint and no arrival, and the static-target mode holds the platform where
// it is, as does the dynamic mode without a dynamic target; a missing image is simply not drawn.

#include <box2d/box2d.h>

#include <memory>
#include <string>
#include <vector>

#include "Test.h"

// What the platform flies to. The "a" key cycles the modes in this order; the numbers are the
// ones the headless driver writes.
enum class TargetMode { None = 0, CycleStatic = 1, Dynamic = 2 };

// Impulses chosen for one step: rotary in {-0.033, 0, +0.033}; directional 0 or from the
// minimum to the maximum directional power.
struct JetPowers {
    float rotary = 0.0f;
    float directionalA = 0.0f;
    float directionalB = 0.0f;
};

// A copy of what drivers and tests read of the demo at one moment.
struct DemoSnapshot {
    bool hasPlatform = false;     // the scene has the platform; the next four are 0 otherwise
    b2Vec2 position{0.0f, 0.0f};  // the platform body's origin
    b2Vec2 velocity{0.0f, 0.0f};
    float angle = 0.0f;
    float omega = 0.0f;
    JetPowers powers;  // of the last running step
    TargetMode mode = TargetMode::None;
    int targetIndex = 0;     // index of the current static target
    bool hasTarget = false;  // the index names one of the scene's static targets
    b2Vec2 target{0.0f, 0.0f};
    bool hasDynamicTarget = false;
    b2Vec2 dynamicTarget{0.0f, 0.0f};
};

class Smoke;
class Worldsnap;
struct DemoPictures;

class SkyrigPlatform : public Test {
public:
    SkyrigPlatform();
    ~SkyrigPlatform() override;
    // Writes the running world, with the scene's names and pictures, as
    // skyrig-snapshot-N.json (the first free N) in the demo's folder.
    bool SaveSnapshot(std::string* savedPath, std::string* error) override;
    std::string BodyName(b2Body* body) const override;
    std::string JointName(b2Joint* joint) const override;

    static Test* Create();

    // Folder that holds "skyrig.json", "smoke.bmp" and the scene's pictures; empty (the default)
    // means the current folder.
    static void SetFolder(const std::string& folder);
    static const std::string& Folder();

    // The target mode: the one piece of demo state that outlives a demo, so that it survives a
    // restart. Starts as None; the "a" key cycles it.
    static TargetMode Mode();
    static void SetMode(TargetMode mode);
    // Whether the shell's view follows the platform. Like the mode it outlives a demo, so it
    // survives a restart; starts off; the "f" key toggles it, a pan or HOME turns it off.
    static bool FollowsPlatform();
    static void SetFollowsPlatform(bool on);

    void BeginContact(b2Contact* contact) override { B2_NOT_USED(contact); }
    void EndContact(b2Contact* contact) override { B2_NOT_USED(contact); }
    void Step(Settings* settings) override;
    void Keyboard(unsigned char key) override;
    void KeyboardUp(unsigned char key) override { B2_NOT_USED(key); }
    // The demo is seen through its pictures: outlines of shapes and joints start switched off.
    void ChooseStartSettings(Settings* settings) override;
    // The dynamic target's circle moves with the world.
    void ShiftOrigin(const b2Vec2& newOrigin) override;
    // "a" and "f" for the help overlay; the platform is the point the view follows.
    std::vector<Control> Controls() const override;
    bool TrackedPoint(b2Vec2* point) const override;
    bool Following() const override { return FollowsPlatform(); }
    void StopFollowing() override { SetFollowsPlatform(false); }

    DemoSnapshot Snapshot() const;
    // The powers of the last running step, as the controller stored them.
    JetPowers Powers() const { return m_powers; }
    // False when "skyrig.json" could not be read and the base world is still in place.
    bool SceneLoaded() const { return m_sceneLoaded; }
    // Lines the overlay shows under the mode line: why the scene could not be read, or how many
    // warnings its reading gave.
    const std::vector<std::string>& LoadReport() const { return m_loadReport; }

    // ---- Parts, for the demo's own tests and benchmark ----

    // The scene's bodies the demo flies and flies to; null or empty when the scene lacks them.
    b2Body* PlatformBody() const { return m_platformBody; }
    const std::vector<b2Body*>& TargetBodies() const { return m_targetBodies; }
    b2Body* DynamicTargetBody() const { return m_dynamicTargetBody; }
    // Makes another static target the current one (the arrival check keeps within the list).
    void SetTargetIndex(int index) { m_currentTargetIndex = index; }
    // Replaces the stored powers, which the flames and lights are drawn with.
    void SetPowers(const JetPowers& powers) { m_powers = powers; }
    Smoke& SmokeRing() { return *m_smoke; }
    const DemoPictures& Pictures() const { return *m_pictures; }

    // Stages of Step, in its order, so that tests can run one at a time.
    void MoveDynamicTarget();
    // The point the controller flies to in the current mode; the platform's own position when
    // the mode's target is missing from the scene.
    b2Vec2 ControllerTarget(const b2Vec2& platformPosition) const;
    void RunController();
    // Smoke of the jets that fired this step, from the platform's state after the world step.
    void EmitSmoke();
    void DrawTargetPathAndBackgrounds();
    void DrawPlatformImages();
    // Bodies that none of the demo's pictures shows (bombs, or parts a scene left without one),
    // as solid shapes.
    // With `all`, every body (the pictures are hidden).
    void DrawBodiesWithoutPictures(bool all = false);
    void DrawModeLine();
    void DrawLoadReport();
    void CheckArrival();

private:
    bool LoadScene(std::string* error, std::vector<std::string>* warnings);
    // The current static target; null when the index names none of the scene's.
    b2Body* CurrentStaticTarget() const;

    bool m_sceneLoaded = false;
    std::vector<std::string> m_loadReport;
    // The registry of the scene's read: names and image records for a snapshot.
    std::unique_ptr<Worldsnap> m_registry;
    std::unique_ptr<DemoPictures> m_pictures;
    std::unique_ptr<Smoke> m_smoke;
    b2Body* m_platformBody = nullptr;
    JetPowers m_powers;
    std::vector<b2Body*> m_targetBodies;
    int m_currentTargetIndex = 0;
    b2Body* m_dynamicTargetBody = nullptr;
    // Centre of the dynamic target's circle; moves when the world origin is shifted.
    b2Vec2 m_dynamicTargetCentre;
};
