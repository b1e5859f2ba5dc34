// jpeg_decode FILE: the least a program does to decode a JPEG file to RGBA with libjpeg-turbo
// (read from the file), the reference the picture decoder is measured against. Reads the last
// row as picture_decode does.
#include <cstdio>
#include <cstdlib>

// clang-format off
#include <jpeglib.h>
// clang-format on

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    std::FILE* file = std::fopen(argv[1], "rb");
    if (!file) return 1;
    jpeg_decompress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);  // errors exit the program
    jpeg_create_decompress(&info);
    jpeg_stdio_src(&info, file);
    jpeg_read_header(&info, TRUE);
    info.out_color_space = JCS_EXT_RGBA;
    jpeg_start_decompress(&info);
    const std::size_t stride = std::size_t(info.output_width) * 4;
    const JDIMENSION height = info.output_height;
    auto* rgba = static_cast<unsigned char*>(std::malloc(stride * height));
    while (info.output_scanline < height) {
        JSAMPROW row = rgba + (height - 1 - info.output_scanline) * stride;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    std::fclose(file);
    unsigned sum = 0;
    for (std::size_t i = 0; i < stride; ++i) sum += rgba[i];
    std::printf("%ux%u %u\n", info.output_width, height, sum);
    std::free(rgba);
    return 0;
}
