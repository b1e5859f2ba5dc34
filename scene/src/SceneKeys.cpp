/*
 * Holds the table of every kind of object a scene file may contain and the keys each kind accepts,
 * and answers questions about it. Callers can find a kind by name, build each joint type's full
 * key list, get the nearest known key for a misspelt one, and report every unknown key in a parsed
 * object. unknownKeys walks a JSON object against its kind and goes down through vector,
 * vertex-array and shape members by looking their kinds up in the same table. Its suggestions come
 * from nearestKey, which rests on an edit distance. The table is a constant built once and never
 * changed, so pointers into it stay valid.
 */
#include "SceneKeys.h"

#include <algorithm>
#include <cctype>

namespace worldsnap {

namespace {

using V = KeyValue;

const SceneKey kRadius{"radius", V::Float, "0", "the circle's radius"};

// These keys are shared by several joint kinds, written once and copied into each kind's list, so
// a change here reaches every joint kind that lists them.
const SceneKey kAnchorA{"anchorA", V::Vector, "(0, 0)", "the anchor in body A's frame"};
const SceneKey kAnchorB{"anchorB", V::Vector, "(0, 0)", "the anchor in body B's frame"};
const SceneKey kRefAngle{"refAngle", V::Float, "0",
                         "body B's angle less body A's when the joint is at rest"};
const SceneKey kEnableLimit{"enableLimit", V::Bool, "false", "the limits hold"};
const SceneKey kEnableMotor{"enableMotor", V::Bool, "false", "the motor drives the joint"};
const SceneKey kMotorSpeed{"motorSpeed", V::Float, "0",
                           "the motor's target speed (rad/s, or m/s along an axis)"};

// Each kind pairs a name with its keys. A key gives its name, the kind of value it takes, two
// texts for people (its default and its meaning) and, for object and entry keys, the name of the
// kind its value holds. Only the name, the value kind and that last name are read in this file.
// Kinds whose names end in " joint" gain the shared joint keys through jointKind. Every kind a key
// names, and "joint", "vector" and "vertex arrays", must stay in this table, because look-ups of
// them here are dereferenced unchecked.
const std::vector<SceneObjectKind> kKinds = {
    {"world",
     {
         {"gravity", V::Vector, "(0, 0)", "acceleration of gravity (m/s²)"},
         {"allowSleep", V::Bool, "false", "bodies at rest may sleep"},
         {"autoClearForces", V::Bool, "false",
          "forces applied in code are cleared after each step"},
         {"warmStarting", V::Bool, "false", "the solver starts from the last step's impulses"},
         {"continuousPhysics", V::Bool, "false", "fast bodies do not tunnel through static ones"},
         {"subStepping", V::Bool, "false", "the library's single-step debugging mode"},
         {"body", V::Entries, "no bodies", "the bodies", "body"},
         {"joint", V::Entries, "no joints", "the joints", "joint"},
         {"image", V::Entries, "no images", "the pictures placed in the world", "image"},
     }},
    {"body",
     {
         {"name", V::String, "none", "a name the program can find the body by"},
         {"type", V::Integer, "0", "0 static, 1 kinematic, 2 dynamic"},
         {"position", V::Vector, "(0, 0)", "the body's origin in the world"},
         {"angle", V::Float, "0", "its turn in radians, counter-clockwise"},
         {"linearVelocity", V::Vector, "(0, 0)", "velocity of its centre of mass (m/s)"},
         {"angularVelocity", V::Float, "0", "turning speed (rad/s)"},
         {"linearDamping", V::Float, "0", "slows its movement; not negative"},
         {"angularDamping", V::Float, "0", "slows its turning; not negative"},
         {"gravityScale", V::Float, "1", "multiplies the world's gravity for this body"},
         {"allowSleep", V::Bool, "true", "the body may sleep when at rest"},
         {"awake", V::Bool, "false", "the body starts awake (else asleep)"},
         {"fixedRotation", V::Bool, "false", "the body never turns"},
         {"bullet", V::Bool, "false", "continuous collision against dynamic bodies too"},
         {"active", V::Bool, "true", "false: the body is left out of the simulation"},
         {"massData-mass", V::Float, "0",
          "mass (kg); any of the three mass keys replaces what the densities give"},
         {"massData-center", V::Vector, "(0, 0)", "centre of mass in the body's frame"},
         {"massData-I", V::Float, "0", "rotational inertia about the body's origin"},
         {"fixture", V::Entries, "no fixtures", "the body's fixtures", "fixture"},
     }},
    {"fixture",
     {
         {"name", V::String, "none", "a name the program can find the fixture by"},
         {"density", V::Float, "0", "mass per area (kg/m²); not negative"},
         {"friction", V::Float, "0", "friction coefficient; not negative"},
         {"restitution", V::Float, "0", "bounciness, 0 to 1"},
         {"sensor", V::Bool, "false", "detects contacts without colliding"},
         {"filter-categoryBits", V::Integer, "1", "the collision categories it belongs to"},
         {"filter-maskBits", V::Integer, "65535", "the categories it collides with"},
         {"filter-groupIndex", V::Integer, "0",
          "fixtures of one negative group never collide, of one positive group always"},
         {"circle", V::Object, "none", "a circle shape", "circle"},
         {"edge", V::Object, "none", "an edge shape", "edge"},
         {"loop", V::Object, "none", "a closed chain shape", "loop"},
         {"chain", V::Object, "none", "an open chain shape", "chain"},
         {"polygon", V::Object, "none", "a convex polygon of 3 to 8 vertices", "polygon"},
     }},
    {"circle",
     {
         kRadius,
         {"center", V::Vector, "(0, 0)", "the circle's centre in the body's frame"},
     }},
    {"edge",
     {
         {"vertex1", V::Vector, "(0, 0)", "the first end"},
         {"vertex2", V::Vector, "(0, 0)", "the second end"},
         {"hasVertex0", V::Bool, "false", "with `\"hasVertex3\"`: the edge is one-sided"},
         {"hasVertex3", V::Bool, "false", "with `\"hasVertex0\"`: the edge is one-sided"},
         {"vertex0", V::Vector, "(0, 0)", "ghost vertex before the first end"},
         {"vertex3", V::Vector, "(0, 0)", "ghost vertex after the second end"},
     }},
    {"loop",
     {
         {"vertices", V::Vertices, "none: the fixture is skipped",
          "the corners, each listed once; the reader closes the loop"},
     }},
    {"chain",
     {
         {"vertices", V::Vertices, "none: the fixture is skipped", "the points in order"},
         {"hasPrevVertex", V::Bool, "false", "`\"prevVertex\"` is given"},
         {"hasNextVertex", V::Bool, "false", "`\"nextVertex\"` is given"},
         {"prevVertex", V::Vector, "the first segment extended",
          "ghost vertex before the first point"},
         {"nextVertex", V::Vector, "the last segment extended",
          "ghost vertex after the last point"},
     }},
    {"polygon",
     {
         {"vertices", V::Vertices, "none: the fixture is skipped",
          "the corners of a convex polygon"},
     }},
    {"vector",
     {
         {"x", V::Float, "0", "first component"},
         {"y", V::Float, "0", "second component"},
     }},
    {"vertex arrays",
     {
         {"x", V::FloatList, "none", "the first components; their count is the vertex count"},
         {"y", V::FloatList, "0 for each", "the second components"},
     }},
    {"joint",
     {
         {"type", V::String, "none: the joint is skipped",
          "`\"revolute\"`, `\"prismatic\"`, `\"distance\"`, `\"rope\"`, `\"pulley\"`, "
          "`\"mouse\"`, `\"gear\"`, `\"wheel\"`, `\"weld\"` or `\"friction\"`: the table of that "
          "name below has the type's own keys"},
         {"name", V::String, "none", "a name the program can find the joint by"},
         {"bodyA", V::Integer, "0", "index of the first body"},
         {"bodyB", V::Integer, "0", "index of the second body"},
         {"collideConnected", V::Bool, "false", "the two bodies collide with each other"},
     }},
    {"revolute joint",
     {kAnchorA,
      kAnchorB,
      kRefAngle,
      kEnableLimit,
      {"lowerLimit", V::Float, "0", "the lowest angle (radians)"},
      {"upperLimit", V::Float, "0", "the highest angle; not below the lowest"},
      kEnableMotor,
      kMotorSpeed,
      {"maxMotorTorque", V::Float, "0", "the motor's greatest torque (N·m)"},
      {"jointSpeed", V::Float, "not read",
       "written for people reading the file: the joint's speed when written"}}},
    {"prismatic joint",
     {kAnchorA,
      kAnchorB,
      {"localAxisA", V::Vector, "`\"localAxis1\"`", "the axis of movement in body A's frame"},
      {"localAxis1", V::Vector, "(0, 0)", "an older name of `\"localAxisA\"`"},
      kRefAngle,
      kEnableLimit,
      {"lowerLimit", V::Float, "0", "the lowest translation (m)"},
      {"upperLimit", V::Float, "0", "the highest translation; not below the lowest"},
      kEnableMotor,
      kMotorSpeed,
      {"maxMotorForce", V::Float, "0", "the motor's greatest force (N)"}}},
    {"distance joint",
     {kAnchorA,
      kAnchorB,
      {"length", V::Float, "0", "the rest length (m)"},
      {"frequency", V::Float, "0", "spring frequency (Hz); 0: a rigid rod"},
      {"dampingRatio", V::Float, "0", "the spring's damping ratio"}}},
    {"rope joint",
     {kAnchorA, kAnchorB, {"maxLength", V::Float, "0", "the longest the rope gets (m)"}}},
    {"pulley joint",
     {{"groundAnchorA", V::Vector, "(0, 0)", "where body A's rope hangs, in the world"},
      {"groundAnchorB", V::Vector, "(0, 0)", "where body B's rope hangs, in the world"},
      kAnchorA,
      kAnchorB,
      {"lengthA", V::Float, "0", "the rope's length on body A's side"},
      {"lengthB", V::Float, "0", "the rope's length on body B's side"},
      {"ratio", V::Float, "0: the joint is skipped", "how much faster side A moves than side B"}}},
    {"mouse joint",
     {{"target", V::Vector, "(0, 0)", "the world point the anchor is pulled to"},
      {"anchorB", V::Vector, "(0, 0)",
       "the pulled point of body B, in the world (unlike other joints)"},
      {"maxForce", V::Float, "0", "the greatest pulling force (N)"},
      {"frequency", V::Float, "0", "spring frequency (Hz)"},
      {"dampingRatio", V::Float, "0", "the spring's damping ratio"}}},
    {"gear joint",
     {{"joint1", V::Integer, "0", "the first geared joint, revolute or prismatic"},
      {"joint2", V::Integer, "0", "the second geared joint, revolute or prismatic"},
      {"ratio", V::Float, "0", "the gear ratio"}}},
    {"wheel joint",
     {kAnchorA,
      kAnchorB,
      {"localAxisA", V::Vector, "(0, 0): the joint is skipped",
       "the suspension's axis in body A's frame"},
      kEnableMotor,
      kMotorSpeed,
      {"maxMotorTorque", V::Float, "0", "the motor's greatest torque (N·m)"},
      {"springFrequency", V::Float, "0", "suspension frequency (Hz)"},
      {"springDampingRatio", V::Float, "0", "the suspension's damping ratio"}}},
    {"weld joint", {kAnchorA, kAnchorB, kRefAngle}},
    {"friction joint",
     {kAnchorA,
      kAnchorB,
      {"maxForce", V::Float, "0", "the greatest friction force (N)"},
      {"maxTorque", V::Float, "0", "the greatest friction torque (N·m)"}}},
    {"image",
     {
         {"file", V::String, "no picture: nothing is drawn",
          "the picture file, relative to the scene's folder (or absolute): a Windows bitmap, "
          "PNG or JPEG picture; the kind is taken from the file's content, not its name"},
         {"body", V::Integer, "fixed in the world",
          "index of the body the picture moves and turns with; -1: fixed in the world"},
         {"name", V::String, "none", "a name the program can find the record by"},
         {"center", V::Vector, "(0, 0)",
          "the picture's centre, in the body's frame (in the world when fixed)"},
         {"angle", V::Float, "0", "its turn in radians, counter-clockwise"},
         {"scale", V::Float, "0", "its height in world units (metres)"},
         {"aspectScale", V::Float, "1", "widens the picture beyond its own width-to-height ratio"},
         {"flip", V::Bool, "false", "mirror left to right"},
         {"opacity", V::Float, "1",
          "0 (invisible) to 1 (as the picture is); multiplies the picture's own alpha"},
         {"filter", V::Integer, "1",
          "1: smooth magnification; 0: nearest pixel (hard pixel edges)"},
         {"renderOrder", V::Float, "0",
          "pictures are drawn in increasing order; equal orders in file order"},
         {"corners", V::Vertices, "all (0, 0): not set",
          "the four corners, bottom-left, bottom-right, top-right, top-left, in the body's frame"},
         {"glVertexPointer", V::FloatList, "no mesh",
          "the mesh: x0, y0, x1, y1, ... of points in the body's frame"},
         {"glTexCoordPointer", V::FloatList, "no mesh",
          "the points' texture coordinates (0 to 1, v = 0 at the picture's bottom), as many as "
          "`\"glVertexPointer\"` has"},
         {"glDrawElements", V::IndexList, "no triangles",
          "the mesh's triangles, three point indices each"},
     }},
};

// Counts the fewest single-character insertions, deletions and substitutions that turn a into b,
// keeping one row of the usual table. row[j] is the distance from the first i characters of a to
// the first j of b. For a = "ab" and b = "b" the row starts [0, 1], becomes [1, 1] after 'a' and
// [2, 1] after 'b', giving 1.
size_t EditDistance(const std::string& a, const std::string& b) {
    std::vector<size_t> row(b.size() + 1);
    // Reaching j characters of b from an empty prefix of a takes j insertions.
    for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
        // diagonal starts as the previous row's first cell, the distance between the two prefixes
        // one shorter.
        size_t diagonal = row[0];
        row[0] = i;
        for (size_t j = 1; j <= b.size(); ++j) {
            const size_t above = row[j];
            // The three choices are a deletion from above, an insertion from the left, or a match
            // or substitution from the diagonal, which costs nothing when the characters agree.
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] != b[j - 1])});
            // The cell's value before this row overwrote it becomes the next column's diagonal.
            diagonal = above;
        }
    }
    return row[b.size()];
}

}  // namespace

// Returns the table itself, and the reference stays valid for the whole program.
const std::vector<SceneObjectKind>& sceneObjectKinds() {
    return kKinds;
}

// Searches linearly by exact, case-sensitive name and returns null when no kind has that name, so
// callers passing an outside name must check.
const SceneObjectKind* sceneObjectKind(const std::string& name) {
    for (const SceneObjectKind& kind : kKinds)
        if (name == kind.name) return &kind;
    return nullptr;
}

// Maps a joint's "type" string to a kind that holds the keys every joint shares followed by that
// type's own, so "revolute" gives the shared keys and then those of "revolute joint". Returns null
// for an unknown type, including the empty string and a type that already ends in " joint".
const SceneObjectKind* jointKind(const std::string& type) {
    // Each type's own keys after the ones all joints share, put together once.
    static const std::vector<SceneObjectKind> combined = [] {
        std::vector<SceneObjectKind> kinds;
        // Relies on the table having a kind named "joint"; without it this dereferences null.
        const SceneObjectKind& shared = *sceneObjectKind("joint");
        const std::string suffix = " joint";
        for (const SceneObjectKind& kind : kKinds) {
            const std::string name = kind.name;
            // Only kinds with the " joint" ending are taken. "joint" itself is no longer than the
            // ending and is skipped, so the shared keys are not listed twice.
            if (name.size() <= suffix.size() ||
                name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
                continue;
            // Copies the shared keys first and then appends the type's own, leaving the table's
            // kinds untouched.
            SceneObjectKind all{kind.name, shared.keys};
            all.keys.insert(all.keys.end(), kind.keys.begin(), kind.keys.end());
            kinds.push_back(all);
        }
        return kinds;
    }();
    for (const SceneObjectKind& kind : combined)
        if (type + " joint" == kind.name) return &kind;
    return nullptr;
}

// Returns the known key the given one was most likely meant to be, or an empty string when none is
// close enough. A match that ignores case wins outright and returns the known spelling. Otherwise
// the candidate with the smallest edit distance below the bound wins.
std::string nearestKey(const std::string& key, const std::vector<const char*>& known) {
    const auto lower = [](std::string text) {
        for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return text;
    };
    for (const char* candidate : known)
        if (lower(key) == lower(candidate)) return candidate;  // "Y" for "y"
    std::string best;
    // Farther than this is not a slip of the finger; a key wholly replaced ("z" for "x") is not.
    size_t bestDistance = std::min(key.size() / 3 + 2, key.size());
    for (const char* candidate : known) {
        const size_t d = EditDistance(key, candidate);
        // The comparison is strictly less, so among equal distances the earlier candidate in known
        // order stays.
        if (d < bestDistance) {
            bestDistance = d;
            best = candidate;
        }
    }
    return best;
}

namespace {

// Reports the members of object that its kind does not have, and goes down into the members
// that are objects themselves (vectors, vertex arrays, shapes). Entry arrays are walked by the
// caller, which names their places. path is the key path of object within the entry.
void unknownKeysBelow(const Json::Value& object, const SceneObjectKind& kind,
                      const std::string& place, const std::string& path,
                      std::vector<std::string>& out) {
    // A member that is not an object, such as a vector given as a number, is not walked for keys
    // here.
    if (!object.isObject()) return;
    std::vector<const char*> known;
    // The kind's key names serve as the candidates for suggestions.
    for (const SceneKey& k : kind.keys) known.push_back(k.name);
    for (const std::string& name : object.getMemberNames()) {
        // Names must match exactly, so a member differing only in case is reported as unknown,
        // with the known spelling suggested.
        const auto key = std::find_if(kind.keys.begin(), kind.keys.end(),
                                      [&](const SceneKey& k) { return name == k.name; });
        if (key == kind.keys.end()) {
            // path places the key inside the entry. A fixture's "circle" member is walked with
            // path "circle.", so with place "body 0 fixture 2" a misspelt radius there reads: body
            // 0 fixture 2: unknown key "circle.radus" (did you mean "radius"?).
            std::string line = place + ": unknown key \"" + path + name + "\"";
            const std::string nearest = nearestKey(name, known);
            if (!nearest.empty()) line += " (did you mean \"" + nearest + "\"?)";
            out.push_back(line);
            // An unknown member is not walked further, so keys inside it go unreported.
            continue;
        }
        // Vectors go down into the "vector" kind, vertex lists into "vertex arrays" and object
        // keys into the kind they name. Scalars and lists are left alone, and entry arrays are
        // left to the caller.
        const char* inner = nullptr;
        if (key->value == KeyValue::Vector) inner = "vector";
        if (key->value == KeyValue::Vertices) inner = "vertex arrays";
        if (key->value == KeyValue::Object) inner = key->kind;
        if (inner)
            unknownKeysBelow(object[name], *sceneObjectKind(inner), place, path + name + ".", out);
    }
}

}  // namespace

// Appends one line for each unknown key of object, and of the nested members walked below it, to
// whatever out already holds; out is not cleared.
void unknownKeys(const Json::Value& object, const SceneObjectKind& kind, const std::string& place,
                 std::vector<std::string>& out) {
    unknownKeysBelow(object, kind, place, "", out);
}

// Names a key's value kind in words. Entry keys name the kind of their entries, so the world's
// "body" key gives "array of body objects".
std::string keyValueName(const SceneKey& key) {
    switch (key.value) {
        case V::Float:
            return "float";
        case V::Vector:
            return "vector";
        case V::Vertices:
            return "vertex arrays";
        case V::Bool:
            return "bool";
        case V::Integer:
            return "integer";
        case V::String:
            return "string";
        case V::FloatList:
            return "array of floats";
        case V::IndexList:
            return "array of integers";
        case V::Object:
            return "object";
        case V::Entries:
            return std::string("array of ") + key.kind + " objects";
    }
    // A value that matches none of the cases gets an empty name.
    return "";
}

}  // namespace worldsnap
