/*
 * Carries out one Command against a running Test and, when given, its Settings. It returns an
 * empty string on success or the reason for a refusal. Bodies are found by their index in
 * BodiesInFileOrder, and fixtures and joints by an index counted oldest first. The library lists
 * fixtures and joints newest first, so those lists are reversed here. Apply handles drag, bomb,
 * world and test commands itself. It then hands body, fixture and joint edits to bodyedit by
 * ranges of CommandKind, and sends everything else to the settings. Indices are looked up afresh
 * on every call.
 */
#include "CommandApply.h"

#include "BodyEdits.h"
#include "Test.h"

namespace {

b2Body* BodyNumber(b2World* world, int index) {
    const std::vector<b2Body*> bodies = BodiesInFileOrder(world);
    // A negative or too-large index gives null, which the callers turn into a "no such" message.
    return index >= 0 && index < static_cast<int>(bodies.size()) ? bodies[size_t(index)] : nullptr;
}

b2Fixture* FixtureNumber(b2Body* body, int index) {
    std::vector<b2Fixture*> fixtures;
    for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext())
        fixtures.insert(fixtures.begin(), f);
    return index >= 0 && index < static_cast<int>(fixtures.size()) ? fixtures[size_t(index)]
                                                                   : nullptr;
}

b2Joint* JointNumber(b2World* world, int index) {
    std::vector<b2Joint*> joints;
    for (b2Joint* j = world->GetJointList(); j; j = j->GetNext()) joints.insert(joints.begin(), j);
    return index >= 0 && index < static_cast<int>(joints.size()) ? joints[size_t(index)] : nullptr;
}

std::string ApplyToBody(const Command& c, b2Body* body) {
    switch (c.kind) {
        case CommandKind::BodyType:
            // The number is cast to a body type unchecked; SetType refuses any value outside the
            // three types.
            return bodyedit::SetType(body, static_cast<b2BodyType>(c.number));
        case CommandKind::BodyPosition:
            return bodyedit::SetPosition(body, c.point);
        case CommandKind::BodyAngle:
            return bodyedit::SetAngle(body, c.value);
        case CommandKind::BodyLinearVelocity:
            return bodyedit::SetLinearVelocity(body, c.point);
        case CommandKind::BodyAngularVelocity:
            return bodyedit::SetAngularVelocity(body, c.value);
        case CommandKind::BodyAwake:
            return bodyedit::SetAwake(body, c.number != 0);
        case CommandKind::BodyBullet:
            return bodyedit::SetBullet(body, c.number != 0);
        case CommandKind::BodyActive:
            return bodyedit::SetActive(body, c.number != 0);
        case CommandKind::BodySleepingAllowed:
            return bodyedit::SetSleepingAllowed(body, c.number != 0);
        case CommandKind::BodyFixedRotation:
            return bodyedit::SetFixedRotation(body, c.number != 0);
        case CommandKind::BodyGravityScale:
            return bodyedit::SetGravityScale(body, c.value);
        case CommandKind::BodyLinearDamping:
            return bodyedit::SetLinearDamping(body, c.value);
        case CommandKind::BodyAngularDamping:
            return bodyedit::SetAngularDamping(body, c.value);
        default:
            return "not a body edit";
    }
}

std::string ApplyToFixture(const Command& c, b2Fixture* fixture) {
    switch (c.kind) {
        case CommandKind::FixtureDensity:
            return bodyedit::SetDensity(fixture, c.value);
        case CommandKind::FixtureFriction:
            return bodyedit::SetFriction(fixture, c.value);
        case CommandKind::FixtureRestitution:
            return bodyedit::SetRestitution(fixture, c.value);
        case CommandKind::FixtureSensor:
            return bodyedit::SetSensor(fixture, c.number != 0);
        case CommandKind::FixtureFilter:
            return bodyedit::SetFilter(fixture, c.filter);
        default:
            return "not a fixture edit";
    }
}

std::string ApplyToJoint(const Command& c, b2Joint* joint) {
    switch (c.kind) {
        case CommandKind::JointMotor:
            return bodyedit::EnableMotor(joint, c.number != 0);
        case CommandKind::JointMotorSpeed:
            return bodyedit::SetMotorSpeed(joint, c.value);
        case CommandKind::JointMaxMotorForce:
            return bodyedit::SetMaxMotorForce(joint, c.value);
        case CommandKind::JointLimit:
            return bodyedit::EnableLimit(joint, c.number != 0);
        case CommandKind::JointLimits:
            // The lower limit travels in point.x and the upper limit in point.y.
            return bodyedit::SetLimits(joint, c.point.x, c.point.y);
        default:
            return "not a joint edit";
    }
}

// The switches are ints holding 0 or 1, the iterations within the panel's bounds.
std::string ApplyToSettings(const Command& c, Settings* settings) {
    // Any nonzero number switches the flag on as 1, and zero switches it off.
    const int flag = c.number != 0 ? 1 : 0;
    switch (c.kind) {
        case CommandKind::Hertz:
            // Written as a negated test so that a NaN rate is refused too.
            if (!(c.value >= 5.0f && c.value <= 200.0f)) return "the rate is outside 5 to 200 Hz";
            settings->hz = c.value;
            return {};
        case CommandKind::VelocityIterations:
            if (c.number < 1 || c.number > 500) return "velocity iterations are outside 1 to 500";
            settings->velocityIterations = c.number;
            return {};
        case CommandKind::PositionIterations:
            if (c.number < 0 || c.number > 100) return "position iterations are outside 0 to 100";
            settings->positionIterations = c.number;
            return {};
        case CommandKind::Sleep:
            settings->enableSleep = flag;
            return {};
        case CommandKind::WarmStarting:
            settings->enableWarmStarting = flag;
            return {};
        case CommandKind::Continuous:
            settings->enableContinuous = flag;
            return {};
        case CommandKind::SubStepping:
            settings->enableSubStepping = flag;
            return {};
        case CommandKind::Pause:
            // Pause toggles the flag and ignores c.number.
            settings->pause = settings->pause == 0 ? 1 : 0;
            return {};
        case CommandKind::SingleStep:
            // SingleStep always leaves the test paused and sets the flag for a single step.
            settings->pause = 1;
            settings->singleStep = 1;
            return {};
        default:
            return "not a settings command";
    }
}

}  // namespace

std::string Apply(const Command& c, Test& test, Settings* settings) {
    b2World* world = test.World();
    switch (c.kind) {
        case CommandKind::Grab: {
            b2Body* body = BodyNumber(world, c.body);
            // Only an enabled dynamic body other than the ground body can be held. A Begin while a
            // drag is already held is ignored by MouseDrag.
            if (!body || body->GetType() != b2_dynamicBody || !body->IsEnabled())
                return "no dynamic body in the simulation to grab";
            if (body == test.m_groundBody) return "the ground body cannot be grabbed";
            test.m_drag.Begin(world, test.m_groundBody, body, c.point);
            return {};
        }
        case CommandKind::MoveGrab:
            test.m_drag.MoveTo(c.point);
            return {};
        case CommandKind::Release:
            test.m_drag.End(world);
            return {};
        case CommandKind::LaunchBomb:
            // A selection pointing at the old bomb is cleared before Launch destroys that body.
            if (test.m_bombs.Bomb() && test.m_selected == test.m_bombs.Bomb())
                test.m_selected = nullptr;
            test.m_bombs.Launch(world, c.point, c.vector);
            return {};
        case CommandKind::ShiftOrigin:
            test.ShiftOrigin(c.point);
            return {};
        case CommandKind::Gravity:
            return bodyedit::SetGravity(world, c.point);
        case CommandKind::Restart:
            test.m_restartAsked = true;
            return {};
        case CommandKind::Reload:
            test.Reload();
            return {};
        case CommandKind::AdoptRead:
            return test.AdoptRead();
        case CommandKind::TargetMode:
            return test.ApplyOwn(c);
        default:
            break;
    }
    // Each of the three groups is chosen by its first and last enumerator, so these kinds must
    // stay contiguous in the enum's order.
    if (c.kind >= CommandKind::BodyType && c.kind <= CommandKind::BodyAngularDamping) {
        b2Body* body = BodyNumber(world, c.body);
        return body ? ApplyToBody(c, body) : "there is no such body";
    }
    if (c.kind >= CommandKind::FixtureDensity && c.kind <= CommandKind::FixtureFilter) {
        b2Body* body = BodyNumber(world, c.body);
        // The fixture index c.item counts within body c.body. A missing body and a missing fixture
        // give the same message.
        b2Fixture* fixture = body ? FixtureNumber(body, c.item) : nullptr;
        return fixture ? ApplyToFixture(c, fixture) : "there is no such fixture";
    }
    if (c.kind >= CommandKind::JointMotor && c.kind <= CommandKind::JointLimits) {
        // Joints are numbered across the whole world by c.item, and c.body is not used.
        b2Joint* joint = JointNumber(world, c.item);
        return joint ? ApplyToJoint(c, joint) : "there is no such joint";
    }
    // Without settings, every remaining kind is refused here. With settings, a kind that is not a
    // settings command gets ApplyToSettings' own refusal.
    if (!settings) return "no settings to change";
    return ApplyToSettings(c, settings);
}
