// worldsnap check FILE: reads the scene and prints what it made.
#include <iostream>
#include <string>
#include <vector>

#include "SceneLoad.h"
#include "StandardOutput.h"
#include "Verbs.h"
#include "WorldsnapImage.h"

int runCheckVerb(int argc, char** argv) {
    if (argc != 1) {
        std::cerr << usageText();
        return kExitUsage;
    }
    Worldsnap snap(false);
    const std::unique_ptr<b2World> world = loadSceneForVerb(snap, argv[0]);
    if (!world) return kExitFailed;

    int fixtures = 0;
    for (const b2Body* body = world->GetBodyList(); body; body = body->GetNext()) {
        for (const b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) ++fixtures;
    }
    std::vector<WorldsnapImage*> images;
    const int imageCount = snap.getAllImages(images);
    printToStandardOutput("bodies " + std::to_string(world->GetBodyCount()) + " fixtures " +
                          std::to_string(fixtures) + " joints " +
                          std::to_string(world->GetJointCount()) + " images " +
                          std::to_string(imageCount) + "\n");
    return kExitOk;
}
