#pragma once

// The demo's pictures: renderers for the images the scene names "jetA", "sphere", "nozzle",
// "background", ..., the smoke picture, and the set of bodies some picture shows.

#include <box2d/box2d.h>

#include <memory>
#include <string>
#include <vector>

#include "WorldsnapImage_OpenGL.h"

class Worldsnap;

using Picture = std::unique_ptr<WorldsnapImage_OpenGL>;

// A picture the scene lacks is null (or its list is empty).
struct DemoPictures {
    Picture smoke;  // "smoke.bmp", drawn once per live particle
    Picture jetA;
    Picture jetB;
    Picture rotaryJetL;
    Picture rotaryJetR;
    Picture sphere;
    Picture lightL;
    Picture lightR;
    std::vector<Picture> nozzles;
    std::vector<Picture> backgrounds;  // in render order, ties in file order

    // True when one of the scene's pictures (not the smoke) is drawn on this body.
    bool Shows(const b2Body* body) const;

    // Sorted, for binary search.
    std::vector<const b2Body*> bodies;
};

// Renderers for every picture of the scene `loader` has read, with relative files taken from
// `folder`; the smoke picture is `smokeFile` in that folder.
DemoPictures LoadPictures(Worldsnap& loader, const std::string& folder,
                          const std::string& smokeFile);

// Opacity of a directional jet's flame and light: 0 when off, 1 at full power.
float JetAlpha(float power);
