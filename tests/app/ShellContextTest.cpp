// The shell's context: which one is current, what a scoped one replaces and gives back, and the
// picture cache that follows it. No window.
#include <gtest/gtest.h>

#include "PictureTextureCache.h"
#include "Shell.h"

using namespace skyrig;

TEST(ShellContext, ScopedContextIsFreshAndGivesThePreviousOneBack) {
    Shell().testIndex = 7;
    Shell().notice = "outer";
    skyrig::ShellContext* const outer = skyrig::CurrentContext();
    ASSERT_NE(outer, nullptr);
    {
        skyrig::ScopedContext scoped;
        EXPECT_NE(skyrig::CurrentContext(), outer);
        EXPECT_EQ(Shell().testIndex, 0);
        EXPECT_EQ(Shell().notice, "");
        Shell().testIndex = 3;
    }
    EXPECT_EQ(skyrig::CurrentContext(), outer);
    EXPECT_EQ(Shell().testIndex, 7);
    EXPECT_EQ(Shell().notice, "outer");
}

TEST(ShellContext, PictureCacheFollowsTheCurrentContext) {
    Shell();  // a context is current
    PictureTextureCache* const outerCache = &CurrentPictureTextures();
    outerCache->refusals["outer.png"] = "not a picture";
    {
        skyrig::ScopedContext scoped;
        EXPECT_NE(&CurrentPictureTextures(), outerCache);
        EXPECT_EQ(CurrentPictureTextures().refusals.count("outer.png"), 0u);
        CurrentPictureTextures().refusals["inner.png"] = "truncated";
    }
    EXPECT_EQ(&CurrentPictureTextures(), outerCache);
    EXPECT_EQ(outerCache->refusals.count("inner.png"), 0u);
    outerCache->refusals.clear();
}

TEST(ShellContext, DestroyingTheCurrentContextLeavesNoneAndTheLibraryCache) {
    skyrig::ShellContext* const previous = skyrig::CurrentContext();
    skyrig::SetCurrentContext(nullptr);
    PictureTextureCache* const libraryCache = &CurrentPictureTextures();

    skyrig::ShellContext* const made = skyrig::CreateContext();
    EXPECT_EQ(skyrig::CurrentContext(), made);
    EXPECT_NE(&CurrentPictureTextures(), libraryCache);
    // A second one made while the first is current does not take its place.
    skyrig::ShellContext* const second = skyrig::CreateContext();
    EXPECT_EQ(skyrig::CurrentContext(), made);
    skyrig::DestroyContext(second);
    EXPECT_EQ(skyrig::CurrentContext(), made);

    skyrig::DestroyContext();
    EXPECT_EQ(skyrig::CurrentContext(), nullptr);
    EXPECT_EQ(&CurrentPictureTextures(), libraryCache);
    skyrig::SetCurrentContext(previous);
}
