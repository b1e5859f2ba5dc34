/*
 * Launches one bomb at a time into a world: a dense circular bullet body. A bomb is either aimed
 * by a drag, where BeginAim records the start point and EndAim turns the release point into a
 * launch, or thrown from a random point. Launch destroys any earlier bomb first, and Forget drops
 * the pointer without touching the world.
 */
#include "Bombs.h"

#include <cstdlib>

#include "Render.h"

b2Vec2 Bombs::AimedVelocity(const b2Vec2& start, const b2Vec2& end) {
    const float multiplier = 30.0f;
    // Points from the release point back to the start, slingshot-style. A drag from (0,0) to (1,0)
    // gives velocity (-30,0).
    b2Vec2 vel = start - end;
    vel *= multiplier;
    return vel;
}

void Bombs::RandomLaunch(b2Vec2* position, b2Vec2* velocity) {
    const int r = rand() & 0x7FFF;
    // r runs from 0 to 32767, so x runs from -15 to 15 at height 30. A velocity of -5 times the
    // position then aims at the origin: from (15,30) it is (-75,-150).
    const float x = (float(r) / 32767.0f) * 30.0f - 15.0f;
    *position = b2Vec2(x, 30.0f);
    *velocity = -5.0f * *position;
}

void Bombs::BeginAim(const b2Vec2& p) {
    m_aimStart = p;
    m_aiming = true;
}

bool Bombs::EndAim(const b2Vec2& p, b2Vec2* position, b2Vec2* velocity) {
    if (!m_aiming) return false;
    m_aiming = false;
    *position = m_aimStart;
    *velocity = AimedVelocity(m_aimStart, p);
    return true;
}

void Bombs::Launch(b2World* world, const b2Vec2& position, const b2Vec2& velocity) {
    // Only one bomb exists at a time, so the previous bomb's body is destroyed first.
    if (m_bomb) {
        world->DestroyBody(m_bomb);
        m_bomb = nullptr;
    }

    b2BodyDef bd;
    bd.type = b2_dynamicBody;
    bd.position = position;
    bd.bullet = true;
    m_bomb = world->CreateBody(&bd);
    m_bomb->SetLinearVelocity(velocity);

    b2CircleShape circle;
    circle.m_radius = 0.3f;

    b2FixtureDef fd;
    fd.shape = &circle;
    fd.density = 20.0f;
    fd.restitution = 0.0f;
    m_bomb->CreateFixture(&fd);
}

void Bombs::Forget() {
    // Only the pointer is cleared, so the next Launch does not destroy a body through it.
    m_bomb = nullptr;
    m_aiming = false;
}

void Bombs::DrawAim(DebugDraw& draw, const b2Vec2& pointer) const {
    if (!m_aiming) return;
    draw.DrawPoint(m_aimStart, 4.0f, b2Color(0.0f, 0.0f, 1.0f));
    draw.DrawSegment(pointer, m_aimStart, b2Color(0.8f, 0.8f, 0.8f));
}
