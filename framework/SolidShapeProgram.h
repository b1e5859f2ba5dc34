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

// Which shapes a program paints. A vertex's colour alpha tells the kind to the program for
// both: 0 a polygon, 1 a circle; the programs for one kind are cheaper per pixel.
enum class SolidShapeKinds { Both = 0, Polygons = 1, Circles = 2 };

// The linked program, built on first use in the current GL context; 0 when the context cannot
// build it (the renderer then draws fills and outlines with the fixed pipeline). The three share
// their attribute slots.
GLuint SolidShapeProgram(SolidShapeKinds kinds = SolidShapeKinds::Both);
