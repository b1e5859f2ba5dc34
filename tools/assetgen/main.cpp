// assetgen OUTDIR: writes the demo's scene "skyrig.json" (hexadecimal floats) and its pictures
// into OUTDIR. The committed assets/ folder is this program's output; running it again gives the
// same bytes.

#include <cstdio>
#include <string>
#include <vector>

#include "Pictures.h"
#include "SkyrigScene.h"
#include "Worldsnap.h"
#include "WorldsnapImage.h"

namespace {

bool WriteScene(const SkyrigScene& scene, const std::string& path) {
    Worldsnap writer(false);
    for (const NamedBody& named : scene.bodyNames)
        writer.setBodyName(named.body, named.name.c_str());

    // The writer lists images in ascending address order: one contiguous array keeps them in
    // the scene's drawing order.
    std::vector<WorldsnapImage> records(scene.images.size());
    for (size_t i = 0; i < scene.images.size(); ++i) {
        const ImagePlacement& placement = scene.images[i];
        WorldsnapImage& record = records[i];
        record.name = placement.name;
        record.file = placement.file;
        record.body = placement.body;
        record.center = placement.center;
        record.angle = placement.angle;
        record.scale = placement.height;
        record.opacity = 1.0f;
        record.filter = 1;
        record.renderOrder = placement.renderOrder;
        const float aspect = placement.width / placement.height;
        record.updateCorners(aspect);
        record.updateUVs(aspect);
        writer.addImage(&record);
    }
    return writer.writeToFile(scene.world.get(), path.c_str());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: assetgen OUTDIR\n");
        return 2;
    }
    const std::string outDir = argv[1];

    const SkyrigScene scene = BuildSkyrigScene();
    const std::string scenePath = outDir + "/skyrig.json";
    if (!WriteScene(scene, scenePath)) {
        fprintf(stderr, "assetgen: could not write %s\n", scenePath.c_str());
        return 1;
    }
    for (const NamedPicture& named : MakePictures()) {
        const std::string path = outDir + "/" + named.file;
        std::string error;
        if (!WriteBitmapFile(path, named.picture, &error)) {
            fprintf(stderr, "assetgen: could not write %s: %s\n", path.c_str(), error.c_str());
            return 1;
        }
    }
    return 0;
}
