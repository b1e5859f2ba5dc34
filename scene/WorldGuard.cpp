#include "WorldGuard.h"

#include <cmath>
#include <cstdio>

#include "SceneLimits.h"
#include "Worldsnap.h"

namespace {

bool within(float value, float bound) {
    return std::isfinite(value) && std::fabs(value) <= bound;
}

std::string number(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
    return text;
}

std::string vector(b2Vec2 v) {
    return "(" + number(v.x) + ", " + number(v.y) + ")";
}

std::string describeBody(const b2Body* body, const Worldsnap* names) {
    if (!names) return "a body";
    const int index = names->readIndexOf(body);
    const std::string name = names->nameOfBody(body);
    std::string text = index >= 0 ? "body " + std::to_string(index) : std::string("a body");
    if (!name.empty()) text += " \"" + name + "\"";
    return text;
}

bool hangsOn(b2Joint* joint, const b2Body* body) {
    return joint->GetBodyA() == body || joint->GetBodyB() == body;
}

// Gears whose solver would read the island slot of an inactive body.
void destroyGearsOn(b2World& world, const b2Body* body) {
    for (b2Joint* joint = world.GetJointList(); joint;) {
        b2Joint* next = joint->GetNext();
        if (joint->GetType() == e_gearJoint) {
            auto* gear = static_cast<b2GearJoint*>(joint);
            if (hangsOn(gear->GetJoint1(), body) || hangsOn(gear->GetJoint2(), body))
                world.DestroyJoint(joint);
        }
        joint = next;
    }
}

}  // namespace

std::string WorldGuard::CheckBody(const b2Body& body) {
    using worldsnap::kMaxCoordinate;
    using worldsnap::kMaxSpeed;
    const b2Vec2 p = body.GetPosition();
    const b2Vec2 v = body.GetLinearVelocity();
    const float angle = body.GetAngle(), omega = body.GetAngularVelocity();
    if (!p.IsValid() || !std::isfinite(angle) || !v.IsValid() || !std::isfinite(omega))
        return "stopped being finite";
    if (!within(p.x, kMaxCoordinate) || !within(p.y, kMaxCoordinate))
        return "left the region the scene format holds (position " + vector(p) + ")";
    if (!within(v.x, kMaxSpeed) || !within(v.y, kMaxSpeed) || !within(omega, kMaxSpeed))
        return "moves faster than the scene format holds (velocity " + vector(v) + ", " +
               number(omega) + " rad/s)";
    return std::string();
}

void WorldGuard::BeforeStep(b2World& world) {
    m_before.clear();
    for (const b2Body* body = world.GetBodyList(); body; body = body->GetNext()) {
        if (!body->IsEnabled()) continue;
        m_before[body] = {body->GetPosition(), body->GetAngle(), body->GetLinearVelocity(),
                          body->GetAngularVelocity()};
    }
}

std::vector<std::string> WorldGuard::AfterStep(b2World& world, long step, const Worldsnap* names) {
    std::vector<std::string> notices;
    for (b2Body* body = world.GetBodyList(); body; body = body->GetNext()) {
        if (!body->IsEnabled()) continue;
        const std::string wrong = CheckBody(*body);
        if (wrong.empty()) continue;
        // A static body does not move, but the solver can still write NaN into it (0 × ∞ from a
        // joint with an absurd ratio). It is put back and stays: it holds up everything else.
        const bool takenOut = body->GetType() != b2_staticBody;
        // Out of the broad-phase first, so that no proxy is moved with a bad box.
        if (takenOut) body->SetEnabled(false);
        const auto before = m_before.find(body);
        if (before != m_before.end()) {
            const State& s = before->second;
            body->SetTransform(s.position, s.angle);
            body->SetLinearVelocity(s.linearVelocity);
            body->SetAngularVelocity(s.angularVelocity);
        }
        // A body made during the step has no earlier state: it stops where the region ends.
        if (!CheckBody(*body).empty()) {
            const b2Vec2 p = body->GetPosition();
            const auto clampCoordinate = [](float c) {
                return std::isfinite(c)
                           ? b2Clamp(c, -worldsnap::kMaxCoordinate, worldsnap::kMaxCoordinate)
                           : 0.0f;
            };
            const float angle = std::isfinite(body->GetAngle()) ? body->GetAngle() : 0.0f;
            body->SetTransform(b2Vec2(clampCoordinate(p.x), clampCoordinate(p.y)), angle);
            body->SetLinearVelocity(b2Vec2_zero);
            body->SetAngularVelocity(0.0f);
        }
        // The library keeps a static body's velocity out of reach (its setters ignore static
        // bodies), yet the solver reads it; turning the body kinematic and back zeroes it.
        if (!takenOut && !(body->GetLinearVelocity().IsValid() &&
                           body->GetLinearVelocity().LengthSquared() == 0.0f &&
                           body->GetAngularVelocity() == 0.0f)) {
            body->SetType(b2_kinematicBody);
            body->SetType(b2_staticBody);
        }
        if (takenOut) destroyGearsOn(world, body);
        notices.push_back(
            describeBody(body, names) + " " + wrong + " at step " + std::to_string(step) +
            (takenOut ? "; it was taken out of the simulation" : "; it was put back where it was"));
    }
    return notices;
}
