// Reading a scene file for a verb: reports the failure or the warnings on stderr.
#pragma once

#include <memory>

#include "Worldsnap.h"

// The world read from filename, or null after the reason was printed on stderr. Warnings of a
// successful read are printed on stderr, one line each.
std::unique_ptr<b2World> loadSceneForVerb(Worldsnap& snap, const char* filename);
