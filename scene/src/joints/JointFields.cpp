/*
 * Implements the shared helpers of joint entries. JointIn keeps the first refusal; once there is
 * one, readSpring stops converting and create returns null, yet the codecs still read every key so
 * that malformed values are caught. readSpring turns a frequency and ratio into stiffness and
 * damping for the entry's two bodies, then runs the writer's conversion back and forth until the
 * pair holds still. JointOut::springOf uses the same conversion with the bodies being written.
 */
#include "JointFields.h"

#include <functional>
#include <utility>

#include "SceneLimits.h"
#include "SpringConversion.h"
#include "StableValues.h"

namespace worldsnap {

JointIn::JointIn(const EntryReader& entry, b2World* world,
                 const std::vector<b2Joint*>& earlierJoints, b2Body* bodyA, b2Body* bodyB,
                 bool collideConnected)
    : entry(entry),
      earlierJoints(earlierJoints),
      m_world(world),
      m_bodyA(bodyA),
      m_bodyB(bodyB),
      m_collideConnected(collideConnected) {}

void JointIn::refuse(const std::string& why) {
    // Later reasons are dropped, so the refusal names the first problem met in the order the keys
    // are read.
    if (m_refusal.empty()) m_refusal = why;
}

void JointIn::setBodies(b2Body* bodyA, b2Body* bodyB) {
    m_bodyA = bodyA;
    m_bodyB = bodyB;
}

void JointIn::readAnchors(b2Vec2& localA, b2Vec2& localB) const {
    localA = entry.getBoundedVec("anchorA", kMaxCoordinate);
    localB = entry.getBoundedVec("anchorB", kMaxCoordinate);
}

void JointIn::readSpring(const char* hzKey, const char* ratioKey, float& stiffness,
                         float& damping) {
    const float hz = entry.getFloat(hzKey, 0);
    const float ratio = entry.getFloat(ratioKey, 0);
    stiffness = 0;
    damping = 0;
    // A refused joint may lack a body, and the conversion needs both.
    if (!m_refusal.empty()) return;
    if (!springToStiffness(hz, ratio, m_bodyA, m_bodyB, stiffness, damping)) {
        refuse("spring settings give a stiffness or damping the library cannot use");
        // Reset so that a failed conversion leaves no partial values behind.
        stiffness = 0;
        damping = 0;
        return;
    }
    // The written frequency and ratio, read again, can give a stiffness or damping a bit away.
    using Spring = std::pair<float, float>;
    // One write followed by one read: the pair the file would give on its next load.
    const auto roundTrip = [this](Spring spring) {
        float writtenHz = 0, writtenRatio = 0;
        stiffnessToSpring(spring.first, spring.second, m_bodyA, m_bodyB, writtenHz, writtenRatio);
        Spring back(0.0f, 0.0f);
        if (!springToStiffness(writtenHz, writtenRatio, m_bodyA, m_bodyB, back.first, back.second))
            return spring;  // not a conversion the reader would make: keep what it had
        return back;
    };
    // std::less gives settle a fixed order on the pairs to choose by.
    const Spring settled = settle(Spring(stiffness, damping), roundTrip, std::less<Spring>());
    stiffness = settled.first;
    damping = settled.second;
}

b2Joint* JointIn::create(b2JointDef& def) {
    if (!m_refusal.empty()) return nullptr;
    // Bodies are taken here, after any setBodies call, so a gear's own bodies replace the entry's.
    def.bodyA = m_bodyA;
    def.bodyB = m_bodyB;
    def.collideConnected = m_collideConnected;
    return m_world->CreateJoint(&def);
}

void JointOut::writeAnchors(b2Vec2 localA, b2Vec2 localB) {
    setVec("anchorA", localA);
    setVec("anchorB", localB);
}

void JointOut::springOf(float stiffness, float damping, float& hz, float& ratio) const {
    stiffnessToSpring(stiffness, damping, m_bodyA, m_bodyB, hz, ratio);
}

}  // namespace worldsnap
