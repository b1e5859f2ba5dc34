// Pulley joint: two bodies on a rope over two fixed ground points.
#include "JointCodecs.h"
#include "SceneLimits.h"
#include "StableValues.h"

namespace worldsnap {

b2Joint* readPulley(JointIn& in) {
    const EntryReader& e = in.entry;
    b2PulleyJointDef d;
    d.groundAnchorA = e.getBoundedVec("groundAnchorA", kMaxCoordinate);
    d.groundAnchorB = e.getBoundedVec("groundAnchorB", kMaxCoordinate);
    in.readAnchors(d.localAnchorA, d.localAnchorB);
    d.lengthA = e.getBounded("lengthA", 0, kMaxLength);
    d.lengthB = e.getBounded("lengthB", 0, kMaxLength);
    d.ratio = e.getFloat("ratio", 0);
    if (d.ratio == 0) in.refuse("\"ratio\" is 0");
    return in.create(d);
}

const char* writePulley(b2Joint* joint, JointOut& out) {
    auto* j = static_cast<b2PulleyJoint*>(joint);
    out.setVec("groundAnchorA", j->GetGroundAnchorA());
    out.setVec("groundAnchorB", j->GetGroundAnchorB());
    // The library gives back only the world anchors: local ones that give them again.
    out.writeAnchors(localPointAt(*j->GetBodyA(), j->GetAnchorA()),
                     localPointAt(*j->GetBodyB(), j->GetAnchorB()));
    // The current rope lengths, not the ones it was made with.
    out.setFloat("lengthA", (j->GetGroundAnchorA() - j->GetAnchorA()).Length());
    out.setFloat("lengthB", (j->GetGroundAnchorB() - j->GetAnchorB()).Length());
    out.setFloat("ratio", j->GetRatio());
    return "pulley";
}

}  // namespace worldsnap
