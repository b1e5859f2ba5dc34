#pragma once

// The Skyrig demo: a platform carried by two directional and two rotary jets that holds itself
// upright and flies to a target, read with its pictures from the scene file "skyrig.json".
//
// A scene that cannot be read leaves the base world in place: the demo then shows the base
// overlay and its mode line and nothing else. A scene that lacks some of the demo's names runs
// without what is missing: no platform means no controller and no smoke; without static targets
// there is no path, no tint and no arrival, and mode 1 holds the platform where it is, as does
// mode 2 without a dynamic target; a missing image is simply not drawn.

#include <string>
#include <vector>

#include "FlightController.h"
#include "Targets.h"
#include "Test.h"

class WorldsnapImage_OpenGL;

// Opacity of a directional jet's flame and light: 0 when off, 1 at full power.
float JetAlpha(float power);

class SkyrigPlatform : public Test {
public:
    SkyrigPlatform();
    ~SkyrigPlatform() override;

    static Test* Create();

    // Folder that holds "skyrig.json", "smoke.bmp" and the scene's pictures; empty (the default)
    // means the current folder.
    static void SetFolder(const std::string& folder);
    static const std::string& Folder();

    void BeginContact(b2Contact* contact) override { B2_NOT_USED(contact); }
    void EndContact(b2Contact* contact) override { B2_NOT_USED(contact); }
    void Step(Settings* settings) override;
    void Keyboard(unsigned char key) override;
    void KeyboardUp(unsigned char key) override { B2_NOT_USED(key); }
    // The demo is seen through its pictures: outlines of shapes and joints start switched off.
    void ChooseStartSettings(Settings* settings) override;
    // The dynamic target's circle moves with the world.
    void ShiftOrigin(const b2Vec2& newOrigin) override;

    // The powers of the last running step, as the controller stored them.
    JetPowers Powers() const;
    // False when "skyrig.json" could not be read and the base world is still in place.
    bool SceneLoaded() const { return m_sceneLoaded; }
    // Lines the overlay shows under the mode line: why the scene could not be read, or how many
    // warnings its reading gave.
    const std::vector<std::string>& LoadReport() const { return m_loadReport; }

    WorldsnapImage_OpenGL* m_smokeImage = nullptr;
    WorldsnapImage_OpenGL* m_jetAImage = nullptr;
    WorldsnapImage_OpenGL* m_jetBImage = nullptr;
    WorldsnapImage_OpenGL* m_rotaryJetLImage = nullptr;
    WorldsnapImage_OpenGL* m_rotaryJetRImage = nullptr;
    WorldsnapImage_OpenGL* m_sphereImage = nullptr;
    std::vector<WorldsnapImage_OpenGL*> m_backgroundImages;  // in render order, ties in file order
    std::vector<WorldsnapImage_OpenGL*> m_nozzleImages;
    WorldsnapImage_OpenGL* m_lightLImage = nullptr;
    WorldsnapImage_OpenGL* m_lightRImage = nullptr;
    b2Body* m_platformBody = nullptr;
    float m_rotaryPower = 0.0f;
    float m_directionalPowerA = 0.0f;
    float m_directionalPowerB = 0.0f;
    std::vector<b2Body*> m_targetBodies;
    int m_currentTargetIndex = 0;
    b2Body* m_dynamicTargetBody = nullptr;
    // Centre of the dynamic target's circle; moves when the world origin is shifted.
    b2Vec2 m_dynamicTargetCentre = k_dynamicTargetCentre;

    // Stages of Step, public so that tests can run one at a time.
    void MoveDynamicTarget();
    // The point the controller flies to in the current mode; the platform's own position when
    // the mode's target is missing from the scene.
    b2Vec2 ControllerTarget(const b2Vec2& platformPosition) const;
    void RunController();
    void DrawModeLine();
    void DrawTargetPathAndBackgrounds();
    void DrawPlatformImages();
    // Bodies that none of the demo's pictures shows (bombs, or parts a scene left without one),
    // as solid shapes.
    void DrawBodiesWithoutPictures();
    void DrawLoadReport();
    void CheckArrival();

private:
    bool LoadScene(std::string* error, std::vector<std::string>* warnings);
    void NotePictureBodies();

    bool m_sceneLoaded = false;
    std::vector<std::string> m_loadReport;
    std::vector<const b2Body*> m_pictureBodies;  // sorted, for binary search
};
