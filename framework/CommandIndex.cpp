/*
 * Turns bodies, fixtures and joints into the indices that command lookups use, and builds Commands
 * that name them. A body's index is its place in BodiesInFileOrder, while fixtures and joints are
 * counted oldest first. -1 marks an object that was not found.
 */
#include "Command.h"
#include "Test.h"

int BodyIndex(b2World* world, const b2Body* body) {
    const std::vector<b2Body*> bodies = BodiesInFileOrder(world);
    for (size_t i = 0; i < bodies.size(); ++i)
        if (bodies[i] == body) return static_cast<int>(i);
    return -1;
}

int FixtureIndex(const b2Fixture* fixture) {
    // The body lists its fixtures newest first.
    int index = -1;
    // Counts this fixture and those listed after it, less one, so the last-listed (oldest) fixture
    // is 0. A null fixture gives -1.
    for (const b2Fixture* f = fixture; f; f = f->GetNext()) ++index;
    return index;
}

int JointIndex(b2World* world, const b2Joint* joint) {
    // The world lists its joints newest first.
    int after = -1;
    bool found = false;
    // Counts from the joint to the list's end. With a list C, B, A and joint B this gives 1, and
    // -1 when the joint is absent.
    for (const b2Joint* j = world->GetJointList(); j; j = j->GetNext()) {
        if (j == joint) found = true;
        if (found) ++after;
    }
    return found ? after : -1;
}

Command BodyCommand(CommandKind kind, b2World* world, const b2Body* body) {
    Command c;
    c.kind = kind;
    c.body = BodyIndex(world, body);
    return c;
}

Command FixtureCommand(CommandKind kind, b2World* world, const b2Fixture* fixture) {
    Command c;
    c.kind = kind;
    c.body = BodyIndex(world, fixture->GetBody());
    c.item = FixtureIndex(fixture);
    return c;
}

Command JointCommand(CommandKind kind, b2World* world, const b2Joint* joint) {
    Command c;
    c.kind = kind;
    c.item = JointIndex(world, joint);
    return c;
}

Command SettingsCommand(CommandKind kind, int number) {
    Command c;
    c.kind = kind;
    c.number = number;
    return c;
}
