#include "StepRing.h"

#include <algorithm>

namespace {

constexpr size_t k_recordBytes = sizeof(RecordedBody);
constexpr size_t k_stepBytes = sizeof(RecordedStep);
// The buffer's first size: a few seconds of a small scene, so that a short run takes little.
constexpr size_t k_firstCapacity = 4096;

// The world's bodies in the order they were made: the world lists them newest first.
void FileOrder(b2World& world, std::vector<b2Body*>* order) {
    order->clear();
    for (b2Body* body = world.GetBodyList(); body; body = body->GetNext()) order->push_back(body);
    std::reverse(order->begin(), order->end());
}

}  // namespace

uint32_t StepRing::IdOf(const b2Body* body) {
    // The library offers the user data only through a non-const accessor; it is only read here.
    return static_cast<uint32_t>(const_cast<b2Body*>(body)->GetUserData().pointer);
}

void StepRing::Record(b2World& world, int64_t worldSteps) {
    FileOrder(world, &order_);
    const size_t count = order_.size();
    if (count * k_recordBytes + k_stepBytes > budgetBytes_) {
        Clear();
        return;
    }
    // Room for the step: the buffer grows while the budget allows (to as many whole steps of
    // this size as it holds, headers included), then the oldest steps go. It never shrinks here,
    // so that a full ring drops a step or two and copies nothing.
    const size_t target = StepsWithin(count) * count;
    for (;;) {
        if (capacity_ * k_recordBytes + (steps_.size() + 1) * k_stepBytes > budgetBytes_) {
            if (steps_.empty())
                Repack(target);
            else
                DropOldest();
        } else if (held_ + count <= capacity_) {
            break;
        } else if (capacity_ < target) {
            Repack(std::min(std::max({capacity_ * 2, held_ + count, k_firstCapacity}), target));
        } else {
            DropOldest();
        }
    }

    RecordedStep step;
    step.worldSteps = worldSteps;
    step.bodyCount = static_cast<uint32_t>(count);
    step.first = nextRecord_;
    double energy = 0.0;
    for (size_t i = 0; i < count; ++i) {
        b2Body* body = order_[i];
        uintptr_t& id = body->GetUserData().pointer;
        if (id == 0) id = ++nextId_;
        const b2Vec2& p = body->GetPosition();
        const b2Vec2& v = body->GetLinearVelocity();
        const float omega = body->GetAngularVelocity();
        records_[size_t((nextRecord_ + i) % capacity_)] =
            RecordedBody{static_cast<uint32_t>(id), p.x, p.y, body->GetAngle(), v.x, v.y, omega};
        const float mass = body->GetMass();
        if (mass > 0.0f) {
            const b2Vec2 centre = body->GetLocalCenter();
            const float inertia = body->GetInertia() - mass * b2Dot(centre, centre);
            energy += 0.5 * double(mass) * double(b2Dot(v, v)) +
                      0.5 * double(inertia) * double(omega) * double(omega);
        }
    }
    step.kineticEnergy = static_cast<float>(energy);
    nextRecord_ += count;
    held_ += count;
    steps_.push_back(step);
}

void StepRing::Clear() {
    steps_.clear();
    held_ = 0;
    nextRecord_ = 0;
    dropped_ = 0;
}

const RecordedBody* StepRing::FindBody(const RecordedStep& step, uint32_t id) const {
    for (uint32_t i = 0; i < step.bodyCount; ++i) {
        const RecordedBody& body = BodyOf(step, i);
        if (body.id == id) return &body;
    }
    return nullptr;
}

long StepRing::Find(int64_t worldSteps) const {
    // Counts of world steps only grow along the ring, so it is searched by halves.
    auto at = std::lower_bound(
        steps_.begin(), steps_.end(), worldSteps,
        [](const RecordedStep& step, int64_t wanted) { return step.worldSteps < wanted; });
    if (at == steps_.end() || at->worldSteps != worldSteps) return -1;
    return static_cast<long>(at - steps_.begin());
}

void StepRing::DropAfter(size_t index) {
    while (steps_.size() > index + 1) {
        held_ -= steps_.back().bodyCount;
        steps_.pop_back();
    }
    nextRecord_ = steps_.empty() ? 0 : steps_.back().first + steps_.back().bodyCount;
}

size_t StepRing::BytesUsed() const {
    return records_.size() * k_recordBytes + steps_.size() * k_stepBytes;
}

void StepRing::SetBudgetBytes(size_t bytes) {
    budgetBytes_ = bytes;
    while (!steps_.empty() && held_ * k_recordBytes + steps_.size() * k_stepBytes > budgetBytes_)
        DropOldest();
    const size_t headers = steps_.size() * k_stepBytes;
    if (BytesUsed() > budgetBytes_)
        Repack(budgetBytes_ > headers ? (budgetBytes_ - headers) / k_recordBytes : 0);
}

size_t StepRing::StepsWithin(size_t bodies) const {
    return budgetBytes_ / (bodies * k_recordBytes + k_stepBytes);
}

bool StepRing::AdoptIds(b2World& world, const RecordedStep& step) {
    FileOrder(world, &order_);
    if (order_.size() != step.bodyCount) return false;
    for (uint32_t i = 0; i < step.bodyCount; ++i) {
        const uint32_t id = BodyOf(step, i).id;
        order_[i]->GetUserData().pointer = id;
        nextId_ = std::max(nextId_, id);
    }
    return true;
}

void StepRing::DropOldest() {
    held_ -= steps_.front().bodyCount;
    steps_.pop_front();
    ++dropped_;
}

void StepRing::Repack(size_t capacity) {
    while (!steps_.empty() && held_ > capacity) DropOldest();
    std::vector<RecordedBody> packed(std::max<size_t>(capacity, 1));
    uint64_t next = 0;
    for (RecordedStep& step : steps_) {
        for (uint32_t i = 0; i < step.bodyCount; ++i) packed[size_t(next + i)] = BodyOf(step, i);
        step.first = next;
        next += step.bodyCount;
    }
    records_.swap(packed);
    capacity_ = records_.size();
    nextRecord_ = next;
}
