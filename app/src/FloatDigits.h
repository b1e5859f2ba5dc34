#pragma once

// Numbers as the scene's fields show them: the fewest digits that read back as the same float
// (std::to_chars), so a value typed as 0.1 shows "0.1" and one typed as 0 shows "0". Angles are
// kept in radians and shown in degrees; the degrees shown are the fewest digits that give the
// stored radians back when typed in again.

#include <string>

std::string ShortestFloatText(float value);

float DegreesOfRadians(float radians);
float RadiansOfDegrees(float degrees);

// The degrees of `radians` in the fewest digits whose RadiansOfDegrees is `radians` again (the
// shortest text of the nearest degrees when no decimal of at most nine digits does).
std::string DegreesText(float radians);

// The number of fewest decimals within `tolerance` of `value`: a point the author placed with the
// pointer is kept as the round number its pixel stands for (10 or 9.97, not 9.973958). `value`
// itself when no number of at most six decimals is that close.
float RoundestWithin(float value, float tolerance);
