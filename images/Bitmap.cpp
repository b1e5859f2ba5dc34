/*
 * Loads a bitmap from a file or from memory through a ByteSource and a BitmapDecoder. It keeps the
 * decoded headers and a buffer of four bytes per pixel. Each failure inside load leaves the object
 * cleared.
 */
#include "Bitmap.h"

#include "BitmapDecoder.h"
#include "ByteSource.h"

// A negative stored width counts by its magnitude; negating in unsigned keeps the most negative
// int as 2147483648 rather than overflowing.
unsigned CBitmap::Width() const {
    return infoHeader.Width < 0 ? 0u - static_cast<unsigned>(infoHeader.Width)
                                : static_cast<unsigned>(infoHeader.Width);
}

unsigned CBitmap::Height() const {
    return infoHeader.Height < 0 ? 0u - static_cast<unsigned>(infoHeader.Height)
                                 : static_cast<unsigned>(infoHeader.Height);
}

void CBitmap::clear() {
    pixels.release();
    pixelCount = 0;
    fileHeader = BitmapFileHeader();
    infoHeader = BitmapInfoHeader();
}

bool CBitmap::Load(const char* path) {
    std::string reason;
    // A null path or a file that fails to open returns false before load runs, so the earlier
    // picture is kept.
    const std::unique_ptr<ByteSource> file = path ? ByteSource::OpenFile(path, &reason) : nullptr;
    return file && load(*file);
}

bool CBitmap::LoadFromMemory(const unsigned char* data, std::size_t size) {
    ByteSource file(data, size);
    return load(file);
}

bool CBitmap::load(ByteSource& file) {
    // Cleared first, so a refused header leaves nothing of an earlier load behind.
    clear();
    BitmapDecoder decoder(file);
    if (!decoder.readHeaders()) {
        clear();
        return false;
    }
    fileHeader = decoder.fileHeader();
    infoHeader = decoder.infoHeader();
    pixelCount = Width() * Height();
    // A width or height of zero skips the buffer and decoding, and loads as an empty picture.
    if (pixelCount > 0) {
        // Four bytes per pixel, multiplied in size_t.
        pixels = BitmapBuffer::allocate(std::size_t{pixelCount} * 4);
        if (!pixels) {
            clear();
            return false;
        }
        decoder.decode(pixelWords());
    }
    // A file that could not be read to its end is not passed off as a picture.
    if (file.failed()) {
        clear();
        return false;
    }
    return true;
}
