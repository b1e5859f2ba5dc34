#include "DemoPictures.h"

#include <GL/gl.h>

#include "Flight.h"

namespace {

// Below half a step of an 8-bit channel a drawn alpha rounds to 0.
constexpr float k_invisibleLife = 0.5f / 255.0f;

}  // namespace

std::unique_ptr<WorldsnapImage_OpenGL> LoadSmokePicture(const std::string& file,
                                                        const std::string& folder) {
    WorldsnapImage smoke;
    smoke.file = file;
    smoke.center.Set(0.0f, 0.0f);
    smoke.scale = 1.0f;
    smoke.updateCorners(1.0f);
    smoke.updateUVs(1.0f);
    return std::make_unique<WorldsnapImage_OpenGL>(&smoke, folder);
}

void DrawSmokeRing(const Smoke& smoke, WorldsnapImage_OpenGL& picture) {
    // The whole ring is one batch: one draw call for every visible particle.
    ImageBatch batch;
    for (const Particle& particle : smoke.Particles()) {
        // Most of the ring has faded that far, and the software renderer pays for every square
        // it blends.
        if (particle.life < k_invisibleLife) continue;
        const float colour[4] = {1.0f, 1.0f, 1.0f, particle.life};
        batch.AddPlaced(picture, colour, particle.position, ParticleDrawScale(particle));
    }
    batch.Draw();
}
