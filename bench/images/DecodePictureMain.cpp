// picture_decode FILE: decodes one picture file to RGBA through the public picture API
// (LoadPictureFile) and exits; 0 when it decoded. The whole-process benchmark runs it beside
// programs that call stb_image, libpng and libjpeg-turbo directly on the same file.
#include <cstdio>
#include <string>

#include "PictureFile.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: picture_decode FILE\n");
        return 2;
    }
    PictureData picture;
    std::string reason;
    if (!LoadPictureFile(argv[1], &picture, &reason)) {
        std::fprintf(stderr, "picture_decode: %s: %s\n", argv[1], reason.c_str());
        return 1;
    }
    // Every pixel of the last row is read, so the decode cannot be left out.
    unsigned sum = 0;
    const std::size_t rowBytes = std::size_t{picture.width} * 4;
    for (std::size_t i = picture.rgba.size() - rowBytes; i < picture.rgba.size(); ++i)
        sum += picture.rgba[i];
    std::printf("%ux%u %u\n", picture.width, picture.height, sum);
    return 0;
}
