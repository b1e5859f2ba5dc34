#pragma once

// The Skyrig demo: a platform carried by two directional and two rotary jets that holds itself
// upright and flies to a target. It is the scene "skyrig.json" played by the scene player
// (reading, pictures in render order, bodies without pictures, reports, reload on change and
// snapshots), plus what only the demo has: the flight controller, the targets, the smoke and
// the brightness of the jets' flames and lights. This is the demo library's one public header;
// the rules it flies by, which need no window, are the flight library's (Flight.h).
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

#include "Flight.h"
#include "ScenePlayer.h"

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

class SkyrigPlatform : public ScenePlayer {
public:
    // Reads "skyrig.json" from the demo's folder. Snapshots (the player's) go into that folder
    // as skyrig-snapshot-N.json.
    SkyrigPlatform();
    ~SkyrigPlatform() override;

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
    // 'a' cycles the target mode (a command), 'f' following the platform.
    void Keyboard(unsigned char key) override;
    // The target mode command: the mode becomes the command's number (a TargetMode).
    std::string ApplyOwn(const Command& command) override;
    void KeyboardUp(unsigned char key) override { B2_NOT_USED(key); }
    // The demo is seen through its pictures: outlines of shapes and joints start switched off.
    void ChooseStartSettings(Settings* settings) override;
    // The dynamic target's circle moves with the world.
    void ShiftOrigin(const b2Vec2& newOrigin) override;
    // "a" and "f" for the help overlay; the platform is the point the view follows.
    std::vector<Control> Controls() const override;
    // The platform's flight runs while the world steps.
    bool Animating(const Settings& settings) const override;
    bool TrackedPoint(b2Vec2* point) const override;
    bool Following() const override { return FollowsPlatform(); }
    void StopFollowing() override { SetFollowsPlatform(false); }

    DemoSnapshot Snapshot() const;
    // The powers of the last running step, as the controller stored them.
    JetPowers Powers() const { return m_powers; }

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
    // The smoke's picture ("smoke.bmp" in the demo's folder); null while no scene was read.
    WorldsnapImage_OpenGL* SmokePicture() const { return m_smokePicture.get(); }

    // Stages of the demo's frame, in their order (the player's Step runs them through its
    // hooks), so that tests can run one at a time.
    void MoveDynamicTarget();
    // The point the controller flies to in the current mode; the platform's own position when
    // the mode's target is missing from the scene.
    b2Vec2 ControllerTarget(const b2Vec2& platformPosition) const;
    void RunController();
    // Smoke of the jets that fired this step, from the platform's state after the world step.
    void EmitSmoke();
    // Every smoke record with the smoke's picture when `visible` and, when running, every record
    // advanced by 1 / hz (none for a rate of 0 or less).
    void DrawSmoke(float hz, bool running, bool visible);
    // The loop through the static targets, then the pictures named "background" (the current
    // static target's tinted).
    void DrawTargetPathAndBackgrounds();
    // Every other picture: the flames and lights as bright as their jets' power, a rotary flame
    // only while its jet fires.
    void DrawPlatformImages();
    // "Target type (a): MODE[, following] (F1: help)", the overlay's first line.
    std::string ModeLine() const;
    void CheckArrival();

protected:
    // Finds the platform, the targets and the smoke's picture in every scene read.
    void SceneRead(Worldsnap& registry) override;
    bool PictureColour(const WorldsnapImage_OpenGL& picture, b2Color* colour) const override;
    // The player's frame with the demo's stages: the target moves and the controller fires before
    // the step, the smoke is emitted after it, the path, the smoke and the platform's pictures
    // are drawn over the backgrounds, the mode line heads the overlay, and the arrival is checked
    // once everything is drawn.
    void BeforeStep(const Settings& settings, bool running) override;
    void AfterStep(const Settings& settings, bool running) override;
    void DrawPictureLayer(const Settings& settings, bool running) override;
    std::vector<std::string> OverlayLines() const override;
    void AfterFrame(const Settings& settings) override;

private:
    // What outlives each demo (a restart makes a new one): its folder, the target mode and the
    // view's following, kept in one record of the demo's in the shell's current context.
    struct LastingState {
        std::string folder;
        TargetMode mode = TargetMode::None;
        bool followsPlatform = false;
    };
    static LastingState& Lasting();
    // The current static target; null when the index names none of the scene's.
    b2Body* CurrentStaticTarget() const;

    std::unique_ptr<WorldsnapImage_OpenGL> m_smokePicture;
    std::unique_ptr<Smoke> m_smoke;
    b2Body* m_platformBody = nullptr;
    JetPowers m_powers;
    std::vector<b2Body*> m_targetBodies;
    int m_currentTargetIndex = 0;
    b2Body* m_dynamicTargetBody = nullptr;
    // Centre of the dynamic target's circle; moves when the world origin is shifted.
    b2Vec2 m_dynamicTargetCentre;
};
