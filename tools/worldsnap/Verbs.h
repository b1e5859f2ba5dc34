// The verbs of the worldsnap tool. Each gets the arguments after its name and returns the exit
// code: 0 success, 1 the file could not be read (or written), 2 wrong usage. Verbs print their
// results with printToStandardOutput (StandardOutput.h), which main checks before it returns.
#pragma once

#include <string>

enum ExitCode { kExitOk = 0, kExitFailed = 1, kExitUsage = 2 };

int runCheckVerb(int argc, char** argv);
int runWriteVerb(int argc, char** argv);
int runRunVerb(int argc, char** argv);
int runReplayVerb(int argc, char** argv);
// `worldsnap replay`: runs runReplayVerb in the program worldsnap-replay beside this one.
int runReplayHelper(int argc, char** argv);

// The whole usage text, for --help.
const char* usageText();

// Wrong usage: says on one line of stderr what was wrong and to see --help; returns kExitUsage.
int usageError(const std::string& what);
