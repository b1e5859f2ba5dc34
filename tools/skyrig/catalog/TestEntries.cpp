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

// The composed table and the texts its rows point into. A deque never moves what it holds when it
// grows.
struct SceneRows {
    std::deque<std::string> texts;
    std::vector<TestEntry> table;
};

}  // namespace

const TestEntry* TableWithScenes(const std::vector<std::string>& sceneFiles) {
    // Kept in the shell's current context, which runs the table: the rows point into it.
    SceneRows& rows = ProgramRecord<SceneRows>();
    std::deque<std::string>& texts = rows.texts;
    std::vector<TestEntry>& table = rows.table;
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
