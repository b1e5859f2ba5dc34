// The name of each joint type as a scene file's joint entry gives it in "type", which is also the
// name the program shows. Header-only, so that code that neither reads nor writes scenes (the
// Body window) names joints the same way.
#pragma once

#include <box2d/box2d.h>

namespace worldsnap {

struct JointTypeName {
    b2JointType type;
    const char* name;
};

// A "rope" entry is read into a distance joint (the library has no rope joint of its own); the
// motor joint has a name but no entry in the format.
inline constexpr JointTypeName kJointTypeNames[] = {
    {e_revoluteJoint, "revolute"}, {e_prismaticJoint, "prismatic"}, {e_distanceJoint, "distance"},
    {e_pulleyJoint, "pulley"},     {e_mouseJoint, "mouse"},         {e_gearJoint, "gear"},
    {e_wheelJoint, "wheel"},       {e_weldJoint, "weld"},           {e_frictionJoint, "friction"},
    {e_ropeJoint, "rope"},         {e_motorJoint, "motor"},
};

// "unknown" for a value outside the library's joint types.
inline const char* jointTypeName(b2JointType type) {
    for (const JointTypeName& entry : kJointTypeNames)
        if (entry.type == type) return entry.name;
    return "unknown";
}

}  // namespace worldsnap
