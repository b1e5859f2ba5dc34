// Scene files for the whole-process benchmarks: generated scenes of growing size and the densest
// text the reader accepts, written once into a folder.
#pragma once

#include <string>
#include <vector>

struct SceneFile {
    std::string label;  // "bodies=10000", "densest", "empty"
    std::string path;
};

// The files in folder, the empty scene first: generated scenes of 1,000, 10,000, 40,000 and
// 100,000 bodies (the last holds more values than the reader takes), then the densest text.
std::vector<SceneFile> sceneFileList(const std::string& folder);
// Writes them (the folder is made when missing).
void writeSceneFiles(const std::string& folder);
