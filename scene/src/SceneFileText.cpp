#include "SceneFileText.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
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

TextRead readSceneText(const char* filename, size_t maxBytes, std::string& text) {
    text.clear();
    FileDescriptor file{::open(filename, O_RDONLY | O_CLOEXEC)};
    if (file.fd < 0) return TextRead::CannotOpen;
    struct stat st;
    if (fstat(file.fd, &st) != 0 || S_ISDIR(st.st_mode)) return TextRead::CannotOpen;
    if (S_ISREG(st.st_mode) && static_cast<unsigned long long>(st.st_size) > maxBytes)
        return TextRead::TooLarge;

    try {
        std::string buffer;
        char chunk[65536];
        for (;;) {
            const ssize_t n = ::read(file.fd, chunk, sizeof chunk);
            if (n < 0) {
                if (errno == EINTR) continue;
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

}  // namespace worldsnap
