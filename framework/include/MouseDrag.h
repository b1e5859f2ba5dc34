#pragma once

#include <box2d/box2d.h>

class DebugDraw;

// A body dragged with the mouse: a mouse joint from the ground body to the grabbed body, its
// target the pointer's world point. One drag at a time.
class MouseDrag {
public:
    // Mouse joint tuning: 5 Hz, damping ratio 0.7, force limit 1000 x the dragged body's mass.
    static constexpr float k_hertz = 5.0f;
    static constexpr float k_dampingRatio = 0.7f;
    static constexpr float k_forcePerMass = 1000.0f;

    // Joins `body` to `ground` at p and wakes it. Does nothing while a drag is under way.
    void Begin(b2World* world, b2Body* ground, b2Body* body, const b2Vec2& p);
    // The pointer is at p now: the target of a drag follows it.
    void MoveTo(const b2Vec2& p);
    // Destroys the joint of a drag under way.
    void End(b2World* world);
    // The joint went with its body or its world: nothing of it may be used any more.
    void Forget() { m_joint = nullptr; }

    b2MouseJoint* Joint() const { return m_joint; }
    // The pointer's last world point, dragging or not.
    const b2Vec2& Pointer() const { return m_pointer; }
    // The grabbed anchor, the target and a line between them.
    void Draw(DebugDraw& draw) const;

private:
    b2MouseJoint* m_joint = nullptr;
    b2Vec2 m_pointer{0.0f, 0.0f};
};
