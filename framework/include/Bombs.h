#pragma once

#include <box2d/box2d.h>

class DebugDraw;

// The bomb: one small heavy bullet at a time, aimed with shift + left button (from the press to
// the release, fired from the press point) or launched from a random place above the scene.
class Bombs {
public:
    // A bomb aimed from `start` and released at `end` flies from `start` at 30 x (start - end).
    static b2Vec2 AimedVelocity(const b2Vec2& start, const b2Vec2& end);
    // A random place 30 m up, between -15 and 15 m across, and a velocity toward the origin. The
    // process-wide generator, never seeded: a run's bombs depend only on the order of draws.
    static void RandomLaunch(b2Vec2* position, b2Vec2* velocity);

    // Aiming starts at p.
    void BeginAim(const b2Vec2& p);
    // Ends aiming: false when none was under way, else the launch it asks for.
    bool EndAim(const b2Vec2& p, b2Vec2* position, b2Vec2* velocity);
    bool Aiming() const { return m_aiming; }
    const b2Vec2& AimStart() const { return m_aimStart; }

    // Destroys the previous bomb, if any, and makes a new one.
    void Launch(b2World* world, const b2Vec2& position, const b2Vec2& velocity);
    b2Body* Bomb() const { return m_bomb; }
    // The world is gone: the bomb and the aim with it.
    void Forget();
    // The aiming line from its start to `pointer`.
    void DrawAim(DebugDraw& draw, const b2Vec2& pointer) const;

private:
    b2Body* m_bomb = nullptr;
    bool m_aiming = false;
    b2Vec2 m_aimStart{0.0f, 0.0f};
};
