#include "PictureFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <new>
#include <system_error>

#include "Bitmap.h"
#include "src/PictureDecoders.h"

namespace {

// Why the bitmap loader refused a file that starts with "BM": it ends inside its headers, is
// too large, or declares far more pixels than its data can fill.
std::string BitmapRefusal(const std::vector<unsigned char>& file) {
    if (file.size() < 18) return "it ends inside its headers";
    const std::uint32_t declared =
        file[14] | file[15] << 8 | file[16] << 16 | static_cast<std::uint32_t>(file[17]) << 24;
    if (file.size() < BitmapInfoHeader::requiredFileSize(declared))
        return "it ends inside its headers";
    if (file.size() >= 26) {
        const auto size = [&](int at) {
            const std::int32_t v =
                static_cast<std::int32_t>(file[at] | file[at + 1] << 8 | file[at + 2] << 16 |
                                          static_cast<std::uint32_t>(file[at + 3]) << 24);
            return v < 0 ? 0u - static_cast<std::uint32_t>(v) : static_cast<std::uint32_t>(v);
        };
        if (size(18) <= CBitmap::kMaxDimension && size(22) <= CBitmap::kMaxDimension)
            return "it declares far more pixels than its pixel data holds";
    }
    return "it is wider or taller than " + std::to_string(CBitmap::kMaxDimension) + " pixels";
}

bool LoadBitmap(const std::vector<unsigned char>& file, PictureData* picture, std::string* reason) {
    CBitmap bitmap;
    if (!bitmap.LoadFromMemory(file.data(), file.size())) {
        *reason = BitmapRefusal(file);
        return false;
    }
    picture->width = bitmap.Width();
    picture->height = bitmap.Height();
    picture->rgba.resize(std::size_t{bitmap.Width()} * bitmap.Height() * 4);
    bitmap.CopyPixels(picture->rgba.data(), 0x000000FF, 0x0000FF00, 0x00FF0000, 0xFF000000);
    return true;
}

// The whole file; false with the reason when it cannot be read. The file is opened without
// blocking, so a FIFO or a device is refused rather than waited on; files beyond the largest
// picture's bytes are not read into memory.
bool ReadWholeFile(const std::string& path, std::vector<unsigned char>* bytes,
                   std::string* reason) {
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        *reason = std::strerror(errno);
        return false;
    }
    struct stat info;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        *reason = "it is not a regular file";
        return false;
    }
    constexpr long long kMaxBytes = 1LL << 30;
    if (info.st_size > kMaxBytes) {
        close(fd);
        *reason = "it is larger than 1 GiB";
        return false;
    }
    bytes->resize(static_cast<std::size_t>(info.st_size));
    std::size_t got = 0;
    bool failed = false;
    while (got < bytes->size()) {
        const ssize_t n = read(fd, bytes->data() + got, bytes->size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) failed = true;
        if (n <= 0) break;
        got += static_cast<std::size_t>(n);
    }
    close(fd);
    if (failed) {
        *reason = "it cannot be read";
        return false;
    }
    bytes->resize(got);
    return true;
}

}  // namespace

PictureKind PictureKindOf(const unsigned char* head, std::size_t size) {
    static const unsigned char kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (size >= 2 && head[0] == 'B' && head[1] == 'M') return PictureKind::Bitmap;
    if (size >= 8 && std::memcmp(head, kPng, 8) == 0) return PictureKind::Png;
    if (size >= 3 && head[0] == 0xFF && head[1] == 0xD8 && head[2] == 0xFF)
        return PictureKind::Jpeg;
    return PictureKind::Unknown;
}

std::string PictureFileKey(const std::string& path) {
    std::error_code error;
    const std::filesystem::path real = std::filesystem::weakly_canonical(path, error);
    return error ? path : real.string();
}

std::string PathInFolder(const std::string& folder, const std::string& file) {
    if (folder.empty() || file.empty() || file[0] == '/') return file;
    return folder.back() == '/' ? folder + file : folder + "/" + file;
}

bool DecodePicture(const std::vector<unsigned char>& file, PictureData* picture,
                   std::string* reason) {
    try {
        *picture = PictureData();
        switch (PictureKindOf(file.data(), file.size())) {
            case PictureKind::Bitmap:
                if (LoadBitmap(file, picture, reason)) return true;
                break;
            case PictureKind::Png:
                if (DecodePng(file, picture, reason)) return true;
                break;
            case PictureKind::Jpeg:
                if (DecodeJpeg(file, picture, reason)) return true;
                break;
            case PictureKind::Unknown:
                *reason = "it is not a BMP, PNG or JPEG file";
                break;
        }
    } catch (const std::bad_alloc&) {
        *reason = "out of memory";
    }
    *picture = PictureData();
    return false;
}

bool LoadPictureFile(const std::string& path, PictureData* picture, std::string* reason) {
    *picture = PictureData();
    try {
        std::vector<unsigned char> file;
        if (!ReadWholeFile(path, &file, reason)) return false;
        return DecodePicture(file, picture, reason);
    } catch (const std::bad_alloc&) {
        *reason = "out of memory";
    }
    return false;
}
