#include "TemporaryBoxesTest.h"

TemporaryBoxesTest::TemporaryBoxesTest() {
    {
        b2BodyDef bd;
        b2Body* ground = m_world->CreateBody(&bd);
        b2EdgeShape edge;
        edge.SetTwoSided(b2Vec2(-40.0f, k_groundY), b2Vec2(40.0f, k_groundY));
        ground->CreateFixture(&edge, 0.0f);
    }

    // One big box resting on the ground: an easy target for dragging with the mouse.
    {
        b2BodyDef bd;
        bd.type = b2_dynamicBody;
        bd.position.Set(k_boxX, k_groundY + k_boxHalfSize);
        b2Body* body = m_world->CreateBody(&bd);
        b2PolygonShape box;
        box.SetAsBox(k_boxHalfSize, k_boxHalfSize);
        body->CreateFixture(&box, 1.0f);
    }

    // A short stack of small boxes and a row of circles.
    for (int i = 0; i < 3; ++i) {
        b2BodyDef bd;
        bd.type = b2_dynamicBody;
        bd.position.Set(4.0f, k_groundY + 0.5f + 1.0f * i);
        b2Body* body = m_world->CreateBody(&bd);
        b2PolygonShape box;
        box.SetAsBox(0.5f, 0.5f);
        body->CreateFixture(&box, 1.0f);
    }
    for (int i = 0; i < 3; ++i) {
        b2BodyDef bd;
        bd.type = b2_dynamicBody;
        bd.position.Set(8.0f + 1.5f * i, k_groundY + 0.6f);
        b2Body* body = m_world->CreateBody(&bd);
        b2CircleShape circle;
        circle.m_radius = 0.6f;
        body->CreateFixture(&circle, 1.0f);
    }
}
