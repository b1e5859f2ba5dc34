// Builds a world from a parsed scene. Every value is checked before it reaches the physics
// library: a malformed value ends the read (the partial world is destroyed), an entry the library
// would refuse is skipped with a warning and the read goes on.
#include <algorithm>
#include <cfloat>
#include <exception>
#include <memory>
#include <new>

#include "EntryReader.h"
#include "ReadContext.h"
#include "SceneLimits.h"
#include "SceneObjectCount.h"
#include "SceneValidation.h"
#include "SceneValue.h"
#include "SpringConversion.h"
#include "StartVelocity.h"
#include "Worldsnap.h"
#include "WorldsnapImage.h"

using worldsnap::EntryReader;
using worldsnap::kMaxCoordinate;
using worldsnap::kMaxLength;
using worldsnap::kMaxSpeed;
using worldsnap::ReadFailure;
using worldsnap::SceneValue;

namespace {

// Number of entries before the first null (or the end) of an entry array.
size_t entryCount(const SceneValue& array) {
    const size_t size = array.size();
    size_t n = 0;
    while (n < size && !array[n].isNull()) ++n;
    return n;
}

std::string at(const char* kind, size_t i) {
    return std::string(kind) + " " + std::to_string(i);
}

bool isGearEntry(const SceneValue& entry, const std::string& place) {
    return EntryReader(entry, place).getString("type") == "gear";
}

}  // namespace

b2World* Worldsnap::readFromValue(const Json::Value& value) {
    return readFromScene(SceneValue(value));
}

b2World* Worldsnap::readFromScene(const SceneValue& value) {
    clear();
    m_readError.clear();
    m_readWarnings.clear();
    ReadContext ctx{m_readWarnings, std::string()};
    try {
        if (!value.isObject()) throw ReadFailure{"the root is not an object"};
        b2World* world = j2b2World(value, ctx);
        ctx.closeWarnings();
        return world;
    } catch (const ReadFailure& failure) {
        m_readError = failure.reason;
    } catch (const Json::Exception& e) {
        // Every conversion is checked beforehand; this only guards against a missed one.
        m_readError = ctx.place + ": " + e.what();
    } catch (const std::bad_alloc&) {
        m_readError = ctx.place + ": out of memory";
    } catch (const std::exception& e) {
        m_readError = ctx.place + ": " + e.what();
    }
    destroyReadImages();
    clear();
    return nullptr;
}

b2World* Worldsnap::j2b2World(const SceneValue& worldValue, ReadContext& ctx) {
    m_readBodies.clear();
    ctx.place = "world";
    const std::string worldPlace = ctx.place;
    const EntryReader root(worldValue, worldPlace);
    const size_t objects = worldsnap::sceneObjectCount(worldValue);
    if (objects > worldsnap::kMaxSceneObjects)
        throw ReadFailure{"world: it makes " + std::to_string(objects) +
                          " bodies, fixtures, joints and chain edges, more than the " +
                          std::to_string(worldsnap::kMaxSceneObjects) + " a scene may make"};

    auto world = std::make_unique<b2World>(root.getVec("gravity"));
    world->SetAllowSleeping(root.getBool("allowSleep", false));
    world->SetAutoClearForces(root.getBool("autoClearForces", false));
    world->SetWarmStarting(root.getBool("warmStarting", false));
    world->SetContinuousPhysics(root.getBool("continuousPhysics", false));
    world->SetSubStepping(root.getBool("subStepping", false));

    const SceneValue bodies = root.getArray("body");
    const SceneValue joints = root.getArray("joint");
    const SceneValue images = root.getArray("image");

    const size_t bodyCount = entryCount(bodies);
    m_readBodies.reserve(bodyCount);
    for (size_t i = 0; i < bodyCount; ++i) {
        ctx.place = at("body", i);
        b2Body* body = j2b2Body(world.get(), bodies[i], ctx);
        // A skipped body keeps its position so that later indices still match the file.
        m_readBodies.push_back(body);
    }

    // Gear joints refer to other joints, so they are made after all the others.
    const size_t jointCount = entryCount(joints);
    m_readJoints.reserve(jointCount);
    for (int pass = 0; pass < 2; ++pass) {
        const bool gears = pass == 1;
        for (size_t j = 0; j < jointCount; ++j) {
            ctx.place = at("joint", j);
            if (isGearEntry(joints[j], ctx.place) != gears) continue;
            m_readJoints.push_back(j2b2Joint(world.get(), joints[j], ctx));
        }
    }

    const size_t imageCount = entryCount(images);
    for (size_t k = 0; k < imageCount; ++k) {
        ctx.place = at("image", k);
        std::unique_ptr<WorldsnapImage> image(j2WorldsnapImage(images[k], ctx));
        m_readImages.push_back(image.get());
        WorldsnapImage* record = image.release();
        m_imageNames.set(record, record->name.c_str());
    }
    return world.release();
}

b2Body* Worldsnap::j2b2Body(b2World* world, const SceneValue& bodyValue, ReadContext& ctx) {
    const std::string place = ctx.place;
    const EntryReader e(bodyValue, place);

    b2BodyDef bd;
    const int type = e.getInt("type", 0);
    bd.position = e.getBoundedVec("position", kMaxCoordinate);
    bd.angle = e.getFloat("angle", 0);
    bd.linearVelocity = e.getBoundedVec("linearVelocity", kMaxSpeed);
    bd.angularVelocity = e.getBounded("angularVelocity", 0, kMaxSpeed);
    bd.linearDamping = e.getFloat("linearDamping", 0);
    bd.angularDamping = e.getFloat("angularDamping", 0);
    bd.gravityScale = e.getFloat("gravityScale", 1);
    bd.allowSleep = e.getBool("allowSleep", true);
    bd.awake = e.getBool("awake", false);
    bd.fixedRotation = e.getBool("fixedRotation", false);
    bd.bullet = e.getBool("bullet", false);
    bd.enabled = e.getBool("active", true);
    const std::string name = e.getString("name");

    // Mass data is applied only when the file gives some: a hand-written body without any of
    // the three keys keeps the mass and inertia its fixtures' densities give.
    const bool storedMass = e.hasNonNull("massData-mass") || e.hasNonNull("massData-center") ||
                            e.hasNonNull("massData-I");
    b2MassData massData;
    massData.mass = e.getFloat("massData-mass", 0);
    massData.center = e.getBoundedVec("massData-center", kMaxCoordinate);
    massData.I = e.getFloat("massData-I", 0);
    const SceneValue fixtures = e.getArray("fixture");

    if (type < 0 || type > 2) {
        ctx.warn(place, "\"type\" " + std::to_string(type) + " is not 0, 1 or 2; body skipped");
        return nullptr;
    }
    if (bd.linearDamping < 0 || bd.angularDamping < 0) {
        ctx.warn(place, "negative damping; body skipped");
        return nullptr;
    }
    bd.type = static_cast<b2BodyType>(type);

    // The file holds the velocity of the final centre of mass (the writer stores
    // GetLinearVelocity), but each move of the centre as fixtures and mass data go in adds the
    // turn about the old centre. An awake body is given its velocity again at the end; a sleeping
    // one cannot be (that would wake it), so its definition starts with the velocity that ends as
    // the file's, found on copies of the body in a world of their own.
    const b2Vec2 fileVelocity = bd.linearVelocity;
    if (bd.type == b2_dynamicBody && !bd.awake && bd.angularVelocity != 0)
        bd.linearVelocity = sleepingStartVelocity(bd, fixtures, storedMass, massData, ctx);

    b2Body* body = world->CreateBody(&bd);
    if (!name.empty()) setBodyName(body, name.c_str());
    j2b2BodyParts(body, fixtures, storedMass, massData, ctx);
    if (body->IsAwake()) body->SetLinearVelocity(fileVelocity);
    return body;
}

bool Worldsnap::j2b2BodyParts(b2Body* body, const SceneValue& fixtures, bool storedMass,
                              const b2MassData& massData, ReadContext& ctx) {
    const std::string place = ctx.place;
    const size_t fixtureCount = entryCount(fixtures);
    for (size_t i = 0; i < fixtureCount; ++i) {
        ctx.place = place + " " + at("fixture", i);
        j2b2Fixture(body, fixtures[i], ctx);
    }
    ctx.place = place;

    // A dynamic body whose fixtures give no mass (no density) gets the library's mass of 1 from
    // empty mass data, as before.
    const bool applyMass = storedMass || body->GetMass() <= 0;
    if (!applyMass) return false;  // the fixtures already gave the body its mass and inertia
    const std::string refusal = worldsnap::checkMassData(body, massData);
    if (!refusal.empty()) {
        ctx.warn(place, "mass data ignored: " + refusal);
        // The body keeps what its fixtures give; where they give no mass (no fixtures, no
        // density), empty mass data gives the library's mass of 1, as without stored mass data,
        // so the body is written with that mass and a second read makes the same body.
        if (body->GetType() == b2_dynamicBody && body->GetMass() <= 0) {
            b2MassData none;
            none.mass = 0;
            none.center.SetZero();
            none.I = 0;
            body->SetMassData(&none);
        }
        return false;
    }
    body->SetMassData(&massData);
    return true;
}

b2Vec2 Worldsnap::sleepingStartVelocity(const b2BodyDef& bd, const SceneValue& fixtures,
                                        bool storedMass, const b2MassData& massData,
                                        const ReadContext& ctx) {
    // The copy says nothing and names nothing: the real body reports for itself.
    std::vector<std::string> unheard;
    ReadContext quiet{unheard, ctx.place, true};
    b2World scratch(b2Vec2_zero);
    b2Body* model = scratch.CreateBody(&bd);
    const bool massApplied = j2b2BodyParts(model, fixtures, storedMass, massData, quiet);
    if (model->GetLinearVelocity() == bd.linearVelocity) return bd.linearVelocity;

    // Further copies are made from the model's shapes, in the order they were made (the list
    // holds the newest first), so that every centre of mass on the way is the same.
    std::vector<const b2Fixture*> parts;
    for (const b2Fixture* f = model->GetFixtureList(); f; f = f->GetNext()) parts.push_back(f);
    std::reverse(parts.begin(), parts.end());
    const auto finalVelocity = [&](b2Vec2 start) {
        b2BodyDef def = bd;
        def.linearVelocity = start;
        b2Body* copy = scratch.CreateBody(&def);
        for (const b2Fixture* part : parts)
            copy->CreateFixture(part->GetShape(), part->GetDensity());
        if (massApplied) copy->SetMassData(&massData);
        const b2Vec2 velocity = copy->GetLinearVelocity();
        scratch.DestroyBody(copy);
        return velocity;
    };
    return worldsnap::startVelocityFor(bd.linearVelocity, finalVelocity);
}

b2Fixture* Worldsnap::j2b2Fixture(b2Body* body, const SceneValue& fixtureValue, ReadContext& ctx) {
    const std::string& place = ctx.place;
    const EntryReader e(fixtureValue, place);

    b2FixtureDef fd;
    fd.restitution = e.getFloat("restitution", 0);
    fd.friction = e.getFloat("friction", 0);
    fd.density = e.getFloat("density", 0);
    fd.isSensor = e.getBool("sensor", false);
    fd.filter.categoryBits = static_cast<uint16>(e.getInt("filter-categoryBits", 1));
    fd.filter.maskBits = static_cast<uint16>(e.getInt("filter-maskBits", 65535));
    fd.filter.groupIndex = static_cast<int16>(e.getInt("filter-groupIndex", 0));
    const std::string name = e.getString("name");

    b2CircleShape circle;
    b2EdgeShape edge;
    b2ChainShape chain;
    b2PolygonShape polygon;
    std::string refusal;

    if (e.hasNonNull("circle")) {
        const EntryReader s = e.child("circle");
        circle.m_radius = s.getBounded("radius", 0, kMaxCoordinate);
        circle.m_p = s.getBoundedVec("center", kMaxCoordinate);
        if (circle.m_radius < 0) refusal = "circle has a negative radius";
        fd.shape = &circle;
    } else if (e.hasNonNull("edge")) {
        const EntryReader s = e.child("edge");
        const b2Vec2 v1 = s.getBoundedVec("vertex1", kMaxCoordinate);
        const b2Vec2 v2 = s.getBoundedVec("vertex2", kMaxCoordinate);
        const bool has0 = s.getBool("hasVertex0", false);
        const bool has3 = s.getBool("hasVertex3", false);
        const b2Vec2 v0 = has0 ? s.getBoundedVec("vertex0", kMaxLength) : b2Vec2(0, 0);
        const b2Vec2 v3 = has3 ? s.getBoundedVec("vertex3", kMaxLength) : b2Vec2(0, 0);
        // This library's edges are one-sided with both ghost vertices, or two-sided.
        if (has0 && has3)
            edge.SetOneSided(v0, v1, v2, v3);
        else
            edge.SetTwoSided(v1, v2);
        fd.shape = &edge;
    } else if (e.hasNonNull("loop")) {
        const std::vector<b2Vec2> v =
            e.child("loop").getBoundedVertices("vertices", kMaxCoordinate);
        refusal = worldsnap::checkChain(v, true);
        if (refusal.empty()) chain.CreateLoop(v.data(), static_cast<int32>(v.size()));
        fd.shape = &chain;
    } else if (e.hasNonNull("chain")) {
        const EntryReader s = e.child("chain");
        const std::vector<b2Vec2> v = s.getBoundedVertices("vertices", kMaxCoordinate);
        const bool hasPrev = s.getBool("hasPrevVertex", false);
        const bool hasNext = s.getBool("hasNextVertex", false);
        const b2Vec2 prev = hasPrev ? s.getBoundedVec("prevVertex", kMaxLength) : b2Vec2(0, 0);
        const b2Vec2 next = hasNext ? s.getBoundedVec("nextVertex", kMaxLength) : b2Vec2(0, 0);
        refusal = worldsnap::checkChain(v, false);
        if (refusal.empty()) {
            // Without stored ghost vertices, extend the end segments straight on.
            const size_t n = v.size();
            const b2Vec2 prevVertex = hasPrev ? prev : 2.0f * v[0] - v[1];
            const b2Vec2 nextVertex = hasNext ? next : 2.0f * v[n - 1] - v[n - 2];
            if (prevVertex.IsValid() && nextVertex.IsValid())
                chain.CreateChain(v.data(), static_cast<int32>(n), prevVertex, nextVertex);
            else
                refusal = "chain's ghost vertices are not finite";
        }
        fd.shape = &chain;
    } else if (e.hasNonNull("polygon")) {
        const std::vector<b2Vec2> v =
            e.child("polygon").getBoundedVertices("vertices", kMaxCoordinate);
        refusal = worldsnap::checkPolygon(v);
        if (refusal.empty()) polygon.Set(v.data(), static_cast<int32>(v.size()));
        fd.shape = &polygon;
    } else {
        ctx.warn(place, "no shape; fixture skipped");
        return nullptr;
    }

    if (refusal.empty() && fd.density < 0) refusal = "negative density";
    if (refusal.empty() && fd.friction < 0) refusal = "negative friction";
    if (refusal.empty()) refusal = worldsnap::checkFixtureMass(body, *fd.shape, fd.density);
    if (!refusal.empty()) {
        ctx.warn(place, refusal + "; fixture skipped");
        return nullptr;
    }

    b2Fixture* fixture = body->CreateFixture(&fd);
    if (!name.empty() && !ctx.scratch) setFixtureName(fixture, name.c_str());
    return fixture;
}
