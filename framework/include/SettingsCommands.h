#pragma once

// Settings given as a whole (the headless driver's --set and --hz) reach the world the way the
// panel's edits do: what changes how the world steps goes as commands, so the log holds it.

#include <string>
#include <vector>

#include "Command.h"
#include "Settings.h"

class Test;

// The commands that take what `current` says about how the world steps (rate, iterations, the
// solver switches, pause and a single step) to what `wanted` says, in a fixed order. A single
// step asked pauses, as the panel's button does. The drawing switches take no command.
std::vector<Command> CommandsToReach(const Settings& current, const Settings& wanted);

// Makes `*settings` what `wanted` says: the commands of CommandsToReach go to `test` (applied and
// logged), the drawing switches are copied. Empty, or why a command was refused (that field then
// stays as it was).
std::string SubmitSettings(Test& test, const Settings& wanted, Settings* settings);
