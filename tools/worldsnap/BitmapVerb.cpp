/*
 * Converts one picture file into raw pixels saved elsewhere. It loads the picture with
 * LoadPictureFile, then picks one of three outputs: a PAM stream printed to standard output, a PNG
 * through WriteRgbaPngBottomUp, or a PAM file written whole through ReplaceFileContents. The
 * helper functions build the PAM header, view the pixels without copying them and test the output
 * name's extension.
 */
#include "BitmapVerb.h"

#include <cctype>
#include <cstdint>
#include <iostream>
#include <new>
#include <string>
#include <string_view>

#include "FileReplace.h"
#include "PictureFile.h"
#include "PngWriter.h"
#include "StandardOutput.h"
#include "Verbs.h"

namespace {

// A PAM file is this header, then the pixels as RGBA bytes in the loader's row order.
std::string pamHeader(const PictureData& picture) {
    // For a 3x2 picture this header is followed by 24 pixel bytes, four per pixel.
    return "P7\nWIDTH " + std::to_string(picture.width) + "\nHEIGHT " +
           std::to_string(picture.height) + "\nDEPTH 4\nMAXVAL 255\nTUPLTYPE RGB_ALPHA\nENDHDR\n";
}

// The view borrows picture.rgba and is valid only while picture lives.
std::string_view pixelBytes(const PictureData& picture) {
    return std::string_view(reinterpret_cast<const char*>(picture.rgba.data()),
                            picture.rgba.size());
}

bool endsInPng(const std::string& name) {
    if (name.size() < 4) return false;
    // The test ignores case, so "OUT.PNG" matches; names shorter than four characters never do.
    std::string tail = name.substr(name.size() - 4);
    for (char& c : tail) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return tail == ".png";
}

}  // namespace

int runBitmapVerb(int argc, char** argv) {
    // argc counts only the arguments after the verb.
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
        // "-" is checked before the extension test.
        if (output == "-") {
            // Straight from the decoded pixels: a large picture is not copied to be printed.
            printToStandardOutput(pamHeader(picture));
            printToStandardOutput(pixelBytes(picture));
            return kExitOk;
        }
        if (endsInPng(output)) {
            written = WriteRgbaPngBottomUp(output, picture.width, picture.height,
                                           picture.rgba.data(), picture.rgba.size(), &error);
        } else {
            // The file writer takes the whole file as one block.
            std::string pam = pamHeader(picture);
            pam.append(pixelBytes(picture));
            written = ReplaceFileContents(output, pam, &error);
        }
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
