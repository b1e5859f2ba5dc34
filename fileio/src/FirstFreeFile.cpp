/*
 * Tries the candidate names in order with an exclusive create and keeps the first that succeeds,
 * closed at once as an empty file. EEXIST moves on to the next number; any other error stops the
 * search.
 */
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "FileReplace.h"

bool CreateFirstFreeFile(const std::function<std::string(int)>& candidates, int maxTries,
                         std::string* path, std::string* error) {
    // A maxTries of 0 or less skips the loop and reports candidates(maxTries) as taken.
    for (int n = 1; n <= maxTries; ++n) {
        const std::string candidate = candidates(n);
        const int fd = open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            close(fd);
            *path = candidate;
            return true;
        }
        if (errno != EEXIST) {
            *error = "cannot create " + candidate + ": " + std::strerror(errno);
            return false;
        }
    }
    *error = "every name up to " + candidates(maxTries) + " is taken";
    return false;
}
