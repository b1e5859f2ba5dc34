#pragma once

// The handles Edit mode draws over the world for what is selected: the anchors of a selected
// body's joints (or of a selected joint), the centre and four corners of its pictures (or of a
// selected picture), and the rotation handle of the first selected body. Each is found where the
// document places it (not where the world happens to be), and dragging one is one edit of the
// document, made again from the drag's start at every move.

#include <box2d/box2d.h>

#include <string>
#include <vector>

#include "EditSelection.h"
#include "SceneDocument.h"

class DebugDraw;

namespace skyrig {

enum class MarkerKind { AnchorA, AnchorB, PictureCentre, PictureCorner, RotationHandle };

struct EditMarker {
    MarkerKind kind = MarkerKind::PictureCentre;
    // The joint, the picture, or the body the handle turns.
    authoring::ItemRef item;
    // A corner: 0 bottom-left, 1 bottom-right, 2 top-right, 3 top-left.
    int corner = -1;
    b2Vec2 world{0.0f, 0.0f};
};

// World units per window pixel in the present view.
float EditUnitsPerPixel();

// The markers of the selection, at a view of `unitsPerPixel` (the handle's stem is so many
// pixels long). `sceneFolder` is where picture files are looked for (their width and height
// place the corners).
std::vector<EditMarker> CollectEditMarkers(const authoring::SceneDocument& document,
                                           const EditSelection& selection, float unitsPerPixel);

// The marker nearest p within the grab distance; false when none is.
bool EditMarkerAt(const std::vector<EditMarker>& markers, b2Vec2 p, float unitsPerPixel,
                  EditMarker* found);

void DrawEditMarkers(DebugDraw& draw, const authoring::SceneDocument& document,
                     const std::vector<EditMarker>& markers, float unitsPerPixel);

// Moves the marker (an anchor or a picture's marker) to world point p, as one edit of the
// document: an anchor or a centre goes there (on the 0.1 m grid with `snap`); a corner scales
// the picture about its centre, keeping its aspect unless `freeAspect` (then "aspectScale"
// changes), its height (and width) on 0.1 m with `snap`.
authoring::EditResult DragEditMarker(authoring::SceneDocument& document, const EditMarker& marker,
                                     b2Vec2 p, bool snap, bool freeAspect);

// A picture file's width over its height, by the name an image record gives it (relative to the
// scene file's folder); 1 when it cannot be read. Read once per file and change of the file.
float PictureAspect(const std::string& scenePath, const std::string& file);

}  // namespace skyrig
