// Picture files of every kind the renderer draws: Windows bitmaps (the bitmap loader's decoder),
// PNG (libpng) and JPEG (libjpeg-turbo). The decoder is chosen by the file's first bytes, never
// by its name. No OpenGL here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

enum class PictureKind { Unknown, Bitmap, Png, Jpeg };

// The kind the first bytes of a file announce ("BM", the PNG signature, a JPEG start marker).
PictureKind PictureKindOf(const unsigned char* head, std::size_t size);

// A picture's pixel bytes, the one buffer they live in from the decoder to the texture upload (or
// an output file). Allocated uninitialised: the decoder writes every byte, and clearing a large
// buffer first would only touch its pages twice.
class PixelBytes {
public:
    PixelBytes() = default;
    explicit PixelBytes(std::size_t size) : m_bytes(new std::uint8_t[size]), m_size(size) {}

    std::uint8_t* data() { return m_bytes.get(); }
    const std::uint8_t* data() const { return m_bytes.get(); }
    std::size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    std::uint8_t& operator[](std::size_t i) { return m_bytes[i]; }
    const std::uint8_t& operator[](std::size_t i) const { return m_bytes[i]; }
    const std::uint8_t* begin() const { return data(); }
    const std::uint8_t* end() const { return data() + m_size; }

private:
    std::unique_ptr<std::uint8_t[]> m_bytes;
    std::size_t m_size = 0;
};

struct PictureData {
    unsigned width = 0;
    unsigned height = 0;
    // width × height × 4 bytes of red, green, blue, alpha; the bottom row first, as a texture
    // takes them (a bitmap's rows come in its own buffer order, as the bitmap loader gives them).
    PixelBytes rgba;
};

// Pictures wider or taller than this are refused (the bitmap loader's bound, for every kind).
constexpr unsigned kMaxPictureDimension = 16384;

// The real file a picture path leads to, the same for "a.png", "./a.png", "sub/../a.png" and
// its absolute path, whether or not the file exists (a path that cannot be resolved stays as
// given). Pictures are shared, decoded and refused once per key.
std::string PictureFileKey(const std::string& path);

// `file` as seen from `folder`: unchanged when absolute or when the folder is empty.
std::string PathInFolder(const std::string& folder, const std::string& file);

// Decodes the bytes of a whole picture file held in memory, as LoadPictureFile decodes a file.
bool DecodePicture(const std::vector<unsigned char>& file, PictureData* picture,
                   std::string* reason);

// Reads and decodes the picture at path, streaming the file (its bytes are never all held beside
// the pixels). False, with the reason in *reason ("no such file",
// "it is not a BMP, PNG or JPEG file", "it is wider or taller than 16384 pixels", ...), when it
// cannot be used.
bool LoadPictureFile(const std::string& path, PictureData* picture, std::string* reason);
