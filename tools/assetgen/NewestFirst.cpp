/*
 * Puts a written scene back into newest-first order and keeps every index reference consistent.
 * Body i moves to count - 1 - i. Gear joints are gathered apart from the rest so that they stay
 * after every non-gear joint, each group reversed on its own. Renumbering is done last, over the
 * reordered joints and then the images, looking up each old index in the body or joint map.
 */
#include "NewestFirst.h"

#include <vector>

namespace {

Json::Value Reversed(const Json::Value& array) {
    Json::Value out(Json::arrayValue);
    // Counting down with i-- > 0 stops at index 0 without unsigned wrap-around, and an empty array
    // yields an empty array.
    for (Json::ArrayIndex i = array.size(); i-- > 0;) out.append(array[i]);
    return out;
}

// Non-integer slots and indices outside the map, such as -1 or an absent member, are left as they
// are.
void Renumber(Json::Value& slot, const std::vector<int>& map) {
    if (!slot.isInt()) return;
    const int old = slot.asInt();
    if (old >= 0 && old < static_cast<int>(map.size())) slot = map[static_cast<size_t>(old)];
}

}  // namespace

void ReverseToNewestFirst(Json::Value& scene) {
    // When there is no "body", the count is 0, so the maps are empty and nothing is reversed.
    const Json::ArrayIndex bodyCount = scene["body"].size();
    std::vector<int> bodyMap(bodyCount);
    for (Json::ArrayIndex i = 0; i < bodyCount; ++i)
        bodyMap[i] = static_cast<int>(bodyCount - 1 - i);
    if (bodyCount > 0) {
        scene["body"] = Reversed(scene["body"]);
        for (Json::Value& body : scene["body"])
            if (body.isMember("fixture")) body["fixture"] = Reversed(body["fixture"]);
    }

    const Json::Value joints = scene["joint"];
    if (joints.size() > 0) {
        Json::Value plain(Json::arrayValue), gears(Json::arrayValue);
        std::vector<int> plainIndex, gearIndex;
        // Example: joints [A, G, B] with G a gear give plain [A, B] at old indices [0, 2] and
        // gears [G] at [1]. The output is [B, A, G], and jointMap becomes {0: 1, 1: 2, 2: 0}.
        for (Json::ArrayIndex j = 0; j < joints.size(); ++j) {
            const bool gear = joints[j]["type"].asString() == "gear";
            (gear ? gears : plain).append(joints[j]);
            (gear ? gearIndex : plainIndex).push_back(static_cast<int>(j));
        }
        std::vector<int> jointMap(joints.size());
        Json::Value out = Reversed(plain);
        for (size_t k = 0; k < plainIndex.size(); ++k)
            jointMap[static_cast<size_t>(plainIndex[k])] =
                static_cast<int>(plainIndex.size() - 1 - k);
        for (size_t k = 0; k < gearIndex.size(); ++k)
            jointMap[static_cast<size_t>(gearIndex[k])] =
                static_cast<int>(plainIndex.size() + gearIndex.size() - 1 - k);
        for (const Json::Value& gear : Reversed(gears)) out.append(gear);
        // This runs over the new order, but the slots still hold old indices, so each is mapped
        // exactly once.
        for (Json::Value& joint : out) {
            Renumber(joint["bodyA"], bodyMap);
            Renumber(joint["bodyB"], bodyMap);
            if (joint.isMember("joint1")) Renumber(joint["joint1"], jointMap);
            if (joint.isMember("joint2")) Renumber(joint["joint2"], jointMap);
        }
        scene["joint"] = out;
    }

    // An image's body is renumbered like a joint's, and -1 keeps its value.
    if (scene.isMember("image"))
        for (Json::Value& image : scene["image"]) Renumber(image["body"], bodyMap);
}
