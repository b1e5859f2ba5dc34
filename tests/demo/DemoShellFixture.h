#pragma once

// The demo in the real shell, started once per process in the test's private Xvfb, running a
// table of two demo rows. Frames are run as the headless driver runs them and pictures are read
// back from the window.

#include <GL/freeglut.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "Shell.h"
#include "ShellFrames.h"
#include "SkyrigPlatform.h"

constexpr int k_width = 1024;
constexpr int k_height = 768;
constexpr int k_viewWidth = k_width - skyrig::k_panelWidth;

// Modifier keys the shell sees.
extern int g_modifiers;

std::string AssetsDir();

// Switches as the shell held them right after start-up.
extern Settings g_startSettings;

using Frame = std::vector<unsigned char>;  // RGB, rows from the top

Frame ReadFrame();

// Pixels of the world area that differ between two frames, and how many of those show `colour`
// in `after`.
struct Difference {
    int changed = 0;
    int inColour = 0;
};
Difference Compare(const Frame& before, const Frame& after, const std::vector<Rgb>& colours);

// Window pixel of a world point at the start-up view (centre (0, 20), zoom 1).
void WorldToPixel(const b2Vec2& p, int* x, int* y);

// Each test starts with the start-up view, the demo's start switches, mode none, following off
// and the help hidden.
class DemoShellTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A fresh demo with the smoke's random numbers started alike, run for `frames` frames.
    static Frame FreshRun(const Settings& settings, int frames, bool bombTheCrates = false);
    static constexpr int k_bombFrames = 4;

    static SkyrigPlatform* Demo() { return dynamic_cast<SkyrigPlatform*>(skyrig::Shell().test); }
};
