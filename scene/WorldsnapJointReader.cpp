// Joint entries of a scene. The library asserts on several joint settings (same body twice,
// inverted limits, a zero pulley ratio, gears on the wrong joints or bodies), so each is checked
// here and such an entry is skipped with a warning.
#include <cfloat>

#include "EntryReader.h"
#include "ReadContext.h"
#include "SceneLimits.h"
#include "SpringConversion.h"
#include "Worldsnap.h"

using worldsnap::EntryReader;
using worldsnap::kMaxCoordinate;
using worldsnap::kMaxSpeed;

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
void gearBodies(const b2GearJointDef& gear, b2Body*& bodyA, b2Body*& bodyB) {
    bodyA = gear.joint1->GetBodyB();
    bodyB = gear.joint2->GetBodyB();
    if (bodyA == bodyB) bodyA = gear.joint1->GetBodyA();
}

}  // namespace

b2Joint* Worldsnap::j2b2Joint(b2World* world, const Json::Value& jointValue, ReadContext& ctx) {
    const std::string& place = ctx.place;  // unchanged while the entry is read
    const EntryReader e(jointValue, place);

    const int indexA = e.getInt("bodyA", 0);
    const int indexB = e.getInt("bodyB", 0);
    const std::string type = e.getString("type");
    const bool collideConnected = e.getBool("collideConnected", false);
    const std::string name = e.getString("name");

    // A gear's bodies are those of its two joints; the ones the file names are not used.
    const bool isGear = type == "gear";
    b2Body* bodyA = nullptr;
    b2Body* bodyB = nullptr;
    const int bodyCount = static_cast<int>(m_readBodies.size());
    if (!isGear) {
        if (indexA < 0 || indexA >= bodyCount || indexB < 0 || indexB >= bodyCount) {
            ctx.warn(place, "\"bodyA\" or \"bodyB\" is not the index of a body; joint skipped");
            return nullptr;
        }
        bodyA = m_readBodies[static_cast<size_t>(indexA)];
        bodyB = m_readBodies[static_cast<size_t>(indexB)];
    }

    std::string refusal;
    auto refuse = [&refusal](const char* why) {
        if (refusal.empty()) refusal = why;
    };
    if (!isGear && (!bodyA || !bodyB))
        refuse("its body was skipped");
    else if (!isGear && bodyA == bodyB)
        refuse("\"bodyA\" and \"bodyB\" are the same body");

    auto spring = [&](const char* hzKey, const char* ratioKey, float& stiffness, float& damping) {
        const float hz = e.getFloat(hzKey, 0);
        const float ratio = e.getFloat(ratioKey, 0);
        stiffness = 0;
        damping = 0;
        if (refusal.empty() &&
            !worldsnap::springToStiffness(hz, ratio, bodyA, bodyB, stiffness, damping))
            refuse("spring settings give a stiffness or damping the library cannot use");
    };

    b2RevoluteJointDef revolute;
    b2PrismaticJointDef prismatic;
    b2DistanceJointDef distance;
    b2PulleyJointDef pulley;
    b2MouseJointDef mouse;
    b2GearJointDef gear;
    b2WheelJointDef wheel;
    b2WeldJointDef weld;
    b2FrictionJointDef friction;
    b2JointDef* def = nullptr;
    b2Vec2 mouseTarget(0, 0);

    if (type == "revolute") {
        revolute.localAnchorA = e.getBoundedVec("anchorA", kMaxCoordinate);
        revolute.localAnchorB = e.getBoundedVec("anchorB", kMaxCoordinate);
        revolute.referenceAngle = e.getFloat("refAngle", 0);
        revolute.enableLimit = e.getBool("enableLimit", false);
        revolute.lowerAngle = e.getFloat("lowerLimit", 0);
        revolute.upperAngle = e.getFloat("upperLimit", 0);
        revolute.enableMotor = e.getBool("enableMotor", false);
        revolute.motorSpeed = e.getBounded("motorSpeed", 0, kMaxSpeed);
        revolute.maxMotorTorque = e.getFloat("maxMotorTorque", 0);
        if (revolute.lowerAngle > revolute.upperAngle)
            refuse("\"lowerLimit\" is above \"upperLimit\"");
        def = &revolute;
    } else if (type == "prismatic") {
        prismatic.localAnchorA = e.getBoundedVec("anchorA", kMaxCoordinate);
        prismatic.localAnchorB = e.getBoundedVec("anchorB", kMaxCoordinate);
        prismatic.localAxisA = e.hasNonNull("localAxisA")
                                   ? e.getBoundedVec("localAxisA", kMaxCoordinate)
                                   : e.getBoundedVec("localAxis1", kMaxCoordinate);
        prismatic.referenceAngle = e.getFloat("refAngle", 0);
        prismatic.enableLimit = e.getBool("enableLimit", false);
        prismatic.lowerTranslation = e.getBounded("lowerLimit", 0, kMaxCoordinate);
        prismatic.upperTranslation = e.getBounded("upperLimit", 0, kMaxCoordinate);
        prismatic.enableMotor = e.getBool("enableMotor", false);
        prismatic.motorSpeed = e.getBounded("motorSpeed", 0, kMaxSpeed);
        prismatic.maxMotorForce = e.getFloat("maxMotorForce", 0);
        if (prismatic.lowerTranslation > prismatic.upperTranslation)
            refuse("\"lowerLimit\" is above \"upperLimit\"");
        def = &prismatic;
    } else if (type == "distance" || type == "rope") {
        distance.localAnchorA = e.getBoundedVec("anchorA", kMaxCoordinate);
        distance.localAnchorB = e.getBoundedVec("anchorB", kMaxCoordinate);
        distance.stiffness = 0;
        distance.damping = 0;
        if (type == "rope") {
            // No rope joint in this library: a distance joint that only limits the maximum.
            const float maxLength = e.getBounded("maxLength", 0, kMaxCoordinate);
            distance.length = maxLength;
            distance.minLength = 0;
            distance.maxLength = maxLength;
        } else {
            distance.length = e.getBounded("length", 0, kMaxCoordinate);
            if (e.getFloat("frequency", 0) > 0) {
                distance.minLength = 0;
                distance.maxLength = FLT_MAX;
                spring("frequency", "dampingRatio", distance.stiffness, distance.damping);
            } else {
                e.getFloat("dampingRatio", 0);  // checked like every other value
                distance.minLength = distance.length;
                distance.maxLength = distance.length;
            }
        }
        def = &distance;
    } else if (type == "pulley") {
        pulley.groundAnchorA = e.getBoundedVec("groundAnchorA", kMaxCoordinate);
        pulley.groundAnchorB = e.getBoundedVec("groundAnchorB", kMaxCoordinate);
        pulley.localAnchorA = e.getBoundedVec("anchorA", kMaxCoordinate);
        pulley.localAnchorB = e.getBoundedVec("anchorB", kMaxCoordinate);
        pulley.lengthA = e.getBounded("lengthA", 0, kMaxCoordinate);
        pulley.lengthB = e.getBounded("lengthB", 0, kMaxCoordinate);
        pulley.ratio = e.getFloat("ratio", 0);
        if (pulley.ratio == 0) refuse("\"ratio\" is 0");
        def = &pulley;
    } else if (type == "mouse") {
        // "anchorB" is a world point; the library derives the body's local anchor from it.
        mouse.target = e.getBoundedVec("anchorB", kMaxCoordinate);
        mouse.maxForce = e.getFloat("maxForce", 0);
        spring("frequency", "dampingRatio", mouse.stiffness, mouse.damping);
        mouseTarget = e.getBoundedVec("target", kMaxCoordinate);
        def = &mouse;
    } else if (type == "gear") {
        const int index1 = e.getInt("joint1", 0);
        const int index2 = e.getInt("joint2", 0);
        gear.ratio = e.getFloat("ratio", 0);
        const int jointCount = static_cast<int>(m_readJoints.size());
        if (index1 < 0 || index1 >= jointCount || index2 < 0 || index2 >= jointCount) {
            refuse("\"joint1\" or \"joint2\" is not the index of an earlier joint");
        } else {
            gear.joint1 = m_readJoints[static_cast<size_t>(index1)];
            gear.joint2 = m_readJoints[static_cast<size_t>(index2)];
            if (!gear.joint1 || !gear.joint2)
                refuse("\"joint1\" or \"joint2\" names an entry that made no joint");
            else if (!isGearable(gear.joint1) || !isGearable(gear.joint2))
                refuse("\"joint1\" or \"joint2\" is neither revolute nor prismatic");
            else if (gear.joint1->GetBodyB()->GetType() != b2_dynamicBody ||
                     gear.joint2->GetBodyB()->GetType() != b2_dynamicBody)
                refuse("the geared joints' second bodies must be dynamic");
            else if (!allEnabled(gear.joint1) || !allEnabled(gear.joint2))
                refuse("a geared joint hangs on an inactive body");
        }
        if (refusal.empty()) gearBodies(gear, bodyA, bodyB);
        def = &gear;
    } else if (type == "wheel") {
        wheel.localAnchorA = e.getBoundedVec("anchorA", kMaxCoordinate);
        wheel.localAnchorB = e.getBoundedVec("anchorB", kMaxCoordinate);
        wheel.localAxisA = e.getBoundedVec("localAxisA", kMaxCoordinate);
        wheel.enableMotor = e.getBool("enableMotor", false);
        wheel.motorSpeed = e.getBounded("motorSpeed", 0, kMaxSpeed);
        wheel.maxMotorTorque = e.getFloat("maxMotorTorque", 0);
        wheel.enableLimit = false;
        spring("springFrequency", "springDampingRatio", wheel.stiffness, wheel.damping);
        def = &wheel;
    } else if (type == "weld") {
        weld.localAnchorA = e.getBoundedVec("anchorA", kMaxCoordinate);
        weld.localAnchorB = e.getBoundedVec("anchorB", kMaxCoordinate);
        // The stored reference angle is not used: welds are made with angle 0 and no spring.
        weld.referenceAngle = 0;
        weld.stiffness = 0;
        weld.damping = 0;
        def = &weld;
    } else if (type == "friction") {
        friction.localAnchorA = e.getBoundedVec("anchorA", kMaxCoordinate);
        friction.localAnchorB = e.getBoundedVec("anchorB", kMaxCoordinate);
        friction.maxForce = e.getFloat("maxForce", 0);
        friction.maxTorque = e.getFloat("maxTorque", 0);
        def = &friction;
    } else {
        ctx.warn(place, type.empty()
                            ? std::string("no \"type\"; joint skipped")
                            : "unknown type \"" + type.substr(0, 40) + "\"; joint skipped");
        return nullptr;
    }

    if (!refusal.empty()) {
        ctx.warn(place, refusal + "; joint skipped");
        return nullptr;
    }
    def->bodyA = bodyA;
    def->bodyB = bodyB;
    def->collideConnected = collideConnected;
    b2Joint* joint = world->CreateJoint(def);
    if (type == "mouse") static_cast<b2MouseJoint*>(joint)->SetTarget(mouseTarget);
    if (!name.empty()) setJointName(joint, name.c_str());
    return joint;
}
