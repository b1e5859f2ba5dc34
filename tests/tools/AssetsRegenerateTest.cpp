// The committed assets/ folder is exactly what the generator writes: running it again into an
// empty folder gives the same files, byte for byte, and no others.

#include <dirent.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

namespace {

std::set<std::string> FilesIn(const std::string& dir) {
    std::set<std::string> names;
    if (DIR* d = opendir(dir.c_str())) {
        while (const dirent* entry = readdir(d)) {
            const std::string name = entry->d_name;
            if (name != "." && name != "..") names.insert(name);
        }
        closedir(d);
    }
    return names;
}

std::string Contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(Assets, RegeneratingGivesTheCommittedBytes) {
    const std::string assets = std::string(getenv("SKYRIG_SOURCE_DIR")) + "/assets";
    const std::string generator = std::string(getenv("SKYRIG_BIN_DIR")) + "/assetgen";
    char pattern[] = "/tmp/skyrig-assets-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string out = pattern;
    ASSERT_EQ(system(("'" + generator + "' '" + out + "'").c_str()), 0);

    const std::set<std::string> committed = FilesIn(assets);
    const std::set<std::string> generated = FilesIn(out);
    EXPECT_EQ(generated, committed);
    EXPECT_EQ(committed.count("skyrig.json"), 1u);
    EXPECT_EQ(committed.count("smoke.bmp"), 1u);
    for (const std::string& name : committed) {
        if (generated.count(name) == 0) continue;
        const std::string a = Contents(assets + "/" + name);
        const std::string b = Contents(out + "/" + name);
        EXPECT_FALSE(a.empty()) << name;
        EXPECT_TRUE(a == b) << name << " differs from the generator's output";
    }
    system(("rm -rf '" + out + "'").c_str());
}

TEST(Assets, GeneratorRefusesABadCommandLineAndAnUnwritableFolder) {
    const std::string generator = std::string(getenv("SKYRIG_BIN_DIR")) + "/assetgen";
    EXPECT_NE(system(("'" + generator + "' 2>/dev/null").c_str()), 0);
    EXPECT_NE(system(("'" + generator + "' /nonexistent-folder/x 2>/dev/null").c_str()), 0);
}

}  // namespace
