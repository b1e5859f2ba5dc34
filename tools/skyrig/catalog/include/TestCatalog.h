#pragma once

// The program's table of tests: the demo, and a scene player for each scene file named. The
// programs (skyrig, skyrig-headless) and the tests that run them compose their table from here
// and hand it to the shell (Shell().table).

#include <string>
#include <vector>

#include "Shell.h"

// The built-in rows, ended by a row without a factory.
extern skyrig::TestEntry g_testEntries[];

// g_testEntries with a row for each scene file after the built-in rows, titled "Scene: " + the
// file's name; ended like g_testEntries. The rows and their texts live in the shell's current
// context, as long as it does.
const skyrig::TestEntry* TableWithScenes(const std::vector<std::string>& sceneFiles);
