// Scene rows of files with the same name from different folders get titles that tell them apart.
#include <gtest/gtest.h>

#include "SceneRowNames.h"

namespace {

TEST(SceneRowNames, SameNamesShowEnoughOfTheirFolders) {
    struct Case {
        std::vector<std::string> files;
        std::vector<std::string> names;
    };
    const Case cases[] = {
        {{"a/bridge.json", "b/gears.json"}, {"Scene: bridge.json", "Scene: gears.json"}},
        {{"a/scene.json", "b/scene.json", "c/other.json"},
         {"Scene: a/scene.json", "Scene: b/scene.json", "Scene: other.json"}},
        {{"/x/one/scene.json", "/y/one/scene.json"},
         {"Scene: x/one/scene.json", "Scene: y/one/scene.json"}},
        {{"scene.json", "sub/scene.json"}, {"Scene: scene.json", "Scene: sub/scene.json"}},
        // The same file twice: nothing tells them apart, and that ends.
        {{"a/s.json", "a/s.json"}, {"Scene: a/s.json", "Scene: a/s.json"}},
        {{}, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(SceneRowNames(c.files), c.names);
}

}  // namespace
