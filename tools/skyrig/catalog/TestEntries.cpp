#include <deque>

#include "ScenePlayer.h"
#include "SceneRowNames.h"
#include "SkyrigPlatform.h"
#include "TestCatalog.h"

using namespace skyrig;

TestEntry g_testEntries[] = {
    {"Skyrig platform", SkyrigPlatform::Create},
    {nullptr, nullptr},
};

namespace {

Test* CreateScenePlayer(const char* file) {
    return new ScenePlayer(file);
}

}  // namespace

const TestEntry* TableWithScenes(const std::vector<std::string>& sceneFiles) {
    // Kept for the life of the process: the rows point into them. A deque never moves what it
    // holds when it grows.
    static std::deque<std::string> texts;
    static std::vector<TestEntry> table;
    table.clear();
    for (int i = 0; i < CountTests(g_testEntries); ++i) table.push_back(g_testEntries[i]);
    const std::vector<std::string> names = SceneRowNames(sceneFiles);
    for (size_t i = 0; i < sceneFiles.size(); ++i) {
        texts.push_back(names[i]);
        const char* name = texts.back().c_str();
        texts.push_back(sceneFiles[i]);
        table.push_back(TestEntry{name, nullptr, CreateScenePlayer, texts.back().c_str()});
    }
    table.push_back(TestEntry{nullptr, nullptr});
    return table.data();
}
