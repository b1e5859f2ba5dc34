// Small helpers shared by the scene tests.
#pragma once

#include <box2d/box2d.h>
#include <gtest/gtest.h>
#include <json/json.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Worldsnap.h"
#include "WorldsnapImage.h"

inline uint32_t bitsOf(float f) {
    uint32_t b;
    std::memcpy(&b, &f, sizeof b);
    return b;
}

inline float floatOfBits(uint32_t b) {
    float f;
    std::memcpy(&f, &b, sizeof f);
    return f;
}

// Reads scene text; the test fails when the read fails.
inline std::unique_ptr<b2World> readOk(Worldsnap& snap, const std::string& text) {
    std::string error;
    std::unique_ptr<b2World> world(snap.readFromString(text, error));
    if (!world) ADD_FAILURE() << "read failed: " << error;
    return world;
}

inline Json::Value parseJson(const std::string& text) {
    Json::Value v;
    Json::Reader reader;
    if (!reader.parse(text, v, true)) ADD_FAILURE() << reader.getFormattedErrorMessages();
    return v;
}

inline int fixtureCount(const b2Body* body) {
    int n = 0;
    for (const b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) ++n;
    return n;
}

// Bodies in creation order (the world lists them newest first).
inline std::vector<b2Body*> bodiesInCreationOrder(b2World* world) {
    std::vector<b2Body*> out;
    for (b2Body* b = world->GetBodyList(); b; b = b->GetNext()) out.insert(out.begin(), b);
    return out;
}

inline std::vector<b2Joint*> jointsInCreationOrder(b2World* world) {
    std::vector<b2Joint*> out;
    for (b2Joint* j = world->GetJointList(); j; j = j->GetNext()) out.insert(out.begin(), j);
    return out;
}
