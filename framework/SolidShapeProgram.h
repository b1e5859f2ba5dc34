// The GLSL 1.20 program that paints a solid shape's fill and outline in one pass: polygons by
// their edge equations, circles (the renderer's 16-gon) as one quad with their axis line.
#pragma once

#include <GL/gl.h>

// Attribute slots of the program, bound before linking (0 is gl_Vertex).
enum SolidShapeAttribute : GLuint {
    k_attribA = 1,
    k_attribB = 2,
    k_attribC = 3,
    k_attribD = 4,
};

// The linked program, built on first use in the current GL context; 0 when the context cannot
// build it (the renderer then draws fills and outlines with the fixed pipeline).
GLuint SolidShapeProgram();
