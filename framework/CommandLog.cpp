#include <algorithm>

#include "Command.h"

bool CommandLog::Coalesces(int64_t step, const Command& command) const {
    if (command.kind != CommandKind::MoveGrab || entries_.empty()) return false;
    const LoggedCommand& last = entries_.back();
    if (last.step != step || last.command.kind != CommandKind::MoveGrab) return false;
    // Moving the target wakes the held body only when the target changes: a move back to where
    // the target stood before this step's moves would wake it in the run but not in the replay,
    // so that one is logged on its own.
    if (entries_.size() >= 2) {
        const Command& before = entries_[entries_.size() - 2].command;
        const bool sameGrab =
            before.kind == CommandKind::Grab || before.kind == CommandKind::MoveGrab;
        if (sameGrab && before.point == command.point) return false;
    }
    return true;
}

void CommandLog::Add(int64_t step, const Command& command) {
    if (!canReplay_) return;
    if (Coalesces(step, command)) {
        entries_.back().command = command;
        return;
    }
    const size_t most = budgetBytes_ / sizeof(LoggedCommand);
    if (entries_.size() >= most) {
        canReplay_ = false;
        return;
    }
    // The vector grows as usual, but never beyond the budget.
    if (entries_.size() == entries_.capacity())
        entries_.reserve(std::min(most, std::max<size_t>(16, 2 * entries_.capacity())));
    entries_.push_back(LoggedCommand{step, command});
}
