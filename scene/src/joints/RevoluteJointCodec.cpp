// Revolute joint: a hinge with an optional angle limit and motor.
#include "JointCodecs.h"
#include "SceneLimits.h"

namespace worldsnap {

b2Joint* readRevolute(JointIn& in) {
    const EntryReader& e = in.entry;
    b2RevoluteJointDef d;
    in.readAnchors(d.localAnchorA, d.localAnchorB);
    d.referenceAngle = e.getFloat("refAngle", 0);
    // "jointSpeed" is not read: the speed follows from the bodies' velocities.
    d.enableLimit = e.getBool("enableLimit", false);
    d.lowerAngle = e.getFloat("lowerLimit", 0);
    d.upperAngle = e.getFloat("upperLimit", 0);
    d.enableMotor = e.getBool("enableMotor", false);
    d.motorSpeed = e.getBounded("motorSpeed", 0, kMaxSpeed);
    d.maxMotorTorque = e.getFloat("maxMotorTorque", 0);
    if (d.lowerAngle > d.upperAngle) in.refuse("\"lowerLimit\" is above \"upperLimit\"");
    return in.create(d);
}

const char* writeRevolute(b2Joint* joint, JointOut& out) {
    auto* j = static_cast<b2RevoluteJoint*>(joint);
    out.writeAnchors(j->GetLocalAnchorA(), j->GetLocalAnchorB());
    out.setFloat("refAngle", j->GetReferenceAngle());
    // The current speed, for people reading the file; the reader ignores it.
    out.setFloat("jointSpeed", j->GetJointSpeed());
    out.setPlain("enableLimit", j->IsLimitEnabled());
    out.setFloat("lowerLimit", j->GetLowerLimit());
    out.setFloat("upperLimit", j->GetUpperLimit());
    out.setPlain("enableMotor", j->IsMotorEnabled());
    out.setFloat("motorSpeed", j->GetMotorSpeed());
    out.setFloat("maxMotorTorque", j->GetMaxMotorTorque());
    return "revolute";
}

}  // namespace worldsnap
