// The program's table of tests, which the programs hand to the shell: the demo's row first, then
// a row per scene file named, titled by the file's name and playing that file.
#include <gtest/gtest.h>

#include <cstring>

#include "TestCatalog.h"

using namespace skyrig;

TEST(TestCatalog, TheDemoComesFirstAndEachSceneFileAddsARowAfterIt) {
    const int builtIn = CountTests(g_testEntries);
    ASSERT_GE(builtIn, 1);
    EXPECT_STREQ(g_testEntries[0].name, "Skyrig platform");
    EXPECT_NE(g_testEntries[0].factory, nullptr);

    const TestEntry* table = TableWithScenes({"/some/where/bridge.json", "tower.json"});
    ASSERT_EQ(CountTests(table), builtIn + 2);
    EXPECT_STREQ(table[0].name, g_testEntries[0].name);
    EXPECT_STREQ(table[builtIn].name, "Scene: bridge.json");
    EXPECT_STREQ(table[builtIn].file, "/some/where/bridge.json");
    EXPECT_EQ(table[builtIn].factory, nullptr);
    EXPECT_NE(table[builtIn].fileFactory, nullptr);
    EXPECT_STREQ(table[builtIn + 1].name, "Scene: tower.json");
    EXPECT_STREQ(table[builtIn + 1].file, "tower.json");

    // A second call replaces the scene rows; the first call's texts stay readable.
    const char* firstName = table[builtIn].name;
    const TestEntry* again = TableWithScenes({});
    EXPECT_EQ(CountTests(again), builtIn);
    EXPECT_STREQ(firstName, "Scene: bridge.json");
}
