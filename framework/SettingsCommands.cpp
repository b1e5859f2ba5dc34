/*
 * Turns the difference between two Settings into Commands and submits them to a Test, then settles
 * the stored settings: fields the commands cover take the values left in them after submitting,
 * and every other field is copied from the wanted settings. The command list is built once from
 * the settings as they were before any Submit runs, since the range-for evaluates CommandsToReach
 * before its first pass.
 */
#include "SettingsCommands.h"

#include "Test.h"

std::vector<Command> CommandsToReach(const Settings& current, const Settings& wanted) {
    std::vector<Command> commands;
    if (wanted.hz != current.hz) {
        Command hertz(CommandKind::Hertz);
        hertz.value = wanted.hz;
        commands.push_back(hertz);
    }
    // Pushes a command only for a field that differs, so equal settings add nothing and fully
    // equal settings give an empty list.
    auto number = [&](CommandKind kind, int Settings::*field) {
        if (wanted.*field != current.*field)
            commands.push_back(SettingsCommand(kind, wanted.*field));
    };
    number(CommandKind::VelocityIterations, &Settings::velocityIterations);
    number(CommandKind::PositionIterations, &Settings::positionIterations);
    number(CommandKind::Sleep, &Settings::enableSleep);
    number(CommandKind::WarmStarting, &Settings::enableWarmStarting);
    number(CommandKind::Continuous, &Settings::enableContinuous);
    number(CommandKind::SubStepping, &Settings::enableSubStepping);
    // A single step pauses by itself; otherwise Pause toggles when the two differ.
    if (wanted.singleStep != 0 && current.singleStep == 0)
        commands.push_back(Command{CommandKind::SingleStep});
    else if ((wanted.pause != 0) != (current.pause != 0))
        commands.push_back(Command{CommandKind::Pause});
    return commands;
}

std::string SubmitSettings(Test& test, const Settings& wanted, Settings* settings) {
    std::string refusal;
    for (const Command& command : CommandsToReach(*settings, wanted)) {
        const std::string why = test.Submit(command, settings);
        // Keeps the first non-empty answer; an empty answer is overwritten by a later one, and
        // later answers never replace a non-empty one.
        if (refusal.empty()) refusal = why;
    }
    // Starts from wanted so that the drawing switches and any other field no command covers are
    // taken as asked.
    Settings drawing = wanted;
    // What the commands own keeps the value they left.
    drawing.hz = settings->hz;
    drawing.velocityIterations = settings->velocityIterations;
    drawing.positionIterations = settings->positionIterations;
    drawing.enableSleep = settings->enableSleep;
    drawing.enableWarmStarting = settings->enableWarmStarting;
    drawing.enableContinuous = settings->enableContinuous;
    drawing.enableSubStepping = settings->enableSubStepping;
    drawing.pause = settings->pause;
    drawing.singleStep = settings->singleStep;
    *settings = drawing;
    return refusal;
}
