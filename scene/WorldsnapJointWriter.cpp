// Joint and image entries of a written scene.
#include <iostream>

#include "SpringConversion.h"
#include "Worldsnap.h"
#include "images/WorldsnapImage.h"

using worldsnap::stiffnessToSpring;

Json::Value Worldsnap::b2j(b2Joint* joint) {
    Json::Value jointValue(Json::objectValue);
    b2Body* bodyA = joint->GetBodyA();
    b2Body* bodyB = joint->GetBodyB();
    jointValue["bodyA"] = lookupBodyIndex(bodyA);
    jointValue["bodyB"] = lookupBodyIndex(bodyB);
    if (joint->GetCollideConnected()) jointValue["collideConnected"] = true;
    const std::string name = getJointName(joint);
    if (!name.empty()) jointValue["name"] = name;

    // The local anchors are written as the library stores them, so that they survive a round
    // trip bit for bit.
    auto anchors = [&](const b2Vec2& localA, const b2Vec2& localB) {
        vecToJson("anchorA", localA, jointValue);
        vecToJson("anchorB", localB, jointValue);
    };
    auto spring = [&](const char* hzKey, const char* ratioKey, float stiffness, float damping) {
        float hz = 0, ratio = 0;
        stiffnessToSpring(stiffness, damping, bodyA, bodyB, hz, ratio);
        floatToJson(hzKey, hz, jointValue);
        floatToJson(ratioKey, ratio, jointValue);
    };

    switch (joint->GetType()) {
        case e_revoluteJoint: {
            auto* j = static_cast<b2RevoluteJoint*>(joint);
            jointValue["type"] = "revolute";
            anchors(j->GetLocalAnchorA(), j->GetLocalAnchorB());
            floatToJson("refAngle", j->GetReferenceAngle(), jointValue);
            floatToJson("jointSpeed", j->GetJointSpeed(), jointValue);
            jointValue["enableLimit"] = j->IsLimitEnabled();
            floatToJson("lowerLimit", j->GetLowerLimit(), jointValue);
            floatToJson("upperLimit", j->GetUpperLimit(), jointValue);
            jointValue["enableMotor"] = j->IsMotorEnabled();
            floatToJson("motorSpeed", j->GetMotorSpeed(), jointValue);
            floatToJson("maxMotorTorque", j->GetMaxMotorTorque(), jointValue);
            break;
        }
        case e_prismaticJoint: {
            auto* j = static_cast<b2PrismaticJoint*>(joint);
            jointValue["type"] = "prismatic";
            anchors(j->GetLocalAnchorA(), j->GetLocalAnchorB());
            vecToJson("localAxisA", j->GetLocalAxisA(), jointValue);
            floatToJson("refAngle", j->GetReferenceAngle(), jointValue);
            jointValue["enableLimit"] = j->IsLimitEnabled();
            floatToJson("lowerLimit", j->GetLowerLimit(), jointValue);
            floatToJson("upperLimit", j->GetUpperLimit(), jointValue);
            jointValue["enableMotor"] = j->IsMotorEnabled();
            floatToJson("maxMotorForce", j->GetMaxMotorForce(), jointValue);
            floatToJson("motorSpeed", j->GetMotorSpeed(), jointValue);
            break;
        }
        case e_distanceJoint: {
            auto* j = static_cast<b2DistanceJoint*>(joint);
            anchors(j->GetLocalAnchorA(), j->GetLocalAnchorB());
            if (j->GetStiffness() <= 0 && j->GetMinLength() < j->GetMaxLength()) {
                // A slack distance joint without a spring is what the format calls a rope.
                jointValue["type"] = "rope";
                floatToJson("maxLength", j->GetMaxLength(), jointValue);
            } else {
                jointValue["type"] = "distance";
                floatToJson("length", j->GetLength(), jointValue);
                spring("frequency", "dampingRatio", j->GetStiffness(), j->GetDamping());
            }
            break;
        }
        case e_pulleyJoint: {
            auto* j = static_cast<b2PulleyJoint*>(joint);
            jointValue["type"] = "pulley";
            vecToJson("groundAnchorA", j->GetGroundAnchorA(), jointValue);
            vecToJson("groundAnchorB", j->GetGroundAnchorB(), jointValue);
            anchors(bodyA->GetLocalPoint(j->GetAnchorA()), bodyB->GetLocalPoint(j->GetAnchorB()));
            floatToJson("lengthA", (j->GetGroundAnchorA() - j->GetAnchorA()).Length(), jointValue);
            floatToJson("lengthB", (j->GetGroundAnchorB() - j->GetAnchorB()).Length(), jointValue);
            floatToJson("ratio", j->GetRatio(), jointValue);
            break;
        }
        case e_mouseJoint: {
            auto* j = static_cast<b2MouseJoint*>(joint);
            jointValue["type"] = "mouse";
            vecToJson("target", j->GetTarget(), jointValue);
            vecToJson("anchorB", j->GetAnchorB(), jointValue);  // a world point
            floatToJson("maxForce", j->GetMaxForce(), jointValue);
            spring("frequency", "dampingRatio", j->GetStiffness(), j->GetDamping());
            break;
        }
        case e_gearJoint: {
            auto* j = static_cast<b2GearJoint*>(joint);
            jointValue["type"] = "gear";
            jointValue["joint1"] = lookupJointIndex(j->GetJoint1());
            jointValue["joint2"] = lookupJointIndex(j->GetJoint2());
            jointValue["ratio"] = static_cast<double>(j->GetRatio());
            break;
        }
        case e_wheelJoint: {
            auto* j = static_cast<b2WheelJoint*>(joint);
            jointValue["type"] = "wheel";
            anchors(j->GetLocalAnchorA(), j->GetLocalAnchorB());
            vecToJson("localAxisA", j->GetLocalAxisA(), jointValue);
            jointValue["enableMotor"] = j->IsMotorEnabled();
            floatToJson("motorSpeed", j->GetMotorSpeed(), jointValue);
            floatToJson("maxMotorTorque", j->GetMaxMotorTorque(), jointValue);
            spring("springFrequency", "springDampingRatio", j->GetStiffness(), j->GetDamping());
            break;
        }
        case e_weldJoint: {
            auto* j = static_cast<b2WeldJoint*>(joint);
            jointValue["type"] = "weld";
            anchors(j->GetLocalAnchorA(), j->GetLocalAnchorB());
            floatToJson("refAngle", j->GetReferenceAngle(), jointValue);
            break;
        }
        case e_frictionJoint: {
            auto* j = static_cast<b2FrictionJoint*>(joint);
            jointValue["type"] = "friction";
            anchors(j->GetLocalAnchorA(), j->GetLocalAnchorB());
            floatToJson("maxForce", j->GetMaxForce(), jointValue);
            floatToJson("maxTorque", j->GetMaxTorque(), jointValue);
            break;
        }
        default:
            std::cout << "Unknown joint type not stored in snapshot : " << joint->GetType()
                      << std::endl;
            break;
    }
    return jointValue;
}

Json::Value Worldsnap::b2j(WorldsnapImage* image) {
    Json::Value imageValue(Json::objectValue);
    imageValue["body"] = image->body ? lookupBodyIndex(image->body) : -1;
    if (!image->name.empty()) imageValue["name"] = image->name;
    if (!image->file.empty()) imageValue["file"] = image->file;
    vecToJson("center", image->center, imageValue);
    floatToJson("angle", image->angle, imageValue);
    floatToJson("scale", image->scale, imageValue);
    if (image->flip) imageValue["flip"] = true;
    floatToJson("opacity", image->opacity, imageValue);
    imageValue["filter"] = image->filter;
    floatToJson("renderOrder", image->renderOrder, imageValue);
    for (int i = 0; i < 4; ++i) vecToJson("corners", image->corners[i], imageValue, i);

    // Arrays of a damaged record (null with a positive count) are written as empty.
    if (image->points && image->uvCoords) {
        for (int i = 0; i < 2 * image->numPoints; ++i) {
            vecToJson("glVertexPointer", image->points[i], imageValue, i);
            vecToJson("glTexCoordPointer", image->uvCoords[i], imageValue, i);
        }
    }
    if (image->indices) {
        for (int j = 0; j < image->numIndices; ++j)
            imageValue["glDrawElements"][j] = static_cast<Json::UInt>(image->indices[j]);
    }
    return imageValue;
}
