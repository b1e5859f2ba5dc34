// Replays the picture fuzzer's committed seeds (every PNG colour type and depth, JPEGs of every
// colour space, the bombs) through the same check, in the normal sanitized build.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "PictureInputCheck.h"

TEST(PictureCorpus, EverySeedDecodesOrIsRefusedCleanly) {
    // The test environment names the source tree; run by hand, the build's own path is used.
    const char* source = std::getenv("SKYRIG_SOURCE_DIR");
    if (!source) source = SKYRIG_SOURCE_TREE;
    const std::filesystem::path corpus = std::filesystem::path(source) / "fuzz/picture/corpus";
    ASSERT_TRUE(std::filesystem::is_directory(corpus)) << corpus;
    for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
        std::ifstream in(entry.path(), std::ios::binary);
        const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                              std::istreambuf_iterator<char>());
        EXPECT_TRUE(checkPictureInput(bytes.data(), bytes.size())) << entry.path();
    }
}
