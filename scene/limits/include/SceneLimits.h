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

// Largest magnitude of a mouse joint's "anchorB", a world point that turns with its body: a body
// in the region (kMaxCoordinate) with the anchor up to kMaxLength from its origin along either of
// its axes puts it at most kMaxCoordinate + sqrt(2) * kMaxLength from 0 along x or y.
constexpr float kMaxMouseAnchorPoint = 2e7f;

// Largest magnitude of a linear (m/s) or angular (rad/s) velocity, a motor speed included.
constexpr float kMaxSpeed = 1e6f;

// Largest scene file the reader reads; past it the read is refused without reading further.
constexpr size_t kMaxSceneFileBytes = size_t{256} << 20;

// Most values (objects, arrays, members, elements) a scene may hold. The parse tree costs some
// 30 bytes for each; a scene of 10,000 bodies with their fixtures holds about 400,000.
constexpr size_t kMaxSceneValues = 2'000'000;

// Most bodies, fixtures, joints and chain edges a scene may make. Each costs the physics library
// up to about 400 bytes (a body 192, a joint or a circle fixture with its broad-phase proxy
// near 400), so together with the parse tree a read stays under about 150 MB whatever the file.
// A scene written by hand or by the writer holds some 20 values per object, so the value bound
// above comes first for any such scene; this one refuses only files of bare objects (a million
// empty bodies in 3 MB).
constexpr size_t kMaxSceneObjects = 200'000;

// Most warnings a read lists; past them one last line says how many more there were, so that a
// file of a million skipped entries costs no more than a few of them.
constexpr size_t kMaxListedWarnings = 1000;

}  // namespace worldsnap
