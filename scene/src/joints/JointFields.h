// What a joint's read and write functions work with: the entry being read, with the reasons the
// joint cannot be made, and the object being written, with the scene's float encoding.
#pragma once

#include <box2d/box2d.h>
#include <json/json.h>

#include <cstddef>
#include <string>
#include <vector>

#include "EntryReader.h"
#include "WriterKeys.h"

namespace worldsnap {

// One joint entry being read. The entry's bodies have been looked up already (a gear sets its
// own); the first reason given to refuse() keeps the joint from being made.
class JointIn {
public:
    JointIn(const EntryReader& entry, b2World* world, const std::vector<b2Joint*>& earlierJoints,
            b2Body* bodyA, b2Body* bodyB, bool collideConnected);

    const EntryReader& entry;
    // The joints made so far, in the order gears count them.
    const std::vector<b2Joint*>& earlierJoints;

    void refuse(const std::string& why);
    const std::string& refusal() const { return m_refusal; }

    void setBodies(b2Body* bodyA, b2Body* bodyB);
    // The entry's body B (null when the joint names none it can use).
    b2Body* bodyB() const { return m_bodyB; }
    // "anchorA" and "anchorB", local to each body.
    void readAnchors(b2Vec2& localA, b2Vec2& localB) const;
    // A spring stored as frequency and damping ratio, converted for the joint's two bodies and
    // settled where the writer's conversion back reads to the same stiffness and damping.
    // Both outputs are 0 when the joint is already refused.
    void readSpring(const char* hzKey, const char* ratioKey, float& stiffness, float& damping);
    // Makes the joint from def with the entry's bodies, or gives null when it was refused.
    b2Joint* create(b2JointDef& def);

private:
    b2World* m_world;
    b2Body* m_bodyA;
    b2Body* m_bodyB;
    bool m_collideConnected;
    std::string m_refusal;
};

// How the scene being written encodes floats and vectors, and counts its joints.
class SceneEncoding {
public:
    virtual void encodeFloat(float f, Json::Value& slot) const = 0;
    virtual void encodeVector(b2Vec2 vec, Json::Value& slot) const = 0;
    virtual int jointIndex(b2Joint* joint) const = 0;

protected:
    ~SceneEncoding() = default;
};

// One joint object being written. Keys are string literals (see WriterKeys.h).
class JointOut {
public:
    JointOut(Json::Value& value, const SceneEncoding& encoding, const b2Body* bodyA,
             const b2Body* bodyB)
        : m_value(value), m_encoding(encoding), m_bodyA(bodyA), m_bodyB(bodyB) {}

    template <size_t N>
    void setFloat(const char (&name)[N], float f) {
        m_encoding.encodeFloat(f, m_value[key(name)]);
    }
    template <size_t N>
    void setVec(const char (&name)[N], b2Vec2 vec) {
        m_encoding.encodeVector(vec, m_value[key(name)]);
    }
    // Plain JSON values: booleans, indices and numbers not in the float encoding.
    template <size_t N, typename T>
    void setPlain(const char (&name)[N], T plain) {
        m_value[key(name)] = plain;
    }
    int jointIndex(b2Joint* joint) const { return m_encoding.jointIndex(joint); }

    // As the library stores them, so that they survive a round trip bit for bit.
    void writeAnchors(b2Vec2 localA, b2Vec2 localB);
    // The inverse of readSpring for the joint's two bodies.
    template <size_t N, size_t M>
    void writeSpring(const char (&hzKey)[N], const char (&ratioKey)[M], float stiffness,
                     float damping) {
        float hz = 0, ratio = 0;
        springOf(stiffness, damping, hz, ratio);
        setFloat(hzKey, hz);
        setFloat(ratioKey, ratio);
    }

    // The frequency and damping ratio of a stiffness and damping for the joint's two bodies.
    void springOf(float stiffness, float damping, float& hz, float& ratio) const;

private:
    Json::Value& m_value;
    const SceneEncoding& m_encoding;
    const b2Body* m_bodyA;
    const b2Body* m_bodyB;
};

}  // namespace worldsnap
