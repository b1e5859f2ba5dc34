// Turns a live world, with the registry's names and images, into a scene value.
#include <iostream>
#include <sstream>
#include <utility>
#include <vector>

#include "ShortestDecimals.h"
#include "SpringConversion.h"
#include "Worldsnap.h"
#include "WorldsnapImage.h"
#include "WriterKeys.h"

using worldsnap::key;

namespace {

// The text placed after the type number; an unknown type gets the empty string.
const char* bodyTypeComment(b2BodyType type) {
    switch (type) {
        case b2_staticBody:
            return "//static";
        case b2_kinematicBody:
            return "//kinematic";
        case b2_dynamicBody:
            return "//dynamic";
    }
    return "";
}

// The library keeps its lists newest first; a file lists them oldest first, the order they were
// made in (for a world read from a file: the file's order), so a read and a write keep it.
template <typename T>
std::vector<T*> inCreationOrder(T* newest) {
    std::vector<T*> out;
    // Collects from the head of the list through GetNext(), newest first, then returns a reversed
    // copy.
    for (T* item = newest; item; item = item->GetNext()) out.push_back(item);
    return std::vector<T*>(out.rbegin(), out.rend());
}

}  // namespace

Json::Value Worldsnap::writeToValue(b2World* world) {
    // A null world gives a null JSON value instead of an empty world object.
    if (!world) return Json::Value();
    return b2j(world);
}

// The one layout of scene text, for strings and files alike: the stream writer's, brackets on
// their own lines, three spaces a level.
std::string Worldsnap::writeToString(b2World* world) {
    // A null world gives the empty string.
    if (!world) return std::string();
    std::ostringstream out;
    Json::StyledStreamWriter writer("   ");
    writer.write(out, b2j(world));
    // The shortening runs on the finished text, so writeToValue() never gets it.
    return m_decimalFloats ? worldsnap::shortenFloatReals(out.str()) : out.str();
}

Json::Value Worldsnap::b2j(b2World* world) {
    // Clears index maps left over from an earlier write; they are cleared again at the end, so
    // they only hold entries while this call runs.
    m_bodyToIndex.clear();
    m_jointToIndex.clear();

    Json::Value worldValue(Json::objectValue);
    encodeVector(world->GetGravity(), worldValue[key("gravity")]);
    worldValue[key("allowSleep")] = world->GetAllowSleeping();
    worldValue[key("autoClearForces")] = world->GetAutoClearForces();
    worldValue[key("warmStarting")] = world->GetWarmStarting();
    worldValue[key("continuousPhysics")] = world->GetContinuousPhysics();
    worldValue[key("subStepping")] = world->GetSubStepping();

    // Only written bodies take a number, so the skipped body leaves no gap: with bodies A, B and C
    // and B unwritten, A gets 0 and C gets 1.
    int i = 0;
    for (b2Body* body : inCreationOrder(world->GetBodyList())) {
        if (body == m_unwrittenBody) continue;
        // Every body is numbered before the first joint is written.
        m_bodyToIndex[body] = i;
        worldValue[key("body")][i] = b2j(body);
        ++i;
    }

    // Gear joints last, so that their references always point backwards.
    i = 0;
    // The counter is not reset between the passes, so gear joints continue the numbering: with
    // three other joints, the first gear joint gets 3.
    for (int pass = 0; pass < 2; ++pass) {
        const bool gears = pass == 1;
        for (b2Joint* joint : inCreationOrder(world->GetJointList())) {
            if ((joint->GetType() == e_gearJoint) != gears) continue;
            // A joint attached to the unwritten body is dropped and takes no number, so its lookup
            // gives -1.
            if (m_unwrittenBody &&
                (joint->GetBodyA() == m_unwrittenBody || joint->GetBodyB() == m_unwrittenBody))
                continue;
            worldValue[key("joint")][i] = b2j(joint);
            // The number is recorded after the joint is written, so while a joint is being written
            // only the joints before it have numbers.
            m_jointToIndex[joint] = i;
            ++i;
        }
    }

    int k = 0;
    // Images are listed in first-naming order and include any record registered under an empty
    // name.
    for (const auto& entry : m_imageNames.entries()) {
        worldValue[key("image")][k] = b2j(entry.first);
        ++k;
    }

    m_bodyToIndex.clear();
    m_jointToIndex.clear();
    return worldValue;
}

Json::Value Worldsnap::b2j(b2Body* body) {
    Json::Value bodyValue(Json::objectValue);
    // An empty name means the key is left out.
    const std::string name = getBodyName(body);
    if (!name.empty()) bodyValue[key("name")] = name;

    bodyValue[key("type")] = static_cast<int>(body->GetType());
    bodyValue[key("type")].setComment(std::string(bodyTypeComment(body->GetType())),
                                      Json::commentAfterOnSameLine);

    encodeVector(body->GetPosition(), bodyValue[key("position")]);
    encodeFloat(body->GetAngle(), bodyValue[key("angle")]);
    encodeVector(body->GetLinearVelocity(), bodyValue[key("linearVelocity")]);
    encodeFloat(body->GetAngularVelocity(), bodyValue[key("angularVelocity")]);

    // Only values that differ from 0 damping and a gravity scale of 1 are written.
    if (body->GetLinearDamping() != 0)
        encodeFloat(body->GetLinearDamping(), bodyValue[key("linearDamping")]);
    if (body->GetAngularDamping() != 0)
        encodeFloat(body->GetAngularDamping(), bodyValue[key("angularDamping")]);
    if (body->GetGravityScale() != 1)
        encodeFloat(body->GetGravityScale(), bodyValue[key("gravityScale")]);

    if (body->IsBullet()) bodyValue[key("bullet")] = true;
    if (!body->IsSleepingAllowed()) bodyValue[key("allowSleep")] = false;
    // The flags are written only when they differ from false for bullet, awake and fixedRotation
    // and from true for allowSleep and active.
    if (body->IsAwake()) bodyValue[key("awake")] = true;
    if (!body->IsEnabled()) bodyValue[key("active")] = false;
    if (body->IsFixedRotation()) bodyValue[key("fixedRotation")] = true;

    b2MassData massData;
    body->GetMassData(&massData);
    // A mass of 0 and a centre at the origin are left out; the centre is written member by member
    // into an object of its own.
    if (massData.mass != 0) encodeFloat(massData.mass, bodyValue[key("massData-mass")]);
    if (massData.center.x != 0 || massData.center.y != 0) {
        Json::Value& center = bodyValue[key("massData-center")];
        center = Json::Value(Json::objectValue);
        encodeFloat(massData.center.x, center[key("x")]);
        encodeFloat(massData.center.y, center[key("y")]);
    }
    // The library reports the inertia about the body's origin. A body that cannot turn (no
    // inertia about its centre of mass) reports m·c², which the reader would refuse as not
    // positive about the centre, dropping the whole mass data: it is written as 0.
    if (!(massData.I - massData.mass * b2Dot(massData.center, massData.center) > 0)) massData.I = 0;
    // With a mass of 2, a centre at (1, 0) and a reported inertia of 2, 2 − 2·1 = 0 is not
    // positive, so the inertia is set to 0 and the key is left out.
    if (massData.I != 0) encodeFloat(massData.I, bodyValue[key("massData-I")]);

    int i = 0;
    // Fixtures follow their order of creation, numbered from 0 within each body.
    for (b2Fixture* fixture : inCreationOrder(body->GetFixtureList()))
        bodyValue[key("fixture")][i++] = b2j(fixture);
    return bodyValue;
}

Json::Value Worldsnap::b2j(b2Fixture* fixture) {
    Json::Value fixtureValue(Json::objectValue);
    const std::string name = getFixtureName(fixture);
    if (!name.empty()) fixtureValue[key("name")] = name;
    // Restitution, friction and density are written only when they are not 0.
    if (fixture->GetRestitution() != 0)
        encodeFloat(fixture->GetRestitution(), fixtureValue[key("restitution")]);
    if (fixture->GetFriction() != 0)
        encodeFloat(fixture->GetFriction(), fixtureValue[key("friction")]);
    if (fixture->GetDensity() != 0)
        encodeFloat(fixture->GetDensity(), fixtureValue[key("density")]);
    if (fixture->IsSensor()) fixtureValue[key("sensor")] = true;

    const b2Filter& filter = fixture->GetFilterData();
    // Only filter values that differ from category 1, mask 65535 and group 0 are written.
    if (filter.categoryBits != 1) fixtureValue[key("filter-categoryBits")] = filter.categoryBits;
    if (filter.maskBits != 65535) fixtureValue[key("filter-maskBits")] = filter.maskBits;
    if (filter.groupIndex != 0) fixtureValue[key("filter-groupIndex")] = filter.groupIndex;

    const b2Shape* shape = fixture->GetShape();
    // Each case builds its shape value apart from the fixture and moves it in under the key named
    // for the shape.
    switch (shape->GetType()) {
        case b2Shape::e_circle: {
            const auto* circle = static_cast<const b2CircleShape*>(shape);
            Json::Value shapeValue(Json::objectValue);
            encodeFloat(circle->m_radius, shapeValue[key("radius")]);
            encodeVector(circle->m_p, shapeValue[key("center")]);
            fixtureValue[key("circle")] = std::move(shapeValue);
            break;
        }
        case b2Shape::e_edge: {
            const auto* edge = static_cast<const b2EdgeShape*>(shape);
            Json::Value shapeValue(Json::objectValue);
            encodeVector(edge->m_vertex1, shapeValue[key("vertex1")]);
            encodeVector(edge->m_vertex2, shapeValue[key("vertex2")]);
            // A one-sided edge carries both ghost vertices; a two-sided one none.
            if (edge->m_oneSided) {
                shapeValue[key("hasVertex0")] = true;
                shapeValue[key("hasVertex3")] = true;
                encodeVector(edge->m_vertex0, shapeValue[key("vertex0")]);
                encodeVector(edge->m_vertex3, shapeValue[key("vertex3")]);
            }
            fixtureValue[key("edge")] = std::move(shapeValue);
            break;
        }
        case b2Shape::e_chain: {
            const auto* chain = static_cast<const b2ChainShape*>(shape);
            Json::Value shapeValue(Json::objectValue);
            // encodeVertex puts vertex i into the "vertices" value.
            for (int32 i = 0; i < chain->m_count; ++i)
                encodeVertex(chain->m_vertices[i], shapeValue[key("vertices")], i);
            // The ghost vertices always exist in this library.
            shapeValue[key("hasPrevVertex")] = true;
            shapeValue[key("hasNextVertex")] = true;
            encodeVector(chain->m_prevVertex, shapeValue[key("prevVertex")]);
            encodeVector(chain->m_nextVertex, shapeValue[key("nextVertex")]);
            fixtureValue[key("chain")] = std::move(shapeValue);
            break;
        }
        case b2Shape::e_polygon: {
            const auto* polygon = static_cast<const b2PolygonShape*>(shape);
            // A polygon with no vertices gives the fixture no shape key at all.
            if (polygon->m_count == 0) break;
            Json::Value shapeValue(Json::objectValue);
            for (int32 i = 0; i < polygon->m_count; ++i)
                encodeVertex(polygon->m_vertices[i], shapeValue[key("vertices")], i);
            fixtureValue[key("polygon")] = std::move(shapeValue);
            break;
        }
        default:
            // The fixture is still returned, with its other keys but no shape.
            std::cout << "Unknown shape type : " << shape->GetType() << std::endl;
            break;
    }
    return fixtureValue;
}
