/*
 * Encodes 8-bit pictures as PNG through libpng's simplified memory API and writes them to disk
 * with ReplaceFileContents. EncodePng checks that a top-down RGB buffer matches its size and
 * returns the PNG bytes. WritePng encodes and writes that buffer. WriteRgbaPngBottomUp takes RGBA
 * rows stored bottom row first and writes them top row first. Every failure leaves a reason,
 * copied to the caller's error string only when one is given.
 */
#include "PngWriter.h"

#include <png.h>

#include <memory>
#include <string_view>

#include "FileReplace.h"

bool EncodePng(int width, int height, const std::vector<uint8_t>& rgbTopDown,
               std::vector<uint8_t>* png, std::string* error) {
    // Both factors are widened to size_t before multiplying, so large dimensions cannot wrap into
    // a false match.
    if (width <= 0 || height <= 0 ||
        rgbTopDown.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 3) {
        *error = "a " + std::to_string(width) + " x " + std::to_string(height) +
                 " picture needs three bytes a pixel, not " + std::to_string(rgbTopDown.size());
        return false;
    }
    png_image image = {};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGB;

    // libpng's bound on the stream is never reached, so one pass writes the whole file.
    png_alloc_size_t size = PNG_IMAGE_PNG_SIZE_MAX(image);
    // The buffer is sized to libpng's upper bound first. png_image_write_to_memory then lowers
    // `size` to the bytes it actually wrote.
    png->resize(size);
    if (!png_image_write_to_memory(&image, png->data(), &size, 0, rgbTopDown.data(), 0, nullptr)) {
        *error = std::string("libpng cannot encode the picture: ") + image.message;
        // The image must be freed on failure to release libpng's internal state. On success the
        // write call has already freed it.
        png_image_free(&image);
        png->clear();
        return false;
    }
    // The buffer is trimmed from the bound to the real stream length.
    png->resize(size);
    return true;
}

bool WritePng(const std::string& path, int width, int height,
              const std::vector<uint8_t>& rgbTopDown, std::string* error) {
    std::string why;
    std::vector<uint8_t> png;
    bool ok = EncodePng(width, height, rgbTopDown, &png, &why);
    // The file is only touched when encoding succeeded, so a bad buffer never replaces an existing
    // file.
    ok = ok &&
         ReplaceFileContents(
             path, std::string_view(reinterpret_cast<const char*>(png.data()), png.size()), &why);
    // `why` collects the reason from whichever step failed; `error` may be null when the caller
    // does not want it.
    if (!ok && error) *error = why;
    return ok;
}

bool WriteRgbaPngBottomUp(const std::string& path, unsigned width, unsigned height,
                          const uint8_t* rgbaBottomUp, size_t pixelBytes, std::string* error) {
    std::string why;
    png_image image = {};
    image.version = PNG_IMAGE_VERSION;
    image.width = width;
    image.height = height;
    image.format = PNG_FORMAT_RGBA;
    // The same size check as EncodePng, in four bytes a pixel, plus a null test because a raw
    // pointer is taken.
    bool ok = width > 0 && height > 0 && rgbaBottomUp && pixelBytes == size_t{width} * height * 4;
    if (!ok)
        why = "the pixels do not match a " + std::to_string(width) + " x " +
              std::to_string(height) + " picture";
    // The encoder's bound on the stream, left uninitialised: only what it writes is kept.
    std::unique_ptr<uint8_t[]> png;
    png_alloc_size_t size = 0;
    // When the check failed, png stays null and size 0, and the short-circuit below skips the file
    // write.
    if (ok) {
        size = PNG_IMAGE_PNG_SIZE_MAX(image);
        png.reset(new uint8_t[size]);
        // A negative row stride writes the last row of the buffer first: the picture's top.
        const png_int_32 stride = -static_cast<png_int_32>(PNG_IMAGE_ROW_STRIDE(image));
        ok = png_image_write_to_memory(&image, png.get(), &size, 0, rgbaBottomUp, stride,
                                       nullptr) != 0;
        if (!ok) why = std::string("libpng cannot encode the picture: ") + image.message;
        png_image_free(&image);
    }
    // Only the `size` bytes the encoder reported are written, never the whole allocated bound.
    ok = ok && ReplaceFileContents(
                   path, std::string_view(reinterpret_cast<const char*>(png.get()), size), &why);
    if (!ok && error) *error = why;
    return ok;
}
