#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "document/UndoableChange.h"

class CompactBitmap;

// One commit in a document's history: the tool's name and the pixel store as it was on the
// other side of the commit — before it while the commit can be undone, after it once it has
// been undone — with the fields the document needs to show and save it exactly so (size,
// frame, compression and factor). Undo and redo exchange it with the document's store, so
// both are exact and copy nothing.
class HistoryStep {
public:
    HistoryStep(std::string name, const CompactBitmap& before, uint64_t stamp);
    ~HistoryStep();
    HistoryStep(const HistoryStep&) = delete;
    HistoryStep& operator=(const HistoryStep&) = delete;

    const std::string& name() const { return name_; }
    // Its place in the order steps were made, over all documents.
    uint64_t stamp() const { return stamp_; }
    // The memory the step holds.
    size_t bytes() const;

    void undo(CompactBitmap& store);
    void redo(CompactBitmap& store);
    void attach(std::unique_ptr<UndoableChange> change) { changes_.push_back(std::move(change)); }

private:
    std::string name_;
    uint64_t stamp_;
    std::unique_ptr<CompactBitmap> other_;
    std::vector<std::unique_ptr<UndoableChange>> changes_;
};
