// Fuzz target: a world read from any text must step without a fault, under the guard the player
// and `worldsnap run` step with, and the stepped world must be written as text that reads back.
// The physics library is built with its assertions on, so a value the reader lets through that
// the library cannot simulate aborts here, in b2World::Step, rather than while the world is
// built; a world written that the reader refuses aborts on purpose.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "WorldGuard.h"
#include "Worldsnap.h"

namespace {

// Keeps each input quick: a scene with more than this is read but not stepped.
constexpr int kMaxBodies = 64;
constexpr int kMaxJoints = 64;
constexpr int kMaxProxies = 256;  // fixture children: one per chain edge
constexpr int kSteps = 300;

bool smallEnoughToStep(const b2World& world) {
    if (world.GetBodyCount() > kMaxBodies || world.GetJointCount() > kMaxJoints) return false;
    int proxies = 0;
    for (const b2Body* b = world.GetBodyList(); b; b = b->GetNext()) {
        for (const b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext())
            proxies += f->GetShape()->GetChildCount();
    }
    return proxies <= kMaxProxies;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    Worldsnap snap(false);
    std::string error;
    std::unique_ptr<b2World> world(snap.readFromString(text, error));
    if (!world || !smallEnoughToStep(*world)) return 0;
    // The demo's mouse and bombs can wake any body, so sleeping ones must be safe to step too.
    for (b2Body* b = world->GetBodyList(); b; b = b->GetNext()) b->SetAwake(true);
    WorldGuard guard;
    for (int i = 0; i < kSteps; ++i) {
        guard.BeforeStep(*world);
        world->Step(1.0f / 60.0f, 8, 3);
        guard.AfterStep(*world, i + 1, &snap);
    }

    // What it writes, it reads.
    const std::string written = snap.writeToString(world.get());
    Worldsnap reader(false);
    std::unique_ptr<b2World> back(reader.readFromString(written, error));
    if (!back) {
        std::fprintf(stderr, "the stepped world does not read back: %s\n", error.c_str());
        std::abort();
    }
    return 0;
}
