/*
 * Gives the tool its two ways of talking about usage: a one-line stderr message for a wrong
 * invocation, which returns kExitUsage, and the full help text, returned as a static string for
 * --help.
 */
#include <iostream>

#include "Verbs.h"

// Callers put the verb's name first, so a missing --steps in run reads "worldsnap: run: --steps N
// is required (see worldsnap --help)", and the verb returns 2 as its exit code.
int usageError(const std::string& what) {
    // One line: what was wrong and where the usage is, not the whole usage after it.
    std::cerr << "worldsnap: " << what << " (see worldsnap --help)\n";
    return kExitUsage;
}

// The text is one string literal, so the pointer stays valid for the whole run and needs no
// freeing. main prints it with printToStandardOutput, so a failed write of the help still exits 1.
const char* usageText() {
    // The exit statuses listed at the end match ExitCode in Verbs.h (0, 1, 2). The run defaults
    // given here (60 a second, 1 to 10000, 8 and 3 iterations) repeat RunVerb's constants and its
    // Step call, so a change there must be made here too.
    return "Usage: worldsnap VERB ARGS...\n"
           "A companion for scene authors: reads Skyrig scene files (JSON) as the demo does.\n"
           "\n"
           "  worldsnap check FILE [--strict]\n"
           "      Reads FILE. On success prints one line,\n"
           "      \"bodies B fixtures F joints J images I\", the counts of the world made and\n"
           "      of the image records read; each warning about a skipped entry goes to stderr,\n"
           "      one line each. --strict also reports on stderr, one a line with its place,\n"
           "      keys an object of its kind does not have, at every level (with the nearest\n"
           "      known one), pictures that cannot be used, image records drawn with no size\n"
           "      for want of \"scale\", dynamic bodies asleep because \"awake\" is missing or\n"
           "      without mass from their fixtures, and fixtures without \"friction\"; exit 1\n"
           "      if it reports any or the read skipped an entry.\n"
           "  worldsnap write FILE [--decimal]\n"
           "      Reads FILE and prints the scene written back from the world made (images\n"
           "      included): floats as eight hexadecimal digits holding their exact bits, or as\n"
           "      decimal numbers with --decimal.\n"
           "  worldsnap run FILE --steps N -o OUT.json [--hz F] [--decimal]\n"
           "      Reads FILE, steps its world N times at F steps a second (60; 1 to 10000)\n"
           "      with 8 velocity and 3 position iterations, and writes the world and its\n"
           "      images to OUT.json (hexadecimal floats, or decimal with --decimal); -o -\n"
           "      writes it to standard output.\n"
           "  worldsnap replay FILE [--steps N] [-o OUT.json] [--verify]\n"
           "      Replays the recording FILE (a run saved by skyrig: its scene text,\n"
           "      settings and commands) for N steps (the recorded ones), without a\n"
           "      window, and writes the world at the end to OUT.json as a snapshot\n"
           "      (-o -: standard output). --verify checks every recorded step and exits 1\n"
           "      at the first that differs: \"step N: body 'NAME' FIELD\" on stderr.\n"
           "      Recordings of the demo replay in skyrig only. Runs worldsnap-replay\n"
           "      from worldsnap's folder (installed with the renderer component).\n"
           "  worldsnap bitmap FILE OUT\n"
           "      Loads the picture FILE (bitmap, PNG or JPEG, by its content) as the demo\n"
           "      does and saves its pixels: as PNG when OUT ends in .png, else as a PAM image\n"
           "      (rows in the loader's order); OUT - writes the PAM image to standard output.\n"
           "  worldsnap --help, worldsnap -h\n"
           "      Prints this text.\n"
           "\n"
           "Exit status: 0 success; 1 the file could not be read or the output could not be\n"
           "written (the reason on stderr); 2 wrong usage (what was wrong, on one line of\n"
           "stderr).\n";
}
