#include <deque>

#include "ScenePlayer.h"
#include "Shell.h"
#include "SkyrigPlatform.h"

TestEntry g_testEntries[] = {
    {"Skyrig platform", SkyrigPlatform::Create},
    {nullptr, nullptr},
};

namespace {

Test* CreateScenePlayer(const char* file) {
    return new ScenePlayer(file);
}

std::string FileName(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

const TestEntry* TableWithScenes(const std::vector<std::string>& sceneFiles) {
    // Kept for the life of the process: the rows point into them. A deque never moves what it
    // holds when it grows.
    static std::deque<std::string> texts;
    static std::vector<TestEntry> table;
    table.clear();
    for (int i = 0; i < CountTests(g_testEntries); ++i) table.push_back(g_testEntries[i]);
    for (const std::string& file : sceneFiles) {
        texts.push_back("Scene: " + FileName(file));
        const char* name = texts.back().c_str();
        texts.push_back(file);
        table.push_back(TestEntry{name, nullptr, CreateScenePlayer, texts.back().c_str()});
    }
    table.push_back(TestEntry{nullptr, nullptr});
    return table.data();
}
