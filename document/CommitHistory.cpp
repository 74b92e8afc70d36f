/*
 * Keeps a document's commits as two stacks of steps, whose ends lie next to the present picture.
 * willCommit stores the picture before it changes; undo and redo let the end step exchange its
 * contents with the store and move that same step to the other stack. Beside them runs a signed
 * distance to the saved picture, which each commit, undo and redo must adjust. The history is
 * registered with the budget for its whole life, and answers it through heldBytes, oldestStamp and
 * dropOldest.
 */
#include "document/CommitHistory.h"

#include <new>
#include <string>

#include "engine/CompactBitmap.h"
#include "platform/foundation/Log.h"

namespace {

std::string mebibytes(uint64_t bytes) {
    // Rounds up, so that one byte more than 2 MiB reads as 3 MiB.
    return std::to_string((bytes + UndoBudget::mebibyte - 1) / UndoBudget::mebibyte) + " MiB";
}

std::string unfitReason(uint64_t step, uint64_t budget) {
    if (budget == 0) return "Undo is off: CLARIVO_UNDO_MIB is 0";
    return "Cannot undo: undoing a commit of this picture needs " + mebibytes(step) + ", more than the " +
           mebibytes(budget) + " set aside for undo (CLARIVO_UNDO_MIB)";
}

}  // namespace

CommitHistory::CommitHistory(UndoBudget& budget) : budget_(budget) { budget_.add(this); }

CommitHistory::~CommitHistory() { budget_.remove(this); }

void CommitHistory::willCommit(const std::string& name, const CompactBitmap& store) {
    // The redo steps go before room is asked for, so heldBytes no longer counts them.
    redo_.clear();
    // A negative distance means the saved picture lay among the redo steps just freed, so no undo
    // or redo can bring it back.
    if (savedDistance_ && *savedDistance_ < 0) savedDistance_.reset();
    const uint64_t size = uint64_t(store.bytesPerRow()) * uint64_t(store.pixelsHigh());
    HistoryStep::Memory reused;
    std::unique_ptr<HistoryStep> step;
    if (!budget_.makeRoom(size, reused)) {
        reason_ = unfitReason(size, budget_.bytes());
    } else {
        try {
            step = std::make_unique<HistoryStep>(name, store, budget_.nextStamp(), std::move(reused));
        } catch (const std::bad_alloc&) {
            reason_ = "Cannot undo: the memory for undoing the last commit could not be had";
            log("No memory for an undo step of %llu bytes; the commit goes on without one",
                static_cast<unsigned long long>(size));
        }
    }
    lastCommitKept_ = step != nullptr;
    if (!step) {
        // The earlier steps no longer lead back from the picture this commit makes.
        undo_.clear();
        // This holds even when the store was the saved picture until now: with no step kept, there
        // is no way back to it.
        savedDistance_.reset();
        return;
    }
    undo_.push_back(std::move(step));
    // From the saved picture a commit makes the distance 1, and undoing it makes it 0 again, which
    // isAtSavedState reports.
    if (savedDistance_) ++*savedDistance_;
    reason_.clear();
}

std::string CommitHistory::undoName() const { return undo_.empty() ? std::string() : undo_.back()->name(); }

std::string CommitHistory::redoName() const { return redo_.empty() ? std::string() : redo_.back()->name(); }

bool CommitHistory::undo(CompactBitmap& store) {
    // The fit is checked before anything moves, so a refusal leaves store, stacks and distance as
    // they were.
    if (undo_.empty() || !undo_.back()->fits(store)) return false;
    undo_.back()->undo(store);
    redo_.push_back(std::move(undo_.back()));
    undo_.pop_back();
    if (savedDistance_) --*savedDistance_;
    // The end of the undo stack is now an earlier commit's step, which must not receive a change
    // meant for the last one.
    lastCommitKept_ = false;
    return true;
}

bool CommitHistory::redo(CompactBitmap& store) {
    if (redo_.empty() || !redo_.back()->fits(store)) return false;
    redo_.back()->redo(store);
    undo_.push_back(std::move(redo_.back()));
    redo_.pop_back();
    if (savedDistance_) ++*savedDistance_;
    lastCommitKept_ = false;
    return true;
}

bool CommitHistory::attachToLastStep(std::unique_ptr<UndoableChange> change) {
    if (!lastCommitKept_ || undo_.empty()) return false;
    undo_.back()->attach(std::move(change));
    return true;
}

void CommitHistory::clear() {
    undo_.clear();
    redo_.clear();
    lastCommitKept_ = false;
}

size_t CommitHistory::heldBytes() const {
    size_t total = 0;
    for (const auto* steps : {&undo_, &redo_})
        for (const std::unique_ptr<HistoryStep>& step : *steps) total += step->bytes();
    return total;
}

std::optional<uint64_t> CommitHistory::oldestStamp() const {
    // The undo stack is oldest at its front. The redo stack runs the other way, since the step
    // undone last, at its back, belongs to the earliest commit there.
    if (!undo_.empty()) return undo_.front()->stamp();
    if (!redo_.empty()) return redo_.back()->stamp();
    return std::nullopt;
}

// The saved distance can stay as it is: at distance 3 with two steps left, undoing both only
// brings it down to 1, never falsely to 0.
std::unique_ptr<HistoryStep> CommitHistory::dropOldest() {
    std::unique_ptr<HistoryStep> oldest;
    if (!undo_.empty()) {
        oldest = std::move(undo_.front());
        undo_.erase(undo_.begin());
        if (undo_.empty()) lastCommitKept_ = false;
    } else if (!redo_.empty()) {
        oldest = std::move(redo_.back());
        // The later redo steps start from the picture that the dropped one would have restored, so
        // they cannot be used without it.
        redo_.clear();
    }
    return oldest;
}
