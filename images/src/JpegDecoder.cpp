// JPEG pictures through libjpeg-turbo: grey, YCbCr and RGB files through the library's own
// conversion to RGBA, CMYK and YCCK files as CMYK converted here (inverted, as Adobe's programs
// store it, when the file carries Adobe's marker). The library reports errors by calling a function
// that must not return, so an error leaves through longjmp to the one small function that set the
// jump; the steps it runs hold nothing that needs a destructor.
#include <csetjmp>
#include <cstddef>
#include <cstdio>

// jpeglib.h needs size_t and FILE declared before it.
// clang-format off
#include <jpeglib.h>
#include <jerror.h>
// clang-format on

#include <cstdint>
#include <string>

#include "JpegImageData.h"
#include "PictureDecoders.h"

namespace {

// The library reads the file through this source: a pointer into the ByteSource's window, moved
// on a window at a time.
struct JpegSource {
    jpeg_source_mgr manager;
    ByteSource* file;
    std::uint64_t end;  // the file offset just past the bytes handed to the library
    bool pastEnd;       // the library has been handed the end marker the file lacked
};

struct JpegRun {
    jpeg_decompress_struct info;
    jpeg_error_mgr manager;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
    JpegSource source;
    unsigned char* pixels;  // output_width × output_height × 4, bottom row first
    bool cmyk;              // decoded as CMYK, made RGBA row by row
};

JpegSource& SourceOf(j_decompress_ptr info) {
    return *reinterpret_cast<JpegSource*>(info->src);
}

// Hands the library the bytes from `offset` on, as many as the window holds.
void HandOver(JpegSource& source, std::uint64_t offset) {
    const bitmap_detail::ByteSpan bytes = source.file->view(offset, 1);
    source.manager.next_input_byte = bytes.data;
    source.manager.bytes_in_buffer = bytes.size;
    source.end = offset + bytes.size;
}

void StartSource(j_decompress_ptr) {}
void EndSource(j_decompress_ptr) {}

// At the end of the file the library gets an end marker, and a warning that fails the decode
// (see OnJpegMessage), as its own memory source does.
boolean FillFromSource(j_decompress_ptr info) {
    static const JOCTET kEnd[2] = {0xFF, JPEG_EOI};
    JpegSource& source = SourceOf(info);
    HandOver(source, source.end);
    if (source.manager.bytes_in_buffer == 0) {
        WARNMS(info, JWRN_JPEG_EOF);
        source.pastEnd = true;
        source.manager.next_input_byte = kEnd;
        source.manager.bytes_in_buffer = sizeof kEnd;
    }
    return TRUE;
}

void SkipInSource(j_decompress_ptr info, long count) {
    JpegSource& source = SourceOf(info);
    if (count <= 0) return;
    if (static_cast<unsigned long>(count) <= source.manager.bytes_in_buffer) {
        source.manager.next_input_byte += count;
        source.manager.bytes_in_buffer -= static_cast<std::size_t>(count);
        return;
    }
    const std::uint64_t next = source.end - source.manager.bytes_in_buffer + count;
    source.manager.bytes_in_buffer = 0;
    source.end = next;  // the next fill starts there
}

// Points the library at its next byte again, after the window has been moved by other reads.
void RestoreSource(JpegSource& source) {
    if (source.manager.bytes_in_buffer > 0 && !source.pastEnd)
        HandOver(source, source.end - source.manager.bytes_in_buffer);
}

void UseSource(JpegRun& run, ByteSource& file) {
    JpegSource& source = run.source;
    source.file = &file;
    source.end = 0;
    source.pastEnd = false;
    source.manager.init_source = StartSource;
    source.manager.fill_input_buffer = FillFromSource;
    source.manager.skip_input_data = SkipInSource;
    source.manager.resync_to_restart = jpeg_resync_to_restart;
    source.manager.term_source = EndSource;
    source.manager.next_input_byte = nullptr;
    source.manager.bytes_in_buffer = 0;
    run.info.src = &source.manager;
}

bool DrawableColourSpace(J_COLOR_SPACE space) {
    switch (space) {
        case JCS_GRAYSCALE:
        case JCS_YCbCr:
        case JCS_RGB:
        case JCS_CMYK:
        case JCS_YCCK:
            return true;
        default:
            return false;
    }
}

// The colour of ink amounts on white paper: each of cyan, magenta and yellow takes away its
// share of red, green or blue, black takes away from all three. Adobe's files store every
// amount inverted (255 is no ink).
void CmykRowToRgba(unsigned char* row, JDIMENSION width, bool inverted) {
    for (JDIMENSION x = 0; x < width; ++x, row += 4) {
        const unsigned left[4] = {
            inverted ? row[0] : 255u - row[0], inverted ? row[1] : 255u - row[1],
            inverted ? row[2] : 255u - row[2], inverted ? row[3] : 255u - row[3]};
        for (int c = 0; c < 3; ++c)
            row[c] = static_cast<unsigned char>((left[c] * left[3] + 127) / 255);
        row[3] = 255;
    }
}

[[noreturn]] void FailJpeg(j_common_ptr info) {
    JpegRun* run = static_cast<JpegRun*>(info->client_data);
    (*info->err->format_message)(info, run->message);
    std::longjmp(run->jump, 1);
}

// Warnings are not printed, but data missing from the stream (the file, or a scan, ends early)
// fails the decode: the library would fill the missing pixels with grey and go on.
void OnJpegMessage(j_common_ptr info, int level) {
    const int code = info->err->msg_code;
    if (level < 0 && (code == JWRN_JPEG_EOF || code == JWRN_HIT_MARKER)) FailJpeg(info);
}

// Each 8 x 8 block of the first component costs at least one bit of entropy-coded data, so the
// scans hold at most 512 pixels a byte; pictures of up to a million pixels are decoded whatever
// their data, as bitmaps are (a cut file is then refused as it is decoded).
bool DeclaredPixelsFit(JpegRun& run, ByteSource& file) {
    constexpr std::uint64_t kPixelsPerByte = 512, kPixelsAnyFileMayDeclare = 1u << 20;
    const std::uint64_t pixels = std::uint64_t{run.info.image_width} * run.info.image_height;
    if (pixels <= kPixelsAnyFileMayDeclare) return true;
    const std::uint64_t entropy = JpegEntropyCodedBytes(file);
    RestoreSource(run.source);
    return pixels <= kPixelsPerByte * entropy;
}

void ReadHeader(JpegRun& run) {
    jpeg_read_header(&run.info, TRUE);
    // The library converts YCCK to CMYK but neither to RGB.
    const J_COLOR_SPACE space = run.info.jpeg_color_space;
    run.cmyk = space == JCS_CMYK || space == JCS_YCCK;
    run.info.out_color_space = run.cmyk ? JCS_CMYK : JCS_EXT_RGBA;
    jpeg_calc_output_dimensions(&run.info);
}

void ReadPixels(JpegRun& run) {
    jpeg_start_decompress(&run.info);
    const JDIMENSION width = run.info.output_width, height = run.info.output_height;
    while (run.info.output_scanline < height) {
        // The file's top row goes last: bottom row first, as textures are.
        JSAMPROW row = run.pixels + std::size_t{height - 1 - run.info.output_scanline} * width * 4;
        jpeg_read_scanlines(&run.info, &row, 1);
        if (run.cmyk) CmykRowToRgba(row, width, run.info.saw_Adobe_marker);
    }
    jpeg_finish_decompress(&run.info);
}

// Runs one step; false when the library gave up (the reason is in run.message).
bool Guarded(JpegRun& run, void (*step)(JpegRun&)) {
    if (setjmp(run.jump)) return false;
    step(run);
    return true;
}

// Owns the decompressor for one decode of `file`.
struct JpegReader {
    JpegRun run{};
    explicit JpegReader(ByteSource& file) {
        run.info.err = jpeg_std_error(&run.manager);
        run.manager.error_exit = FailJpeg;
        run.manager.emit_message = OnJpegMessage;
        run.info.client_data = &run;
        jpeg_create_decompress(&run.info);
        UseSource(run, file);
    }
    ~JpegReader() { jpeg_destroy_decompress(&run.info); }
    JpegReader(const JpegReader&) = delete;
    JpegReader& operator=(const JpegReader&) = delete;
};

bool Refuse(const JpegRun& run, PictureData* picture, std::string* reason) {
    *reason = std::string("it is not a readable JPEG file: ") + run.message;
    *picture = PictureData();
    return false;
}

}  // namespace

bool DecodeJpeg(ByteSource& file, PictureData* picture, std::string* reason) {
    JpegReader reader(file);
    JpegRun& run = reader.run;
    if (!Guarded(run, ReadHeader)) return Refuse(run, picture, reason);
    if (!DrawableColourSpace(run.info.jpeg_color_space)) {
        *reason = "it is a JPEG file of " + std::to_string(run.info.num_components) +
                  " colour channels; only grey, colour (RGB or YCbCr) and CMYK pictures can be "
                  "used";
        return false;
    }
    if (!PictureSizeOk(run.info.output_width, run.info.output_height, reason)) return false;
    if (!DeclaredPixelsFit(run, file)) {
        *reason = kDeclaresMorePixelsThanItHolds;
        return false;
    }
    picture->width = run.info.output_width;
    picture->height = run.info.output_height;
    picture->rgba = PixelBytes(std::size_t{picture->width} * picture->height * 4);
    run.pixels = picture->rgba.data();
    if (!Guarded(run, ReadPixels)) return Refuse(run, picture, reason);
    return true;
}
