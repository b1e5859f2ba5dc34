// The checks a record's triangle mesh passes before anything reads it: a mesh from a file may be
// empty or refer to points it does not have, and drawing such a mesh would read outside its
// arrays. No GL.
#pragma once

#include "WorldsnapImage.h"

// True when every index names one of the record's points (vacuously true without indices).
bool IndicesWithinPoints(const WorldsnapImage& image);

// True when the record has points, texture coordinates and indices, and every index is in range.
bool MeshDrawable(const WorldsnapImage& image);
