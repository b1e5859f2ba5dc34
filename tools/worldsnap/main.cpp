// worldsnap: command-line companion for scene authors. Dispatches on the verb.
#include <cstring>
#include <iostream>

#include "BitmapVerb.h"
#include "StandardOutput.h"
#include "Verbs.h"

namespace {

struct Verb {
    const char* name;
    int (*run)(int argc, char** argv);
};

const Verb kVerbs[] = {
    {"check", runCheckVerb},
    {"write", runWriteVerb},
    {"run", runRunVerb},
    {"bitmap", runBitmapVerb},
};

int runVerb(int argc, char** argv) {
    if (argc >= 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        printToStandardOutput(usageText());
        return kExitOk;
    }
    if (argc >= 2) {
        for (const Verb& verb : kVerbs) {
            if (std::strcmp(argv[1], verb.name) == 0) return verb.run(argc - 2, argv + 2);
        }
    }
    std::cerr << usageText();
    return kExitUsage;
}

}  // namespace

int main(int argc, char** argv) {
    return finishStandardOutput(runVerb(argc, argv));
}
