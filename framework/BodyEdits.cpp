/*
 * Validates and applies single edits to the bodies, fixtures, joints and gravity of a Box2D world.
 * Each edit returns an empty string on success or a sentence saying why the value was refused.
 * Every check runs before anything is changed, so a refused edit leaves the world as it was. Edits
 * that make the library reset a body's mass data are first run through CheckMassReset, and edits
 * that would take a body away from a gear joint are refused through GearUses. After most changes
 * the affected non-static bodies are woken, so the edit shows on the next step.
 */
#include "BodyEdits.h"

#include <cmath>
#include <cstdio>

namespace bodyedit {

namespace {

bool Finite(float f) {
    return std::isfinite(f);
}

// True only for a finite value whose size is at most bound. NaN and infinities fail through
// Finite, since a comparison with NaN alone would be false.
bool Within(float f, float bound) {
    return Finite(f) && std::fabs(f) <= bound;
}

bool Within(const b2Vec2& v, float bound) {
    return Within(v.x, bound) && Within(v.y, bound);
}

// Builds the message for a value outside the symmetric range -bound to bound, printed with %g. For
// example, what = "a velocity" gives "a velocity must be a number from -B to B", where B is the
// bound.
std::string Bound(const char* what, float bound) {
    char text[96];
    snprintf(text, sizeof text, "%s must be a number from %g to %g", what, double(-bound),
             double(bound));
    return text;
}

// Returns an empty string when the value is usable. Otherwise it returns the refusal: NaN,
// infinities and anything below zero are refused, while zero itself is accepted.
std::string NotNegative(const char* what, float value) {
    if (!Finite(value) || value < 0.0f) return std::string(what) + " must be a number from 0 up";
    return std::string();
}

// The mass the library computes when it resets a body's mass data (on a type change, a change
// of fixed rotation or a density change), mirrored step by step: it asserts that a rotating
// dynamic body's inertia about its centre of mass is positive. `changed`, when given, is taken to
// have `density`.
std::string CheckMassReset(const b2Body* body, b2BodyType type, bool fixedRotation,
                           const b2Fixture* changed, float density) {
    // Only dynamic bodies get their mass computed from fixtures, so other types always pass.
    if (type != b2_dynamicBody) return std::string();
    float mass = 0.0f, inertia = 0.0f;
    b2Vec2 centre(0.0f, 0.0f);
    for (const b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
        const float d = f == changed ? density : f->GetDensity();
        // A zero-density fixture adds no mass, centre or inertia, so it is skipped.
        if (d == 0.0f) continue;
        b2MassData md;
        f->GetShape()->ComputeMass(&md, d);
        mass += md.mass;
        // Sums each fixture's centre weighted by its mass. The sum is divided by the total mass
        // below to give the body's centre of mass.
        centre += md.mass * md.center;
        inertia += md.I;
    }
    // A huge density or shape can overflow the sums to infinity or NaN. That is refused before any
    // division uses them.
    if (!Finite(mass) || !Finite(inertia) || !Finite(centre.x) || !Finite(centre.y))
        return "the body's mass would overflow";
    // With zero total mass the centre stays at the origin, which avoids a division by zero.
    if (mass > 0.0f) centre *= 1.0f / mass;
    if (inertia > 0.0f && !fixedRotation) {
        // The summed inertia is about the body origin, so the parallel-axis term mass times
        // squared centre distance is removed. For example, mass 2 centred at (1,0) with origin
        // inertia 3 gives 3 - 2*1 = 1, which passes.
        const float centred = inertia - mass * b2Dot(centre, centre);
        // Written as a negated test so that a NaN result is refused along with zero and negative
        // values.
        if (!(centred > 0.0f))
            return "the body's rotational inertia about its centre of mass would not be positive";
        // A positive but tiny inertia would make its inverse infinite, so it is refused too.
        if (!Finite(1.0f / centred)) return "the body's rotational inertia would be too small";
    }
    if (mass > 0.0f && !Finite(1.0f / mass)) return "the body's mass would be too small";
    return std::string();
}

// Bodies a gear reads: the four bodies of its two joints; `geared` the two it turns.
bool GearUses(const b2Body* body, bool gearedOnly) {
    // The library's getters are not const.
    b2World* world = const_cast<b2Body*>(body)->GetWorld();
    // Walks every joint in the world, since any gear anywhere may refer to this body.
    for (b2Joint* j = world->GetJointList(); j; j = j->GetNext()) {
        if (j->GetType() != e_gearJoint) continue;
        auto* gear = static_cast<b2GearJoint*>(j);
        for (b2Joint* part : {gear->GetJoint1(), gear->GetJoint2()}) {
            // Body B of each joint a gear combines is the one the gear drives. Body A is counted
            // only when every body the gear reads is wanted.
            if (part->GetBodyB() == body) return true;
            if (!gearedOnly && part->GetBodyA() == body) return true;
        }
    }
    return false;
}

// Waking lets a sleeping body take up the edit on the next step. Static bodies are left as they
// are.
void WakeUnlessStatic(b2Body* body) {
    if (body->GetType() != b2_staticBody) body->SetAwake(true);
}

// A contact mixes its fixtures' friction and restitution when it begins: after an edit of one
// of them (`set`), the fixture's existing contacts mix it again (`reset`).
std::string SetMixedValue(b2Fixture* fixture, const char* what, float value,
                          void (b2Fixture::*set)(float), void (b2Contact::*reset)()) {
    // The value is checked before anything is set, so a refused value changes neither the fixture
    // nor its contacts.
    std::string why = NotNegative(what, value);
    if (!why.empty()) return why;
    (fixture->*set)(value);
    // Walks the body's contact edges and remixes only the contacts in which this fixture takes
    // part.
    for (b2ContactEdge* e = fixture->GetBody()->GetContactList(); e; e = e->next)
        if (e->contact->GetFixtureA() == fixture || e->contact->GetFixtureB() == fixture)
            (e->contact->*reset)();
    WakeUnlessStatic(fixture->GetBody());
    return std::string();
}

}  // namespace

std::string SetPosition(b2Body* body, const b2Vec2& position) {
    // The angle is kept, and only the position must lie within plus or minus kMaxCoordinate.
    if (!Within(position, kMaxCoordinate)) return Bound("a position", kMaxCoordinate);
    body->SetTransform(position, body->GetAngle());
    WakeUnlessStatic(body);
    return std::string();
}

std::string SetAngle(b2Body* body, float angle) {
    // Any finite angle is accepted without being wrapped. The position is kept.
    if (!Finite(angle)) return "the angle must be a finite number";
    body->SetTransform(body->GetPosition(), angle);
    WakeUnlessStatic(body);
    return std::string();
}

std::string SetLinearVelocity(b2Body* body, const b2Vec2& velocity) {
    // The range is checked before the body type, so an out-of-range value on a static body gets
    // the range message.
    if (!Within(velocity, kMaxSpeed)) return Bound("a velocity", kMaxSpeed);
    if (body->GetType() == b2_staticBody) return "a static body does not move";
    body->SetLinearVelocity(velocity);
    body->SetAwake(true);
    return std::string();
}

std::string SetAngularVelocity(b2Body* body, float omega) {
    if (!Within(omega, kMaxSpeed)) return Bound("an angular velocity", kMaxSpeed);
    if (body->GetType() == b2_staticBody) return "a static body does not move";
    body->SetAngularVelocity(omega);
    body->SetAwake(true);
    return std::string();
}

std::string SetLinearDamping(b2Body* body, float damping) {
    // Checked in two stages: NaN and negative values get the "from 0 up" message, and values above
    // kMaxSpeed get the range message. Only a value passing both is set. No body is woken.
    std::string why = NotNegative("damping", damping);
    if (why.empty() && damping > kMaxSpeed) why = Bound("damping", kMaxSpeed);
    if (why.empty()) body->SetLinearDamping(damping);
    return why;
}

std::string SetAngularDamping(b2Body* body, float damping) {
    std::string why = NotNegative("damping", damping);
    if (why.empty() && damping > kMaxSpeed) why = Bound("damping", kMaxSpeed);
    if (why.empty()) body->SetAngularDamping(damping);
    return why;
}

std::string SetGravityScale(b2Body* body, float scale) {
    // Negative scales are allowed, which turns gravity around for this body, as long as the value
    // lies within plus or minus kMaxSpeed.
    if (!Within(scale, kMaxSpeed)) return Bound("the gravity scale", kMaxSpeed);
    body->SetGravityScale(scale);
    WakeUnlessStatic(body);
    return std::string();
}

std::string SetType(b2Body* body, b2BodyType type) {
    // The type arrives as an integer cast from a command, so any value other than the three body
    // types is refused.
    if (type != b2_staticBody && type != b2_kinematicBody && type != b2_dynamicBody)
        return "unknown body type";
    // An unchanged type returns early, so no mass reset or wake happens.
    if (type == body->GetType()) return std::string();
    // A gear needs its driven bodies dynamic, so only the bodies it turns are protected here.
    if (type != b2_dynamicBody && GearUses(body, true))
        return "a gear turns this body: it must stay dynamic";
    // The current fixed-rotation flag and the fixtures' own densities are used, because only the
    // type changes.
    std::string why = CheckMassReset(body, type, body->IsFixedRotation(), nullptr, 0.0f);
    if (!why.empty()) return why;
    body->SetType(type);
    WakeUnlessStatic(body);
    return std::string();
}

std::string SetFixedRotation(b2Body* body, bool fixed) {
    if (fixed == body->IsFixedRotation()) return std::string();
    // The mass check runs with the new flag, because freeing rotation brings back the inertia
    // test.
    std::string why = CheckMassReset(body, body->GetType(), fixed, nullptr, 0.0f);
    if (!why.empty()) return why;
    body->SetFixedRotation(fixed);
    WakeUnlessStatic(body);
    return std::string();
}

std::string SetAwake(b2Body* body, bool awake) {
    // Putting any body to sleep is allowed. Only waking a static body is refused.
    if (awake && body->GetType() == b2_staticBody) return "a static body never wakes";
    body->SetAwake(awake);
    return std::string();
}

std::string SetSleepingAllowed(b2Body* body, bool allowed) {
    body->SetSleepingAllowed(allowed);
    return std::string();
}

std::string SetBullet(b2Body* body, bool bullet) {
    body->SetBullet(bullet);
    return std::string();
}

std::string SetActive(b2Body* body, bool active) {
    // Deactivating is refused for both bodies of every joint a gear combines. Activating is always
    // allowed.
    if (!active && GearUses(body, false)) return "a gear hangs on this body: it must stay active";
    body->SetEnabled(active);
    return std::string();
}

std::string SetDensity(b2Fixture* fixture, float density) {
    // Zero density is allowed and leaves the fixture without mass.
    std::string why = NotNegative("density", density);
    if (!why.empty()) return why;
    b2Body* body = fixture->GetBody();
    // The mass check takes the proposed density for this fixture only, while all other fixtures
    // keep theirs.
    why = CheckMassReset(body, body->GetType(), body->IsFixedRotation(), fixture, density);
    if (!why.empty()) return why;
    fixture->SetDensity(density);
    // The fixture's new density does not change the body's mass until the mass data is recomputed
    // here.
    body->ResetMassData();
    WakeUnlessStatic(body);
    return std::string();
}

std::string SetFriction(b2Fixture* fixture, float friction) {
    return SetMixedValue(fixture, "friction", friction, &b2Fixture::SetFriction,
                         &b2Contact::ResetFriction);
}

std::string SetRestitution(b2Fixture* fixture, float restitution) {
    return SetMixedValue(fixture, "restitution", restitution, &b2Fixture::SetRestitution,
                         &b2Contact::ResetRestitution);
}

std::string SetSensor(b2Fixture* fixture, bool sensor) {
    // Becoming a sensor or a solid fixture wakes nothing.
    fixture->SetSensor(sensor);
    return std::string();
}

std::string SetFilter(b2Fixture* fixture, const b2Filter& filter) {
    fixture->SetFilterData(filter);
    WakeUnlessStatic(fixture->GetBody());
    return std::string();
}

std::string SetGravity(b2World* world, const b2Vec2& gravity) {
    if (!Within(gravity, kMaxSpeed)) return Bound("gravity", kMaxSpeed);
    world->SetGravity(gravity);
    // Every non-static body is woken, so sleeping bodies start to feel the new gravity.
    for (b2Body* b = world->GetBodyList(); b; b = b->GetNext()) WakeUnlessStatic(b);
    return std::string();
}

// These three joint types carry a motor. EnableMotor, SetMotorSpeed and SetMaxMotorForce refuse
// all others.
bool HasMotor(const b2Joint* joint) {
    const b2JointType t = joint->GetType();
    return t == e_revoluteJoint || t == e_prismaticJoint || t == e_wheelJoint;
}

bool HasLimits(const b2Joint* joint) {
    const b2JointType t = joint->GetType();
    return t == e_revoluteJoint || t == e_prismaticJoint;
}

// Fills the drive fields for revolute and prismatic joints. A wheel joint fills only the motor
// fields, and other joint types keep the defaults of JointDrive.
JointDrive ReadDrive(const b2Joint* joint) {
    JointDrive d;
    switch (joint->GetType()) {
        case e_revoluteJoint: {
            const auto* j = static_cast<const b2RevoluteJoint*>(joint);
            // maxForce holds the motor torque for revolute and wheel joints, and the motor force
            // for prismatic ones.
            d = {j->IsMotorEnabled(), j->GetMotorSpeed(), j->GetMaxMotorTorque(),
                 j->IsLimitEnabled(), j->GetLowerLimit(), j->GetUpperLimit()};
            break;
        }
        case e_prismaticJoint: {
            const auto* j = static_cast<const b2PrismaticJoint*>(joint);
            d = {j->IsMotorEnabled(), j->GetMotorSpeed(), j->GetMaxMotorForce(),
                 j->IsLimitEnabled(), j->GetLowerLimit(), j->GetUpperLimit()};
            break;
        }
        case e_wheelJoint: {
            const auto* j = static_cast<const b2WheelJoint*>(joint);
            d.motor = j->IsMotorEnabled();
            d.speed = j->GetMotorSpeed();
            d.maxForce = j->GetMaxMotorTorque();
            break;
        }
        default:
            break;
    }
    return d;
}

std::string EnableMotor(b2Joint* joint, bool on) {
    switch (joint->GetType()) {
        case e_revoluteJoint:
            static_cast<b2RevoluteJoint*>(joint)->EnableMotor(on);
            return std::string();
        case e_prismaticJoint:
            static_cast<b2PrismaticJoint*>(joint)->EnableMotor(on);
            return std::string();
        case e_wheelJoint:
            static_cast<b2WheelJoint*>(joint)->EnableMotor(on);
            return std::string();
        default:
            return "this joint has no motor";
    }
}

std::string SetMotorSpeed(b2Joint* joint, float speed) {
    // With HasMotor checked first, the final else branch below can only be a wheel joint.
    if (!HasMotor(joint)) return "this joint has no motor";
    if (!Within(speed, kMaxSpeed)) return Bound("a motor speed", kMaxSpeed);
    if (joint->GetType() == e_revoluteJoint)
        static_cast<b2RevoluteJoint*>(joint)->SetMotorSpeed(speed);
    else if (joint->GetType() == e_prismaticJoint)
        static_cast<b2PrismaticJoint*>(joint)->SetMotorSpeed(speed);
    else
        static_cast<b2WheelJoint*>(joint)->SetMotorSpeed(speed);
    return std::string();
}

std::string SetMaxMotorForce(b2Joint* joint, float maxForce) {
    if (!HasMotor(joint)) return "this joint has no motor";
    std::string why = NotNegative("a motor's strength", maxForce);
    if (!why.empty()) return why;
    // The one value is set as a torque on revolute and wheel joints and as a force on prismatic
    // ones.
    if (joint->GetType() == e_revoluteJoint)
        static_cast<b2RevoluteJoint*>(joint)->SetMaxMotorTorque(maxForce);
    else if (joint->GetType() == e_prismaticJoint)
        static_cast<b2PrismaticJoint*>(joint)->SetMaxMotorForce(maxForce);
    else
        static_cast<b2WheelJoint*>(joint)->SetMaxMotorTorque(maxForce);
    // Both bodies of the joint are woken so the new strength acts at once.
    joint->GetBodyA()->SetAwake(true);
    joint->GetBodyB()->SetAwake(true);
    return std::string();
}

std::string EnableLimit(b2Joint* joint, bool on) {
    if (joint->GetType() == e_revoluteJoint)
        static_cast<b2RevoluteJoint*>(joint)->EnableLimit(on);
    else if (joint->GetType() == e_prismaticJoint)
        static_cast<b2PrismaticJoint*>(joint)->EnableLimit(on);
    else
        return "this joint has no limits";
    return std::string();
}

std::string SetLimits(b2Joint* joint, float lower, float upper) {
    if (!HasLimits(joint)) return "this joint has no limits";
    if (joint->GetType() == e_revoluteJoint) {
        // Revolute limits are angles and need only be finite. Prismatic limits are distances and
        // must lie within plus or minus kMaxCoordinate.
        if (!Finite(lower) || !Finite(upper)) return "limits must be finite numbers";
    } else if (!Within(lower, kMaxCoordinate) || !Within(upper, kMaxCoordinate)) {
        return Bound("a limit", kMaxCoordinate);
    }
    // Equal limits are allowed: 1 and 1 pass, while 2 and 1 are refused.
    if (!(lower <= upper)) return "the lower limit must not be above the upper";
    if (joint->GetType() == e_revoluteJoint)
        static_cast<b2RevoluteJoint*>(joint)->SetLimits(lower, upper);
    else
        static_cast<b2PrismaticJoint*>(joint)->SetLimits(lower, upper);
    return std::string();
}

}  // namespace bodyedit
