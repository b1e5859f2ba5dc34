#include "Verbs.h"

const char* usageText() {
    return "Usage: worldsnap VERB ARGS...\n"
           "A companion for scene authors: reads Skyrig scene files (JSON) as the demo does.\n"
           "\n"
           "  worldsnap check FILE\n"
           "      Reads FILE. On success prints one line,\n"
           "      \"bodies B fixtures F joints J images I\", the counts of the world made and\n"
           "      of the image records read; each warning about a skipped entry goes to stderr,\n"
           "      one line each.\n"
           "  worldsnap write FILE [--decimal]\n"
           "      Reads FILE and prints the scene written back from the world made (images\n"
           "      included): floats as eight hexadecimal digits holding their exact bits, or as\n"
           "      decimal numbers with --decimal.\n"
           "  worldsnap bitmap FILE OUT.pam\n"
           "      Loads the bitmap FILE as the demo does and saves its pixels as a PAM image.\n"
           "  worldsnap --help\n"
           "      Prints this text.\n"
           "\n"
           "Exit status: 0 success; 1 the file could not be read or the output could not be\n"
           "written (the reason on stderr); 2 wrong usage (this text on stderr).\n";
}
