// The framework's drawing tests draw in window pixels: a 1200 × 480 window whose world unit is one
// pixel, origin at the bottom left; and scans of its frame for rows of a colour.
#pragma once

#include <array>
#include <cstddef>
#include <cstdlib>
#include <vector>

#include "GlTestWindow.h"

inline void OpenPixelWindow() {
    GlTestWindow::Open(1200, 480, "framework-gl-test");
}

// Clears to a grey, blending off, one world unit per pixel.
inline void ResetPixelView(float grey = 0.0f) {
    GlTestWindow::ClearAndShow(0, GlTestWindow::Width(), 0, GlTestWindow::Height(), grey);
    glDisable(GL_BLEND);
}

// Rows (from the top) holding at least one pixel of the given colour, within +-tolerance, among
// the columns xMin up to xMax (the window's width when negative).
inline std::vector<int> RowsWithColour(const std::vector<Rgb>& frame, Rgb c, int tolerance,
                                       int xMin = 0, int xMax = -1) {
    const int width = GlTestWindow::Width();
    if (xMax < 0) xMax = width;
    std::vector<int> rows;
    for (int y = 0; y < GlTestWindow::Height(); ++y)
        for (int x = xMin; x < xMax; ++x) {
            const Rgb& p = frame[std::size_t(y) * width + x];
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
