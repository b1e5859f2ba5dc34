// The demo's step, in its fixed order, and its key.

#include "SkyrigPlatform.h"

#include "SkyrigState.h"
#include "Smoke.h"
#include "Targets.h"
#include "WorldsnapImage_OpenGL.h"

namespace {

// Text column, and how far m_textLine moves down after each line so that later lines stack below
// it.
constexpr int k_textX = 5;
constexpr int k_textLineAdvance = 15;

}  // namespace

// Copies the three stored powers, which hold what the controller chose on the last running step.
JetPowers SkyrigPlatform::Powers() const {
    JetPowers powers;
    powers.rotary = m_rotaryPower;
    powers.directionalA = m_directionalPowerA;
    powers.directionalB = m_directionalPowerB;
    return powers;
}

void SkyrigPlatform::Keyboard(unsigned char key) {
    // Only "a" is handled; NextTargetType gives the following mode in the cycle.
    if (key == 'a') targetType = NextTargetType(targetType);
}

void SkyrigPlatform::ChooseStartSettings(Settings* settings) {
    settings->drawShapes = 0;
    settings->drawJoints = 0;
}

void SkyrigPlatform::ShiftOrigin(const b2Vec2& newOrigin) {
    Test::ShiftOrigin(newOrigin);
    // Keeps the circle's centre in the shifted coordinates, so the target does not jump by
    // newOrigin.
    m_dynamicTargetCentre -= newOrigin;
}

void SkyrigPlatform::Step(Settings* settings) {
    // The base step clears singleStep, so the running flag is read once, here.
    const bool running = !settings->pause || settings->singleStep;

    // Runs before the running check, so the dynamic target is placed on every step, paused or not.
    MoveDynamicTarget();
    // While paused no impulses are applied and the stored powers stay, so the flames keep their
    // last brightness.
    if (running) RunController();
    StepWorld(settings);
    // Smoke starts from the platform's state after the world step.
    if (running && m_platformBody) EmitSmoke(*m_platformBody, Powers());

    // Pictures first, then the debug layer the Draw switches ask for, then the text.
    DrawTargetPathAndBackgrounds();
    if (m_smokeImage) DrawAndAdvanceSmoke(*m_smokeImage, settings->hz, running);
    DrawPlatformImages();
    // With Shapes on, the world's own drawing shows these bodies already.
    if (!settings->drawShapes) DrawBodiesWithoutPictures();
    DrawDebugLayer(settings);
    DrawModeLine();
    DrawLoadReport();
    DrawOverlay(settings);

    // Arrival is checked last, so a new current target first shows in the next step's tint and
    // path.
    CheckArrival();
}

void SkyrigPlatform::MoveDynamicTarget() {
    if (!m_dynamicTargetBody) return;
    m_dynamicTargetBody->SetTransform(DynamicTargetPosition(m_stepCount, m_dynamicTargetCentre),
                                      0.0f);
}

b2Vec2 SkyrigPlatform::ControllerTarget(const b2Vec2& platformPosition) const {
    const int count = static_cast<int>(m_targetBodies.size());
    // Example: mode 1 with index 3 and three targets fails the range check and falls through to
    // the platform's own position.
    if (targetType == 1 && m_currentTargetIndex >= 0 && m_currentTargetIndex < count)
        return m_targetBodies[m_currentTargetIndex]->GetPosition();
    if (targetType == 2 && m_dynamicTargetBody) return m_dynamicTargetBody->GetPosition();
    return platformPosition;
}

void SkyrigPlatform::RunController() {
    if (!m_platformBody) return;
    const PlatformState state = ReadPlatformState(*m_platformBody);
    const JetPowers powers = ComputeJetPowers(state, ControllerTarget(state.position));
    // The powers are stored before being applied, so this step's flames, lights and smoke use
    // them.
    m_rotaryPower = powers.rotary;
    m_directionalPowerA = powers.directionalA;
    m_directionalPowerB = powers.directionalB;
    ApplyJetImpulses(m_platformBody, powers);
}

void SkyrigPlatform::DrawModeLine() {
    m_debugDraw.DrawString(k_textX, m_textLine, "Target type (a): %s", TargetTypeText(targetType));
    m_textLine += k_textLineAdvance;
}

void SkyrigPlatform::DrawLoadReport() {
    for (const std::string& line : m_loadReport) {
        m_debugDraw.DrawString(k_textX, m_textLine, "%s", line.c_str());
        m_textLine += k_textLineAdvance;
    }
}

void SkyrigPlatform::CheckArrival() {
    if (!m_platformBody) return;
    // AdvanceTargetIndex decides from the mode and the platform's position whether the index moves
    // on; its result replaces the stored index.
    m_currentTargetIndex = AdvanceTargetIndex(targetType, m_platformBody->GetPosition(),
                                              m_targetBodies, m_currentTargetIndex);
}
