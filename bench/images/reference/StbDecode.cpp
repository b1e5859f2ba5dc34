// stb_decode FILE: stb_image's decode of a picture file to RGBA (stbi_load from the file), the
// reference the bitmap decoder is measured against. Reads the last row as picture_decode does.
#include <stb_image.h>

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    int width = 0, height = 0, channels = 0;
    unsigned char* rgba = stbi_load(argv[1], &width, &height, &channels, 4);
    if (!rgba) {
        std::fprintf(stderr, "stb_decode: %s\n", stbi_failure_reason());
        return 1;
    }
    unsigned sum = 0;
    const std::size_t size = std::size_t(width) * height * 4;
    for (std::size_t i = size - std::size_t(width) * 4; i < size; ++i) sum += rgba[i];
    std::printf("%dx%d %u\n", width, height, sum);
    stbi_image_free(rgba);
    return 0;
}
