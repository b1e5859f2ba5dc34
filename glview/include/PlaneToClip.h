// Where the current GL matrices take a point of the plane z = 0: the 2D part of projection x
// model-view, for the batches that place their geometry on the CPU and leave out what misses the
// view. Needs a current GL context.
#pragma once

#include <GL/gl.h>

struct PlaneToClip {
    // x' = xx x + xy y + xw, y' = yx x + yy y + yw, in clip coordinates (-1 to 1 across the view).
    float xx, xy, xw, yx, yy, yw;
};

inline PlaneToClip CurrentPlaneToClip() {
    GLfloat projection[16], modelview[16];
    glGetFloatv(GL_PROJECTION_MATRIX, projection);
    glGetFloatv(GL_MODELVIEW_MATRIX, modelview);
    // Both matrices are column-major.
    auto product = [&](int row, int column) {
        float sum = 0.0f;
        for (int k = 0; k < 4; ++k) sum += projection[k * 4 + row] * modelview[column * 4 + k];
        return sum;
    };
    return {product(0, 0), product(0, 1), product(0, 3),
            product(1, 0), product(1, 1), product(1, 3)};
}
