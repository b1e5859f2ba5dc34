// Reading back the frame just drawn, for screenshots and for drivers and tests that look at it.
#include <GL/gl.h>

#include <algorithm>

#include "Shell.h"

namespace skyrig {

std::vector<uint8_t> ReadWindowPixels() {
    const int width = Shell().width;
    const int height = Shell().height;
    const size_t row = static_cast<size_t>(width) * 3;
    std::vector<uint8_t> bottomUp(row * height);
    glFinish();
    // The back buffer keeps the last frame after the swap (Mesa copies it to the window); the
    // front buffer of a window without a compositor reads back empty under Xvfb.
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, bottomUp.data());
    std::vector<uint8_t> topDown(bottomUp.size());
    for (int y = 0; y < height; ++y)
        std::copy(bottomUp.begin() + (height - 1 - y) * row, bottomUp.begin() + (height - y) * row,
                  topDown.begin() + y * row);
    return topDown;
}

}  // namespace skyrig
