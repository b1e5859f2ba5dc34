// Turns a live world, with the registry's names and images, into a scene value.
#include <iostream>
#include <utility>

#include "SpringConversion.h"
#include "Worldsnap.h"
#include "images/WorldsnapImage.h"

namespace {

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

}  // namespace

Json::Value Worldsnap::writeToValue(b2World* world) {
    if (!world) return Json::Value();
    return b2j(world);
}

std::string Worldsnap::writeToString(b2World* world) {
    if (!world) return std::string();
    Json::StyledWriter writer;
    return writer.write(b2j(world));
}

Json::Value Worldsnap::b2j(b2World* world) {
    m_bodyToIndex.clear();
    m_jointToIndex.clear();

    Json::Value worldValue(Json::objectValue);
    vecToJson("gravity", world->GetGravity(), worldValue);
    worldValue["allowSleep"] = world->GetAllowSleeping();
    worldValue["autoClearForces"] = world->GetAutoClearForces();
    worldValue["warmStarting"] = world->GetWarmStarting();
    worldValue["continuousPhysics"] = world->GetContinuousPhysics();
    worldValue["subStepping"] = world->GetSubStepping();

    int i = 0;
    for (b2Body* body = world->GetBodyList(); body; body = body->GetNext()) {
        m_bodyToIndex[body] = i;
        worldValue["body"][i] = b2j(body);
        ++i;
    }

    // Gear joints last, so that their references always point backwards.
    i = 0;
    for (int pass = 0; pass < 2; ++pass) {
        const bool gears = pass == 1;
        for (b2Joint* joint = world->GetJointList(); joint; joint = joint->GetNext()) {
            if ((joint->GetType() == e_gearJoint) != gears) continue;
            worldValue["joint"][i] = b2j(joint);
            m_jointToIndex[joint] = i;
            ++i;
        }
    }

    int k = 0;
    for (const auto& entry : m_imageNames) {
        worldValue["image"][k] = b2j(entry.first);
        ++k;
    }

    m_bodyToIndex.clear();
    m_jointToIndex.clear();
    return worldValue;
}

Json::Value Worldsnap::b2j(b2Body* body) {
    Json::Value bodyValue(Json::objectValue);
    const std::string name = getBodyName(body);
    if (!name.empty()) bodyValue["name"] = name;

    bodyValue["type"] = static_cast<int>(body->GetType());
    bodyValue["type"].setComment(std::string(bodyTypeComment(body->GetType())),
                                 Json::commentAfterOnSameLine);

    vecToJson("position", body->GetPosition(), bodyValue);
    floatToJson("angle", body->GetAngle(), bodyValue);
    vecToJson("linearVelocity", body->GetLinearVelocity(), bodyValue);
    floatToJson("angularVelocity", body->GetAngularVelocity(), bodyValue);

    if (body->GetLinearDamping() != 0)
        floatToJson("linearDamping", body->GetLinearDamping(), bodyValue);
    if (body->GetAngularDamping() != 0)
        floatToJson("angularDamping", body->GetAngularDamping(), bodyValue);
    if (body->GetGravityScale() != 1)
        floatToJson("gravityScale", body->GetGravityScale(), bodyValue);

    if (body->IsBullet()) bodyValue["bullet"] = true;
    if (!body->IsSleepingAllowed()) bodyValue["allowSleep"] = false;
    if (body->IsAwake()) bodyValue["awake"] = true;
    if (!body->IsEnabled()) bodyValue["active"] = false;
    if (body->IsFixedRotation()) bodyValue["fixedRotation"] = true;

    b2MassData massData;
    body->GetMassData(&massData);
    if (massData.mass != 0) floatToJson("massData-mass", massData.mass, bodyValue);
    if (massData.center.x != 0 || massData.center.y != 0) {
        Json::Value& center = bodyValue["massData-center"];
        center = Json::Value(Json::objectValue);
        floatToJson("x", massData.center.x, center);
        floatToJson("y", massData.center.y, center);
    }
    if (massData.I != 0) floatToJson("massData-I", massData.I, bodyValue);

    int i = 0;
    for (b2Fixture* fixture = body->GetFixtureList(); fixture; fixture = fixture->GetNext()) {
        bodyValue["fixture"][i++] = b2j(fixture);
    }
    return bodyValue;
}

Json::Value Worldsnap::b2j(b2Fixture* fixture) {
    Json::Value fixtureValue(Json::objectValue);
    const std::string name = getFixtureName(fixture);
    if (!name.empty()) fixtureValue["name"] = name;
    if (fixture->GetRestitution() != 0)
        floatToJson("restitution", fixture->GetRestitution(), fixtureValue);
    if (fixture->GetFriction() != 0) floatToJson("friction", fixture->GetFriction(), fixtureValue);
    if (fixture->GetDensity() != 0) floatToJson("density", fixture->GetDensity(), fixtureValue);
    if (fixture->IsSensor()) fixtureValue["sensor"] = true;

    const b2Filter& filter = fixture->GetFilterData();
    if (filter.categoryBits != 1) fixtureValue["filter-categoryBits"] = filter.categoryBits;
    if (filter.maskBits != 65535) fixtureValue["filter-maskBits"] = filter.maskBits;
    if (filter.groupIndex != 0) fixtureValue["filter-groupIndex"] = filter.groupIndex;

    const b2Shape* shape = fixture->GetShape();
    switch (shape->GetType()) {
        case b2Shape::e_circle: {
            const auto* circle = static_cast<const b2CircleShape*>(shape);
            Json::Value shapeValue(Json::objectValue);
            floatToJson("radius", circle->m_radius, shapeValue);
            vecToJson("center", circle->m_p, shapeValue);
            fixtureValue["circle"] = std::move(shapeValue);
            break;
        }
        case b2Shape::e_edge: {
            const auto* edge = static_cast<const b2EdgeShape*>(shape);
            Json::Value shapeValue(Json::objectValue);
            vecToJson("vertex1", edge->m_vertex1, shapeValue);
            vecToJson("vertex2", edge->m_vertex2, shapeValue);
            // A one-sided edge carries both ghost vertices; a two-sided one none.
            if (edge->m_oneSided) {
                shapeValue["hasVertex0"] = true;
                shapeValue["hasVertex3"] = true;
                vecToJson("vertex0", edge->m_vertex0, shapeValue);
                vecToJson("vertex3", edge->m_vertex3, shapeValue);
            }
            fixtureValue["edge"] = std::move(shapeValue);
            break;
        }
        case b2Shape::e_chain: {
            const auto* chain = static_cast<const b2ChainShape*>(shape);
            Json::Value shapeValue(Json::objectValue);
            for (int32 i = 0; i < chain->m_count; ++i)
                vecToJson("vertices", chain->m_vertices[i], shapeValue, i);
            // The ghost vertices always exist in this library.
            shapeValue["hasPrevVertex"] = true;
            shapeValue["hasNextVertex"] = true;
            vecToJson("prevVertex", chain->m_prevVertex, shapeValue);
            vecToJson("nextVertex", chain->m_nextVertex, shapeValue);
            fixtureValue["chain"] = std::move(shapeValue);
            break;
        }
        case b2Shape::e_polygon: {
            const auto* polygon = static_cast<const b2PolygonShape*>(shape);
            if (polygon->m_count == 0) break;
            Json::Value shapeValue(Json::objectValue);
            for (int32 i = 0; i < polygon->m_count; ++i)
                vecToJson("vertices", polygon->m_vertices[i], shapeValue, i);
            fixtureValue["polygon"] = std::move(shapeValue);
            break;
        }
        default:
            std::cout << "Unknown shape type : " << shape->GetType() << std::endl;
            break;
    }
    return fixtureValue;
}
