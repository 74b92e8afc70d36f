#pragma once

#include <cstdint>

// The memory opening a picture may take, all of it at once: the decoded bitmap, the decoder's
// working buffers and the pixel store the document makes from the bitmap (three bytes a pixel,
// rows padded to whole multiples of 8 bytes). The store takes over the memory of an 8-bit RGB
// bitmap whose rows are already laid out as its own, and then costs nothing more. A decoder
// counts the whole before it allocates anything, and refuses a picture beyond the budget as
// too large: a small file cannot make the program take more than the budget.
class OpeningBudget {
public:
    static constexpr uint64_t budgetBytes = uint64_t(1) << 30;  // 1 GiB

    // The bytes of the store of a picture of that size.
    static uint64_t storeBytes(uint64_t pixelsWide, uint64_t pixelsHigh);
    // A bitmap of that layout in rows of whole bytes, and the store made from it; the largest
    // number there is when the sum cannot be held.
    static uint64_t pictureBytes(uint64_t pixelsWide, uint64_t pixelsHigh, int bitsPerSample, int samplesPerPixel,
                                 bool hasAlpha, bool isPlanar);
    // Whether a picture of pictureBytes with the decoder's workingBytes fits the budget.
    static bool fits(uint64_t pictureBytes, uint64_t workingBytes) {
        return pictureBytes <= budgetBytes && workingBytes <= budgetBytes - pictureBytes;
    }
};
