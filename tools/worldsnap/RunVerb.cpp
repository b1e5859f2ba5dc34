// worldsnap run FILE --steps N -o OUT.json [--hz F] [--decimal]: reads the scene, steps its world
// N times and writes the world, with its images, to OUT.json (standard output for -). Shows what a
// scene turns into, and that reading it gave a world the physics library can step.
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "SceneLoad.h"
#include "StandardOutput.h"
#include "Verbs.h"
#include "WorldGuard.h"

namespace {

// Step rates the tool accepts. The library limits a body's movement per step, so a very high
// rate mostly multiplies the work; a rate below one step a second is a wrong argument.
constexpr double kMinHz = 1;
constexpr double kMaxHz = 10000;
constexpr long kMaxSteps = 100000000;

struct RunArgs {
    const char* input = nullptr;
    const char* output = nullptr;
    long steps = -1;
    double hz = 60;
    bool decimal = false;
};

bool parseSteps(const char* text, long& steps) {
    if (!text || !*text || *text == '-' || *text == '+') return false;
    errno = 0;
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (errno != 0 || *end != '\0' || value < 0 || value > kMaxSteps) return false;
    steps = value;
    return true;
}

bool parseHz(const char* text, double& hz) {
    if (!text || !*text) return false;
    errno = 0;
    char* end = nullptr;
    const double value = std::strtod(text, &end);
    if (errno != 0 || *end != '\0' || !std::isfinite(value) || value < kMinHz || value > kMaxHz)
        return false;
    hz = value;
    return true;
}

// Empty on success, else what was wrong.
std::string parseRunArgs(int argc, char** argv, RunArgs& args) {
    bool hzGiven = false;
    for (int i = 0; i < argc; ++i) {
        const std::string arg = argv[i];
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        if (arg == "--steps") {
            if (args.steps >= 0 || !parseSteps(value, args.steps))
                return "--steps needs a whole number from 0 to " + std::to_string(kMaxSteps);
            ++i;
        } else if (arg == "--hz") {
            if (hzGiven || !parseHz(value, args.hz)) return "--hz needs a number from 1 to 10000";
            hzGiven = true;
            ++i;
        } else if (arg == "-o") {
            if (args.output || !value || !*value) return "-o needs one output file";
            args.output = value;
            ++i;
        } else if (arg == "--decimal" && !args.decimal) {
            args.decimal = true;
        } else if (!args.input && !arg.empty() && arg[0] != '-') {
            args.input = argv[i];
        } else {
            return "unexpected argument '" + arg + "'";
        }
    }
    if (!args.input) return "no scene file given";
    if (args.steps < 0) return "--steps N is required";
    if (!args.output) return "-o OUT.json is required";
    return std::string();
}

}  // namespace

int runRunVerb(int argc, char** argv) {
    RunArgs args;
    const std::string wrong = parseRunArgs(argc, argv, args);
    if (!wrong.empty()) return usageError("run: " + wrong);
    Worldsnap snap(args.decimal);
    const std::unique_ptr<b2World> world = loadSceneForVerb(snap, args.input);
    if (!world) return kExitFailed;

    // Under the guard: a world that explodes is reported at the step it happens, instead of
    // being written as a file the reader refuses.
    const float timeStep = static_cast<float>(1.0 / args.hz);
    WorldGuard guard;
    for (long i = 0; i < args.steps; ++i) {
        guard.BeforeStep(*world);
        world->Step(timeStep, 8, 3);
        const std::vector<std::string> notices = guard.AfterStep(*world, i + 1, &snap);
        if (notices.empty()) continue;
        for (const std::string& notice : notices) std::cerr << notice << "\n";
        std::cerr << "worldsnap run: " << args.input << " stopped at step " << i + 1
                  << "; nothing written\n";
        return kExitFailed;
    }

    if (std::strcmp(args.output, "-") == 0) {
        printToStandardOutput(snap.writeToString(world.get()));
        return kExitOk;
    }
    std::string error;
    if (!snap.writeToFile(world.get(), args.output, &error)) {
        std::cerr << "worldsnap run: " << error << "\n";
        return kExitFailed;
    }
    return kExitOk;
}
