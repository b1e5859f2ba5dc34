/*
 * Keeps undo and redo as splices: each step holds an offset and the before and after substrings
 * between the two texts' common start and common end. Undo and Redo replace that span in place, so
 * they need the text exactly as the neighbouring step left it. Record clears the redo list, and
 * the byte total of both lists is kept so Trim can drop steps until the total fits the budget.
 * Each step gets a rising id, and base_ takes the id of the newest step dropped, or a fresh id on
 * Clear.
 */
#include "History.h"

#include <algorithm>

namespace authoring {

void History::Record(const std::string& before, const std::string& after) {
    if (before == after) return;
    // Only the span between the common start and the common end is kept.
    const size_t shorter = std::min(before.size(), after.size());
    size_t prefix = 0;
    while (prefix < shorter && before[prefix] == after[prefix]) ++prefix;
    size_t suffix = 0;
    // Bounding the suffix by shorter - prefix keeps it from overlapping the prefix: "abcbc" to
    // "abc" gives prefix 3, suffix 0, a step at 3 with before "bc" and after "".
    while (suffix < shorter - prefix &&
           before[before.size() - 1 - suffix] == after[after.size() - 1 - suffix])
        ++suffix;
    Step step;
    step.at = prefix;
    step.before = before.substr(prefix, before.size() - prefix - suffix);
    step.after = after.substr(prefix, after.size() - prefix - suffix);
    step.id = nextId_++;
    // A new step ends the redo branch, so those steps' bytes leave the total.
    for (const Step& s : redo_) bytes_ -= s.Bytes();
    redo_.clear();
    bytes_ += step.Bytes();
    undo_.push_back(std::move(step));
    Trim();
}

bool History::Undo(std::string& text) {
    if (undo_.empty()) return false;
    Step step = std::move(undo_.back());
    undo_.pop_back();
    // The step's after-span starts at step.at in the current text and is swapped back for the
    // before-span.
    text.replace(step.at, step.after.size(), step.before);
    redo_.push_back(std::move(step));
    return true;
}

bool History::Redo(std::string& text) {
    if (redo_.empty()) return false;
    Step step = std::move(redo_.back());
    redo_.pop_back();
    text.replace(step.at, step.before.size(), step.after);
    undo_.push_back(std::move(step));
    return true;
}

void History::SetBudget(size_t bytes) {
    budget_ = bytes;
    Trim();
}

void History::Clear() {
    undo_.clear();
    redo_.clear();
    bytes_ = 0;
    base_ = nextId_++;
}

void History::Trim() {
    // Redo steps go first (they are the furthest from the text), then the oldest undo steps.
    while (bytes_ > budget_ && !redo_.empty()) {
        bytes_ -= redo_.front().Bytes();
        redo_.erase(redo_.begin());
    }
    // The newest undo step is never dropped, however far over budget it is.
    while (bytes_ > budget_ && undo_.size() > 1) {
        bytes_ -= undo_.front().Bytes();
        base_ = undo_.front().id;
        undo_.pop_front();
    }
}

}  // namespace authoring
