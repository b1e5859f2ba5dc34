// Construction and destruction of the demo: the scene file replaces the base world, and the
// demo's bodies and pictures are found by name.

#include <cstdio>
#include <memory>
#include <string>

#include "SkyrigPlatform.h"
#include "SkyrigState.h"
#include "Worldsnap.h"
#include "WorldsnapImage_OpenGL.h"

namespace {

const char* const k_sceneFile = "skyrig.json";
const char* const k_smokeFile = "smoke.bmp";

// The renderer of the first image of that name, or null when the scene has none.
WorldsnapImage_OpenGL* WrapImage(Worldsnap& loader, const char* name) {
    const WorldsnapImage* image = loader.getImageByName(name);
    return image ? new WorldsnapImage_OpenGL(image) : nullptr;
}

void WrapImages(Worldsnap& loader, const char* name, std::vector<WorldsnapImage_OpenGL*>& out) {
    std::vector<WorldsnapImage*> images;
    loader.getImagesByName(name, images);
    for (const WorldsnapImage* image : images) out.push_back(new WorldsnapImage_OpenGL(image));
}

}  // namespace

Test* SkyrigPlatform::Create() {
    return new SkyrigPlatform;
}

SkyrigPlatform::SkyrigPlatform() {
    m_sceneLoaded = LoadScene();
    if (!m_sceneLoaded) {
        printf("Could not load JSON file.\n");
        fflush(stdout);
    }
}

bool SkyrigPlatform::LoadScene() {
    Worldsnap loader(false);
    std::string error;
    b2World* loaded = loader.readFromFile(k_sceneFile, error);
    if (!loaded) return false;

    delete m_world;
    m_world = loaded;
    m_world->SetDestructionListener(&m_destructionListener);
    m_world->SetContactListener(this);
    // The world is seen through its images: no debug renderer on it.
    b2BodyDef groundDef;
    m_groundBody = m_world->CreateBody(&groundDef);

    m_platformBody = loader.getBodyByName("platform");
    loader.getBodiesByName("target", m_targetBodies);
    m_currentTargetIndex = 0;
    m_dynamicTargetBody = loader.getBodyByName("dynamicTarget");

    m_rotaryPower = 0.0f;
    m_directionalPowerA = 0.0f;
    m_directionalPowerB = 0.0f;

    for (Particle& particle : particles) particle.life = 0.0f;
    nextParticleInd = 0;

    WorldsnapImage smoke;
    smoke.file = k_smokeFile;
    smoke.center.Set(0.0f, 0.0f);
    smoke.scale = 1.0f;
    smoke.updateCorners(1.0f);
    smoke.updateUVs(1.0f);
    m_smokeImage = new WorldsnapImage_OpenGL(&smoke);

    m_jetAImage = WrapImage(loader, "jetA");
    m_jetBImage = WrapImage(loader, "jetB");
    m_rotaryJetLImage = WrapImage(loader, "rotaryJetL");
    m_rotaryJetRImage = WrapImage(loader, "rotaryJetR");
    m_sphereImage = WrapImage(loader, "sphere");
    m_lightLImage = WrapImage(loader, "lightL");
    m_lightRImage = WrapImage(loader, "lightR");
    WrapImages(loader, "nozzle", m_nozzleImages);
    WrapImages(loader, "background", m_backgroundImages);
    return true;
}

SkyrigPlatform::~SkyrigPlatform() {
    delete m_smokeImage;
    delete m_jetAImage;
    delete m_jetBImage;
    delete m_rotaryJetLImage;
    delete m_rotaryJetRImage;
    delete m_sphereImage;
    delete m_lightLImage;
    delete m_lightRImage;
    for (WorldsnapImage_OpenGL* image : m_nozzleImages) delete image;
    for (WorldsnapImage_OpenGL* image : m_backgroundImages) delete image;
    // The Test destructor deletes m_world, which is the loaded world.
}
