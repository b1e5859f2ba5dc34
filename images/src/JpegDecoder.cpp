// JPEG pictures through libjpeg-turbo. The library reports errors by calling a function that must
// not return, so an error leaves through longjmp to the one small function that set the jump;
// the steps it runs hold nothing that needs a destructor.
#include <csetjmp>
#include <cstddef>
#include <cstdio>

// jpeglib.h needs size_t and FILE declared before it.
// clang-format off
#include <jpeglib.h>
// clang-format on

#include "PictureDecoders.h"

namespace {

struct JpegRun {
    jpeg_decompress_struct info;
    jpeg_error_mgr manager;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
    const unsigned char* data;
    unsigned long size;
    unsigned char* pixels;  // output_width × output_height × 4, bottom row first
};

[[noreturn]] void FailJpeg(j_common_ptr info) {
    JpegRun* run = static_cast<JpegRun*>(info->client_data);
    (*info->err->format_message)(info, run->message);
    std::longjmp(run->jump, 1);
}

// Warnings (a damaged stream the library can still decode) are not printed.
void IgnoreJpegMessage(j_common_ptr, int) {}

void ReadHeader(JpegRun& run) {
    jpeg_mem_src(&run.info, run.data, run.size);
    jpeg_read_header(&run.info, TRUE);
    run.info.out_color_space = JCS_EXT_RGBA;
    jpeg_calc_output_dimensions(&run.info);
}

void ReadPixels(JpegRun& run) {
    jpeg_start_decompress(&run.info);
    const JDIMENSION width = run.info.output_width, height = run.info.output_height;
    while (run.info.output_scanline < height) {
        // The file's top row goes last: bottom row first, as textures are.
        JSAMPROW row = run.pixels + std::size_t{height - 1 - run.info.output_scanline} * width * 4;
        jpeg_read_scanlines(&run.info, &row, 1);
    }
    jpeg_finish_decompress(&run.info);
}

// Runs one step; false when the library gave up (the reason is in run.message).
bool Guarded(JpegRun& run, void (*step)(JpegRun&)) {
    if (setjmp(run.jump)) return false;
    step(run);
    return true;
}

}  // namespace

bool DecodeJpeg(const std::vector<unsigned char>& file, PictureData* picture, std::string* reason) {
    JpegRun run = {};
    run.info.err = jpeg_std_error(&run.manager);
    run.manager.error_exit = FailJpeg;
    run.manager.emit_message = IgnoreJpegMessage;
    run.info.client_data = &run;
    run.data = file.data();
    run.size = static_cast<unsigned long>(file.size());
    jpeg_create_decompress(&run.info);

    bool ok = Guarded(run, ReadHeader);
    if (ok && PictureSizeOk(run.info.output_width, run.info.output_height, reason)) {
        picture->width = run.info.output_width;
        picture->height = run.info.output_height;
        try {
            picture->rgba.resize(std::size_t{picture->width} * picture->height * 4);
        } catch (...) {
            jpeg_destroy_decompress(&run.info);
            throw;
        }
        run.pixels = picture->rgba.data();
        ok = Guarded(run, ReadPixels);
    } else if (ok) {
        jpeg_destroy_decompress(&run.info);
        return false;  // PictureSizeOk gave the reason
    }
    jpeg_destroy_decompress(&run.info);
    if (!ok) {
        *reason = std::string("it is not a readable JPEG file: ") + run.message;
        *picture = PictureData();
    }
    return ok;
}
