// Friction joint: resists relative motion of two bodies up to a force and a torque.
#include "JointCodecs.h"

namespace worldsnap {

b2Joint* readFriction(JointIn& in) {
    const EntryReader& e = in.entry;
    b2FrictionJointDef d;
    in.readAnchors(d.localAnchorA, d.localAnchorB);
    d.maxForce = e.getFloat("maxForce", 0);
    d.maxTorque = e.getFloat("maxTorque", 0);
    return in.create(d);
}

const char* writeFriction(b2Joint* joint, JointOut& out) {
    auto* j = static_cast<b2FrictionJoint*>(joint);
    out.writeAnchors(j->GetLocalAnchorA(), j->GetLocalAnchorB());
    out.setFloat("maxForce", j->GetMaxForce());
    out.setFloat("maxTorque", j->GetMaxTorque());
    return "friction";
}

}  // namespace worldsnap
