// Tests that run the real shell on scene files of their own (they link the shell, the catalog and
// the scene player): the shell started on a table of those scenes, the running scene player, and
// its bodies by name.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ScenePlayer.h"
#include "Shell.h"
#include "ShellFrames.h"
#include "TestCatalog.h"

// Starts the shell on a row per scene file, after the programs' own rows, on the first scene, with
// no modifier key held.
inline void StartShellOnScenes(const std::vector<std::string>& sceneFiles) {
    ShellState& shell = Shell();
    shell.table = TableWithScenes(sceneFiles);
    shell.testIndex = CountTests(g_testEntries);
    shell.modifiersSource = [] { return 0; };
    StartShellForTests();
}

inline ScenePlayer* RunningPlayer() {
    return dynamic_cast<ScenePlayer*>(Shell().test);
}

// The running scene's body of that name; a failure, and null, when there is none.
inline b2Body* NamedBody(const char* name) {
    ScenePlayer* player = RunningPlayer();
    for (b2Body* b : BodiesInFileOrder(player->World()))
        if (player->BodyName(b) == name) return b;
    ADD_FAILURE() << "no body " << name;
    return nullptr;
}
