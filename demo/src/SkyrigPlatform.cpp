// The demo's stages of the player's frame, its keys and what it shows of itself.

#include "SkyrigPlatform.h"

#include "DemoPictures.h"
#include "Flight.h"

// The flag lives in the Lasting() record rather than in a member, so a SkyrigPlatform built later
// reads the value an earlier one set.
bool SkyrigPlatform::FollowsPlatform() {
    return Lasting().followsPlatform;
}

void SkyrigPlatform::SetFollowsPlatform(bool on) {
    Lasting().followsPlatform = on;
}

// The keys listed here are the ones Keyboard handles, 'a' and 'f'.
std::vector<Control> SkyrigPlatform::Controls() const {
    return {{"a", "cycle the target mode"}, {"f", "follow the platform with the view (on / off)"}};
}

// The controller pushes the platform on every running step, so a scene with a platform keeps
// animating unless it is paused with no single step pending.
bool SkyrigPlatform::Animating(const Settings& settings) const {
    const bool running = !settings.pause || settings.singleStep;
    return ScenePlayer::Animating(settings) || (m_platformBody && running);
}

// Without a platform this returns false and leaves *point as it was.
bool SkyrigPlatform::TrackedPoint(b2Vec2* point) const {
    if (!m_platformBody) return false;
    *point = m_platformBody->GetPosition();
    return true;
}

TargetMode SkyrigPlatform::Mode() {
    return Lasting().mode;
}

void SkyrigPlatform::SetMode(TargetMode mode) {
    Lasting().mode = mode;
}

// Fields for a missing platform or target keep their defaults; the has* flags tell a reader which
// fields were filled.
DemoSnapshot SkyrigPlatform::Snapshot() const {
    DemoSnapshot snapshot;
    if (m_platformBody) {
        snapshot.hasPlatform = true;
        snapshot.position = m_platformBody->GetPosition();
        snapshot.velocity = m_platformBody->GetLinearVelocity();
        snapshot.angle = m_platformBody->GetAngle();
        snapshot.omega = m_platformBody->GetAngularVelocity();
    }
    snapshot.powers = m_powers;
    snapshot.mode = Mode();
    snapshot.targetIndex = m_currentTargetIndex;
    if (const b2Body* target = CurrentStaticTarget()) {
        snapshot.hasTarget = true;
        snapshot.target = target->GetPosition();
    }
    if (m_dynamicTargetBody) {
        snapshot.hasDynamicTarget = true;
        snapshot.dynamicTarget = m_dynamicTargetBody->GetPosition();
    }
    return snapshot;
}

// An index outside the list gives null, for example -1, or 3 when there are three targets; callers
// treat null as having no static target.
b2Body* SkyrigPlatform::CurrentStaticTarget() const {
    const int count = static_cast<int>(m_targetBodies.size());
    if (m_currentTargetIndex < 0 || m_currentTargetIndex >= count) return nullptr;
    return m_targetBodies[m_currentTargetIndex];
}

// 'a' goes through Submit as a TargetMode command, so the change is applied by ApplyOwn like any
// other command; 'f' only changes the view and is toggled directly.
void SkyrigPlatform::Keyboard(unsigned char key) {
    if (key == 'a') {
        Command mode{CommandKind::TargetMode};
        mode.number = static_cast<int>(NextTargetMode(Mode()));
        Submit(mode, nullptr);
    }
    if (key == 'f') SetFollowsPlatform(!FollowsPlatform());
}

// An empty string means the command was applied; any other text is the reason it was refused. Only
// numbers from 0 to the value of TargetMode::Dynamic are accepted.
std::string SkyrigPlatform::ApplyOwn(const Command& command) {
    if (command.kind != CommandKind::TargetMode) return Test::ApplyOwn(command);
    if (command.number < 0 || command.number > static_cast<int>(TargetMode::Dynamic))
        return "no such target mode";
    SetMode(static_cast<TargetMode>(command.number));
    return {};
}

// Shapes and joints are not drawn at the start, so only the pictures show.
void SkyrigPlatform::ChooseStartSettings(Settings* settings) {
    settings->drawShapes = 0;
    settings->drawJoints = 0;
}

// The dynamic target's centre is a world position kept outside the world, so it moves with the
// origin; without this the target's path would jump by newOrigin.
void SkyrigPlatform::ShiftOrigin(const b2Vec2& newOrigin) {
    ScenePlayer::ShiftOrigin(newOrigin);
    m_dynamicTargetCentre -= newOrigin;
}

// The target is placed even while paused, because its position depends only on the step count; the
// jets fire only on running steps.
void SkyrigPlatform::BeforeStep(const Settings& settings, bool running) {
    B2_NOT_USED(settings);
    MoveDynamicTarget();
    if (running) RunController();
}

// Smoke leaves from where the step moved the platform, using the powers the controller chose
// before the step.
void SkyrigPlatform::AfterStep(const Settings& settings, bool running) {
    B2_NOT_USED(settings);
    if (running) EmitSmoke();
}

// The smoke is advanced, when running, whether the pictures are shown or not.
void SkyrigPlatform::DrawPictureLayer(const Settings& settings, bool running) {
    // Draw order puts the path and backgrounds first, the smoke over them, and the platform images
    // on top.
    const bool pictures = settings.drawPictures != 0;
    if (pictures) DrawTargetPathAndBackgrounds();
    DrawSmoke(settings.hz, running, pictures);
    if (pictures) DrawPlatformImages();
}

std::vector<std::string> SkyrigPlatform::OverlayLines() const {
    return {ModeLine()};
}

void SkyrigPlatform::AfterFrame(const Settings& settings) {
    B2_NOT_USED(settings);
    CheckArrival();
}

// The target is moved with SetTransform, not by forces, to a point computed from the step count
// and its centre, with its angle kept at 0.
void SkyrigPlatform::MoveDynamicTarget() {
    if (!m_dynamicTargetBody) return;
    m_dynamicTargetBody->SetTransform(DynamicTargetPosition(m_stepCount, m_dynamicTargetCentre),
                                      0.0f);
}

// When the mode's target is missing, or the mode is neither of these two, the platform's own
// position is returned as the goal. For example, CycleStatic with no target bodies aims at the
// platform itself.
b2Vec2 SkyrigPlatform::ControllerTarget(const b2Vec2& platformPosition) const {
    const TargetMode mode = Mode();
    const b2Body* target = CurrentStaticTarget();
    if (mode == TargetMode::CycleStatic && target) return target->GetPosition();
    if (mode == TargetMode::Dynamic && m_dynamicTargetBody)
        return m_dynamicTargetBody->GetPosition();
    return platformPosition;
}

// The powers are kept in m_powers so that the smoke and the snapshot show the same values that
// drove the impulses.
void SkyrigPlatform::RunController() {
    if (!m_platformBody) return;
    const PlatformState state = ReadPlatformState(*m_platformBody);
    m_powers = ComputeJetPowers(state, ControllerTarget(state.position));
    ApplyJetImpulses(m_platformBody, m_powers);
}

void SkyrigPlatform::EmitSmoke() {
    if (m_platformBody) m_smoke->EmitFromJets(*m_platformBody, m_powers);
}

// For example: "Target type (a): " then the mode's text, ", following" when on, then " (F1:
// help)".
std::string SkyrigPlatform::ModeLine() const {
    return std::string("Target type (a): ") + TargetModeText(Mode()) +
           (FollowsPlatform() ? ", following" : "") + " (F1: help)";
}

// AdvanceTargetIndex may move to another target once the platform has arrived; the index it
// returns may lie outside the list, which CurrentStaticTarget turns into null.
void SkyrigPlatform::CheckArrival() {
    if (!m_platformBody) return;
    m_currentTargetIndex = AdvanceTargetIndex(Mode(), m_platformBody->GetPosition(), m_targetBodies,
                                              m_currentTargetIndex);
}
