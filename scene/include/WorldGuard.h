// Keeps a running world inside the region the physics library can simulate. A body whose state
// stops being finite, or leaves the region the reader accepts (coordinates and speeds within
// ±1e6), is put back where it was before the step and taken out of the simulation (made
// inactive), as engines with world bounds do, so that the running world can always be written
// and read back. Left alone, such a world spreads NaN through its islands, steps hundreds of
// times slower and draws nothing.
//
// Call BeforeStep() before every b2World::Step() and AfterStep() after it; AfterStep() reports
// what it did as lines of text (nothing when all went well). The guard holds no pointer past a
// step's pair of calls but its record of the bodies' states, keyed by body.
#pragma once

#include <box2d/box2d.h>

#include <string>
#include <unordered_map>
#include <vector>

class Worldsnap;

class WorldGuard {
public:
    // Remembers the state of every body that takes part in the step.
    void BeforeStep(b2World& world);
    // After the step: takes out every moving body that left the region or stopped being finite
    // (back in its state before the step, made inactive), destroys gear joints that would hang on
    // it (the library cannot step those), puts a static body the solver made non-finite back in
    // its place, and returns one line for each, naming the body by its index and name in the file
    // `names` last read (when given) and the step (counted from 1).
    std::vector<std::string> AfterStep(b2World& world, long step, const Worldsnap* names);

    // Empty when the body's state lies inside the region, else what is wrong with it.
    static std::string CheckBody(const b2Body& body);

private:
    struct State {
        b2Vec2 position;
        float angle;
        b2Vec2 linearVelocity;
        float angularVelocity;
    };
    std::unordered_map<const b2Body*, State> m_before;
};
