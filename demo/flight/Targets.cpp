/*
 * Names the target modes and cycles them in a switch, places the dynamic target on its circle by
 * step count, and advances through the static targets on arrival. A mode value outside the
 * enumeration still gets the dynamic text and leads back to None.
 */
#include <cmath>

#include "Flight.h"

namespace {

constexpr float k_dynamicTargetRate = 0.004f;  // radians per step
constexpr float k_dynamicTargetRadius = 5.0f;

}  // namespace

const char* TargetModeText(TargetMode mode) {
    switch (mode) {
        case TargetMode::None:
            return "none";
        case TargetMode::CycleStatic:
            return "cycle through static targets";
        case TargetMode::Dynamic:
            // Dynamic and any value outside the enumeration leave the switch and take the final
            // return.
            break;
    }
    return "dynamic target";
}

TargetMode NextTargetMode(TargetMode mode) {
    switch (mode) {
        case TargetMode::None:
            return TargetMode::CycleStatic;
        case TargetMode::CycleStatic:
            return TargetMode::Dynamic;
        case TargetMode::Dynamic:
            // Dynamic wraps back to None.
            break;
    }
    return TargetMode::None;
}

b2Vec2 DynamicTargetPosition(int stepCount, const b2Vec2& centre) {
    // At 0.004 rad per step, about 1571 steps complete one turn.
    const float phase = k_dynamicTargetRate * static_cast<float>(stepCount);
    return b2Vec2(centre.x + k_dynamicTargetRadius * std::sin(phase),
                  centre.y + k_dynamicTargetRadius * std::cos(phase));
}

int AdvanceTargetIndex(TargetMode mode, const b2Vec2& platformPosition,
                       const std::vector<b2Body*>& targets, int currentIndex) {
    const int count = static_cast<int>(targets.size());
    // An empty list or an out-of-range index is returned unchanged and never used as an index.
    if (mode != TargetMode::CycleStatic || currentIndex < 0 || currentIndex >= count)
        return currentIndex;
    // Within 0.25 of the target, the index moves on, and the last target wraps to 0.
    if (b2Distance(platformPosition, targets[currentIndex]->GetPosition()) < k_arrivalDistance)
        return (currentIndex + 1) % count;
    return currentIndex;
}
