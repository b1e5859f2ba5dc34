#include "BitmapVerb.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <memory>
#include <string>

#include "Bitmap.h"
#include "Verbs.h"

namespace {

// Why Load refused the file: it cannot be read, has no bitmap signature, or is too large.
std::string refusalReason(const char* path) {
    std::FILE* f = std::fopen(path, "rb");
    if (!f) return std::strerror(errno);
    unsigned char head[26] = {};
    const std::size_t got = std::fread(head, 1, sizeof head, f);
    const bool readFailed = std::ferror(f) != 0;
    std::fclose(f);
    if (readFailed) return "it cannot be read";
    if (got < 2 || head[0] != 'B' || head[1] != 'M') return "it is not a BMP file";
    return "it is wider or taller than " + std::to_string(CBitmap::kMaxDimension) + " pixels";
}

bool writeAll(int fd, const unsigned char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// The file that really gets replaced: a symbolic link's target, not the link.
std::string resolvedTarget(const char* path) {
    struct stat info;
    if (lstat(path, &info) == 0 && S_ISLNK(info.st_mode)) {
        std::unique_ptr<char, decltype(&std::free)> real(realpath(path, nullptr), &std::free);
        if (real) return real.get();
    }
    return path;
}

// Permissions for the new file: those of the file it replaces, else the usual ones for a new file.
mode_t newFileMode(const std::string& target) {
    struct stat info;
    if (stat(target.c_str(), &info) == 0) return info.st_mode & 07777;
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

// Writes header and pixels to a temporary file beside the target, then renames it over the
// target, so OUT.pam is either complete or untouched. Returns an error text, empty on success.
std::string writePamAtomically(const char* path, const std::string& header,
                               const unsigned char* pixels, std::size_t size) {
    const std::string target = resolvedTarget(path);
    std::string temp = target + ".XXXXXX";
    const int fd = mkstemp(&temp[0]);
    if (fd < 0) return std::strerror(errno);
    bool ok = fchmod(fd, newFileMode(target)) == 0 &&
              writeAll(fd, reinterpret_cast<const unsigned char*>(header.data()), header.size()) &&
              writeAll(fd, pixels, size) && fsync(fd) == 0;
    int error = ok ? 0 : errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = errno;
    }
    if (ok && std::rename(temp.c_str(), target.c_str()) != 0) {
        ok = false;
        error = errno;
    }
    if (!ok) {
        ::unlink(temp.c_str());
        return error ? std::strerror(error) : "write failed";
    }
    return "";
}

}  // namespace

int runBitmapVerb(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << usageText();
        return kExitUsage;
    }
    const char* input = argv[0];
    const char* output = argv[1];

    CBitmap bitmap;
    if (!bitmap.Load(input)) {
        std::cerr << "worldsnap: cannot load bitmap " << input << ": " << refusalReason(input)
                  << "\n";
        return kExitFailed;
    }

    const std::size_t size = std::size_t{bitmap.Width()} * bitmap.Height() * 4;
    std::unique_ptr<unsigned char[]> rgba(new unsigned char[size > 0 ? size : 1]);
    bitmap.CopyPixels(rgba.get(), 0x000000FF, 0x0000FF00, 0x00FF0000, 0xFF000000);
    const std::string header = "P7\nWIDTH " + std::to_string(bitmap.Width()) + "\nHEIGHT " +
                               std::to_string(bitmap.Height()) +
                               "\nDEPTH 4\nMAXVAL 255\nTUPLTYPE RGB_ALPHA\nENDHDR\n";
    const std::string error = writePamAtomically(output, header, rgba.get(), size);
    if (!error.empty()) {
        std::cerr << "worldsnap: cannot write " << output << ": " << error << "\n";
        return kExitFailed;
    }
    return kExitOk;
}
