#pragma once

// Target modes of the demo: the text that names them, the key that cycles them, the dynamic
// target's circle and the advance through the static targets on arrival.

#include <box2d/box2d.h>

#include <vector>

#include "SkyrigPlatform.h"

constexpr float k_arrivalDistance = 0.25f;

// "none", "cycle through static targets", or "dynamic target" (also for a value outside the
// enumeration).
const char* TargetModeText(TargetMode mode);

// The mode after pressing "a" in the given mode.
TargetMode NextTargetMode(TargetMode mode);

const b2Vec2 k_dynamicTargetCentre(0.0f, 20.0f);

// Position of the dynamic target after the given number of world steps: it starts 5 above the
// centre ((0, 25) for the scene's own centre) and runs clockwise around it with radius 5, 0.004
// radians per step.
b2Vec2 DynamicTargetPosition(int stepCount, const b2Vec2& centre = k_dynamicTargetCentre);

// Index of the static target after this step's arrival check: advanced (with wrap) when the mode
// cycles through the static targets and the platform is within the arrival distance of the
// current target. Unchanged for an empty list or an index outside it.
int AdvanceTargetIndex(TargetMode mode, const b2Vec2& platformPosition,
                       const std::vector<b2Body*>& targets, int currentIndex);
