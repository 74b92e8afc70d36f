#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "document/UndoableChange.h"
#include "platform/foundation/Geometry.h"

class CompactBitmap;

// One commit in a document's history: the tool's name and the pixels of the store as they are
// on the other side of the commit — before it while it can be undone, after it once it has
// been undone — with the frame. A commit changes the pixels only; the size, compression and
// factor a save reads stay with the store. Undo and redo exchange the pixels with the store's,
// so both are exact; the copy when the step is made and the exchanges run on every core.
class HistoryStep {
public:
    using Memory = std::unique_ptr<uint8_t[]>;

    // `reused`, when given, is memory of a dropped step of the same size: memory in use already
    // fills several times faster than new memory.
    HistoryStep(std::string name, const CompactBitmap& before, uint64_t stamp, Memory reused = nullptr);
    ~HistoryStep();
    HistoryStep(const HistoryStep&) = delete;
    HistoryStep& operator=(const HistoryStep&) = delete;

    const std::string& name() const { return name_; }
    // Its place in the order steps were made, over all documents.
    uint64_t stamp() const { return stamp_; }
    // The memory the step holds.
    size_t bytes() const { return size_; }

    // Whether the store has the layout of the one the step was made of; undo and redo need it.
    bool fits(const CompactBitmap& store) const;
    void undo(CompactBitmap& store);
    void redo(CompactBitmap& store);
    void attach(std::unique_ptr<UndoableChange> change) { changes_.push_back(std::move(change)); }

    // The memory of a step given up, for a new one.
    static Memory memoryOf(std::unique_ptr<HistoryStep> step) { return std::move(step->pixels_); }

private:
    void exchange(CompactBitmap& store);

    std::string name_;
    uint64_t stamp_;
    int bytesPerRow_;
    int pixelsHigh_;
    size_t size_;
    Rect frame_;
    // Not zeroed first: every byte is copied in at once, on every core.
    Memory pixels_;
    std::vector<std::unique_ptr<UndoableChange>> changes_;
};
