// Bounds on what a scene may ask of the physics library. The library works in single-precision
// floats and asserts (aborting the process) when its collision code loses the precision it
// needs, so every value read from a file is checked against these before it reaches it.
#pragma once

#include <cstddef>

namespace worldsnap {

// Largest magnitude of a coordinate or length: positions, vertices, centres, anchors, radii,
// joint lengths and translation limits, in metres. A float near 1e6 still resolves about
// 0.06 m; far beyond it (an edge from -1e20 to 1e20, a body at -3.4e38) the time-of-impact and
// distance code abort while stepping. The library is tuned for bodies of 0.1 to 10 m, so this
// leaves room for any sensible scene while staying far below where stepping fails.
constexpr float kMaxCoordinate = 1e6f;

// Largest magnitude of a length or a ghost vertex: values the library or the writer derive from
// two points of the region (a pulley's rope from its ground anchor to a body's anchor, a chain's
// ghost vertex extending its end segment) reach a few times kMaxCoordinate, and a file the program
// writes must read back. Still a hundred times below where stepping fails.
constexpr float kMaxLength = 1e7f;

// Largest magnitude of a linear (m/s) or angular (rad/s) velocity, a motor speed included.
constexpr float kMaxSpeed = 1e6f;

// Largest scene file the reader reads; past it the read is refused without reading further.
constexpr size_t kMaxSceneFileBytes = size_t{256} << 20;

// Most values (objects, arrays, members, elements) a scene may hold. Reading costs up to about
// 400 bytes of memory for each (the parse tree, and a body for an empty body object), so this
// bounds a read near 1 GB whatever the file; a scene of 10,000 bodies with their fixtures holds
// well under a million.
constexpr size_t kMaxSceneValues = 2'000'000;

}  // namespace worldsnap
