// Gear joint: couples two revolute or prismatic joints. Gears are read after every other joint
// and written last, so "joint1" and "joint2" always count joints made before them. The file's
// "bodyA" and "bodyB" are written for reference only: a gear's bodies are those of its joints.
#include "JointCodecs.h"

namespace worldsnap {

namespace {

bool isGearable(const b2Joint* joint) {
    return joint->GetType() == e_revoluteJoint || joint->GetType() == e_prismaticJoint;
}

// The gear's solver reads the island slots of all four bodies of its joints, but the island
// leaves out inactive bodies: their slot is garbage and the step reads outside its arrays.
bool allEnabled(b2Joint* joint) {
    return joint->GetBodyA()->IsEnabled() && joint->GetBodyB()->IsEnabled();
}

// The library makes a gear between the second bodies of its joints, which may be one body, but
// its joint base asserts that the definition names two. The gear ignores the definition's
// bodies once made, so the first joint's own first body stands in for a shared second one.
void gearBodies(const b2GearJointDef& gear, JointIn& in) {
    b2Body* bodyA = gear.joint1->GetBodyB();
    b2Body* bodyB = gear.joint2->GetBodyB();
    if (bodyA == bodyB) bodyA = gear.joint1->GetBodyA();
    in.setBodies(bodyA, bodyB);
}

}  // namespace

b2Joint* readGear(JointIn& in) {
    const EntryReader& e = in.entry;
    b2GearJointDef d;
    const int index1 = e.getInt("joint1", 0);
    const int index2 = e.getInt("joint2", 0);
    d.ratio = e.getFloat("ratio", 0);
    const int jointCount = static_cast<int>(in.earlierJoints.size());
    if (index1 < 0 || index1 >= jointCount || index2 < 0 || index2 >= jointCount) {
        in.refuse("\"joint1\" or \"joint2\" is not the index of an earlier joint");
    } else {
        d.joint1 = in.earlierJoints[static_cast<size_t>(index1)];
        d.joint2 = in.earlierJoints[static_cast<size_t>(index2)];
        if (!d.joint1 || !d.joint2)
            in.refuse("\"joint1\" or \"joint2\" names an entry that made no joint");
        else if (!isGearable(d.joint1) || !isGearable(d.joint2))
            in.refuse("\"joint1\" or \"joint2\" is neither revolute nor prismatic");
        else if (d.joint1->GetBodyB()->GetType() != b2_dynamicBody ||
                 d.joint2->GetBodyB()->GetType() != b2_dynamicBody)
            in.refuse("the geared joints' second bodies must be dynamic");
        else if (!allEnabled(d.joint1) || !allEnabled(d.joint2))
            in.refuse("a geared joint hangs on an inactive body");
    }
    if (in.refusal().empty()) gearBodies(d, in);
    return in.create(d);
}

const char* writeGear(b2Joint* joint, JointOut& out) {
    auto* j = static_cast<b2GearJoint*>(joint);
    out.setPlain("joint1", out.jointIndex(j->GetJoint1()));
    out.setPlain("joint2", out.jointIndex(j->GetJoint2()));
    // A plain number, not the scene's float encoding; the reader takes either.
    out.setPlain("ratio", static_cast<double>(j->GetRatio()));
    return "gear";
}

}  // namespace worldsnap
