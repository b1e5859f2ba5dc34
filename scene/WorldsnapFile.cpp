// Scene text and files: parsing and reporting; files are written through ReplaceFileContents.
#include <sys/stat.h>

#include <fstream>
#include <iostream>
#include <new>

#include "FileReplace.h"
#include "SceneFileText.h"
#include "SceneLimits.h"
#include "SceneParse.h"
#include "Worldsnap.h"

// It reads at most kMaxSceneFileBytes, parses the text and builds the world; on each failure it
// sets errorMsg and returns null. A null filename returns null with errorMsg untouched.
b2World* Worldsnap::readFromFile(const char* filename, std::string& errorMsg) {
    if (!filename) return nullptr;
    std::string text;
    int reason = 0;
    const worldsnap::TextRead result =
        worldsnap::readSceneText(filename, worldsnap::kMaxSceneFileBytes, text, &reason);
    switch (result) {
        case worldsnap::TextRead::Ok:
            break;
        case worldsnap::TextRead::CannotOpen:
        case worldsnap::TextRead::NotRegularFile:
            errorMsg = std::string("Could not open file '") + filename +
                       "' for reading: " + worldsnap::openFailureReason(result, reason);
            return nullptr;
        case worldsnap::TextRead::TooLarge:
            errorMsg = std::string("Could not read '") + filename + "' : it is larger than " +
                       std::to_string(worldsnap::kMaxSceneFileBytes >> 20) +
                       " MiB, the largest scene file read";
            return nullptr;
        case worldsnap::TextRead::OutOfMemory:
            errorMsg = std::string("Could not read '") + filename + "' : out of memory";
            return nullptr;
    }
    worldsnap::ParsedScene parsed;
    std::string errors;
    if (!parsed.parse(text, errors)) {
        errorMsg = std::string("Failed to parse '") + filename + "' : " + errors;
        return nullptr;
    }
    // The tree holds all it needs; the text's memory goes before the world takes its own.
    std::string().swap(text);
    b2World* world = readFromScene(parsed.root());
    // On failure, readFromScene leaves its reason in m_readError.
    if (!world) errorMsg = std::string("Invalid scene '") + filename + "' : " + m_readError;
    return world;
}

b2World* Worldsnap::readFromString(const std::string& str, std::string& errorMsg) {
    worldsnap::ParsedScene parsed;
    std::string errors;
    if (!parsed.parse(str, errors)) {
        errorMsg = "Failed to parse JSON:\n" + errors;
        return nullptr;
    }
    b2World* world = readFromScene(parsed.root());
    if (!world) errorMsg = "Invalid scene: " + m_readError;
    return world;
}

bool Worldsnap::writeToFile(b2World* world, const char* filename) {
    std::string error;
    if (writeToFile(world, filename, &error)) return true;
    // This overload reports failure only by printing to standard output.
    std::cout << error << "\n" << std::flush;
    return false;
}

bool Worldsnap::writeToFile(b2World* world, const char* filename, std::string* error) {
    // error must not be null, since it is cleared before anything else.
    error->clear();
    if (!world || !filename) {
        *error = "nothing to write";
        return false;
    }
    const std::string text = writeToString(world);
    std::string why;
    FileReplaceStep step;
    // step tells whether opening the file or a later stage of the replacement failed, which picks
    // the message.
    if (ReplaceFileContents(filename, text, &why, &step)) return true;
    if (step == FileReplaceStep::kOpen)
        *error = std::string("Could not open file ") + filename + " for writing (" + why + ")";
    else
        *error = std::string("Could not write file ") + filename + " (" + why + ")";
    return false;
}
