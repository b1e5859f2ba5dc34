// Dragging bodies with a mouse joint, and bombs aimed with shift + left button or launched at
// random with the space bar. What reaches the world goes as a command (Submit).
#include "Test.h"

void Test::MouseDown(const b2Vec2& p) {
    m_drag.MoveTo(p);
    if (m_drag.Joint() != nullptr) return;
    // One look at the world: what a click selects is what a press grabs, when it is dynamic and
    // in the simulation.
    m_selected = BodyAt(m_world.get(), p);
    if (m_selected == nullptr || m_selected->GetType() != b2_dynamicBody ||
        !m_selected->IsEnabled())
        return;
    Command grab = BodyCommand(CommandKind::Grab, m_world.get(), m_selected);
    grab.point = p;
    Submit(grab, nullptr);
}

void Test::MouseUp(const b2Vec2& p) {
    if (m_drag.Joint()) Submit(Command{CommandKind::Release}, nullptr);
    if (m_bombs.Aiming()) CompleteBombSpawn(p);
}

void Test::MouseMove(const b2Vec2& p) {
    if (!m_drag.Joint()) {
        m_drag.MoveTo(p);
        return;
    }
    Command move{CommandKind::MoveGrab};
    move.point = p;
    Submit(move, nullptr);
}

void Test::ShiftMouseDown(const b2Vec2& p) {
    m_drag.MoveTo(p);
    if (m_drag.Joint() != nullptr) return;
    SpawnBomb(p);
}

void Test::SpawnBomb(const b2Vec2& worldPt) {
    m_bombs.BeginAim(worldPt);
}

void Test::CompleteBombSpawn(const b2Vec2& p) {
    b2Vec2 position, velocity;
    if (m_bombs.EndAim(p, &position, &velocity)) LaunchBomb(position, velocity);
}

void Test::LaunchBomb() {
    b2Vec2 position, velocity;
    Bombs::RandomLaunch(&position, &velocity);
    LaunchBomb(position, velocity);
}

void Test::LaunchBomb(const b2Vec2& position, const b2Vec2& velocity) {
    Command launch{CommandKind::LaunchBomb};
    launch.point = position;
    launch.vector = velocity;
    Submit(launch, nullptr);
}
