// One real GL window per test program (inside the test's private Xvfb), for drawing tests that
// read pixels back. GLUT initialises once per process, so the window opens once, at the size the
// program asks for first. Under AddressSanitizer the leak check runs when the tests are done, while
// the GL driver is still loaded: at exit the driver is unloaded first, and its own allocations
// could then no longer be told apart from ours by the suppressions.
#pragma once

#include <GL/freeglut.h>
#include <gtest/gtest.h>

#include <cstddef>
#include <ostream>
#include <vector>

#include "Rgb.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

class GlTestWindow {
public:
    // Opens the double-buffered window and makes it current; calls after the first change nothing.
    static void Open(int width, int height, const char* title) {
        if (s_width != 0) return;
        int argc = 1;
        char name[] = "skyrig-gl-test";
        char* argv[] = {name, nullptr};
        glutInit(&argc, argv);
        glutInitDisplayMode(GLUT_RGBA | GLUT_DOUBLE);
        glutInitWindowSize(width, height);
        glutCreateWindow(title);
        glutDisplayFunc([] {});
        // Let the window map and take its size.
        for (int i = 0; i < 20; ++i) glutMainLoopEvent();
        s_width = width;
        s_height = height;
    }

    static int Width() { return s_width; }
    static int Height() { return s_height; }

    // Clears to a grey and shows the world rectangle [left, right] × [bottom, top] over the whole
    // window: an orthographic projection, identity model-view. Other GL state is left as it is.
    static void ClearAndShow(double left, double right, double bottom, double top,
                             float grey = 0.0f) {
        glViewport(0, 0, s_width, s_height);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(left, right, bottom, top, -1.0, 1.0);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glClearColor(grey, grey, grey, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        s_left = left;
        s_right = right;
        s_bottom = bottom;
        s_top = top;
    }

    // Pixel at (x, y) with y measured from the bottom (GL's convention), from the back buffer.
    static Rgb Pixel(int x, int y) {
        unsigned char p[3] = {0, 0, 0};
        glReadBuffer(GL_BACK);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(x, y, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, p);
        return Rgb{p[0], p[1], p[2]};
    }

    // Pixel under a world point of the rectangle last shown.
    static Rgb PixelAt(double x, double y) {
        return Pixel(static_cast<int>((x - s_left) / (s_right - s_left) * s_width),
                     static_cast<int>((y - s_bottom) / (s_top - s_bottom) * s_height));
    }

    // The whole back buffer, rows from the top of the window down.
    static std::vector<Rgb> Frame() {
        std::vector<unsigned char> raw(std::size_t(s_width) * s_height * 3);
        glReadBuffer(GL_BACK);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, s_width, s_height, GL_RGB, GL_UNSIGNED_BYTE, raw.data());
        std::vector<Rgb> frame(std::size_t(s_width) * s_height);
        for (int y = 0; y < s_height; ++y)
            for (int x = 0; x < s_width; ++x) {
                const unsigned char* p = &raw[(std::size_t(s_height - 1 - y) * s_width + x) * 3];
                frame[std::size_t(y) * s_width + x] = Rgb{p[0], p[1], p[2]};
            }
        return frame;
    }

private:
    static inline int s_width = 0;
    static inline int s_height = 0;
    static inline double s_left = 0, s_right = 1, s_bottom = 0, s_top = 1;
};

#if defined(__SANITIZE_ADDRESS__)
class LeakCheckWhileGlLoaded : public ::testing::Environment {
public:
    void TearDown() override { __lsan_do_leak_check(); }
};
inline ::testing::Environment* const g_leakCheckWhileGlLoaded =
    ::testing::AddGlobalTestEnvironment(new LeakCheckWhileGlLoaded);
#endif
