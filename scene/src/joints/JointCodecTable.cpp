// Which read and write functions serve which joint type.
#include "JointCodecs.h"
#include "JointTypeNames.h"

namespace worldsnap {

namespace {

struct SceneType {
    b2JointType type;
    JointReadFn read;
};

// The types a scene entry may name, by their names in JointTypeNames.h. A rope has no joint of
// its own in this library: it reads into a distance joint.
const SceneType kSceneTypes[] = {
    {e_revoluteJoint, readRevolute}, {e_prismaticJoint, readPrismatic},
    {e_distanceJoint, readDistance}, {e_ropeJoint, readRope},
    {e_pulleyJoint, readPulley},     {e_mouseJoint, readMouse},
    {e_gearJoint, readGear},         {e_wheelJoint, readWheel},
    {e_weldJoint, readWeld},         {e_frictionJoint, readFriction},
};

}  // namespace

JointReadFn jointReaderFor(const std::string& type) {
    for (const SceneType& t : kSceneTypes)
        if (type == jointTypeName(t.type)) return t.read;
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
