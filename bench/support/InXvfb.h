#pragma once

// Benchmarks that draw need an X display. Without one the program runs itself again inside a
// private Xvfb (scripts/with-xvfb.sh, whose path the build gives as SKYRIG_WITH_XVFB) and does not
// return; with one it returns at once.

#include <unistd.h>

#include <cstdlib>
#include <vector>

inline void RunInXvfbUnlessThereIsADisplay(int argc, char** argv) {
    if (std::getenv("DISPLAY")) return;
    std::vector<char*> args = {const_cast<char*>(SKYRIG_WITH_XVFB), argv[0]};
    for (int i = 1; i < argc; ++i) args.push_back(argv[i]);
    args.push_back(nullptr);
    execv(args[0], args.data());
    std::exit(1);
}
