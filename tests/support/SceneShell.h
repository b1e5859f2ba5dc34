// Tests that run the real shell on scene files of their own (they link the shell, the catalog and
// the scene player): the shell started on a table of those scenes, the running scene player, and
// its bodies by name.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "ScenePlayer.h"
#include "Shell.h"
#include "ShellFrames.h"
#include "TestCatalog.h"

// The modifier keys (GLUT_ACTIVE_*) the shell sees as held; none at the start.
inline int& HeldModifiers() {
    static int held = 0;
    return held;
}

// Starts the shell on a row per scene file, after the programs' own rows, on the first scene, with
// the modifier keys of HeldModifiers.
inline void StartShellOnScenes(const std::vector<std::string>& sceneFiles) {
    skyrig::ShellState& shell = skyrig::Shell();
    shell.table = TableWithScenes(sceneFiles);
    shell.testIndex = skyrig::CountTests(g_testEntries);
    shell.modifiersSource = [] { return HeldModifiers(); };
    StartShellForTests();
}

inline ScenePlayer* RunningPlayer() {
    return dynamic_cast<ScenePlayer*>(skyrig::Shell().test);
}

// The running scene's body of that name; a failure, and null, when there is none.
inline b2Body* NamedBody(const char* name) {
    ScenePlayer* player = RunningPlayer();
    for (b2Body* b : BodiesInFileOrder(player->World()))
        if (player->BodyName(b) == name) return b;
    ADD_FAILURE() << "no body " << name;
    return nullptr;
}

// The window pixel of world point p in the view the shell shows (the world area, rows from the
// top).
inline void WorldToScreen(b2Vec2 p, int* x, int* y) {
    const skyrig::ShellState& s = skyrig::Shell();
    const float halfW = 25.0f * s.view.zoom * float(s.tw) / float(s.th);
    const float halfH = 25.0f * s.view.zoom;
    *x = int(std::lround((p.x - (s.view.centre.x - halfW)) / (2.0f * halfW) * s.tw));
    *y = int(std::lround(s.th - (p.y - (s.view.centre.y - halfH)) / (2.0f * halfH) * s.th));
}

// A left click on world point p.
inline void ClickWorld(b2Vec2 p) {
    int x, y;
    WorldToScreen(p, &x, &y);
    ClickAt(x, y);
}
