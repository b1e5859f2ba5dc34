// `worldsnap bitmap FILE OUT.pam`: loads FILE with the demo's bitmap loader and saves its pixels
// as a netpbm PAM image (RGB_ALPHA, rows in the loader's order), so a picture can be checked
// without starting the demo.
#pragma once

// argv holds the arguments after the verb. Returns the exit code: 0 written, 1 FILE not loaded
// or OUT.pam not written (the reason on stderr; no file left behind), 2 wrong usage.
int runBitmapVerb(int argc, char** argv);
