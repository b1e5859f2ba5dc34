// Every key the writer puts in a joint entry must matter to the reader, unless the format says
// it is for people only: a written key the reader ignores loses that value on every round trip.
#include <gtest/gtest.h>

#include <set>

#include "SceneTestSupport.h"
#include "ShowcaseWorld.h"

namespace {

// Everything a scene leads to: the read's error or warnings, the world written back, and the
// same world after a second of stepping.
std::string outcome(const Json::Value& scene) {
    Worldsnap snap(false);
    std::unique_ptr<b2World> world(snap.readFromValue(scene));
    if (!world) return "failed: " + snap.getReadError();
    std::string all;
    for (const std::string& warning : snap.getReadWarnings()) all += warning + "\n";
    all += writeQuietly(snap, world.get());
    for (int i = 0; i < 60; ++i) world->Step(1.0f / 60, 8, 3);
    return all + writeQuietly(snap, world.get());
}

// A different value of the same kind: a flipped flag, a vector or number moved by a quarter.
Json::Value changed(Worldsnap& decoder, const Json::Value& entry, const char* key) {
    const Json::Value& v = entry[key];
    if (v.isBool()) return !v.asBool();
    if (v.isObject()) {
        const b2Vec2 vec = decoder.jsonToVec(key, entry);
        Json::Value moved(Json::objectValue);
        moved["x"] = vec.x + 0.25;
        moved["y"] = vec.y + 0.25;
        return moved;
    }
    if (v.isIntegral() && (std::string(key) == "joint1" || std::string(key) == "joint2"))
        return v.asInt() + 1;
    return decoder.jsonToFloat(key, entry) + 0.25;
}

TEST(JointKeys, OnlyTheKnownWrittenKeysAreIgnoredByTheReader) {
    Worldsnap original(false);
    std::unique_ptr<Showcase> s = makeShowcase(original);
    const Json::Value scene = parseJson(writeQuietly(original, s->world.get()));
    const std::string baseline = outcome(scene);

    const std::set<std::string> shared = {"type", "name", "bodyA", "bodyB", "collideConnected"};
    std::set<std::string> ignored, jointsTried;
    Worldsnap decoder(false);
    for (Json::ArrayIndex j = 0; j < scene["joint"].size(); ++j) {
        const Json::Value& entry = scene["joint"][j];
        for (const std::string& key : entry.getMemberNames()) {
            if (shared.count(key)) continue;
            const std::string label = entry["name"].asString() + "." + key;
            jointsTried.insert(entry["name"].asString());
            Json::Value edited = scene;
            Json::Value& slot = edited["joint"][j][key];
            slot = changed(decoder, entry, key.c_str());
            if (outcome(edited) == baseline) ignored.insert(label);
            // A zero vector is written as 0; a number in its place fails the read, which says
            // nothing about whether its value is used.
            if (entry[key].isIntegral() && entry[key].asInt() == 0) {
                slot = Json::Value(Json::objectValue);
                slot["x"] = 0.25;
                slot["y"] = 0.25;
                if (outcome(edited) == baseline) ignored.insert(label);
            }
        }
    }
    EXPECT_EQ(jointsTried,
              (std::set<std::string>{"hinge", "slider", "gear", "weld", "rod", "spring", "rope",
                                     "pulley", "mouse", "wheelJoint", "friction"}));
    // The rod is rigid (frequency 0): its damping ratio has nothing to damp.
    EXPECT_EQ(ignored, (std::set<std::string>{"hinge.jointSpeed", "rod.dampingRatio"}));
}

}  // namespace
