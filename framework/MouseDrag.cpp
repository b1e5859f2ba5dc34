/*
 * Holds at most one mouse joint, which pulls a body from the ground body toward a target. Begin
 * creates the joint, MoveTo moves its target, End destroys it, and Draw shows its anchor and
 * target.
 */
#include "MouseDrag.h"

#include "Render.h"

void MouseDrag::Begin(b2World* world, b2Body* ground, b2Body* body, const b2Vec2& p) {
    // A Begin while a joint exists is ignored.
    if (m_joint) return;
    b2MouseJointDef md;
    md.bodyA = ground;
    md.bodyB = body;
    md.target = p;
    // The strength scales with the body's mass, so heavy and light bodies follow alike.
    md.maxForce = k_forcePerMass * body->GetMass();
    b2LinearStiffness(md.stiffness, md.damping, k_hertz, k_dampingRatio, md.bodyA, md.bodyB);
    m_joint = static_cast<b2MouseJoint*>(world->CreateJoint(&md));
    body->SetAwake(true);
}

void MouseDrag::MoveTo(const b2Vec2& p) {
    // The pointer is stored even when no joint is held.
    m_pointer = p;
    if (m_joint) m_joint->SetTarget(p);
}

void MouseDrag::End(b2World* world) {
    if (!m_joint) return;
    world->DestroyJoint(m_joint);
    m_joint = nullptr;
}

void MouseDrag::Draw(DebugDraw& draw) const {
    if (!m_joint) return;
    const b2Vec2 p1 = m_joint->GetAnchorB();
    const b2Vec2 p2 = m_joint->GetTarget();
    draw.DrawPoint(p1, 4.0f, b2Color(0.0f, 1.0f, 0.0f));
    draw.DrawPoint(p2, 4.0f, b2Color(0.0f, 1.0f, 0.0f));
    draw.DrawSegment(p1, p2, b2Color(0.8f, 0.8f, 0.8f));
}
