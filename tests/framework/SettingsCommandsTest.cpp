// Settings given as a whole (the headless driver's --set and --hz) reach the world as commands,
// and so do the switches a world read from a file carries.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "SettingsCommands.h"
#include "Test.h"

namespace {

// Checks that changes to settings reach a world only as logged commands. CommandsToReach compares
// two Settings and yields one command for each changed field that affects stepping, in a fixed
// order. SubmitSettings applies those commands to a Test and updates the caller's Settings,
// returning an empty string on success or a reason when a command refuses. A world taken in
// through AdoptWorld has its switches read back as logged commands on the next StepWorld. Kinds
// flattens a test's command log into its list of command kinds so that whole sequences can be
// compared.
std::vector<CommandKind> Kinds(const CommandLog& log) {
    std::vector<CommandKind> kinds;
    for (const LoggedCommand& entry : log.Entries()) kinds.push_back(entry.command.kind);
    return kinds;
}

// Each case starts from default Settings, changes some fields and lists the command kinds
// expected, in that order; a drawing-only field such as drawAABBs must yield none.
TEST(SettingsCommands, OnlyWhatChangesHowTheWorldStepsBecomesACommand) {
    Settings current;
    struct Case {
        const char* what;
        void (*change)(Settings*);
        std::vector<CommandKind> kinds;
    };
    const Case cases[] = {
        {"nothing", [](Settings*) {}, {}},
        {"a drawing switch", [](Settings* s) { s->drawAABBs = 1; }, {}},
        {"the rate", [](Settings* s) { s->hz = 30.0f; }, {CommandKind::Hertz}},
        {"iterations",
         [](Settings* s) {
             s->velocityIterations = 3;
             s->positionIterations = 9;
         },
         {CommandKind::VelocityIterations, CommandKind::PositionIterations}},
        {"solver switches",
         [](Settings* s) {
             s->enableSleep = 0;
             s->enableWarmStarting = 0;
             s->enableContinuous = 0;
             s->enableSubStepping = 1;
         },
         {CommandKind::Sleep, CommandKind::WarmStarting, CommandKind::Continuous,
          CommandKind::SubStepping}},
        {"pause", [](Settings* s) { s->pause = 1; }, {CommandKind::Pause}},
        {"a single step (it pauses itself)",
         [](Settings* s) {
             s->pause = 1;
             s->singleStep = 1;
         },
         {CommandKind::SingleStep}},
    };
    for (const Case& c : cases) {
        // wanted is a fresh copy of current on every pass, so no case builds on an earlier one.
        Settings wanted = current;
        c.change(&wanted);
        std::vector<CommandKind> kinds;
        for (const Command& command : CommandsToReach(current, wanted))
            kinds.push_back(command.kind);
        EXPECT_EQ(kinds, c.kinds) << c.what;
    }
}

TEST(SettingsCommands, SubmittedSettingsAreReachedAndLogged) {
    ::Test test;
    Settings settings;
    Settings wanted;
    wanted.hz = 45.0f;
    wanted.velocityIterations = 4;
    wanted.enableSleep = 0;
    wanted.pause = 1;
    wanted.drawAABBs = 1;
    // drawAABBs changes too but yields no command, yet the caller's settings must still hold it
    // after the call.
    EXPECT_EQ(SubmitSettings(test, wanted, &settings), "");
    EXPECT_EQ(settings.hz, 45.0f);
    EXPECT_EQ(settings.velocityIterations, 4);
    EXPECT_EQ(settings.enableSleep, 0);
    EXPECT_EQ(settings.pause, 1);
    EXPECT_EQ(settings.drawAABBs, 1);
    EXPECT_EQ(Kinds(test.Commands()),
              (std::vector<CommandKind>{CommandKind::Hertz, CommandKind::VelocityIterations,
                                        CommandKind::Sleep, CommandKind::Pause}));
    // The log's start snapshot keeps the values from before any command, here the default rate of
    // 60.
    EXPECT_EQ(test.Commands().start.hz, 60.0f);

    // A value the command refuses leaves that setting as it was and says why.
    Settings tooFast = settings;
    tooFast.hz = 1000.0f;
    EXPECT_NE(SubmitSettings(test, tooFast, &settings), "");
    EXPECT_EQ(settings.hz, 45.0f);
}

TEST(SettingsCommands, TheSwitchesAWorldCarriesAreTakenAsLoggedCommands) {
    ::Test test;
    auto world = std::make_unique<b2World>(b2Vec2(0.0f, -10.0f));
    world->SetAllowSleeping(false);
    world->SetSubStepping(true);
    test.AdoptWorld(std::move(world));
    Settings settings;
    // Stepping is what reads the adopted world's switches into settings and into the log.
    test.StepWorld(&settings);
    EXPECT_EQ(settings.enableSleep, 0);
    EXPECT_EQ(settings.enableSubStepping, 1);
    EXPECT_EQ(Kinds(test.Commands()),
              (std::vector<CommandKind>{CommandKind::Sleep, CommandKind::SubStepping}));
    // The start snapshot still holds the default sleep value of 1 from before the adopted world
    // was read.
    EXPECT_EQ(test.Commands().start.enableSleep, 1);
}

}  // namespace
