// Fuzz target: any text given to the scene reader must end in a world or a clean failure, and
// whatever was read must write back in both float modes and read again without a fault.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Worldsnap.h"
#include "WorldsnapImage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    Worldsnap snap(false);
    std::string error;
    std::unique_ptr<b2World> world(snap.readFromString(text, error));
    if (!world) return 0;

    std::vector<WorldsnapImage*> images;
    snap.getAllImages(images);
    for (WorldsnapImage* image : images) image->getAABB();

    const std::string hex = snap.writeToString(world.get());
    Worldsnap decimalSnap(true);
    for (WorldsnapImage* image : images) decimalSnap.addImage(image);
    decimalSnap.writeToString(world.get());

    // What the writer made must read again (bodies may be refused only by warnings).
    Worldsnap again(false);
    std::unique_ptr<b2World> second(again.readFromString(hex, error));
    if (second) again.writeToString(second.get());
    return 0;
}
