/*
 * Owns the physics world of a test and routes each change to it through commands. Submit applies a
 * command at once or, while the world steps, queues it for ApplyQueued. ApplyAndLog logs each
 * accepted command with the step count it came at. AdoptWorld swaps in a new world and flags its
 * solver switches, which TakeWorldSwitches later submits as settings. PreSolve runs inside the
 * world's step and fills the contact points that the drawing reads.
 */
#include "Test.h"

#include <utility>

#include "SettingsCommands.h"

// The drag state must stop using its mouse joint; any other joint goes to the test's own hook.
void DestructionListener::SayGoodbye(b2Joint* joint) {
    if (m_test->m_drag.Joint() == joint)
        m_test->m_drag.Forget();
    else
        m_test->JointDestroyed(joint);
}

// Gravity pulls down at 10; a default body definition gives an empty static body for the mouse
// joint to anchor to.
Test::Test() : m_world(std::make_unique<b2World>(b2Vec2(0.0f, -10.0f))) {
    // Set before the world can call the listener, which reaches the test through it.
    m_destructionListener.m_test = this;

    m_world->SetDestructionListener(&m_destructionListener);
    m_world->SetContactListener(this);
    m_world->SetDebugDraw(&m_debugDraw);

    b2BodyDef bodyDef;
    m_groundBody = m_world->CreateBody(&bodyDef);
}

Test::~Test() {
    // The world goes before what was given to outlive it.
    m_world.reset();
}

void Test::AdoptWorld(std::unique_ptr<b2World> world, std::shared_ptr<const void> companion) {
    // Nothing of the old world may be used once it is gone.
    m_drag.Forget();
    // The bomb and the recorded contact points refer to bodies and fixtures of the old world.
    m_bombs.Forget();
    m_pointCount = 0;
    m_world = std::move(world);
    m_worldCompanion = std::move(companion);
    // Taken once, by the next TakeWorldSwitches.
    m_worldSwitchesPending = true;
    // A new world has none of the test's listeners or its renderer.
    m_world->SetDestructionListener(&m_destructionListener);
    m_world->SetContactListener(this);
    m_world->SetDebugDraw(&m_debugDraw);

    // The world lists bodies newest first, so the loop keeps the earliest made enabled static
    // body.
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
    // As commands, so that the log holds them and a replay that starts from the run's first
    // settings reaches the same switches at the same step.
    Settings wanted = *settings;
    // The world's booleans become the settings' 1 or 0.
    wanted.enableSleep = m_world->GetAllowSleeping() ? 1 : 0;
    wanted.enableWarmStarting = m_world->GetWarmStarting() ? 1 : 0;
    wanted.enableContinuous = m_world->GetContinuousPhysics() ? 1 : 0;
    wanted.enableSubStepping = m_world->GetSubStepping() ? 1 : 0;
    SubmitSettings(*this, wanted, settings);
}

std::string Test::Submit(const Command& command, Settings* settings) {
    // m_stepping is true only inside the world's Step, so a queued command reports no refusal; it
    // is judged next frame.
    if (m_stepping) {
        m_queued.emplace_back(command, settings);
        return {};
    }
    return ApplyAndLog(command, settings);
}

std::string Test::ApplyAndLog(const Command& command, Settings* settings) {
    // Called first, so the log's start holds the settings from before its first command.
    NoteStartSettings(settings);
    std::string refusal = Apply(command, *this, settings);
    // Only accepted commands are logged, each tagged with the number of world steps before it.
    if (refusal.empty()) m_log.Add(m_worldSteps, command);
    return refusal;
}

void Test::ApplyQueued() {
    std::vector<std::pair<Command, Settings*>> queued;
    // The swap empties the queue before the loop, so anything queued meanwhile waits instead of
    // changing the vector being walked.
    queued.swap(m_queued);
    for (const auto& entry : queued) ApplyAndLog(entry.first, entry.second);
}

void Test::NoteStartSettings(const Settings* settings) {
    // Only the first non-null settings seen are kept.
    if (m_log.started || settings == nullptr) return;
    m_log.started = true;
    m_log.start = *settings;
}

void Test::PreSolve(b2Contact* contact, const b2Manifold* oldManifold) {
    const b2Manifold* manifold = contact->GetManifold();
    if (manifold->pointCount == 0) return;

    b2Fixture* fixtureA = contact->GetFixtureA();
    b2Fixture* fixtureB = contact->GetFixtureB();

    b2PointState state1[b2_maxManifoldPoints], state2[b2_maxManifoldPoints];
    // For each point of the new manifold, state2 tells whether it was added or persisted since the
    // old one.
    b2GetPointStates(state1, state2, oldManifold, manifold);

    b2WorldManifold worldManifold;
    worldManifold.Initialize(manifold, fixtureA->GetBody()->GetTransform(),
                             fixtureA->GetShape()->m_radius, fixtureB->GetBody()->GetTransform(),
                             fixtureB->GetShape()->m_radius);

    // Points beyond k_maxContactPoints in one step are dropped.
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
