// assetgen OUTDIR: writes the demo's scene "skyrig.json" (hexadecimal floats) and its pictures
// into OUTDIR, and the sample scenes with their pictures into OUTDIR/scenes (made if missing).
// The committed assets/ folder is this program's output; running it again gives the same bytes.

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

#include "Pictures.h"
#include "SamplePictures.h"
#include "SampleScene.h"
#include "SceneFileWriter.h"
#include "SkyrigScene.h"

namespace {

bool WritePictures(const std::vector<NamedPicture>& pictures, const std::string& dir) {
    for (const NamedPicture& named : pictures) {
        const std::string path = dir + "/" + named.file;
        std::string error;
        if (!WriteBitmapFile(path, named.picture, &error)) {
            fprintf(stderr, "assetgen: could not write %s: %s\n", path.c_str(), error.c_str());
            return false;
        }
    }
    return true;
}

bool WriteDemo(const std::string& outDir) {
    const SkyrigScene scene = BuildSkyrigScene();
    const std::string path = outDir + "/skyrig.json";
    if (!WriteSceneFile(scene.world.get(), scene.bodyNames, {}, scene.images, path)) {
        fprintf(stderr, "assetgen: could not write %s\n", path.c_str());
        return false;
    }
    return WritePictures(MakePictures(), outDir);
}

bool WriteSamples(const std::string& outDir) {
    const std::string dir = outDir + "/scenes";
    if (mkdir(dir.c_str(), 0777) != 0 && errno != EEXIST) {
        perror(("assetgen: could not make " + dir).c_str());
        return false;
    }
    for (const SampleScene& scene : BuildSampleScenes()) {
        const std::string path = dir + "/" + scene.file;
        if (!WriteSceneFile(scene.world.get(), scene.bodyNames, scene.jointNames, scene.images,
                            path)) {
            fprintf(stderr, "assetgen: could not write %s\n", path.c_str());
            return false;
        }
    }
    return WritePictures(MakeSamplePictures(), dir);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: assetgen OUTDIR\n");
        return 2;
    }
    const std::string outDir = argv[1];
    return WriteDemo(outDir) && WriteSamples(outDir) ? 0 : 1;
}
