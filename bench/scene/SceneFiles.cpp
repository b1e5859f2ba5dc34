#include "SceneFiles.h"

#include <sys/stat.h>

#include <fstream>
#include <stdexcept>

#include "LargeScene.h"
#include "SceneLimits.h"

namespace {

void writeText(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out) throw std::runtime_error("cannot write " + path);
}

// The densest file the reader accepts, as measured: two bodies and as many weld joints as the
// object bound lets through (each a joint of some 400 bytes in the physics library, the costliest
// object per value), then numbers up to the value bound (the parse tree's share).
std::string densestText() {
    const size_t joints = worldsnap::kMaxSceneObjects - 2;
    std::string text = "{\"body\":[{},{\"type\":2}],\"joint\":[";
    text.reserve(4 * worldsnap::kMaxSceneValues + 64);
    for (size_t i = 0; i < joints; ++i)
        text += i ? ",{\"type\":\"weld\",\"bodyB\":1}" : "{\"type\":\"weld\",\"bodyB\":1}";
    // Each weld counts three values (its object and two members), the text so far ten.
    const size_t padding = worldsnap::kMaxSceneValues - 3 * joints - 10;
    text += "],\"padding\":[1.5";
    for (size_t i = 1; i < padding; ++i) text += ",1.5";
    text += "]}";
    return text;
}

}  // namespace

namespace {

const int kBodyCounts[] = {1000, 10000, 40000, 100000};

std::string largePath(const std::string& folder, int bodies) {
    return folder + "/large-" + std::to_string(bodies) + ".json";
}

}  // namespace

std::vector<SceneFile> sceneFileList(const std::string& folder) {
    std::vector<SceneFile> files{{"empty", folder + "/empty.json"}};
    for (int bodies : kBodyCounts)
        files.push_back({"bodies=" + std::to_string(bodies), largePath(folder, bodies)});
    files.push_back({"densest", folder + "/densest.json"});
    return files;
}

void writeSceneFiles(const std::string& folder) {
    ::mkdir(folder.c_str(), 0755);
    writeText(folder + "/empty.json", "{}\n");
    // The proportions of the large scene: half as many joints and a twentieth as many images.
    for (int bodies : kBodyCounts) {
        const SceneSize size{bodies, bodies / 2, bodies / 20};
        Worldsnap snap(false);
        LargeScene scene = buildLargeScene(&snap, size);
        writeText(largePath(folder, bodies), snap.writeToString(scene.world.get()));
    }
    writeText(folder + "/densest.json", densestText());
}
