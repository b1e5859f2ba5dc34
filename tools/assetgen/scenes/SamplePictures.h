#pragma once

// The pictures of the sample scenes, drawn procedurally and deterministically like the demo's,
// each at most 128 pixels a side; written beside the scenes, which name them by file name.

#include <vector>

#include "Pictures.h"

std::vector<NamedPicture> MakeSamplePictures();
