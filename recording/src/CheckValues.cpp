/*
 * Turns a world's bodies into per-step check values and compares a replay against them.
 * WorldCheckValues fingerprints six float fields per body in file order, and AddStep appends one
 * step's values and its end offset to a RecordingFile. RecordingCheck returns a closure that
 * recomputes the values for a replayed step and reports the first mismatch.
 */
#include <cstring>

#include "RecordingFile.h"

namespace {

const char* const k_fieldNames[k_checkFields] = {
    "position x",        "position y",        "angle",
    "linear velocity x", "linear velocity y", "angular velocity"};

// The float's bits mixed (every bit moves every bit of the result) and folded to 16 bits.
uint16_t Fingerprint(float value) {
    // The float's bits are copied rather than converted, so 0.0 and -0.0, or two NaNs with
    // different payloads, give different inputs to the mix.
    uint32_t h;
    std::memcpy(&h, &value, sizeof h);
    h ^= h >> 16;
    h *= 0x85ebca6bu;
    h ^= h >> 13;
    h *= 0xc2b2ae35u;
    h ^= h >> 16;
    return static_cast<uint16_t>(h ^ (h >> 16));
}

}  // namespace

const char* CheckFieldName(int field) {
    return field >= 0 && field < k_checkFields ? k_fieldNames[field] : "unknown field";
}

std::vector<uint16_t> WorldCheckValues(b2World* world) {
    std::vector<uint16_t> values;
    for (const b2Body* b : BodiesInFileOrder(world)) {
        const float fields[k_checkFields] = {
            b->GetPosition().x,       b->GetPosition().y,       b->GetAngle(),
            b->GetLinearVelocity().x, b->GetLinearVelocity().y, b->GetAngularVelocity()};
        for (float v : fields) values.push_back(Fingerprint(v));
    }
    return values;
}

void RecordingFile::AddStep(b2World* world) {
    const std::vector<uint16_t> values = WorldCheckValues(world);
    checkValues.insert(checkValues.end(), values.begin(), values.end());
    // The new end offset closes the step, so two steps of 3 bodies each leave stepStarts as 0, 18,
    // 36.
    stepStarts.push_back(checkValues.size());
    ++steps;
}

StepCheck RecordingCheck(const RecordingFile& recording) {
    return [&recording](int64_t step, Test& test) -> std::string {
        // A step outside 1 to steps has no recorded values and counts as a match.
        if (step < 1 || step > recording.steps) return {};
        const std::vector<uint16_t> now = WorldCheckValues(test.World());
        const uint16_t* begin = recording.StepBegin(step);
        const size_t recorded = size_t(recording.StepEnd(step) - begin);
        const std::string at = "step " + std::to_string(step) + ": ";
        // Index i is body i / 6, field i % 6, so i = 14 is body 2's angle. A mismatch among the
        // bodies both lists share is reported before a difference in body count.
        for (size_t i = 0; i < now.size() && i < recorded; ++i)
            if (now[i] != begin[i])
                return at + "body " + BodyLabel(test, int(i / k_checkFields)) + " " +
                       CheckFieldName(int(i % k_checkFields));
        if (now.size() != recorded)
            return at + std::to_string(now.size() / k_checkFields) + " bodies, recorded " +
                   std::to_string(recorded / k_checkFields);
        return {};
    };
}
