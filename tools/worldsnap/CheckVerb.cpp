// worldsnap check FILE [--strict]: reads the scene and prints what it made; --strict also
// reports what the author may not have meant, and fails when the read skipped an entry.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "SceneLoad.h"
#include "StandardOutput.h"
#include "StrictCheck.h"
#include "Verbs.h"
#include "WorldsnapImage.h"

namespace {

// The strict findings on stderr, one a line; true when there were any.
bool ReportStrictFindings(const char* filename) {
    std::ifstream in(filename);
    std::stringstream text;
    text << in.rdbuf();
    Json::Value scene;
    Json::Reader reader;
    if (!reader.parse(text.str(), scene, true)) return false;  // the read already said why
    const std::string folder = std::filesystem::path(filename).parent_path().string();
    const std::vector<std::string> findings = StrictFindings(scene, folder);
    for (const std::string& line : findings) std::cerr << line << '\n';
    return !findings.empty();
}

}  // namespace

int runCheckVerb(int argc, char** argv) {
    const char* filename = nullptr;
    bool strict = false;
    for (int i = 0; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--strict" && !strict)
            strict = true;
        else if (!filename && !arg.empty() && arg[0] != '-')
            filename = argv[i];
        else
            return usageError("check: unexpected argument '" + arg + "'");
    }
    if (!filename) return usageError("check needs one scene file");
    Worldsnap snap(false);
    const std::unique_ptr<b2World> world = loadSceneForVerb(snap, filename);
    if (!world) return kExitFailed;

    int fixtures = 0;
    for (const b2Body* body = world->GetBodyList(); body; body = body->GetNext()) {
        for (const b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) ++fixtures;
    }
    std::vector<WorldsnapImage*> images;
    const int imageCount = snap.getAllImages(images);
    printToStandardOutput("bodies " + std::to_string(world->GetBodyCount()) + " fixtures " +
                          std::to_string(fixtures) + " joints " +
                          std::to_string(world->GetJointCount()) + " images " +
                          std::to_string(imageCount) + "\n");
    if (!strict) return kExitOk;
    // Counts first, then the findings, so that both streams read in order. An entry the read
    // skipped (its warning is printed already) is a finding too.
    const bool findings = ReportStrictFindings(filename);
    return findings || !snap.getReadWarnings().empty() ? kExitFailed : kExitOk;
}
