// skyrig-headless: runs the real demo through the shell's own frame and key routing, as fast as
// it can, in a window on the current X display; optionally records a CSV row per frame and saves
// the whole window as a PNG picture and the world as a snapshot after the last frame.

#include <cstdio>
#include <string>

#include "HeadlessDriver.h"
#include "HeadlessOptions.h"

int main(int argc, char** argv) {
    HeadlessOptions options;
    std::string error;
    if (!ParseHeadlessOptions(argc, argv, &options, &error)) {
        fprintf(stderr, "skyrig-headless: %s (see skyrig-headless --help)\n", error.c_str());
        return 2;
    }
    if (options.help) {
        fputs(k_headlessUsage, stdout);
        return fflush(stdout) == 0 && !ferror(stdout) ? 0 : 1;
    }
    return RunHeadlessProgram(options, argv[0]);
}
