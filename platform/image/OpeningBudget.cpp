/*
 * Counts the memory a picture needs in arithmetic that stops at the largest 64-bit number instead
 * of wrapping round. An overflowing size thus stays huge, and fits refuses it.
 */
#include "platform/image/OpeningBudget.h"

namespace {

constexpr uint64_t unbounded = UINT64_MAX;

uint64_t times(uint64_t a, uint64_t b) {
    uint64_t product;
    return __builtin_mul_overflow(a, b, &product) ? unbounded : product;
}

uint64_t plus(uint64_t a, uint64_t b) { return a > unbounded - b ? unbounded : a + b; }

// Rounds up to a multiple of 8: 5 pixels take 15 bytes, and 22 / 8 * 8 gives 16.
uint64_t storeBytesPerRow(uint64_t pixelsWide) { return times(pixelsWide, 3) == unbounded ? unbounded : (3 * pixelsWide + 7) / 8 * 8; }

}  // namespace

uint64_t OpeningBudget::storeBytes(uint64_t pixelsWide, uint64_t pixelsHigh) {
    return times(storeBytesPerRow(pixelsWide), pixelsHigh);
}

uint64_t OpeningBudget::pictureBytes(uint64_t pixelsWide, uint64_t pixelsHigh, int bitsPerSample,
                                     int samplesPerPixel, bool hasAlpha, bool isPlanar) {
    const uint64_t rowBits = times(pixelsWide, uint64_t(bitsPerSample) * uint64_t(isPlanar ? 1 : samplesPerPixel));
    const uint64_t bytesPerRow = rowBits == unbounded ? unbounded : rowBits / 8 + (rowBits % 8 != 0);
    const uint64_t bitmap = times(times(bytesPerRow, pixelsHigh), uint64_t(isPlanar ? samplesPerPixel : 1));
    // At 8 pixels both rows take 24 bytes and the store is free; at 5, 15 differs from 16 and both
    // count.
    const bool storeTakesBitmap = bitsPerSample == 8 && samplesPerPixel == 3 && !hasAlpha && !isPlanar &&
                                  bytesPerRow == storeBytesPerRow(pixelsWide);
    return storeTakesBitmap ? bitmap : plus(bitmap, storeBytes(pixelsWide, pixelsHigh));
}
