// Saving keeps the file as its author wrote it: a move changes only that body's position lines,
// unknown keys and comments stay, a hexadecimal file stays hexadecimal; save-as rewrites the
// floats in the chosen style and the world reads back bit for bit; the recovery copy; and the
// Problems list names the item of each line.
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "DocumentSupport.h"

namespace {

using authoring::ItemKind;
using authoring::ItemRef;
using authoring::NumberStyle;
using authoring::SceneDocument;

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The lines that differ between two texts of the same number of lines: (old, new).
std::vector<std::pair<std::string, std::string>> ChangedLines(const std::string& a,
                                                              const std::string& b) {
    const std::vector<std::string> la = Lines(a), lb = Lines(b);
    EXPECT_EQ(la.size(), lb.size());
    std::vector<std::pair<std::string, std::string>> changed;
    for (size_t i = 0; i < std::min(la.size(), lb.size()); ++i)
        if (la[i] != lb[i]) changed.emplace_back(la[i], lb[i]);
    return changed;
}

// The world a file gives, as the writer writes it: equal texts, equal worlds to the bit.
std::string WorldText(const std::string& path) {
    Worldsnap reader;
    std::string error;
    std::unique_ptr<b2World> world(reader.readFromFile(path.c_str(), error));
    EXPECT_TRUE(world) << error;
    return world ? reader.writeToString(world.get()) : std::string();
}

// A float as either style writes it (neither 0 nor 1).
std::string StyledFloat(float f, NumberStyle style) {
    char buffer[32];
    if (style == NumberStyle::Hex) {
        uint32_t bits;
        std::memcpy(&bits, &f, sizeof bits);
        std::snprintf(buffer, sizeof buffer, "\"%08X\"", bits);
        return buffer;
    }
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, f).ptr;
    return std::string(buffer, end);
}

size_t Count(const std::string& text, const std::string& token) {
    size_t n = 0;
    for (size_t at = text.find(token); at != std::string::npos; at = text.find(token, at + 1)) ++n;
    return n;
}

TEST(Save, MovingOneBodyOfAHandWrittenFileChangesOnlyItsPosition) {
    DocumentOnDisk disk(HandwrittenPath());
    const std::string original = FileText(disk.path);
    EXPECT_EQ(disk.doc.Style(), NumberStyle::Decimal);
    ASSERT_TRUE(disk.doc.MoveBodies({1}, b2Vec2(0.1f, 0)).ok);
    std::string error;
    ASSERT_TRUE(disk.doc.Save(&error)) << error;

    const auto changed = ChangedLines(original, FileText(disk.path));
    ASSERT_EQ(changed.size(), 1u);
    EXPECT_EQ(changed[0].first, "      \"position\": {\"x\": 1.5, \"y\": 4.25},");
    EXPECT_EQ(changed[0].second, "      \"position\": {\"x\": 1.6, \"y\": 4.25},");
}

TEST(Save, MovingOneBodyOfAWrittenFileChangesOnlyItsPositionInHexadecimal) {
    DocumentOnDisk disk(SampleScenePaths()[4]);  // tower.json, as the writer writes
    const std::string original = FileText(disk.path);
    EXPECT_EQ(disk.doc.Style(), NumberStyle::Hex);
    const b2Vec2 before = disk.doc.BodyPosition(3);
    ASSERT_TRUE(disk.doc.MoveBodies({3}, b2Vec2(0.25f, -0.5f)).ok);
    std::string error;
    ASSERT_TRUE(disk.doc.Save(&error)) << error;

    const auto changed = ChangedLines(original, FileText(disk.path));
    ASSERT_EQ(changed.size(), 2u);
    for (const auto& [was, now] : changed) {
        // "x" : "41400000", -> the same key and layout, eight other hexadecimal digits.
        ASSERT_EQ(was.size(), now.size()) << now;
        EXPECT_EQ(was.substr(0, was.find(':')), now.substr(0, now.find(':')));
        EXPECT_NE(now.find('"', now.find(':')), std::string::npos) << now;
    }
    ReadBack saved(disk.path);
    b2Body* body = saved.reader.lookupBodyFromIndex(3);
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->GetPosition().x, before.x + 0.25f);
    EXPECT_EQ(body->GetPosition().y, before.y - 0.5f);
}

TEST(Save, UnknownKeysAndCommentsStayThroughEditsAndASave) {
    DocumentOnDisk disk(HandwrittenPath());
    SceneDocument& doc = disk.doc;
    ASSERT_TRUE(doc.MoveBodies({1, 2}, b2Vec2(1, 1)).ok);
    ASSERT_TRUE(doc.SetFloat(ItemRef::Fixture(1, 0), "density", 2).ok);
    ASSERT_TRUE(doc.AddBox(b2Vec2(0, 10)).ok);
    ASSERT_TRUE(doc.DuplicateBodies({1}, b2Vec2(3, 0)).ok);
    ASSERT_TRUE(doc.DeleteBodies({3}).ok);
    std::string error;
    ASSERT_TRUE(doc.Save(&error)) << error;

    const std::string saved = FileText(disk.path);
    for (const char* kept :
         {"// A small scene written by hand", "\"editorNote\": \"kept as written\"",
          "\"layer\": 3,", "\"type\": 2, /* dynamic */", "\"tint\": \"red\"}"}) {
        EXPECT_NE(saved.find(kept), std::string::npos) << kept;
    }
    // The crate's copy carries the unknown key too.
    size_t layers = 0;
    for (size_t at = saved.find("\"layer\""); at != std::string::npos;
         at = saved.find("\"layer\"", at + 1))
        ++layers;
    EXPECT_EQ(layers, 2u);
    ReadBack back(disk.path);
    EXPECT_NE(back.Body("crate 2"), nullptr);
    EXPECT_EQ(back.Body("slider"), nullptr);
}

TEST(Save, SaveAsRewritesEveryFloatInTheChosenStyleAndReadsBackBitForBit) {
    struct Case {
        std::string source;
        NumberStyle style;
    };
    for (const Case& c : {Case{HandwrittenPath(), NumberStyle::Hex},
                          Case{SampleScenePaths()[1], NumberStyle::Decimal},
                          Case{SampleScenePaths()[2], NumberStyle::Decimal}}) {
        SCOPED_TRACE(c.source);
        DocumentOnDisk disk(c.source);
        const std::string loaded = disk.doc.Text();
        const std::string other = disk.dir.path() + "/other.json";
        std::string error;
        ASSERT_TRUE(disk.doc.SaveAs(other, c.style, &error)) << error;
        EXPECT_EQ(disk.doc.Path(), other);
        EXPECT_EQ(disk.doc.Style(), c.style);
        EXPECT_FALSE(disk.doc.Modified());
        EXPECT_EQ(FileText(other), disk.doc.Text());
        EXPECT_EQ(FileText(disk.path), loaded);  // the first file is left alone
        EXPECT_EQ(WorldText(other), WorldText(disk.path));

        SceneDocument reloaded;
        ASSERT_TRUE(reloaded.LoadFile(other, &error)) << error;
        EXPECT_EQ(reloaded.Style(), c.style);
        // New numbers follow the style too.
        const std::string before = disk.doc.Text();
        ASSERT_TRUE(disk.doc.MoveBodies({1}, b2Vec2(0.1f, 0)).ok);
        const std::string token = StyledFloat(disk.doc.BodyPosition(1).x, c.style);
        EXPECT_EQ(Count(disk.doc.Text(), token), Count(before, token) + 1) << token;
        // The rewrite was one step: undone, the text is the loaded one again.
        ASSERT_TRUE(disk.doc.Undo());
        ASSERT_TRUE(disk.doc.Undo());
        EXPECT_EQ(disk.doc.Text(), loaded);
    }
}

// A scene names its pictures from its own folder: saved into another folder, it would name
// pictures that are not there. Refused, the file unwritten and the document as it was; in the
// same folder, or with no picture named from the folder, it is saved.
TEST(Save, SaveAsIntoAnotherFolderIsRefusedWhilePicturesAreNamedFromTheScenesFolder) {
    DocumentOnDisk disk(SampleScenePaths()[0]);
    ASSERT_GT(disk.doc.ImageCount(), 0);
    ASSERT_TRUE(std::filesystem::create_directory(disk.dir.path() + "/sub"));
    const std::string text = disk.doc.Text();
    const std::string elsewhere = disk.dir.path() + "/sub/other.json";
    std::string error;
    EXPECT_FALSE(disk.doc.SaveAs(elsewhere, NumberStyle::Hex, &error));
    EXPECT_NE(error.find("from its folder"), std::string::npos) << error;
    EXPECT_FALSE(std::filesystem::exists(elsewhere));
    EXPECT_EQ(disk.doc.Path(), disk.path);
    EXPECT_EQ(disk.doc.Text(), text);
    // Beside the scene, by any spelling of its folder.
    ASSERT_TRUE(disk.doc.SaveAs(disk.dir.path() + "/sub/../other.json", disk.doc.Style(), &error))
        << error;

    // Without pictures named from the folder (none at all, or named by absolute paths), any
    // folder will do.
    for (const std::string& file : {std::string(), disk.dir.path() + "/picture.bmp"}) {
        SceneDocument doc;
        const std::string images =
            file.empty() ? "" : ", \"image\": [{\"file\": \"" + file + "\", \"scale\": 1}]";
        ASSERT_TRUE(doc.LoadText("{\"body\": [{\"type\": 0}]" + images + "}",
                                 disk.dir.path() + "/plain.json", &error))
            << error;
        EXPECT_TRUE(doc.SaveAs(disk.dir.path() + "/sub/plain.json", NumberStyle::Decimal, &error))
            << file << ": " << error;
    }
}

TEST(Save, TheHandWrittenSceneInHexadecimalHoldsNoDecimalFloats) {
    SceneDocument doc;
    std::string error;
    ASSERT_TRUE(doc.LoadFile(HandwrittenPath(), &error)) << error;
    const std::string hex = doc.TextInStyle(NumberStyle::Hex);
    EXPECT_EQ(doc.Text(), FileText(HandwrittenPath()));  // the document is unchanged
    EXPECT_NE(hex.find("{\"x\": \"3FC00000\", \"y\": \"40880000\"}"), std::string::npos);
    EXPECT_EQ(hex.find("0.6"), std::string::npos);
    EXPECT_NE(hex.find("\"ratio\": \"3FC00000\""), std::string::npos);
    // Integers stay integers: indices, types, 0 and 1.
    EXPECT_NE(hex.find("\"joint2\": 1, \"ratio\""), std::string::npos);
    EXPECT_NE(hex.find("\"layer\": 3"), std::string::npos);  // not a key the format knows
}

TEST(Save, RecoveryCopyBesideTheFileLeavesTheFileAndTheFlag) {
    DocumentOnDisk disk(HandwrittenPath());
    const std::string original = FileText(disk.path);
    ASSERT_TRUE(disk.doc.AddCircle(b2Vec2(1, 12)).ok);
    std::string error;
    ASSERT_TRUE(disk.doc.SaveRecoveryCopy(&error)) << error;
    EXPECT_EQ(disk.doc.RecoveryPath(), disk.path + ".recovered");
    EXPECT_EQ(FileText(disk.path + ".recovered"), disk.doc.Text());
    EXPECT_EQ(FileText(disk.path), original);
    EXPECT_TRUE(disk.doc.Modified());
}

TEST(Save, AFailedSaveSaysWhyAndChangesNothing) {
    DocumentOnDisk disk(HandwrittenPath());
    ASSERT_TRUE(disk.doc.MoveBodies({1}, b2Vec2(1, 0)).ok);
    const std::string text = disk.doc.Text();
    std::string error;
    const std::string nowhere = disk.dir.path() + "/missing/scene.json";
    EXPECT_FALSE(disk.doc.SaveAs(nowhere, NumberStyle::Hex, &error));
    EXPECT_NE(error.find("missing"), std::string::npos) << error;
    EXPECT_EQ(disk.doc.Text(), text);
    EXPECT_EQ(disk.doc.Path(), disk.path);
    EXPECT_TRUE(disk.doc.Modified());
    // Not while a drag's step is still open.
    disk.doc.BeginGroup();
    error.clear();
    EXPECT_FALSE(disk.doc.Save(&error));
    EXPECT_FALSE(error.empty());
    disk.doc.EndGroup();
    EXPECT_NE(FileText(disk.path), disk.doc.Text());

    SceneDocument unnamed;
    ASSERT_TRUE(unnamed.LoadText(FileText(HandwrittenPath()), "", &error)) << error;
    error.clear();
    EXPECT_FALSE(unnamed.Save(&error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(unnamed.SaveRecoveryCopy(&error));
}

TEST(Load, ATextTheReaderRefusesIsRefusedAndTheDocumentKeepsWhatItHeld) {
    SceneDocument doc;
    std::string error;
    ASSERT_TRUE(doc.LoadFile(HandwrittenPath(), &error)) << error;
    const std::string held = doc.Text();
    for (const char* bad : {"{\"body\": [ {\"position\": {\"x\": \"nan\"}} ", "[1, 2]",
                            "{\"body\": [{\"position\": {\"x\": 1e9}}]}"}) {
        error.clear();
        EXPECT_FALSE(doc.LoadText(bad, "x.json", &error)) << bad;
        EXPECT_FALSE(error.empty()) << bad;
        EXPECT_EQ(doc.Text(), held);
        EXPECT_EQ(doc.Path(), HandwrittenPath());
    }
    EXPECT_FALSE(doc.LoadFile("/nonexistent/scene.json", &error));
    EXPECT_NE(error.find("No such file"), std::string::npos) << error;
}

TEST(Problems, EachLineNamesItsItem) {
    const std::string text = R"({
  "body": [
    {"type": 2, "awake": true, "colour": 1,
     "fixture": [{"density": 1, "circle": {"radius": 0.5}}]},
    {"type": 2, "awake": true,
     "fixture": [{"density": -1, "friction": 1, "circle": {"radius": 0.5}},
                 {"density": 1, "friction": 1, "circle": {"radius": 0.5, "raduis": 0.5}}]}
  ],
  "joint": [{"type": "revolute", "bodyA": 0, "bodyB": 0}],
  "image": [{"body": 1, "file": "", "scale": 1, "shade": 2}]
})";
    SceneDocument doc;
    std::string error;
    ASSERT_TRUE(doc.LoadText(text, "", &error)) << error;
    const std::vector<authoring::Problem> problems = doc.Problems();
    auto has = [&](ItemRef item, bool skipped, const std::string& words) {
        for (const authoring::Problem& p : problems)
            if (p.item == item && p.skipped == skipped &&
                p.message.find(words) != std::string::npos)
                return true;
        return false;
    };
    EXPECT_TRUE(has(ItemRef::Fixture(1, 0), true, "body 1 fixture 0: "));
    EXPECT_TRUE(has(ItemRef::Joint(0), true, "joint 0: "));
    EXPECT_TRUE(has(ItemRef::Body(0), false, "colour"));
    EXPECT_TRUE(has(ItemRef::Fixture(0, 0), false, "friction"));
    EXPECT_TRUE(has(ItemRef::Fixture(1, 1), false, "raduis"));
    EXPECT_TRUE(has(ItemRef::Image(0), false, "shade"));
    EXPECT_EQ(problems.size(), 6u);

    // The scene builds without the skipped entries, and edits that skip nothing more are made.
    Worldsnap reader;
    std::unique_ptr<b2World> world = doc.BuildWorld(reader, &error);
    ASSERT_TRUE(world) << error;
    EXPECT_EQ(world->GetJointCount(), 0);
    EXPECT_TRUE(doc.SetFloat(ItemRef::Fixture(1, 1), "friction", 0.5f).ok);
    // Fixing an entry takes its line away.
    ASSERT_TRUE(doc.SetFloat(ItemRef::Fixture(1, 0), "density", 1).ok);
    EXPECT_FALSE(doc.Problems().empty());
    for (const authoring::Problem& p : doc.Problems())
        EXPECT_FALSE(p.item == ItemRef::Fixture(1, 0)) << p.message;
}

}  // namespace
