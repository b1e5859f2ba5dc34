/*
 * Defines the shell's default table of tests; its null-factory row ends the table.
 */
#include "TestEntries.h"

#include "TemporaryBoxesTest.h"

TestEntry g_testEntries[] = {
    {"Boxes and circles", TemporaryBoxesTest::Create},
    {nullptr, nullptr},
};
