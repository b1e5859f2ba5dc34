// Construction and destruction of the demo: the scene file replaces the base world, and the
// demo's bodies and pictures are found by name.

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

#include "SkyrigPlatform.h"
#include "SkyrigState.h"
#include "TextLines.h"
#include "Worldsnap.h"
#include "WorldsnapImage_OpenGL.h"

namespace {

// Both names are joined to Folder() before being read.
const char* const k_sceneFile = "skyrig.json";
const char* const k_smokeFile = "smoke.bmp";
// Characters of the 8-pixel font that fit the world area beside the panel, with a margin.
constexpr size_t k_reportColumns = 96;

// A function-local static gives the folder one place of storage from its first use; it stays empty
// until SetFolder is called.
std::string& FolderSetting() {
    static std::string folder;
    return folder;
}

// The renderer of the first image of that name, or null when the scene has none.
WorldsnapImage_OpenGL* WrapImage(Worldsnap& loader, const char* name) {
    const WorldsnapImage* image = loader.getImageByName(name);
    // The renderer is made with new; the platform owns it and its destructor deletes it.
    return image ? new WorldsnapImage_OpenGL(image, SkyrigPlatform::Folder()) : nullptr;
}

// Renderers of every image of that name, in render order (ties in file order).
void WrapImages(Worldsnap& loader, const char* name, std::vector<WorldsnapImage_OpenGL*>& out) {
    // Every image whose name matches gets a renderer of its own, appended to out without clearing
    // what it already holds.
    std::vector<WorldsnapImage*> images;
    loader.getAllImages(images);
    for (const WorldsnapImage* image : images)
        if (image->name == name)
            out.push_back(new WorldsnapImage_OpenGL(image, SkyrigPlatform::Folder()));
}

}  // namespace

void SkyrigPlatform::SetFolder(const std::string& folder) {
    FolderSetting() = folder;
}

const std::string& SkyrigPlatform::Folder() {
    return FolderSetting();
}

Test* SkyrigPlatform::Create() {
    return new SkyrigPlatform;
}

SkyrigPlatform::SkyrigPlatform() {
    std::string error;
    std::vector<std::string> warnings;
    // On failure the error goes to stdout and stderr, and wrapped to 96 columns into the overlay
    // report; the base world stays and nothing else is set up.
    m_sceneLoaded = LoadScene(&error, &warnings);
    if (!m_sceneLoaded) {
        printf("Could not load JSON file.\n");
        fflush(stdout);
        fprintf(stderr, "%s\n", error.c_str());
        m_loadReport.push_back("Could not load JSON file.");
        for (const std::string& line : WrapLines(error, k_reportColumns))
            m_loadReport.push_back(line);
        return;
    }
    for (const std::string& warning : warnings) fprintf(stderr, "%s\n", warning.c_str());
    if (!warnings.empty()) {
        const size_t count = warnings.size();
        // Example: three warnings give the line "3 warnings while reading skyrig.json (listed on
        // stderr)".
        m_loadReport.push_back(std::to_string(count) + (count == 1 ? " warning" : " warnings") +
                               " while reading " + k_sceneFile + " (listed on stderr)");
    }
}

// The loader is local; the bodies and images taken from it belong to the world it returned, which
// the platform keeps.
bool SkyrigPlatform::LoadScene(std::string* error, std::vector<std::string>* warnings) {
    Worldsnap loader(false);
    const std::string scenePath = PathInFolder(Folder(), k_sceneFile);
    b2World* loaded = loader.readFromFile(scenePath.c_str(), *error);
    // A failed read changes nothing, so the base world and its listeners stay in place.
    if (!loaded) return false;
    *warnings = loader.getReadWarnings();

    // The base world is deleted and the loaded one takes its place, so its listeners and debug
    // draw must be set again on it.
    delete m_world;
    m_world = loaded;
    m_world->SetDestructionListener(&m_destructionListener);
    m_world->SetContactListener(this);
    // Seen through its pictures, but the Draw switches still draw the world over them.
    m_world->SetDebugDraw(&m_debugDraw);
    b2BodyDef groundDef;
    // A fresh ground body in the loaded world replaces the one that went with the base world.
    m_groundBody = m_world->CreateBody(&groundDef);

    m_platformBody = loader.getBodyByName("platform");
    loader.getBodiesByName("target", m_targetBodies);
    m_currentTargetIndex = 0;
    m_dynamicTargetBody = loader.getBodyByName("dynamicTarget");

    // Powers start at 0, so no flame or light shows before the first running step.
    m_rotaryPower = 0.0f;
    m_directionalPowerA = 0.0f;
    m_directionalPowerB = 0.0f;

    // The smoke ring is process-wide, so clearing every life and the write index keeps a previous
    // demo's smoke from showing after a restart.
    for (Particle& particle : particles) particle.life = 0.0f;
    nextParticleInd = 0;

    // The smoke picture is built by hand rather than read from the scene: centred on the origin,
    // at scale 1, from smoke.bmp in the folder.
    WorldsnapImage smoke;
    smoke.file = k_smokeFile;
    smoke.center.Set(0.0f, 0.0f);
    smoke.scale = 1.0f;
    smoke.updateCorners(1.0f);
    smoke.updateUVs(1.0f);
    m_smokeImage = new WorldsnapImage_OpenGL(&smoke, Folder());

    m_jetAImage = WrapImage(loader, "jetA");
    m_jetBImage = WrapImage(loader, "jetB");
    m_rotaryJetLImage = WrapImage(loader, "rotaryJetL");
    m_rotaryJetRImage = WrapImage(loader, "rotaryJetR");
    m_sphereImage = WrapImage(loader, "sphere");
    m_lightLImage = WrapImage(loader, "lightL");
    m_lightRImage = WrapImage(loader, "lightR");
    WrapImages(loader, "nozzle", m_nozzleImages);
    WrapImages(loader, "background", m_backgroundImages);
    // Runs only after every picture is wrapped, so the list holds the body of each one.
    NotePictureBodies();
    return true;
}

void SkyrigPlatform::NotePictureBodies() {
    auto note = [this](const WorldsnapImage_OpenGL* image) {
        // Missing images and images on no body are skipped; a body with several pictures appears
        // several times, which binary_search still handles once sorted.
        if (image && image->body) m_pictureBodies.push_back(image->body);
    };
    for (const WorldsnapImage_OpenGL* image :
         {m_jetAImage, m_jetBImage, m_rotaryJetLImage, m_rotaryJetRImage, m_sphereImage,
          m_lightLImage, m_lightRImage})
        note(image);
    for (const WorldsnapImage_OpenGL* image : m_nozzleImages) note(image);
    for (const WorldsnapImage_OpenGL* image : m_backgroundImages) note(image);
    std::sort(m_pictureBodies.begin(), m_pictureBodies.end());
}

SkyrigPlatform::~SkyrigPlatform() {
    // Deletes each renderer LoadScene made; the smoke picture is deleted here too.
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
