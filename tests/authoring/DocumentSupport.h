// What the authoring tests share: the scenes they edit, and a saved scene read back with the
// scene reader so that a test checks the world and records the file gives.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "FileText.h"
#include "SceneDocument.h"
#include "TempDir.h"
#include "Worldsnap.h"
#include "WorldsnapImage.h"

inline std::string SourceDir() {
    const char* dir = std::getenv("SKYRIG_SOURCE_DIR");
    return dir ? dir : ".";
}

inline std::string HandwrittenPath() {
    return SourceDir() + "/tests/authoring/fixtures/handwritten.json";
}

inline std::vector<std::string> SampleScenePaths() {
    std::vector<std::string> paths;
    for (const char* name : {"bridge", "buggy", "gears", "pendulums", "tower"})
        paths.push_back(SourceDir() + "/assets/scenes/" + name + ".json");
    return paths;
}

inline std::string FileText(const std::string& path) {
    return ReadText(path);
}

// A document loaded from a copy of a file in a folder of its own, so that it can be saved.
struct DocumentOnDisk {
    TempDir dir{"skyrig-authoring"};
    std::string path;
    authoring::SceneDocument doc;

    explicit DocumentOnDisk(const std::string& source, const std::string& name = "scene.json") {
        path = dir.path() + "/" + name;
        EXPECT_TRUE(WriteText(path, FileText(source))) << path;
        std::string error;
        EXPECT_TRUE(doc.LoadFile(path, &error)) << error;
    }
};

// A scene file read with the scene reader.
struct ReadBack {
    Worldsnap reader;
    std::unique_ptr<b2World> world;
    std::string error;

    explicit ReadBack(const std::string& path) {
        world.reset(reader.readFromFile(path.c_str(), error));
        EXPECT_TRUE(world) << error;
        EXPECT_TRUE(reader.getReadWarnings().empty());
    }
    b2Body* Body(const std::string& name) { return reader.getBodyByName(name); }
    b2Joint* Joint(const std::string& name) { return reader.getJointByName(name); }
    WorldsnapImage* Image(const std::string& name) { return reader.getImageByName(name); }
    int Bodies() const { return world ? world->GetBodyCount() : -1; }
    int Joints() const { return world ? world->GetJointCount() : -1; }
    int Images() {
        std::vector<WorldsnapImage*> images;
        return reader.getAllImages(images);
    }
};
