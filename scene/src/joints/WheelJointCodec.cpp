// Wheel joint: a point of body B slides on an axis of body A on a spring and turns freely or
// under a motor. The library's translation limit has no key: it is always off.
#include "JointCodecs.h"
#include "SceneLimits.h"
#include "UnitAxis.h"

namespace worldsnap {

b2Joint* readWheel(JointIn& in) {
    const EntryReader& e = in.entry;
    b2WheelJointDef d;
    in.readAnchors(d.localAnchorA, d.localAnchorB);
    d.localAxisA = e.getBoundedVec("localAxisA", kMaxCoordinate);
    // The library uses the wheel's axis as given; one that is not a unit vector made scenes
    // explode within ten steps.
    if (!makeStableUnitAxis(d.localAxisA)) in.refuse("\"localAxisA\" has no direction");
    d.enableMotor = e.getBool("enableMotor", false);
    d.motorSpeed = e.getBounded("motorSpeed", 0, kMaxSpeed);
    d.maxMotorTorque = e.getFloat("maxMotorTorque", 0);
    d.enableLimit = false;
    in.readSpring("springFrequency", "springDampingRatio", d.stiffness, d.damping);
    return in.create(d);
}

const char* writeWheel(b2Joint* joint, JointOut& out) {
    auto* j = static_cast<b2WheelJoint*>(joint);
    out.writeAnchors(j->GetLocalAnchorA(), j->GetLocalAnchorB());
    out.setVec("localAxisA", j->GetLocalAxisA());
    out.setPlain("enableMotor", j->IsMotorEnabled());
    out.setFloat("motorSpeed", j->GetMotorSpeed());
    out.setFloat("maxMotorTorque", j->GetMaxMotorTorque());
    out.writeSpring("springFrequency", "springDampingRatio", j->GetStiffness(), j->GetDamping());
    return "wheel";
}

}  // namespace worldsnap
