// The table of the keys each kind of object has (SceneKeys.h) is what the writer writes and what
// the format document lists.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>

#include "SceneKeys.h"
#include "ShowcaseWorld.h"

namespace {

using worldsnap::SceneObjectKind;

std::string formatDocument() {
    const char* dir = std::getenv("SKYRIG_SOURCE_DIR");
    std::ifstream in(std::string(dir ? dir : ".") + "/docs/scene-format.md");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The document's table of one kind: its heading, the header and one row a key.
std::string documentTable(const SceneObjectKind& kind) {
    std::string table = std::string("### ") + kind.name + "\n\n" +
                        "| key | type | when missing | meaning |\n|---|---|---|---|\n";
    for (const worldsnap::SceneKey& key : kind.keys)
        table += std::string("| `\"") + key.name + "\"` | " + worldsnap::keyValueName(key) + " | " +
                 key.whenMissing + " | " + key.meaning + " |\n";
    return table + "\n";
}

// Every kind has its table in the document, row for row; the tables to copy are printed when
// one differs.
TEST(SceneKeys, TheFormatDocumentListsTheKeysOfEveryKind) {
    const std::string document = formatDocument();
    ASSERT_FALSE(document.empty());
    std::string missing;
    for (const SceneObjectKind& kind : worldsnap::sceneObjectKinds())
        if (document.find(documentTable(kind)) == std::string::npos) missing += documentTable(kind);
    EXPECT_EQ(missing, "") << "tables missing or different in docs/scene-format.md";

    // And it has no table of a kind the reader does not know.
    const size_t section = document.find("\n## Keys of each object\n");
    ASSERT_NE(section, std::string::npos);
    const size_t end = document.find("\n## ", section + 1);
    std::istringstream lines(document.substr(section, end - section));
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("### ", 0) == 0) {
            EXPECT_NE(worldsnap::sceneObjectKind(line.substr(4)), nullptr) << line;
        }
    }
}

// Everything the writer writes is in the table: a world of every shape and joint type, with an
// image, has no unknown key at any level.
TEST(SceneKeys, TheWriterWritesOnlyKnownKeys) {
    Worldsnap snap(false);
    std::unique_ptr<Showcase> showcase = makeShowcase(snap);
    const Json::Value scene = parseJson(writeQuietly(snap, showcase->world.get()));
    std::vector<std::string> unknown;
    worldsnap::unknownKeys(scene, *worldsnap::sceneObjectKind("world"), "world", unknown);
    std::set<std::string> jointTypes;
    for (const Json::Value& body : scene["body"]) {
        worldsnap::unknownKeys(body, *worldsnap::sceneObjectKind("body"), "body", unknown);
        for (const Json::Value& fixture : body["fixture"])
            worldsnap::unknownKeys(fixture, *worldsnap::sceneObjectKind("fixture"), "fixture",
                                   unknown);
    }
    for (const Json::Value& joint : scene["joint"]) {
        const SceneObjectKind* kind = worldsnap::jointKind(joint["type"].asString());
        if (!kind) continue;  // the motor joint the format cannot store
        jointTypes.insert(joint["type"].asString());
        worldsnap::unknownKeys(joint, *kind, joint["type"].asString(), unknown);
    }
    for (const Json::Value& image : scene["image"])
        worldsnap::unknownKeys(image, *worldsnap::sceneObjectKind("image"), "image", unknown);
    EXPECT_EQ(unknown, std::vector<std::string>());
    EXPECT_EQ(jointTypes.size(), 10u);  // every joint type the format has
}

// A key of a joint type is unknown to the others, and the walk goes down into vectors, vertex
// arrays and shapes.
TEST(SceneKeys, UnknownKeysAreFoundAtEveryLevel) {
    const Json::Value fixture = parseJson(R"({"friction": 1, "frction": 2,
        "circle": {"raduis": 1, "center": {"x": 1, "Y": 2}},
        "polygon": {"vertices": {"x": [0], "y": [0], "w": [1]}}})");
    std::vector<std::string> unknown;
    worldsnap::unknownKeys(fixture, *worldsnap::sceneObjectKind("fixture"), "f", unknown);
    EXPECT_EQ(unknown, (std::vector<std::string>{
                           "f: unknown key \"circle.center.Y\" (did you mean \"y\"?)",
                           "f: unknown key \"circle.raduis\" (did you mean \"radius\"?)",
                           "f: unknown key \"frction\" (did you mean \"friction\"?)",
                           "f: unknown key \"polygon.vertices.w\""}));

    const Json::Value wheel =
        parseJson(R"({"type": "wheel", "lowerLimit": 1, "enableMotor": true})");
    unknown.clear();
    worldsnap::unknownKeys(wheel, *worldsnap::jointKind("wheel"), "j", unknown);
    EXPECT_EQ(unknown, std::vector<std::string>{"j: unknown key \"lowerLimit\""});
    EXPECT_EQ(worldsnap::jointKind("motor"), nullptr);
}

}  // namespace
