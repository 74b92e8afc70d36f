// A picture whose pixel store could not be addressed or held is refused, not half-built.
#include "engine/CompactBitmap.h"

#include <gtest/gtest.h>

#include "platform/image/BitmapImageRep.h"
#include "platform/image/ColorSpaceNames.h"

namespace {

TEST(PixelStoreSizeLimit, RowsTooLongForTheStoreGiveNothing) {
    // One row of 1-bit grey: 90 MB as the file decodes it, but three bytes a pixel, 2.1 GB,
    // would not fit the store's row length.
    auto wide = BitmapImageRep::initWithBitmapDataPlanes(nullptr, 716'000'000, 1, 1, 1, false, false,
                                                         NSCalibratedWhiteColorSpace, 0, 0);
    ASSERT_NE(wide, nullptr);
    EXPECT_EQ(CompactBitmap::initWithBitmap(wide.get()), nullptr);

    // The same grey a little narrower is an ordinary store.
    auto narrow = BitmapImageRep::initWithBitmapDataPlanes(nullptr, 1000, 2, 1, 1, false, false,
                                                           NSCalibratedWhiteColorSpace, 0, 0);
    auto store = CompactBitmap::initWithBitmap(narrow.get());
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->bytesPerRow(), 3000);
}

}  // namespace
