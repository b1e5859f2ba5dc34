/*
 * Writes the benchmark's PNG and JPEG pictures, each once, into a temporary folder made on first
 * use. Pattern builds the raw pixels. WritePng hands them to libpng's simplified write API, and
 * WriteJpeg drives libjpeg's compressor row by row. benchPictureFile picks the writer for each
 * kind and caches the resulting path, or an empty one when writing failed.
 */
#include "BenchPictureFiles.h"

#include <png.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <vector>

// clang-format off
#include <jpeglib.h>
// clang-format on

#include "BenchBitmapFiles.h"

namespace {

// The bitmaps' pattern, top row first: red ramps with a little noise, green follows the row,
// blue is x XOR y, alpha ramps across. The noise comes from the generator's high bits, which do
// not repeat from row to row, so the files compress about as well as a photograph does.
std::vector<std::uint8_t> Pattern(int channels) {
    // 4096 × 4096 × 3 is 48 MiB and × 4 is 64 MiB, built afresh for each file.
    std::vector<std::uint8_t> pixels(std::size_t{kBenchSize} * kBenchSize * channels);
    std::uint32_t noise = 12345;
    std::uint8_t* p = pixels.data();
    for (int y = 0; y < kBenchSize; ++y) {
        for (int x = 0; x < kBenchSize; ++x) {
            // noise >> 26 keeps the top 6 bits, so the first channel is x plus 0 to 63, wrapping
            // at 256.
            noise = noise * 1664525u + 1013904223u;
            *p++ = static_cast<std::uint8_t>(x + (noise >> 26));
            *p++ = static_cast<std::uint8_t>(y);
            *p++ = static_cast<std::uint8_t>(x ^ y);
            if (channels == 4) *p++ = static_cast<std::uint8_t>(x / 16);
        }
    }
    return pixels;
}

bool WritePng(const std::string& path, bool alpha) {
    const std::vector<std::uint8_t> pixels = Pattern(alpha ? 4 : 3);
    png_image image = {};
    image.version = PNG_IMAGE_VERSION;
    image.width = kBenchSize;
    image.height = kBenchSize;
    image.format = alpha ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
    // A row stride of 0 makes libpng take rows as packed width × channels bytes, as Pattern lays
    // them out; png_image_free then releases whatever the write left, on success or failure.
    const bool ok =
        png_image_write_to_file(&image, path.c_str(), 0, pixels.data(), 0, nullptr) != 0;
    png_image_free(&image);
    return ok;
}

bool WriteJpeg(const std::string& path, bool progressive) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    const std::vector<std::uint8_t> pixels = Pattern(3);
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    // The standard error manager's default handler ends the process on a fatal error, so
    // compression failures never reach the return below.
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, file);
    info.image_width = kBenchSize;
    info.image_height = kBenchSize;
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    // TRUE limits the quantisation tables to baseline values; simple progression has to come after
    // set_defaults, which resets the scan settings.
    jpeg_set_quality(&info, 90, TRUE);
    if (progressive) jpeg_simple_progression(&info);
    jpeg_start_compress(&info, TRUE);
    // next_scanline counts rows already written, so it also gives the offset of the next row to
    // hand over.
    while (info.next_scanline < info.image_height) {
        JSAMPROW row =
            const_cast<JSAMPROW>(pixels.data()) + std::size_t{info.next_scanline} * kBenchSize * 3;
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    // fclose reports errors from flushing the buffered output.
    return std::fclose(file) == 0;
}

struct Folder {
    std::filesystem::path path;
    Folder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "bench_pictures_XXXXXX").string();
        path = mkdtemp(&pattern[0]) ? pattern : std::filesystem::temp_directory_path().string();
    }
    ~Folder() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
};

}  // namespace

const std::string& benchPictureFile(BenchPicture kind) {
    static Folder folder;
    static std::map<BenchPicture, std::string> made;
    auto found = made.find(kind);
    if (found != made.end()) return found->second;
    const char* names[] = {"rgb.png", "rgba.png", "baseline.jpg", "progressive.jpg"};
    std::string path = (folder.path / names[static_cast<int>(kind)]).string();
    bool written = false;
    switch (kind) {
        case BenchPicture::PngRgb:
        case BenchPicture::PngRgba:
            written = WritePng(path, kind == BenchPicture::PngRgba);
            break;
        case BenchPicture::JpegBaseline:
        case BenchPicture::JpegProgressive:
            written = WriteJpeg(path, kind == BenchPicture::JpegProgressive);
            break;
    }
    // A failed write is cached as an empty path, so it is not retried and every caller sees the
    // empty result.
    if (!written) path.clear();
    return made.emplace(kind, path).first->second;
}
