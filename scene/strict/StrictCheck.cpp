/*
 * Lists warnings about a scene's JSON that still reads but likely does not behave as written. It
 * reports keys the reader does not know in the world, bodies, fixtures, joints of a known type and
 * images. It also reports dynamic bodies without "awake" or without any fixture density, fixtures
 * without "friction", images with no size, and picture files that fail to load. Arrays are walked
 * only up to their first null, as the reader does, and each finding starts with its place, such as
 * "body 2 fixture 0".
 */
#include "StrictCheck.h"

#include "PictureFile.h"
#include "SceneKeys.h"
#include "Worldsnap.h"

namespace {

using worldsnap::SceneObjectKind;

// For example At("joint", 3) gives "joint 3".
std::string At(const char* kind, Json::ArrayIndex i) {
    return std::string(kind) + " " + std::to_string(i);
}

// The result is dereferenced without a check, so the name must be a kind that sceneObjectKind
// knows.
const SceneObjectKind& Kind(const char* name) {
    return *worldsnap::sceneObjectKind(name);
}

// Elements before the first null, as the reader takes them.
template <typename F>
void ForEntries(const Json::Value& array, F f) {
    if (!array.isArray()) return;
    // For example [a, b, null, c] calls f on a and b only; a value that is not an array calls
    // nothing.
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
    // The string form is the scene's hex float encoding, decoded before the comparison.
    return v.isString() && Worldsnap::hexToFloat(v.asString()) == 0;
}

bool Given(const Json::Value& object, const char* key) {
    return object.isMember(key) && !object[key].isNull();
}

// A dynamic body without mass data whose fixtures give it no mass: the library gives it a mass
// of 1 and no rotational inertia.
bool FixturesGiveNoMass(const Json::Value& body) {
    if (!IsDynamic(body)) return false;
    // Any mass data key means the file sets the mass itself, so the fixtures do not matter.
    for (const char* key : {"massData-mass", "massData-center", "massData-I"})
        if (Given(body, key)) return false;
    const Json::Value& fixtures = body["fixture"];
    // No fixtures at all, or a null first one, gives no finding.
    if (!fixtures.isArray() || fixtures.empty() || fixtures[0].isNull()) return false;
    bool anyDensity = false;
    ForEntries(fixtures, [&](const Json::Value& fixture, Json::ArrayIndex) {
        // Entries that are not objects are passed over.
        if (fixture.isObject() && !IsZero(fixture["density"])) anyDensity = true;
    });
    return !anyDensity;
}

// A record drawn as a quad from its scale: no mesh and no corner set.
bool DrawnFromScale(const Json::Value& image) {
    // A mesh given by both pointers is drawn from its own vertices, not from the scale.
    if (Given(image, "glVertexPointer") && Given(image, "glTexCoordPointer")) return false;
    const Json::Value& corners = image["corners"];
    if (!corners.isObject()) return true;
    for (const char* axis : {"x", "y"}) {
        // A missing axis iterates as nothing; any nonzero entry on either axis means the corners
        // set the size.
        for (const Json::Value& v : corners[axis])
            if (!IsZero(v)) return false;
    }
    return true;
}

}  // namespace

std::vector<std::string> StrictFindings(const Json::Value& scene, const std::string& folder) {
    std::vector<std::string> out;
    worldsnap::unknownKeys(scene, Kind("world"), "world", out);
    ForEntries(scene["body"], [&](const Json::Value& body, Json::ArrayIndex i) {
        const std::string place = At("body", i);
        worldsnap::unknownKeys(body, Kind("body"), place, out);
        if (body.isObject() && IsDynamic(body) && !body.isMember("awake"))
            out.push_back(place + ": dynamic body starts asleep (\"awake\" is missing)");
        if (body.isObject() && FixturesGiveNoMass(body))
            out.push_back(place +
                          ": dynamic body's fixtures have no \"density\": it gets a mass of 1 and "
                          "cannot turn");
        ForEntries(body["fixture"], [&](const Json::Value& fixture, Json::ArrayIndex k) {
            const std::string at = place + " " + At("fixture", k);
            worldsnap::unknownKeys(fixture, Kind("fixture"), at, out);
            if (fixture.isObject() && !fixture.isMember("friction"))
                out.push_back(at + ": no \"friction\": it slides without any (0)");
        });
    });
    ForEntries(scene["joint"], [&](const Json::Value& joint, Json::ArrayIndex i) {
        // A joint of no known type is skipped, and the read said so.
        const Json::Value& type = joint["type"];
        const SceneObjectKind* kind =
            type.isString() ? worldsnap::jointKind(type.asString()) : nullptr;
        if (kind) worldsnap::unknownKeys(joint, *kind, At("joint", i), out);
    });
    ForEntries(scene["image"], [&](const Json::Value& image, Json::ArrayIndex i) {
        const std::string place = At("image", i);
        worldsnap::unknownKeys(image, Kind("image"), place, out);
        if (!image.isObject()) return;
        if (!Given(image, "scale") && DrawnFromScale(image))
            out.push_back(place + ": no \"scale\": drawn with no size");
        const Json::Value& file = image["file"];
        if (!file.isString() || file.asString().empty()) return;
        std::string path = file.asString();
        // A relative path is taken from the scene's folder: "a.png" in folder "scenes" becomes
        // "scenes/a.png"; an absolute path or an empty folder leaves it as written.
        if (path[0] != '/' && !folder.empty()) path = folder + "/" + path;
        PictureData picture;
        std::string reason;
        // The finding quotes the file as written, not the joined path, followed by the loader's
        // reason.
        if (!LoadPictureFile(path, &picture, &reason))
            out.push_back(place + ": picture \"" + file.asString() +
                          "\" cannot be used: " + reason);
    });
    return out;
}
