/*
 * Reads a scene through the given Worldsnap for a verb; on failure prints the reader's error
 * ending in one newline, on success each warning.
 */
#include "SceneLoad.h"

#include <iostream>
#include <string>

std::unique_ptr<b2World> loadSceneForVerb(Worldsnap& snap, const char* filename) {
    std::string error;
    std::unique_ptr<b2World> world(snap.readFromFile(filename, error));
    if (!world) {
        std::cerr << error;
        if (error.empty() || error.back() != '\n') std::cerr << '\n';
        return nullptr;
    }
    for (const std::string& warning : snap.getReadWarnings()) std::cerr << warning << '\n';
    return world;
}
