#include "DemoPictures.h"

#include <algorithm>

#include "Tuning.h"
#include "Worldsnap.h"

namespace {

// The renderer of the first image of that name, or null when the scene has none.
Picture WrapImage(Worldsnap& loader, const char* name, const std::string& folder) {
    const WorldsnapImage* image = loader.getImageByName(name);
    return image ? std::make_unique<WorldsnapImage_OpenGL>(image, folder) : nullptr;
}

// Renderers of every image of that name, in render order (ties in file order).
std::vector<Picture> WrapImages(Worldsnap& loader, const char* name, const std::string& folder) {
    std::vector<WorldsnapImage*> images;
    loader.getAllImages(images);
    std::vector<Picture> out;
    for (const WorldsnapImage* image : images)
        if (image->name == name)
            out.push_back(std::make_unique<WorldsnapImage_OpenGL>(image, folder));
    return out;
}

Picture SmokePicture(const std::string& file, const std::string& folder) {
    WorldsnapImage smoke;
    smoke.file = file;
    smoke.center.Set(0.0f, 0.0f);
    smoke.scale = 1.0f;
    smoke.updateCorners(1.0f);
    smoke.updateUVs(1.0f);
    return std::make_unique<WorldsnapImage_OpenGL>(&smoke, folder);
}

void NoteBodies(DemoPictures& pictures) {
    auto note = [&pictures](const Picture& picture) {
        if (picture && picture->body) pictures.bodies.push_back(picture->body);
    };
    for (const Picture* picture :
         {&pictures.jetA, &pictures.jetB, &pictures.rotaryJetL, &pictures.rotaryJetR,
          &pictures.sphere, &pictures.lightL, &pictures.lightR})
        note(*picture);
    for (const Picture& picture : pictures.nozzles) note(picture);
    for (const Picture& picture : pictures.backgrounds) note(picture);
    std::sort(pictures.bodies.begin(), pictures.bodies.end());
}

}  // namespace

bool DemoPictures::Shows(const b2Body* body) const {
    return std::binary_search(bodies.begin(), bodies.end(), body);
}

DemoPictures LoadPictures(Worldsnap& loader, const std::string& folder,
                          const std::string& smokeFile) {
    DemoPictures pictures;
    pictures.smoke = SmokePicture(smokeFile, folder);
    pictures.jetA = WrapImage(loader, "jetA", folder);
    pictures.jetB = WrapImage(loader, "jetB", folder);
    pictures.rotaryJetL = WrapImage(loader, "rotaryJetL", folder);
    pictures.rotaryJetR = WrapImage(loader, "rotaryJetR", folder);
    pictures.sphere = WrapImage(loader, "sphere", folder);
    pictures.lightL = WrapImage(loader, "lightL", folder);
    pictures.lightR = WrapImage(loader, "lightR", folder);
    pictures.nozzles = WrapImages(loader, "nozzle", folder);
    pictures.backgrounds = WrapImages(loader, "background", folder);
    NoteBodies(pictures);
    return pictures;
}

float JetAlpha(float power) {
    return power / k_maxDirectionalPower;
}
