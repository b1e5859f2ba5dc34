#pragma once

// Runs bin/skyrig-headless on the committed scene and reads back its per-frame CSV, sampling the
// driver's resident memory while it runs.

#include <string>
#include <vector>

struct FrameRow {
    int step;
    float x, y, angle, vx, vy, omega;
    float powerA, powerB, rotary;
    int targetType, targetIndex;
    float targetX, targetY, dynX, dynY;
    float viewX, viewY, zoom;  // the shell's view after the frame
};

struct HeadlessResult {
    int exitStatus = -1;  // the driver's exit status; -1 when it did not exit normally
    std::vector<FrameRow> rows;
    std::vector<long> rssKiB;  // resident set size, sampled about every 200 ms
    std::string error;         // why the run could not be made or read, if it could not
};

// Runs the driver with the given frame count and key list ("" for none), in the folder of the
// committed assets.
HeadlessResult RunHeadless(int steps, const std::string& keys);

// Key list pressing `key` before each of the given frames.
std::string KeysAt(const std::string& key, const std::vector<int>& frames);

// Number of static targets in the committed scene.
int CommittedTargetCount();
