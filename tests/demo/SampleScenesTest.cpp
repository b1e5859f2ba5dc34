// The sample scenes in assets/scenes: each reads cleanly, shows its pictures, starts inside the
// start view and stays in place while it runs; together they use every shape and joint the
// scene format can hold.

#include <dirent.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Bitmap.h"
#include "Worldsnap.h"
#include "WorldsnapImage.h"

namespace {

// The scenes directory sits under the same source root as the assets directory.
std::string ScenesDir() {
    return std::string(getenv("SKYRIG_SOURCE_DIR")) + "/assets/scenes";
}

// Names ending in .json and longer than five characters are gathered in a std::set, so they come
// out sorted without duplicates. A missing directory gives an empty list, which only the count
// test rejects.
std::vector<std::string> SceneFiles() {
    std::set<std::string> names;
    if (DIR* d = opendir(ScenesDir().c_str())) {
        while (const dirent* entry = readdir(d)) {
            const std::string name = entry->d_name;
            if (name.size() > 5 && name.substr(name.size() - 5) == ".json") names.insert(name);
        }
        closedir(d);
    }
    return std::vector<std::string>(names.begin(), names.end());
}

// The Worldsnap that read the file is kept alongside the world, because body names, joint names
// and images are looked up through it.
struct LoadedScene {
    Worldsnap snap;
    std::unique_ptr<b2World> world;
};

// Reads a scene and expects no error and no warning.
void Load(const std::string& file, LoadedScene& scene) {
    std::string error;
    scene.world.reset(scene.snap.readFromFile((ScenesDir() + "/" + file).c_str(), error));
    ASSERT_TRUE(scene.world) << file << ": " << error;
    for (const std::string& warning : scene.snap.getReadWarnings())
        ADD_FAILURE() << file << " warns: " << warning;
}

// What the start view shows: centre (0, 20), 50 units tall, 40 wide beside the panel.
bool InStartView(const b2Vec2& p) {
    // For example, (20, 45) is inside the start view, while (0, 46) and (-21, 20) are not.
    return std::fabs(p.x) <= 20.0f && p.y >= -5.0f && p.y <= 45.0f;
}

TEST(SampleScenes, ThereAreThreeToFive) {
    const size_t count = SceneFiles().size();
    EXPECT_GE(count, 3u);
    EXPECT_LE(count, 5u);
}

// Every body and joint must carry a name. Only dynamic bodies must start in view, since static
// ground may reach beyond it.
TEST(SampleScenes, EveryBodyAndJointIsNamedAndEveryDynamicBodyStartsInView) {
    for (const std::string& file : SceneFiles()) {
        LoadedScene scene;
        ASSERT_NO_FATAL_FAILURE(Load(file, scene));
        for (b2Body* body = scene.world->GetBodyList(); body; body = body->GetNext()) {
            EXPECT_FALSE(scene.snap.getBodyName(body).empty()) << file;
            if (body->GetType() == b2_dynamicBody) {
                EXPECT_TRUE(InStartView(body->GetPosition()))
                    << file << ": " << scene.snap.getBodyName(body) << " starts out of view";
            }
        }
        for (b2Joint* joint = scene.world->GetJointList(); joint; joint = joint->GetNext())
            EXPECT_FALSE(scene.snap.getJointName(joint).empty()) << file;
    }
}

TEST(SampleScenes, PicturesExistLoadAndCoverTheView) {
    for (const std::string& file : SceneFiles()) {
        LoadedScene scene;
        ASSERT_NO_FATAL_FAILURE(Load(file, scene));
        std::vector<WorldsnapImage*> images;
        // getAllImages fills the vector and returns the count, so a scene with no pictures fails
        // here.
        ASSERT_GT(scene.snap.getAllImages(images), 0) << file;
        std::set<float> orders;
        std::set<float> backdropOrders;  // of pictures that cover the whole start view
        for (WorldsnapImage* image : images) {
            EXPECT_NE(image->body, nullptr) << file << ": " << image->file << " has no body";
            CBitmap bitmap;
            // Picture files are resolved relative to the scenes directory and must each load as a
            // bitmap no larger than 128 by 128.
            ASSERT_TRUE(bitmap.Load((ScenesDir() + "/" + image->file).c_str()))
                << file << " names " << image->file << ", which does not load";
            EXPECT_LE(bitmap.Width(), 128u) << image->file;
            EXPECT_LE(bitmap.Height(), 128u) << image->file;
            orders.insert(image->renderOrder);
            const b2AABB box = image->getAABB();
            // A picture counts as a backdrop when its box covers the whole start-view rectangle, x
            // from -20 to 20 and y from -5 to 45.
            if (box.lowerBound.x <= -20 && box.upperBound.x >= 20 && box.lowerBound.y <= -5 &&
                box.upperBound.y >= 45)
                backdropOrders.insert(image->renderOrder);
        }
        EXPECT_GE(orders.size(), 3u) << file << " draws all its pictures at few render orders";
        // The float set is ordered, so its first element is the lowest render order used. At least
        // one picture at that order must be a backdrop.
        EXPECT_TRUE(backdropOrders.count(*orders.begin()) == 1)
            << file << " has no backdrop behind the whole start view";
    }
}

TEST(SampleScenes, SixHundredStepsKeepEveryBodyFiniteAndNearTheView) {
    for (const std::string& file : SceneFiles()) {
        LoadedScene scene;
        ASSERT_NO_FATAL_FAILURE(Load(file, scene));
        // The world runs for 600 steps of 1/60 s, ten seconds in all, with 8 velocity and 3
        // position iterations.
        for (int i = 0; i < 600; ++i) scene.world->Step(1.0f / 60.0f, 8, 3);
        for (b2Body* body = scene.world->GetBodyList(); body; body = body->GetNext()) {
            const b2Vec2 p = body->GetPosition();
            ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(body->GetAngle()))
                << file << ": " << scene.snap.getBodyName(body);
            // After those steps, every body must stay within 200 units of the view's centre (0,
            // 20).
            EXPECT_LE((p - b2Vec2(0.0f, 20.0f)).Length(), 200.0f)
                << file << ": " << scene.snap.getBodyName(body) << " at " << p.x << ", " << p.y;
        }
    }
}

// A name for each kind of shape and joint the format distinguishes.
std::string ShapeKind(const b2Shape* shape) {
    // Edges are split by their one-sided flag. Chains are split by comparing their first and last
    // vertices, since a Box2D loop made with CreateLoop repeats its first vertex at the end.
    switch (shape->GetType()) {
        case b2Shape::e_circle:
            return "circle";
        case b2Shape::e_edge:
            return static_cast<const b2EdgeShape*>(shape)->m_oneSided ? "one-sided edge"
                                                                      : "two-sided edge";
        case b2Shape::e_chain: {
            const auto* chain = static_cast<const b2ChainShape*>(shape);
            const b2Vec2 first = chain->m_vertices[0];
            const b2Vec2 last = chain->m_vertices[chain->m_count - 1];
            return first == last ? "loop" : "open chain";
        }
        case b2Shape::e_polygon:
            return "polygon";
        default:
            return "unknown";
    }
}

std::string JointKind(b2Joint* joint) {
    // Distance joints are split in order: any positive stiffness makes the joint springy;
    // otherwise a minimum below the maximum makes it a rope; otherwise it is rigid.
    switch (joint->GetType()) {
        case e_revoluteJoint:
            return "revolute";
        case e_prismaticJoint:
            return "prismatic";
        case e_distanceJoint: {
            auto* d = static_cast<b2DistanceJoint*>(joint);
            if (d->GetStiffness() > 0) return "springy distance";
            return d->GetMinLength() < d->GetMaxLength() ? "rope" : "rigid distance";
        }
        case e_pulleyJoint:
            return "pulley";
        case e_mouseJoint:
            // A mouse joint counts as "mouse" only when body A is static and body B is dynamic.
            return joint->GetBodyA()->GetType() == b2_staticBody &&
                           joint->GetBodyB()->GetType() == b2_dynamicBody
                       ? "mouse"
                       : "mouse on other bodies";
        case e_gearJoint: {
            auto* g = static_cast<b2GearJoint*>(joint);
            // A gear's kind comes from the types of the two joints it links. One revolute and one
            // prismatic joint gives the mixed kind.
            const bool prismatic = g->GetJoint1()->GetType() == e_prismaticJoint ||
                                   g->GetJoint2()->GetType() == e_prismaticJoint;
            const bool revolute = g->GetJoint1()->GetType() == e_revoluteJoint ||
                                  g->GetJoint2()->GetType() == e_revoluteJoint;
            if (revolute && prismatic) return "gear revolute-prismatic";
            return revolute ? "gear revolute-revolute" : "gear prismatic-prismatic";
        }
        case e_wheelJoint:
            return "wheel";
        case e_weldJoint:
            return "weld";
        case e_frictionJoint:
            return "friction";
        default:
            return "other";
    }
}

TEST(SampleScenes, TogetherTheyUseEveryShapeAndJointOfTheFormat) {
    std::set<std::string> shapes, joints;
    for (const std::string& file : SceneFiles()) {
        LoadedScene scene;
        ASSERT_NO_FATAL_FAILURE(Load(file, scene));
        for (b2Body* body = scene.world->GetBodyList(); body; body = body->GetNext())
            for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext())
                shapes.insert(ShapeKind(f->GetShape()));
        for (b2Joint* joint = scene.world->GetJointList(); joint; joint = joint->GetNext())
            joints.insert(JointKind(joint));
    }
    // Each kind must appear in at least one scene. Kinds outside these lists, such as "other", are
    // neither required nor refused.
    for (const char* kind :
         {"circle", "one-sided edge", "two-sided edge", "open chain", "loop", "polygon"})
        EXPECT_EQ(shapes.count(kind), 1u) << "no sample scene has a " << kind;
    for (const char* kind :
         {"revolute", "prismatic", "rigid distance", "springy distance", "rope", "pulley", "mouse",
          "gear revolute-revolute", "gear revolute-prismatic", "wheel", "weld", "friction"})
        EXPECT_EQ(joints.count(kind), 1u) << "no sample scene has a " << kind << " joint";
}

}  // namespace
