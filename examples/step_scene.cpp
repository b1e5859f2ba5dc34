// Reads a scene file, steps its world and writes the world back: the smallest program on the
// worldsnap scene library. It steps as `worldsnap run` does (eight velocity and three position
// iterations, under the world guard), so both write the same file bit for bit.
//
//   step_scene SCENE.json STEPS OUT.json [HZ]
//
// Prints the scene's named bodies and its image records, and why a read or a write failed.
#include <worldsnap/WorldGuard.h>
#include <worldsnap/Worldsnap.h>
#include <worldsnap/WorldsnapImage.h>

#include <cerrno>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

namespace {

bool ParseNumber(const char* text, double low, double high, double* value) {
    errno = 0;
    char* end = nullptr;
    *value = std::strtod(text, &end);
    return errno == 0 && end != text && *end == '\0' && *value >= low && *value <= high;
}

}  // namespace

int main(int argc, char** argv) {
    double steps = 0, hz = 60;
    if (argc < 4 || argc > 5 || !ParseNumber(argv[2], 0, 1e8, &steps) ||
        (argc == 5 && !ParseNumber(argv[4], 1, 10000, &hz))) {
        std::cerr << "usage: step_scene SCENE.json STEPS OUT.json [HZ]  (STEPS 0 to 1e8, HZ 1 to "
                     "10000)\n";
        return 2;
    }

    // Hexadecimal floats (the default): the written world reads back bit for bit.
    Worldsnap scene;
    std::string error;
    // The world is ours to delete; the names and image records stay with `scene`.
    std::unique_ptr<b2World> world(scene.readFromFile(argv[1], error));
    if (!world) {
        std::cerr << "step_scene: " << error << "\n";
        return 1;
    }
    for (const std::string& warning : scene.getReadWarnings())
        std::cerr << "step_scene: warning: " << warning << "\n";

    for (b2Body* body = world->GetBodyList(); body; body = body->GetNext()) {
        const std::string name = scene.getBodyName(body);
        if (!name.empty()) std::cout << "body " << name << "\n";
    }
    std::vector<WorldsnapImage*> images;
    scene.getAllImages(images);
    for (const WorldsnapImage* image : images)
        std::cout << "image " << image->name << " (" << image->file << ")"
                  << (image->body ? " on " + scene.nameOfBody(image->body) : std::string()) << "\n";

    const float timeStep = static_cast<float>(1.0 / hz);
    WorldGuard guard;
    for (long i = 0; i < static_cast<long>(steps); ++i) {
        guard.BeforeStep(*world);
        world->Step(timeStep, 8, 3);
        const std::vector<std::string> notices = guard.AfterStep(*world, i + 1, &scene);
        for (const std::string& notice : notices) std::cerr << "step_scene: " << notice << "\n";
    }

    if (!scene.writeToFile(world.get(), argv[3], &error)) {
        std::cerr << "step_scene: " << error << "\n";
        return 1;
    }
    return 0;
}
