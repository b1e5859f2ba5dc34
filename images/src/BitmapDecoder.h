// The bitmap loader's two steps, for callers that own the pixel memory: read the headers and
// decide whether the file can be decoded, then decode every pixel into the caller's buffer. The
// file is read through a ByteSource, in order, so a file on disk is streamed, not held whole.
#pragma once

#include <cstdint>

#include "BitmapHeaders.h"
#include "ByteSource.h"

class BitmapDecoder {
public:
    explicit BitmapDecoder(ByteSource& file) : m_file(file) {}

    // False when the file is not a bitmap (no signature, or it ends inside its headers), is wider
    // or taller than CBitmap::kMaxDimension, or declares far more pixels than its pixel data can
    // set (see BitmapSizeBound.h): nothing need be allocated for it.
    bool readHeaders();

    unsigned width() const;
    unsigned height() const;
    const BitmapFileHeader& fileHeader() const { return m_fileHeader; }
    const BitmapInfoHeader& infoHeader() const { return m_infoHeader; }

    // Writes all width() × height() pixels as packed RGBA words (red in the lowest byte), in the
    // order the rows are stored, into `pixels`, which need not be cleared: pixels the file does
    // not supply are (0, 0, 0, 0). Only after readHeaders succeeded.
    void decode(std::uint32_t* pixels);

private:
    ByteSource& m_file;
    BitmapFileHeader m_fileHeader;
    BitmapInfoHeader m_infoHeader;
};
