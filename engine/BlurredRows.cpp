/*
 * Computes one five-tap blurred row at a time for a band of a store. The constructor runs the row
 * pass over up to two rows on either side of the band and keeps them. Then row() collects five
 * row-passed rows from those edges or from the ring and combines them down the columns.
 */
#include "engine/BlurredRows.h"

#include <algorithm>

#include "engine/BinomialFilters.h"
#include "engine/CompactBitmap.h"

BlurredRows::BlurredRows(const CompactBitmap& store, int first, int end)
    : pixels_(store.bitmapData()),
      bytesPerRow_(static_cast<size_t>(store.bytesPerRow())),
      pixelsWide_(store.pixelsWide()),
      pixelsHigh_(store.pixelsHigh()),
      n_(3 * static_cast<size_t>(store.pixelsWide())),
      first_(first),
      end_(end),
      reach_(store.pixelsHigh() >= 3 ? 2 : 0),
      loaded_(first - 1),
      ring_(5 * n_),
      edges_(4 * n_),
      extended_(n_ + 12),
      out_(n_) {
    if (reach_ == 0) return;
    // Slots 0, 1: rows first − 2, first − 1; slots 2, 3: rows end, end + 1.
    for (int k = 0; k < 2; ++k) {
        // Rows outside the picture are left out; row() clamps its indexes and so does not ask for
        // them.
        if (first - 2 + k >= 0) blurRowInto(edges_.data() + k * n_, first - 2 + k);
        if (end + k < pixelsHigh_) blurRowInto(edges_.data() + (2 + k) * n_, end + k);
    }
}

const uint8_t* BlurredRows::row(int y) {
    if (reach_ == 0) return rowPass(y);
    const int last = pixelsHigh_ - 1;
    const uint8_t* rows[5];
    // At y = 0 the rows are 0, 0, 0, 1, 2. Loading row y + 2 overwrites the slot of row y − 3,
    // which is no longer needed.
    for (int k = 0; k < 5; ++k) rows[k] = rowPass(std::clamp(y - 2 + k, 0, last));
    binomial::filter5(out_.data(), rows[0], rows[1], rows[2], rows[3], rows[4], n_);
    return out_.data();
}

// Row r (within reach of the band) after the pass along the rows.
const uint8_t* BlurredRows::rowPass(int r) {
    if (r < first_) return edges_.data() + (r - (first_ - 2)) * n_;
    // For a band ending at 20, row 21 lies in slot 3.
    if (r >= end_) return edges_.data() + (2 + r - end_) * n_;
    while (loaded_ < r) {
        ++loaded_;
        blurRowInto(ring_.data() + (loaded_ % 5) * n_, loaded_);
    }
    return ring_.data() + (r % 5) * n_;
}

void BlurredRows::blurRowInto(uint8_t* to, int r) {
    std::copy_n(pixels_ + r * bytesPerRow_, n_, to);
    binomial::blurRow(to, pixelsWide_, 2, extended_.data());
}
