/*
 * Builds a Box2D world with a ground edge and a pyramid of dynamic boxes, then has Worldsnap write
 * it as a scene file. PyramidBase picks the row count, and WritePyramidScene lays out the rows,
 * attaching an image record to each box when a picture is given.
 */
#include "PyramidScene.h"

#include <box2d/box2d.h>

#include <memory>
#include <vector>

#include "Worldsnap.h"
#include "WorldsnapImage.h"

int PyramidBase(int boxes) {
    int n = 0;
    while (n * (n + 1) / 2 < boxes) ++n;
    return n;
}

bool WritePyramidScene(const std::string& path, int boxes, const std::string& picture) {
    b2World world(b2Vec2(0.0f, -10.0f));
    Worldsnap snap(true);
    const int base = PyramidBase(boxes);

    b2BodyDef groundDef;
    b2Body* ground = world.CreateBody(&groundDef);
    b2EdgeShape edge;
    edge.SetTwoSided(b2Vec2(-base - 20.0f, 0.0f), b2Vec2(base + 20.0f, 0.0f));
    ground->CreateFixture(&edge, 0.0f);

    // As the physics library's own pyramid: half-unit boxes with a small gap between rows.
    const float half = 0.5f;
    b2PolygonShape box;
    box.SetAsBox(half, half);
    // Owns each image until after writeToFile, since snap is handed only raw pointers.
    std::vector<std::unique_ptr<WorldsnapImage>> images;
    int made = 0;
    for (int row = 0; row < base && made < boxes; ++row) {
        const int inRow = base - row;
        // Centres a full row on x = 0: four boxes give x0 = -1.6875 and centres 1.125 apart, up to
        // +1.6875.
        const float x0 = -0.5f * (inRow - 1) * 1.125f;
        // Stops mid-row once boxes are placed: 11 boxes on a base of 5 fill rows of 5 and 4, then
        // put 2 in the row with room for 3, left of centre.
        for (int i = 0; i < inRow && made < boxes; ++i, ++made) {
            b2BodyDef def;
            def.type = b2_dynamicBody;
            def.position.Set(x0 + 1.125f * i, half + 1.0f * row);
            b2Body* body = world.CreateBody(&def);
            body->CreateFixture(&box, 5.0f);
            if (picture.empty()) continue;
            auto image = std::make_unique<WorldsnapImage>();
            image->name = "box";
            image->file = picture;
            image->body = body;
            image->scale = 2.0f * half;
            image->updateCorners(1.0f);
            image->updateUVs(1.0f);
            snap.addImage(image.get());
            images.push_back(std::move(image));
        }
    }
    return snap.writeToFile(&world, path.c_str());
}
