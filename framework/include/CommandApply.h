#pragma once

// The one place where the running world and the settings it steps with are changed from outside
// the step.

#include <string>

#include "Command.h"

class Test;

// Applies `command` to the test's world and to `settings` (which the world-only commands may
// leave null). Empty when it was applied, else why it was refused (the world is then as it was):
// a command naming a body, fixture or joint that is not there, a settings command without
// settings, or an edit the checked edits refuse.
std::string Apply(const Command& command, Test& test, Settings* settings);
