// Dragging bodies with a mouse joint, and bombs aimed with shift + left button or launched at
// random with the space bar.
#include <cstdlib>

#include "Test.h"

void Test::MouseDown(const b2Vec2& p) {
    m_mouseWorld = p;
    if (m_mouseJoint != nullptr) return;
    SelectAt(p);

    const b2Vec2 d(0.001f, 0.001f);
    b2AABB aabb;
    aabb.lowerBound = p - d;
    aabb.upperBound = p + d;

    QueryCallback callback(p);
    m_world->QueryAABB(&callback, aabb);
    if (callback.m_fixture == nullptr) return;

    b2Body* body = callback.m_fixture->GetBody();
    m_selected = body;
    b2MouseJointDef md;
    md.bodyA = m_groundBody;
    md.bodyB = body;
    md.target = p;
    md.maxForce = k_mouseForcePerMass * body->GetMass();
    b2LinearStiffness(md.stiffness, md.damping, k_mouseHertz, k_mouseDampingRatio, md.bodyA,
                      md.bodyB);
    m_mouseJoint = static_cast<b2MouseJoint*>(m_world->CreateJoint(&md));
    body->SetAwake(true);
}

void Test::MouseUp(const b2Vec2& p) {
    if (m_mouseJoint) {
        m_world->DestroyJoint(m_mouseJoint);
        m_mouseJoint = nullptr;
    }
    if (m_bombSpawning) CompleteBombSpawn(p);
}

void Test::MouseMove(const b2Vec2& p) {
    m_mouseWorld = p;
    if (m_mouseJoint) m_mouseJoint->SetTarget(p);
}

void Test::ShiftMouseDown(const b2Vec2& p) {
    m_mouseWorld = p;
    if (m_mouseJoint != nullptr) return;
    SpawnBomb(p);
}

void Test::SpawnBomb(const b2Vec2& worldPt) {
    m_bombSpawnPoint = worldPt;
    m_bombSpawning = true;
}

void Test::CompleteBombSpawn(const b2Vec2& p) {
    if (!m_bombSpawning) return;
    const float multiplier = 30.0f;
    b2Vec2 vel = m_bombSpawnPoint - p;
    vel *= multiplier;
    LaunchBomb(m_bombSpawnPoint, vel);
    m_bombSpawning = false;
}

void Test::LaunchBomb() {
    // The process-wide generator, never seeded: a run's bombs depend only on the order of draws.
    const int r = rand() & 0x7FFF;
    const float x = (float(r) / 32767.0f) * 30.0f - 15.0f;
    const b2Vec2 p(x, 30.0f);
    const b2Vec2 v = -5.0f * p;
    LaunchBomb(p, v);
}

void Test::LaunchBomb(const b2Vec2& position, const b2Vec2& velocity) {
    if (m_bomb) {
        if (m_selected == m_bomb) m_selected = nullptr;
        m_world->DestroyBody(m_bomb);
        m_bomb = nullptr;
    }

    b2BodyDef bd;
    bd.type = b2_dynamicBody;
    bd.position = position;
    bd.bullet = true;
    m_bomb = m_world->CreateBody(&bd);
    m_bomb->SetLinearVelocity(velocity);

    b2CircleShape circle;
    circle.m_radius = 0.3f;

    b2FixtureDef fd;
    fd.shape = &circle;
    fd.density = 20.0f;
    fd.restitution = 0.0f;
    m_bomb->CreateFixture(&fd);
}
