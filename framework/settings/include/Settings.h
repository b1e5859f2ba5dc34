#pragma once

#include <box2d/box2d.h>

// Simulation and drawing options shared by the shell, its control panel and every test's Step
// (the view is the shell's own). On/off options are ints holding 0 or 1 so that panel check
// boxes can edit them in place.
struct Settings {
    float hz = 60.0f;
    int velocityIterations = 8;
    int positionIterations = 3;
    int drawShapes = 1;
    int drawJoints = 1;
    int drawAABBs = 0;
    int drawContactPoints = 0;
    int drawContactNormals = 0;
    int drawContactImpulse = 0;
    int drawFrictionImpulse = 0;
    int drawCOMs = 0;
    int drawStats = 0;
    int drawProfile = 0;
    // Pictures of the scene; off, every body is drawn as its shapes.
    int drawPictures = 1;
    int enableWarmStarting = 1;
    int enableContinuous = 1;
    int enableSubStepping = 0;
    int enableSleep = 1;
    int pause = 0;
    int singleStep = 0;
};
