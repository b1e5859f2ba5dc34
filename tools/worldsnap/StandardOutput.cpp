/*
 * Tracks failed writes to standard output and keeps the first one's errno, so finishStandardOutput
 * can turn success into failure and say why.
 */
#include "StandardOutput.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>

#include "Verbs.h"

namespace {

// errno of the first failed write, or 0 when no write failed or the reason is not known.
int firstFailure = 0;
// Kept apart from firstFailure because a failure whose errno is 0 still counts.
bool failed = false;

void noteFailure(int errnum) {
    if (!failed) firstFailure = errnum;
    failed = true;
}

}  // namespace

void printToStandardOutput(std::string_view text) {
    errno = 0;
    const bool written = std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
    if (!written || std::fflush(stdout) != 0) noteFailure(errno);
}

int finishStandardOutput(int exitCode) {
    errno = 0;
    std::cout.flush();
    if (std::fflush(stdout) != 0 || std::ferror(stdout) || !std::cout) noteFailure(errno);
    if (!failed) return exitCode;
    std::cerr << "worldsnap: cannot write to standard output";
    if (firstFailure != 0) std::cerr << ": " << std::strerror(firstFailure);
    std::cerr << "\n";
    // A verb's own failure or usage code is kept; only success is turned into kExitFailed.
    return exitCode == kExitOk ? kExitFailed : exitCode;
}
