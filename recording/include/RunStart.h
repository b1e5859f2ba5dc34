#pragma once

// Everything needed to make a run again: the scene text it started from and what was done.

#include <string>
#include <vector>

#include "Command.h"
#include "Settings.h"

struct RunStart {
    // The file it was played from (pictures are found beside it).
    std::string scenePath;
    // The text the run's world was read from (the edited start when the scene was edited, else
    // the file as read).
    std::string sceneText;
    // The settings of the run's start (CommandLog::start).
    Settings settings;
    // The run's command log, in order.
    std::vector<LoggedCommand> commands;
    // The text each AdoptRead of the log read, in the log's order (a run whose file changed
    // while it ran replays only with them).
    std::vector<std::string> adoptedTexts;
    // CommandLog::CanReplay() of the run's log: false when a command could not be logged, so
    // that the commands are not the whole run and replaying them would give a wrong world.
    bool canReplay = true;
};
