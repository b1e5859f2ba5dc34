/*
 * These are the descriptor tools the replacement steps share. UniqueFd owns a POSIX descriptor and
 * closes it once, either on destruction or on an explicit Close, which is the call that reports a
 * delayed error. WriteAll loops until every byte is written, and Failure formats the message for a
 * failed step.
 */
#include "DescriptorWrite.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

UniqueFd::~UniqueFd() {
    if (fd_ >= 0) ::close(fd_);
}

// The self-move check stops an object from closing the descriptor it is about to keep.
UniqueFd& UniqueFd::operator=(UniqueFd&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = other.fd_;
        other.fd_ = -1;
    }
    return *this;
}

int UniqueFd::Close() {
    const int fd = fd_;
    fd_ = -1;
    // Linux releases the descriptor even when close fails, so it is never closed twice.
    return fd >= 0 ? ::close(fd) : 0;
}

bool WriteAll(int fd, std::string_view bytes) {
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        // An interrupted call wrote nothing, so it is retried with the same pointer and count.
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (n == 0) {  // no progress and no reason given
            errno = EIO;
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

std::string Failure(const std::string& what, const std::string& path, int errnum) {
    return what + " " + path + ": " + std::strerror(errnum);
}
