// The markers of Edit mode: joint anchors, picture centres and corners, the rotation handle; where
// the document places them, how they are drawn and picked, and the edit a drag of one makes.
#include "EditMarkers.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <system_error>

#include "PictureFile.h"
#include "Render.h"
#include "SceneKeys.h"
#include "Shell.h"

namespace skyrig {

namespace {

using authoring::ItemRef;

// Grid step in world units for `snap`; `Snapped` rounds each value to the nearest multiple of it.
constexpr float k_snapDistance = 0.1f;
// Sizes on the screen, in pixels.
constexpr float k_markerHalfPixels = 4.0f;
// Pick radius in pixels. It is turned into world units with the view's units-per-pixel, so
// grabbing feels the same at any zoom. It also decides when a picture centre counts as sitting on
// its body's origin.
constexpr float k_grabPixels = 7.0f;
// Handle distance from the body origin along the body's own x axis, in pixels, so the handle turns
// with the body and keeps its length on screen.
constexpr float k_handleStemPixels = 45.0f;
constexpr float k_handleRadiusPixels = 5.0f;
// Below this a picture has no size left to scale from.
constexpr float k_smallestScale = 1e-3f;

const b2Color k_anchorColour(0.3f, 0.9f, 1.0f);
const b2Color k_pictureColour(1.0f, 0.45f, 0.9f);
const b2Color k_handleColour(1.0f, 0.75f, 0.2f);

// std::round sends halves away from zero. For example, 1.24 / 0.1 = 12.4, which rounds to 12 and
// gives 1.2 (within float precision).
float Snapped(float value) {
    return std::round(value / k_snapDistance) * k_snapDistance;
}

// Rounds each coordinate on its own, so a point lands on the square grid of whatever frame it is
// given in.
b2Vec2 Snapped(b2Vec2 p) {
    return b2Vec2(Snapped(p.x), Snapped(p.y));
}

// A body's frame as the document places it; false for an index the document does not hold.
bool BodyFrame(const authoring::SceneDocument& document, int body, b2Transform* frame) {
    // `frame` is left untouched on false, so a caller that set it to identity beforehand keeps the
    // world frame.
    if (body < 0 || body >= document.BodyCount()) return false;
    frame->Set(document.BodyPosition(body), document.BodyAngle(body));
    return true;
}

// A picture record as its quad places it, in the frame of its body (or the world's).
struct PictureQuad {
    b2Transform frame;
    b2Vec2 center;
    float angle;
    // Full height of the quad: `HalfHeight` is half of it.
    float scale;
    // Extra factor on the width on top of the file's aspect; 1 keeps the file's proportions.
    float aspectScale;
    float aspect;  // the picture file's width over its height
    // Drawn from its mesh or its corners: centre and scale are only carried along.
    bool drawnOtherwise;

    float HalfHeight() const { return 0.5f * scale; }
    // With scale 2, aspect 1.5 and aspectScale 1, the half height is 1 and the half width is 1.5.
    float HalfWidth() const { return 0.5f * scale * aspectScale * aspect; }
    // Corner c's offset from the centre, in the picture's own axes.
    b2Vec2 CornerOffset(int c) const {
        // Corner 0 gives (-w,-h), 1 gives (+w,-h), 2 gives (+w,+h) and 3 gives (-w,+h), so the
        // corners run around the quad in order.
        const float sx = (c == 0 || c == 3) ? -1.0f : 1.0f;
        const float sy = c < 2 ? -1.0f : 1.0f;
        return b2Vec2(sx * HalfWidth(), sy * HalfHeight());
    }
    b2Vec2 CornerInWorld(int c) const {
        // The offset is turned by the picture's angle, added to the centre, and then carried
        // through the body's frame into world coordinates.
        return b2Mul(frame, center + b2Mul(b2Rot(angle), CornerOffset(c)));
    }
};

PictureQuad QuadOf(const authoring::SceneDocument& document, int image) {
    const ItemRef item = ItemRef::Image(image);
    PictureQuad q;
    q.frame.SetIdentity();
    // A picture with no body (-1) or with an index the document lacks keeps the identity frame, so
    // its centre is read as a world point.
    BodyFrame(document, document.IntOf(item, "body", -1), &q.frame);
    q.center = document.VectorOf(item, "center", b2Vec2_zero);
    q.angle = document.FloatOf(item, "angle", 0.0f);
    // A record without "scale" reads as 0, which falls below `k_smallestScale`, so it gets a
    // centre marker but no corners.
    q.scale = document.FloatOf(item, "scale", 0.0f);
    q.aspectScale = document.FloatOf(item, "aspectScale", 1.0f);
    q.aspect = PictureAspect(document.Path(), document.StringOf(item, "file", ""));
    // Either key alone marks the picture as not sized by its scale and aspect.
    q.drawnOtherwise = document.Has(item, "glVertexPointer") || document.Has(item, "corners");
    return q;
}

// Markers with NaN or infinite positions are dropped, so they are never drawn or picked.
bool Finite(b2Vec2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

// True only for a joint kind whose key list holds "anchorA"; an unknown type name gives false.
bool HasAnchors(const std::string& jointType) {
    const worldsnap::SceneObjectKind* kind = worldsnap::jointKind(jointType);
    if (!kind) return false;
    return std::any_of(kind->keys.begin(), kind->keys.end(), [](const worldsnap::SceneKey& k) {
        return std::string(k.name) == "anchorA";
    });
}

void AddJointMarkers(const authoring::SceneDocument& document, const EditSelection& selection,
                     std::vector<EditMarker>& out) {
    // Computed once, outside the joint loop.
    const std::vector<int> bodies = selection.Bodies();
    auto selected = [&](int body) {
        return std::find(bodies.begin(), bodies.end(), body) != bodies.end();
    };
    for (int j = 0; j < document.JointCount(); ++j) {
        const ItemRef joint = ItemRef::Joint(j);
        const int a = document.IntOf(joint, "bodyA", -1);
        const int b = document.IntOf(joint, "bodyB", -1);
        // A joint shows its anchors when it is selected itself or when either of its bodies is.
        if (!selection.Contains(joint) && !selected(a) && !selected(b)) continue;
        if (!HasAnchors(document.JointType(j))) continue;
        b2Transform frameA, frameB;
        // Both bodies must exist in the document; otherwise the joint gets no markers at all.
        if (!BodyFrame(document, a, &frameA) || !BodyFrame(document, b, &frameB)) continue;
        EditMarker m;
        m.item = joint;
        m.kind = MarkerKind::AnchorA;
        // Anchors are stored in their body's local frame and placed in the world here. The same
        // marker is then reused for anchor B after the copy is pushed.
        m.world = b2Mul(frameA, document.VectorOf(joint, "anchorA", b2Vec2_zero));
        if (Finite(m.world)) out.push_back(m);
        m.kind = MarkerKind::AnchorB;
        m.world = b2Mul(frameB, document.VectorOf(joint, "anchorB", b2Vec2_zero));
        if (Finite(m.world)) out.push_back(m);
    }
}

void AddPictureMarkers(const authoring::SceneDocument& document, const EditSelection& selection,
                       float unitsPerPixel, std::vector<EditMarker>& out) {
    const std::vector<int> bodies = selection.Bodies();
    for (int i = 0; i < document.ImageCount(); ++i) {
        const ItemRef image = ItemRef::Image(i);
        const int body = document.IntOf(image, "body", -1);
        // The `body >= 0` check means a picture fixed in the world is shown only through its own
        // selection.
        const bool onSelected =
            body >= 0 && std::find(bodies.begin(), bodies.end(), body) != bodies.end();
        if (!onSelected && !selection.Contains(image)) continue;
        const PictureQuad q = QuadOf(document, i);
        EditMarker m;
        m.item = image;
        // The centre first: where a tiny picture's corners meet it, the centre is picked. A centre
        // on its body's origin, where the body is grabbed, is offered only while the picture
        // itself is selected.
        m.kind = MarkerKind::PictureCentre;
        m.world = b2Mul(q.frame, q.center);
        // The centre is measured in the body's frame, so its length is its distance from the body
        // origin.
        const bool onOrigin = onSelected && q.center.Length() < k_grabPixels * unitsPerPixel &&
                              !selection.Contains(image);
        if (Finite(m.world) && !onOrigin) out.push_back(m);
        // This check comes after the centre is pushed, so a too-small picture keeps its centre
        // marker and loses only its corners.
        if (q.scale < k_smallestScale) continue;
        m.kind = MarkerKind::PictureCorner;
        for (int c = 0; c < 4; ++c) {
            m.corner = c;
            m.world = q.CornerInWorld(c);
            if (Finite(m.world)) out.push_back(m);
        }
    }
}

// Axis-aligned square of side 2*half around the centre, in world units.
void Square(DebugDraw& draw, b2Vec2 centre, float half, const b2Color& colour) {
    const b2Vec2 corners[4] = {centre + b2Vec2(-half, -half), centre + b2Vec2(half, -half),
                               centre + b2Vec2(half, half), centre + b2Vec2(-half, half)};
    draw.DrawSolidPolygon(corners, 4, colour);
}

// A corner dragged to p (in the picture's frame): the new "scale" and, with a free aspect, the
// new "aspectScale".
authoring::EditResult DragCorner(authoring::SceneDocument& document, const EditMarker& marker,
                                 b2Vec2 p, bool snap, bool freeAspect) {
    const ItemRef image = marker.item;
    const PictureQuad q = QuadOf(document, image.index);
    if (q.drawnOtherwise)
        return authoring::EditResult::Refused(
            "this picture is drawn from its mesh or corners; its scale does not size it");
    // The world point is brought into the picture's own axes: the body frame is undone, the centre
    // subtracted, and the picture's turn undone.
    const b2Vec2 local = b2MulT(b2Rot(q.angle), b2MulT(q.frame, p) - q.center);
    const b2Vec2 from = q.CornerOffset(marker.corner);
    if (!freeAspect) {
        // Along the corner's diagonal: the picture grows or shrinks as a whole.
        const float along = b2Dot(local, from) / b2Dot(from, from);
        float scale = q.scale * along;
        if (snap) scale = Snapped(scale);
        // Written as !(>=) so that NaN, from a zero diagonal, is refused as well.
        if (!(scale >= k_smallestScale))
            return authoring::EditResult::Refused(
                "a picture's corner cannot pass its centre: its height must stay above 0");
        return document.SetFloat(image, "scale", scale);
    }
    // The picture stays centred. A corner dragged to (x,y) makes it 2|x| wide and 2|y| tall, so
    // crossing the centre line mirrors the picture instead of flipping it.
    float height = 2.0f * std::fabs(local.y);
    float width = 2.0f * std::fabs(local.x);
    if (snap) {
        height = Snapped(height);
        width = Snapped(width);
    }
    if (!(height >= k_smallestScale) || !(width >= k_smallestScale))
        return authoring::EditResult::Refused(
            "a picture's corner cannot reach its centre line: its width and height must stay "
            "above 0");
    // Checked before either value is set, so that a refusal leaves both as they were.
    const float aspectScale = width / (height * q.aspect);
    if (!std::isfinite(aspectScale) || !(aspectScale > 0.0f))
        return authoring::EditResult::Refused("the picture's width cannot be made from there");
    authoring::EditResult result = document.SetFloat(image, "scale", height);
    // "aspectScale" is written only when the "scale" write succeeded.
    if (result) result = document.SetFloat(image, "aspectScale", aspectScale);
    return result;
}

}  // namespace

float EditUnitsPerPixel() {
    constexpr int k_span = 100;
    // Maps a 100-pixel horizontal span into the world and divides by it, giving world units per
    // pixel along x.
    return (ScreenToWorld(k_span, 0).x - ScreenToWorld(0, 0).x) / float(k_span);
}

float PictureAspect(const std::string& scenePath, const std::string& file) {
    struct Known {
        std::filesystem::file_time_type written;
        float aspect;
    };
    // Kept in the shell's context, per file and its last write.
    auto& known = ProgramRecord<std::map<std::string, Known>>();
    // No file name gives 1 without touching the disk or the cache.
    if (file.empty()) return 1.0f;
    const std::string folder = std::filesystem::path(scenePath).parent_path().string();
    const std::string path = PathInFolder(folder, file);
    std::error_code error;
    const auto written = std::filesystem::last_write_time(path, error);
    // A file whose write time cannot be read gives 1 and is not cached, so it is tried again next
    // time.
    if (error) return 1.0f;
    const auto found = known.find(path);
    // A cached aspect is reused only while the file's write time is unchanged.
    if (found != known.end() && found->second.written == written) return found->second.aspect;
    PictureData picture;
    std::string reason;
    float aspect = 1.0f;
    if (LoadPictureFile(path, &picture, &reason) && picture.height > 0)
        aspect = float(picture.width) / float(picture.height);
    // A failed load is cached as 1 as well, so it is not retried until the file is written again.
    known[path] = Known{written, aspect};
    return aspect;
}

std::vector<EditMarker> CollectEditMarkers(const authoring::SceneDocument& document,
                                           const EditSelection& selection, float unitsPerPixel) {
    std::vector<EditMarker> markers;
    AddJointMarkers(document, selection, markers);
    // Order matters for picking: ties go to the marker that comes first, so anchors come before
    // pictures and the handle comes last.
    AddPictureMarkers(document, selection, unitsPerPixel, markers);
    const std::vector<int> bodies = selection.Bodies();
    b2Transform frame;
    // Only the first selected body gets the handle, and only if the document holds it.
    if (!bodies.empty() && BodyFrame(document, bodies.front(), &frame)) {
        EditMarker handle;
        handle.kind = MarkerKind::RotationHandle;
        handle.item = ItemRef::Body(bodies.front());
        handle.world = b2Mul(frame, b2Vec2(k_handleStemPixels * unitsPerPixel, 0.0f));
        if (Finite(handle.world)) markers.push_back(handle);
    }
    return markers;
}

bool EditMarkerAt(const std::vector<EditMarker>& markers, b2Vec2 p, float unitsPerPixel,
                  EditMarker* found) {
    // Only markers strictly inside the grab radius count. Strict < also keeps the earlier marker
    // on a tie, and `found` is untouched when none is picked.
    float best = k_grabPixels * unitsPerPixel;
    bool any = false;
    for (const EditMarker& m : markers) {
        const float d = b2Distance(m.world, p);
        if (d < best) {
            best = d;
            *found = m;
            any = true;
        }
    }
    return any;
}

void DrawEditMarkers(DebugDraw& draw, const authoring::SceneDocument& document,
                     const std::vector<EditMarker>& markers, float unitsPerPixel) {
    // Half-size in world units, so markers keep the same pixel size at every zoom.
    const float half = k_markerHalfPixels * unitsPerPixel;
    for (const EditMarker& m : markers) {
        switch (m.kind) {
            case MarkerKind::AnchorA:
            case MarkerKind::AnchorB:
                Square(draw, m.world, half, k_anchorColour);
                break;
            case MarkerKind::PictureCentre:
            case MarkerKind::PictureCorner:
                Square(draw, m.world, half, k_pictureColour);
                break;
            case MarkerKind::RotationHandle:
                // Draws the stem from the body's document position out to the handle.
                draw.DrawSegment(document.BodyPosition(m.item.index), m.world, k_handleColour);
                draw.DrawSolidCircle(m.world, k_handleRadiusPixels * unitsPerPixel,
                                     b2Vec2(1.0f, 0.0f), k_handleColour);
                break;
        }
    }
}

authoring::EditResult DragEditMarker(authoring::SceneDocument& document, const EditMarker& marker,
                                     b2Vec2 p, bool snap, bool freeAspect) {
    // A non-finite point is refused before any frame math runs on it.
    if (!Finite(p)) return authoring::EditResult::Refused("the point must be finite");
    switch (marker.kind) {
        case MarkerKind::AnchorA:
        case MarkerKind::AnchorB: {
            const bool a = marker.kind == MarkerKind::AnchorA;
            const int body = document.IntOf(marker.item, a ? "bodyA" : "bodyB", -1);
            b2Transform frame;
            if (!BodyFrame(document, body, &frame))
                return authoring::EditResult::Refused("the joint's body is not in the scene");
            // Snapping happens in world coordinates and the result is then stored in the body's
            // frame, so the anchor lands on the world grid at the body's present pose.
            const b2Vec2 at = snap ? Snapped(p) : p;
            return document.SetVector(marker.item, a ? "anchorA" : "anchorB", b2MulT(frame, at));
        }
        case MarkerKind::PictureCentre: {
            const PictureQuad q = QuadOf(document, marker.item.index);
            const b2Vec2 at = snap ? Snapped(p) : p;
            // For a picture fixed in the world the frame is identity, so the world point itself is
            // stored.
            return document.SetVector(marker.item, "center", b2MulT(q.frame, at));
        }
        case MarkerKind::PictureCorner:
            return DragCorner(document, marker, p, snap, freeAspect);
        case MarkerKind::RotationHandle:
            // The handle makes no edit here; it falls through to the refusal below.
            break;
    }
    return authoring::EditResult::Refused("the rotation handle turns the body");
}

}  // namespace skyrig
