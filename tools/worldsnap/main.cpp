// worldsnap: command-line companion for scene authors. Dispatches on the verb.
#include <cstring>
#include <iostream>
#include <string>

#include "BitmapVerb.h"
#include "StandardOutput.h"
#include "Verbs.h"

namespace {

struct Verb {
    const char* name;
    int (*run)(int argc, char** argv);
};

// clang-format off
const Verb kVerbs[] = {
    {"check", runCheckVerb},
    {"write", runWriteVerb},
    {"run", runRunVerb},
    {"replay", runReplayHelper},
    {"bitmap", runBitmapVerb},
};
// clang-format on

int runVerb(int argc, char** argv) {
    // --help or -h anywhere asks for the usage.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            printToStandardOutput(usageText());
            return kExitOk;
        }
    }
    if (argc < 2) return usageError("no verb given");
    for (const Verb& verb : kVerbs) {
        if (std::strcmp(argv[1], verb.name) == 0) return verb.run(argc - 2, argv + 2);
    }
    return usageError(std::string("unknown verb '") + argv[1] + "'");
}

}  // namespace

int main(int argc, char** argv) {
    return finishStandardOutput(runVerb(argc, argv));
}
