/*
 * Generates four kinds of 4096 × 4096 BMP files in memory and writes each one once into a
 * temporary folder made on first use. makeFile assembles the bytes, with headers supplying the
 * file and info headers. Both 8-bit kinds share one palette and index rows from a fixed-seed
 * Noise, so the plain and run-length files hold the same picture. benchBitmapFile caches each path
 * so later calls reuse the file.
 */
#include "BenchBitmapFiles.h"

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Appends the low n bytes of v, least significant first, as BMP fields are stored.
void putLe(Bytes& out, std::uint32_t v, int n) {
    for (int i = 0; i < n; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

Bytes headers(int bpp, std::uint32_t compression, std::size_t paletteBytes, std::size_t dataBytes) {
    // Pixel data follows the 14-byte file header, the 40-byte info header and the palette: 54 +
    // 1024 = 1078 for the 8-bit kinds, 54 for the others.
    const std::uint32_t offset = 14 + 40 + static_cast<std::uint32_t>(paletteBytes);
    Bytes out = {'B', 'M'};
    putLe(out, offset + static_cast<std::uint32_t>(dataBytes), 4);
    putLe(out, 0, 4);
    putLe(out, offset, 4);
    putLe(out, 40, 4);
    putLe(out, kBenchSize, 4);
    putLe(out, kBenchSize, 4);
    putLe(out, 1, 2);
    putLe(out, bpp, 2);
    putLe(out, compression, 4);
    putLe(out, static_cast<std::uint32_t>(dataBytes), 4);
    // Zeroes the last four info-header fields (two resolutions and two colour counts); at 8 bits
    // per pixel a zero colour count means a full 256-entry palette.
    for (int i = 0; i < 4; ++i) putLe(out, 0, 4);
    return out;
}

// A cheap, repeatable pseudo-random sequence.
struct Noise {
    std::uint32_t state = 12345;
    std::uint32_t next() {
        state = state * 1664525u + 1013904223u;
        // Drops the low 8 bits of the state, whose low bits repeat on short cycles in a generator
        // of this form.
        return state >> 8;
    }
};

Bytes palette() {
    Bytes out;
    for (int i = 0; i < 256; ++i) {
        out.insert(out.end(), {static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(255 - i),
                               static_cast<std::uint8_t>(i * 7), 0});
    }
    return out;
}

// Rows of palette indices made of runs of 1 to 64 equal pixels, like a drawn picture.
std::vector<Bytes> indexRows() {
    Noise noise;
    std::vector<Bytes> rows(kBenchSize);
    for (Bytes& row : rows) {
        while (row.size() < static_cast<std::size_t>(kBenchSize)) {
            const std::size_t run = 1 + noise.next() % 64;
            const auto index = static_cast<std::uint8_t>(noise.next());
            // Cuts the last run at the row's end, so every row is exactly kBenchSize bytes.
            for (std::size_t k = 0; k < run && row.size() < static_cast<std::size_t>(kBenchSize);
                 ++k) {
                row.push_back(index);
            }
        }
    }
    return rows;
}

// Encoded runs for stretches of three or more equal pixels, absolute runs for the rest.
Bytes runLengthEncode(const std::vector<Bytes>& rows) {
    Bytes out;
    for (const Bytes& row : rows) {
        std::size_t x = 0;
        while (x < row.size()) {
            std::size_t run = 1;
            while (x + run < row.size() && run < 255 && row[x + run] == row[x]) ++run;
            // Stretches of three or more equal pixels, capped at 255 to fit the count byte, become
            // a count and value pair.
            if (run >= 3) {
                out.insert(out.end(), {static_cast<std::uint8_t>(run), row[x]});
                x += run;
                continue;
            }
            std::size_t end = x;
            // Collects literal pixels until a stretch of three equal ones begins or 255 are taken;
            // for [5,5,5,7,8,9,9,9] this gives (3,5), then 7 and 8 stop before the 9s and go out
            // as (1,7), (1,8), then (3,9).
            while (end < row.size() && end - x < 255) {
                if (end + 2 < row.size() && row[end] == row[end + 1] && row[end] == row[end + 2]) {
                    break;
                }
                ++end;
            }
            const std::size_t n = end - x;
            // Fewer than three literal pixels go out as runs of one, because a 0 byte followed by
            // 0, 1 or 2 is an escape for end of line, end of bitmap or a move.
            if (n < 3) {
                for (std::size_t k = 0; k < n; ++k) out.insert(out.end(), {1, row[x + k]});
            } else {
                out.insert(out.end(), {0, static_cast<std::uint8_t>(n)});
                out.insert(out.end(), row.begin() + static_cast<long>(x),
                           row.begin() + static_cast<long>(end));
                if (n & 1) out.push_back(0);  // absolute runs end on an even position
            }
            x = end;
        }
        // 0,0 ends each row, and 0,1 after the last row ends the bitmap.
        out.insert(out.end(), {0, 0});
    }
    out.insert(out.end(), {0, 1});
    return out;
}

Bytes makeFile(BenchKind kind) {
    Noise noise;
    const std::size_t n = kBenchSize;
    switch (kind) {
        case BenchKind::Palette8: {
            Bytes data;
            for (const Bytes& row : indexRows()) data.insert(data.end(), row.begin(), row.end());
            const Bytes pal = palette();
            Bytes out = headers(8, 0, pal.size(), data.size());
            out.insert(out.end(), pal.begin(), pal.end());
            out.insert(out.end(), data.begin(), data.end());
            return out;
        }
        case BenchKind::RunLength8: {
            const Bytes data = runLengthEncode(indexRows());
            const Bytes pal = palette();
            Bytes out = headers(8, 1, pal.size(), data.size());
            out.insert(out.end(), pal.begin(), pal.end());
            out.insert(out.end(), data.begin(), data.end());
            return out;
        }
        case BenchKind::Rgb24:
        case BenchKind::Rgba32: {
            const int bpp = kind == BenchKind::Rgb24 ? 24 : 32;
            // Rounds each row up to a multiple of four bytes: 4096 × 3 = 12288 is already aligned,
            // while a width of 5 would give 15, rounded to 16. The vector starts zeroed, so
            // padding bytes stay 0.
            const std::size_t stride = (n * bpp / 8 + 3) / 4 * 4;
            Bytes data(stride * n);
            for (std::size_t y = 0; y < n; ++y) {
                std::uint8_t* p = data.data() + y * stride;
                for (std::size_t x = 0; x < n; ++x) {
                    *p++ = static_cast<std::uint8_t>(x + (noise.next() & 15));
                    *p++ = static_cast<std::uint8_t>(y);
                    *p++ = static_cast<std::uint8_t>(x ^ y);
                    if (bpp == 32) *p++ = static_cast<std::uint8_t>(x / 16);  // real alpha
                }
            }
            Bytes out = headers(bpp, 0, 0, data.size());
            out.insert(out.end(), data.begin(), data.end());
            return out;
        }
    }
    return {};
}

struct Folder {
    std::filesystem::path path;
    Folder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "bench_images_XXXXXX").string();
        // mkdtemp fills in the XXXXXX in place; if it fails, the files go straight into the
        // temporary directory.
        path = mkdtemp(&pattern[0]) ? pattern : std::filesystem::temp_directory_path().string();
    }
    ~Folder() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
};

}  // namespace

const std::string& benchBitmapFile(BenchKind kind) {
    // The folder is made on the first call; std::map entries keep their addresses, so returned
    // references stay valid as kinds are added.
    static Folder folder;
    static std::map<BenchKind, std::string> made;
    auto found = made.find(kind);
    if (found != made.end()) return found->second;
    // Indexed by the enum's value, so this order must match BenchKind's.
    const char* names[] = {"palette8.bmp", "runlength8.bmp", "rgb24.bmp", "rgba32.bmp"};
    const std::string path = (folder.path / names[static_cast<int>(kind)]).string();
    const Bytes bytes = makeFile(kind);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    return made.emplace(kind, path).first->second;
}
