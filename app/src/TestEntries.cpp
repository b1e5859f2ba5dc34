#include "Shell.h"
#include "SkyrigPlatform.h"

TestEntry g_testEntries[] = {
    {"Skyrig platform", SkyrigPlatform::Create},
    {nullptr, nullptr},
};
