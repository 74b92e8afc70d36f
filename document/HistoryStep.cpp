#include "document/HistoryStep.h"

#include <utility>

#include "engine/CompactBitmap.h"

HistoryStep::HistoryStep(std::string name, const CompactBitmap& before, uint64_t stamp)
    : name_(std::move(name)), stamp_(stamp), other_(std::make_unique<CompactBitmap>(before)) {}

HistoryStep::~HistoryStep() = default;

size_t HistoryStep::bytes() const { return size_t(other_->bytesPerRow()) * size_t(other_->pixelsHigh()); }

void HistoryStep::undo(CompactBitmap& store) {
    std::swap(store, *other_);
    for (auto change = changes_.rbegin(); change != changes_.rend(); ++change) (*change)->undo();
}

void HistoryStep::redo(CompactBitmap& store) {
    std::swap(store, *other_);
    for (const std::unique_ptr<UndoableChange>& change : changes_) change->redo();
}
