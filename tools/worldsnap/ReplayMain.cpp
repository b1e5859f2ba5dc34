// worldsnap-replay: `worldsnap replay` in a program of its own. The replay runs the program's own
// scene player, which brings the OpenGL renderer and freeglut; kept apart, the worldsnap tool
// needs neither, and installs and runs without the optional renderer component. `worldsnap
// replay ARGS` runs this program beside it as `worldsnap-replay ARGS`, so its texts and exit
// codes are the verb's.
#include "StandardOutput.h"
#include "Verbs.h"

int main(int argc, char** argv) {
    return finishStandardOutput(runReplayVerb(argc - 1, argv + 1));
}
