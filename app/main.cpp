/*
 * Starts the shell, then runs its event loop until the window closes.
 */
#include "Shell.h"

int main(int argc, char** argv) {
    ShellStart(&argc, argv);
    ShellRun();
    return 0;
}
