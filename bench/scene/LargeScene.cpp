/*
 * Builds a fixed benchmark world in three passes: bodies on a grid, joints between pairs of
 * dynamic bodies, then image records. Every random value comes from one Lcg in a fixed call order,
 * so adding, removing or reordering a rnd.next() call changes every later value and therefore the
 * whole scene. Every hundredth body is static ground and the rest are mostly dynamic. Each joint
 * pass cycles through ten joint types, and images alternate between free and attached to a dynamic
 * body. When snap is given, every tenth body and joint is named and every image is registered with
 * it.
 */
#include "LargeScene.h"

#include <cmath>
#include <string>

namespace {

// Small deterministic generator, so every run measures the same scene.
struct Lcg {
    uint32_t state = 12345;
    float next() {
        // The constants form a full-period 32-bit generator, and unsigned overflow wraps it modulo
        // 2^32. The top 24 bits over 2^24 give a float in [0, 1) that the float can hold exactly.
        state = state * 1664525u + 1013904223u;
        return static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
    }
};

// Each call draws three values for the material, then more by shape: one for a circle, two for a
// box, one for a hexagon and none for the two-fixture case. About one body in five gets
// restitution 0.3.
void addShapes(b2Body* body, int i, Lcg& rnd) {
    b2FixtureDef fd;
    fd.density = 1 + rnd.next();
    fd.friction = 0.2f + 0.5f * rnd.next();
    fd.restitution = rnd.next() < 0.2f ? 0.3f : 0.0f;
    switch (i % 4) {
        case 0: {
            b2CircleShape circle;
            circle.m_radius = 0.2f + 0.3f * rnd.next();
            // Box2D's CreateFixture copies the shape, so pointing fd at a local that ends with
            // this case is fine.
            fd.shape = &circle;
            body->CreateFixture(&fd);
            break;
        }
        case 1: {
            b2PolygonShape box;
            box.SetAsBox(0.2f + 0.3f * rnd.next(), 0.2f + 0.3f * rnd.next());
            fd.shape = &box;
            body->CreateFixture(&fd);
            break;
        }
        case 2: {
            b2Vec2 hex[6];
            const float r = 0.3f + 0.2f * rnd.next();
            for (int k = 0; k < 6; ++k)
                hex[k].Set(r * std::cos(k * b2_pi / 3), r * std::sin(k * b2_pi / 3));
            b2PolygonShape polygon;
            polygon.Set(hex, 6);
            fd.shape = &polygon;
            body->CreateFixture(&fd);
            break;
        }
        default: {
            // Two fixtures: a box and a small circle offset from it.
            b2PolygonShape box;
            box.SetAsBox(0.4f, 0.1f, b2Vec2(0, 0.1f), 0.2f);
            // fd keeps its density, friction and restitution for both fixtures, and only its shape
            // pointer changes.
            fd.shape = &box;
            body->CreateFixture(&fd);
            b2CircleShape circle;
            circle.m_radius = 0.1f;
            circle.m_p.Set(0.4f, 0);
            fd.shape = &circle;
            body->CreateFixture(&fd);
            break;
        }
    }
}

void addGroundShapes(b2Body* body, int i) {
    // The shapes are offset by i in the body's own frame, not by its grid position. For i = 200
    // the edge runs from x 199 to 201 on a body placed at (0, 3).
    const float x = static_cast<float>(i);
    b2EdgeShape edge;
    edge.SetTwoSided(b2Vec2(x - 1, -1), b2Vec2(x + 1, -1));
    body->CreateFixture(&edge, 0);
    const b2Vec2 points[5] = {b2Vec2(x - 2, -3), b2Vec2(x - 1, -2.5f), b2Vec2(x, -3),
                              b2Vec2(x + 1, -2.5f), b2Vec2(x + 2, -3)};
    b2ChainShape chain;
    // The extra vertices at x - 3 and x + 3 are the chain's ghost vertices past each end.
    chain.CreateChain(points, 5, b2Vec2(x - 3, -3), b2Vec2(x + 3, -3));
    body->CreateFixture(&chain, 0);
}

}  // namespace

LargeScene buildLargeScene(Worldsnap* snap, SceneSize size) {
    LargeScene scene;
    scene.world = std::make_unique<b2World>(b2Vec2(0, -10));
    b2World& w = *scene.world;
    Lcg rnd;

    std::vector<b2Body*> dynamic;
    b2Body* ground = nullptr;
    for (int i = 0; i < size.bodies; ++i) {
        b2BodyDef bd;
        const bool isStatic = i % 100 == 0;
        // Static wins first, then i % 97 == 1 makes a few bodies kinematic (i = 1, 98, 195 and so
        // on).
        bd.type = isStatic ? b2_staticBody : (i % 97 == 1 ? b2_kinematicBody : b2_dynamicBody);
        // The bodies fill rows of 100, 1.5 apart: i = 250 sits at (75, 3).
        bd.position.Set(static_cast<float>(i % 100) * 1.5f, static_cast<float>(i / 100) * 1.5f);
        bd.angle = rnd.next() * b2_pi;
        bd.awake = rnd.next() < 0.5f;
        bd.linearVelocity.Set(rnd.next() - 0.5f, rnd.next() - 0.5f);
        b2Body* body = w.CreateBody(&bd);
        if (isStatic)
            addGroundShapes(body, i);
        else
            addShapes(body, i, rnd);
        // With at least one body, body 0 is static, so ground is always that body and serves as
        // the mouse joints' anchor body.
        if (!ground) ground = body;
        if (bd.type == b2_dynamicBody) dynamic.push_back(body);
        if (snap && i % 10 == 0) snap->setBodyName(body, ("body" + std::to_string(i)).c_str());
    }

    b2Joint* lastRevolute = nullptr;
    b2Joint* lastPrismatic = nullptr;
    for (int k = 0; k < size.joints; ++k) {
        // Consecutive even-odd pairs of dynamic bodies, wrapping: with 11 dynamic bodies, k = 3
        // joins 6 and 7. Needs at least two dynamic bodies whenever joints are made.
        b2Body* a = dynamic[(2 * static_cast<size_t>(k)) % (dynamic.size() - 1)];
        b2Body* b = dynamic[(2 * static_cast<size_t>(k)) % (dynamic.size() - 1) + 1];
        const b2Vec2 pa = a->GetPosition(), pb = b->GetPosition();
        b2Joint* joint = nullptr;
        switch (k % 10) {
            case 0: {
                b2RevoluteJointDef d;
                d.Initialize(a, b, 0.5f * (pa + pb));
                d.enableLimit = true;
                d.lowerAngle = -0.5f;
                d.upperAngle = 0.5f;
                // Cases 0 and 1 come before case 6 in every cycle of ten, so the gear always finds
                // both joints set.
                joint = lastRevolute = w.CreateJoint(&d);
                break;
            }
            case 1: {
                b2PrismaticJointDef d;
                d.Initialize(a, b, pb, b2Vec2(1, 0));
                d.enableMotor = true;
                d.maxMotorForce = 10;
                joint = lastPrismatic = w.CreateJoint(&d);
                break;
            }
            case 2: {
                b2DistanceJointDef d;
                d.Initialize(a, b, pa, pb);
                b2LinearStiffness(d.stiffness, d.damping, 2, 0.5f, a, b);
                d.minLength = 0;
                d.maxLength = 2 * d.length;
                joint = w.CreateJoint(&d);
                break;
            }
            case 3: {
                b2DistanceJointDef d;  // a rope: only the maximum length holds
                d.Initialize(a, b, pa, pb);
                d.minLength = 0;
                d.maxLength = d.length + 1;
                joint = w.CreateJoint(&d);
                break;
            }
            case 4: {
                b2PulleyJointDef d;
                // The pulley's ground anchors sit 5 above each body, with ratio 1.5.
                d.Initialize(a, b, pa + b2Vec2(0, 5), pb + b2Vec2(0, 5), pa, pb, 1.5f);
                joint = w.CreateJoint(&d);
                break;
            }
            case 5: {
                b2MouseJointDef d;
                d.bodyA = ground;
                d.bodyB = b;
                // The target is b's own position, so the joint holds it in place.
                d.target = pb;
                d.maxForce = 100;
                b2LinearStiffness(d.stiffness, d.damping, 5, 0.7f, ground, b);
                joint = w.CreateJoint(&d);
                break;
            }
            case 6: {
                b2GearJointDef d;
                d.bodyA = lastRevolute->GetBodyB();
                d.bodyB = lastPrismatic->GetBodyB();
                d.joint1 = lastRevolute;
                d.joint2 = lastPrismatic;
                d.ratio = 2;
                joint = w.CreateJoint(&d);
                break;
            }
            case 7: {
                b2WheelJointDef d;
                d.Initialize(a, b, pb, b2Vec2(0, 1));
                b2LinearStiffness(d.stiffness, d.damping, 4, 0.7f, a, b);
                joint = w.CreateJoint(&d);
                break;
            }
            case 8: {
                b2WeldJointDef d;
                d.Initialize(a, b, pa);
                joint = w.CreateJoint(&d);
                break;
            }
            default: {
                b2FrictionJointDef d;
                d.Initialize(a, b, pa);
                d.maxForce = 5;
                d.maxTorque = 1;
                joint = w.CreateJoint(&d);
                break;
            }
        }
        // Since k % 10 == 0, only revolute joints get names.
        if (snap && k % 10 == 0) snap->setJointName(joint, ("joint" + std::to_string(k)).c_str());
    }

    for (int m = 0; m < size.images; ++m) {
        auto image = std::make_unique<WorldsnapImage>();
        image->name = "image" + std::to_string(m);
        image->file = "picture" + std::to_string(m % 7) + ".bmp";
        // Odd images attach to the dynamic body at 7m modulo their count, and even images stay
        // unattached.
        image->body = m % 2 ? dynamic[(static_cast<size_t>(m) * 7) % dynamic.size()] : nullptr;
        image->center.Set(rnd.next(), rnd.next());
        image->angle = rnd.next();
        image->scale = 1 + rnd.next();
        image->renderOrder = static_cast<float>(m % 5);
        image->updateCorners(1.5f);
        image->updateUVs(1.5f);
        // Ownership stays with scene.images, which is returned with the world.
        if (snap) snap->addImage(image.get());
        scene.images.push_back(std::move(image));
    }
    return scene;
}
