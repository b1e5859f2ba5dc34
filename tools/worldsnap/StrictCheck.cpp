#include "StrictCheck.h"

#include <algorithm>
#include <cctype>

#include "PictureFile.h"
#include "SceneKeys.h"
#include "Worldsnap.h"

namespace {

using worldsnap::KeyValue;
using worldsnap::SceneKey;
using worldsnap::SceneObjectKind;

size_t EditDistance(const std::string& a, const std::string& b) {
    std::vector<size_t> row(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
        size_t diagonal = row[0];
        row[0] = i;
        for (size_t j = 1; j <= b.size(); ++j) {
            const size_t above = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] != b[j - 1])});
            diagonal = above;
        }
    }
    return row[b.size()];
}

std::string At(const char* kind, Json::ArrayIndex i) {
    return std::string(kind) + " " + std::to_string(i);
}

const SceneObjectKind& Kind(const char* name) {
    return *worldsnap::sceneObjectKind(name);
}

// Reports the members of object that its kind does not have, and goes down into the members
// that are objects themselves (vectors, vertex arrays, shapes). Entry arrays are walked by the
// caller, which names their places. path is the key path of object within the entry.
void UnknownKeys(const Json::Value& object, const SceneObjectKind& kind, const std::string& place,
                 const std::string& path, std::vector<std::string>& out) {
    if (!object.isObject()) return;
    std::vector<const char*> known;
    for (const SceneKey& k : kind.keys) known.push_back(k.name);
    for (const std::string& name : object.getMemberNames()) {
        const auto key = std::find_if(kind.keys.begin(), kind.keys.end(),
                                      [&](const SceneKey& k) { return name == k.name; });
        if (key == kind.keys.end()) {
            std::string line = place + ": unknown key \"" + path + name + "\"";
            const std::string nearest = NearestKey(name, known);
            if (!nearest.empty()) line += " (did you mean \"" + nearest + "\"?)";
            out.push_back(line);
            continue;
        }
        const char* inner = nullptr;
        if (key->value == KeyValue::Vector) inner = "vector";
        if (key->value == KeyValue::Vertices) inner = "vertex arrays";
        if (key->value == KeyValue::Object) inner = key->kind;
        if (inner) UnknownKeys(object[name], Kind(inner), place, path + name + ".", out);
    }
}

// Elements before the first null, as the reader takes them.
template <typename F>
void ForEntries(const Json::Value& array, F f) {
    if (!array.isArray()) return;
    for (Json::ArrayIndex i = 0; i < array.size() && !array[i].isNull(); ++i) f(array[i], i);
}

bool IsDynamic(const Json::Value& body) {
    const Json::Value& type = body["type"];
    return type.isInt() && type.asInt() == 2;
}

// A float value that is missing, null or zero, in either form.
bool IsZero(const Json::Value& v) {
    if (v.isNull()) return true;
    if (v.isNumeric()) return v.asDouble() == 0;
    return v.isString() && Worldsnap::hexToFloat(v.asString()) == 0;
}

bool Given(const Json::Value& object, const char* key) {
    return object.isMember(key) && !object[key].isNull();
}

// A dynamic body without mass data whose fixtures give it no mass: the library gives it a mass
// of 1 and no rotational inertia.
bool FixturesGiveNoMass(const Json::Value& body) {
    if (!IsDynamic(body)) return false;
    for (const char* key : {"massData-mass", "massData-center", "massData-I"})
        if (Given(body, key)) return false;
    const Json::Value& fixtures = body["fixture"];
    if (!fixtures.isArray() || fixtures.empty() || fixtures[0].isNull()) return false;
    bool anyDensity = false;
    ForEntries(fixtures, [&](const Json::Value& fixture, Json::ArrayIndex) {
        if (fixture.isObject() && !IsZero(fixture["density"])) anyDensity = true;
    });
    return !anyDensity;
}

// A record drawn as a quad from its scale: no mesh and no corner set.
bool DrawnFromScale(const Json::Value& image) {
    if (Given(image, "glVertexPointer") && Given(image, "glTexCoordPointer")) return false;
    const Json::Value& corners = image["corners"];
    if (!corners.isObject()) return true;
    for (const char* axis : {"x", "y"}) {
        for (const Json::Value& v : corners[axis])
            if (!IsZero(v)) return false;
    }
    return true;
}

}  // namespace

std::string NearestKey(const std::string& key, const std::vector<const char*>& known) {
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
        if (d < bestDistance) {
            bestDistance = d;
            best = candidate;
        }
    }
    return best;
}

std::vector<std::string> StrictFindings(const Json::Value& scene, const std::string& folder) {
    std::vector<std::string> out;
    UnknownKeys(scene, Kind("world"), "world", "", out);
    ForEntries(scene["body"], [&](const Json::Value& body, Json::ArrayIndex i) {
        const std::string place = At("body", i);
        UnknownKeys(body, Kind("body"), place, "", out);
        if (body.isObject() && IsDynamic(body) && !body.isMember("awake"))
            out.push_back(place + ": dynamic body starts asleep (\"awake\" is missing)");
        if (body.isObject() && FixturesGiveNoMass(body))
            out.push_back(place +
                          ": dynamic body's fixtures have no \"density\": it gets a mass of 1 and "
                          "cannot turn");
        ForEntries(body["fixture"], [&](const Json::Value& fixture, Json::ArrayIndex k) {
            const std::string at = place + " " + At("fixture", k);
            UnknownKeys(fixture, Kind("fixture"), at, "", out);
            if (fixture.isObject() && !fixture.isMember("friction"))
                out.push_back(at + ": no \"friction\": it slides without any (0)");
        });
    });
    ForEntries(scene["joint"], [&](const Json::Value& joint, Json::ArrayIndex i) {
        // A joint of no known type is skipped, and the read said so.
        const Json::Value& type = joint["type"];
        const SceneObjectKind* kind =
            type.isString() ? worldsnap::jointKind(type.asString()) : nullptr;
        if (kind) UnknownKeys(joint, *kind, At("joint", i), "", out);
    });
    ForEntries(scene["image"], [&](const Json::Value& image, Json::ArrayIndex i) {
        const std::string place = At("image", i);
        UnknownKeys(image, Kind("image"), place, "", out);
        if (!image.isObject()) return;
        if (!Given(image, "scale") && DrawnFromScale(image))
            out.push_back(place + ": no \"scale\": drawn with no size");
        const Json::Value& file = image["file"];
        if (!file.isString() || file.asString().empty()) return;
        std::string path = file.asString();
        if (path[0] != '/' && !folder.empty()) path = folder + "/" + path;
        PictureData picture;
        std::string reason;
        if (!LoadPictureFile(path, &picture, &reason))
            out.push_back(place + ": picture \"" + file.asString() +
                          "\" cannot be used: " + reason);
    });
    return out;
}
