// Scene text and files: parsing and reporting; files are written through ReplaceFileContents.
#include <sys/stat.h>

#include <fstream>
#include <iostream>
#include <sstream>

#include "FileReplace.h"
#include "Worldsnap.h"

namespace {

// Parses with comments allowed. The parser throws on absurd nesting; that counts as a parse
// failure like any other.
bool parseScene(const std::string& text, Json::Value& root, std::string& errors) {
    try {
        Json::Reader reader;
        if (reader.parse(text, root, true)) return true;
        errors = reader.getFormattedErrorMessages();
    } catch (const Json::Exception& e) {
        errors = std::string("* ") + e.what() + "\n";
    }
    return false;
}

bool readWholeFile(const char* filename, std::string& text) {
    struct stat st;
    if (stat(filename, &st) != 0 || S_ISDIR(st.st_mode)) return false;
    std::ifstream in(filename);
    if (!in) return false;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    if (in.bad()) return false;
    text = buffer.str();
    return true;
}

}  // namespace

b2World* Worldsnap::readFromFile(const char* filename, std::string& errorMsg) {
    if (!filename) return nullptr;
    std::string text;
    if (!readWholeFile(filename, text)) {
        errorMsg = std::string("Could not open file '") + filename + "' for reading";
        return nullptr;
    }
    Json::Value root;
    std::string errors;
    if (!parseScene(text, root, errors)) {
        errorMsg = std::string("Failed to parse '") + filename + "' : " + errors;
        return nullptr;
    }
    b2World* world = readFromValue(root);
    if (!world) errorMsg = std::string("Invalid scene '") + filename + "' : " + m_readError;
    return world;
}

b2World* Worldsnap::readFromString(const std::string& str, std::string& errorMsg) {
    Json::Value root;
    std::string errors;
    if (!parseScene(str, root, errors)) {
        errorMsg = "Failed to parse JSON:\n" + errors;
        return nullptr;
    }
    b2World* world = readFromValue(root);
    if (!world) errorMsg = "Invalid scene: " + m_readError;
    return world;
}

bool Worldsnap::writeToFile(b2World* world, const char* filename) {
    if (!world || !filename) return false;

    std::ostringstream out;
    Json::StyledStreamWriter writer("   ");
    writer.write(out, b2j(world));

    std::string error;
    FileReplaceStep step;
    if (ReplaceFileContents(filename, out.str(), &error, &step)) return true;
    if (step == FileReplaceStep::kOpen)
        std::cout << "Could not open file " << filename << " for writing (" << error << ")\n";
    else
        std::cout << "Could not write file " << filename << " (" << error << ")\n";
    std::cout << std::flush;
    return false;
}
