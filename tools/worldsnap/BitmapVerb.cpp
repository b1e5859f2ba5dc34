#include "BitmapVerb.h"

#include <cctype>
#include <cstdint>
#include <iostream>
#include <new>
#include <string>

#include "FileReplace.h"
#include "PictureFile.h"
#include "PngWriter.h"
#include "StandardOutput.h"
#include "Verbs.h"

namespace {

// The whole PAM file: the header, then the pixels as RGBA bytes in the loader's row order.
std::string pamFile(const PictureData& picture) {
    const std::string header = "P7\nWIDTH " + std::to_string(picture.width) + "\nHEIGHT " +
                               std::to_string(picture.height) +
                               "\nDEPTH 4\nMAXVAL 255\nTUPLTYPE RGB_ALPHA\nENDHDR\n";
    return header + std::string(picture.rgba.begin(), picture.rgba.end());
}

bool endsInPng(const std::string& name) {
    if (name.size() < 4) return false;
    std::string tail = name.substr(name.size() - 4);
    for (char& c : tail) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return tail == ".png";
}

}  // namespace

int runBitmapVerb(int argc, char** argv) {
    if (argc != 2)
        return usageError("bitmap needs a picture file and an output file, not " +
                          std::to_string(argc) + " arguments");
    const char* input = argv[0];
    const std::string output = argv[1];

    PictureData picture;
    std::string reason;
    if (!LoadPictureFile(input, &picture, &reason)) {
        std::cerr << "worldsnap: cannot load picture " << input << ": " << reason << "\n";
        return kExitFailed;
    }

    std::string error;
    bool written = false;
    try {
        if (output == "-") {
            printToStandardOutput(pamFile(picture));
            return kExitOk;
        }
        written = endsInPng(output)
                      ? WriteRgbaPngBottomUp(output, picture.width, picture.height,
                                             picture.rgba.data(), picture.rgba.size(), &error)
                      : ReplaceFileContents(output, pamFile(picture), &error);
    } catch (const std::bad_alloc&) {
        std::cerr << "worldsnap: cannot convert picture " << input << ": out of memory\n";
        return kExitFailed;
    }
    if (!written) {
        std::cerr << "worldsnap: cannot write " << output << ": " << error << "\n";
        return kExitFailed;
    }
    return kExitOk;
}
