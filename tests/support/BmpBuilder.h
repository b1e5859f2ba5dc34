// Builds small bitmap files byte by byte for the tests, so every case shows exactly what the file
// holds: headers, optional masks after a 40-byte header, palette and pixel data.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

using Bytes = std::vector<std::uint8_t>;

inline void putLe(Bytes& out, std::uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

inline Bytes le16s(std::initializer_list<std::uint16_t> values) {
    Bytes out;
    for (auto v : values) putLe(out, v, 2);
    return out;
}

inline Bytes le32s(std::initializer_list<std::uint32_t> values) {
    Bytes out;
    for (auto v : values) putLe(out, v, 4);
    return out;
}

inline Bytes concat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

class BmpBuilder {
public:
    BmpBuilder(std::int32_t width, std::int32_t height, std::uint16_t bitsPerPixel)
        : width_(width), height_(height), bpp_(bitsPerPixel) {}

    BmpBuilder& compression(std::uint32_t c) {
        compression_ = c;
        return *this;
    }
    // Declared info header size; the header written is that long (at least 40 bytes).
    BmpBuilder& headerSize(std::uint32_t s) {
        headerSize_ = s;
        return *this;
    }
    // Masks inside the header (declared size 52 or more; alpha from 56).
    BmpBuilder& headerMasks(std::uint32_t r, std::uint32_t g, std::uint32_t b, std::uint32_t a) {
        headerMasks_ = {r, g, b, a};
        return *this;
    }
    // Bytes between the info header and the palette: the three masks of a 40-byte header.
    BmpBuilder& afterHeader(Bytes b) {
        afterHeader_ = std::move(b);
        return *this;
    }
    // Palette entries as (red, green, blue, fourth byte); written blue, green, red, fourth.
    BmpBuilder& palette(std::initializer_list<std::array<std::uint8_t, 4>> entries) {
        for (auto e : entries) palette_.insert(palette_.end(), {e[2], e[1], e[0], e[3]});
        return *this;
    }
    BmpBuilder& paletteBytes(Bytes b) {
        palette_ = std::move(b);
        return *this;
    }
    BmpBuilder& data(Bytes d) {
        data_ = std::move(d);
        return *this;
    }

    Bytes bytes() const {
        Bytes info;
        putLe(info, headerSize_, 4);
        putLe(info, static_cast<std::uint32_t>(width_), 4);
        putLe(info, static_cast<std::uint32_t>(height_), 4);
        putLe(info, 1, 2);
        putLe(info, bpp_, 2);
        putLe(info, compression_, 4);
        putLe(info, data_.size(), 4);
        putLe(info, 2835, 4);
        putLe(info, 2835, 4);
        putLe(info, 0, 4);
        putLe(info, 0, 4);
        // Masks that fit in the declared header: red, green and blue from 52 bytes, alpha from 56.
        for (int i = 0; i < 4 && headerSize_ >= 52u + 4u * (i == 3); ++i) {
            putLe(info, headerMasks_[i], 4);
        }
        if (info.size() < headerSize_) info.resize(headerSize_, 0);

        const std::size_t offset = 14 + info.size() + afterHeader_.size() + palette_.size();
        Bytes out = {'B', 'M'};
        putLe(out, offset + data_.size(), 4);
        putLe(out, 0, 4);
        putLe(out, offset, 4);
        return concat({out, info, afterHeader_, palette_, data_});
    }

private:
    std::int32_t width_, height_;
    std::uint16_t bpp_;
    std::uint32_t compression_ = 0;
    std::uint32_t headerSize_ = 40;
    std::array<std::uint32_t, 4> headerMasks_ = {0, 0, 0, 0};
    Bytes afterHeader_, palette_, data_;
};
