#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class CompactBitmap;

// The rows of a store as performGaussianBlur(2) would leave them (one five-tap pass along
// the rows, then one down the columns), made one at a time for a band of rows that is being
// processed in place, with a ring of a few rows instead of a blurred copy of the store.
//
// The band's own rows are read as row() reaches them, so row(y) may be called once row y − 1
// of the store has been overwritten, as long as rows y … y + 2 of the band are unchanged. The
// rows just above and below the band, which other bands change at the same time, are taken
// when the object is made: make every band's object before any band is processed.
class BlurredRows {
public:
    BlurredRows(const CompactBitmap& store, int first, int end);

    // Blurred row y, for y = first … end − 1 in order; valid until the next call.
    const uint8_t* row(int y);

private:
    const uint8_t* rowPass(int r);
    void blurRowInto(uint8_t* to, int r);

    const uint8_t* pixels_;
    size_t bytesPerRow_;
    int pixelsWide_;
    int pixelsHigh_;
    size_t n_;      // bytes of a row's samples
    int first_;
    int end_;
    int reach_;     // rows above and below that a blurred row takes: 2, or 0 below 3 rows
    int loaded_;    // the last row of the band in the ring
    std::vector<uint8_t> ring_;      // five rows after the row pass, row r in slot r % 5
    std::vector<uint8_t> edges_;     // the rows after the row pass just above and below the band
    std::vector<uint8_t> extended_;  // scratch of the row pass
    std::vector<uint8_t> out_;
};
