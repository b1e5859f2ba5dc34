#include "DemoPictures.h"

#include "Tuning.h"

std::unique_ptr<WorldsnapImage_OpenGL> LoadSmokePicture(const std::string& file,
                                                        const std::string& folder) {
    WorldsnapImage smoke;
    smoke.file = file;
    smoke.center.Set(0.0f, 0.0f);
    smoke.scale = 1.0f;
    smoke.updateCorners(1.0f);
    smoke.updateUVs(1.0f);
    return std::make_unique<WorldsnapImage_OpenGL>(&smoke, folder);
}

float JetAlpha(float power) {
    return power / k_maxDirectionalPower;
}
