// The committed assets/ folder is exactly what the generator writes: running it again into an
// empty folder gives the same files, byte for byte, and no others; the same holds for the
// sample scenes in assets/scenes/. The generator is this build's, or the one SKYRIG_ASSETGEN
// names (the Release build's: its bytes must not depend on the optimiser).

#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "TempDir.h"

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

bool IsFolder(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::string Contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The same names in both folders, and the same bytes in every file; sub-folders are compared
// by the caller.
void ExpectSameFiles(const std::string& committedDir, const std::string& generatedDir) {
    const std::set<std::string> committed = FilesIn(committedDir);
    const std::set<std::string> generated = FilesIn(generatedDir);
    EXPECT_EQ(generated, committed) << committedDir;
    for (const std::string& name : committed) {
        if (generated.count(name) == 0 || IsFolder(committedDir + "/" + name)) continue;
        const std::string a = Contents(committedDir + "/" + name);
        const std::string b = Contents(generatedDir + "/" + name);
        EXPECT_FALSE(a.empty()) << name;
        EXPECT_TRUE(a == b) << name << " differs from the generator's output";
    }
}

std::string Generator() {
    if (const char* named = getenv("SKYRIG_ASSETGEN")) return named;
    return std::string(getenv("SKYRIG_BIN_DIR")) + "/assetgen";
}

class Regenerated : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string generator = Generator();
        ASSERT_FALSE(dir.path().empty());
        out = dir.path();
        ASSERT_EQ(system(("'" + generator + "' '" + out + "'").c_str()), 0);
    }

    const std::string assets = std::string(getenv("SKYRIG_SOURCE_DIR")) + "/assets";
    TempDir dir{"skyrig-assets"};
    std::string out;
};

TEST_F(Regenerated, DemoAssetsAreTheCommittedBytes) {
    ExpectSameFiles(assets, out);
    const std::set<std::string> committed = FilesIn(assets);
    EXPECT_EQ(committed.count("skyrig.json"), 1u);
    EXPECT_EQ(committed.count("smoke.bmp"), 1u);
}

TEST_F(Regenerated, SampleScenesAreTheCommittedBytes) {
    ASSERT_TRUE(IsFolder(out + "/scenes"));
    ExpectSameFiles(assets + "/scenes", out + "/scenes");
    const std::set<std::string> committed = FilesIn(assets + "/scenes");
    for (const char* scene : {"bridge.json", "buggy.json", "pendulums.json", "gears.json",
                              "tower.json", "backdrop.bmp"})
        EXPECT_EQ(committed.count(scene), 1u) << scene;
}

TEST(Assets, GeneratorRefusesABadCommandLineAndAnUnwritableFolder) {
    const std::string generator = Generator();
    EXPECT_NE(system(("'" + generator + "' 2>/dev/null").c_str()), 0);
    EXPECT_NE(system(("'" + generator + "' /nonexistent-folder/x 2>/dev/null").c_str()), 0);
}

}  // namespace
