// Prismatic joint: a slider along an axis with an optional translation limit and motor.
#include "JointCodecs.h"
#include "SceneLimits.h"
#include "UnitAxis.h"

namespace worldsnap {

b2Joint* readPrismatic(JointIn& in) {
    const EntryReader& e = in.entry;
    b2PrismaticJointDef d;
    in.readAnchors(d.localAnchorA, d.localAnchorB);
    // Older files name the axis "localAxis1"; the writer uses "localAxisA".
    d.localAxisA = e.hasNonNull("localAxisA") ? e.getBoundedVec("localAxisA", kMaxCoordinate)
                                              : e.getBoundedVec("localAxis1", kMaxCoordinate);
    // The library normalises the axis itself, but a unit vector normalised again can change in
    // its last bits, so the written axis would drift from one write to the next.
    makeStableUnitAxis(d.localAxisA);
    d.referenceAngle = e.getFloat("refAngle", 0);
    d.enableLimit = e.getBool("enableLimit", false);
    d.lowerTranslation = e.getBounded("lowerLimit", 0, kMaxCoordinate);
    d.upperTranslation = e.getBounded("upperLimit", 0, kMaxCoordinate);
    d.enableMotor = e.getBool("enableMotor", false);
    d.motorSpeed = e.getBounded("motorSpeed", 0, kMaxSpeed);
    d.maxMotorForce = e.getFloat("maxMotorForce", 0);
    if (d.lowerTranslation > d.upperTranslation)
        in.refuse("\"lowerLimit\" is above \"upperLimit\"");
    return in.create(d);
}

const char* writePrismatic(b2Joint* joint, JointOut& out) {
    auto* j = static_cast<b2PrismaticJoint*>(joint);
    out.writeAnchors(j->GetLocalAnchorA(), j->GetLocalAnchorB());
    out.setVec("localAxisA", j->GetLocalAxisA());
    out.setFloat("refAngle", j->GetReferenceAngle());
    out.setPlain("enableLimit", j->IsLimitEnabled());
    out.setFloat("lowerLimit", j->GetLowerLimit());
    out.setFloat("upperLimit", j->GetUpperLimit());
    out.setPlain("enableMotor", j->IsMotorEnabled());
    out.setFloat("motorSpeed", j->GetMotorSpeed());
    out.setFloat("maxMotorForce", j->GetMaxMotorForce());
    return "prismatic";
}

}  // namespace worldsnap
