#include "StrictCheck.h"

#include <algorithm>

#include "PictureFile.h"

namespace {

const std::vector<const char*> kWorldKeys = {"gravity",      "allowSleep",  "autoClearForces",
                                             "warmStarting", "subStepping", "continuousPhysics",
                                             "body",         "joint",       "image"};
const std::vector<const char*> kBodyKeys = {"name",           "type",
                                            "position",       "angle",
                                            "linearVelocity", "angularVelocity",
                                            "linearDamping",  "angularDamping",
                                            "gravityScale",   "allowSleep",
                                            "awake",          "fixedRotation",
                                            "bullet",         "active",
                                            "massData-mass",  "massData-center",
                                            "massData-I",     "fixture"};
const std::vector<const char*> kFixtureKeys = {"name",
                                               "restitution",
                                               "friction",
                                               "density",
                                               "sensor",
                                               "filter-categoryBits",
                                               "filter-maskBits",
                                               "filter-groupIndex",
                                               "circle",
                                               "edge",
                                               "loop",
                                               "chain",
                                               "polygon"};
const std::vector<const char*> kJointKeys = {"name",
                                             "type",
                                             "bodyA",
                                             "bodyB",
                                             "collideConnected",
                                             "anchorA",
                                             "anchorB",
                                             "refAngle",
                                             "enableLimit",
                                             "lowerLimit",
                                             "upperLimit",
                                             "enableMotor",
                                             "motorSpeed",
                                             "maxMotorTorque",
                                             "maxMotorForce",
                                             "jointSpeed",
                                             "localAxisA",
                                             "localAxis1",
                                             "length",
                                             "frequency",
                                             "dampingRatio",
                                             "groundAnchorA",
                                             "groundAnchorB",
                                             "lengthA",
                                             "lengthB",
                                             "ratio",
                                             "target",
                                             "maxForce",
                                             "maxTorque",
                                             "joint1",
                                             "joint2",
                                             "springFrequency",
                                             "springDampingRatio",
                                             "maxLength"};
const std::vector<const char*> kImageKeys = {"name",
                                             "file",
                                             "body",
                                             "center",
                                             "angle",
                                             "scale",
                                             "aspectScale",
                                             "flip",
                                             "opacity",
                                             "filter",
                                             "renderOrder",
                                             "corners",
                                             "glVertexPointer",
                                             "glTexCoordPointer",
                                             "glDrawElements"};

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

void UnknownKeys(const Json::Value& object, const std::vector<const char*>& known,
                 const std::string& place, std::vector<std::string>& out) {
    if (!object.isObject()) return;
    for (const std::string& key : object.getMemberNames()) {
        if (std::find(known.begin(), known.end(), key) != known.end()) continue;
        std::string line = place + ": unknown key \"" + key + "\"";
        const std::string nearest = NearestKey(key, known);
        if (!nearest.empty()) line += " (did you mean \"" + nearest + "\"?)";
        out.push_back(line);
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

}  // namespace

std::string NearestKey(const std::string& key, const std::vector<const char*>& known) {
    std::string best;
    size_t bestDistance = key.size() / 3 + 2;  // farther than this is not a slip of the finger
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
    UnknownKeys(scene, kWorldKeys, "world", out);
    ForEntries(scene["body"], [&](const Json::Value& body, Json::ArrayIndex i) {
        const std::string place = At("body", i);
        UnknownKeys(body, kBodyKeys, place, out);
        if (body.isObject() && IsDynamic(body) && !body.isMember("awake"))
            out.push_back(place + ": dynamic body starts asleep (\"awake\" is missing)");
        ForEntries(body["fixture"], [&](const Json::Value& fixture, Json::ArrayIndex k) {
            const std::string at = place + " " + At("fixture", k);
            UnknownKeys(fixture, kFixtureKeys, at, out);
            if (fixture.isObject() && !fixture.isMember("friction"))
                out.push_back(at + ": no \"friction\": it slides without any (0)");
        });
    });
    ForEntries(scene["joint"], [&](const Json::Value& joint, Json::ArrayIndex i) {
        UnknownKeys(joint, kJointKeys, At("joint", i), out);
    });
    ForEntries(scene["image"], [&](const Json::Value& image, Json::ArrayIndex i) {
        const std::string place = At("image", i);
        UnknownKeys(image, kImageKeys, place, out);
        if (!image.isObject()) return;
        const Json::Value& body = image["body"];
        const bool onBody = body.isInt() && body.asInt() >= 0;
        if (!onBody && !image.isMember("glVertexPointer"))
            out.push_back(place + ": names no body and has no mesh");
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
