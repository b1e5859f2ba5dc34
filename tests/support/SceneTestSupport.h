// Small helpers shared by the scene tests.
#pragma once

#include <box2d/box2d.h>
#include <gtest/gtest.h>
#include <json/json.h>

#include <cstdint>
#include <cstring>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "JsonValueCount.h"
#include "SceneLimits.h"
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

// Scene text is read two ways: as text (readFromString, parsed by RapidJSON unless JsonCpp must
// decide) and, through the public Json::Value function, parsed by JsonCpp. Checks that both give
// the same scene (the same text written back, the same warnings) or the same failure.
inline void expectSameBothWays(const std::string& text) {
    Worldsnap viaText(false);
    std::string textError;
    std::unique_ptr<b2World> fromText(viaText.readFromString(text, textError));

    Json::Value root;
    bool parsed = false;
    std::string parseErrors;
    try {
        Json::Reader reader;
        parsed = reader.parse(text, root, true);
        if (!parsed) parseErrors = reader.getFormattedErrorMessages();
    } catch (const std::exception& e) {
        parseErrors = std::string("* ") + e.what() + "\n";
    }
    if (worldsnap::countJsonValues(text) > worldsnap::kMaxSceneValues) {
        EXPECT_EQ(fromText, nullptr) << "a text over the value bound was read";
        return;
    }
    if (!parsed) {
        EXPECT_EQ(fromText, nullptr) << "read as text what JsonCpp refuses";
        EXPECT_EQ(textError, "Failed to parse JSON:\n" + parseErrors);
        return;
    }
    Worldsnap viaValue(false);
    std::unique_ptr<b2World> fromValue(viaValue.readFromValue(root));
    ASSERT_EQ(fromText != nullptr, fromValue != nullptr)
        << "as text: " << textError << "; as a value: " << viaValue.getReadError();
    if (!fromText) {
        EXPECT_EQ(textError, "Invalid scene: " + viaValue.getReadError());
        return;
    }
    EXPECT_EQ(viaText.getReadWarnings(), viaValue.getReadWarnings());
    EXPECT_EQ(viaText.writeToString(fromText.get()), viaValue.writeToString(fromValue.get()));
}

// readFromString, once the text is known to read the same both ways.
inline b2World* readScene(Worldsnap& snap, const std::string& text, std::string& error) {
    expectSameBothWays(text);
    return snap.readFromString(text, error);
}

// Reads scene text; the test fails when the read fails.
inline std::unique_ptr<b2World> readOk(Worldsnap& snap, const std::string& text) {
    std::string error;
    std::unique_ptr<b2World> world(readScene(snap, text, error));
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
