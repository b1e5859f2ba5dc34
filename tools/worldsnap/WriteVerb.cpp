// worldsnap write FILE [--decimal]: reads the scene and prints it as the writer writes it.
#include <cstring>
#include <iostream>

#include "SceneLoad.h"
#include "StandardOutput.h"
#include "Verbs.h"

int runWriteVerb(int argc, char** argv) {
    const char* filename = nullptr;
    bool decimal = false;
    for (int i = 0; i < argc; ++i) {
        // The "&& !decimal" sends a second --decimal to the unexpected-argument error rather than
        // accepting it twice.
        if (std::strcmp(argv[i], "--decimal") == 0 && !decimal) {
            decimal = true;
        } else if (!filename && argv[i][0] != '-') {
            filename = argv[i];
        } else {
            return usageError(std::string("write: unexpected argument '") + argv[i] + "'");
        }
    }
    if (!filename) return usageError("write needs one scene file");
    Worldsnap snap(decimal);
    const std::unique_ptr<b2World> world = loadSceneForVerb(snap, filename);
    if (!world) return kExitFailed;
    // A failed write is only noted here; main's finishStandardOutput turns it into exit 1.
    printToStandardOutput(snap.writeToString(world.get()));
    return kExitOk;
}
