// Construction of the demo: the scene player reads "skyrig.json" from the demo's folder, and the
// demo finds its bodies by name in every scene read.

#include <string>

#include "DemoPictures.h"
#include "Flight.h"
#include "Shell.h"
#include "SkyrigPlatform.h"
#include "Worldsnap.h"
#include "WorldsnapImage_OpenGL.h"

namespace {

const char* const k_sceneFile = "skyrig.json";
const char* const k_smokeFile = "smoke.bmp";

SceneReportStyle DemoReportStyle() {
    SceneReportStyle style;
    style.failureHeadline = "Could not load JSON file.";
    style.headlineOnStdout = true;
    return style;
}

}  // namespace

// The record lives in the shell's current context, so it lasts as long as the program's shell
// and ends with it.
SkyrigPlatform::LastingState& SkyrigPlatform::Lasting() {
    return skyrig::ProgramRecord<LastingState>();
}

void SkyrigPlatform::SetFolder(const std::string& folder) {
    Lasting().folder = folder;
}

const std::string& SkyrigPlatform::Folder() {
    return Lasting().folder;
}

Test* SkyrigPlatform::Create() {
    return new SkyrigPlatform;
}

SkyrigPlatform::SkyrigPlatform()
    : ScenePlayer(PathInFolder(Folder(), k_sceneFile), DemoReportStyle()),
      m_smoke(std::make_unique<Smoke>()),
      m_dynamicTargetCentre(k_dynamicTargetCentre) {
    ReadFirst();
    // The target mode lasts from run to run, so the run's log begins with the mode it starts in:
    // a replay, made while the program is in another mode, then starts where the run started. A
    // demo made for a replay takes the mode from the log it replays.
    if (!WorldOnly()) {
        Command mode{CommandKind::TargetMode};
        mode.number = static_cast<int>(Mode());
        Submit(mode, nullptr);
    }
}

// The smoke's picture goes before the base class deletes the world.
SkyrigPlatform::~SkyrigPlatform() = default;

void SkyrigPlatform::SceneRead(Worldsnap& registry) {
    m_platformBody = registry.getBodyByName("platform");
    // The registry adds to the list: the bodies of a world read before are gone.
    m_targetBodies.clear();
    registry.getBodiesByName("target", m_targetBodies);
    m_dynamicTargetBody = registry.getBodyByName("dynamicTarget");
    // A player that reads worlds only (a replay) makes no texture.
    if (!m_smokePicture && !WorldOnly()) m_smokePicture = LoadSmokePicture(k_smokeFile, Folder());
}
