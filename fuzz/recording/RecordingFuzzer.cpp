// Fuzz target for the recording reader: any bytes must be read or refused with a message, never
// a fault, an abort or an allocation beyond the input's size. The bytes are tried as they are
// and with a good checksum appended, so that the parser behind the checksum is reached. What was
// read must write back to the same bytes and read again to the same recording.
#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "RecordingFile.h"

namespace {

std::string WithChecksum(std::string bytes) {
    const uint32_t crc = static_cast<uint32_t>(crc32_z(
        crc32_z(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(bytes.data()), bytes.size()));
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<char>((crc >> (8 * i)) & 0xff));
    return bytes;
}

void ReadAndRoundTrip(const std::string& bytes) {
    RecordingFile read;
    std::string error;
    if (!ReadRecordingBytes(bytes, "fuzz", &read, &error)) {
        if (error.empty()) {
            std::fprintf(stderr, "refused without a message\n");
            std::abort();
        }
        return;
    }
    const std::string written = RecordingBytes(read);
    RecordingFile again;
    if (!ReadRecordingBytes(written, "again", &again, &error)) {
        std::fprintf(stderr, "what was read does not read back: %s\n", error.c_str());
        std::abort();
    }
    if (RecordingBytes(again) != written) {
        std::fprintf(stderr, "what was read writes back differently\n");
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    ReadAndRoundTrip(bytes);
    // With a good checksum, unless the input already ends in one.
    if (size >= 4) ReadAndRoundTrip(WithChecksum(bytes.substr(0, size - 4)));
    ReadAndRoundTrip(WithChecksum(bytes));
    return 0;
}
