/*
 * Holds one full copy of a store's pixels and its frame, and exchanges them with the store. After
 * an undo the step therefore holds the picture to redo, and the reverse, without further picture
 * memory. Undo and redo must alternate, starting with undo, and fits must hold for the store
 * first. Attached changes follow the pixels in either direction.
 */
#include "document/HistoryStep.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "engine/CompactBitmap.h"
#include "platform/foundation/ThreadPool.h"

namespace {

// work(first, end) over bands of rows of the store, at once.
template <class Work>
void forEachBand(int rows, Work work) {
    ThreadPool pool;
    // The bands share no rows, so the threads can copy without locks.
    pool.forEachRange(rows, [&](int, int first, int end) { work(first, end); });
}

}  // namespace

// Reused memory must hold at least the store's bytes per row times its rows. Otherwise new memory
// is allocated, and std::bad_alloc goes to the caller.
HistoryStep::HistoryStep(std::string name, const CompactBitmap& before, uint64_t stamp, Memory reused)
    : name_(std::move(name)),
      stamp_(stamp),
      bytesPerRow_(before.bytesPerRow()),
      pixelsHigh_(before.pixelsHigh()),
      size_(size_t(bytesPerRow_) * size_t(pixelsHigh_)),
      frame_(before.frame()),
      pixels_(reused ? std::move(reused) : Memory(new uint8_t[size_])) {
    const uint8_t* from = before.bitmapData();
    forEachBand(pixelsHigh_, [&](int first, int end) {
        const size_t at = size_t(first) * bytesPerRow_;
        std::copy(from + at, from + size_t(end) * bytesPerRow_, pixels_.get() + at);
    });
}

HistoryStep::~HistoryStep() = default;

// The frame is not compared, because the exchange swaps it along with the pixels.
bool HistoryStep::fits(const CompactBitmap& store) const {
    return store.bytesPerRow() == bytesPerRow_ && store.pixelsHigh() == pixelsHigh_;
}

void HistoryStep::exchange(CompactBitmap& store) {
    uint8_t* pixels = store.bitmapData();
    forEachBand(pixelsHigh_, [&](int first, int end) {
        // Block by block through a buffer on the stack: three copies run far faster than a
        // byte-wise swap.
        uint8_t block[16384];
        for (size_t at = size_t(first) * bytesPerRow_, stop = size_t(end) * bytesPerRow_; at < stop;) {
            // The last block may be shorter: a band of 40000 bytes goes as 16384, 16384 and 7232.
            const size_t n = std::min(sizeof block, stop - at);
            std::memcpy(block, pixels + at, n);
            std::memcpy(pixels + at, pixels_.get() + at, n);
            std::memcpy(pixels_.get() + at, block, n);
            at += n;
        }
    });
    const Rect frame = store.frame();
    store.setFrame(frame_);
    frame_ = frame;
}

void HistoryStep::undo(CompactBitmap& store) {
    exchange(store);
    // Changes are taken back last first, as a later one may build on an earlier one; redo runs
    // them in the order attached.
    for (auto change = changes_.rbegin(); change != changes_.rend(); ++change) (*change)->undo();
}

void HistoryStep::redo(CompactBitmap& store) {
    exchange(store);
    for (const std::unique_ptr<UndoableChange>& change : changes_) change->redo();
}
