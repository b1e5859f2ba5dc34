// The quad an image record without a mesh of its own is drawn with. A person writing a scene by
// hand gives a picture by its centre, angle and scale (or by its four corners); the renderer
// then builds the two triangles from those and the picture's own width-to-height ratio, so every
// record is drawn the same way. The record read from the file keeps no mesh, so writing it gives
// back what the file had.
#pragma once

#include "WorldsnapImage.h"

// True when the record has a mesh from its file ("glVertexPointer" and "glTexCoordPointer").
bool HasOwnMesh(const WorldsnapImage& image);

// True when any of the four corners is not (0, 0).
bool CornersSet(const WorldsnapImage& image);

// Replaces the mesh by a quad of two triangles: through the corners when they are set, else
// placed by center, angle and scale, scale units tall and scale × aspectScale × pictureAspect
// wide. Texture coordinates cover the whole picture, mirrored left to right when flip is set.
void MakeQuadMesh(WorldsnapImage& image, float pictureAspect);
