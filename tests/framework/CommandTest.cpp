// Commands: bodies, fixtures and joints named by their place in file order, refusals that leave
// the world and the log as they were, the settings they change, and commands given while the
// world steps waiting for the step to end.

#include <gtest/gtest.h>

#include <string>

#include "CommandApply.h"
#include "Test.h"

namespace {

// Each box gets two fixtures, density 1 and then density 2, so fixture indexes have a pair to tell
// apart.
b2Body* AddBox(b2World* world, b2BodyType type, b2Vec2 position) {
    b2BodyDef bd;
    bd.type = type;
    bd.position = position;
    b2Body* body = world->CreateBody(&bd);
    b2PolygonShape box;
    box.SetAsBox(0.5f, 0.5f);
    body->CreateFixture(&box, 1.0f);
    body->CreateFixture(&box, 2.0f);
    return body;
}

// Indexes count in creation order, while the body's list runs newest first, so the two orders run
// in opposite directions.
TEST(CommandIndex, BodiesFixturesAndJointsCountInTheOrderTheyWereMade) {
    ::Test test;
    b2World* world = test.World();
    b2Body* a = AddBox(world, b2_dynamicBody, b2Vec2(0.0f, 0.0f));
    b2Body* b = AddBox(world, b2_dynamicBody, b2Vec2(3.0f, 0.0f));
    // One definition is used twice, giving two joints between the same bodies; their indexes, 0
    // and 1, differ only by creation order.
    b2DistanceJointDef jd;
    jd.Initialize(a, b, a->GetPosition(), b->GetPosition());
    b2Joint* first = world->CreateJoint(&jd);
    b2Joint* second = world->CreateJoint(&jd);

    // The test's own ground body was made first.
    EXPECT_EQ(BodyIndex(world, test.GroundBody()), 0);
    EXPECT_EQ(BodyIndex(world, a), 1);
    EXPECT_EQ(BodyIndex(world, b), 2);
    EXPECT_EQ(BodyIndex(world, nullptr), -1);
    // The body lists its newest fixture first.
    EXPECT_EQ(FixtureIndex(a->GetFixtureList()), 1);
    EXPECT_EQ(FixtureIndex(a->GetFixtureList()->GetNext()), 0);
    EXPECT_EQ(JointIndex(world, first), 0);
    EXPECT_EQ(JointIndex(world, second), 1);

    // The command names the list's head fixture, which holds density 2 and index 1. Only that
    // fixture becomes 7; the older fixture keeps 1.
    Command density = FixtureCommand(CommandKind::FixtureDensity, world, a->GetFixtureList());
    density.value = 7.0f;
    EXPECT_EQ(Apply(density, test, nullptr), "");
    EXPECT_EQ(a->GetFixtureList()->GetDensity(), 7.0f);
    EXPECT_EQ(a->GetFixtureList()->GetNext()->GetDensity(), 1.0f);

    // Refusal shows as a non-empty message from Apply; an empty string means the command was
    // applied.
    Command speed = JointCommand(CommandKind::JointLimits, world, second);
    speed.point = b2Vec2(0.0f, 1.0f);
    // A distance joint has no limits of that kind: the checked edit refuses.
    EXPECT_NE(Apply(speed, test, nullptr), "");
}

TEST(CommandApply, RefusedCommandsChangeNothingAndAreNotLogged) {
    ::Test test;
    b2Body* box = AddBox(test.World(), b2_dynamicBody, b2Vec2(0.0f, 2.0f));
    Settings settings;
    const Settings before = settings;

    // withSettings decides whether Submit gets the settings at all, so a settings command can be
    // tried with none.
    struct Case {
        const char* what;
        Command command;
        bool withSettings;
    };
    // The world holds only the ground body and the box, at indexes 0 and 1, so index 5 names
    // nothing.
    Command noBody(CommandKind::BodyPosition);
    noBody.body = 5;
    Command noFixture = BodyCommand(CommandKind::FixtureFriction, test.World(), box);
    // The box has fixtures 0 and 1 only.
    noFixture.item = 2;
    Command noJoint(CommandKind::JointMotor);
    // No joint was made, so even index 0 is missing.
    noJoint.item = 0;
    // The ground body is the test's own and is static, as the case label says.
    Command grabStatic = BodyCommand(CommandKind::Grab, test.World(), test.GroundBody());
    Command badPosition = BodyCommand(CommandKind::BodyPosition, test.World(), box);
    badPosition.point = b2Vec2(2e6f, 0.0f);
    Command rate(CommandKind::Hertz);
    rate.value = 1000.0f;
    // The iteration bounds tried are 0 velocity iterations (too few) and 101 position iterations
    // (one above 100).
    Command velocity = SettingsCommand(CommandKind::VelocityIterations, 0);
    Command position = SettingsCommand(CommandKind::PositionIterations, 101);
    Command mode = SettingsCommand(CommandKind::TargetMode, 1);
    const Case cases[] = {
        {"a body that is not there", noBody, true},
        {"a fixture that is not there", noFixture, true},
        {"a joint that is not there", noJoint, true},
        {"grabbing a static body", grabStatic, true},
        {"a position beyond the bound", badPosition, true},
        {"a rate above 200 Hz", rate, true},
        {"no velocity iterations", velocity, true},
        {"position iterations above 100", position, true},
        {"a pause without settings", Command(CommandKind::Pause), false},
        {"a target mode the base test does not know", mode, true},
    };
    for (const Case& c : cases) {
        EXPECT_NE(test.Submit(c.command, c.withSettings ? &settings : nullptr), "") << c.what;
        // The box is checked after every case, so a refused command that still moved it is caught
        // at that case.
        EXPECT_EQ(box->GetPosition(), b2Vec2(0.0f, 2.0f)) << c.what;
    }
    // Nothing refused reaches the log, the static grab left no mouse joint, and no setting moved.
    EXPECT_TRUE(test.Commands().Entries().empty());
    EXPECT_EQ(test.MouseJoint(), nullptr);
    EXPECT_EQ(settings.hz, before.hz);
    EXPECT_EQ(settings.velocityIterations, before.velocityIterations);
    EXPECT_EQ(settings.positionIterations, before.positionIterations);
    EXPECT_EQ(settings.pause, before.pause);
}

TEST(CommandApply, SettingsCommandsSetTheirSettingAndPauseToggles) {
    ::Test test;
    Settings settings;
    Command rate(CommandKind::Hertz);
    rate.value = 30.0f;
    EXPECT_EQ(test.Submit(rate, &settings), "");
    EXPECT_EQ(settings.hz, 30.0f);
    EXPECT_EQ(test.Submit(SettingsCommand(CommandKind::VelocityIterations, 12), &settings), "");
    EXPECT_EQ(settings.velocityIterations, 12);
    EXPECT_EQ(test.Submit(SettingsCommand(CommandKind::Sleep, 0), &settings), "");
    EXPECT_EQ(settings.enableSleep, 0);
    // Any non-zero value switches sub-stepping on: 7 is stored as 1.
    EXPECT_EQ(test.Submit(SettingsCommand(CommandKind::SubStepping, 7), &settings), "");
    EXPECT_EQ(settings.enableSubStepping, 1);
    // The first Pause sets pause to 1 and the second sets it back to 0.
    EXPECT_EQ(test.Submit(Command(CommandKind::Pause), &settings), "");
    EXPECT_EQ(settings.pause, 1);
    EXPECT_EQ(test.Submit(Command(CommandKind::Pause), &settings), "");
    EXPECT_EQ(settings.pause, 0);
    // A single step also pauses, so the run stops again after that one step.
    EXPECT_EQ(test.Submit(Command(CommandKind::SingleStep), &settings), "");
    EXPECT_EQ(settings.pause, 1);
    EXPECT_EQ(settings.singleStep, 1);
    EXPECT_FALSE(test.RestartAsked());
    // Restart only raises a request that the caller reads through RestartAsked.
    EXPECT_EQ(test.Submit(Command(CommandKind::Restart), &settings), "");
    EXPECT_TRUE(test.RestartAsked());

    // The log starts from the settings as they were before the first command.
    const CommandLog& log = test.Commands();
    EXPECT_TRUE(log.started);
    EXPECT_EQ(log.start.hz, 60.0f);
    EXPECT_EQ(log.start.pause, 0);
    // The eight accepted commands all come before any step, so each is logged at step 0.
    ASSERT_EQ(log.Entries().size(), 8u);
    for (const LoggedCommand& entry : log.Entries()) EXPECT_EQ(entry.step, 0);
}

// Gives a command from inside the step, as a contact listener would.
class CommandsWhileStepping : public ::Test {
public:
    // PreSolve runs inside b2World::Step while contacts are solved. The given flag limits it to a
    // single submission, even if several contacts or steps call it.
    void PreSolve(b2Contact* contact, const b2Manifold* oldManifold) override {
        ::Test::PreSolve(contact, oldManifold);
        if (given) return;
        given = true;
        Command launch(CommandKind::LaunchBomb);
        launch.point = b2Vec2(20.0f, 20.0f);
        Submit(launch, nullptr);
        // The count is taken right after Submit, to show that the bomb was not made while the
        // world was locked.
        bodiesAfterSubmit = World()->GetBodyCount();
    }
    bool given = false;
    int bodiesAfterSubmit = 0;
};

TEST(CommandApply, ACommandGivenWhileTheWorldStepsWaitsForTheNextStepAndIsLoggedThere) {
    CommandsWhileStepping test;
    // The static box's top is at y = 0 and the dynamic box's bottom is at 0.49 - 0.5 = -0.01. The
    // 0.01 overlap gives a contact, and so a PreSolve call, in the first step.
    AddBox(test.World(), b2_staticBody, b2Vec2(0.0f, -0.5f));
    AddBox(test.World(), b2_dynamicBody, b2Vec2(0.0f, 0.49f));
    Settings settings;
    const int bodies = test.World()->GetBodyCount();
    test.StepWorld(&settings);
    ASSERT_TRUE(test.given);
    // Neither during nor right after the step: the world stays as the step left it.
    EXPECT_EQ(test.bodiesAfterSubmit, bodies);
    EXPECT_EQ(test.World()->GetBodyCount(), bodies);
    EXPECT_EQ(test.Bomb(), nullptr);
    EXPECT_TRUE(test.Commands().Entries().empty());

    // The queued command is applied only here. It is logged at step 1, since one step has already
    // run.
    test.ApplyQueued();
    ASSERT_NE(test.Bomb(), nullptr);
    EXPECT_EQ(test.Bomb()->GetPosition(), b2Vec2(20.0f, 20.0f));
    ASSERT_EQ(test.Commands().Entries().size(), 1u);
    EXPECT_EQ(test.Commands().Entries()[0].step, 1);
}

TEST(CommandLog, MouseAndBombsAreLoggedWithTheStepTheyPrecede) {
    ::Test test;
    b2Body* box = AddBox(test.World(), b2_dynamicBody, b2Vec2(0.0f, 5.0f));
    Settings settings;
    // After two steps the counter is 2, so the grab and its move are logged at step 2. The
    // release, made after the third step, is logged at step 3.
    test.StepWorld(&settings);
    test.StepWorld(&settings);
    const b2Vec2 p = box->GetPosition();
    test.MouseDown(p);
    test.MouseMove(p + b2Vec2(1.0f, 0.0f));
    test.StepWorld(&settings);
    test.MouseUp(p);
    test.LaunchBomb();

    const auto& entries = test.Commands().Entries();
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries[0].command.kind, CommandKind::Grab);
    EXPECT_EQ(entries[0].command.body, BodyIndex(test.World(), box));
    EXPECT_EQ(entries[0].command.point, p);
    EXPECT_EQ(entries[0].step, 2);
    EXPECT_EQ(entries[1].command.kind, CommandKind::MoveGrab);
    EXPECT_EQ(entries[1].step, 2);
    EXPECT_EQ(entries[2].command.kind, CommandKind::Release);
    EXPECT_EQ(entries[2].step, 3);
    // A random bomb carries the place and velocity drawn, so a replay draws nothing.
    EXPECT_EQ(entries[3].command.kind, CommandKind::LaunchBomb);
    ASSERT_NE(test.Bomb(), nullptr);
    // The logged point and vector must equal the bomb's actual position and velocity, since a
    // replay takes them from the log.
    EXPECT_EQ(entries[3].command.point, test.Bomb()->GetPosition());
    EXPECT_EQ(entries[3].command.vector, test.Bomb()->GetLinearVelocity());
    // Moving the pointer with nothing grabbed changes no world: nothing is logged.
    test.MouseMove(b2Vec2(9.0f, 9.0f));
    EXPECT_EQ(entries.size(), 4u);
}

}  // namespace
