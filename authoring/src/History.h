// Undo and redo as text splices: each step keeps the span of the text it changed, before and
// after, so going back and forth gives every earlier text byte for byte. The steps kept are
// bounded by a byte budget; the oldest drop first, and the latest is always kept.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace authoring {

class History {
public:
    // Records the change from before to after as one step (nothing when they are equal) and
    // forgets the steps that could have been redone.
    void Record(const std::string& before, const std::string& after);
    // Turns text back by one step (or forward); false when there is none.
    bool Undo(std::string& text);
    bool Redo(std::string& text);

    int UndoSteps() const { return static_cast<int>(undo_.size()); }
    int RedoSteps() const { return static_cast<int>(redo_.size()); }
    size_t Bytes() const { return bytes_; }
    void SetBudget(size_t bytes);
    void Clear();

    // Names the text the history has reached: equal ids, equal texts.
    uint64_t State() const { return undo_.empty() ? base_ : undo_.back().id; }

private:
    struct Step {
        size_t at = 0;
        std::string before;
        std::string after;
        uint64_t id = 0;
        size_t Bytes() const { return sizeof(Step) + before.size() + after.size(); }
    };
    void Trim();

    std::deque<Step> undo_;
    std::vector<Step> redo_;
    size_t bytes_ = 0;
    size_t budget_ = size_t{16} << 20;
    uint64_t nextId_ = 1;
    uint64_t base_ = 0;
};

}  // namespace authoring
