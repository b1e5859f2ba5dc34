// The scene document: the text, its checked edits and their history. Each edit changes the text
// through SceneText, then the scene reader reads the result: an edit whose text the reader
// refuses, or in which it would skip an entry it did not skip before, is refused and the text
// put back, so the document always holds a scene that reads as its author meant.
#include "SceneDocument.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "DocumentImpl.h"
#include "History.h"
#include "NumberText.h"
#include "SceneEdits.h"
#include "SceneFileText.h"
#include "SceneKeys.h"
#include "SceneLimits.h"
#include "SceneText.h"
#include "Worldsnap.h"

namespace authoring {

// Impl holds the text, path, history and group state that every method below shares.
SceneDocument::SceneDocument() : m(std::make_unique<Impl>()) {}
SceneDocument::~SceneDocument() = default;

// The read is capped at kMaxSceneFileBytes. The error tells apart a file too large (the cap shown
// in whole MiB by shifting right 20), memory running out, and a file not opened, with its reason.
// Any failure returns before LoadText, leaving the loaded document untouched.
bool SceneDocument::LoadFile(const std::string& path, std::string* error) {
    std::string text;
    int reason = 0;
    const worldsnap::TextRead read =
        worldsnap::readSceneText(path.c_str(), worldsnap::kMaxSceneFileBytes, text, &reason);
    if (read != worldsnap::TextRead::Ok) {
        if (error) {
            *error = read == worldsnap::TextRead::TooLarge
                         ? "Could not read '" + path + "' : it is larger than " +
                               std::to_string(worldsnap::kMaxSceneFileBytes >> 20) +
                               " MiB, the largest scene file read"
                     : read == worldsnap::TextRead::OutOfMemory
                         ? "Could not read '" + path + "' : out of memory"
                         : "Could not open file '" + path +
                               "' for reading: " + worldsnap::openFailureReason(read, reason);
        }
        return false;
    }
    return LoadText(text, path, error);
}

// Nothing changes until both checks pass: the reader must build a world from the text, and
// SceneText must parse it for editing. Then text, path and read warnings replace the old ones, any
// open group is dropped and the history cleared, with savedState set to its fresh state so a new
// load reads as unmodified.
bool SceneDocument::LoadText(const std::string& text, const std::string& path, std::string* error) {
    Worldsnap reader;
    std::string readError;
    std::unique_ptr<b2World> world(reader.readFromString(text, readError));
    if (!world) {
        if (error) *error = readError;
        return false;
    }
    SceneText parsed;
    std::string parseError;
    if (!parsed.Reset(text, &parseError)) {
        if (error) *error = "the scene cannot be edited: " + parseError;
        return false;
    }
    m->doc = std::move(parsed);
    m->path = path;
    m->loaded = true;
    m->warnings = reader.getReadWarnings();
    m->groupDepth = 0;
    m->history.Clear();
    m->savedState = m->history.State();
    return true;
}

const std::string& SceneDocument::Text() const {
    return m->doc.Text();
}
const std::string& SceneDocument::Path() const {
    return m->path;
}
NumberStyle SceneDocument::Style() const {
    return m->doc.Style();
}

// Counts are of entries in the text, so a body the reader skips is still counted.
int SceneDocument::BodyCount() const {
    return static_cast<int>(m->doc.Entries("body"));
}
// A body index out of range gives 0 rather than reaching into the text.
int SceneDocument::FixtureCount(int body) const {
    return m->ValidBody(body) ? static_cast<int>(m->doc.FixtureEntries(body)) : 0;
}
int SceneDocument::JointCount() const {
    return static_cast<int>(m->doc.Entries("joint"));
}
int SceneDocument::ImageCount() const {
    return static_cast<int>(m->doc.Entries("image"));
}

// A body without a position reads as the origin, and one without an angle as 0.
b2Vec2 SceneDocument::BodyPosition(int body) const {
    return m->doc.VectorOr(BodyPath(body), "position", b2Vec2_zero);
}
float SceneDocument::BodyAngle(int body) const {
    return m->doc.FloatOr(BodyPath(body), "angle", 0.0f);
}

// The world has no name; an item without a "name" key gives "".
std::string SceneDocument::Name(const ItemRef& item) const {
    switch (item.kind) {
        case ItemKind::World:
            return "";
        case ItemKind::Body:
            return m->doc.StringOr(BodyPath(item.index), "name", "");
        case ItemKind::Fixture:
            return m->doc.StringOr(FixturePath(item.index, item.sub), "name", "");
        case ItemKind::Joint:
            return m->doc.StringOr(JointPath(item.index), "name", "");
        case ItemKind::Image:
            return m->doc.StringOr(ImagePath(item.index), "name", "");
    }
    return "";
}

std::string SceneDocument::JointType(int joint) const {
    return m->doc.StringOr(JointPath(joint), "type", "");
}

namespace {

// The world maps to the empty path.
JsonPath ItemPath(const ItemRef& item) {
    switch (item.kind) {
        case ItemKind::World:
            return {};
        case ItemKind::Body:
            return BodyPath(item.index);
        case ItemKind::Fixture:
            return FixturePath(item.index, item.sub);
        case ItemKind::Joint:
            return JointPath(item.index);
        case ItemKind::Image:
            return ImagePath(item.index);
    }
    return {};
}

}  // namespace

// True only when the item resolves to an object holding the key; a missing item, or one that is
// not an object, gives false.
bool SceneDocument::Has(const ItemRef& item, const std::string& key) const {
    const Node* object = m->doc.Resolve(ItemPath(item));
    return object && object->kind == NodeKind::Object && Find(*object, key) != nullptr;
}
float SceneDocument::FloatOf(const ItemRef& item, const std::string& key, float fallback) const {
    return m->doc.FloatOr(ItemPath(item), key, fallback);
}
b2Vec2 SceneDocument::VectorOf(const ItemRef& item, const std::string& key, b2Vec2 fallback) const {
    return m->doc.VectorOr(ItemPath(item), key, fallback);
}
int SceneDocument::IntOf(const ItemRef& item, const std::string& key, int fallback) const {
    return m->doc.IntOr(ItemPath(item), key, fallback);
}
std::string SceneDocument::StringOf(const ItemRef& item, const std::string& key,
                                    const std::string& fallback) const {
    return m->doc.StringOr(ItemPath(item), key, fallback);
}

// Settable turns item and key into the object's path and leaf key, and refuses a key of another
// kind. Every check returns before any write, so a refused value leaves the text as it was. NaN
// and infinities are refused, and an image's opacity must lie in [0, 1]: 1.5 gives "opacity runs
// from 0 to 1, not 1.5".
EditResult SceneDocument::SetFloat(const ItemRef& item, const std::string& key, float value) {
    return m->Edit([&]() {
        JsonPath object;
        std::string leaf;
        EditResult r = m->Settable(item, key, KeyValue::Float, object, leaf);
        if (!r) return r;
        if (!std::isfinite(value))
            return EditResult::Refused("\"" + leaf + "\" must be a finite number");
        if (item.kind == ItemKind::Image && leaf == "opacity" && !(value >= 0 && value <= 1))
            return EditResult::Refused("\"opacity\" runs from 0 to 1, not " + Show(value));
        m->doc.SetFloat(object, leaf, Plain(value));
        return r;
    });
}

EditResult SceneDocument::SetVector(const ItemRef& item, const std::string& key, b2Vec2 value) {
    return m->Edit([&]() {
        JsonPath object;
        std::string leaf;
        EditResult r = m->Settable(item, key, KeyValue::Vector, object, leaf);
        if (!r) return r;
        if (!Finite(value)) return EditResult::Refused("\"" + leaf + "\" must be finite");
        m->doc.SetVector(object, leaf, Plain(value));
        return r;
    });
}

// Each vertex is checked while the list is built, so one non-finite vertex refuses the whole edit.
// An empty list passes through the loop at once and is refused after it.
EditResult SceneDocument::SetVertices(const ItemRef& item, const std::string& key,
                                      const std::vector<b2Vec2>& vertices) {
    return m->Edit([&]() {
        JsonPath object;
        std::string leaf;
        EditResult r = m->Settable(item, key, KeyValue::Vertices, object, leaf);
        if (!r) return r;
        std::vector<b2Vec2> plain;
        for (const b2Vec2& v : vertices) {
            if (!Finite(v)) return EditResult::Refused("every vertex must be finite");
            plain.push_back(Plain(v));
        }
        if (plain.empty()) return EditResult::Refused("a shape needs vertices");
        m->doc.SetVertices(object, leaf, plain);
        return r;
    });
}

EditResult SceneDocument::SetBool(const ItemRef& item, const std::string& key, bool value) {
    return m->Edit([&]() {
        JsonPath object;
        std::string leaf;
        EditResult r = m->Settable(item, key, KeyValue::Bool, object, leaf);
        if (!r) return r;
        // Written as the bare JSON words true and false.
        m->doc.SetRaw(object, leaf, value ? "true" : "false");
        return r;
    });
}

EditResult SceneDocument::SetInt(const ItemRef& item, const std::string& key, int value) {
    return m->Edit([&]() {
        JsonPath object;
        std::string leaf;
        EditResult r = m->Settable(item, key, KeyValue::Integer, object, leaf);
        if (!r) return r;
        // Values the reader would cut to fit, or take as no body at all.
        struct Bound {
            ItemKind kind;
            const char* key;
            int lowest;
            int highest;
        };
        // Keys not listed here take any int. An image's body runs up to the last body index, with
        // -1 for none: in a scene of 3 bodies, 5 gives "body runs from -1 to 2, not 5". Fixture
        // category and mask bits fit 16 unsigned bits, the group index 16 signed ones.
        const Bound bounds[] = {{ItemKind::Fixture, "filter-categoryBits", 0, 0xFFFF},
                                {ItemKind::Fixture, "filter-maskBits", 0, 0xFFFF},
                                {ItemKind::Fixture, "filter-groupIndex", -32768, 32767},
                                {ItemKind::Image, "filter", 0, 1},
                                {ItemKind::Image, "body", -1, BodyCount() - 1}};
        for (const Bound& b : bounds) {
            if (item.kind == b.kind && leaf == b.key && (value < b.lowest || value > b.highest))
                return EditResult::Refused(
                    "\"" + leaf + "\" runs from " + std::to_string(b.lowest) + " to " +
                    std::to_string(b.highest) + ", not " + std::to_string(value));
        }
        m->doc.SetRaw(object, leaf, std::to_string(value));
        return r;
    });
}

EditResult SceneDocument::SetString(const ItemRef& item, const std::string& key,
                                    const std::string& value) {
    return m->Edit([&]() {
        JsonPath object;
        std::string leaf;
        EditResult r = m->Settable(item, key, KeyValue::String, object, leaf);
        if (!r) return r;
        // Written through Quote, as every name in this file is.
        m->doc.SetRaw(object, leaf, Quote(value));
        return r;
    });
}

EditResult SceneDocument::SetFloatList(const ItemRef& item, const std::string& key,
                                       const std::vector<float>& values) {
    return m->Edit([&]() {
        JsonPath object;
        std::string leaf;
        EditResult r = m->Settable(item, key, KeyValue::FloatList, object, leaf);
        if (!r) return r;
        // Each number is written in the document's float text after Plain, as the other setters
        // do; one non-finite number refuses the whole list.
        OutValue list = OutValue::Array(true);
        for (const float f : values) {
            if (!std::isfinite(f)) return EditResult::Refused("every number must be finite");
            list.Push(OutValue::Raw(m->doc.FloatText(Plain(f))));
        }
        m->doc.SetValue(object, leaf, list);
        return r;
    });
}

EditResult SceneDocument::MoveBodies(const std::vector<int>& bodies, b2Vec2 delta) {
    return m->Edit([&]() {
        std::vector<int> list;
        EditResult r = m->Bodies(bodies, list);
        if (!r) return r;
        if (!Finite(delta)) return EditResult::Refused("the move must be finite");
        // Each position is read from the current text and written back moved, one body at a time.
        for (const int b : list)
            m->doc.SetVector(BodyPath(b), "position", Plain(BodyPosition(b) + delta));
        return r;
    });
}

EditResult SceneDocument::RotateBodies(const std::vector<int>& bodies, float angle, b2Vec2 pivot) {
    return m->Edit([&]() {
        std::vector<int> list;
        EditResult r = m->Bodies(bodies, list);
        if (!r) return r;
        if (!std::isfinite(angle) || !Finite(pivot))
            return EditResult::Refused("the turn and its centre must be finite");
        // Each body turns about the pivot by the angle: with pivot (0, 0) and angle π/2, a body at
        // (1, 0) with angle 0.1 ends at (0, 1) with angle 0.1 + π/2.
        const b2Rot turn(angle);
        for (const int b : list) {
            const b2Vec2 position = pivot + b2Mul(turn, BodyPosition(b) - pivot);
            m->doc.SetVector(BodyPath(b), "position", Plain(position));
            m->doc.SetFloat(BodyPath(b), "angle", Plain(BodyAngle(b) + angle));
        }
        return r;
    });
}

namespace {

// A body entry with one fixture of the given density, friction 0.2 and the shape under its own
// key, at angle 0 and awake. Type is the number written for the body's type: 2 for the boxes and
// circles below, 0 for edges.
OutValue NewBody(const SceneText& doc, const std::string& name, int type, b2Vec2 position,
                 OutValue shapeKey, const char* shape, float density) {
    OutValue fixture = OutValue::Object();
    fixture.Add("density", OutValue::Raw(doc.FloatText(density)))
        .Add("friction", OutValue::Raw(doc.FloatText(0.2f)))
        .Add(shape, std::move(shapeKey));
    OutValue fixtures = OutValue::Array();
    fixtures.Push(std::move(fixture));
    OutValue body = OutValue::Object();
    body.Add("angle", OutValue::Raw("0"))
        .Add("awake", OutValue::Raw("true"))
        .Add("fixture", std::move(fixtures))
        .Add("name", OutValue::Raw(Quote(name)))
        .Add("position", OutValue::Raw(doc.VectorText(position)))
        .Add("type", OutValue::Raw(std::to_string(type)));
    return body;
}

// Vertices go as two parallel arrays, all x then all y, in the order given.
OutValue VertexArrays(const SceneText& doc, const std::vector<b2Vec2>& points) {
    OutValue x = OutValue::Array(true), y = OutValue::Array(true);
    for (const b2Vec2& p : points) {
        x.Push(OutValue::Raw(doc.FloatText(Plain(p.x))));
        y.Push(OutValue::Raw(doc.FloatText(Plain(p.y))));
    }
    OutValue arrays = OutValue::Object();
    arrays.Add("x", std::move(x)).Add("y", std::move(y));
    return arrays;
}

}  // namespace

// The corners run counter-clockwise about the body's origin: hx 1 and hy 0.5 give (-1, -0.5), (1,
// -0.5), (1, 0.5), (-1, 0.5). The name is "box" made unique against the bodies' names.
EditResult SceneDocument::AddBox(b2Vec2 point, float hx, float hy) {
    return m->Edit([&]() {
        if (!Finite(point) || !std::isfinite(hx) || !std::isfinite(hy) || hx <= 0 || hy <= 0)
            return EditResult::Refused("a box needs a finite place and positive half-sizes");
        std::set<std::string> taken = NamesOf(m->doc, "body");
        OutValue polygon = OutValue::Object();
        polygon.Add("vertices", VertexArrays(m->doc, {{-hx, -hy}, {hx, -hy}, {hx, hy}, {-hx, hy}}));
        return AppendBody(m->doc, NewBody(m->doc, UniqueName("box", taken), 2, Plain(point),
                                          std::move(polygon), "polygon", 1.0f));
    });
}

// A zero, negative or non-finite radius is refused; the new body has density 1 like the box.
EditResult SceneDocument::AddCircle(b2Vec2 point, float radius) {
    return m->Edit([&]() {
        if (!Finite(point) || !std::isfinite(radius) || radius <= 0)
            return EditResult::Refused("a circle needs a finite place and a positive radius");
        std::set<std::string> taken = NamesOf(m->doc, "body");
        OutValue circle = OutValue::Object();
        circle.Add("center", OutValue::Raw("0"))
            .Add("radius", OutValue::Raw(m->doc.FloatText(radius)));
        return AppendBody(m->doc, NewBody(m->doc, UniqueName("circle", taken), 2, Plain(point),
                                          std::move(circle), "circle", 1.0f));
    });
}

EditResult SceneDocument::AddEdge(b2Vec2 a, b2Vec2 b) {
    return m->Edit([&]() {
        if (!Finite(a) || !Finite(b)) return EditResult::Refused("an edge needs finite ends");
        // As for a chain's neighbouring points: ends closer than the slop make no edge.
        if (b2Distance(a, b) < b2_linearSlop)
            return EditResult::Refused("an edge's ends must be at least " + Show(b2_linearSlop) +
                                       " apart");
        // The body sits at the ends' midpoint, and the edge's vertices are relative to it: ends
        // (0, 0) and (4, 2) give the body at (2, 1) with vertices (-2, -1) and (2, 1). Its type is
        // 0 and its density 0.
        const b2Vec2 middle = 0.5f * (a + b);
        std::set<std::string> taken = NamesOf(m->doc, "body");
        OutValue edge = OutValue::Object();
        edge.Add("vertex1", OutValue::Raw(m->doc.VectorText(Plain(a - middle))))
            .Add("vertex2", OutValue::Raw(m->doc.VectorText(Plain(b - middle))));
        return AppendBody(m->doc, NewBody(m->doc, UniqueName("edge", taken), 0, Plain(middle),
                                          std::move(edge), "edge", 0.0f));
    });
}

EditResult SceneDocument::DuplicateBodies(const std::vector<int>& bodies, b2Vec2 offset) {
    return m->Edit([&]() {
        std::vector<int> list;
        // Bodies checks the list and gives the indices to copy; DuplicateEntries writes the
        // copies, each moved by offset.
        EditResult r = m->Bodies(bodies, list);
        if (!r) return r;
        if (!Finite(offset)) return EditResult::Refused("the copies' offset must be finite");
        return DuplicateEntries(m->doc, list, Plain(offset));
    });
}

EditResult SceneDocument::DeleteBodies(const std::vector<int>& bodies) {
    return m->Edit([&]() {
        std::vector<int> list;
        EditResult r = m->Bodies(bodies, list);
        if (!r) return r;
        return DeleteEntries(m->doc, list);
    });
}

EditResult SceneDocument::AddImage(int body, const std::string& file, b2Vec2 center) {
    return m->Edit([&]() {
        // -1 stands for a picture on no body; any other index must name a body.
        if (body != -1 && !m->ValidBody(body))
            return EditResult::Refused("there is no body " + std::to_string(body));
        if (file.empty()) return EditResult::Refused("a picture needs a file name");
        if (!Finite(center)) return EditResult::Refused("the picture's centre must be finite");
        // On top: above the highest order any record has.
        float top = -1.0f;
        for (int i = 0; i < ImageCount(); ++i)
            top = std::max(top, m->doc.FloatOr(ImagePath(i), "renderOrder", 0.0f));
        // top starts at -1, so a scene without pictures gets order 0, and orders 2.5 and 1 give 3.
        // A non-finite top gives 0.
        const float order = std::isfinite(top) ? std::floor(top) + 1.0f : 0.0f;
        std::set<std::string> taken = NamesOf(m->doc, "image");
        OutValue image = OutValue::Object();
        image.Add("angle", OutValue::Raw("0"))
            .Add("aspectScale", OutValue::Raw("1"))
            .Add("body", OutValue::Raw(std::to_string(body)))
            .Add("center", OutValue::Raw(m->doc.VectorText(Plain(center))))
            .Add("file", OutValue::Raw(Quote(file)))
            .Add("filter", OutValue::Raw("1"))
            .Add("flip", OutValue::Raw("false"))
            .Add("name", OutValue::Raw(Quote(UniqueName("picture", taken))))
            .Add("opacity", OutValue::Raw("1"))
            .Add("renderOrder", OutValue::Raw(m->doc.FloatText(Plain(order))))
            .Add("scale", OutValue::Raw("1"));
        return AppendImage(m->doc, image);
    });
}

namespace {

// The two bodies of a join as the reader builds them.
struct JoinBodies {
    // a and b point into world's bodies, so they are usable only while this struct holds the
    // world.
    Worldsnap reader;
    std::unique_ptr<b2World> world;
    b2Body* a = nullptr;
    b2Body* b = nullptr;
};

}  // namespace

// Indices are checked against the text's count first. Then a world is built from the current text;
// a body the reader skipped comes back null from lookupBodyFromIndex and refuses the join, naming
// a if a is missing, else b.
static EditResult FindJoinBodies(const SceneDocument& doc, int a, int b, JoinBodies& out) {
    if (a == b) return EditResult::Refused("a body cannot be joined to itself");
    for (const int i : {a, b})
        if (i < 0 || i >= doc.BodyCount())
            return EditResult::Refused("there is no body " + std::to_string(i));
    std::string error;
    out.world = doc.BuildWorld(out.reader, &error);
    if (!out.world) return EditResult::Refused(error);
    out.a = out.reader.lookupBodyFromIndex(static_cast<unsigned>(a));
    out.b = out.reader.lookupBodyFromIndex(static_cast<unsigned>(b));
    if (!out.a || !out.b)
        return EditResult::Refused("body " + std::to_string(out.a ? b : a) +
                                   " is skipped by the reader, so nothing can hold to it");
    return EditResult();
}

// A revolute joint or a weld holding the two bodies at a world point, their present angle its
// reference angle.
static EditResult JoinAtPoint(const SceneDocument& document, SceneText& doc, const char* type,
                              int bodyA, int bodyB, b2Vec2 worldPoint) {
    // Each anchor is the world point in that body's frame, so the joint starts with both anchors
    // on one spot. refAngle is B's angle less A's: A at 0 and B at 0.3 give 0.3.
    if (!Finite(worldPoint)) return EditResult::Refused("the joint's point must be finite");
    JoinBodies j;
    EditResult r = FindJoinBodies(document, bodyA, bodyB, j);
    if (!r) return r;
    std::set<std::string> taken = NamesOf(doc, "joint");
    OutValue joint = OutValue::Object();
    joint.Add("anchorA", OutValue::Raw(doc.VectorText(Plain(j.a->GetLocalPoint(worldPoint)))))
        .Add("anchorB", OutValue::Raw(doc.VectorText(Plain(j.b->GetLocalPoint(worldPoint)))))
        .Add("bodyA", OutValue::Raw(std::to_string(bodyA)))
        .Add("bodyB", OutValue::Raw(std::to_string(bodyB)))
        .Add("collideConnected", OutValue::Raw("false"))
        .Add("name", OutValue::Raw(Quote(UniqueName(type, taken))))
        .Add("refAngle", OutValue::Raw(doc.FloatText(Plain(j.b->GetAngle() - j.a->GetAngle()))))
        .Add("type", OutValue::Raw(Quote(type)));
    return AppendJoint(doc, joint);
}

EditResult SceneDocument::JoinRevolute(int bodyA, int bodyB, b2Vec2 worldPoint) {
    return m->Edit(
        [&]() { return JoinAtPoint(*this, m->doc, "revolute", bodyA, bodyB, worldPoint); });
}

EditResult SceneDocument::JoinWeld(int bodyA, int bodyB, b2Vec2 worldPoint) {
    return m->Edit([&]() { return JoinAtPoint(*this, m->doc, "weld", bodyA, bodyB, worldPoint); });
}

EditResult SceneDocument::JoinDistance(int bodyA, int bodyB) {
    return m->Edit([&]() {
        JoinBodies j;
        EditResult r = FindJoinBodies(*this, bodyA, bodyB, j);
        if (!r) return r;
        // The anchors are the bodies' centres of mass and the length their present distance, so
        // the joint starts at its rest length; frequency and damping are 0.
        const float length = b2Distance(j.a->GetWorldCenter(), j.b->GetWorldCenter());
        std::set<std::string> taken = NamesOf(m->doc, "joint");
        OutValue joint = OutValue::Object();
        joint.Add("anchorA", OutValue::Raw(m->doc.VectorText(Plain(j.a->GetLocalCenter()))))
            .Add("anchorB", OutValue::Raw(m->doc.VectorText(Plain(j.b->GetLocalCenter()))))
            .Add("bodyA", OutValue::Raw(std::to_string(bodyA)))
            .Add("bodyB", OutValue::Raw(std::to_string(bodyB)))
            .Add("collideConnected", OutValue::Raw("false"))
            .Add("dampingRatio", OutValue::Raw("0"))
            .Add("frequency", OutValue::Raw("0"))
            .Add("length", OutValue::Raw(m->doc.FloatText(Plain(length))))
            .Add("name", OutValue::Raw(Quote(UniqueName("distance", taken))))
            .Add("type", OutValue::Raw(Quote("distance")));
        return AppendJoint(m->doc, joint);
    });
}

// Groups nest. Only the outermost BeginGroup keeps the starting text, and only the matching
// outermost EndGroup records one history step from it to the present text, so a run of edits
// undoes as one.
void SceneDocument::BeginGroup() {
    if (m->groupDepth++ == 0) m->groupStart = m->doc.Text();
}

void SceneDocument::EndGroup() {
    // An EndGroup with no open group is ignored, so the depth never goes below 0.
    if (m->groupDepth == 0) return;
    if (--m->groupDepth == 0) m->history.Record(m->groupStart, m->doc.Text());
}

// Drops every level of nesting at once and puts back the group's starting text when it differs;
// nothing is recorded in the history.
void SceneDocument::CancelGroup() {
    if (m->groupDepth == 0) return;
    m->groupDepth = 0;
    if (m->groupStart != m->doc.Text()) m->TextMoved(m->groupStart);
}

bool SceneDocument::InGroup() const {
    return m->groupDepth > 0;
}

// Undo and redo wait for the group to end, since the text then holds changes the history has not
// recorded.
bool SceneDocument::CanUndo() const {
    return m->groupDepth == 0 && m->history.UndoSteps() > 0;
}
bool SceneDocument::CanRedo() const {
    return m->groupDepth == 0 && m->history.RedoSteps() > 0;
}

bool SceneDocument::Undo() {
    if (!CanUndo()) return false;
    // history.Undo takes the present text and gives back the earlier one in its place; TextMoved
    // then makes the document hold it.
    std::string text = m->doc.Text();
    m->history.Undo(text);
    m->TextMoved(text);
    return true;
}

bool SceneDocument::Redo() {
    if (!CanRedo()) return false;
    std::string text = m->doc.Text();
    m->history.Redo(text);
    m->TextMoved(text);
    return true;
}

int SceneDocument::UndoSteps() const {
    return m->history.UndoSteps();
}
int SceneDocument::RedoSteps() const {
    return m->history.RedoSteps();
}
void SceneDocument::SetHistoryBudget(size_t bytes) {
    m->history.SetBudget(bytes);
}
size_t SceneDocument::HistoryBytes() const {
    return m->history.Bytes();
}

// Inside a group the text can differ from the group's start before anything is recorded, so that
// is checked too. Outside, the history's state is compared with the one at the last save or load,
// so undoing back to it reads as unmodified.
bool SceneDocument::Modified() const {
    return m->groupDepth > 0 ? m->groupStart != m->doc.Text() || m->history.State() != m->savedState
                             : m->history.State() != m->savedState;
}

std::unique_ptr<b2World> SceneDocument::BuildWorld(Worldsnap& reader, std::string* error) const {
    std::string readError;
    // The caller's reader does the read so that it can look bodies up by index afterwards; error
    // is set only on failure.
    std::unique_ptr<b2World> world(reader.readFromString(m->doc.Text(), readError));
    if (!world && error) *error = readError;
    return world;
}

}  // namespace authoring
