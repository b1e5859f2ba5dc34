// The scene as its author wrote it: the text of a scene file, changed by checked edits, each
// one undoable step, and saved back in the file's own style.
//
// The document IS the text. Every edit is a splice of it (new numbers written in the style of
// the number they replace, or the file's style for new ones), so whatever the program does not
// know (unknown keys, their order, comments, the file's layout) stays as it was, and undo and
// redo give the earlier texts back byte for byte. Items are named as the file names them: bodies,
// joints and images by their index in their arrays (entries before the first null), fixtures by
// body and index; gear joints refer to joints in the reader's order (non-gears, then gears).
//
// Nothing here needs a window or GL.
#pragma once

#include <box2d/box2d.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class Worldsnap;

namespace authoring {

// How floats are written: eight hexadecimal digits of the bits (the writer's default), or the
// shortest decimal that reads back as the same float. 0 and 1 are written as the integers 0 and
// 1 in both, as the writer does.
enum class NumberStyle { Decimal, Hex };

// What an item of the scene is.
enum class ItemKind { World, Body, Fixture, Joint, Image };

// One item: the world; body `index`; fixture `sub` of body `index`; joint `index`; image `index`.
struct ItemRef {
    ItemKind kind = ItemKind::World;
    int index = -1;
    int sub = -1;

    static ItemRef World() { return {ItemKind::World, -1, -1}; }
    static ItemRef Body(int body) { return {ItemKind::Body, body, -1}; }
    static ItemRef Fixture(int body, int fixture) { return {ItemKind::Fixture, body, fixture}; }
    static ItemRef Joint(int joint) { return {ItemKind::Joint, joint, -1}; }
    static ItemRef Image(int image) { return {ItemKind::Image, image, -1}; }
    bool operator==(const ItemRef& o) const {
        return kind == o.kind && index == o.index && sub == o.sub;
    }
};

// The outcome of an edit: ok, or refused with the reason (and the text left as it was).
struct EditResult {
    bool ok = true;
    std::string message;
    // Indices of the items an edit made (the new bodies of an add or a duplicate, the new joint
    // of a join), in order.
    std::vector<int> created;

    explicit operator bool() const { return ok; }
    static EditResult Refused(std::string why) {
        EditResult r;
        r.ok = false;
        r.message = std::move(why);
        return r;
    }
};

// One line for the Problems list: a read warning (an entry the reader skipped or corrected) or a
// finding of the strict check, with the item it is about (the world when none).
struct Problem {
    ItemRef item;
    bool skipped = false;  // a read warning: the entry is not in the built world
    std::string message;   // the whole line, place included: "body 3 fixture 1: ..."
};

class SceneDocument {
public:
    SceneDocument();
    ~SceneDocument();
    SceneDocument(const SceneDocument&) = delete;
    SceneDocument& operator=(const SceneDocument&) = delete;

    // ---- Loading. A text the scene reader refuses is refused with its message and the
    // document keeps what it held. The history starts empty and the document is unmodified.
    bool LoadFile(const std::string& path, std::string* error);
    // path: the file it belongs to ("" for none: Save then fails, SaveAs works).
    bool LoadText(const std::string& text, const std::string& path, std::string* error);

    const std::string& Text() const;
    const std::string& Path() const;
    // The style of the file's floats: Hex when any float is written in hexadecimal.
    NumberStyle Style() const;

    // ---- What the document holds (entries before the first null).
    int BodyCount() const;
    int FixtureCount(int body) const;
    int JointCount() const;
    int ImageCount() const;
    // A body's "position" and "angle" as the reader takes them (defaults when missing).
    b2Vec2 BodyPosition(int body) const;
    float BodyAngle(int body) const;
    // The item's "name" ("" when none); a joint's "type".
    std::string Name(const ItemRef& item) const;
    std::string JointType(int joint) const;
    // One value of an item as its file writes it, or `fallback` when the entry does not have it
    // (or writes it as another kind); "" names no key. Reading only: nothing is checked.
    bool Has(const ItemRef& item, const std::string& key) const;
    float FloatOf(const ItemRef& item, const std::string& key, float fallback) const;
    b2Vec2 VectorOf(const ItemRef& item, const std::string& key, b2Vec2 fallback) const;
    int IntOf(const ItemRef& item, const std::string& key, int fallback) const;
    std::string StringOf(const ItemRef& item, const std::string& key,
                         const std::string& fallback) const;

    // ---- Setting one value. `key` is a key of the item's kind as docs/scene-format.md lists
    // it; a shape's keys go through the fixture's shape ("circle.radius", "polygon.vertices",
    // "edge.vertex1", "chain.prevVertex"), a body's, joint's, image's or the world's keys
    // directly ("position", "anchorA", "lowerLimit", "opacity", "gravity"). The value's kind
    // must be the key's. Refused (nothing changed): an unknown key, a shape the fixture does
    // not have, a value that is not finite, and anything the reader would refuse or skip.
    EditResult SetFloat(const ItemRef& item, const std::string& key, float value);
    EditResult SetVector(const ItemRef& item, const std::string& key, b2Vec2 value);
    EditResult SetVertices(const ItemRef& item, const std::string& key,
                           const std::vector<b2Vec2>& vertices);
    EditResult SetBool(const ItemRef& item, const std::string& key, bool value);
    EditResult SetInt(const ItemRef& item, const std::string& key, int value);
    EditResult SetString(const ItemRef& item, const std::string& key, const std::string& value);
    // A flat list of floats (an image's "glVertexPointer", "glTexCoordPointer").
    EditResult SetFloatList(const ItemRef& item, const std::string& key,
                            const std::vector<float>& values);

    // ---- Bodies.
    // Each body's position moves by delta.
    EditResult MoveBodies(const std::vector<int>& bodies, b2Vec2 delta);
    // Each body turns by angle about pivot (its position goes round pivot, its angle grows).
    EditResult RotateBodies(const std::vector<int>& bodies, float angle, b2Vec2 pivot);
    // A new dynamic body at point: a box of half-sizes (hx, hy), a circle, or a static edge
    // from a to b (its body at the edge's middle). Named "box", "circle", "edge", or with the
    // first free number ("box 2"). `created` holds the body's index.
    EditResult AddBox(b2Vec2 point, float hx = 0.5f, float hy = 0.5f);
    EditResult AddCircle(b2Vec2 point, float radius = 0.5f);
    EditResult AddEdge(b2Vec2 a, b2Vec2 b);
    // Copies of the bodies (in the order given) with their fixtures, their pictures and the
    // joints whose bodies are all among them (gears whose two joints are copied too), moved by
    // offset and named with the first free number; `created` holds the new bodies' indices.
    EditResult DuplicateBodies(const std::vector<int>& bodies, b2Vec2 offset);
    // Removes the bodies, the joints on them, the gears on removed joints and the pictures on
    // them; every body and joint index that shifts is renumbered.
    EditResult DeleteBodies(const std::vector<int>& bodies);

    // ---- Pictures.
    // A new image record showing `file` (as the record names it: relative to the scene's folder,
    // or absolute) on body `body`, or fixed in the world for -1: centred on `center` (in the
    // body's frame), 1 m tall, upright, drawn over every other picture. Named "picture" or with
    // the first free number; `created` holds the record's index.
    EditResult AddImage(int body, const std::string& file, b2Vec2 center);

    // ---- Joining two bodies; `created` holds the new joint's index.
    // A revolute joint at a world point.
    EditResult JoinRevolute(int bodyA, int bodyB, b2Vec2 worldPoint);
    // A weld at a world point, keeping the bodies' present angle.
    EditResult JoinWeld(int bodyA, int bodyB, b2Vec2 worldPoint);
    // A rigid distance joint between the bodies' centres of mass, as long as they are apart.
    EditResult JoinDistance(int bodyA, int bodyB);

    // ---- Steps. Every successful edit is one step, unless a group is open: then everything
    // from BeginGroup to the matching EndGroup is one step (one drag, one step). Groups nest;
    // only the outermost counts. CancelGroup puts the text back as it was at BeginGroup.
    void BeginGroup();
    void EndGroup();
    void CancelGroup();
    bool InGroup() const;

    bool CanUndo() const;
    bool CanRedo() const;
    // False when there is nothing to undo (or redo) or a group is open.
    bool Undo();
    bool Redo();
    int UndoSteps() const;
    int RedoSteps() const;
    // The history keeps only the changed span of each step (before and after), within this many
    // bytes; the oldest steps drop first. 16 MiB by default: a move of one body costs about 80
    // bytes, so some 200,000 moves are kept (or some 270 deletes of a whole 60 KB scene); one
    // step is always kept, however large.
    void SetHistoryBudget(size_t bytes);
    size_t HistoryBytes() const;

    // True when the text differs from what was last loaded or saved (undoing back to it clears it).
    bool Modified() const;

    // ---- The world and its problems.
    // Builds the world of the text with the scene reader, which keeps the names and image records
    // (the caller owns the world; null with *error on failure, which a document that passed its
    // checks does not meet).
    std::unique_ptr<b2World> BuildWorld(Worldsnap& reader, std::string* error) const;
    // The read warnings, then the strict check's findings (pictures looked for in the file's
    // folder), each with its item.
    std::vector<Problem> Problems() const;

    // ---- Saving. Files are replaced atomically (fileio/FileReplace.h); on failure *error says
    // why and nothing changes.
    // To the document's file, as it stands; the document is then unmodified. Refused while a
    // group is open (the step is not finished).
    bool Save(std::string* error);
    // To another file in the chosen style (every float the format knows rewritten in it); the
    // document then belongs to that file, holds that text (one undoable step when the style
    // changed it) and is unmodified.
    bool SaveAs(const std::string& path, NumberStyle style, std::string* error);
    // The text in the chosen style, the document unchanged.
    std::string TextInStyle(NumberStyle style) const;
    // A copy of the unsaved text beside the file ("<file>.recovered"), for a quit with unsaved
    // edits; the document stays modified.
    bool SaveRecoveryCopy(std::string* error) const;
    std::string RecoveryPath() const;

private:
    struct Impl;
    std::unique_ptr<Impl> m;
};

}  // namespace authoring
