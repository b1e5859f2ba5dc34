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

// Writes each picture as dir/file and stops at the first failure, naming its path and reason on
// stderr; pictures before it stay written and later ones are not attempted.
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

// Builds the Skyrig scene, writes it as skyrig.json with no joint names, and writes its pictures
// only after that succeeds.
bool WriteDemo(const std::string& outDir) {
    const SkyrigScene scene = BuildSkyrigScene();
    const std::string path = outDir + "/skyrig.json";
    std::string error;
    if (!WriteSceneFile(scene.world.get(), scene.bodyNames, {}, scene.images, path, &error)) {
        fprintf(stderr, "assetgen: could not write %s: %s\n", path.c_str(), error.c_str());
        return false;
    }
    return WritePictures(MakePictures(), outDir);
}

bool WriteSamples(const std::string& outDir) {
    const std::string dir = outDir + "/scenes";
    // An existing folder (EEXIST) is accepted, so the tool can run again over the same output; any
    // other failure is reported through perror with errno's message.
    if (mkdir(dir.c_str(), 0777) != 0 && errno != EEXIST) {
        perror(("assetgen: could not make " + dir).c_str());
        return false;
    }
    // Each sample scene goes to its own file inside scenes, stopping at the first failure; the
    // sample pictures are written only after every scene succeeded.
    for (const SampleScene& scene : BuildSampleScenes()) {
        const std::string path = dir + "/" + scene.file;
        std::string error;
        if (!WriteSceneFile(scene.world.get(), scene.bodyNames, scene.jointNames, scene.images,
                            path, &error)) {
            fprintf(stderr, "assetgen: could not write %s: %s\n", path.c_str(), error.c_str());
            return false;
        }
    }
    return WritePictures(MakeSamplePictures(), dir);
}

}  // namespace

const char* const k_usage =
    "usage: assetgen OUTDIR\n"
    "Writes the demo's scene skyrig.json and its pictures into OUTDIR, and the sample scenes\n"
    "with their pictures into OUTDIR/scenes. Exit status: 0 written; 1 a file could not be\n"
    "written (the reason on stderr); 2 wrong usage.\n";

int main(int argc, char** argv) {
    // Help is looked for among all arguments before any other check, so "assetgen out --help"
    // prints usage and exits 0, or 1 if stdout could not be flushed.
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == "--help" || std::string(argv[i]) == "-h") {
            fputs(k_usage, stdout);
            return fflush(stdout) == 0 && !ferror(stdout) ? 0 : 1;
        }
    }
    std::string wrong;
    // Exactly one argument is required, and one starting with a dash is rejected as an unknown
    // option rather than taken as a folder; both cases exit with 2.
    if (argc != 2)
        wrong = argc < 2 ? "no output folder given" : "give one output folder, not several";
    else if (argv[1][0] == '-')
        wrong = std::string("unknown option '") + argv[1] + "'";
    if (!wrong.empty()) {
        fprintf(stderr, "assetgen: %s (see assetgen --help)\n", wrong.c_str());
        return 2;
    }
    const std::string outDir = argv[1];
    // The samples are written only if the demo was, because && skips WriteSamples after a failure;
    // either failure gives exit status 1.
    return WriteDemo(outDir) && WriteSamples(outDir) ? 0 : 1;
}
