/*
 * Checks that each malformed scene makes the reader return null with a message naming the list,
 * the position and the key at fault. A table of scene text and expected reason drives one
 * parameterized test through readScene, which prefixes "Invalid scene: ". Other tests cover
 * readFromValue with getReadError, release of a partly built world, and the messages readFromFile
 * gives for a missing file, a null name, a folder, a parse failure and an invalid scene. After any
 * failure the Worldsnap must hold no names, images or body indexes from that read.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "SceneTestSupport.h"

namespace {

// One row: the scene text to read and the reason the whole message must end with.
struct MalformedCase {
    const char* text;
    const char* reason;  // what follows "Invalid scene: "
};

class MalformedScene : public ::testing::TestWithParam<MalformedCase> {};

TEST_P(MalformedScene, FailsCleanlyNamingThePlace) {
    const MalformedCase& c = GetParam();
    Worldsnap snap(false);
    // The error starts non-empty so the check below proves a failed read overwrites it instead of
    // leaving it as it was.
    std::string error = "previous";
    b2World* world = readScene(snap, c.text, error);
    EXPECT_EQ(world, nullptr);
    // Deleting a null pointer does nothing; the delete only matters if a world is wrongly
    // returned, so the test does not leak it.
    delete world;
    EXPECT_EQ(error, std::string("Invalid scene: ") + c.reason);
    // The registry is left empty and nothing leaks (the sanitizer build checks the latter).
    EXPECT_EQ(snap.getBodyByName("named"), nullptr);
    // getAllImages returns how many records it listed; zero means no image from the failed read
    // was kept.
    std::vector<WorldsnapImage*> images;
    EXPECT_EQ(snap.getAllImages(images), 0);
    // Index 0 finding nothing shows the body index table from the failed read was dropped as well.
    EXPECT_EQ(snap.lookupBodyFromIndex(0), nullptr);
}

// The rows reach root checks first, then world keys, then bodies, fixtures, joints and images.
// Positions are zero-based, members are joined with dots and elements get brackets, as in
// "polygon.vertices.x[2]". A string given for a number must be eight hexadecimal digits, and
// numbers farther than 1e+06 from 0 are refused. A huge whole number such as 2.5e10 still fails as
// an integer, and rows with an earlier valid entry show that entry reads before the fault is met.
const MalformedCase kMalformed[] = {
    {"[1, 2]", "the root is not an object"},
    {"null", "the root is not an object"},
    {"{\"body\": {}}", "world: \"body\" is not an array"},
    {"{\"gravity\": [1]}", "world: \"gravity\" is not a vector"},
    {"{\"gravity\": {\"x\": \"7FC00000\"}}", "world: \"gravity.x\" is not finite"},
    {"{\"allowSleep\": \"yes\"}", "world: \"allowSleep\" is not a boolean"},
    {"{\"body\": [5]}", "body 0 is not an object"},
    {"{\"body\": [{\"name\": \"named\"}, {\"type\": \"2\"}]}",
     "body 1: \"type\" is not an integer"},
    {"{\"body\": [{\"type\": 2.5e10}]}", "body 0: \"type\" is not an integer"},
    {"{\"body\": [{\"angle\": [0]}]}", "body 0: \"angle\" is not a number"},
    {"{\"body\": [{\"angle\": \"3F80000\"}]}", "body 0: \"angle\" is not eight hexadecimal digits"},
    {"{\"body\": [{\"angle\": \"3F80000G\"}]}",
     "body 0: \"angle\" is not eight hexadecimal digits"},
    {"{\"body\": [{\"angle\": \"7F800000\"}]}", "body 0: \"angle\" is not finite"},
    {"{\"body\": [{\"angle\": 1e39}]}", "body 0: \"angle\" is not finite"},
    {"{\"body\": [{\"position\": {\"x\": 1, \"y\": \"ff800000\"}}]}",
     "body 0: \"position.y\" is not finite"},
    {"{\"body\": [{\"name\": [\"a\"]}]}", "body 0: \"name\" is not a string"},
    {"{\"body\": [{\"massData-I\": {}}]}", "body 0: \"massData-I\" is not a number"},
    {"{\"body\": [{}, {}, {}, {\"fixture\": [{}, {\"density\": \"heavy\"}]}]}",
     "body 3 fixture 1: \"density\" is not eight hexadecimal digits"},
    {"{\"body\": [{\"fixture\": [{\"density\": {}}]}]}",
     "body 0 fixture 0: \"density\" is not a number"},
    {"{\"body\": [{\"fixture\": [{\"circle\": 3}]}]}",
     "body 0 fixture 0: \"circle\" is not an object"},
    {"{\"body\": [{\"fixture\": [{\"circle\": {\"radius\": \"7FC00000\"}}]}]}",
     "body 0 fixture 0: \"circle.radius\" is not finite"},
    {"{\"body\": [{\"fixture\": [{\"polygon\": {\"vertices\": {\"x\": [0, 1, [2]], \"y\": [0, 0, "
     "1]}}}]}]}",
     "body 0 fixture 0: \"polygon.vertices.x[2]\" is not a number"},
    {"{\"body\": [{\"fixture\": [{\"chain\": {\"vertices\": {\"x\": 5}}}]}]}",
     "body 0 fixture 0: \"chain.vertices.x\" is not an array"},
    {"{\"body\": [{\"fixture\": [{\"filter-maskBits\": \"all\", \"circle\": {}}]}]}",
     "body 0 fixture 0: \"filter-maskBits\" is not an integer"},
    {"{\"body\": [{}, {}], \"joint\": [{\"type\": \"revolute\", \"bodyA\": 0, \"bodyB\": 1, "
     "\"lowerLimit\": \"FF800000\"}]}",
     "joint 0: \"lowerLimit\" is not finite"},
    {"{\"body\": [{}, {}], \"joint\": [{\"type\": 3, \"bodyA\": \"0\"}]}",
     "joint 0: \"bodyA\" is not an integer"},
    {"{\"body\": [{}, {}], \"joint\": [{}, {\"type\": [\"gear\"]}]}",
     "joint 1: \"type\" is not a string"},
    {"{\"body\": [{}, {}], \"joint\": [{\"type\": \"pulley\", \"bodyA\": 0, \"bodyB\": 1, "
     "\"groundAnchorB\": {\"x\": 0, \"y\": -1000001}}]}",
     "joint 0: \"groundAnchorB.y\" is out of range (more than 1e+06 from 0)"},
    {"{\"body\": [{}, {}], \"joint\": [{\"type\": \"wheel\", \"bodyA\": 0, \"bodyB\": 1, "
     "\"motorSpeed\": -2e6}]}",
     "joint 0: \"motorSpeed\" is out of range (more than 1e+06 from 0)"},
    {"{\"body\": [{\"fixture\": [{\"loop\": {\"vertices\": {\"x\": [0, 1, 0], \"y\": [0, 0, "
     "\"7F7FFFFF\"]}}}]}]}",
     "body 0 fixture 0: \"loop.vertices.y[2]\" is out of range (more than 1e+06 from 0)"},
    {"{\"body\": [{\"angularVelocity\": 1000000.1}]}",
     "body 0: \"angularVelocity\" is out of range (more than 1e+06 from 0)"},
    {"{\"image\": [{\"center\": \"here\"}]}", "image 0: \"center\" is not a vector"},
    {"{\"image\": [{\"glDrawElements\": [0, \"1\"]}]}",
     "image 0: \"glDrawElements[1]\" is not an integer"},
};

// ValuesIn makes one test instance per row, numbered by its place in the table.
INSTANTIATE_TEST_SUITE_P(Table, MalformedScene, ::testing::ValuesIn(kMalformed));

// readFromValue keeps the bare reason, without the "Invalid scene: " prefix that readScene adds.
TEST(MalformedSceneValue, ReadFromValueKeepsTheReason) {
    Worldsnap snap(false);
    Json::Value root;
    // Assigning through the indexes makes "body" an array holding one object whose "angle" is an
    // empty array.
    root["body"][0]["angle"] = Json::Value(Json::arrayValue);
    EXPECT_EQ(snap.readFromValue(root), nullptr);
    EXPECT_EQ(snap.getReadError(), "body 0: \"angle\" is not a number");
    // A later good read of an empty object resets the stored reason to the empty string.
    std::unique_ptr<b2World> ok(snap.readFromValue(Json::Value(Json::objectValue)));
    EXPECT_NE(ok, nullptr);
    EXPECT_EQ(snap.getReadError(), "");
}

TEST(MalformedSceneValue, PartialWorldAndImagesAreReleasedOnFailure) {
    // Many bodies, fixtures, joints and images are made before the fault in the last image;
    // the sanitizer build reports any of them left behind.
    std::string text = "{\"body\": [";
    // Twenty dynamic bodies, each with a circle; the ternary puts a comma before every entry but
    // the first.
    for (int i = 0; i < 20; ++i)
        text += std::string(i ? "," : "") +
                "{\"type\": 2, \"fixture\": [{\"circle\": {\"radius\": 1}}]}";
    text += "], \"joint\": [{\"type\": \"weld\", \"bodyA\": 0, \"bodyB\": 1}],";
    text +=
        " \"image\": [{\"name\": \"a\", \"glVertexPointer\": [1, 2], \"glTexCoordPointer\": [1, "
        "2],";
    // Image 0 is complete and image 1 has an object for "angle", so the fault is met only after
    // bodies, fixtures, the weld and the first image exist.
    text += " \"glDrawElements\": [0]}, {\"angle\": {}}]}";
    Worldsnap snap(false);
    std::string error;
    EXPECT_EQ(readScene(snap, text, error), nullptr);
    EXPECT_EQ(error, "Invalid scene: image 1: \"angle\" is not a number");
}

TEST(SceneFileMessages, MissingFile) {
    Worldsnap snap(false);
    std::string error;
    // The message joins the quoted path with the system's text for why opening failed.
    EXPECT_EQ(snap.readFromFile("no/such/scene.json", error), nullptr);
    EXPECT_EQ(error,
              "Could not open file 'no/such/scene.json' for reading: No such file or directory");
}

TEST(SceneFileMessages, NullFileNameLeavesTheMessage) {
    Worldsnap snap(false);
    std::string error = "untouched";
    // A null file name returns null without writing anything to the error.
    EXPECT_EQ(snap.readFromFile(nullptr, error), nullptr);
    EXPECT_EQ(error, "untouched");
}

TEST(SceneFileMessages, ADirectoryCannotBeOpenedAsAScene) {
    Worldsnap snap(false);
    std::string error;
    // A folder gets its own wording rather than a parse failure or a system error text.
    EXPECT_EQ(snap.readFromFile(".", error), nullptr);
    EXPECT_EQ(error, "Could not open file '.' for reading: it is a folder");
}

// Writes scene text to a file in the test temporary directory; TearDown removes it after every
// test so tests sharing the path never see each other's file.
class SceneFile : public ::testing::Test {
protected:
    // The temporary stream is flushed and closed at the end of the statement, before the reader
    // opens the file.
    void write(const std::string& text) { std::ofstream(path) << text; }
    void TearDown() override { std::remove(path.c_str()); }
    std::string path = ::testing::TempDir() + "scene_messages.json";
};

TEST_F(SceneFile, ParseFailureNamesTheFile) {
    write("{\"body\": [ }");
    Worldsnap snap(false);
    std::string error;
    EXPECT_EQ(snap.readFromFile(path.c_str(), error), nullptr);
    // rfind from position 0 returning 0 is a prefix check; the parser's column and wording after
    // it are not pinned.
    EXPECT_EQ(error.rfind("Failed to parse '" + path + "' : * Line 1, Column", 0), 0u) << error;
}

TEST_F(SceneFile, InvalidSceneNamesTheFileAndThePlace) {
    // Both keys hold wrong kinds, but the expected message names only "friction", the fault the
    // reader reports for that fixture.
    write("{\"body\": [{}, {}, {}, {\"fixture\": [{}, {\"density\": true, \"friction\": []}]}]}");
    Worldsnap snap(false);
    std::string error;
    EXPECT_EQ(snap.readFromFile(path.c_str(), error), nullptr);
    // File messages quote the path and put " : " before the reason, unlike the text form.
    EXPECT_EQ(error,
              "Invalid scene '" + path + "' : body 3 fixture 1: \"friction\" is not a number");
}

TEST(SceneTextMessages, ParseFailure) {
    Worldsnap snap(false);
    std::string error;
    EXPECT_EQ(readScene(snap, "{\"a\": }", error), nullptr);
    // Text parse errors start with "Failed to parse JSON:" and a newline, then the parser's own
    // list of places.
    EXPECT_EQ(error.rfind("Failed to parse JSON:\n* Line 1, Column", 0), 0u) << error;
}

TEST(SceneTextMessages, DeepNestingIsAParseFailureNotACrash) {
    Worldsnap snap(false);
    std::string error;
    // Five thousand nested arrays must come back as a parse error rather than exhausting the stack
    // while being read.
    const std::string text = "{\"a\": " + std::string(5000, '[') + std::string(5000, ']') + "}";
    EXPECT_EQ(readScene(snap, text, error), nullptr);
    EXPECT_EQ(error.rfind("Failed to parse JSON:\n", 0), 0u) << error;
}

}  // namespace
