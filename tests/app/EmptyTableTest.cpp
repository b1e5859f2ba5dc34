// Start-up with a table that holds no test: a clear message and a failure status, before any
// window opens. A program of its own, so that no shell runs in the process beforehand.
#include <gtest/gtest.h>

#include "Shell.h"
#include "Test.h"

using namespace skyrig;

namespace {

void StartWith(const TestEntry* table) {
    Shell().table = table;
    int argc = 1;
    char name[] = "skyrig";
    char* argv[] = {name, nullptr};
    ShellStart(&argc, argv);
}

}  // namespace

TEST(ShellStartUp, EmptyTableEndsWithAMessageAndFailureStatus) {
    const TestEntry empty[] = {{"end row's name is not consulted", nullptr}};
    EXPECT_EQ(CountTests(empty), 0);
    EXPECT_EXIT(StartWith(empty), ::testing::ExitedWithCode(1), "table of tests is empty");
}
