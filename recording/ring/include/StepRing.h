#pragma once

// The recording of a running world: after each step that moved it, every body's position, angle
// and velocities (their exact float bits), in file order, with the step's count of world steps
// and the world's kinetic energy, kept in a ring within a memory budget (the oldest steps go
// first). No window, no GL: the shell draws a recorded step from it and the Body window reads it.
//
// A body is known to the recording by an id it gets the first time it is recorded, kept in its
// user data (nothing else in the program uses it, and the physics never reads it): a step drawn
// from the recording finds the live body of each record by that id, so a body made later is not
// in older steps, and one that has gone since (a bomb) has no fixtures left to draw.

#include <box2d/box2d.h>

#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

// One body after a step. 28 bytes.
struct RecordedBody {
    uint32_t id;
    float x, y, angle;
    float vx, vy, omega;
};

// One recorded step.
struct RecordedStep {
    // Test::WorldSteps() after the step.
    int64_t worldSteps = 0;
    // Sum of every body's 1/2 m v^2 + 1/2 I w^2 (I about its centre of mass).
    float kineticEnergy = 0.0f;
    uint32_t bodyCount = 0;
    // Index of its first body record in the ring's record sequence.
    uint64_t first = 0;
};

class StepRing {
public:
    // Some ten minutes of a sample scene at 60 Hz (60 bodies take 1.7 kB a step).
    static constexpr size_t k_defaultBudgetBytes = size_t(64) << 20;

    // Records `world` as it is after the step that made its count of world steps `worldSteps`.
    // A step larger than the whole budget is not recorded (and the ring is emptied, so that the
    // steps held stay one unbroken span).
    void Record(b2World& world, int64_t worldSteps);
    void Clear();

    // Steps held, oldest first.
    size_t Size() const { return steps_.size(); }
    bool Empty() const { return steps_.empty(); }
    const RecordedStep& StepAt(size_t index) const { return steps_[index]; }
    const RecordedStep& Newest() const { return steps_.back(); }
    // Body record `i` (file order) of `step`.
    const RecordedBody& BodyOf(const RecordedStep& step, uint32_t i) const {
        return records_[size_t((step.first + i) % capacity_)];
    }
    // The record of the body with `id` in `step`; null when it was not in the world then.
    const RecordedBody* FindBody(const RecordedStep& step, uint32_t id) const;
    // Index of the held step whose count of world steps is `worldSteps`; -1 when none is.
    long Find(int64_t worldSteps) const;
    // Steps dropped from the front (for the budget) since the last Clear.
    int64_t Dropped() const { return dropped_; }
    // Drops every step after index `index` (a run going on from a past step).
    void DropAfter(size_t index);

    // Memory the records and step headers take now, and the most they may take.
    size_t BytesUsed() const;
    size_t BudgetBytes() const { return budgetBytes_; }
    // A smaller budget drops the oldest steps that no longer fit; a larger one lets the ring
    // grow. The newest steps are kept either way.
    void SetBudgetBytes(size_t bytes);
    // Steps of `bodies` bodies each that the budget holds.
    size_t StepsWithin(size_t bodies) const;

    // The id `body` is recorded under; 0 before it was first recorded.
    static uint32_t IdOf(const b2Body* body);
    // Gives the bodies of `world` the ids of `step`'s records, body for body in file order: a
    // world rebuilt at that step (a replay) is drawn and read from the recording as the old one
    // was. False, changing nothing, when the counts differ.
    bool AdoptIds(b2World& world, const RecordedStep& step);

private:
    void DropOldest();
    // Copies the held steps into a buffer of `capacity` records (oldest dropped when needed).
    void Repack(size_t capacity);

    // The records, a ring of capacity_ entries: grown (repacked) while the budget allows, then
    // written over from the oldest step on.
    std::vector<RecordedBody> records_ = std::vector<RecordedBody>(1);
    size_t capacity_ = 1;
    size_t held_ = 0;
    uint64_t nextRecord_ = 0;
    std::deque<RecordedStep> steps_;
    size_t budgetBytes_ = k_defaultBudgetBytes;
    int64_t dropped_ = 0;
    uint32_t nextId_ = 0;
    // The world's bodies in file order, kept between steps so that recording allocates nothing.
    std::vector<b2Body*> order_;
};
