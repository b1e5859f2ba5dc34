// Fuzz target: any text given to the scene reader must end in a world or a clean failure, and
// whatever was read must write back in both float modes and read again without a fault. The text
// is parsed by RapidJSON (or JsonCpp where the two would differ); the same text parsed by JsonCpp
// and read as a Json::Value must give the same scene or the same failure, else the target aborts.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "JsonValueCount.h"
#include "SceneLimits.h"
#include "Worldsnap.h"
#include "WorldsnapImage.h"

namespace {

[[noreturn]] void parted(const char* what, const std::string& detail) {
    std::fprintf(stderr, "the text and value paths part: %s\n%s\n", what, detail.c_str());
    std::abort();
}

// The text read as a Json::Value parsed by JsonCpp must give what readFromString gave.
void checkValuePath(const std::string& text, Worldsnap& viaText, b2World* fromText,
                    const std::string& textError) {
    if (worldsnap::countJsonValues(text) > worldsnap::kMaxSceneValues) return;
    Json::Value root;
    bool parsed = false;
    std::string parseErrors;
    try {
        Json::Reader reader;
        parsed = reader.parse(text, root, true);
        if (!parsed) parseErrors = reader.getFormattedErrorMessages();
    } catch (const std::exception& e) {
        parseErrors = std::string("* ") + e.what() + "\n";
    }
    if (!parsed) {
        if (fromText) parted("JsonCpp refuses what was read as text", parseErrors);
        if (textError != "Failed to parse JSON:\n" + parseErrors)
            parted("not JsonCpp's message", textError + " / " + parseErrors);
        return;
    }
    Worldsnap viaValue(false);
    std::unique_ptr<b2World> fromValue(viaValue.readFromValue(root));
    if (!fromText != !fromValue)
        parted(fromText ? "read as text only" : "read as a value only",
               textError + " / " + viaValue.getReadError());
    if (!fromText) {
        if (textError != "Invalid scene: " + viaValue.getReadError())
            parted("different failures", textError + " / " + viaValue.getReadError());
        return;
    }
    if (viaText.getReadWarnings() != viaValue.getReadWarnings()) parted("different warnings", "");
    if (viaText.writeToString(fromText) != viaValue.writeToString(fromValue.get()))
        parted("different scenes", "");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    Worldsnap snap(false);
    std::string error;
    std::unique_ptr<b2World> world(snap.readFromString(text, error));
    checkValuePath(text, snap, world.get(), error);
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
