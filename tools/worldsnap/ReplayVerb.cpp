// worldsnap replay FILE [--steps N] [-o OUT] [--verify]: replays a recording (a run's scene text,
// settings and command log) without a window, as the program's "Run from here" does, and writes
// the world at the end. With --verify every step is checked against the recording's check
// values: the first that differs is named, "step N: body 'NAME' FIELD", and the exit is 1.
// Recordings of the demo replay in the program only: the demo's flight lives with the shell.
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

#include "RecordingFile.h"
#include "RunReplay.h"
#include "ScenePlayer.h"
#include "StandardOutput.h"
#include "Verbs.h"

namespace {

// As `worldsnap run`: far more than any recording holds.
constexpr long kMaxReplaySteps = 100000000;

struct ReplayArgs {
    const char* input = nullptr;
    const char* output = nullptr;
    long steps = -1;
    bool verify = false;
};

bool parseSteps(const char* text, long& steps) {
    if (!text || !*text || *text == '-' || *text == '+') return false;
    errno = 0;
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (errno != 0 || *end != '\0' || value < 0 || value > kMaxReplaySteps) return false;
    steps = value;
    return true;
}

std::string parseReplayArgs(int argc, char** argv, ReplayArgs& args) {
    for (int i = 0; i < argc; ++i) {
        const std::string arg = argv[i];
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        if (arg == "--steps") {
            if (args.steps >= 0 || !parseSteps(value, args.steps))
                return "--steps needs a whole number from 0 to " + std::to_string(kMaxReplaySteps);
            ++i;
        } else if (arg == "-o") {
            if (args.output || !value || !*value) return "-o needs one output file";
            args.output = value;
            ++i;
        } else if (arg == "--verify" && !args.verify) {
            args.verify = true;
        } else if (!args.input && !arg.empty() && arg[0] != '-') {
            args.input = argv[i];
        } else {
            return "unexpected argument '" + arg + "'";
        }
    }
    if (!args.input) return "no recording given";
    return std::string();
}

Test* makePlayer(const char* file) {
    return new ScenePlayer(file);
}

int failed(const std::string& what) {
    std::cerr << "worldsnap replay: " << what << "\n";
    return kExitFailed;
}

}  // namespace

int runReplayVerb(int argc, char** argv) {
    ReplayArgs args;
    const std::string wrong = parseReplayArgs(argc, argv, args);
    if (!wrong.empty()) return usageError("replay: " + wrong);

    RecordingFile recording;
    std::string error;
    if (!ReadRecording(args.input, &recording, &error)) return failed(error);
    if (recording.testKind != "scene")
        return failed(std::string(args.input) +
                      ": a recording of the demo; it replays in skyrig, not here");
    const int64_t steps = args.steps >= 0 ? args.steps : recording.steps;

    const ReplayOutcome outcome = ReplayRun(recording.start, makePlayer, steps,
                                            args.verify ? RecordingCheck(recording) : StepCheck());
    if (!outcome.error.empty()) return failed(std::string(args.input) + ": " + outcome.error);
    if (!outcome.difference.empty()) {
        std::cerr << outcome.difference << "\n";
        return failed(std::string(args.input) +
                      " differs from this build's replay; nothing written");
    }

    if (args.output) {
        const auto* player = dynamic_cast<const ScenePlayer*>(outcome.test.get());
        if (std::strcmp(args.output, "-") == 0) {
            std::string text;
            if (!player->WorldText(&text, &error)) return failed(error);
            printToStandardOutput(text);
        } else if (!outcome.test->SaveWorld(args.output, &error)) {
            return failed(error);
        }
    }
    if (args.verify && (!args.output || std::strcmp(args.output, "-") != 0)) {
        const int64_t checked = steps < recording.steps ? steps : recording.steps;
        printToStandardOutput("replayed " + std::to_string(outcome.steps) + " steps; " +
                              std::to_string(checked) + " matched the recording\n");
    }
    return kExitOk;
}
