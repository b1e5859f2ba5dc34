// "tower.json": a tower of bricks welded together, knocked by a wrecking ball on a rope, and an
// air-hockey table seen from above: pucks that feel no gravity slide over it, slowed by friction
// joints, and bounce off its rim, a loop wound clockwise so that it is solid from inside.

#include <cmath>

#include "SampleScene.h"

namespace {

constexpr float k_floor = 2.0f;
constexpr float k_wallX = 19.0f;

void AddRoom(SampleScene& scene) {
    AddBox(scene.ground, k_wallX + 1.0f, 4.0f, b2Vec2(0.0f, k_floor - 4.0f), 0.0f, 0.7f);
    AddBox(scene.ground, 0.5f, 20.0f, b2Vec2(-k_wallX - 0.5f, 20.0f), 0.0f, 0.6f);
    AddBox(scene.ground, 0.5f, 20.0f, b2Vec2(k_wallX + 0.5f, 20.0f), 0.0f, 0.6f);
    AddGroundPictures(scene, scene.ground, {{-k_wallX - 2, k_floor}, {k_wallX + 2, k_floor}},
                      -6.0f);
    AddWallPictures(scene, k_wallX, k_floor, 40.0f);
}

void AddTower(SampleScene& scene, float x) {
    const float halfWidth = 0.8f, halfHeight = 0.6f;
    b2Body* below = nullptr;
    for (int i = 0; i < 8; ++i) {
        const b2Vec2 position(x, k_floor + halfHeight * static_cast<float>(2 * i + 1));
        b2Body* brick = scene.AddBody(b2_dynamicBody, position, "brick");
        AddBox(brick, halfWidth, halfHeight, b2Vec2(0.0f, 0.0f), 1.0f, 0.7f);
        // Alternate courses drawn a little behind, so that each brick's edge shows.
        scene.AddPicture(brick, "brick.bmp", b2Vec2(0.0f, 0.0f), 2 * halfWidth, 2 * halfHeight,
                         i % 2 == 0 ? k_orderBody : k_orderBody - 0.5f);
        if (below) {
            b2WeldJointDef jd;
            jd.Initialize(below, brick, position - b2Vec2(0.0f, halfHeight));
            scene.AddJoint(jd, "mortar");
        }
        below = brick;
    }
}

void AddWreckingBall(SampleScene& scene, const b2Vec2& pivot) {
    const float radius = 1.0f, ropeLength = 24.0f;
    const float out = 50.0f * k_pi / 180.0f;
    const b2Vec2 down(-SinOf(out), -CosOf(out));
    const b2Vec2 centre = pivot + (ropeLength + radius) * down;
    b2Body* ball = AddBall(scene, centre, radius, "iron_ball.bmp", 3.0f, 0.1f, "wrecking ball");
    // Turned so that its local +y points up the rope, which is drawn from its top.
    ball->SetTransform(centre, Atan2Of(down.x, -down.y));
    scene.AddPicture(ball, "cord.bmp", b2Vec2(0.0f, radius + 0.5f * ropeLength), 0.2f, ropeLength,
                     k_orderBehind);
    // Hung from a crane body of its own, so that the ball still collides with the ground.
    b2Body* crane = scene.AddBody(b2_staticBody, pivot, "crane");
    b2DistanceJointDef rope;
    rope.Initialize(crane, ball, pivot, ball->GetWorldPoint(b2Vec2(0.0f, radius)));
    rope.length = ropeLength;
    rope.minLength = 0.0f;
    rope.maxLength = ropeLength;
    scene.AddJoint(rope, "wrecking rope");
    scene.AddPicture(crane, "axle.bmp", b2Vec2(0.0f, 0.0f), 0.6f, 0.6f, k_orderFront);
}

void AddAirHockey(SampleScene& scene) {
    const b2Vec2 centre(-11.5f, 32.5f);
    const float halfWidth = 6.0f, halfHeight = 4.0f;
    b2Body* table = scene.AddBody(b2_staticBody, centre, "table");
    // Clockwise: the right-hand side looking along each side is the inside.
    const b2Vec2 rim[4] = {{-halfWidth, -halfHeight},
                           {-halfWidth, halfHeight},
                           {halfWidth, halfHeight},
                           {halfWidth, -halfHeight}};
    b2ChainShape loop;
    loop.CreateLoop(rim, 4);
    b2FixtureDef fd;
    fd.shape = &loop;
    fd.friction = 0.1f;
    fd.restitution = 0.9f;
    table->CreateFixture(&fd);
    scene.AddPicture(table, "table.bmp", b2Vec2(0.0f, 0.0f), 2 * halfWidth + 0.4f,
                     2 * halfHeight + 0.4f, k_orderGround);

    const b2Vec2 starts[2] = {{-3.0f, -1.5f}, {2.5f, 2.0f}};
    const b2Vec2 velocities[2] = {{9.0f, 5.0f}, {-6.0f, -7.0f}};
    for (int i = 0; i < 2; ++i) {
        b2Body* puck = scene.AddBody(b2_dynamicBody, centre + starts[i], "puck");
        puck->SetGravityScale(0.0f);
        puck->SetBullet(true);
        AddCircle(puck, 0.6f, b2Vec2(0.0f, 0.0f), 1.0f, 0.1f, 0.9f);
        puck->SetLinearVelocity(velocities[i]);
        puck->SetAngularVelocity(i == 0 ? 4.0f : -3.0f);
        scene.AddPicture(puck, "puck.bmp", b2Vec2(0.0f, 0.0f), 1.2f, 1.2f, k_orderBody);
        // Friction with the table top: a force and a torque that slow the puck down, in a
        // world seen from above.
        b2FrictionJointDef jd;
        jd.Initialize(table, puck, puck->GetPosition());
        jd.maxForce = 0.3f * 10.0f * puck->GetMass();
        jd.maxTorque = 0.5f * puck->GetInertia();
        jd.collideConnected = true;  // the puck still bounces off the table's rim
        scene.AddJoint(jd, "table friction");
    }
}

}  // namespace

SampleScene BuildTowerScene() {
    SampleScene scene = StartSampleScene("tower.json");
    AddRoom(scene);
    AddTower(scene, 4.5f);
    AddWreckingBall(scene, b2Vec2(3.0f, 35.0f));
    AddAirHockey(scene);
    return scene;
}
