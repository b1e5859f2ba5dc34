#pragma once

// A change to the running world or to how it steps, as a small value: what to change and the
// values to change it to. Bodies, fixtures and joints are named by their index in file order (the
// order they were made in), never by pointer, so that a run's commands apply to a world read
// afresh from the same file. A bomb carries the place and velocity it was launched with.

#include <box2d/box2d.h>

#include <cstdint>
#include <vector>

#include "Settings.h"

enum class CommandKind {
    // The mouse joint: made from the ground body to `body` at `point`, its target moved to
    // `point`, destroyed.
    Grab,
    MoveGrab,
    Release,
    // A bomb at `point` flying at `vector`, in place of the previous one.
    LaunchBomb,
    // Every body moves by -`point`.
    ShiftOrigin,
    // The Body window's edits of `body`: `number` the type or the flag, `value` a number,
    // `point` a position or a velocity.
    BodyType,
    BodyPosition,
    BodyAngle,
    BodyLinearVelocity,
    BodyAngularVelocity,
    BodyAwake,
    BodyBullet,
    BodyActive,
    BodySleepingAllowed,
    BodyFixedRotation,
    BodyGravityScale,
    BodyLinearDamping,
    BodyAngularDamping,
    // Of fixture `item` of `body`: `value`, the sensor flag in `number`, or `filter`.
    FixtureDensity,
    FixtureFriction,
    FixtureRestitution,
    FixtureSensor,
    FixtureFilter,
    // Of joint `item`: the flag in `number`, `value`, or the limits (lower, upper) in `point`.
    JointMotor,
    JointMotorSpeed,
    JointMaxMotorForce,
    JointLimit,
    JointLimits,
    // The world's gravity, `point`.
    Gravity,
    // How the world steps: the rate in `value`, iterations and switches in `number`.
    Hertz,
    VelocityIterations,
    PositionIterations,
    Sleep,
    WarmStarting,
    Continuous,
    SubStepping,
    // Pause toggles; a single step pauses and steps once.
    Pause,
    SingleStep,
    // The test starts again from its file or its code (the shell makes it anew).
    Restart,
    // A test read from a file starts reading it again (away from the frame).
    Reload,
    // A test read from a file takes the world of its file read again, at the step the log
    // records. The run adopts the read that has ended (after F5 or a change of the file); a
    // replay reads the file when it applies the command, so to reproduce the run it needs the
    // file's text as it was at that moment.
    AdoptRead,
    // The demo's target mode becomes `number`.
    TargetMode,
};

struct Command {
    Command() = default;
    explicit Command(CommandKind k) : kind(k) {}

    CommandKind kind = CommandKind::Release;
    int body = -1;
    int item = -1;
    b2Vec2 point{0.0f, 0.0f};
    b2Vec2 vector{0.0f, 0.0f};
    float value = 0.0f;
    int number = 0;
    b2Filter filter;
};

// One applied command and the step it took effect before: the count of Test::StepWorld calls
// the run had made (a paused frame's call counts too).
struct LoggedCommand {
    int64_t step = 0;
    Command command;
};

// What a run did to its world: the settings it started with and its commands in order. Kept
// compact (moves of a grab within one step are one entry: only the last target applies) and
// within a memory budget: a command that would take the entries past it is not logged, and from
// then on the log can no longer replay the run from its start and takes no more entries.
class CommandLog {
public:
    // Room for some 75 thousand commands: over 20 minutes of a drag at 60 frames a second.
    static constexpr size_t k_defaultBudgetBytes = 4u << 20;

    bool started = false;
    Settings start;

    const std::vector<LoggedCommand>& Entries() const { return entries_; }
    // Logs `command` as applied before step `step`.
    void Add(int64_t step, const Command& command);
    // False once a command could not be logged within the budget.
    bool CanReplay() const { return canReplay_; }
    // Bytes the entries take now (their capacity), never above the budget.
    size_t Bytes() const { return entries_.capacity() * sizeof(LoggedCommand); }
    size_t BudgetBytes() const { return budgetBytes_; }
    // A smaller budget (for a long run that needs its memory, or a test) applies to what comes
    // next; entries already logged stay.
    void SetBudgetBytes(size_t bytes) { budgetBytes_ = bytes; }

private:
    // Whether `command` at `step` can take the place of the last entry.
    bool Coalesces(int64_t step, const Command& command) const;

    std::vector<LoggedCommand> entries_;
    size_t budgetBytes_ = k_defaultBudgetBytes;
    bool canReplay_ = true;
};

// The index of `body` among the world's bodies in file order; -1 when it is none of them.
int BodyIndex(b2World* world, const b2Body* body);
// The index of `fixture` among its body's fixtures in file order.
int FixtureIndex(const b2Fixture* fixture);
// The index of `joint` among the world's joints in file order; -1 when it is none of them.
int JointIndex(b2World* world, const b2Joint* joint);

// Commands of the Body window and the World section, for the body, fixture or joint given.
Command BodyCommand(CommandKind kind, b2World* world, const b2Body* body);
Command FixtureCommand(CommandKind kind, b2World* world, const b2Fixture* fixture);
Command JointCommand(CommandKind kind, b2World* world, const b2Joint* joint);
Command SettingsCommand(CommandKind kind, int number);
