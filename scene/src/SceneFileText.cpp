#include "SceneFileText.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>

namespace worldsnap {

namespace {

// Closes the descriptor on every way out.
struct FileDescriptor {
    int fd;
    ~FileDescriptor() {
        if (fd >= 0) ::close(fd);
    }
};

}  // namespace

TextRead readSceneText(const char* filename, size_t maxBytes, std::string& text, int* reason) {
    text.clear();
    int ignored = 0;
    int& why = reason ? *reason : ignored;
    why = 0;
    FileDescriptor file{::open(filename, O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY)};
    if (file.fd < 0) {
        why = errno;
        return TextRead::CannotOpen;
    }
    struct stat st;
    if (fstat(file.fd, &st) != 0) {
        why = errno;
        return TextRead::CannotOpen;
    }
    if (S_ISDIR(st.st_mode)) {
        why = EISDIR;
        return TextRead::CannotOpen;
    }
    if (!S_ISREG(st.st_mode)) return TextRead::NotRegularFile;
    if (static_cast<unsigned long long>(st.st_size) > maxBytes) return TextRead::TooLarge;

    try {
        std::string buffer;
        // The size known now is room enough unless the file grows, and growing by doubling
        // from nothing would hold two copies at once at the last step.
        buffer.reserve(static_cast<size_t>(st.st_size) + 1);
        char chunk[65536];
        for (;;) {
            const ssize_t n = ::read(file.fd, chunk, sizeof chunk);
            if (n < 0) {
                if (errno == EINTR) continue;
                why = errno;
                return TextRead::CannotOpen;
            }
            if (n == 0) break;
            const size_t got = static_cast<size_t>(n);
            if (got > maxBytes - buffer.size()) return TextRead::TooLarge;
            // Grow by doubling, but never past the bound: the string's own growth would
            // reserve up to twice the bound just before refusing.
            if (buffer.size() + got > buffer.capacity())
                buffer.reserve(
                    std::min(maxBytes, std::max(2 * buffer.capacity(), buffer.size() + got)));
            buffer.append(chunk, got);
        }
        text.swap(buffer);
    } catch (const std::bad_alloc&) {
        return TextRead::OutOfMemory;
    }
    return TextRead::Ok;
}

std::string openFailureReason(TextRead result, int reason) {
    if (result == TextRead::NotRegularFile) return "it is not a regular file";
    if (reason == EISDIR) return "it is a folder";
    if (reason == 0) return "it cannot be read";
    return std::strerror(reason);
}

}  // namespace worldsnap
