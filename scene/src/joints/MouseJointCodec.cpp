// Mouse joint: pulls a point of body B towards a target with a spring.
#include <cmath>

#include "JointCodecs.h"
#include "SceneLimits.h"
#include "StableValues.h"

namespace worldsnap {

b2Joint* readMouse(JointIn& in) {
    const EntryReader& e = in.entry;
    b2MouseJointDef d;
    // "anchorB" is a world point; the library derives the body's local anchor from it by
    // making the joint with the target there, then the target moves to "target". The anchor
    // turns with the body, so a body within the region carries a far anchor past it as it
    // turns: the bound is on the anchor's offset in the body (which stepping never changes, so
    // what the writer gives back reads again) and on the point that offset can make.
    d.target = e.getBoundedVec("anchorB", kMaxMouseAnchorPoint);
    if (const b2Body* body = in.bodyB()) {
        const b2Vec2 local = b2MulT(body->GetTransform(), d.target);
        if (!(std::fabs(local.x) <= kMaxLength && std::fabs(local.y) <= kMaxLength))
            e.fail("anchorB",
                   "is out of range (more than 1e+07 from body B's origin, along "
                   "either of the body's axes)");
    }
    d.maxForce = e.getFloat("maxForce", 0);
    in.readSpring("frequency", "dampingRatio", d.stiffness, d.damping);
    const b2Vec2 target = e.getBoundedVec("target", kMaxCoordinate);
    b2Joint* joint = in.create(d);
    if (!joint) return nullptr;
    // Moving the target wakes the body; a body the file keeps asleep stays asleep.
    b2Body* body = joint->GetBodyB();
    const bool asleep = !body->IsAwake();
    static_cast<b2MouseJoint*>(joint)->SetTarget(target);
    if (asleep) body->SetAwake(false);
    return joint;
}

const char* writeMouse(b2Joint* joint, JointOut& out) {
    auto* j = static_cast<b2MouseJoint*>(joint);
    out.setVec("target", j->GetTarget());
    // A world point; one whose local point the reader makes gives this world point back.
    out.setVec("anchorB", worldPointComingBackTo(*j->GetBodyB(), j->GetAnchorB()));
    out.setFloat("maxForce", j->GetMaxForce());
    out.writeSpring("frequency", "dampingRatio", j->GetStiffness(), j->GetDamping());
    return "mouse";
}

}  // namespace worldsnap
