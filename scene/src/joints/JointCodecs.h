// Each joint type's reading and writing, side by side in <Type>JointCodec.cpp, so that every key
// and every difference between the two directions shows in one place. The keys all joints share
// (type, name, bodies, collideConnected) are read and written in WorldsnapJointCodec.cpp.
#pragma once

#include <string>

#include "JointFields.h"

namespace worldsnap {

// Reads the entry's own keys and makes the joint; null when refused (the reason is in `in`).
// A malformed value ends the whole read, so every key is read even when the joint is refused.
using JointReadFn = b2Joint* (*)(JointIn& in);
// Writes the joint's own keys and gives the scene "type" it is written as.
using JointWriteFn = const char* (*)(b2Joint* joint, JointOut& out);

// Null for a type the format does not know.
JointReadFn jointReaderFor(const std::string& type);
JointWriteFn jointWriterFor(b2JointType type);

b2Joint* readRevolute(JointIn& in);
const char* writeRevolute(b2Joint* joint, JointOut& out);
b2Joint* readPrismatic(JointIn& in);
const char* writePrismatic(b2Joint* joint, JointOut& out);
b2Joint* readDistance(JointIn& in);
b2Joint* readRope(JointIn& in);
const char* writeDistanceOrRope(b2Joint* joint, JointOut& out);
b2Joint* readPulley(JointIn& in);
const char* writePulley(b2Joint* joint, JointOut& out);
b2Joint* readMouse(JointIn& in);
const char* writeMouse(b2Joint* joint, JointOut& out);
b2Joint* readGear(JointIn& in);
const char* writeGear(b2Joint* joint, JointOut& out);
b2Joint* readWheel(JointIn& in);
const char* writeWheel(b2Joint* joint, JointOut& out);
b2Joint* readWeld(JointIn& in);
const char* writeWeld(b2Joint* joint, JointOut& out);
b2Joint* readFriction(JointIn& in);
const char* writeFriction(b2Joint* joint, JointOut& out);

}  // namespace worldsnap
