#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "document/HistoryStep.h"
#include "document/UndoBudget.h"

class CompactBitmap;

// A document's commits, to undo and redo, within the budget all documents share. It also knows
// whether the picture is the one last saved (or opened), so the edited mark can follow it.
class CommitHistory {
public:
    explicit CommitHistory(UndoBudget& budget = UndoBudget::shared());
    ~CommitHistory();
    CommitHistory(const CommitHistory&) = delete;
    CommitHistory& operator=(const CommitHistory&) = delete;

    // Before the tool `name` commits to the store in place: the store is kept as a new step and
    // the steps to redo go. When the step cannot fit in the budget (or its memory cannot be
    // had), none is kept and the earlier ones go too (they no longer lead back from the new
    // picture); unavailableReason() says why.
    void willCommit(const std::string& name, const CompactBitmap& store);

    bool canUndo() const { return !undo_.empty(); }
    bool canRedo() const { return !redo_.empty(); }
    // The tool of the step Undo or Redo would take; empty when there is none.
    std::string undoName() const;
    std::string redoName() const;
    // Why there is nothing to undo after a commit; empty when undo works as it should.
    const std::string& unavailableReason() const { return reason_; }

    // Puts the store back as it was before the last commit, or after the last one undone.
    // False, and nothing changed, when there is no such step.
    bool undo(CompactBitmap& store);
    bool redo(CompactBitmap& store);

    // The store now is the one in the document's file.
    void markSaved() { savedDistance_ = 0; }
    bool isAtSavedState() const { return savedDistance_ == 0; }

    // Something else the last commit changed, to go back and come again with its step. False
    // (and the change dropped) when the last commit left no step.
    bool attachToLastStep(std::unique_ptr<UndoableChange> change);

    // Frees every step.
    void clear();

    // For the budget: what the steps hold, the stamp of the oldest, and dropping it (answered,
    // for its memory). Without steps to undo, the oldest is the next one to redo, which takes
    // the later ones with it.
    size_t heldBytes() const;
    std::optional<uint64_t> oldestStamp() const;
    std::unique_ptr<HistoryStep> dropOldest();

private:
    UndoBudget& budget_;
    // Both end with the step nearest to the store now.
    std::vector<std::unique_ptr<HistoryStep>> undo_;
    std::vector<std::unique_ptr<HistoryStep>> redo_;
    // Undos from the store now to the saved one (negative: redos); nothing when it cannot be
    // reached again.
    std::optional<int> savedDistance_ = 0;
    // Whether the last commit left a step that attachToLastStep may add to.
    bool lastCommitKept_ = false;
    std::string reason_;
};
