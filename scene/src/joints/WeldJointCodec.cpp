// Weld joint: holds two bodies at a fixed offset and angle to each other. The format has no
// spring for it, so welds are rigid.
#include "JointCodecs.h"

namespace worldsnap {

b2Joint* readWeld(JointIn& in) {
    b2WeldJointDef d;
    in.readAnchors(d.localAnchorA, d.localAnchorB);
    // Read, not left at 0, or a written pair would twist to angle 0 when read back.
    d.referenceAngle = in.entry.getFloat("refAngle", 0);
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
