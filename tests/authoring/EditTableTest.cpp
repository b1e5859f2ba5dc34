// One row per kind of edit on the hand-written scene: the edit is made, the document saved, and
// the saved file read back with the scene reader shows the edit (and only a refused edit shows
// nothing).
#include <box2d/box2d.h>

#include <functional>

#include "DocumentSupport.h"

namespace {

using authoring::EditResult;
using authoring::ItemRef;
using authoring::SceneDocument;

// Each case has a name, which is printed and used as the case's test name. It also has the edit
// made on a freshly loaded document, returning its EditResult, and the check run on the saved file
// after it is read back.
struct EditCase {
    const char* name;
    std::function<EditResult(SceneDocument&)> edit;
    std::function<void(ReadBack&)> check;
};

// This lets gtest print a case by its name instead of dumping the bytes of the struct.
void PrintTo(const EditCase& c, std::ostream* os) {
    *os << c.name;
}

b2Vec2 V(float x, float y) {
    return b2Vec2(x, y);
}

void ExpectVec(b2Vec2 actual, b2Vec2 expected) {
    // Both components are compared within gtest's few-ULP float tolerance rather than for exact
    // equality.
    EXPECT_FLOAT_EQ(actual.x, expected.x);
    EXPECT_FLOAT_EQ(actual.y, expected.y);
}

// The fixture of a body by file order (the reader keeps it).
b2Fixture* FirstFixture(b2Body* body) {
    b2Fixture* last = nullptr;
    // Box2D puts each new fixture at the head of the body's list, so the last one in the list is
    // the first one created. That is the file's first fixture when the reader creates them in file
    // order. A body with no fixtures gives null.
    for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) last = f;
    return last;
}

int BodyIndex(ReadBack& r, const std::string& name) {
    // This is the index the reader gave the named body while reading, so renumbering after a
    // delete can be seen.
    return r.reader.readIndexOf(r.Body(name));
}

// Indices are file positions. As the checks use them, bodies are 0 ground, 1 crate, 2 wheel and 3
// slider. Joints are 0 axle, 1 rail, 2 tie and 3 link (a gear). Images are 0 crate picture, 1
// wheel picture and 2 backdrop.
const EditCase kCases[] = {
    {"Move", [](SceneDocument& d) { return d.MoveBodies({1}, V(2, -1)); },
     [](ReadBack& r) {
         // Exact equality holds because 1.5 + 2 and 4.25 - 1 are exact in float and the saved text
         // reads back to the same float. The wheel, body 2, was not in the list, so it stays at
         // (-3, 2).
         EXPECT_EQ(r.Body("crate")->GetPosition().x, 1.5f + 2.0f);
         EXPECT_EQ(r.Body("crate")->GetPosition().y, 4.25f - 1.0f);
         ExpectVec(r.Body("wheel")->GetPosition(), V(-3, 2));
     }},
    {"NudgeSizeMove",
     [](SceneDocument& d) {
         // A small step that is not exact in binary still has to survive the save and read back as
         // the same float sum. The y coordinate is untouched.
         return d.MoveBodies({1, 3}, V(0.01f, 0));
     },
     [](ReadBack& r) {
         EXPECT_EQ(r.Body("crate")->GetPosition().x, 1.5f + 0.01f);
         EXPECT_EQ(r.Body("slider")->GetPosition().x, 5.0f + 0.01f);
         EXPECT_EQ(r.Body("crate")->GetPosition().y, 4.25f);
     }},
    {"RotateAboutAPoint",
     [](SceneDocument& d) {
         // A quarter turn about the origin maps (x, y) to (-y, x). The crate goes from (1.5, 4.25)
         // to (-4.25, 1.5) and the wheel from (-3, 2) to (-2, -3). Each angle also gains π/2, so
         // the crate's 0.1 becomes 0.1 + π/2.
         return d.RotateBodies({1, 2}, b2_pi / 2, V(0, 0));
     },
     [](ReadBack& r) {
         EXPECT_NEAR(r.Body("crate")->GetPosition().x, -4.25f, 1e-5);
         EXPECT_NEAR(r.Body("crate")->GetPosition().y, 1.5f, 1e-5);
         EXPECT_FLOAT_EQ(r.Body("crate")->GetAngle(), 0.1f + b2_pi / 2);
         EXPECT_NEAR(r.Body("wheel")->GetPosition().x, -2.0f, 1e-5);
         EXPECT_NEAR(r.Body("wheel")->GetPosition().y, -3.0f, 1e-5);
     }},
    {"BodyFloat",
     [](SceneDocument& d) { return d.SetFloat(ItemRef::Body(1), "linearDamping", 0.5f); },
     [](ReadBack& r) { EXPECT_EQ(r.Body("crate")->GetLinearDamping(), 0.5f); }},
    {"BodyVector",
     [](SceneDocument& d) { return d.SetVector(ItemRef::Body(1), "linearVelocity", V(3, 1)); },
     [](ReadBack& r) { ExpectVec(r.Body("crate")->GetLinearVelocity(), V(3, 1)); }},
    {"BodyBool",
     [](SceneDocument& d) { return d.SetBool(ItemRef::Body(1), "fixedRotation", true); },
     [](ReadBack& r) { EXPECT_TRUE(r.Body("crate")->IsFixedRotation()); }},
    {"BodyType", [](SceneDocument& d) { return d.SetInt(ItemRef::Body(1), "type", 1); },
     [](ReadBack& r) { EXPECT_EQ(r.Body("crate")->GetType(), b2_kinematicBody); }},
    {"BodyName",
     [](SceneDocument& d) { return d.SetString(ItemRef::Body(1), "name", "big \"crate\""); },
     [](ReadBack& r) {
         // A rename leaves no body under the old name. The quotes in the new name are written
         // escaped and read back whole.
         EXPECT_EQ(r.Body("crate"), nullptr);
         ASSERT_NE(r.Body("big \"crate\""), nullptr);
     }},
    {"FixtureDensity",
     [](SceneDocument& d) { return d.SetFloat(ItemRef::Fixture(1, 0), "density", 3.0f); },
     [](ReadBack& r) { EXPECT_EQ(FirstFixture(r.Body("crate"))->GetDensity(), 3.0f); }},
    {"FixtureMask",
     [](SceneDocument& d) { return d.SetInt(ItemRef::Fixture(1, 0), "filter-maskBits", 0xF0); },
     [](ReadBack& r) { EXPECT_EQ(FirstFixture(r.Body("crate"))->GetFilterData().maskBits, 0xF0); }},
    {"FixtureSensor",
     [](SceneDocument& d) { return d.SetBool(ItemRef::Fixture(2, 0), "sensor", true); },
     [](ReadBack& r) { EXPECT_TRUE(FirstFixture(r.Body("wheel"))->IsSensor()); }},
    {"CircleRadius",
     [](SceneDocument& d) { return d.SetFloat(ItemRef::Fixture(2, 0), "circle.radius", 1.25f); },
     [](ReadBack& r) { EXPECT_EQ(FirstFixture(r.Body("wheel"))->GetShape()->m_radius, 1.25f); }},
    {"CircleCentre",
     [](SceneDocument& d) {
         return d.SetVector(ItemRef::Fixture(2, 0), "circle.center", V(0.5f, -0.25f));
     },
     [](ReadBack& r) {
         auto* circle = static_cast<b2CircleShape*>(FirstFixture(r.Body("wheel"))->GetShape());
         ExpectVec(circle->m_p, V(0.5f, -0.25f));
     }},
    {"PolygonVertices",
     [](SceneDocument& d) {
         return d.SetVertices(ItemRef::Fixture(1, 0), "polygon.vertices",
                              {V(-1, -1), V(1, -1), V(0, 1)});
     },
     [](ReadBack& r) {
         auto* polygon = static_cast<b2PolygonShape*>(FirstFixture(r.Body("crate"))->GetShape());
         // Replacing the crate's vertices with a triangle leaves a polygon of exactly three.
         EXPECT_EQ(polygon->m_count, 3);
     }},
    {"EdgeVertex",
     [](SceneDocument& d) { return d.SetVector(ItemRef::Fixture(0, 0), "edge.vertex2", V(25, 1)); },
     [](ReadBack& r) {
         b2Fixture* floor = r.reader.getFixtureByName("floor");
         ASSERT_NE(floor, nullptr);
         // Fixture 0 of the ground is the one named "floor", so it is looked up by that name
         // rather than by list order.
         ExpectVec(static_cast<b2EdgeShape*>(floor->GetShape())->m_vertex2, V(25, 1));
     }},
    {"ChainVertices",
     [](SceneDocument& d) {
         return d.SetVertices(ItemRef::Fixture(0, 1), "chain.vertices",
                              {V(-20, 12), V(-20, 0), V(-18, 0), V(-16, -1)});
     },
     [](ReadBack& r) {
         b2Fixture* chain = nullptr;
         // The chain is found by its shape type, so the order of the ground's fixture list does
         // not matter.
         for (b2Fixture* f = r.Body("ground")->GetFixtureList(); f; f = f->GetNext())
             if (f->GetType() == b2Shape::e_chain) chain = f;
         ASSERT_NE(chain, nullptr);
         auto* shape = static_cast<b2ChainShape*>(chain->GetShape());
         ASSERT_EQ(shape->m_count, 4);
         ExpectVec(shape->m_vertices[0], V(-20, 12));
         ExpectVec(shape->m_vertices[3], V(-16, -1));
     }},
    {"JointAnchor",
     [](SceneDocument& d) { return d.SetVector(ItemRef::Joint(0), "anchorA", V(-3, 2.5f)); },
     [](ReadBack& r) {
         auto* axle = static_cast<b2RevoluteJoint*>(r.Joint("axle"));
         ExpectVec(axle->GetLocalAnchorA(), V(-3, 2.5f));
     }},
    {"JointAxis",
     [](SceneDocument& d) { return d.SetVector(ItemRef::Joint(1), "localAxisA", V(0, 1)); },
     [](ReadBack& r) {
         ExpectVec(static_cast<b2PrismaticJoint*>(r.Joint("rail"))->GetLocalAxisA(), V(0, 1));
     }},
    {"JointLength", [](SceneDocument& d) { return d.SetFloat(ItemRef::Joint(2), "length", 6); },
     [](ReadBack& r) {
         EXPECT_EQ(static_cast<b2DistanceJoint*>(r.Joint("tie"))->GetLength(), 6.0f);
     }},
    {"GearRatio", [](SceneDocument& d) { return d.SetFloat(ItemRef::Joint(3), "ratio", 2); },
     [](ReadBack& r) { EXPECT_EQ(static_cast<b2GearJoint*>(r.Joint("link"))->GetRatio(), 2.0f); }},
    {"ReferenceAngle",
     [](SceneDocument& d) { return d.SetFloat(ItemRef::Joint(0), "refAngle", 0.25f); },
     [](ReadBack& r) {
         EXPECT_EQ(static_cast<b2RevoluteJoint*>(r.Joint("axle"))->GetReferenceAngle(), 0.25f);
     }},
    {"Limits", [](SceneDocument& d) { return d.SetFloat(ItemRef::Joint(1), "lowerLimit", -3); },
     [](ReadBack& r) {
         auto* rail = static_cast<b2PrismaticJoint*>(r.Joint("rail"));
         // Only the lower limit was set; the upper limit of 2 comes unchanged from the file.
         EXPECT_EQ(rail->GetLowerLimit(), -3.0f);
         EXPECT_EQ(rail->GetUpperLimit(), 2.0f);
     }},
    {"Motor",
     [](SceneDocument& d) {
         // The two edits are grouped, so the single Undo in the test body must take back both of
         // them.
         d.BeginGroup();
         d.SetBool(ItemRef::Joint(0), "enableMotor", false);
         EditResult r = d.SetFloat(ItemRef::Joint(0), "motorSpeed", 4);
         d.EndGroup();
         return r;
     },
     [](ReadBack& r) {
         auto* axle = static_cast<b2RevoluteJoint*>(r.Joint("axle"));
         EXPECT_FALSE(axle->IsMotorEnabled());
         EXPECT_EQ(axle->GetMotorSpeed(), 4.0f);
     }},
    {"ImageFile",
     [](SceneDocument& d) { return d.SetString(ItemRef::Image(0), "file", "box.png"); },
     [](ReadBack& r) { EXPECT_EQ(r.Image("crate picture")->file, "box.png"); }},
    {"ImageScale", [](SceneDocument& d) { return d.SetFloat(ItemRef::Image(0), "scale", 2); },
     [](ReadBack& r) { EXPECT_EQ(r.Image("crate picture")->scale, 2.0f); }},
    {"ImageAspect",
     [](SceneDocument& d) { return d.SetFloat(ItemRef::Image(1), "aspectScale", 0.5f); },
     [](ReadBack& r) { EXPECT_EQ(r.Image("wheel picture")->aspectScale, 0.5f); }},
    {"ImageAngle", [](SceneDocument& d) { return d.SetFloat(ItemRef::Image(1), "angle", 0.3f); },
     [](ReadBack& r) { EXPECT_EQ(r.Image("wheel picture")->angle, 0.3f); }},
    {"ImageCentre",
     [](SceneDocument& d) { return d.SetVector(ItemRef::Image(1), "center", V(0.1f, 0.2f)); },
     [](ReadBack& r) { ExpectVec(r.Image("wheel picture")->center, V(0.1f, 0.2f)); }},
    {"ImageOpacity",
     [](SceneDocument& d) { return d.SetFloat(ItemRef::Image(0), "opacity", 0.25f); },
     [](ReadBack& r) { EXPECT_EQ(r.Image("crate picture")->opacity, 0.25f); }},
    {"ImageRenderOrder",
     [](SceneDocument& d) { return d.SetFloat(ItemRef::Image(2), "renderOrder", 5); },
     [](ReadBack& r) { EXPECT_EQ(r.Image("backdrop")->renderOrder, 5.0f); }},
    {"ImageFilter", [](SceneDocument& d) { return d.SetInt(ItemRef::Image(2), "filter", 0); },
     [](ReadBack& r) { EXPECT_EQ(r.Image("backdrop")->filter, 0); }},
    {"ImageFlip", [](SceneDocument& d) { return d.SetBool(ItemRef::Image(1), "flip", true); },
     [](ReadBack& r) { EXPECT_TRUE(r.Image("wheel picture")->flip); }},
    {"ImageBody", [](SceneDocument& d) { return d.SetInt(ItemRef::Image(2), "body", 3); },
     [](ReadBack& r) { EXPECT_EQ(r.Image("backdrop")->body, r.Body("slider")); }},
    {"WorldGravity",
     [](SceneDocument& d) { return d.SetVector(ItemRef::World(), "gravity", V(1, -5)); },
     [](ReadBack& r) { ExpectVec(r.world->GetGravity(), V(1, -5)); }},
    {"WorldSwitch",
     [](SceneDocument& d) { return d.SetBool(ItemRef::World(), "warmStarting", true); },
     [](ReadBack& r) { EXPECT_TRUE(r.world->GetWarmStarting()); }},
    {"AddBoxTwice",
     [](SceneDocument& d) {
         // The first box gives its half sizes; the second uses the defaults. New bodies are named
         // "box", then "box 2".
         d.BeginGroup();
         EXPECT_TRUE(d.AddBox(V(2, 8), 0.5f, 0.25f).ok);
         EditResult r = d.AddBox(V(-2, 8));
         d.EndGroup();
         return r;
     },
     [](ReadBack& r) {
         ASSERT_NE(r.Body("box"), nullptr);
         ASSERT_NE(r.Body("box 2"), nullptr);
         ExpectVec(r.Body("box")->GetPosition(), V(2, 8));
         EXPECT_EQ(r.Body("box")->GetType(), b2_dynamicBody);
         auto* shape = static_cast<b2PolygonShape*>(FirstFixture(r.Body("box"))->GetShape());
         ASSERT_EQ(shape->m_count, 4);
         // Box2D's polygon AABB includes the b2_polygonRadius skin, so the upper corner is each
         // half size plus that radius. The body count is the file's 4 plus the 2 new ones, making
         // 6.
         b2AABB box;
         shape->ComputeAABB(&box, b2Transform(b2Vec2_zero, b2Rot(0)), 0);
         ExpectVec(box.upperBound, V(0.5f + b2_polygonRadius, 0.25f + b2_polygonRadius));
         EXPECT_EQ(r.Bodies(), 6);
     }},
    {"AddImageOnABody",
     [](SceneDocument& d) {
         d.BeginGroup();
         // Body 2 is the wheel, and -1 attaches the second picture to no body.
         EXPECT_TRUE(d.AddImage(2, "pictures/gear.png", V(0, 0)).ok);
         EditResult r = d.AddImage(-1, "sun.jpg", V(4, 9));
         d.EndGroup();
         return r;
     },
     [](ReadBack& r) {
         WorldsnapImage* gear = r.Image("picture");
         WorldsnapImage* sun = r.Image("picture 2");
         ASSERT_NE(gear, nullptr);
         ASSERT_NE(sun, nullptr);
         EXPECT_EQ(gear->file, "pictures/gear.png");
         EXPECT_EQ(gear->body, r.Body("wheel"));
         ExpectVec(gear->center, V(0, 0));
         EXPECT_EQ(gear->scale, 1.0f);
         EXPECT_EQ(gear->aspectScale, 1.0f);
         EXPECT_EQ(gear->angle, 0.0f);
         // Over the highest order (1) of the file's pictures, and the next one over it.
         EXPECT_EQ(gear->renderOrder, 2.0f);
         EXPECT_EQ(sun->renderOrder, 3.0f);
         EXPECT_EQ(sun->body, nullptr);
         ExpectVec(sun->center, V(4, 9));
     }},
    {"AddCircle", [](SceneDocument& d) { return d.AddCircle(V(0, 6), 0.4f); },
     [](ReadBack& r) {
         ASSERT_NE(r.Body("circle"), nullptr);
         ExpectVec(r.Body("circle")->GetPosition(), V(0, 6));
         EXPECT_EQ(FirstFixture(r.Body("circle"))->GetShape()->m_radius, 0.4f);
     }},
    {"AddEdge", [](SceneDocument& d) { return d.AddEdge(V(-4, 1), V(4, 3)); },
     [](ReadBack& r) {
         b2Body* edge = r.Body("edge");
         ASSERT_NE(edge, nullptr);
         EXPECT_EQ(edge->GetType(), b2_staticBody);
         // The edge's vertices are stored local to its static body. Mapping them through the
         // body's transform gives back the world end points that were asked for.
         auto* shape = static_cast<b2EdgeShape*>(FirstFixture(edge)->GetShape());
         ExpectVec(edge->GetWorldPoint(shape->m_vertex1), V(-4, 1));
         ExpectVec(edge->GetWorldPoint(shape->m_vertex2), V(4, 3));
     }},
    {"DuplicateWithPicturesAndJointsAmongThem",
     [](SceneDocument& d) {
         return d.DuplicateBodies({1, 2}, V(10, 0));
     },
     [](ReadBack& r) {
         // This gives 4 + 2 bodies. The copy keeps the crate's angle and shifts its position by
         // (10, 0), so 1.5 becomes 11.5.
         EXPECT_EQ(r.Bodies(), 6);
         ASSERT_NE(r.Body("crate 2"), nullptr);
         ASSERT_NE(r.Body("wheel 2"), nullptr);
         ExpectVec(r.Body("crate 2")->GetPosition(), V(11.5f, 4.25f));
         EXPECT_EQ(r.Body("crate 2")->GetAngle(), 0.1f);
         // The tie joins crate and wheel, so it is copied onto the copies; the axle is not.
         b2Joint* tie = r.Joint("tie 2");
         ASSERT_NE(tie, nullptr);
         EXPECT_EQ(tie->GetBodyA(), r.Body("crate 2"));
         EXPECT_EQ(tie->GetBodyB(), r.Body("wheel 2"));
         EXPECT_EQ(r.Joint("axle 2"), nullptr);
         // Only the tie, which joins two of the copied bodies, is copied, giving 4 + 1 joints.
         // Both pictures on the copied bodies are copied too, giving 3 + 2 images.
         EXPECT_EQ(r.Joints(), 5);
         ASSERT_NE(r.Image("crate picture 2"), nullptr);
         EXPECT_EQ(r.Image("crate picture 2")->body, r.Body("crate 2"));
         EXPECT_EQ(r.Image("wheel picture 2")->body, r.Body("wheel 2"));
         EXPECT_EQ(r.Images(), 5);
     }},
    {"DuplicateCarriesGears",
     [](SceneDocument& d) {
         // Ground, wheel and slider are copied. The axle and rail each join two of these, and the
         // link gears those two joints, so all three are copied, giving 4 + 3 = 7 joints. The
         // copied gear must point at the copied joints and keep the 1.5 ratio.
         return d.DuplicateBodies({0, 2, 3}, V(0, 20));
     },
     [](ReadBack& r) {
         auto* gear = static_cast<b2GearJoint*>(r.Joint("link 2"));
         ASSERT_NE(gear, nullptr);
         EXPECT_EQ(gear->GetJoint1(), r.Joint("axle 2"));
         EXPECT_EQ(gear->GetJoint2(), r.Joint("rail 2"));
         EXPECT_EQ(gear->GetRatio(), 1.5f);
         EXPECT_EQ(r.Joint("axle 2")->GetBodyB(), r.Body("wheel 2"));
         EXPECT_EQ(r.Joints(), 7);
     }},
    {"DeleteWithJointsAndPictures", [](SceneDocument& d) { return d.DeleteBodies({1}); },
     [](ReadBack& r) {
         // Removing the crate takes its tie and its picture with it, and leaves 3 bodies. The
         // wheel moves from index 2 to 1, and references to it still resolve.
         EXPECT_EQ(r.Body("crate"), nullptr);
         EXPECT_EQ(r.Bodies(), 3);
         EXPECT_EQ(r.Joint("tie"), nullptr);
         EXPECT_EQ(r.Image("crate picture"), nullptr);
         // Indices after the removed body moved down by one and still name the same bodies.
         EXPECT_EQ(BodyIndex(r, "wheel"), 1);
         EXPECT_EQ(r.Joint("axle")->GetBodyB(), r.Body("wheel"));
         EXPECT_EQ(r.Joint("rail")->GetBodyB(), r.Body("slider"));
         EXPECT_EQ(r.Image("wheel picture")->body, r.Body("wheel"));
         EXPECT_EQ(r.Image("backdrop")->body, nullptr);
         ASSERT_NE(r.Joint("link"), nullptr);
     }},
    {"DeleteTakesGearsOnRemovedJoints", [](SceneDocument& d) { return d.DeleteBodies({3}); },
     [](ReadBack& r) {
         // Deleting the slider removes the rail that uses it, and then the link that gears the
         // rail. That leaves 4 - 2 = 2 joints.
         EXPECT_EQ(r.Joint("rail"), nullptr);
         EXPECT_EQ(r.Joint("link"), nullptr);
         EXPECT_EQ(r.Joints(), 2);
         EXPECT_EQ(r.Joint("tie")->GetBodyA(), r.Body("crate"));
     }},
    // The copies' gear counts joints after the tie, which the delete removes.
    {"DeleteRenumbersGearJoints",
     [](SceneDocument& d) {
         d.BeginGroup();
         // The duplicate makes 7 joints. Deleting the crate then removes only the tie, leaving 6.
         // The copied gear refers to joints that sat after the tie, so its joint indices must move
         // down by one to still reach "axle 2" and "rail 2".
         EXPECT_TRUE(d.DuplicateBodies({0, 2, 3}, V(0, 20)).ok);
         EditResult r = d.DeleteBodies({1});
         d.EndGroup();
         return r;
     },
     [](ReadBack& r) {
         auto* gear = static_cast<b2GearJoint*>(r.Joint("link 2"));
         ASSERT_NE(gear, nullptr);
         EXPECT_EQ(gear->GetJoint1(), r.Joint("axle 2"));
         EXPECT_EQ(gear->GetJoint2(), r.Joint("rail 2"));
         auto* original = static_cast<b2GearJoint*>(r.Joint("link"));
         EXPECT_EQ(original->GetJoint1(), r.Joint("axle"));
         EXPECT_EQ(r.Joints(), 6);
     }},
    {"JoinRevolute", [](SceneDocument& d) { return d.JoinRevolute(1, 3, V(3, 3.5f)); },
     [](ReadBack& r) {
         b2Joint* j = r.Joint("revolute");
         ASSERT_NE(j, nullptr);
         // The world point (3, 3.5) becomes the anchor on both the crate and the slider.
         EXPECT_EQ(j->GetType(), e_revoluteJoint);
         EXPECT_EQ(j->GetBodyA(), r.Body("crate"));
         EXPECT_EQ(j->GetBodyB(), r.Body("slider"));
         EXPECT_NEAR(j->GetAnchorA().x, 3.0f, 1e-5);
         EXPECT_NEAR(j->GetAnchorA().y, 3.5f, 1e-5);
         EXPECT_NEAR(j->GetAnchorB().x, 3.0f, 1e-5);
         EXPECT_NEAR(j->GetAnchorB().y, 3.5f, 1e-5);
     }},
    {"JoinWeld", [](SceneDocument& d) { return d.JoinWeld(1, 3, V(3, 3.5f)); },
     [](ReadBack& r) {
         auto* j = static_cast<b2WeldJoint*>(r.Joint("weld"));
         ASSERT_NE(j, nullptr);
         EXPECT_EQ(j->GetType(), e_weldJoint);
         // The reference angle is the second body's angle minus the first's. The crate's angle is
         // 0.1, and this check gives -0.1 for it.
         EXPECT_FLOAT_EQ(j->GetReferenceAngle(), -0.1f);
         EXPECT_NEAR(j->GetAnchorB().x, 3.0f, 1e-5);
     }},
    {"JoinDistance", [](SceneDocument& d) { return d.JoinDistance(1, 2); },
     [](ReadBack& r) {
         auto* j = static_cast<b2DistanceJoint*>(r.Joint("distance"));
         ASSERT_NE(j, nullptr);
         // With no anchor given, the anchors are the two bodies' centres and the length is the
         // distance between them.
         EXPECT_FLOAT_EQ(j->GetLength(), b2Distance(r.Body("crate")->GetWorldCenter(),
                                                    r.Body("wheel")->GetWorldCenter()));
         EXPECT_NEAR(b2Distance(j->GetAnchorA(), r.Body("crate")->GetWorldCenter()), 0, 1e-5);
         EXPECT_NEAR(b2Distance(j->GetAnchorB(), r.Body("wheel")->GetWorldCenter()), 0, 1e-5);
     }},
};

class EditTable : public ::testing::TestWithParam<EditCase> {};

// The flow is: load a copy, make the edit, and expect the text to change and the document to be
// marked modified. Saving clears the modified mark, and the file on disk must equal Text(). The
// reader must then load it with no warnings before the case's check runs. A single Undo must
// restore the loaded text exactly, which is why the grouped cases count as one step.
TEST_P(EditTable, SavedFileHoldsTheEdit) {
    DocumentOnDisk disk(HandwrittenPath());
    const std::string loaded = disk.doc.Text();
    const EditResult result = GetParam().edit(disk.doc);
    ASSERT_TRUE(result.ok) << result.message;
    EXPECT_NE(disk.doc.Text(), loaded);
    EXPECT_TRUE(disk.doc.Modified());
    std::string error;
    ASSERT_TRUE(disk.doc.Save(&error)) << error;
    EXPECT_FALSE(disk.doc.Modified());
    EXPECT_EQ(FileText(disk.path), disk.doc.Text());
    ReadBack saved(disk.path);
    ASSERT_TRUE(saved.world);
    GetParam().check(saved);
    // Whatever the edit, the step undoes to the file as loaded.
    EXPECT_TRUE(disk.doc.Undo());
    EXPECT_EQ(disk.doc.Text(), loaded);
}

// Case names become the test names, so each must be a plain identifier.
INSTANTIATE_TEST_SUITE_P(Actions, EditTable, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<EditCase>& info) {
                             return std::string(info.param.name);
                         });

// A scene begun from nothing: the arrays are made where they are missing or empty.
TEST(EditResults, ScenesWithoutBodiesTakeNewOnes) {
    // The three starts are an empty object, an empty body array, and a body array holding only
    // null with an empty joint array. Each must accept a box, a circle and a weld between them.
    for (const char* text :
         {"{}", "{\"body\": []}", "{\n   \"body\" : [ null ],\n   \"joint\" : []\n}"}) {
        SCOPED_TRACE(text);
        SceneDocument doc;
        std::string error;
        ASSERT_TRUE(doc.LoadText(text, "", &error)) << error;
        ASSERT_TRUE(doc.AddBox(V(0, 2)).ok);
        ASSERT_TRUE(doc.AddCircle(V(0, 4)).ok);
        const EditResult weld = doc.JoinWeld(0, 1, V(0, 3));
        ASSERT_TRUE(weld.ok) << weld.message;
        EXPECT_EQ(doc.BodyCount(), 2);
        EXPECT_EQ(doc.JointCount(), 1);
        Worldsnap reader;
        // The reader is passed in so the world's bodies can be looked up by name afterwards.
        std::unique_ptr<b2World> world = doc.BuildWorld(reader, &error);
        ASSERT_TRUE(world) << error;
        EXPECT_EQ(world->GetBodyCount(), 2);
        EXPECT_EQ(world->GetJointCount(), 1);
        EXPECT_NE(reader.getBodyByName("circle"), nullptr);
        // Each of the three edits is undone in turn. The original text, spacing included, must
        // come back unchanged.
        while (doc.Undo()) {
        }
        EXPECT_EQ(doc.Text(), text);
    }
}

TEST(EditResults, CreatedItemsAreNamedByTheirIndices) {
    DocumentOnDisk disk(HandwrittenPath());
    authoring::SceneDocument& doc = disk.doc;
    // The file has four bodies, so the new box is body 4.
    EditResult box = doc.AddBox(V(0, 9));
    ASSERT_TRUE(box.ok) << box.message;
    EXPECT_EQ(box.created, std::vector<int>{4});
    EXPECT_EQ(doc.Name(ItemRef::Body(4)), "box");
    EditResult copies = doc.DuplicateBodies({4, 1}, V(1, 0));
    ASSERT_TRUE(copies.ok) << copies.message;
    // Copies are appended in the order the indices were listed, not sorted. The box's copy is 5
    // and the crate's copy is 6.
    EXPECT_EQ(copies.created, (std::vector<int>{5, 6}));
    EXPECT_EQ(doc.Name(ItemRef::Body(5)), "box 2");
    EXPECT_EQ(doc.Name(ItemRef::Body(6)), "crate 2");
    EditResult weld = doc.JoinWeld(5, 6, V(0, 9));
    ASSERT_TRUE(weld.ok) << weld.message;
    // Joint indices count separately from body indices. After the file's four joints the new weld
    // is joint 4, and the next weld, at index 5, is named "weld 2".
    EXPECT_EQ(weld.created, std::vector<int>{4});
    EXPECT_EQ(doc.JointType(4), "weld");
    ASSERT_TRUE(doc.JoinWeld(4, 1, V(0, 9)).ok);
    EXPECT_EQ(doc.Name(ItemRef::Joint(5)), "weld 2");
}

}  // namespace
