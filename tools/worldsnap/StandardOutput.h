// The tool's standard output, checked: a redirection to a full disk or a broken file must not
// pass for success.
#pragma once

#include <string_view>

// Writes text to standard output and flushes it, remembering the reason when that fails.
void printToStandardOutput(std::string_view text);

// Called with the exit code main is about to return. When any write to standard output failed
// (or the final flush does), prints why on stderr and returns kExitFailed in place of kExitOk;
// otherwise returns exitCode unchanged.
int finishStandardOutput(int exitCode);
