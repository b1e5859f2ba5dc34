// Weld joint: holds two bodies at a fixed offset and angle to each other. The format has no
// spring for it, so welds are rigid.
#include "JointCodecs.h"

namespace worldsnap {

b2Joint* readWeld(JointIn& in) {
    b2WeldJointDef d;
    in.readAnchors(d.localAnchorA, d.localAnchorB);
    // The stored reference angle is not used: welds are made with angle 0 and no spring.
    d.referenceAngle = 0;
    d.stiffness = 0;
    d.damping = 0;
    return in.create(d);
}

const char* writeWeld(b2Joint* joint, JointOut& out) {
    auto* j = static_cast<b2WeldJoint*>(joint);
    out.writeAnchors(j->GetLocalAnchorA(), j->GetLocalAnchorB());
    out.setFloat("refAngle", j->GetReferenceAngle());
    return "weld";
}

}  // namespace worldsnap
