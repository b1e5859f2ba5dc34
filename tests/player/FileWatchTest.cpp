// The watch on a scene file and its pictures, without a window: a change is reported only once the
// files have stayed the same between two looks, a removed scene is said so, and the pictures the
// scene names are watched with it.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "FileWatch.h"
#include "TempDir.h"

namespace {

// Each write has a length of its own, so that the signature changes even where the clock of the
// file system is coarse.
void Write(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::trunc) << text;
}

class Watch : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(dir.path().empty());
        scene = dir.path() + "/scene.json";
        picture = dir.path() + "/p.png";
        Write(scene, "{}");
        Write(picture, "p");
    }
    TempDir dir{"skyrig-filewatch"};
    std::string scene;
    std::string picture;
};

}  // namespace

TEST_F(Watch, AChangeIsReportedOnceItHasStoppedChangingAndUntilItIsRead) {
    FileWatch watch(scene);
    watch.Read(SignatureOf(scene), {});
    EXPECT_EQ(watch.Look(), FileChange::None);

    Write(scene, "{ }");
    EXPECT_EQ(watch.Look(), FileChange::Settling);
    Write(scene, "{  }");  // still being written
    EXPECT_EQ(watch.Look(), FileChange::Settling);
    EXPECT_EQ(watch.Look(), FileChange::Changed);
    EXPECT_EQ(watch.Look(), FileChange::Changed);  // not read yet

    watch.Read(SignatureOf(scene), {});
    EXPECT_EQ(watch.Look(), FileChange::None);
}

// The scene's version is the one taken before its read: a write made while the file was being
// read is a change.
TEST_F(Watch, AWriteDuringTheReadIsAChange) {
    FileWatch watch(scene);
    const FileSignature beforeRead = SignatureOf(scene);
    Write(scene, "{ \"body\": [] }");
    watch.Read(beforeRead, {});
    EXPECT_EQ(watch.Look(), FileChange::Settling);
    EXPECT_EQ(watch.Look(), FileChange::Changed);
}

TEST_F(Watch, ARemovedSceneIsSaidSoUntilItComesBack) {
    FileWatch watch(scene);
    watch.Read(SignatureOf(scene), {});
    std::filesystem::remove(scene);
    EXPECT_EQ(watch.Look(), FileChange::Settling);
    EXPECT_FALSE(watch.SceneRemoved());
    EXPECT_EQ(watch.Look(), FileChange::Removed);
    EXPECT_TRUE(watch.SceneRemoved());
    EXPECT_EQ(watch.Look(), FileChange::Removed);

    Write(scene, "{ \"world\": {} }");
    EXPECT_EQ(watch.Look(), FileChange::Settling);
    EXPECT_FALSE(watch.SceneRemoved());
    EXPECT_EQ(watch.Look(), FileChange::Changed);
}

// A picture's change is a change of the scene, and the pictures stay under watch when a later
// read of the scene fails; a picture removed (or made) counts as a change too.
TEST_F(Watch, ThePicturesAreWatchedWithTheScene) {
    FileWatch watch(scene);
    watch.Read(SignatureOf(scene), {picture});
    EXPECT_EQ(watch.PicturePaths(), std::vector<std::string>{picture});

    Write(picture, "pp");
    EXPECT_EQ(watch.Look(), FileChange::Settling);
    EXPECT_EQ(watch.Look(), FileChange::Changed);

    Write(scene, "broken");
    watch.ReadFailed(SignatureOf(scene));
    EXPECT_EQ(watch.Look(), FileChange::None);
    std::filesystem::remove(picture);
    EXPECT_EQ(watch.Look(), FileChange::Settling);
    EXPECT_EQ(watch.Look(), FileChange::Changed);
    EXPECT_FALSE(watch.SceneRemoved());

    // A read that names no picture lets it go: the picture's return is no change.
    watch.Read(SignatureOf(scene), {});
    Write(picture, "ppp");
    EXPECT_EQ(watch.Look(), FileChange::None);
}
