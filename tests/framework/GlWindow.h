#pragma once

// A real GL window (under the test's private Xvfb) for drawing tests that read pixels back.

#include <GL/freeglut.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <array>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

struct Rgb {
    int r, g, b;
};

class GlWindow {
public:
    static constexpr int k_width = 1200;
    static constexpr int k_height = 480;

    // Opens the window once per process and makes it current.
    static void Open() {
        static bool opened = false;
        if (opened) return;
        int argc = 1;
        char name[] = "framework-gl-test";
        char* argv[] = {name, nullptr};
        glutInit(&argc, argv);
        glutInitDisplayMode(GLUT_RGBA | GLUT_DOUBLE);
        glutInitWindowSize(k_width, k_height);
        glutCreateWindow("framework-gl-test");
        glutDisplayFunc([] {});
        // Let the window map and take its size.
        for (int i = 0; i < 20; ++i) glutMainLoopEvent();
        opened = true;
    }

    // Clears to a colour and sets a projection where one world unit is one pixel, origin at the
    // bottom left.
    static void Reset(float grey = 0.0f) {
        glViewport(0, 0, k_width, k_height);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        gluOrtho2D(0, k_width, 0, k_height);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glDisable(GL_BLEND);
        glClearColor(grey, grey, grey, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
    }

    // Pixel at (x, y) with y measured from the bottom (GL's convention), from the back buffer.
    static Rgb Pixel(int x, int y) {
        unsigned char p[3] = {0, 0, 0};
        glReadBuffer(GL_BACK);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(x, y, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, p);
        return Rgb{p[0], p[1], p[2]};
    }

    // The whole back buffer, rows from the top of the window down.
    static std::vector<Rgb> Frame() {
        std::vector<unsigned char> raw(size_t(k_width) * k_height * 3);
        glReadBuffer(GL_BACK);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, k_width, k_height, GL_RGB, GL_UNSIGNED_BYTE, raw.data());
        std::vector<Rgb> frame(size_t(k_width) * k_height);
        for (int y = 0; y < k_height; ++y)
            for (int x = 0; x < k_width; ++x) {
                const unsigned char* p = &raw[(size_t(k_height - 1 - y) * k_width + x) * 3];
                frame[size_t(y) * k_width + x] = Rgb{p[0], p[1], p[2]};
            }
        return frame;
    }
};

// Rows (from the top) holding at least one pixel of the given colour, within +-tolerance.
inline std::vector<int> RowsWithColour(const std::vector<Rgb>& frame, Rgb c, int tolerance,
                                       int xMin = 0, int xMax = GlWindow::k_width) {
    std::vector<int> rows;
    for (int y = 0; y < GlWindow::k_height; ++y)
        for (int x = xMin; x < xMax; ++x) {
            const Rgb& p = frame[size_t(y) * GlWindow::k_width + x];
            if (std::abs(p.r - c.r) <= tolerance && std::abs(p.g - c.g) <= tolerance &&
                std::abs(p.b - c.b) <= tolerance) {
                rows.push_back(y);
                break;
            }
        }
    return rows;
}

// Bands of consecutive rows: (first, last) pairs.
inline std::vector<std::array<int, 2>> Bands(const std::vector<int>& rows) {
    std::vector<std::array<int, 2>> bands;
    for (int y : rows) {
        if (!bands.empty() && bands.back()[1] == y - 1)
            bands.back()[1] = y;
        else
            bands.push_back({y, y});
    }
    return bands;
}

// Runs the leak check when the tests are done, while the GL driver is still loaded: at exit the
// driver is unloaded first and its own allocations could no longer be attributed to it.
class LeakCheckWhileGlLoaded : public ::testing::Environment {
public:
    void TearDown() override {
#if defined(__SANITIZE_ADDRESS__)
        __lsan_do_leak_check();
#endif
    }
};
inline ::testing::Environment* const g_leakCheckWhileGlLoaded =
    ::testing::AddGlobalTestEnvironment(new LeakCheckWhileGlLoaded);
