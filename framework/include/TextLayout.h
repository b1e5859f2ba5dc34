#pragma once

// Where the text over the world goes, in pixels from the drawing area's top left: the 8 x 13
// bitmap font's lines, the title on the first, the overlay's lines from the second on.
constexpr int k_textLeft = 5;
constexpr int k_textLineHeight = 15;
constexpr int k_titleBaseline = k_textLineHeight;
constexpr int k_overlayTop = k_titleBaseline + k_textLineHeight;
