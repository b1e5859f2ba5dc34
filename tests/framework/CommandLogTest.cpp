// The command log stays compact and within its memory budget: moves of one grab within a step
// are one entry, and a log that runs out of room says it can no longer replay and stops growing.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Test.h"

namespace {

b2Body* AddBox(b2World* world, b2Vec2 position) {
    b2BodyDef bd;
    bd.type = b2_dynamicBody;
    bd.position = position;
    b2Body* body = world->CreateBody(&bd);
    b2PolygonShape box;
    box.SetAsBox(0.5f, 0.5f);
    body->CreateFixture(&box, 1.0f);
    return body;
}

std::vector<CommandKind> Kinds(const CommandLog& log) {
    std::vector<CommandKind> kinds;
    for (const LoggedCommand& entry : log.Entries()) kinds.push_back(entry.command.kind);
    return kinds;
}

TEST(CommandLogCompact, MovesOfOneGrabWithinAStepAreOneEntryWithTheLastTarget) {
    ::Test test;
    test.World()->SetGravity(b2Vec2(0.0f, 0.0f));
    b2Body* box = AddBox(test.World(), b2Vec2(0.0f, 5.0f));
    Settings settings;
    const b2Vec2 p = box->GetPosition();
    test.MouseDown(p);
    for (int i = 1; i <= 5; ++i) test.MouseMove(p + b2Vec2(0.1f * float(i), 0.0f));
    test.StepWorld(&settings);
    for (int i = 1; i <= 3; ++i) test.MouseMove(p + b2Vec2(0.0f, 0.2f * float(i)));
    test.StepWorld(&settings);
    test.MouseUp(p);

    const CommandLog& log = test.Commands();
    ASSERT_EQ(Kinds(log), (std::vector<CommandKind>{CommandKind::Grab, CommandKind::MoveGrab,
                                                    CommandKind::MoveGrab, CommandKind::Release}));
    EXPECT_EQ(log.Entries()[1].step, 0);
    EXPECT_EQ(log.Entries()[1].command.point, p + b2Vec2(0.5f, 0.0f));
    EXPECT_EQ(log.Entries()[2].step, 1);
    EXPECT_EQ(log.Entries()[2].command.point, p + b2Vec2(0.0f, 0.6f));
    EXPECT_TRUE(log.CanReplay());
}

TEST(CommandLogCompact, AMoveBackToTheTargetBeforeTheStepIsKeptOnItsOwn) {
    // Setting the target wakes the held body only when the target changes: away and back within
    // one step wakes it twice in the run, and a single entry for "back" would wake it not at all.
    ::Test test;
    b2Body* box = AddBox(test.World(), b2Vec2(0.0f, 5.0f));
    Settings settings;
    const b2Vec2 p = box->GetPosition();
    test.MouseDown(p);
    test.StepWorld(&settings);
    test.MouseMove(p + b2Vec2(1.0f, 0.0f));
    test.MouseMove(p);
    EXPECT_EQ(Kinds(test.Commands()),
              (std::vector<CommandKind>{CommandKind::Grab, CommandKind::MoveGrab,
                                        CommandKind::MoveGrab}));
}

TEST(CommandLogCompact, MovesOfDifferentGrabsInOneStepStaySeparate) {
    ::Test test;
    test.World()->SetGravity(b2Vec2(0.0f, 0.0f));
    b2Body* a = AddBox(test.World(), b2Vec2(0.0f, 5.0f));
    b2Body* b = AddBox(test.World(), b2Vec2(5.0f, 5.0f));
    test.MouseDown(a->GetPosition());
    test.MouseMove(a->GetPosition() + b2Vec2(1.0f, 0.0f));
    test.MouseUp(a->GetPosition());
    test.MouseDown(b->GetPosition());
    test.MouseMove(b->GetPosition() + b2Vec2(1.0f, 0.0f));
    EXPECT_EQ(
        Kinds(test.Commands()),
        (std::vector<CommandKind>{CommandKind::Grab, CommandKind::MoveGrab, CommandKind::Release,
                                  CommandKind::Grab, CommandKind::MoveGrab}));
}

TEST(CommandLogBudget, PastItsBudgetTheLogStopsGrowingAndSaysItCannotReplay) {
    ::Test test;
    Settings settings;
    test.SetCommandLogBudget(3 * sizeof(LoggedCommand));
    Command gravity(CommandKind::Gravity);
    for (int i = 0; i < 3; ++i) {
        gravity.point = b2Vec2(0.0f, -float(i + 1));
        ASSERT_EQ(test.Submit(gravity, &settings), "");
        test.StepWorld(&settings);
    }
    EXPECT_TRUE(test.Commands().CanReplay());
    ASSERT_EQ(test.Commands().Entries().size(), 3u);

    for (int i = 0; i < 100; ++i) {
        gravity.point = b2Vec2(1.0f, -float(i));
        // The world still takes the command; only the log has no room for it.
        EXPECT_EQ(test.Submit(gravity, &settings), "");
        EXPECT_EQ(test.World()->GetGravity(), gravity.point);
        test.StepWorld(&settings);
    }
    const CommandLog& log = test.Commands();
    EXPECT_FALSE(log.CanReplay());
    EXPECT_EQ(log.Entries().size(), 3u);
    EXPECT_LE(log.Bytes(), log.BudgetBytes());
    EXPECT_EQ(log.Entries().back().command.point, b2Vec2(0.0f, -3.0f));
}

TEST(CommandLogBudget, TheDefaultBudgetHoldsALongDragAndBoundsTheMemory) {
    ::Test test;
    test.World()->SetGravity(b2Vec2(0.0f, 0.0f));
    b2Body* box = AddBox(test.World(), b2Vec2(0.0f, 5.0f));
    Settings settings;
    const b2Vec2 p = box->GetPosition();
    test.MouseDown(p);
    // A minute of dragging at 60 frames a second, the pointer moving three times a frame.
    for (int frame = 0; frame < 3600; ++frame) {
        for (int move = 1; move <= 3; ++move)
            test.MouseMove(p + b2Vec2(0.001f * float(frame), 0.001f * float(move)));
        test.StepWorld(&settings);
    }
    const CommandLog& log = test.Commands();
    EXPECT_TRUE(log.CanReplay());
    EXPECT_EQ(log.Entries().size(), 1u + 3600u);
    EXPECT_LE(log.Bytes(), CommandLog::k_defaultBudgetBytes);

    // Far more commands than the budget holds: the log stops at its budget.
    Command gravity(CommandKind::Gravity);
    const size_t room = CommandLog::k_defaultBudgetBytes / sizeof(LoggedCommand);
    for (size_t i = 0; i < room; ++i) test.Submit(gravity, &settings);
    EXPECT_FALSE(log.CanReplay());
    EXPECT_EQ(log.Entries().size(), room);
    EXPECT_LE(log.Bytes(), CommandLog::k_defaultBudgetBytes);
}

}  // namespace
