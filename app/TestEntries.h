#pragma once

class Test;

using TestCreateFcn = Test* (*)();

// One row of the table of tests the shell can run.
struct TestEntry {
    const char* name;
    TestCreateFcn factory;
};

// Ended by a row whose factory is null.
extern TestEntry g_testEntries[];

// Number of rows before the first row whose factory is null.
int CountTests(const TestEntry* entries);
