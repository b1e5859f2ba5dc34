/*
 * Builds test pictures. WritePngSamples packs per-sample values into PNG rows and writes them to a
 * path through libpng. JpegBytes compresses 8-bit samples with libjpeg into memory and returns the
 * file's bytes, and WriteBytes puts any bytes on disk. ChannelsOf sets the row length that
 * PackedRow and the callers share, with samples laid out row after row and each row being width
 * times channels long.
 */
#include "PictureWriters.h"

#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

// jpeglib.h needs size_t and FILE declared before it.
// clang-format off
#include <jpeglib.h>
// clang-format on

int ChannelsOf(int colourType) {
    // Grey and palette pictures, and any type not listed, count one sample a pixel.
    switch (colourType) {
        case PNG_COLOR_TYPE_GRAY_ALPHA:
            return 2;
        case PNG_COLOR_TYPE_RGB:
            return 3;
        case PNG_COLOR_TYPE_RGB_ALPHA:
            return 4;
        default:
            return 1;
    }
}

namespace {

// One row packed as the file stores it: big-endian 16-bit samples, sub-byte samples from the
// high bits of each byte on.
std::vector<png_byte> PackedRow(const PngSamples& png, unsigned y) {
    const unsigned count = png.width * static_cast<unsigned>(ChannelsOf(png.colourType));
    const std::uint16_t* row = png.samples.data() + std::size_t{y} * count;
    // Rounds up to whole bytes: 2048 one-bit samples give (2048 + 7) / 8 = 256 bytes, and 16-bit
    // samples give two bytes each.
    std::vector<png_byte> bytes((count * static_cast<unsigned>(png.bitDepth) + 7) / 8, 0);
    for (unsigned i = 0; i < count; ++i) {
        if (png.bitDepth == 16) {
            bytes[2 * i] = static_cast<png_byte>(row[i] >> 8);
            bytes[2 * i + 1] = static_cast<png_byte>(row[i] & 0xFF);
        } else {
            const unsigned bit = i * static_cast<unsigned>(png.bitDepth);
            // The first sample of a byte takes its highest bits: at depth 2, sample 1 has bit 2
            // and shift 8 - 2 - 2 = 4.
            const unsigned shift = 8 - static_cast<unsigned>(png.bitDepth) - bit % 8;
            bytes[bit / 8] = static_cast<png_byte>(bytes[bit / 8] | row[i] << shift);
        }
    }
    return bytes;
}

}  // namespace

bool WritePngSamples(const std::string& path, const PngSamples& png) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    png_structp writer = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(writer);
    std::vector<std::vector<png_byte>> rows;
    for (unsigned y = 0; y < png.height; ++y) rows.push_back(PackedRow(png, y));
    std::vector<png_bytep> rowPointers;
    for (auto& row : rows) rowPointers.push_back(row.data());
    std::vector<png_color> palette;
    // The palette is flat red, green, blue triples; a trailing partial triple is dropped.
    for (std::size_t i = 0; i + 2 < png.palette.size(); i += 3)
        palette.push_back({png.palette[i], png.palette[i + 1], png.palette[i + 2]});
    std::vector<png_byte> alphas;
    png_color_16 transparent = {};

    // libpng jumps back here on any write error, so the structs are destroyed, the file is closed
    // and false is returned.
    if (setjmp(png_jmpbuf(writer))) {
        png_destroy_write_struct(&writer, &info);
        std::fclose(file);
        return false;
    }
    png_init_io(writer, file);
    png_set_IHDR(writer, info, png.width, png.height, png.bitDepth, png.colourType,
                 png.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (!palette.empty())
        png_set_PLTE(writer, info, palette.data(), static_cast<int>(palette.size()));
    // Palette pictures give one alpha per entry; grey pictures give one transparent level; the
    // rest give an RGB triple. png_set_tRNS takes exactly one of the two forms.
    if (png.hasTransparency) {
        if (png.colourType == PNG_COLOR_TYPE_PALETTE) {
            for (std::uint16_t a : png.transparency) alphas.push_back(static_cast<png_byte>(a));
        } else if (png.colourType == PNG_COLOR_TYPE_GRAY) {
            transparent.gray = png.transparency[0];
        } else {
            transparent.red = png.transparency[0];
            transparent.green = png.transparency[1];
            transparent.blue = png.transparency[2];
        }
        png_set_tRNS(writer, info, alphas.empty() ? nullptr : alphas.data(),
                     static_cast<int>(alphas.size()), alphas.empty() ? &transparent : nullptr);
    }
    if (png.gamma > 0.0) png_set_gAMA(writer, info, png.gamma);
    png_write_info(writer, info);
    // When interlaced, this lets png_write_image make the seven Adam7 passes from whole rows.
    png_set_interlace_handling(writer);
    png_write_image(writer, rowPointers.data());
    png_write_end(writer, nullptr);
    png_destroy_write_struct(&writer, &info);
    return std::fclose(file) == 0;
}

std::string JpegBytes(unsigned width, unsigned height, int components, int colourSpace,
                      const std::vector<std::uint8_t>& samples, bool adobeMarker, bool progressive,
                      int storedSpace) {
    jpeg_compress_struct info;
    jpeg_error_mgr error;
    info.err = jpeg_std_error(&error);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = width;
    info.image_height = height;
    info.input_components = components;
    info.in_color_space = static_cast<J_COLOR_SPACE>(colourSpace);
    jpeg_set_defaults(&info);
    // A negative storedSpace stores samples as given; otherwise libjpeg converts them, for example
    // CMYK into YCCK.
    jpeg_set_colorspace(&info,
                        static_cast<J_COLOR_SPACE>(storedSpace < 0 ? colourSpace : storedSpace));
    // Sampling factors of 1 avoid subsampling, so an 8 x 8 block of one colour comes back nearly
    // exact at quality 100.
    for (int c = 0; c < info.num_components; ++c) {
        info.comp_info[c].h_samp_factor = 1;
        info.comp_info[c].v_samp_factor = 1;
    }
    // This must follow jpeg_set_colorspace, which sets the Adobe marker itself for some spaces.
    info.write_Adobe_marker = adobeMarker ? TRUE : FALSE;
    jpeg_set_quality(&info, 100, TRUE);
    if (progressive) jpeg_simple_progression(&info);
    jpeg_start_compress(&info, TRUE);
    // Each pass writes one row, found at next_scanline times width times components.
    while (info.next_scanline < height) {
        JSAMPROW row = const_cast<JSAMPROW>(samples.data()) +
                       std::size_t{info.next_scanline} * width * static_cast<unsigned>(components);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    // The bytes are copied out before the buffer from jpeg_mem_dest is freed.
    std::string bytes(reinterpret_cast<char*>(buffer), size);
    jpeg_destroy_compress(&info);
    std::free(buffer);
    return bytes;
}

bool WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // The result is false if the file could not be opened or written.
    return static_cast<bool>(out);
}
