// `worldsnap bitmap FILE OUT`: loads the picture FILE as the demo does (bitmap, PNG or JPEG, by
// its content) and saves its pixels: as PNG when OUT ends in .png, else as a netpbm PAM image
// (RGB_ALPHA, rows in the loader's order; "-" is standard output), so a picture can be checked
// without starting the demo.
#pragma once

// argv holds the arguments after the verb. Returns the exit code: 0 written, 1 FILE not loaded
// or OUT not written (the reason on stderr; no file left behind), 2 wrong usage.
int runBitmapVerb(int argc, char** argv);
