// Replays the bitmap fuzzer's committed seeds (and any crash reproducers kept beside them) through
// the same load-and-copy check, in the normal sanitized build.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "BitmapInputCheck.h"

TEST(BitmapCorpus, EverySeedLoadsAndCopiesCleanly) {
    // The test environment names the source tree; run by hand, the build's own path is used.
    const char* source = std::getenv("SKYRIG_SOURCE_DIR");
    if (!source) source = SKYRIG_SOURCE_TREE;
    const std::filesystem::path corpus = std::filesystem::path(source) / "fuzz/bitmap/corpus";
    int replayed = 0;
    for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
        std::ifstream in(entry.path(), std::ios::binary);
        const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                              std::istreambuf_iterator<char>());
        EXPECT_TRUE(checkBitmapInput(bytes.data(), bytes.size())) << entry.path();
        ++replayed;
    }
    EXPECT_GT(replayed, 0) << "no seeds in " << corpus;
}
