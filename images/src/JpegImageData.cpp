#include "JpegImageData.h"

#include <cstddef>

namespace {

constexpr unsigned char kStartOfScan = 0xDA, kEndOfImage = 0xD9;

// Markers that stand alone, without a length: restarts and the temporary marker.
bool StandsAlone(unsigned char marker) {
    return (marker >= 0xD0 && marker <= 0xD7) || marker == 0x01;
}

}  // namespace

std::uint64_t JpegEntropyCodedBytes(const std::vector<unsigned char>& file) {
    const std::size_t size = file.size();
    std::uint64_t entropy = 0;
    std::size_t at = 2;  // past the start-of-image marker
    bool inScan = false;
    while (at < size) {
        if (file[at] != 0xFF) {
            // Scan data; outside a scan, bytes between segments are skipped as the library does.
            if (inScan) ++entropy;
            ++at;
            continue;
        }
        // 0xFF: fill bytes, a stuffed data byte (0xFF 0x00), or a marker.
        std::size_t next = at + 1;
        while (next < size && file[next] == 0xFF) ++next;
        if (next >= size) break;
        const unsigned char marker = file[next];
        if (marker == 0x00) {
            if (inScan) ++entropy;
            at = next + 1;
            continue;
        }
        if (marker == kEndOfImage) break;
        if (StandsAlone(marker)) {
            at = next + 1;
            continue;
        }
        if (next + 2 >= size) break;
        const std::size_t length = std::size_t{file[next + 1]} << 8 | file[next + 2];
        at = next + 1 + length;
        inScan = marker == kStartOfScan;
    }
    return entropy;
}
