#include "Test.h"

#include <cstdlib>
#include <utility>

void DestructionListener::SayGoodbye(b2Joint* joint) {
    if (m_test->m_mouseJoint == joint)
        m_test->m_mouseJoint = nullptr;
    else
        m_test->JointDestroyed(joint);
}

bool QueryCallback::ReportFixture(b2Fixture* fixture) {
    if (fixture->GetBody()->GetType() != b2_dynamicBody) return true;
    if (!fixture->TestPoint(m_point)) return true;
    m_fixture = fixture;
    return false;
}

Test::Test() {
    m_world = new b2World(b2Vec2(0.0f, -10.0f));
    m_bomb = nullptr;
    m_textLine = 30;
    m_mouseJoint = nullptr;
    m_pointCount = 0;
    m_destructionListener.m_test = this;

    m_world->SetDestructionListener(&m_destructionListener);
    m_world->SetContactListener(this);
    m_world->SetDebugDraw(&m_debugDraw);

    m_bombSpawning = false;
    m_bombSpawnPoint.SetZero();
    m_mouseWorld.SetZero();
    m_stepCount = 0;

    b2BodyDef bodyDef;
    m_groundBody = m_world->CreateBody(&bodyDef);

    m_maxProfile = b2Profile{};
    m_totalProfile = b2Profile{};
}

Test::~Test() {
    delete m_world;
    m_world = nullptr;
}

void Test::AdoptWorld(std::unique_ptr<b2World> world, std::shared_ptr<const void> companion) {
    // Nothing of the old world may be used once it is gone.
    m_mouseJoint = nullptr;
    m_bomb = nullptr;
    m_bombSpawning = false;
    m_pointCount = 0;
    delete m_world;
    m_world = world.release();
    m_worldCompanion = std::move(companion);
    m_worldSwitchesPending = true;
    m_world->SetDestructionListener(&m_destructionListener);
    m_world->SetContactListener(this);
    m_world->SetDebugDraw(&m_debugDraw);

    m_groundBody = nullptr;
    for (b2Body* body = m_world->GetBodyList(); body; body = body->GetNext())
        if (body->GetType() == b2_staticBody && body->IsEnabled()) m_groundBody = body;
    if (!m_groundBody) {
        b2BodyDef groundDef;
        m_groundBody = m_world->CreateBody(&groundDef);
    }
}

void Test::TakeWorldSwitches(Settings* settings) {
    if (!m_worldSwitchesPending) return;
    m_worldSwitchesPending = false;
    settings->enableSleep = m_world->GetAllowSleeping() ? 1 : 0;
    settings->enableWarmStarting = m_world->GetWarmStarting() ? 1 : 0;
    settings->enableContinuous = m_world->GetContinuousPhysics() ? 1 : 0;
    settings->enableSubStepping = m_world->GetSubStepping() ? 1 : 0;
}

void Test::PreSolve(b2Contact* contact, const b2Manifold* oldManifold) {
    const b2Manifold* manifold = contact->GetManifold();
    if (manifold->pointCount == 0) return;

    b2Fixture* fixtureA = contact->GetFixtureA();
    b2Fixture* fixtureB = contact->GetFixtureB();

    b2PointState state1[b2_maxManifoldPoints], state2[b2_maxManifoldPoints];
    b2GetPointStates(state1, state2, oldManifold, manifold);

    b2WorldManifold worldManifold;
    worldManifold.Initialize(manifold, fixtureA->GetBody()->GetTransform(),
                             fixtureA->GetShape()->m_radius, fixtureB->GetBody()->GetTransform(),
                             fixtureB->GetShape()->m_radius);

    for (int32 i = 0; i < manifold->pointCount && m_pointCount < k_maxContactPoints; ++i) {
        ContactPoint* cp = m_points + m_pointCount;
        cp->fixtureA = fixtureA;
        cp->fixtureB = fixtureB;
        cp->position = worldManifold.points[i];
        cp->normal = worldManifold.normal;
        cp->state = state2[i];
        cp->normalImpulse = manifold->points[i].normalImpulse;
        cp->tangentImpulse = manifold->points[i].tangentImpulse;
        ++m_pointCount;
    }
}

void Test::DrawTitle(int x, int y, const char* text) {
    // Passed as an argument, never as the format, so a '%' in a name prints as itself.
    m_debugDraw.DrawString(x, y, "%s", text);
}

void Test::ShiftOrigin(const b2Vec2& newOrigin) {
    m_world->ShiftOrigin(newOrigin);
}

bool Test::SaveSnapshot(std::string* savedPath, std::string* error) {
    B2_NOT_USED(savedPath);
    *error = "this test has no scene to save";
    return false;
}

bool Test::SaveWorld(const std::string& path, std::string* error) {
    B2_NOT_USED(path);
    *error = "this test has no scene to save";
    return false;
}
