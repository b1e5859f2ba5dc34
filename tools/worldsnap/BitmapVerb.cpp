#include "BitmapVerb.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <new>
#include <string>

#include "Bitmap.h"
#include "FileReplace.h"
#include "Verbs.h"

namespace {

// Why Load refused the file: it cannot be read, is not a regular file, has no bitmap signature,
// ends inside its headers, is too large, or declares far more pixels than its data holds.
std::string refusalReason(const char* path) {
    struct stat kind;
    if (stat(path, &kind) == 0 && !S_ISREG(kind.st_mode)) return "it is not a regular file";
    std::FILE* f = std::fopen(path, "rb");
    if (!f) return std::strerror(errno);
    unsigned char head[26] = {};
    const std::size_t got = std::fread(head, 1, sizeof head, f);
    const bool readFailed = std::ferror(f) != 0;
    struct stat info;
    const bool sized = fstat(fileno(f), &info) == 0;
    std::fclose(f);
    if (readFailed || !sized) return "it cannot be read";
    if (got < 2 || head[0] != 'B' || head[1] != 'M') return "it is not a BMP file";
    const std::uint32_t declared =
        head[14] | head[15] << 8 | head[16] << 16 | static_cast<std::uint32_t>(head[17]) << 24;
    if (got < sizeof head ||
        static_cast<std::uint64_t>(info.st_size) < BitmapInfoHeader::requiredFileSize(declared))
        return "it ends inside its headers";
    const auto size = [&](int at) {
        const std::int32_t v =
            static_cast<std::int32_t>(head[at] | head[at + 1] << 8 | head[at + 2] << 16 |
                                      static_cast<std::uint32_t>(head[at + 3]) << 24);
        return v < 0 ? 0u - static_cast<std::uint32_t>(v) : static_cast<std::uint32_t>(v);
    };
    if (size(18) > CBitmap::kMaxDimension || size(22) > CBitmap::kMaxDimension)
        return "it is wider or taller than " + std::to_string(CBitmap::kMaxDimension) + " pixels";
    return "it declares far more pixels than its pixel data holds";
}

// The whole PAM file: the header, then the pixels as RGBA bytes in the loader's row order.
std::string pamFile(const CBitmap& bitmap) {
    const std::string header = "P7\nWIDTH " + std::to_string(bitmap.Width()) + "\nHEIGHT " +
                               std::to_string(bitmap.Height()) +
                               "\nDEPTH 4\nMAXVAL 255\nTUPLTYPE RGB_ALPHA\nENDHDR\n";
    std::string file = header;
    file.resize(header.size() + std::size_t{bitmap.Width()} * bitmap.Height() * 4);
    bitmap.CopyPixels(&file[header.size()], 0x000000FF, 0x0000FF00, 0x00FF0000, 0xFF000000);
    return file;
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

    std::string error;
    std::string pam;
    try {
        pam = pamFile(bitmap);
    } catch (const std::bad_alloc&) {
        std::cerr << "worldsnap: cannot convert bitmap " << input << ": out of memory\n";
        return kExitFailed;
    }
    if (!ReplaceFileContents(output, pam, &error)) {
        std::cerr << "worldsnap: cannot write " << output << ": " << error << "\n";
        return kExitFailed;
    }
    return kExitOk;
}
