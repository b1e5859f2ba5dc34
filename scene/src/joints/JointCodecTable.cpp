// Which read and write functions serve which joint type.
#include "JointCodecs.h"

namespace worldsnap {

namespace {

struct SceneType {
    const char* name;
    JointReadFn read;
};

// A rope has no joint of its own in this library: both read into a distance joint.
const SceneType kSceneTypes[] = {
    {"revolute", readRevolute}, {"prismatic", readPrismatic}, {"distance", readDistance},
    {"rope", readRope},         {"pulley", readPulley},       {"mouse", readMouse},
    {"gear", readGear},         {"wheel", readWheel},         {"weld", readWeld},
    {"friction", readFriction},
};

}  // namespace

JointReadFn jointReaderFor(const std::string& type) {
    for (const SceneType& t : kSceneTypes)
        if (type == t.name) return t.read;
    return nullptr;
}

JointWriteFn jointWriterFor(b2JointType type) {
    switch (type) {
        case e_revoluteJoint:
            return writeRevolute;
        case e_prismaticJoint:
            return writePrismatic;
        case e_distanceJoint:
            return writeDistanceOrRope;
        case e_pulleyJoint:
            return writePulley;
        case e_mouseJoint:
            return writeMouse;
        case e_gearJoint:
            return writeGear;
        case e_wheelJoint:
            return writeWheel;
        case e_weldJoint:
            return writeWeld;
        case e_frictionJoint:
            return writeFriction;
        default:
            return nullptr;
    }
}

}  // namespace worldsnap
