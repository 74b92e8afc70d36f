#pragma once

// Something besides the pixels that a commit changed and that goes back and comes again with
// the commit's step in the history (a document's list of committed tools, for instance).
// Attached to the step the commit left (CommitHistory::attachToLastStep).
class UndoableChange {
public:
    virtual ~UndoableChange() = default;
    virtual void undo() = 0;
    virtual void redo() = 0;
};
