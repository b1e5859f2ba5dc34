// PNG pictures through libpng's full reading interface, as a texture loader takes them: the
// samples as stored, the palette and the transparency chunk expanded to RGBA, every bit depth to
// 8 bits (16 bits by rounding), interlacing undone, and no gamma or colour-profile conversion
// whatever chunks the file carries. The library reports errors by calling a function that must
// not return, so an error leaves through longjmp to the one small function that set the jump;
// the steps it runs hold nothing that needs a destructor.
#include <png.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "PictureDecoders.h"
#include "PngImageData.h"

namespace {

struct PngRun {
    png_structp png = nullptr;
    png_infop info = nullptr;
    ByteSource* file = nullptr;
    std::uint64_t at = 0;  // the next byte the library reads
    char message[160] = {};
    png_bytepp rows = nullptr;  // one pointer a row, top row first
};

[[noreturn]] void FailPng(png_structp png, png_const_charp message) {
    PngRun* run = static_cast<PngRun*>(png_get_error_ptr(png));
    std::strncpy(run->message, message ? message : "unknown error", sizeof run->message - 1);
    png_longjmp(png, 1);
}

// Warnings (a damaged ancillary chunk the library skips) are not printed.
void IgnorePngWarning(png_structp, png_const_charp) {}

void ReadFromSource(png_structp png, png_bytep out, png_size_t count) {
    PngRun* run = static_cast<PngRun*>(png_get_io_ptr(png));
    while (count > 0) {
        const bitmap_detail::ByteSpan bytes = run->file->view(run->at, 1);
        if (bytes.size == 0) png_error(png, "the file ends inside a chunk");
        const std::size_t n = bytes.size < count ? bytes.size : count;
        std::memcpy(out, bytes.data, n);
        out += n;
        count -= n;
        run->at += n;
    }
}

void ReadHeader(PngRun& run) {
    png_set_read_fn(run.png, &run, ReadFromSource);
    // The size is checked here, with the program's own bound and reason.
    png_set_user_limits(run.png, 0x7fffffff, 0x7fffffff);
    png_read_info(run.png, run.info);
}

// Every file comes out as 8-bit RGBA of its stored samples. No gamma transform is asked for, so
// none is made.
void SetTransforms(PngRun& run) {
    png_structp png = run.png;
    const int type = png_get_color_type(png, run.info);
    const int depth = png_get_bit_depth(png, run.info);
    const bool transparency = png_get_valid(png, run.info, PNG_INFO_tRNS) != 0;
    if (type == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (type == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(png);
    if (transparency) png_set_tRNS_to_alpha(png);
    if (depth == 16) png_set_scale_16(png);
    if ((type & PNG_COLOR_MASK_COLOR) == 0) png_set_gray_to_rgb(png);
    if ((type & PNG_COLOR_MASK_ALPHA) == 0 && !transparency)
        png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    png_read_update_info(png, run.info);
    if (png_get_rowbytes(png, run.info) != std::size_t{png_get_image_width(png, run.info)} * 4)
        png_error(png, "its rows do not expand to RGBA");
}

void ReadRows(PngRun& run) {
    png_read_image(run.png, run.rows);
}

// Runs one step; false when the library gave up (the reason is in run.message).
bool Guarded(PngRun& run, void (*step)(PngRun&)) {
    if (setjmp(png_jmpbuf(run.png))) return false;
    step(run);
    return true;
}

// Owns the library's structures for one decode.
struct PngReader {
    PngRun run;
    PngReader() {
        run.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &run, FailPng, IgnorePngWarning);
        if (run.png) run.info = png_create_info_struct(run.png);
    }
    ~PngReader() { png_destroy_read_struct(&run.png, &run.info, nullptr); }
    PngReader(const PngReader&) = delete;
    PngReader& operator=(const PngReader&) = delete;
};

// A file whose image data cannot fill the pixels it declares is refused before they are
// allocated, by what its compressed data could give at the most; whatever passes is bounded as it
// is decoded: the library inflates no more than the rows need and fails when the data ends first.
bool ImageDataCanHoldThePixels(ByteSource& file, const PngRun& run, std::string* reason) {
    const std::uint64_t needed = PngImageDataSize(
        png_get_image_width(run.png, run.info), png_get_image_height(run.png, run.info),
        png_get_bit_depth(run.png, run.info), png_get_channels(run.png, run.info),
        png_get_interlace_type(run.png, run.info) != PNG_INTERLACE_NONE);
    const std::uint64_t pixels = std::uint64_t{png_get_image_width(run.png, run.info)} *
                                 png_get_image_height(run.png, run.info);
    if (pixels <= kPixelsAnyPngMayDeclare ||
        needed <= MostInflatedBytes(PngCompressedImageBytes(file)))
        return true;
    *reason = kDeclaresMorePixelsThanItHolds;
    return false;
}

bool Refuse(PngRun& run, PictureData* picture, std::string* reason) {
    // The compressed data ran out before the last row.
    if (std::strcmp(run.message, "Not enough image data") == 0)
        *reason = kDeclaresMorePixelsThanItHolds;
    else
        *reason = std::string("it is not a readable PNG file: ") + run.message;
    *picture = PictureData();
    return false;
}

}  // namespace

bool DecodePng(ByteSource& file, PictureData* picture, std::string* reason) {
    PngReader reader;
    PngRun& run = reader.run;
    if (!run.png || !run.info) {
        *reason = "out of memory";
        return false;
    }
    run.file = &file;
    if (!Guarded(run, ReadHeader)) return Refuse(run, picture, reason);
    const unsigned width = png_get_image_width(run.png, run.info);
    const unsigned height = png_get_image_height(run.png, run.info);
    if (!PictureSizeOk(width, height, reason)) return false;
    if (!ImageDataCanHoldThePixels(file, run, reason)) return false;
    if (!Guarded(run, SetTransforms)) return Refuse(run, picture, reason);

    picture->width = width;
    picture->height = height;
    picture->rgba = PixelBytes(std::size_t{width} * height * 4);
    // The file's top row goes last: bottom row first, as textures are.
    std::vector<png_bytep> rows(height);
    for (unsigned y = 0; y < height; ++y)
        rows[y] = picture->rgba.data() + std::size_t{height - 1 - y} * width * 4;
    run.rows = rows.data();
    if (!Guarded(run, ReadRows)) return Refuse(run, picture, reason);
    return true;
}
