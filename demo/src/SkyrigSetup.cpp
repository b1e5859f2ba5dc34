// Construction of the demo: the scene file replaces the base world, and the demo's bodies and
// pictures are found by name.

#include <cstdio>
#include <string>

#include "DemoPictures.h"
#include "SkyrigPlatform.h"
#include "Smoke.h"
#include "Snapshot.h"
#include "Targets.h"
#include "TextLines.h"
#include "Worldsnap.h"
#include "WorldsnapImage_OpenGL.h"

namespace {

const char* const k_sceneFile = "skyrig.json";
const char* const k_smokeFile = "smoke.bmp";

std::string& FolderSetting() {
    static std::string folder;
    return folder;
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

SkyrigPlatform::SkyrigPlatform()
    : m_pictures(std::make_unique<DemoPictures>()),
      m_smoke(std::make_unique<Smoke>()),
      m_dynamicTargetCentre(k_dynamicTargetCentre) {
    std::string error;
    std::vector<std::string> warnings;
    m_sceneLoaded = LoadScene(&error, &warnings);
    if (!m_sceneLoaded) {
        printf("Could not load JSON file.\n");
        fflush(stdout);
        fprintf(stderr, "%s\n", error.c_str());
        m_loadReport = ReadFailureLines("Could not load JSON file.", error);
        return;
    }
    for (const std::string& warning : warnings) fprintf(stderr, "%s\n", warning.c_str());
    if (!warnings.empty()) m_loadReport.push_back(ReadWarningsLine(warnings.size(), k_sceneFile));
}

// The pictures and the smoke go before the base class deletes the world they show.
SkyrigPlatform::~SkyrigPlatform() = default;

bool SkyrigPlatform::LoadScene(std::string* error, std::vector<std::string>* warnings) {
    m_registry = std::make_unique<Worldsnap>(false);
    Worldsnap& loader = *m_registry;
    const std::string scenePath = PathInFolder(Folder(), k_sceneFile);
    b2World* loaded = loader.readFromFile(scenePath.c_str(), *error);
    if (!loaded) {
        m_registry.reset();
        return false;
    }
    *warnings = loader.getReadWarnings();

    delete m_world;
    m_world = loaded;
    m_world->SetDestructionListener(&m_destructionListener);
    m_world->SetContactListener(this);
    // Seen through its pictures, but the Draw switches still draw the world over them.
    m_world->SetDebugDraw(&m_debugDraw);
    b2BodyDef groundDef;
    m_groundBody = m_world->CreateBody(&groundDef);

    m_platformBody = loader.getBodyByName("platform");
    loader.getBodiesByName("target", m_targetBodies);
    m_dynamicTargetBody = loader.getBodyByName("dynamicTarget");

    *m_pictures = LoadPictures(loader, Folder(), k_smokeFile);
    return true;
}

std::string SkyrigPlatform::BodyName(b2Body* body) const {
    return m_registry ? m_registry->getBodyName(body) : std::string();
}

std::string SkyrigPlatform::JointName(b2Joint* joint) const {
    return m_registry ? m_registry->getJointName(joint) : std::string();
}

bool SkyrigPlatform::SaveSnapshot(std::string* savedPath, std::string* error) {
    if (!m_registry) {
        *error = "the demo's scene could not be read: there is no world of its own to save";
        return false;
    }
    return SaveWorldSnapshot(*m_registry, m_world, Folder().empty() ? "." : Folder(), "skyrig",
                             savedPath, error);
}
