// worldsnap: command-line companion for scene authors. Dispatches on the verb.
#include <cstring>
#include <iostream>

#include "StandardOutput.h"
#include "Verbs.h"
#ifdef SKYRIG_HAVE_BITMAP_VERB
#include "BitmapVerb.h"
#endif

namespace {

struct Verb {
    const char* name;
    int (*run)(int argc, char** argv);
};

const Verb kVerbs[] = {
    {"check", runCheckVerb},
    {"write", runWriteVerb},
    {"run", runRunVerb},
#ifdef SKYRIG_HAVE_BITMAP_VERB
    {"bitmap", runBitmapVerb},
#endif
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
        if (std::strcmp(argv[1], "bitmap") == 0) {
            std::cerr << "worldsnap: the bitmap verb is not built in this configuration\n";
            return kExitUsage;
        }
    }
    std::cerr << usageText();
    return kExitUsage;
}

}  // namespace

int main(int argc, char** argv) {
    return finishStandardOutput(runVerb(argc, argv));
}
