// The committed assets list bodies, fixtures and joints newest first, the order the scene writer
// used before it kept creation order. The demo visits its targets in file order and its world
// steps in the order its bodies were read, so the generator keeps that order: the committed
// files, and the demo's flight, stay as they are.
#pragma once

#include <json/json.h>

// Reverses a written scene's bodies, each body's fixtures, its non-gear joints and its gears
// (gears stay last), and renumbers every reference to a body or a joint to match.
void ReverseToNewestFirst(Json::Value& scene);
