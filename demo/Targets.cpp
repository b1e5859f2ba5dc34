/*
 * Names, cycles and places the demo's targets, with the target type as a plain int: 0 is none, 1
 * cycles through the static targets, and any other value is the dynamic target. The dynamic target
 * circles a centre according to the step count, and the static-target index advances when the
 * platform arrives.
 */
#include "Targets.h"

#include <cmath>

namespace {

constexpr float k_dynamicTargetRate = 0.004f;  // radians per step
constexpr float k_dynamicTargetRadius = 5.0f;

}  // namespace

const char* TargetTypeText(int type) {
    if (type == 0) return "none";
    if (type == 1) return "cycle through static targets";
    // Every value other than 0 and 1, including negative ones, falls through to the dynamic text.
    return "dynamic target";
}

int NextTargetType(int type) {
    return (type + 1) % k_targetTypeCount;
}

b2Vec2 DynamicTargetPosition(int stepCount, const b2Vec2& centre) {
    // At step 0 the phase is 0, so sin gives 0 and cos gives 1, and the target sits at (centre.x,
    // centre.y + 5). As x grows first, the target runs clockwise.
    const float phase = k_dynamicTargetRate * static_cast<float>(stepCount);
    return b2Vec2(centre.x + k_dynamicTargetRadius * std::sin(phase),
                  centre.y + k_dynamicTargetRadius * std::cos(phase));
}

int AdvanceTargetIndex(int type, const b2Vec2& platformPosition,
                       const std::vector<b2Body*>& targets, int currentIndex) {
    const int count = static_cast<int>(targets.size());
    // Guarding the index before indexing means an empty list or a stale index is handed back
    // untouched.
    if (type != 1 || currentIndex < 0 || currentIndex >= count) return currentIndex;
    // The modulo wraps the last target to the first: with 3 targets, index 2 becomes 0.
    if (b2Distance(platformPosition, targets[currentIndex]->GetPosition()) < k_arrivalDistance)
        return (currentIndex + 1) % count;
    return currentIndex;
}
