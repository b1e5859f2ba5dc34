// Joint and image entries of a written scene.
#include <iostream>

#include "SpringConversion.h"
#include "Worldsnap.h"
#include "WriterKeys.h"
#include "images/WorldsnapImage.h"

using worldsnap::key;
using worldsnap::stiffnessToSpring;

// Writes the keys every joint has, then the keys of its type; a type the switch does not know
// leaves the entry without "type", which the reader skips with a warning.
Json::Value Worldsnap::b2j(b2Joint* joint) {
    Json::Value jointValue(Json::objectValue);
    b2Body* bodyA = joint->GetBodyA();
    b2Body* bodyB = joint->GetBodyB();
    jointValue[key("bodyA")] = lookupBodyIndex(bodyA);
    jointValue[key("bodyB")] = lookupBodyIndex(bodyB);
    // Written only when true; a missing key reads as false.
    if (joint->GetCollideConnected()) jointValue[key("collideConnected")] = true;
    const std::string name = getJointName(joint);
    if (!name.empty()) jointValue[key("name")] = name;

    // The local anchors are written as the library stores them, so that they survive a round
    // trip bit for bit.
    auto anchors = [&](const b2Vec2& localA, const b2Vec2& localB) {
        encodeVector(localA, jointValue[key("anchorA")]);
        encodeVector(localB, jointValue[key("anchorB")]);
    };
    // Turns the library's stiffness and damping back into the frequency and damping ratio the file
    // stores, using the same two bodies the reader passes to springToStiffness.
    auto spring = [&](const Json::StaticString& hzKey, const Json::StaticString& ratioKey,
                      float stiffness, float damping) {
        float hz = 0, ratio = 0;
        stiffnessToSpring(stiffness, damping, bodyA, bodyB, hz, ratio);
        encodeFloat(hz, jointValue[hzKey]);
        encodeFloat(ratio, jointValue[ratioKey]);
    };

    switch (joint->GetType()) {
        case e_revoluteJoint: {
            auto* j = static_cast<b2RevoluteJoint*>(joint);
            jointValue[key("type")] = "revolute";
            anchors(j->GetLocalAnchorA(), j->GetLocalAnchorB());
            encodeFloat(j->GetReferenceAngle(), jointValue[key("refAngle")]);
            encodeFloat(j->GetJointSpeed(), jointValue[key("jointSpeed")]);
            jointValue[key("enableLimit")] = j->IsLimitEnabled();
            // The reader refuses a joint whose lower limit is above its upper one, so the limits
            // are written in the library's own order.
            encodeFloat(j->GetLowerLimit(), jointValue[key("lowerLimit")]);
            encodeFloat(j->GetUpperLimit(), jointValue[key("upperLimit")]);
            jointValue[key("enableMotor")] = j->IsMotorEnabled();
            encodeFloat(j->GetMotorSpeed(), jointValue[key("motorSpeed")]);
            encodeFloat(j->GetMaxMotorTorque(), jointValue[key("maxMotorTorque")]);
            break;
        }
        case e_prismaticJoint: {
            auto* j = static_cast<b2PrismaticJoint*>(joint);
            jointValue[key("type")] = "prismatic";
            anchors(j->GetLocalAnchorA(), j->GetLocalAnchorB());
            // Stored as "localAxisA"; the reader falls back to "localAxis1" only when this key is
            // missing or null.
            encodeVector(j->GetLocalAxisA(), jointValue[key("localAxisA")]);
            encodeFloat(j->GetReferenceAngle(), jointValue[key("refAngle")]);
            jointValue[key("enableLimit")] = j->IsLimitEnabled();
            encodeFloat(j->GetLowerLimit(), jointValue[key("lowerLimit")]);
            encodeFloat(j->GetUpperLimit(), jointValue[key("upperLimit")]);
            jointValue[key("enableMotor")] = j->IsMotorEnabled();
            encodeFloat(j->GetMaxMotorForce(), jointValue[key("maxMotorForce")]);
            encodeFloat(j->GetMotorSpeed(), jointValue[key("motorSpeed")]);
            break;
        }
        case e_distanceJoint: {
            auto* j = static_cast<b2DistanceJoint*>(joint);
            anchors(j->GetLocalAnchorA(), j->GetLocalAnchorB());
            // Example: minLength 0, maxLength 5 and stiffness 0 are written as a rope of maxLength
            // 5, which the reader makes with length and maxLength 5 and minLength 0. A distance
            // joint read without a spring has minLength equal to maxLength and is written as
            // "distance".
            if (j->GetStiffness() <= 0 && j->GetMinLength() < j->GetMaxLength()) {
                // A slack distance joint without a spring is what the format calls a rope.
                jointValue[key("type")] = "rope";
                encodeFloat(j->GetMaxLength(), jointValue[key("maxLength")]);
            } else {
                jointValue[key("type")] = "distance";
                encodeFloat(j->GetLength(), jointValue[key("length")]);
                // The reader applies the spring only when the frequency is above 0; at 0 it pins
                // minLength and maxLength to the length.
                spring(key("frequency"), key("dampingRatio"), j->GetStiffness(), j->GetDamping());
            }
            break;
        }
        case e_pulleyJoint: {
            auto* j = static_cast<b2PulleyJoint*>(joint);
            jointValue[key("type")] = "pulley";
            encodeVector(j->GetGroundAnchorA(), jointValue[key("groundAnchorA")]);
            encodeVector(j->GetGroundAnchorB(), jointValue[key("groundAnchorB")]);
            // The library gives the body anchors as world points, so each is turned into its own
            // body's frame to match the local "anchorA" and "anchorB" the reader expects.
            anchors(bodyA->GetLocalPoint(j->GetAnchorA()), bodyB->GetLocalPoint(j->GetAnchorB()));
            // The lengths are measured from the current world anchors: ground anchor (0, 10) and
            // body anchor (0, 4) give lengthA 6.
            encodeFloat((j->GetGroundAnchorA() - j->GetAnchorA()).Length(),
                        jointValue[key("lengthA")]);
            encodeFloat((j->GetGroundAnchorB() - j->GetAnchorB()).Length(),
                        jointValue[key("lengthB")]);
            encodeFloat(j->GetRatio(), jointValue[key("ratio")]);
            break;
        }
        case e_mouseJoint: {
            auto* j = static_cast<b2MouseJoint*>(joint);
            jointValue[key("type")] = "mouse";
            // The reader makes the joint with "anchorB" as the definition's target, which fixes
            // the body's anchor, and then moves the target to "target".
            encodeVector(j->GetTarget(), jointValue[key("target")]);
            encodeVector(j->GetAnchorB(), jointValue[key("anchorB")]);  // a world point
            encodeFloat(j->GetMaxForce(), jointValue[key("maxForce")]);
            spring(key("frequency"), key("dampingRatio"), j->GetStiffness(), j->GetDamping());
            break;
        }
        case e_gearJoint: {
            auto* j = static_cast<b2GearJoint*>(joint);
            jointValue[key("type")] = "gear";
            // The reader looks these indices up among the joints it has already made, and refuses
            // a gear whose index is out of range or names an entry that made no joint.
            jointValue[key("joint1")] = lookupJointIndex(j->GetJoint1());
            jointValue[key("joint2")] = lookupJointIndex(j->GetJoint2());
            // The ratio is written as a plain number, not through encodeFloat.
            jointValue[key("ratio")] = static_cast<double>(j->GetRatio());
            break;
        }
        case e_wheelJoint: {
            auto* j = static_cast<b2WheelJoint*>(joint);
            jointValue[key("type")] = "wheel";
            anchors(j->GetLocalAnchorA(), j->GetLocalAnchorB());
            encodeVector(j->GetLocalAxisA(), jointValue[key("localAxisA")]);
            jointValue[key("enableMotor")] = j->IsMotorEnabled();
            encodeFloat(j->GetMotorSpeed(), jointValue[key("motorSpeed")]);
            encodeFloat(j->GetMaxMotorTorque(), jointValue[key("maxMotorTorque")]);
            // Wheel springs use their own keys, which are read back under the same names.
            spring(key("springFrequency"), key("springDampingRatio"), j->GetStiffness(),
                   j->GetDamping());
            break;
        }
        case e_weldJoint: {
            auto* j = static_cast<b2WeldJoint*>(joint);
            jointValue[key("type")] = "weld";
            anchors(j->GetLocalAnchorA(), j->GetLocalAnchorB());
            // The reader does not use this key: it makes every weld with reference angle 0.
            encodeFloat(j->GetReferenceAngle(), jointValue[key("refAngle")]);
            break;
        }
        case e_frictionJoint: {
            auto* j = static_cast<b2FrictionJoint*>(joint);
            jointValue[key("type")] = "friction";
            anchors(j->GetLocalAnchorA(), j->GetLocalAnchorB());
            encodeFloat(j->GetMaxForce(), jointValue[key("maxForce")]);
            encodeFloat(j->GetMaxTorque(), jointValue[key("maxTorque")]);
            break;
        }
        default:
            // Only a message is printed; the entry keeps its common keys and has no "type".
            std::cout << "Unknown joint type not stored in snapshot : " << joint->GetType()
                      << std::endl;
            break;
    }
    return jointValue;
}

Json::Value Worldsnap::b2j(WorldsnapImage* image) {
    Json::Value imageValue(Json::objectValue);
    // -1 marks an image without a body; a body is written as its index.
    imageValue[key("body")] = image->body ? lookupBodyIndex(image->body) : -1;
    if (!image->name.empty()) imageValue[key("name")] = image->name;
    if (!image->file.empty()) imageValue[key("file")] = image->file;
    encodeVector(image->center, imageValue[key("center")]);
    encodeFloat(image->angle, imageValue[key("angle")]);
    encodeFloat(image->scale, imageValue[key("scale")]);
    // A false flip is left out, and the reader then leaves the record's flip as it was.
    if (image->flip) imageValue[key("flip")] = true;
    encodeFloat(image->opacity, imageValue[key("opacity")]);
    imageValue[key("filter")] = image->filter;
    encodeFloat(image->renderOrder, imageValue[key("renderOrder")]);
    for (int i = 0; i < 4; ++i) encodeVertex(image->corners[i], imageValue[key("corners")], i);

    // Arrays of a damaged record (null with a positive count) are written as empty.
    if (image->points && image->uvCoords && image->numPoints > 0) {
        Json::Value& points = imageValue[key("glVertexPointer")];
        Json::Value& uvs = imageValue[key("glTexCoordPointer")];
        // Each array holds two floats per point, so numPoints 2 gives 4 entries in both.
        for (int i = 0; i < 2 * image->numPoints; ++i) {
            const auto at = static_cast<Json::ArrayIndex>(i);
            encodeArrayFloat(image->points[i], points[at]);
            encodeArrayFloat(image->uvCoords[i], uvs[at]);
        }
    }
    // Indices are written only when the array is non-null and the count is positive, and each is
    // written as an unsigned number.
    if (image->indices && image->numIndices > 0) {
        Json::Value& indices = imageValue[key("glDrawElements")];
        for (int j = 0; j < image->numIndices; ++j)
            indices[static_cast<Json::ArrayIndex>(j)] = static_cast<Json::UInt>(image->indices[j]);
    }
    return imageValue;
}
