// CBitmap: reads a Windows bitmap (BMP) file into a buffer of 8-bit RGBA pixels and copies them out
// in any packing that four channel masks describe. No OpenGL here.
#pragma once

#include <cstddef>
#include <cstdint>

// The class holds the file headers and its pixels in a BitmapBuffer, so their headers are public
// beside this one. (The picture loader, PictureFile.h, decodes bitmaps straight into its own
// buffer through the same decoder.)
#include "BitmapBuffer.h"
#include "BitmapHeaders.h"

class ByteSource;

class CBitmap {
public:
    class CColor {
    public:
        // Rescales a channel value from one bit width to another: narrowing drops low bits,
        // widening fills the new low bits with ones unless the value is 0.
        static unsigned Convert(unsigned value, unsigned fromBits, unsigned toBits);
    };

    // Images wider or taller than this are refused, so no size from a file allocates unchecked.
    static constexpr unsigned kMaxDimension = 16384;

    CBitmap() = default;
    CBitmap(const CBitmap&) = delete;
    CBitmap& operator=(const CBitmap&) = delete;

    // Reads the file, a window at a time, and decodes it. False when the file cannot be opened or
    // is not a regular file (the object is then unchanged), when a read fails, or when it is not a
    // bitmap (no signature, or it ends inside its headers), is too large, or declares far more
    // pixels than its pixel data can hold (the object is then empty).
    // Anything else decodes as far as the file reaches; pixels the file does not supply are
    // (0, 0, 0, 0).
    bool Load(const char* path);
    // The same from a file already in memory; the object keeps no pointer into it.
    bool LoadFromMemory(const unsigned char* data, std::size_t size);

    unsigned Width() const;
    unsigned Height() const;

    // Writes every pixel, in buffer order, packed as the masks say, into a buffer the caller
    // sized as Width() × Height() × bytes per pixel (the masks' bit counts summed, in whole
    // bytes). Writes nothing when the masks need more than 32 bits.
    void CopyPixels(void* destination, std::uint32_t redMask, std::uint32_t greenMask,
                    std::uint32_t blueMask, std::uint32_t alphaMask) const;

private:
    void clear();
    bool load(ByteSource& file);
    std::uint32_t* pixelWords() const { return reinterpret_cast<std::uint32_t*>(pixels.data()); }

    BitmapFileHeader fileHeader;
    BitmapInfoHeader infoHeader;
    // Packed RGBA words, red in the lowest byte: the bytes run red, green, blue, alpha.
    BitmapBuffer pixels;
    std::uint32_t pixelCount = 0;
};
