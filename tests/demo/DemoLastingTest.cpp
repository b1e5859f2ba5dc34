// What outlives a demo (its folder, the target mode, following the platform) lives in the shell's
// current context: another context starts afresh, and the record ends with its context.

#include <gtest/gtest.h>

#include "Shell.h"
#include "SkyrigPlatform.h"

namespace {

TEST(DemoLasting, TheRecordBelongsToTheCurrentContextAndEndsWithIt) {
    skyrig::ShellContext* before = skyrig::CurrentContext();
    skyrig::ShellContext* outer = skyrig::CreateContext();
    skyrig::SetCurrentContext(outer);
    SkyrigPlatform::SetMode(TargetMode::Dynamic);
    SkyrigPlatform::SetFolder("/some/folder");
    SkyrigPlatform::SetFollowsPlatform(true);
    {
        skyrig::ScopedContext inner;
        EXPECT_EQ(SkyrigPlatform::Mode(), TargetMode::None);
        EXPECT_EQ(SkyrigPlatform::Folder(), "");
        EXPECT_FALSE(SkyrigPlatform::FollowsPlatform());
        SkyrigPlatform::SetMode(TargetMode::CycleStatic);
    }
    EXPECT_EQ(skyrig::CurrentContext(), outer);
    EXPECT_EQ(SkyrigPlatform::Mode(), TargetMode::Dynamic);
    EXPECT_EQ(SkyrigPlatform::Folder(), "/some/folder");
    EXPECT_TRUE(SkyrigPlatform::FollowsPlatform());

    skyrig::DestroyContext(outer);
    skyrig::ShellContext* fresh = skyrig::CreateContext();
    skyrig::SetCurrentContext(fresh);
    EXPECT_EQ(SkyrigPlatform::Mode(), TargetMode::None);
    EXPECT_EQ(SkyrigPlatform::Folder(), "");
    skyrig::DestroyContext(fresh);
    skyrig::SetCurrentContext(before);
}

}  // namespace
