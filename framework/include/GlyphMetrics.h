// The measures of the font every overlay text is drawn in, GLUT's 8 x 13 bitmap font: its cells
// are 8 pixels wide and its glyphs reach 11 pixels above the baseline and 2 below it.
#pragma once

constexpr int kGlyphWidth = 8;
constexpr int kGlyphAscent = 11;
constexpr int kGlyphDescent = 2;
