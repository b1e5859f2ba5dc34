// Distance joint, and the rope, which this library makes as a distance joint that only limits
// the maximum length. A rigid distance joint has no spring and equal minimum and maximum; a
// springy one has a stiffness and no length limits.
#include <cfloat>
#include <limits>

#include "JointCodecs.h"
#include "SceneLimits.h"

namespace worldsnap {

b2Joint* readDistance(JointIn& in) {
    const EntryReader& e = in.entry;
    b2DistanceJointDef d;
    in.readAnchors(d.localAnchorA, d.localAnchorB);
    d.stiffness = 0;
    d.damping = 0;
    d.length = e.getBounded("length", 0, kMaxLength);
    if (e.getFloat("frequency", 0) > 0) {
        d.minLength = 0;
        d.maxLength = FLT_MAX;
        in.readSpring("frequency", "dampingRatio", d.stiffness, d.damping);
    } else {
        e.getFloat("dampingRatio", 0);  // checked like every other value
        d.minLength = d.length;
        d.maxLength = d.length;
    }
    return in.create(d);
}

b2Joint* readRope(JointIn& in) {
    b2DistanceJointDef d;
    in.readAnchors(d.localAnchorA, d.localAnchorB);
    d.stiffness = 0;
    d.damping = 0;
    const float maxLength = in.entry.getBounded("maxLength", 0, kMaxLength);
    d.length = maxLength;
    d.minLength = 0;
    d.maxLength = maxLength;
    return in.create(d);
}

const char* writeDistanceOrRope(b2Joint* joint, JointOut& out) {
    auto* j = static_cast<b2DistanceJoint*>(joint);
    out.writeAnchors(j->GetLocalAnchorA(), j->GetLocalAnchorB());
    // The library keeps the minimum at least the linear slop.
    if (j->GetMaxLength() == FLT_MAX && j->GetMinLength() <= b2_linearSlop) {
        // A spring (no length limits), even one too weak to have a stiffness: between a static
        // and a kinematic body, or with a frequency whose stiffness underflows. Such a spring was
        // written as a rope of the largest float length, which the reader refuses; the smallest
        // positive frequency reads back as the same joint.
        out.setFloat("length", j->GetLength());
        float hz = 0, ratio = 0;
        out.springOf(j->GetStiffness(), j->GetDamping(), hz, ratio);
        if (!(hz > 0)) hz = std::numeric_limits<float>::denorm_min();
        out.setFloat("frequency", hz);
        out.setFloat("dampingRatio", ratio);
        return "distance";
    }
    if (j->GetStiffness() <= 0 && j->GetMinLength() < j->GetMaxLength()) {
        // Slack without a spring: the length and minimum are not kept.
        out.setFloat("maxLength", j->GetMaxLength());
        return "rope";
    }
    out.setFloat("length", j->GetLength());
    out.writeSpring("frequency", "dampingRatio", j->GetStiffness(), j->GetDamping());
    return "distance";
}

}  // namespace worldsnap
