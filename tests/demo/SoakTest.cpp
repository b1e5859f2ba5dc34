// A long run through all three target modes with a bomb every 500 frames: the driver must finish
// cleanly, the platform's state must stay finite, and memory must stay flat after warm-up.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "HeadlessRun.h"

namespace {

long Median(std::vector<long> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

TEST(Soak, HundredThousandFramesWithBombsInEveryMode) {
    const int steps = 100000;
    std::vector<int> bombs;
    for (int frame = 500; frame < steps; frame += 500) bombs.push_back(frame);
    const std::string keys = KeysAt("space", bombs) + ",a@33000,a@66000";
    const HeadlessResult run = RunHeadless(steps, keys);
    ASSERT_TRUE(run.error.empty()) << run.error;
    ASSERT_EQ(run.exitStatus, 0);
    ASSERT_EQ(static_cast<int>(run.rows.size()), steps);
    for (const FrameRow& row : run.rows)
        ASSERT_TRUE(std::isfinite(row.x) && std::isfinite(row.y) && std::isfinite(row.angle) &&
                    std::isfinite(row.vx) && std::isfinite(row.vy) && std::isfinite(row.omega))
            << "frame " << row.step;
    EXPECT_EQ(run.rows[20000].targetType, 0);
    EXPECT_EQ(run.rows[50000].targetType, 1);
    EXPECT_EQ(run.rows[90000].targetType, 2);

    // Memory: the median of the samples in the second fifth of the run (after warm-up) against
    // the median of the last fifth.
    const size_t n = run.rssKiB.size();
    ASSERT_GE(n, 20u);
    const std::vector<long> early(run.rssKiB.begin() + n / 5, run.rssKiB.begin() + 2 * n / 5);
    const std::vector<long> late(run.rssKiB.begin() + 4 * n / 5, run.rssKiB.end());
    const long before = Median(early), after = Median(late);
    printf(
        "soak: %zu memory samples; resident %ld KiB after warm-up, %ld KiB at the end, peak %ld\n",
        n, before, after, *std::max_element(run.rssKiB.begin(), run.rssKiB.end()));
    EXPECT_LT(after, before + before / 20 + 2048) << "memory grew during the run";
}

}  // namespace
